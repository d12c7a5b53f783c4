/*
 * Renews the total matrix without multiplying the whole stack again. One way stores the products
 * above and below each layer, then puts a changed layer, or three films in its place, between
 * them. The other starts from the identity and puts one layer after another on top, carrying the
 * thickness derivatives along if asked. Both write the same `total_m` and `amplitudes`, so each
 * overwrites the other's result.
 */
#include "optical/props/partial_products.hpp"

#include "optical/props/stack.hpp"

namespace quarzen::optical {
namespace {

std::size_t stack_size(const Spec& spec) {
  return checked_product(spec.n_layers(), spec.grid.n_blocks());
}

template <class Number>
void store_products(KoraProps& props, const Stack<Number>& stack) {
  const Grid& grid = props.spec.grid;
  // Made aside, so that a pass which fails leaves no products that were never computed.
  auto stored = std::exchange(props.partial_products, std::nullopt).value_or(PartialProducts{});
  stored.m_left.resize(stack_size(props.spec));
  stored.m_right.resize(stack_size(props.spec));

  const SweepSpace<kernel::Mat2<Number>> space(stack.size());
  grid.for_each_tile([&](Tile tile) {
    space.ascend(tile, stack).descend([&](std::size_t j, const auto& around) {
      // `j` and `around` are captured by value, since this function outlives the call that makes
      // it. Layer 2 of a 10-block grid, at place 1 of a tile starting at block 4, goes to entry 20
      // + 4 + 1 = 25.
      return [&, j, around](std::size_t k) {
        const std::size_t i = j * grid.n_blocks() + tile.first + k;
        stored.m_left[i] = to_complex(around.above[k]);
        if (j > 0) stored.m_right[i] = to_complex(around.below[k]);
      };
    });
  });
  props.partial_products = std::move(stored);
}

/// Renews the total with `n_films` films, supplied by `fill(j, tile, out)`, in place of `layer`.
void replace_layer(KoraProps& props, std::size_t layer, std::size_t n_films, auto fill) {
  const Neighbours neighbours(props, layer);
  multiply_tiles<SimdMatrix4>(props.spec.grid, n_films, fill, [&](Tile tile, auto matrices) {
    for (std::size_t k = 0, b = tile.first; k < tile.size; ++k, ++b) {
      props.set_total(b, neighbours.left(b) * (matrices[k] * neighbours.right(b)));
    }
  });
}

void start_rolling(KoraProps& props, bool calc_derivatives) {
  if (calc_derivatives && props.rolling_dm) {
    std::ranges::fill(*props.rolling_dm, SimdMatrix4{});
  } else if (calc_derivatives) {
    props.rolling_dm.emplace(stack_size(props.spec));
  }
  // `amplitudes` are left alone, and follow only when a layer is put on.
  std::ranges::fill(props.total_m, SimdMatrix4::identity());
}

/// Carries the derivatives of the total at one tile through the layer `top`, which has just been
/// put on the product `below`.
void roll_derivatives(KoraProps& props, std::size_t top, Tile tile, const SimdMatrix4* matrices,
                      const SimdMatrix4* below) {
  const Spec& spec = props.spec;
  const Layer film = homogeneous_layer_of(props, top);
  // The thickness derivative holds for a plain film only, so it is taken from that matrix even
  // where `matrices` holds a graded layer.
  TileArray<SimdMatrix4> as_homogeneous;
  compute_layer_matrices(spec, film, tile, as_homogeneous.data());
  const auto films = spec.films<SimdComplex4>(film.material);
  const auto gradients = gradients_of(props, tile);

  for (std::size_t j = 0; j <= top; ++j) {
    for (std::size_t k = 0, b = tile.first; k < tile.size; ++k, ++b) {
      const std::size_t index = j * spec.grid.n_blocks() + b;
      SimdMatrix4& dm = (*props.rolling_dm)[index];
      // By the product rule, rows below `top` gain the new matrix on the left, while row `top` is
      // the layer's own derivative times the product under it. Earlier rows are revisited at each
      // step, so four layers take 1 + 2 + 3 + 4 = 10 row updates.
      dm = j < top ? matrices[k] * dm
                   : thickness_derivative(as_homogeneous[k], films[b], spec.waves[b]) * below[k];
      props.thickness_derivs.set(index, gradients[k], dm);
    }
  }
}

}  // namespace

void calc_m_left_right(KoraProps& props) {
  if (props.spec.n_layers() == 0) return;
  with_stack(props, layer_of, [&](const auto& stack) { store_products(props, stack); });
}

const PartialProducts& stored_products(const KoraProps& props) {
  require(props.partial_products.has_value(), "call calc_m_left_right first");
  return *props.partial_products;
}

// A null pointer stands for the identity, above the top layer and below layer 0. The index is not
// checked here, so callers look the layer up first.
Neighbours::Neighbours(const KoraProps& props, std::size_t layer) {
  const std::size_t row = layer * props.spec.grid.n_blocks();
  if (layer + 1 < props.spec.n_layers()) left_ = stored_products(props).m_left.data() + row;
  if (layer > 0) right_ = stored_products(props).m_right.data() + row;
}

Planes get_m_right(const KoraProps& props, std::size_t layer) {
  const Grid& grid = props.spec.grid;
  require(props.partial_products.has_value(), "calc_m_left_right() must be called first");
  require_index(layer, props.spec.n_layers());
  return planes_of(grid,
                   std::span(props.partial_products->m_right).subspan(layer * grid.n_blocks()));
}

void update_single_layer(KoraProps& props, std::size_t layer, double thickness) {
  if (props.spec.n_layers() == 0) return;
  Layer changed = layer_of(props, layer);
  changed.thickness = thickness;
  replace_layer(props, layer, 1, Stack<SimdComplex4>{props.spec, {&changed, 1}});
  // Set last, so that a fault leaves the thickness as it was. The stored products of every other
  // layer still contain this one's old matrix: run `calc_m_left_right` again before changing
  // another layer.
  props.thicknesses[layer] = thickness;
}

void calc_3mj(KoraProps& props, std::size_t layer, double d0, double d1, double d2,
              std::span<const c64> material_ri) {
  const Spec& spec = props.spec;
  const auto candidate = candidate_eff_index(spec, material_ri);
  const auto host = spec.films<SimdComplex4>(homogeneous_layer_of(props, layer).material);
  const std::array films{host.data(), candidate.data(), host.data()};
  // Nothing ties the sum to the layer's thickness. To put 1 nm into a 100 nm layer at 40 nm from
  // its lower face, pass 40, 1 and 60.
  const std::array thicknesses{d0, d1, d2};
  replace_layer(props, layer, films.size(), [&](std::size_t j, Tile tile, SimdMatrix4* out) {
    homogeneous_layer_matrices(spec.waves_of(tile), films[j] + tile.first, thicknesses[j], out);
  });
}

void rolling_forward(KoraProps& props, std::int32_t layer, bool calc_derivatives) {
  if (layer == -1) return start_rolling(props, calc_derivatives);
  const auto top = static_cast<std::size_t>(layer);
  const Layer added = layer_of(props, top);
  if (calc_derivatives) {
    // Begin the run with derivatives on: a start without them does not clear rows left by an
    // earlier run.
    require(props.rolling_dm.has_value(), "call rolling_forward(-1) first");
    props.thickness_derivs.resize<SimdComplex4>(props.spec.n_layers(), props.spec.grid);
  }
  props.spec.grid.for_each_tile([&](Tile tile) {
    TileArray<SimdMatrix4> matrices, below;
    compute_layer_matrices(props.spec, added, tile, matrices.data());
    for (std::size_t k = 0, b = tile.first; k < tile.size; ++k, ++b) {
      // Copied before `set_total` overwrites it, as the new layer's derivative needs the product
      // without that layer.
      below[k] = props.total_m[b];
      props.set_total(b, matrices[k] * below[k]);
    }
    if (calc_derivatives) roll_derivatives(props, top, tile, matrices.data(), below.data());
  });
}

}  // namespace quarzen::optical
