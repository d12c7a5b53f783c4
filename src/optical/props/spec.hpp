// The design without its thicknesses, and the per-point tables that follow from it.
//
// All roots and quotients of the media happen here, once per change, so that the passes over the
// stack only multiply. Change a `Spec` through the functions below: they keep the tables current,
// and a length that is not exactly right is a fault that leaves everything as it was.
#pragma once

#include <optional>

#include "kernel/amplitudes.hpp"
#include "kernel/film.hpp"
#include "optical/props/rugate_layer.hpp"
#include "support/fault.hpp"

namespace quarzen::optical {

/// The light at the points of one block.
struct Wave {
  SimdReal4 k0;     ///< The free-space wave number, rad/nm.
  SimdReal4 alpha;  ///< The lateral wave-vector component N sin θ.
  bool p_polarised;
  /// A P block with the same `alpha` as its S twin just before it: every film has the same phase
  /// thickness in both, so its sine and cosine are computed once.
  bool shares_phase;
};

/// A material of this `index` as the `wave` meets it.
template <class Number>
kernel::Medium<Number> film_of(Number index, const Wave& wave) {
  const Number q = kernel::normal_index(index, wave.alpha);
  return kernel::medium(q, kernel::effective_index(index, q, wave.p_polarised));
}

/// The layer materials at every block, material by material.
struct MaterialPrecomp {
  /// No material absorbs or is evanescent at any point, so real arithmetic is enough.
  bool lossless = false;
  std::vector<SimdComplex4> ri;
  std::vector<kernel::Medium<SimdComplex4>> complex;
  std::vector<kernel::Medium<SimdReal4>> real;  ///< Current only if `lossless`.
};

struct Spec {
  Grid grid;
  std::size_t n_materials;
  std::vector<std::size_t> layer2material;  ///< Entries are checked when they are used.

  /// Indices N = n - ik per wavelength; those of the materials one row after another.
  std::vector<c64> ambient_ri, substrate_ri, material_ri;
  std::optional<std::vector<c64>> exit_ri{};

  /// Per layer.
  std::vector<double> inhomogeneities{};
  std::vector<std::optional<RugateLayer>> rugate_data{};

  /// Per block.
  std::vector<Wave> waves{};
  std::vector<kernel::Surroundings<SimdReal4>> media{};
  std::vector<SimdReal4> ambient_normal_re{};
  MaterialPrecomp material_precomp{};

  std::size_t n_layers() const { return layer2material.size(); }

  std::span<const Wave> waves_of(Tile tile) const { return {&waves[tile.first], tile.size}; }

  /// A material's index at every block; a fault if there is no such material.
  std::span<const SimdComplex4> indices(std::size_t material) const {
    return row(material_precomp.ri, material);
  }

  /// The same material as the light meets it. A real `Number` is for lossless tables only.
  template <class Number>
  std::span<const kernel::Medium<Number>> films(std::size_t material) const {
    if constexpr (kernel::Real<Number>) {
      return row(material_precomp.real, material);
    } else {
      return row(material_precomp.complex, material);
    }
  }

 private:
  template <class T>
  std::span<const T> row(const std::vector<T>& table, std::size_t material) const {
    if (grid.n_points > 0) require_index(material, n_materials);
    return {table.data() + material * grid.n_blocks(), grid.n_blocks()};
  }
};

/// What a `Spec` is built from, apart from the directions of incidence. All of it is copied.
struct Design {
  std::span<const double> wavelengths;  ///< In nm; at least one.
  Polarization pol;
  std::span<const c64> ambient_ri, substrate_ri, material_ri;
  std::size_t n_materials;
  std::span<const std::size_t> layer2material;
};

/// With angles of incidence in degrees. `alpha` takes the first wavelength's ambient index.
Spec spec_new(const Design& design, std::span<const double> angles_deg);

/// With one direction, given as `alpha` for each wavelength.
Spec spec_new_with_alpha(const Design& design, std::span<const double> alpha_per_wl);

void spec_set_exit_ri(Spec& spec, std::span<const c64> exit_ri);
void spec_set_inhomogeneities(Spec& spec, std::span<const double> inhomogeneities);
void spec_set_rugate_layer(Spec& spec, std::size_t layer, RugateLayer description);

/// Keeps the angles: `alpha` is scaled with the real part at the first wavelength, unless that
/// was zero.
void spec_update_ambient_ri(Spec& spec, std::span<const c64> ambient_ri);
void spec_update_substrate_ri(Spec& spec, std::span<const c64> substrate_ri);
void spec_update_material_ri(Spec& spec, std::span<const c64> material_ri);

/// One value per point.
void spec_set_custom_alpha(Spec& spec, std::span<const double> alpha);

/// At every block, a material that is not in the table, from its index per wavelength.
std::vector<kernel::Medium<SimdComplex4>> candidate_eff_index(const Spec& spec,
                                                              std::span<const c64> material_ri);

/// Copies of the tables, one value per point.
std::vector<double> get_alpha(const Spec& spec);
std::vector<c64> get_eff_na(const Spec& spec);
std::vector<c64> get_eff_ns(const Spec& spec);
std::vector<c64> get_eff_n(const Spec& spec, std::size_t layer);

}  // namespace quarzen::optical
