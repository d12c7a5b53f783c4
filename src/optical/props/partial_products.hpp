// Cheaper steps than a forward pass: changing one layer, and growing the stack layer by layer.
#pragma once

#include "optical/props/koraprops.hpp"

namespace quarzen::optical {

/// Stores the products above and below every layer. They leave the layer itself out, so they stay
/// good while only that layer changes.
void calc_m_left_right(KoraProps& props);

/// The stored products; a fault before `calc_m_left_right`.
const PartialProducts& stored_products(const KoraProps& props);

/// The products on either side of one layer. A stack of one layer needs no stored ones.
class Neighbours {
 public:
  Neighbours(const KoraProps& props, std::size_t layer);

  const SimdMatrix4& left(std::size_t b) const { return left_ ? left_[b] : identity_; }
  const SimdMatrix4& right(std::size_t b) const { return right_ ? right_[b] : identity_; }

 private:
  const SimdMatrix4 *left_ = nullptr, *right_ = nullptr;
  SimdMatrix4 identity_ = SimdMatrix4::identity();
};

/// A copy of the product below `layer`. That of layer 0 is all zeros, not the identity.
Planes get_m_right(const KoraProps& props, std::size_t layer);

/// Sets one thickness and renews `total_m` and `amplitudes`, at a cost that does not depend on the
/// number of layers. Does nothing if there are none.
void update_single_layer(KoraProps& props, std::size_t layer, double thickness);

/// Sets `total_m` and `amplitudes` as if `layer` were three homogeneous films: `d0` nm of its own
/// material on the substrate side, `d1` of the candidate `material_ri`, and `d2` of its own again.
/// The design does not change.
void calc_3mj(KoraProps& props, std::size_t layer, double d0, double d1, double d2,
              std::span<const c64> material_ri);

/// Layer -1 starts from the bare substrate; any other is put on top of what `total_m` holds, and
/// `amplitudes` and the first `layer + 1` rows of `thickness_derivs` then describe that part.
void rolling_forward(KoraProps& props, std::int32_t layer, bool calc_derivatives);

}  // namespace quarzen::optical
