// Each function of the library called on a `Stack`, with its outputs guarded and collected.
#pragma once

#include <deque>

#include "Lumivex/Lumivex.h"
#include "output.hpp"
#include "stack.hpp"

/// The planes of one amplitude output. Without derivatives there are only four pointers.
class Planes {
 public:
  // The first four planes hold one value per wavelength, and the three derivative planes hold one
  // row of wavelengths per layer. With 10 wavelengths and 3 rows that makes four arrays of 10
  // values and three of 30.
  Planes(int n_wavelengths, int n_rows, bool derivatives) {
    for (int k = 0; k < (derivatives ? 7 : 4); ++k) {
      pointers_.push_back(outputs_.emplace_back(n_wavelengths * (k < 4 ? 1 : n_rows)).data());
    }
  }

  Complex* const* pointers() const { return pointers_.data(); }

  /// The planes from `first` up to `last`, or up to the end, in a row.
  Row values(std::size_t first = 0, std::size_t last = 7) const {
    // `last` is cut to the planes that exist, so the default range also works without derivatives,
    // where it ends after the fourth.
    Row all;
    for (std::size_t k = first; k < std::min(last, outputs_.size()); ++k) {
      append(all, outputs_[k].values());
    }
    return all;
  }

 private:
  // A deque leaves its elements in place as it grows. That keeps the addresses in `pointers_`
  // valid and lets it hold an `Output`, which cannot be copied.
  std::deque<Output> outputs_;
  std::vector<Complex*> pointers_;
};

inline Row call_calc_M(const Stack& s) {
  // The four matrix elements each take a plane of n_wavelengths values.
  Output m(4 * s.n_wavelengths());
  EXPECT_EQ(
      calc_M(s.n_wavelengths(), s.n_layers(), s.wavelengths.data(), s.thicknesses().data(),
             s.pointers(&Layer::ri).data(), s.pointers(&Layer::eff_n).data(), s.alpha, m.data()),
      0);
  return m.values();
}

struct Forward {
  explicit Forward(const Stack& s) : m(4 * s.n_wavelengths()), m_below_top(4 * s.n_wavelengths()) {
    EXPECT_EQ(forward(s.n_wavelengths(), s.n_layers(), s.wavelengths.data(), s.thicknesses().data(),
                      s.table(&Layer::ri).data(), s.table(&Layer::eff_n).data(), s.alpha, m.data(),
                      m_below_top.data()),
              0);
  }
  Output m, m_below_top;
};

struct ForwardBackward {
  // `mj` and `dm` need a whole matrix block per layer, so they are n_layers times as long as `m`.
  explicit ForwardBackward(const Stack& s)
      : m(4 * s.n_wavelengths()),
        mj(4 * s.n_wavelengths() * s.n_layers()),
        dm(4 * s.n_wavelengths() * s.n_layers()) {
    EXPECT_EQ(
        forward_backward(s.n_wavelengths(), s.n_layers(), s.wavelengths.data(),
                         s.thicknesses().data(), s.table(&Layer::ri).data(),
                         s.table(&Layer::eff_n).data(), s.alpha, m.data(), mj.data(), dm.data()),
        0);
  }
  Output m, mj, dm;
};

struct TopProps {
  // The entry of layer j has a derivative row for each layer from `first` to j, hence j - first +
  // 1 rows. If `first` is n_layers, there are no entries.
  TopProps(const Stack& s, int first, bool derivatives) {
    std::vector<Complex* const*> top_props;
    for (int j = first; j < s.n_layers(); ++j) {
      top_props.push_back(
          entries.emplace_back(s.n_wavelengths(), j - first + 1, derivatives).pointers());
    }
    // The layers under `first` reach the library only as their finished product. With `first` at 0
    // there is no such product and the row stays empty.
    const Row below = first > 0 ? s.slice(0, first).matrix_block() : Row();
    EXPECT_EQ(update_top_props(s.n_wavelengths(), s.n_layers(), s.wavelengths.data(),
                               s.thicknesses().data(), s.pointers(&Layer::ri).data(),
                               s.pointers(&Layer::eff_n).data(), &s.eff_na, s.eff_ns.data(),
                               s.alpha, below.data(), first, top_props.data(), derivatives),
              0);
  }
  std::deque<Planes> entries;
};

struct RealIndexProps : Planes {
  // Takes the update as a pointer, so that tests can run the plain and the simd function through
  // the same code. The base class is complete before the body runs, so `pointers()` already leads
  // to real arrays.
  RealIndexProps(decltype(update_koraprops_real_n)* update, const Stack& s, bool derivatives)
      : Planes(s.n_wavelengths(), s.n_layers(), derivatives) {
    EXPECT_EQ(update(s.n_wavelengths(), s.n_layers(), s.wavelengths.data(), s.thicknesses().data(),
                     s.pointers(&Layer::ri).data(), s.pointers(&Layer::eff_n).data(), &s.eff_na,
                     s.eff_ns.data(), s.alpha, pointers(), derivatives),
              0);
  }
};
