// Needle sensitivities of the amplitudes over the depth of one layer, in single precision.
// Compiled once for each instruction set.
#include "kernel/needle.hpp"

#include "Lumivex/kernels.hpp"
#include "Lumivex/tile.hpp"

namespace lumivex {
namespace {

using Real = kernel::Lanes<float>;
using Complex = kernel::Complex<Real>;
using Matrix = kernel::Mat2<Complex>;

/// Beyond this, neighbouring floats lie a radian apart: the phase says nothing and counts as zero.
constexpr float phase_limit = 1e7f;

kernel::Needle<Real> needle_at(Block<Real> block, const NeedleScan& scan) {
  const Real alpha = kernel::constant<Real>(scan.alpha);
  const auto medium = [&](const Material& material) {
    return kernel::medium(kernel::normal_index(block.load(material.ri), alpha),
                          block.load(material.eff_n));
  };
  return kernel::needle(medium(scan.layer), medium(scan.material),
                        kernel::wave_number(block.load(scan.wavelengths.data)));
}

/// The gradient of the amplitudes by the host layer's matrix. It takes in the layers on either
/// side, so that they need not be multiplied in at every depth.
kernel::AmplitudeGradient<Real> host_gradient_at(Block<Real> block, const NeedleScan& scan) {
  const auto input_for = [&](const TwoDArray<Value>& output, const Value* row) {
    return output.data ? block.load(row) : Complex{};
  };
  const auto side = [&](const ThreeDArray<const Value>& m) {
    return m.data ? block.load(m) : Matrix::identity();
  };
  const kernel::Amplitudes<Real> amplitudes{block.load(scan.t), input_for(scan.v_btau, scan.bt),
                                            input_for(scan.v_tau, scan.tau),
                                            input_for(scan.v_btau, scan.btau)};
  return kernel::amplitude_gradient(amplitudes, block.load(scan.media))
      .between(side(scan.m_left), side(scan.m_right));
}

kernel::SinCos<Complex> phase_over(const kernel::Needle<Real>& needle, double distance) {
  const auto [re, im] = needle.phase_over(distance);
  return kernel::host_sin_cos(Complex{select(abs(re) > Real(phase_limit), Real(0), re), im});
}

/// Takes the blocks of one tile through all depths, so that each row is written in long runs.
[[gnu::flatten]] void scan_depths(Tile<Real> tile, const NeedleScan& scan) {
  const std::size_t n_blocks = tile.size(), n_z = scan.z.size;
  PerBlock<kernel::Needle<Real>> needle;
  PerBlock<kernel::AmplitudeGradient<Real>> gradient;
  for (std::size_t k = 0; k < n_blocks; ++k) {
    needle[k] = needle_at(tile[k], scan);
    gradient[k] = host_gradient_at(tile[k], scan);
  }

  for (std::size_t i = 0; i < n_z; ++i) {
    PerBlock<kernel::SinCos<Complex>> above, below;
    for (std::size_t k = 0; k < n_blocks; ++k) {
      above[k] = phase_over(needle[k], scan.z[n_z - 1] - scan.z[i]);
      below[k] = phase_over(needle[k], scan.z[i] - scan.z[0]);
    }
    for (std::size_t k = 0; k < n_blocks; ++k) {
      const Matrix dm = needle[k].matrix_change(above[k], below[k]);
      if (scan.v_t.data) tile[k].store(gradient[k].dt(dm), scan.v_t[i]);
      if (scan.v_tau.data) tile[k].store(gradient[k].dtau(dm), scan.v_tau[i]);
      if (scan.v_btau.data) tile[k].store(gradient[k].dbtau(dm), scan.v_btau[i]);
    }
  }
}

}  // namespace

void KERNEL_ISA::calc_v_t_tau_sse(const NeedleScan& scan) {
  if (scan.z.size == 0) return;
  for_each_tile<Real>({0, static_cast<std::size_t>(scan.wavelengths.size)},
                      [&](Tile<Real> tile) { scan_depths(tile, scan); });
}

}  // namespace lumivex
