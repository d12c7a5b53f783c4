// What an x86-64 processor can execute, and so which build of the vector kernels it gets.
#include "Lumivex/instruction_set.hpp"

#include <cpuid.h>

#include <algorithm>
#include <array>

namespace lumivex {
namespace {

constexpr int avx2_level = 8;

constexpr std::uint32_t legacy_sse = 0x3808001;  // FPU, CMOV, MMX, FXSR and SSE
constexpr std::uint32_t avx_state = 0x6;         // the XMM and YMM registers
constexpr std::uint32_t avx512_state = 0x60;     // the mask and ZMM registers

constexpr bool has(std::uint32_t bits, std::uint32_t wanted) { return (bits & wanted) == wanted; }

struct Leaf {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
};

Leaf cpuid(unsigned number) {
  Leaf leaf;
  __get_cpuid_count(number, 0, &leaf.eax, &leaf.ebx, &leaf.ecx, &leaf.edx);
  return leaf;
}

ProcessorFeatures ask_processor() {
  const Leaf basic = cpuid(1);
  std::uint32_t xcr0 = 0;
  // XGETBV is an illegal instruction until the operating system has enabled it.
  if (has(basic.ecx, bit_OSXSAVE)) asm volatile("xgetbv" : "=a"(xcr0) : "c"(0) : "edx");
  return {basic.ecx, basic.edx, cpuid(7).ebx, cpuid(13).eax, xcr0};
}

const ProcessorFeatures& this_processor() {
  static const ProcessorFeatures features = ask_processor();
  return features;
}

}  // namespace

int instruction_set_level(const ProcessorFeatures& features) {
  const std::array steps{
      has(features.leaf1_edx, legacy_sse),
      has(features.leaf1_edx, bit_SSE2),
      has(features.leaf1_ecx, bit_SSE3),
      has(features.leaf1_ecx, bit_SSSE3),
      has(features.leaf1_ecx, bit_SSE4_1),
      has(features.leaf1_ecx, bit_SSE4_2 | bit_POPCNT),
      has(features.leaf1_ecx, bit_OSXSAVE | bit_AVX) && has(features.xcr0, avx_state),
      has(features.leaf7_ebx, bit_AVX2),
      has(features.leaf7_ebx, bit_AVX512F) && has(features.leaf13_eax, avx512_state),
      has(features.leaf7_ebx, bit_AVX512VL | bit_AVX512BW | bit_AVX512DQ),
  };
  return static_cast<int>(std::find(steps.begin(), steps.end(), false) - steps.begin());
}

int instruction_set_level() { return instruction_set_level(this_processor()); }

const bool avx2_kernels_enabled =
    instruction_set_level() >= avx2_level && has(this_processor().leaf1_ecx, bit_FMA);

}  // namespace lumivex
