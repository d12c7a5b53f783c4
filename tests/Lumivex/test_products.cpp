// calc_M, forward, forward_backward and matmul_22X against plain complex arithmetic.
#include <climits>
#include <cmath>

#include "calls.hpp"

namespace {

// Expected values come from slices of the same stack: slice(0, n - 1) leaves out the last layer,
// and slice(j, j + 1) holds layer j alone.
void expect_right_products(const Stack& stack) {
  const int n = stack.n_layers();
  SCOPED_TRACE(testing::Message() << stack.n_wavelengths() << " wavelengths, " << n << " layers");
  const Row m = stack.matrix_block();
  EXPECT_TRUE(agrees(call_calc_M(stack), m, to_rounding));

  const Forward forward(stack);
  // Closeness is not enough here: forward must return the very bits of calc_M, so their arithmetic
  // has to change together.
  EXPECT_TRUE(same_bits(forward.m.values(), call_calc_M(stack)));
  // Without layers there is none to leave out, so this output must stay unwritten.
  if (n == 0) {
    EXPECT_TRUE(forward.m_below_top.untouched());
  } else {
    const Row below_top = stack.slice(0, n - 1).matrix_block();
    EXPECT_TRUE(agrees(forward.m_below_top.values(), below_top, to_rounding));
  }

  Row mj, dm;
  for (int j = 0; j < n; ++j) {
    append(mj, stack.slice(j, j + 1).matrix_block());
    append(dm, thickness_derivative(stack, &Stack::matrix_block, j));
  }
  const ForwardBackward both(stack);
  EXPECT_TRUE(agrees(both.m.values(), m, to_rounding));
  EXPECT_TRUE(agrees(both.mj.values(), mj, to_rounding));
  EXPECT_TRUE(agrees(both.dm.values(), dm, to_central_difference));
}

TEST(Products, AreRightForEverySize) {
  for (const int n_wavelengths : wavelength_counts) {
    for (const int n_layers : {0, 1, 2, 3, 8})
      expect_right_products({n_wavelengths, n_layers, 0.1});
  }
  expect_right_products({301, 2, 0.1});
}

TEST(Products, AreRightForUnusualLayers) {
  Stack stack(5, 3, 0);
  const Layer unusual[] = {
      stack.make_layer(0, {2, -0.1}),      // of no thickness
      stack.make_layer(80, {0.1, -3.5}),   // a metal
      stack.make_layer(90, {2, 0.2}),      // with gain
      stack.make_layer(150, {0.3, 0.0}),   // evanescent, above the branch cut
      stack.make_layer(150, {0.3, -0.0}),  // and below it
      stack.make_layer(3e4, {1.5, -1e-9}),
  };
  for (const Layer& layer : unusual) {
    // Each odd layer replaces the one before it in the middle of three, so it is tested with a
    // neighbour on either side.
    stack.layers[1] = layer;
    expect_right_products(stack);
  }
}

TEST(Products, QuarterWaveHasItsTextbookMatrix) {
  Stack stack(1, 0, 0);
  stack.alpha = 0;
  stack.wavelengths = {550};
  // The optical thickness is 2 * 68.75 = 137.5, a quarter of 550, so the phase is pi/2 with cosine
  // 0 and sine 1. That leaves i/2 and 2i off the diagonal and zeros on it.
  stack.layers = {{68.75, {2}, {2}}};
  EXPECT_TRUE(agrees(call_calc_M(stack), {0, {0, 0.5}, {0, 2}, 0}, 1e-15));
}

TEST(Products, NegativeLayerCountIsNoLayers) {
  const Stack bare(3, 0, 0);
  Output m(12);
  // With null layer arrays, a loop that ran even once would fail.
  calc_M(3, INT_MIN, bare.wavelengths.data(), nullptr, nullptr, nullptr, 0, m.data());
  EXPECT_EQ(m.values(), bare.matrix_block());
}

/// The blocks of the single layers of a stack.
struct Factors {
  explicit Factors(const Stack& stack) {
    for (int j = 0; j < stack.n_layers(); ++j) {
      pointers.push_back(blocks.emplace_back(stack.slice(j, j + 1).matrix_block()).data());
    }
  }
  // A deque keeps its elements in place while it grows at the end, so the addresses in pointers
  // stay valid.
  std::deque<Row> blocks;
  std::vector<const Complex*> pointers;
};

TEST(MatrixChain, HasTheBitsOfThePlainProduct) {
  for (const int n : wavelength_counts) {
    for (const int n_mats : {1, 2, 5}) {
      const Stack stack(n, n_mats, 0.1);
      Factors factors(stack);
      Output out(4 * n);
      EXPECT_EQ(matmul_22X(n_mats, n, factors.pointers.data(), out.data()), 0);
      EXPECT_EQ(out.values(), stack.matrix_block()) << n << " x " << n_mats;

      // The output overwrites the first factor, so this call comes last and the factors are built
      // anew for each size.
      matmul_22X(n_mats, n, factors.pointers.data(), factors.blocks[0].data());
      EXPECT_EQ(factors.blocks[0], out.values()) << "in place";
    }
  }
}

TEST(MatrixChain, WritesNothingWithoutFactors) {
  Output out(12);
  for (const int n_mats : {0, -1}) EXPECT_EQ(matmul_22X(n_mats, 3, nullptr, out.data()), 0);
  EXPECT_TRUE(out.untouched());
}

}  // namespace
