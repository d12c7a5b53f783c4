// calc_v_t_tau against the effect of really inserting a thin needle.
#include <cmath>

#include "calls.hpp"

namespace {

constexpr double to_single_precision = 2e-5;
constexpr std::array amplitude_planes{LUMIVEX_T, LUMIVEX_TAU, LUMIVEX_BTAU};

struct Needle {
  Needle(const Stack& coating, int host_layer, Complex ri)
      : stack(coating), host(host_layer), material(stack.make_layer(0, ri)) {
    // Neither starting at 0 nor sorted, and so far from 0 that a float could not hold them.
    for (const double fraction : {0.0, 0.7, 0.2, 0.45, 1.0}) {
      // The first depth must be the bottom of the host and the last its top, because `expected`
      // takes the thickness from these two. Near 1e6, floats are 0.0625 apart.
      z.push_back(1e6 + fraction * stack.layers[host].thickness);
    }
  }

  /// The sensitivity of one amplitude from the library, which is asked for that one alone.
  Row computed(LumivexPlane amplitude) const {
    Output v(stack.n_wavelengths() * static_cast<int>(z.size()));
    // Hands the buffer to the one output that is asked for and null to the other two.
    const auto only = [&](LumivexPlane one) { return amplitude == one ? v.data() : nullptr; };
    call(only(LUMIVEX_T), only(LUMIVEX_TAU), only(LUMIVEX_BTAU));
    return v.values();
  }

  /// Gives the library null for every input that it may not need.
  void call(Complex* v_t, Complex* v_tau, Complex* v_btau) const {
    const int n = stack.n_wavelengths(), top = stack.n_layers();
    // `left` is the product of the layers above the host and `right` of those below it. A host at
    // the edge of the coating has an empty row on that side.
    const Row left = host + 1 < top ? stack.slice(host + 1, top).matrix_block() : Row();
    const Row right = host > 0 ? stack.slice(0, host).matrix_block() : Row();
    const Row amplitudes = stack.amplitudes();
    // The t plane goes in every time, tau only for v_tau, and bt and btau only for v_btau.
    const auto input = [&](LumivexPlane k, bool needed) {
      return needed ? &amplitudes[k * n] : nullptr;
    };
    const Layer& layer = stack.layers[host];
    EXPECT_EQ(
        calc_v_t_tau(n, static_cast<int>(z.size()), left.data(), right.data(), layer.ri.data(),
                     layer.eff_n.data(), material.ri.data(), z.data(), material.eff_n.data(),
                     stack.alpha, stack.wavelengths.data(), &stack.eff_na, stack.eff_ns.data(),
                     input(LUMIVEX_T, true), input(LUMIVEX_BT, v_btau), input(LUMIVEX_TAU, v_tau),
                     input(LUMIVEX_BTAU, v_btau), v_t, v_tau, v_btau),
        0);
  }

  Row expected(LumivexPlane amplitude) const {
    Row v;
    for (const double depth : z) {
      const Row slopes = central_difference([&](double width) {
        Stack split = stack;
        Layer above = stack.layers[host], needle = material;
        // The needle takes half its width from the host on either side, so the total thickness
        // stays at z.back() - z.front(). At the first and last depth one part gets slightly
        // negative, and so does the needle in the lower step, which the slow formulas allow.
        split.layers[host].thickness = depth - z.front() - width / 2;
        needle.thickness = width;
        above.thickness = z.back() - depth - width / 2;
        // The shortened host stays below, followed upwards by the needle and the rest of the host.
        split.layers.insert(split.layers.begin() + host + 1, {needle, above});
        return split.amplitudes();
      });
      // One row of wavelengths per depth, in the order of `z`, as the library writes them.
      append(v, plane(slopes, amplitude, stack.n_wavelengths()));
    }
    return v;
  }

  void expect_right() const {
    SCOPED_TRACE(testing::Message() << stack.n_wavelengths() << " wavelengths, host " << host);
    for (const LumivexPlane amplitude : amplitude_planes) {
      EXPECT_TRUE(agrees(computed(amplitude), expected(amplitude), to_single_precision));
    }
  }

  // Has to be declared before `material`, whose initialiser calls `stack.make_layer`. Members are
  // initialised in the order of their declaration.
  Stack stack;
  int host;
  Layer material;
  std::vector<double> z;
};

TEST(Needle, IsRightForEverySizeAndHost) {
  for (const int n_wavelengths : wavelength_counts) {
    for (const int host : {0, 2, 4}) {
      // The hosts are the bottom, a middle and the top layer. Only the middle one is tested in an
      // absorbing coating, the others without loss.
      Needle({n_wavelengths, 5, host == 2 ? 0.1 : 0}, host, {2.1, -0.02}).expect_right();
    }
  }
  Needle({301, 1, 0.1}, 0, 1.38).expect_right();
}

TEST(Needle, IsRightInMetalsAndWeakAbsorbers) {
  Stack stack(9, 3, 0);
  // The last index is below alpha = 0.6, so light is evanescent in that layer. Each material
  // serves once as host and once as needle.
  for (const Complex ri : {Complex(0.1, -3.5), Complex(2, -3e-4), Complex(0.3, 0)}) {
    stack.layers[1] = stack.make_layer(40, ri);
    Needle(stack, 1, 1.38).expect_right();
    Needle(stack, 0, ri).expect_right();
  }
}

TEST(Needle, GivesAllThreeAtOnce) {
  const Needle needle({11, 3, 0.1}, 1, 1.38);
  // 5 depths times 11 wavelengths.
  Output v_t(55), v_tau(55), v_btau(55);
  needle.call(v_t.data(), v_tau.data(), v_btau.data());
  // Compared exactly: asking for more outputs must not change a single value.
  EXPECT_EQ(v_t.values(), needle.computed(LUMIVEX_T));
  EXPECT_EQ(v_tau.values(), needle.computed(LUMIVEX_TAU));
  EXPECT_EQ(v_btau.values(), needle.computed(LUMIVEX_BTAU));
}

TEST(Needle, OfTheHostMaterialChangesNothing) {
  Needle needle({9, 3, 0.1}, 1, 0);
  // The needle now has the very index values of its host, so its effect must cancel to exact zeros
  // and not just to small numbers. The 0 given above is only a placeholder.
  needle.material = needle.stack.layers[1];
  for (const LumivexPlane amplitude : amplitude_planes) {
    EXPECT_EQ(needle.computed(amplitude), Row(45));
  }
}

TEST(Needle, TakesOnlyAPhaseBeyondTenMillionAsZero) {
  // The host's wave number is 0.034 per unit of length.
  Needle needle({1, 1, 0}, 0, 1.38);
  // Only the depths change, while the amplitudes still belong to the unchanged stack. The first
  // depth is read, which has the whole thickness between itself and the last.
  const auto at_the_bottom_of = [&](double thickness) {
    needle.z = {0, thickness};
    return plane(needle.computed(LUMIVEX_TAU), 0, 1);
  };
  const Row zero_phase = at_the_bottom_of(0);
  // At 3e8 the phase is over ten million, and the result must be that of no phase at all.
  EXPECT_TRUE(agrees(at_the_bottom_of(3e8), zero_phase, to_single_precision));
  // At 2e8 the phase is about seven million. It still has to count, so the result must differ, but
  // the next line demands that it stays within reasonable size.
  EXPECT_FALSE(agrees(at_the_bottom_of(2e8), zero_phase, 1e-2));
  EXPECT_LT(std::abs(at_the_bottom_of(2e8)[0]), 100 * std::abs(zero_phase[0]));
}

TEST(Needle, WritesNothingWithoutDepths) {
  Needle needle({9, 1, 0}, 0, 1.38);
  needle.z = std::vector<double>();
  Output v(9);
  // One array serves as all three outputs, so a write through any of them is noticed.
  needle.call(v.data(), v.data(), v.data());
  EXPECT_TRUE(v.untouched());
}

}  // namespace
