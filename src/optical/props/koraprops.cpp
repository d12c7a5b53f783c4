/*
 * Builds the state that the passes share, guards changes to its inputs, and copies matrices and
 * amplitudes out of blocks into lists with one value per point. Changing an input does not touch
 * earlier results, so a forward pass has to follow before they agree.
 */
#include "optical/props/koraprops.hpp"

#include <charconv>
#include <string>

namespace quarzen::optical {
namespace {

/// The fewest digits that identify `value`, without an exponent.
std::string plain_decimal(double value) {
  if (std::isnan(value)) return "NaN";
  // The smallest doubles need about 330 characters in fixed form, which fits.
  std::array<char, 400> buffer;
  const auto print = [&](std::chars_format format) {
    return std::string(
        buffer.data(),
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format).ptr);
  };
  std::string text = print(std::chars_format::fixed);
  if (std::isfinite(value) && std::abs(value) >= 1e16) {
    // The fixed form spells a large number out exactly, with more digits than are needed.
    std::string digits = print(std::chars_format::scientific);
    const std::size_t mark = digits.find('e');
    // For 1.5e17 the exponent gives 18 characters, so "15" gets 16 zeros. A minus sign counts as
    // one more. From 1e16 on there are at least 17 digits, as many as a double ever needs, so the
    // padding cannot be negative.
    const std::size_t length = std::stoul(digits.substr(mark + 1)) + (value < 0 ? 2 : 1);
    std::erase(digits.erase(mark), '.');
    text = digits.append(length - digits.size(), '0');
  }
  return text;
}

template <class Record>
Planes collect_members(const Grid& grid, std::span<const Record> records, auto... members) {
  return {grid.collect([&](std::size_t b) { return records[b].*members; })...};
}

}  // namespace

KoraProps::KoraProps(Spec design, std::vector<double> layer_thicknesses)
    : spec(std::move(design)),
      thicknesses(std::move(layer_thicknesses)),
      rugate_fractions(spec.n_layers()),
      total_m(spec.grid.n_blocks()),
      amplitudes(spec.grid.n_blocks()) {
  require_length(thicknesses.size(), spec.n_layers());
}

void update_thicknesses(KoraProps& props, std::span<const double> thicknesses) {
  require_length(thicknesses.size(), props.spec.n_layers());
  std::ranges::copy(thicknesses, props.thicknesses.begin());
}

void set_layer_thickness(KoraProps& props, std::size_t layer, double thickness) {
  require(layer < props.spec.n_layers(), "layer index out of bounds");
  props.thicknesses[layer] = thickness;
}

const RugateLayer& rugate_description(const Spec& spec, std::size_t layer) {
  require_index(layer, spec.n_layers());
  require(spec.rugate_data[layer].has_value(), "layer is not a rugate layer");
  return *spec.rugate_data[layer];
}

void store_rugate_fractions(KoraProps& props, std::size_t layer, std::vector<double> fractions) {
  // The lookup also rejects a layer that is out of range or not a rugate.
  require_length(fractions.size(), rugate_description(props.spec, layer).n_slices);
  for (std::size_t slice = 0; slice < fractions.size(); ++slice) {
    // NaN fails both comparisons and so reaches the throw. All values are checked before the old
    // ones are replaced.
    if (fractions[slice] >= 0 && fractions[slice] <= 1) continue;
    throw Fault("rugate fraction[" + std::to_string(slice) +
                "] = " + plain_decimal(fractions[slice]) + " is outside [0, 1]");
  }
  props.rugate_fractions[layer] = std::move(fractions);
}

Planes planes_of(const Grid& grid, std::span<const SimdMatrix4> matrices) {
  using M = SimdMatrix4;
  return collect_members(grid, matrices, &M::m00, &M::m01, &M::m10, &M::m11);
}

Planes get_amplitudes(const KoraProps& props) {
  using A = kernel::Amplitudes<SimdReal4>;
  // The planes come out in the order given here: t, tau, btau, bt.
  return collect_members<A>(props.spec.grid, props.amplitudes, &A::t, &A::tau, &A::btau, &A::bt);
}

}  // namespace quarzen::optical
