/*
 * Multiplies the layer matrices tile by tile and stores the total of each block in `props`. With
 * derivatives, the partial products of the upward sweep are kept, so that each layer's derivative
 * is built from its surroundings without multiplying the stack again.
 */
#include "optical/props/forward.hpp"

#include "optical/props/stack.hpp"

namespace quarzen::optical {
namespace {

template <class Matrix>
void set_totals(KoraProps& props, Tile tile, std::span<const Matrix> totals) {
  // `totals` counts from the start of the tile and `props` from the start of the grid: entry 3 of
  // a tile that begins at block 16 is block 19.
  for (std::size_t k = 0; k < tile.size; ++k) props.set_total(tile.first + k, totals[k]);
}

template <class Number>
void forward_only(KoraProps& props, const Stack<Number>& stack) {
  multiply_tiles<kernel::Mat2<Number>>(
      props.spec.grid, stack.size(), stack,
      [&](Tile tile, auto totals) { set_totals(props, tile, totals); });
}

template <class Number>
void forward_with_derivatives(KoraProps& props, const Stack<Number>& stack) {
  const Spec& spec = props.spec;
  const auto by_thickness = [&](const Layer&, std::size_t b, const auto& film, const auto& around,
                                std::size_t k) {
    return thickness_derivative(around.grown[k], film, spec.waves[b]);
  };
  const SweepSpace<kernel::Mat2<Number>> space(stack.size());
  // The room for all layers is made before the first tile, as each tile fills in only its own
  // blocks.
  props.thickness_derivs.resize<Number>(stack.size(), spec.grid);
  spec.grid.for_each_tile([&](Tile tile) {
    const auto sweep = space.ascend(tile, stack);
    set_totals(props, tile, sweep.total());
    stack.differentiate(props, tile, sweep, by_thickness, props.thickness_derivs);
  });
}

}  // namespace

void forward(KoraProps& props, bool calc_derivatives) {
  with_stack(props, layer_of, [&](const auto& stack) {
    calc_derivatives ? forward_with_derivatives(props, stack) : forward_only(props, stack);
  });
}

}  // namespace quarzen::optical
