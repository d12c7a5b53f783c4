// The characteristic matrices of one layer, whatever its kind, over a tile.
#pragma once

#include "optical/props/koraprops.hpp"

namespace quarzen::optical {

/// One layer as the passes see it. It points into the `KoraProps` that it was taken from.
struct Layer {
  double thickness;
  std::size_t material;
  double inhomogeneity = 0;             ///< Zero unless it takes effect.
  const RugateLayer* rugate = nullptr;  ///< Null unless there are fractions too. Takes precedence.
  std::span<const double> fractions{};

  bool graded() const { return rugate || inhomogeneity != 0; }

  /// The same layer as a plain film of its material.
  Layer homogeneous() const { return {thickness, material}; }
};

/// Faults if there is no such layer, or if its rugate data do not fit each other or the grid.
Layer layer_of(const KoraProps& props, std::size_t index);

/// Layer `index` as a plain film of its material, whatever else is set for it.
Layer homogeneous_layer_of(const KoraProps& props, std::size_t index);

/// The matrices of a homogeneous film of thickness `d`, for as many blocks as there are `waves`.
template <class Number>
[[gnu::flatten]] void homogeneous_layer_matrices(std::span<const Wave> waves,
                                                 const kernel::Medium<Number>* films, double d,
                                                 kernel::Mat2<Number>* out) {
  kernel::SinCos<Number> phase{};
  for (std::size_t k = 0; k < waves.size(); ++k) {
    if (!waves[k].shares_phase) phase = kernel::phase_thickness(films[k].q, waves[k].k0, d);
    out[k] = layer_matrix(phase, films[k]);
  }
}

/// The slices of a graded layer over one tile; slice 0 lies on the substrate side.
class Slices {
 public:
  Slices(const Spec& spec, const Layer& layer, Tile tile);

  std::size_t count() const { return count_; }

  void matrices(std::size_t slice, SimdMatrix4* out) const;

  /// For a rugate layer: the derivative of `matrix`, that of `slice` at place `k` of the tile, by
  /// the slice's fraction.
  SimdMatrix4 fraction_derivative(std::size_t slice, std::size_t k,
                                  const SimdMatrix4& matrix) const;

 private:
  SimdComplex4 index(std::size_t slice, std::size_t k) const;

  Layer layer_;
  std::span<const Wave> waves_;
  std::size_t count_;
  double thickness_;
  std::span<const SimdComplex4> material_;  ///< Of an inhomogeneous layer.
  TileArray<Mixture> mixtures_;             ///< Of a rugate layer.
};

void graded_layer_matrices(const Spec& spec, const Layer& layer, Tile tile, SimdMatrix4* out);

/// Writes `tile.size` matrices. A real `Number` is for homogeneous layers of lossless tables only.
template <class Number>
void compute_layer_matrices(const Spec& spec, const Layer& layer, Tile tile,
                            kernel::Mat2<Number>* out) {
  if constexpr (!kernel::Real<Number>) {
    if (layer.graded()) return graded_layer_matrices(spec, layer, tile, out);
  }
  homogeneous_layer_matrices(spec.waves_of(tile), &spec.films<Number>(layer.material)[tile.first],
                             layer.thickness, out);
}

/// The derivative by the thickness of a homogeneous `film` of `matrix`, which has it on top.
template <class Number>
kernel::Mat2<Number> thickness_derivative(const kernel::Mat2<Number>& matrix,
                                          const kernel::Medium<Number>& film, const Wave& wave) {
  return phase_derivative(matrix, film, film.q * wave.k0);
}

}  // namespace quarzen::optical
