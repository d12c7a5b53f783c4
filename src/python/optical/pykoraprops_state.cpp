// The pickled state of a `PyKoraProps`. Stored designs depend on its keys and their order.
#include "python/optical/pykoraprops.hpp"

#include <bit>

namespace quarzen::python {
namespace {

using namespace optical;

// Rugate indices are stored as little-endian pairs of doubles, which is how they lie in memory.
static_assert(std::endian::native == std::endian::little);

// Copies the values as they lie in memory, 16 bytes each, so 100 indices give 1600 bytes and no
// digits are lost to rounding.
Bytes complex_to_bytes(std::span<const c64> values) {
  const auto* first = reinterpret_cast<const std::uint8_t*>(values.data());
  return {{first, first + values.size_bytes()}};
}

/// Bytes that do not fill a value are ignored.
std::vector<c64> complex_from_bytes(const Bytes& bytes) {
  // Integer division drops an incomplete tail: 40 bytes give 2 values, and the last 8 are not
  // copied.
  std::vector<c64> values(bytes.data.size() / sizeof(c64));
  std::copy_n(bytes.data.begin(), values.size() * sizeof(c64),
              reinterpret_cast<std::uint8_t*>(values.data()));
  return values;
}

/// Layer, high index, low index, method, number of slices.
using StoredRugate = std::tuple<std::size_t, Bytes, Bytes, std::uint8_t, std::size_t>;

// Each entry carries its layer index, so layers without rugate data are simply left out: with data
// on layer 3 alone, the list has one entry that starts with 3.
List<StoredRugate> stored_rugate_data(const Spec& spec) {
  List<StoredRugate> stored;
  for (std::size_t layer = 0; layer < spec.n_layers(); ++layer) {
    if (const auto& rugate = spec.rugate_data[layer]) {
      stored.items.emplace_back(layer, complex_to_bytes(rugate->high_ri),
                                complex_to_bytes(rugate->low_ri),
                                static_cast<std::uint8_t>(rugate->method), rugate->n_slices);
    }
  }
  return stored;
}

auto stored_rugate_fractions(const KoraProps& props) {
  List<std::tuple<std::size_t, List<double>>> stored;
  for (std::size_t layer = 0; layer < props.spec.n_layers(); ++layer) {
    if (const auto& fractions = props.rugate_fractions[layer]) {
      stored.items.emplace_back(layer, list_of(*fractions));
    }
  }
  return stored;
}

// Goes through the same setter as Python's `set_rugate_layer`, so a restored layer is set up just
// as one given by a caller.
void restore_rugate_data(Spec& spec, const Dict& state) {
  for (const auto& [layer, high, low, method, n_slices] :
       state.get<std::vector<StoredRugate>>("rugate_data")) {
    spec_set_rugate_layer(spec, layer,
                          {complex_from_bytes(high), complex_from_bytes(low), n_slices,
                           rugate_method_from_u8(method)});
  }
}

void restore_rugate_fractions(KoraProps& props, const Dict& state) {
  using Stored = std::tuple<std::size_t, std::vector<double>>;
  // The reference is not const because the fractions are moved out of the list, which lives until
  // the loop ends.
  for (auto& [layer, fractions] : state.get<std::vector<Stored>>("rugate_fractions")) {
    store_rugate_fractions(props, layer, std::move(fractions));
  }
}

}  // namespace

// Stores the inputs of a design but not its matrices or amplitudes, so a restored object needs a
// new `forward` before its spectra are read.
Dict build_pickle_state(const PyKoraProps& self) {
  const Spec& spec = self.op.spec;
  Dict state;
  state.set("wavelengths", self.wavelengths);
  state.set("angles_deg", self.angles_deg);
  // Stored as the enumerator's number, which `polarization_from_u8` turns back. Renumbering the
  // enumeration would change the meaning of stored designs.
  state.set("pol", static_cast<int>(spec.grid.pol));
  state.set("thicknesses", self.op.thicknesses);
  state.set("factor_inh", self.op.factor_inh);
  state.set("ambient_ri", spec.ambient_ri);
  state.set("substrate_ri", spec.substrate_ri);
  state.set("material_ri", spec.material_ri);
  state.set("n_materials", spec.n_materials);
  state.set("layer2material", list_of(spec.layer2material));
  state.set("inhomogeneities", spec.inhomogeneities);
  state.set("exit_ri", spec.exit_ri);
  state.set("rugate_fractions", stored_rugate_fractions(self.op));
  state.set("rugate_data", stored_rugate_data(spec));
  // The key is written only for a custom alpha, and its presence alone tells `restore_from_state`
  // to set the flag again.
  if (self.custom_alpha) state.set("alpha", get_alpha(spec));
  return state;
}

PyKoraProps restore_from_state(const Dict& state) {
  auto wavelengths = state.get<Copied<double>>("wavelengths");
  auto angles_deg = state.get<Copied<double>>("angles_deg");
  const auto pol = state.get<std::uint8_t>("pol");
  auto thicknesses = state.get<Copied<double>>("thicknesses");
  const auto factor_inh = state.get<bool>("factor_inh");
  const auto ambient_ri = state.get<Copied<c64>>("ambient_ri");
  const auto substrate_ri = state.get<Copied<c64>>("substrate_ri");
  const auto material_ri = state.get<Copied<c64>>("material_ri");
  const auto n_materials = state.get<std::size_t>("n_materials");
  const auto layer2material = state.get<std::vector<std::size_t>>("layer2material");
  const auto inhomogeneities = state.get<Copied<double>>("inhomogeneities");

  // `wavelengths` and `angles_deg` are not moved here, because the returned object takes them over
  // at the end.
  Spec spec = spec_new({wavelengths, polarization_from_u8(pol), ambient_ri, substrate_ri,
                        material_ri, n_materials, layer2material},
                       angles_deg);
  // A list such as 0, 0, 0 leaves the spec as `spec_new` made it, while 0, 0.1, 0 is applied in
  // full.
  if (std::ranges::any_of(inhomogeneities, [](double value) { return value != 0; })) {
    spec_set_inhomogeneities(spec, inhomogeneities);
  }
  if (const auto exit_ri = state.get<std::optional<Copied<c64>>>("exit_ri")) {
    spec_set_exit_ri(spec, *exit_ri);
  }
  // Must come before the spec is moved into `op` below; after that, changes have to go to
  // `op.spec`.
  restore_rugate_data(spec, state);

  KoraProps op(std::move(spec), std::move(thicknesses));
  op.factor_inh = factor_inh;
  restore_rugate_fractions(op, state);
  // `find` and not `get`, as the key is absent when alpha follows from the angles.
  const auto alpha = state.find<Copied<double>>("alpha");
  // Replaces the alpha that `spec_new` derived from the angles. A design from `new_with_alpha`
  // stores the angle 0.0, so without this step it would come back at normal incidence.
  if (alpha) spec_set_custom_alpha(op.spec, *alpha);
  return {std::move(op), std::move(wavelengths), std::move(angles_deg), alpha.has_value()};
}

}  // namespace quarzen::python
