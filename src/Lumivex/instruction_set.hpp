// What an x86-64 processor can execute, and so which build of the vector kernels it gets.
#pragma once

#include <cstdint>

namespace lumivex {

/// The registers in which a processor reports its features (Intel SDM, volume 2A, CPUID). A leaf
/// that the processor does not have reads as zero.
struct ProcessorFeatures {
  std::uint32_t leaf1_ecx;
  std::uint32_t leaf1_edx;
  std::uint32_t leaf7_ebx;
  std::uint32_t leaf13_eax;
  std::uint32_t xcr0;  ///< The register state that the operating system saves.
};

/// The highest level that a processor has together with all below it: 1 SSE, 2 SSE2, 3 SSE3,
/// 4 SSSE3, 5 SSE4.1, 6 SSE4.2, 7 AVX, 8 AVX2, 9 AVX-512F, 10 AVX-512VL, BW and DQ.
int instruction_set_level(const ProcessorFeatures& features);

/// The level of this processor, which is asked only once.
int instruction_set_level();

/// Whether the processor has both AVX2 and FMA. Set when the library loads.
extern const bool avx2_kernels_enabled;

}  // namespace lumivex
