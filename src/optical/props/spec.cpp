/*
 * Builds a `Spec` from a design and recomputes its tables when an input changes. Construction
 * first checks lengths, sizes the tables and sets the wave numbers and polarisations; `set_alpha`
 * then fills in the directions and, from them, the tables of the media and the materials. Later
 * updates overwrite the stored indices in place and rerun just the steps that depend on them. One
 * lossless flag covers the whole material table, so a single absorbing or evanescent material
 * switches all of it to complex arithmetic.
 */
#include "optical/props/spec.hpp"

#include <numbers>

namespace quarzen::optical {
namespace {

template <class T>
void overwrite(std::vector<T>& kept, std::span<const T> values) {
  // The check comes before the copy, so a wrong length leaves the old values whole, and the copy
  // reuses the existing storage.
  require_length(values.size(), kept.size());
  std::ranges::copy(values, kept.begin());
}

/// Whether these materials neither absorb nor are evanescent at any point. NaN prevents nothing.
bool fits_real_form(const Spec& spec, std::span<const c64> indices) {
  // One bound serves all points: each index is compared with the largest alpha² anywhere, not with
  // that of its own wavelength. With a largest alpha of 1.5, an index of 1.38 fails, as 1.9044 <
  // 2.25. A NaN alpha is passed over because `std::max` then keeps its first argument.
  double largest = 0;
  for (const Wave& wave : spec.waves) {
    for (const double alpha : kernel::lanes_of(wave.alpha)) {
      largest = std::max(largest, alpha * alpha);
    }
  }
  return std::ranges::none_of(indices, [largest](c64 n) {
    return std::abs(n.imag()) > 1e-15 || n.real() * n.real() < largest;
  });
}

kernel::Medium<SimdComplex4> to_complex(const kernel::Medium<SimdReal4>& film) {
  return {kernel::to_complex(film.q), kernel::to_complex(film.eta),
          kernel::to_complex(film.inv_eta)};
}

void compute_media_eff(Spec& spec) {
  for (std::size_t b = 0; b < spec.grid.n_blocks(); ++b) {
    const Wave& wave = spec.waves[b];
    const auto ambient = film_of(spec.grid.spread<c64>(spec.ambient_ri, b), wave);
    const SimdComplex4 substrate = spec.grid.spread<c64>(spec.substrate_ri, b);
    // Reads `alpha` and `p_polarised` from the waves, so these must be current. The exit index
    // plays no part here.
    spec.media[b] = {ambient.eta,
                     half_space_effective_index(substrate, wave.alpha, wave.p_polarised)};
    spec.ambient_normal_re[b] = ambient.q.re;
  }
}

void rebuild_material_precomp(Spec& spec) {
  const Grid& grid = spec.grid;
  MaterialPrecomp& tables = spec.material_precomp;
  tables.lossless = fits_real_form(spec, spec.material_ri);
  if (tables.lossless) {
    // Imaginary parts of up to 1e-15 pass the test above. Clearing them in the stored indices
    // keeps `ri` and `material_ri` consistent with the real table; the change lasts even if the
    // materials later need complex arithmetic.
    for (c64& n : spec.material_ri) n.imag(0);
  }
  // `i` runs on across materials, so an entry lies at material * n_blocks + b, the layout that
  // `Spec::row` relies on.
  for (std::size_t material = 0, i = 0; material < spec.n_materials; ++material) {
    const auto row = std::span(spec.material_ri).subspan(material * grid.n_wavelengths);
    for (std::size_t b = 0; b < grid.n_blocks(); ++b, ++i) {
      tables.ri[i] = grid.spread<c64>(row, b);
      if (tables.lossless) {
        tables.real[i] = film_of(tables.ri[i].re, spec.waves[b]);
        // Widened from the real result rather than computed again, so both forms hold the same
        // values.
        tables.complex[i] = to_complex(tables.real[i]);
      } else {
        tables.complex[i] = film_of(tables.ri[i], spec.waves[b]);
      }
    }
  }
}

/// Sets `alpha` to `alpha_of(block)`, and with it every table.
void set_alpha(Spec& spec, auto alpha_of) {
  for (std::size_t b = 0; b < spec.grid.n_blocks(); ++b) {
    Wave& wave = spec.waves[b];
    // `alpha_of` may read the old `alpha` of this same block, as the ambient update does; it is
    // evaluated before the assignment.
    wave.alpha = alpha_of(b);
    // The blocks must be visited in ascending order, since the comparison needs the new `alpha` of
    // the S twin at b - 1. The test for a P block comes first and keeps b - 1 from being formed
    // for an S block.
    wave.shares_phase = spec.grid.pol == Polarization::A && wave.p_polarised &&
                        all(wave.alpha == spec.waves[b - 1].alpha);
  }
  compute_media_eff(spec);
  rebuild_material_precomp(spec);
}

/// A checked `Spec` with room for all its tables, so that no later change allocates.
Spec without_alpha(const Design& design, std::size_t n_angles) {
  const std::size_t n_wavelengths = design.wavelengths.size();
  require_length(design.ambient_ri.size(), n_wavelengths);
  require_length(design.substrate_ri.size(), n_wavelengths);
  require_length(design.material_ri.size(), checked_product(n_wavelengths, design.n_materials));
  require(n_wavelengths > 0, "attempt to divide by zero");

  Spec spec{.grid = Grid(n_wavelengths, n_angles, design.pol),
            .n_materials = design.n_materials,
            .layer2material = {design.layer2material.begin(), design.layer2material.end()},
            .ambient_ri = {design.ambient_ri.begin(), design.ambient_ri.end()},
            .substrate_ri = {design.substrate_ri.begin(), design.substrate_ri.end()},
            .material_ri = {design.material_ri.begin(), design.material_ri.end()}};
  spec.inhomogeneities.resize(spec.n_layers());
  spec.rugate_data.resize(spec.n_layers());

  // The tables only get their size here. A caller has to go through `set_alpha` before the result
  // is usable.
  const std::size_t n_blocks = spec.grid.n_blocks();
  const std::size_t table_size = checked_product(spec.n_materials, n_blocks);
  spec.material_precomp.complex.resize(table_size);
  spec.material_precomp.real.resize(table_size);
  spec.material_precomp.ri.resize(table_size);
  spec.media.resize(n_blocks);
  spec.ambient_normal_re.resize(n_blocks);
  spec.waves.resize(n_blocks);
  for (std::size_t b = 0; b < n_blocks; ++b) {
    spec.waves[b].k0 = kernel::wave_number(spec.grid.spread(design.wavelengths, b));
    spec.waves[b].p_polarised = spec.grid.blocks[b].first >= spec.grid.s_count;
  }
  return spec;
}

}  // namespace

Spec spec_new(const Design& design, std::span<const double> angles_deg) {
  require_index(0, design.ambient_ri.size());
  Spec spec = without_alpha(design, angles_deg.size());
  std::vector<double> alpha;
  alpha.reserve(spec.grid.n_points);
  // Each pass appends all angles for one polarisation, and within an angle all wavelengths; with
  // both polarisations a second pass repeats the values for the P points. An ambient index of 1 at
  // 30° gives 0.5.
  while (alpha.size() < spec.grid.n_points) {
    for (const double angle : angles_deg) {
      alpha.insert(alpha.end(), spec.grid.n_wavelengths,
                   design.ambient_ri[0].real() * std::sin(std::numbers::pi * angle / 180));
    }
  }
  spec_set_custom_alpha(spec, alpha);
  return spec;
}

Spec spec_new_with_alpha(const Design& design, std::span<const double> alpha_per_wl) {
  require_length(alpha_per_wl.size(), design.wavelengths.size());
  Spec spec = without_alpha(design, 1);
  set_alpha(spec, [&](std::size_t b) { return spec.grid.spread(alpha_per_wl, b); });
  return spec;
}

void spec_set_exit_ri(Spec& spec, std::span<const c64> exit_ri) {
  require_length(exit_ri.size(), spec.grid.n_wavelengths);
  // None of the tables is computed from the exit index, so nothing is rebuilt.
  spec.exit_ri = std::vector(exit_ri.begin(), exit_ri.end());
}

void spec_set_inhomogeneities(Spec& spec, std::span<const double> inhomogeneities) {
  overwrite(spec.inhomogeneities, inhomogeneities);
}

void spec_set_rugate_layer(Spec& spec, std::size_t layer, RugateLayer description) {
  require(layer < spec.n_layers(), "layer index out of bounds");
  spec.rugate_data[layer] = std::move(description);
}

void spec_update_ambient_ri(Spec& spec, std::span<const c64> ambient_ri) {
  // Has to be read before the overwrite, which replaces the value it is compared with.
  const double before = spec.ambient_ri[0].real();
  overwrite(spec.ambient_ri, ambient_ri);
  // At a fixed angle `alpha` is proportional to the index: going from 1 to 1.5 turns 0.5 into
  // 0.75, and sin θ stays 0.5. From zero there is no ratio, so `alpha` is kept.
  const double factor = before == 0 ? 1 : ambient_ri[0].real() / before;
  set_alpha(spec, [&](std::size_t b) { return spec.waves[b].alpha * factor; });
}

void spec_update_substrate_ri(Spec& spec, std::span<const c64> substrate_ri) {
  overwrite(spec.substrate_ri, substrate_ri);
  compute_media_eff(spec);
}

void spec_update_material_ri(Spec& spec, std::span<const c64> material_ri) {
  overwrite(spec.material_ri, material_ri);
  // All materials are redone, even if one changed, because the lossless decision is taken for them
  // together.
  rebuild_material_precomp(spec);
}

void spec_set_custom_alpha(Spec& spec, std::span<const double> alpha) {
  require_length(alpha.size(), spec.grid.n_points);
  set_alpha(spec, [&](std::size_t b) { return spec.grid.pack(alpha, b); });
}

std::vector<kernel::Medium<SimdComplex4>> candidate_eff_index(const Spec& spec,
                                                              std::span<const c64> material_ri) {
  require_length(material_ri.size(), spec.grid.n_wavelengths);
  // By the same arithmetic as the table, so that a candidate equal to its host changes nothing.
  const bool lossless = spec.material_precomp.lossless && fits_real_form(spec, material_ri);
  std::vector<kernel::Medium<SimdComplex4>> films(spec.grid.n_blocks());
  for (std::size_t b = 0; b < films.size(); ++b) {
    const SimdComplex4 index = spec.grid.spread(material_ri, b);
    const Wave& wave = spec.waves[b];
    // In the lossless case the tiny imaginary part is dropped, just as the table drops it.
    films[b] = lossless ? to_complex(film_of(index.re, wave)) : film_of(index, wave);
  }
  return films;
}

std::vector<double> get_alpha(const Spec& spec) {
  return spec.grid.collect([&](std::size_t b) { return spec.waves[b].alpha; });
}

std::vector<c64> get_eff_na(const Spec& spec) {
  return spec.grid.collect([&](std::size_t b) { return spec.media[b].ambient; });
}

std::vector<c64> get_eff_ns(const Spec& spec) {
  return spec.grid.collect([&](std::size_t b) { return spec.media[b].substrate; });
}

std::vector<c64> get_eff_n(const Spec& spec, std::size_t layer) {
  // The result comes from the material table alone; a rugate description or an inhomogeneity of
  // the layer does not show in it.
  require_index(layer, spec.n_layers());
  const auto films = spec.films<SimdComplex4>(spec.layer2material[layer]);
  return spec.grid.collect([&](std::size_t b) { return films[b].eta; });
}

}  // namespace quarzen::optical
