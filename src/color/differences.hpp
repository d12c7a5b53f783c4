// Weighted differences between two CIELAB colours.
#pragma once

#include "color/coordinates.hpp"

namespace quarzen::color {

/// What CIE94 and CMC divide the differences in lightness, chroma and hue by. Both take these from
/// the reference alone, so neither is symmetric.
struct DifferenceWeights {
  double lightness, chroma, hue;
};

/// The weights of CIE94 (CIE 116), for textiles or else for the graphic arts.
DifferenceWeights cie94_weights(const LabTriple& reference, bool textiles);

/// The weights of CMC(l:c) (ISO 105-J03).
DifferenceWeights cmc_weights(const LabTriple& reference, double l, double c);

double weighted_difference(const LabTriple& reference, const LabTriple& sample,
                           const DifferenceWeights& weights);

inline double cie94(const LabTriple& reference, const LabTriple& sample, bool textiles) {
  return weighted_difference(reference, sample, cie94_weights(reference, textiles));
}

inline double cmc(const LabTriple& reference, const LabTriple& sample, double l, double c) {
  return weighted_difference(reference, sample, cmc_weights(reference, l, c));
}

/// CIEDE2000 (ISO/CIE 11664-6) with all parametric factors 1. It is symmetric.
double ciede2000(const LabTriple& reference, const LabTriple& sample);

}  // namespace quarzen::color
