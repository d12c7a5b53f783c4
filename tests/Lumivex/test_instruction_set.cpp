// The rating of x86-64 processors, and the kernel build that the library takes on this one.
#include <cstdlib>

#include "Lumivex/instruction_set.hpp"
#include "Lumivex/kernels.hpp"
#include "calls.hpp"

namespace {

using lumivex::ProcessorFeatures;

// Sets every bit that the rating asks for, then takes away one at a time and expects the level
// just below the one that needs it.
TEST(InstructionSet, LevelEndsAtTheFirstMissingFeature) {
  struct Needed {
    std::uint32_t ProcessorFeatures::*word;
    std::vector<int> bits;
    int level_without;
  };
  using F = ProcessorFeatures;
  // The rows rise by level, and a word may return in several of them. `level_without` is what a
  // processor still reaches if it lacks just one bit of that row.
  const Needed table[] = {
      {&F::leaf1_edx, {0, 15, 23, 24, 25}, 0},
      {&F::leaf1_edx, {26}, 1},
      {&F::leaf1_ecx, {0}, 2},
      {&F::leaf1_ecx, {9}, 3},
      {&F::leaf1_ecx, {19}, 4},
      {&F::leaf1_ecx, {20, 23}, 5},
      {&F::leaf1_ecx, {27, 28}, 6},
      {&F::xcr0, {1, 2}, 6},
      {&F::leaf7_ebx, {5}, 7},
      {&F::leaf7_ebx, {16}, 8},
      {&F::leaf13_eax, {5, 6}, 8},
      {&F::leaf7_ebx, {17, 30, 31}, 9},
  };
  ProcessorFeatures all{};
  for (const Needed& needed : table) {
    for (const int bit : needed.bits) all.*needed.word |= 1u << bit;
  }
  EXPECT_EQ(instruction_set_level(all), 10);
  for (const Needed& needed : table) {
    for (const int bit : needed.bits) {
      ProcessorFeatures lacking = all;
      // The bit is known to be set, so the exclusive or clears it. Without bit 20 of leaf1_ecx,
      // for example, the level falls from 10 to 5, although all later features are there.
      lacking.*needed.word ^= 1u << bit;
      EXPECT_EQ(instruction_set_level(lacking), needed.level_without) << "bit " << bit;
    }
  }
}

TEST(InstructionSet, RatesThisProcessor) {
  // The library may take these kernels only if the processor has both features.
  EXPECT_EQ(lumivex::avx2_kernels_enabled,
            __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"));
  // The expected level has to come from whoever starts the test. Without the variable, it is not
  // checked.
  if (const char* level = std::getenv("EMULATED_LEVEL")) {
    EXPECT_EQ(lumivex::instruction_set_level(), std::atoi(level));
  }
}

// Fused multiply-adds round differently, so the last bits tell which build has run.

TEST(InstructionSet, ChoosesTheRealIndexBuild) {
  // Four is the smallest count that can tell the builds apart, as below it even the plain and the
  // simd update give the same bits.
  const Stack s(4, 30, 0);
  const Planes baseline(4, 30, true);
  const auto thicknesses = s.thicknesses();
  const auto ri = s.pointers(&Layer::ri), eff_n = s.pointers(&Layer::eff_n);
  const lumivex::PointerStack stack{
      {4, s.wavelengths.data()}, {30, thicknesses.data()}, ri.data(), eff_n.data(), s.alpha};
  // Calls the baseline kernel directly, past the library's choice, on a single share with all four
  // wavelengths.
  lumivex::baseline::update_koraprops_real_n_avx(
      {0, 4}, {stack, {&s.eff_na, s.eff_ns.data()}, baseline.pointers(), true});

  const RealIndexProps chosen(update_koraprops_real_n_simd, s, true);
  // Both sides are bool, so this demands different bits if the AVX2 kernels are enabled and
  // identical bits if not.
  EXPECT_NE(same_bits(chosen.values(), baseline.values()), lumivex::avx2_kernels_enabled);
}

TEST(InstructionSet, ChoosesTheNeedleBuild) {
  const Stack s(20, 2, 0.1);
  const double z[] = {0, 30, 100};
  const Row amplitudes = s.amplitudes();
  // The t plane comes first in the amplitudes, so the start of the row serves as `t`.
  const Complex* t = amplitudes.data();
  const lumivex::Material host{s.layers[0].ri.data(), s.layers[0].eff_n.data()};
  const lumivex::Material needle{s.layers[1].ri.data(), s.layers[1].eff_n.data()};

  // One value for each of 3 depths and 20 wavelengths.
  Output baseline(60), chosen(60);
  lumivex::NeedleScan scan{};
  scan.wavelengths = {20, s.wavelengths.data()};
  scan.z = {3, z};
  scan.layer = host;
  scan.material = needle;
  scan.media = {&s.eff_na, s.eff_ns.data()};
  scan.t = t;
  scan.v_t = {3, 20, baseline.data()};
  lumivex::baseline::calc_v_t_tau_sse(scan);

  // Only v_t is wanted, so the other amplitudes and outputs are null, as are the matrices of the
  // layers on either side.
  calc_v_t_tau(20, 3, nullptr, nullptr, host.ri, host.eff_n, needle.ri, z, needle.eff_n, 0,
               s.wavelengths.data(), &s.eff_na, s.eff_ns.data(), t, nullptr, nullptr, nullptr,
               chosen.data(), nullptr, nullptr);
  // Makes sure that differing bits mean other rounding and not a wrong result.
  EXPECT_TRUE(agrees(chosen.values(), baseline.values(), 1e-5));
  EXPECT_NE(same_bits(chosen.values(), baseline.values()), lumivex::avx2_kernels_enabled);
}

}  // namespace
