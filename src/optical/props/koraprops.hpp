// The engine state of one coating: its design, and the results of the passes over it.
//
// A result stays as its pass left it until that pass runs again. Changing the design invalidates
// nothing; a read-out checks that its buffer exists, never that it is current.
#pragma once

#include <algorithm>

#include "optical/props/spec.hpp"

namespace quarzen::optical {

/// A 2x2 matrix at every block.
using M22 = std::vector<SimdMatrix4>;

/// An `M22` per layer, one after another.
using M22Stack = std::vector<SimdMatrix4>;

/// The derivatives of the amplitudes by a list of parameters: a row of blocks for each. Those of a
/// lossless stack are kept as derivatives of its total matrix, beside the gradient of every block:
/// that takes a third less room, and a read-out works out only the amplitude that it needs.
struct AmplitudeDerivs {
  std::vector<SimdComplex4> dt, dtau, dbtau;  ///< Empty where `dm` is not.
  std::vector<kernel::Mat2<SimdReal4>> dm;
  std::vector<kernel::AmplitudeGradient<SimdReal4>> gradients;  ///< Of the blocks, beside `dm`.

  /// Rows of `dm` if `Number` is real, else of the amplitudes. Entries that remain keep their
  /// values; those that `dm` holds are turned into the amplitude changes that they stand for.
  template <class Number>
  void resize(std::size_t n_rows, const Grid& grid) {
    const std::size_t size = checked_product(n_rows, grid.n_blocks());
    if constexpr (kernel::Real<Number>) {
      for (auto* derivs : {&dt, &dtau, &dbtau}) derivs->clear();
      dm.resize(size);
      gradients.resize(grid.n_blocks());
    } else {
      // A pass that writes only some rows, as the rolling one does, leaves the others as they were.
      for (auto* derivs : {&dt, &dtau, &dbtau}) derivs->resize(std::max(size, dm.size()));
      for (std::size_t i = 0; i < dm.size(); ++i) set(i, gradients[i % grid.n_blocks()], dm[i]);
      for (auto* derivs : {&dt, &dtau, &dbtau}) derivs->resize(size);
      dm.clear();
      gradients.clear();
    }
  }

  /// Announces that entry `index` of the amplitudes is about to be set.
  void prefetch(std::size_t index) const {
    for (const auto* derivs : {&dt, &dtau, &dbtau}) __builtin_prefetch(&(*derivs)[index], 1);
  }

  /// Likewise for entry `index` of `dm`, whose halves fill a cache line each.
  void prefetch_dm(std::size_t index) const {
    __builtin_prefetch(&dm[index].m00, 1);
    __builtin_prefetch(&dm[index].m10, 1);
  }

  /// Sets entry `index` of the amplitudes from `dm`, the derivative of the total matrix.
  void set(std::size_t index, const kernel::AmplitudeGradient<SimdReal4>& gradient,
           const auto& change) {
    dt[index] = gradient.dt(change);
    dtau[index] = gradient.dtau(change);
    dbtau[index] = gradient.dbtau(change);
  }
};

/// Group delay in ps and its dispersion in ps², or derivatives of them, in the order of the points.
struct GroupDelay {
  std::vector<double> gd, gdd;
};

/// The products of the layers above (`m_left`) and below (`m_right`) each layer.
struct PartialProducts {
  M22Stack m_left, m_right;
};

struct KoraProps {
  /// Faults unless there is one thickness for each layer. Computes nothing.
  KoraProps(Spec design, std::vector<double> layer_thicknesses);

  Spec spec;
  std::vector<double> thicknesses;  ///< In nm; layer 0 lies on the substrate.
  std::vector<std::optional<std::vector<double>>> rugate_fractions;
  bool factor_inh = false;  ///< Whether the layers' inhomogeneities take effect.

  // Zeros until the first pass.
  M22 total_m;
  std::vector<kernel::Amplitudes<SimdReal4>> amplitudes;

  // Empty until their pass has run.
  AmplitudeDerivs thickness_derivs, ri_derivs, substrate_ri_derivs;
  GroupDelay delay_t, delay_r, delay_br;
  GroupDelay delay_derivs_t, delay_derivs_r;
  std::optional<PartialProducts> partial_products;
  std::optional<M22Stack> rolling_dm;

  /// Stores the total matrix of block `b`, and the amplitudes that follow from it.
  void set_total(std::size_t b, const auto& total) {
    total_m[b] = to_complex(total);
    amplitudes[b] = kernel::amplitudes(total, spec.media[b]);
  }

  kernel::AmplitudeGradient<SimdReal4> gradient(std::size_t b) const {
    return amplitude_gradient(amplitudes[b], spec.media[b]);
  }
};

void update_thicknesses(KoraProps& props, std::span<const double> thicknesses);
void set_layer_thickness(KoraProps& props, std::size_t layer, double thickness);

/// The description of a rugate layer; a fault for any other layer.
const RugateLayer& rugate_description(const Spec& spec, std::size_t layer);

/// One fraction in [0, 1] for each slice of a layer that has a rugate description.
void store_rugate_fractions(KoraProps& props, std::size_t layer, std::vector<double> fractions);

/// Copies of the stored results, one value per point.
using Planes = std::array<std::vector<c64>, 4>;

/// m00, m01, m10, m11.
Planes planes_of(const Grid& grid, std::span<const SimdMatrix4> matrices);

/// t, tau, btau, bt.
Planes get_amplitudes(const KoraProps& props);

}  // namespace quarzen::optical
