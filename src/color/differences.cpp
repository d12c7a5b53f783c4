// The colour-difference formulas. CIEDE2000 follows Sharma, Wu and Dalal, Color Res. Appl. 30, 21
// (2005), also in its treatment of neutral colours and of hues on either side of 0°.
#include "color/differences.hpp"

#include <algorithm>
#include <cmath>

namespace quarzen::color {
namespace {

// Measures the distance between two CIELAB colours in two ways. CIE94 and CMC supply three
// divisors taken from the reference and leave the rest to `weighted_difference`. CIEDE2000 instead
// stretches a*, derives chroma and hue from the result, and weights by the means of the pair.
// Angles stay in degrees until a sine or cosine is taken.
double cos_degrees(double angle) { return std::cos(angle * radians_per_degree); }

/// √(C⁷ / (C⁷ + 25⁷)), which rises from 0 for greys to 1 for vivid colours.
double vividness(double C) {
  const double C7 = cube(C) * square(square(C));
  return std::sqrt(C7 / (C7 + 6103515625));
}

struct ChromaHue {
  double C, h;
};

/// C′ and h′, after a* has been stretched by 1 + G.
ChromaHue primed(const LabTriple& lab, double G) {
  const double a = lab[1] * (1 + G), b = lab[2];
  // The explicit zero matters for a negative zero in a*, for which the arctangent would give 180°
  // instead of 0.
  return {chroma(a, b), a == 0 && b == 0 ? 0 : hue_angle(a, b)};
}

struct HueTerms {
  double difference;  ///< ΔH′, a length.
  double mean;        ///< h̄′ in degrees.
};

HueTerms hue_terms(const ChromaHue& first, const ChromaHue& second) {
  const double product = first.C * second.C;
  double turn = second.h - first.h, sum = first.h + second.h;
  // A neutral colour has hue 0 here, so the sum is simply the hue of the other colour and must not
  // be halved.
  if (product == 0) return {0, sum};
  if (std::abs(turn) > 180) {
    // Takes the short way round. Hues 350 and 20 give a turn of -330, which becomes 30, and a sum
    // of 370, which becomes 10, so the mean is 5.
    turn += turn > 180 ? -360 : 360;
    sum += sum < 360 ? 360 : -360;
  }
  return {2 * std::sqrt(product) * std::sin(turn * radians_per_degree * 0.5), 0.5 * sum};
}

}  // namespace

DifferenceWeights cie94_weights(const LabTriple& reference, bool textiles) {
  const double C = chroma(reference[1], reference[2]);
  if (textiles) return {2, 1 + 0.048 * C, 1 + 0.014 * C};
  return {1, 1 + 0.045 * C, 1 + 0.015 * C};
}

DifferenceWeights cmc_weights(const LabTriple& reference, double l, double c) {
  const auto [L, a, b] = reference;
  const double C = chroma(a, b), h = hue_angle(a, b), C4 = C * cube(C);
  const double SL = L < 16 ? 0.511 : 0.040975 * L / (1 + 0.01765 * L);
  const double SC = 0.0638 * C / (1 + 0.0131 * C) + 0.638;
  // F is 0 for a neutral reference, which makes SH equal to SC, so its undefined hue has no
  // influence.
  const double F = std::sqrt(C4 / (C4 + 1900));
  const double T = 164 <= h && h <= 345 ? 0.56 + std::abs(0.2 * cos_degrees(h + 168))
                                        : 0.36 + std::abs(0.4 * cos_degrees(h + 35));
  return {l * SL, c * SC, SC * (F * T + 1 - F)};
}

double weighted_difference(const LabTriple& reference, const LabTriple& sample,
                           const DifferenceWeights& weights) {
  const auto [L1, a1, b1] = reference;
  const auto [L2, a2, b2] = sample;
  // The hue difference is what remains of the squared a*, b* distance once the chroma difference
  // is taken out, so no angle is needed.
  const double dC = chroma(a1, b1) - chroma(a2, b2);
  // Rounding can take this below zero when the hues are equal.
  const double dH_squared = std::max(square(a1 - a2) + square(b1 - b2) - square(dC), 0.0);
  return std::sqrt(square((L1 - L2) / weights.lightness) + square(dC / weights.chroma) +
                   dH_squared / square(weights.hue));
}

double ciede2000(const LabTriple& reference, const LabTriple& sample) {
  const auto [L1, a1, b1] = reference;
  const auto [L2, a2, b2] = sample;
  // G comes from the chromas before stretching, so it has to be known before `primed` is called.
  // It runs from 0.5 for greys towards 0 for vivid pairs.
  const double G = 0.5 * (1 - vividness(0.5 * (chroma(a1, b1) + chroma(a2, b2))));
  const ChromaHue first = primed(reference, G), second = primed(sample, G);
  const auto [dH, h] = hue_terms(first, second);
  const double C = 0.5 * (first.C + second.C);
  const double from_mid_grey = square(0.5 * (L1 + L2) - 50);

  const double T = 1 - 0.17 * cos_degrees(h - 30) + 0.24 * cos_degrees(2 * h) +
                   0.32 * cos_degrees(3 * h + 6) - 0.20 * cos_degrees(4 * h - 63);
  const double SL = 1 + 0.015 * from_mid_grey / std::sqrt(20 + from_mid_grey);
  const double SC = 1 + 0.045 * C;
  const double SH = 1 + 0.015 * C * T;
  // The angle peaks at 30° for a mean hue of 275 and fades quickly: at 225 it is about 0.55°.
  const double rotation = 30 * std::exp(-square((h - 275) / 25));
  const double RT = -std::sin(2 * rotation * radians_per_degree) * (2 * vividness(C));

  const double by_L = (L2 - L1) / SL, by_C = (second.C - first.C) / SC, by_H = dH / SH;
  // The sign of dH matters in the last term alone. Swapping the colours flips both by_C and by_H,
  // so their product and the result stay the same. RT stays between -1.74 and 0, too small to make
  // the sum of the chroma and hue terms negative.
  return std::sqrt(square(by_L) + square(by_C) + square(by_H) + RT * by_C * by_H);
}

}  // namespace quarzen::color
