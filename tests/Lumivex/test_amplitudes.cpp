// update_top_props and the real-index updates against Airy's sum and its central differences.
#include <cmath>

#include "calls.hpp"

namespace {

constexpr std::array real_index_updates{update_koraprops_real_n, update_koraprops_real_n_simd};

/// Checks planes that hold the amplitudes of `stack` and, perhaps, their derivatives by the
/// thicknesses from layer `first` upwards.
void expect_right_planes(const Planes& planes, const Stack& stack, int first, bool derivatives) {
  const int n = stack.n_wavelengths();
  SCOPED_TRACE(testing::Message() << n << " wavelengths, " << stack.n_layers() << " layers");
  // The range ends before LUMIVEX_DT, so only the four amplitude planes are compared, with or
  // without derivatives.
  EXPECT_TRUE(agrees(planes.values(LUMIVEX_T, LUMIVEX_DT), stack.amplitudes(), to_rounding));
  if (!derivatives) return;

  Row dt, dtau, dbtau;
  for (int j = first; j < stack.n_layers(); ++j) {
    // The slopes come as four planes for one layer, while the library gives each amplitude its
    // rows for all layers together. Hence the three separate rows, which collect one amplitude
    // each. The slope of bt is left out because the library has no plane for it.
    const Row slopes = thickness_derivative(stack, &Stack::amplitudes, j);
    append(dt, plane(slopes, LUMIVEX_T, n));
    append(dtau, plane(slopes, LUMIVEX_TAU, n));
    append(dbtau, plane(slopes, LUMIVEX_BTAU, n));
  }
  // Joined in the order in which the derivative planes follow each other: dt, dtau, dbtau.
  append(dt, dtau);
  append(dt, dbtau);
  EXPECT_TRUE(agrees(planes.values(LUMIVEX_DT), dt, to_central_difference));
}

TEST(TopProps, EachEntryIsTheCoatingSoFar) {
  for (const int n_wavelengths : wavelength_counts) {
    Stack stack(n_wavelengths, 5, 0.1);
    // A layer without thickness leaves the amplitudes as they were, but its derivative is not zero
    // and must still come out right.
    stack.layers[3].thickness = 0;
    // Starting at 4 gives one entry that rests on the product of four layers. Starting at 5 gives
    // none, so the call only has to succeed.
    for (const int first : {0, 1, 4, 5}) {
      for (const bool derivatives : {false, true}) {
        const TopProps top(stack, first, derivatives);
        for (int j = first; j < 5; ++j) {
          // Entry j is compared with a coating cut off above layer j, so the ambient medium must
          // lie directly on that layer.
          expect_right_planes(top.entries[j - first], stack.slice(0, j + 1), first, derivatives);
        }
      }
    }
  }
}

TEST(TopProps, NothingHappensAboveTheLastLayer) {
  // Layer 7 of 2 leaves nothing to update. All arrays are null, so reading any of them would
  // crash.
  const Complex ambient = 1;
  EXPECT_EQ(update_top_props(3, 2, nullptr, nullptr, nullptr, nullptr, &ambient, nullptr, 0,
                             nullptr, 7, nullptr, true),
            0);
}

TEST(RealIndex, IsRightForEverySize) {
  for (const auto update : real_index_updates) {
    for (const bool derivatives : {false, true}) {
      for (const int n_wavelengths : wavelength_counts) {
        for (const int n_layers : {0, 1, 2, 9}) {
          // Extinction 0, since these updates use only the real parts of the layers' indices.
          // Without layers, the derivative planes are empty and only the bare interface is
          // checked.
          const Stack stack(n_wavelengths, n_layers, 0);
          expect_right_planes(RealIndexProps(update, stack, derivatives), stack, 0, derivatives);
        }
      }
    }
  }
}

TEST(RealIndex, IsRightOnAnyNumberOfThreads) {
  // 34 threads leave the caller none of 4353 wavelengths, and 40 leave it one of 4993.
  for (const auto& [n_threads, n] : {std::pair{1, 301}, {4, 1000}, {34, 4353}, {40, 4993}}) {
    // Stops the test if the pool does not have this size, because the wavelengths would then be
    // split differently.
    ASSERT_EQ(init(n_threads), n_threads);
    const Stack stack(n, 2, 0);
    expect_right_planes(RealIndexProps(update_koraprops_real_n_simd, stack, true), stack, 0, true);
  }
  // Leaves no pool behind for the tests that follow.
  init(1);
}

TEST(RealIndex, BothUpdatesHaveTheSameBitsBelowFourWavelengths) {
  for (const int n : {1, 2, 3}) {
    // Thirty layers give a difference in rounding many chances to show.
    const Stack stack(n, 30, 0);
    EXPECT_TRUE(same_bits(RealIndexProps(update_koraprops_real_n, stack, true).values(),
                          RealIndexProps(update_koraprops_real_n_simd, stack, true).values()));
  }
}

TEST(RealIndex, IgnoresImaginaryPartsAndConfinesEvanescenceToItsWavelength) {
  constexpr int n = 7, evanescent = 5;
  const Stack stack(n, 3, 0);
  Stack changed = stack;
  // NAN spreads through arithmetic, so any use of an imaginary part would show up in the results.
  for (Complex& ri : changed.layers[0].ri) ri.imag(NAN);
  for (Complex& eff_n : changed.layers[2].eff_n) eff_n.imag(NAN);
  // An index of 0.3 against an alpha of 0.6 makes ri * ri - alpha * alpha = 0.09 - 0.36 negative,
  // and its real square root is NAN.
  changed.layers[1].ri[evanescent] = stack.alpha / 2;

  for (const auto update : real_index_updates) {
    const Row expected = RealIndexProps(update, stack, true).values();
    const Row actual = RealIndexProps(update, changed, true).values();
    for (std::size_t k = 0; k < actual.size(); ++k) {
      // Every plane, derivatives included, is made of rows of 7 values, so k % n is the
      // wavelength. Of the 4 * 7 + 3 * 21 = 91 values, 13 must be NAN and the other 78 exactly as
      // before.
      EXPECT_TRUE(k % n == evanescent ? std::isnan(actual[k].real()) : actual[k] == expected[k]);
    }
  }
}

}  // namespace
