// The choice among the builds of the two vector kernels.
#include "Lumivex/instruction_set.hpp"
#include "Lumivex/kernels.hpp"

namespace lumivex {

void update_koraprops_real_n_simd_(Share share, const RealIndexUpdate& update) {
  if (share.size() < vector_block) return update_koraprops_real_n_scalar(share, update);
#ifdef __x86_64__
  // The AVX2 build exists on x86-64 alone, so the flag and the call both stay inside the guard;
  // elsewhere control falls straight through to the baseline build.
  if (avx2_kernels_enabled) return avx2::update_koraprops_real_n_avx(share, update);
#endif
  baseline::update_koraprops_real_n_avx(share, update);
}

// Unlike the update above, this applies no size cutoff.
void calc_v_t_tau_(const NeedleScan& scan) {
#ifdef __x86_64__
  if (avx2_kernels_enabled) return avx2::calc_v_t_tau_sse(scan);
#endif
  baseline::calc_v_t_tau_sse(scan);
}

}  // namespace lumivex
