// An evaluator as bytes. Pickles keep them, so the layout must never change.
//
//   number        little-endian at its own width; a double bit for bit
//   enumeration   its code in 32 bits
//   list, map     a 64-bit count, then the elements; a map's as key and value, keys ascending
//   optional      one byte, 0 or 1, and after a 1 the value
//   record, pair  its fields in order
//
// There is no header, version, padding or checksum.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "optical/merit/evaluator.hpp"

namespace quarzen::optical {

std::vector<std::uint8_t> merit_evaluator_to_bytes(const MeritEvaluator& evaluator);

/// `CorruptState` if the bytes end early or hold an unknown code or tag. Nothing else is checked,
/// not even that a target's lists agree in length, and bytes after the end are ignored.
MeritEvaluator merit_evaluator_from_bytes(std::span<const std::uint8_t> bytes);

}  // namespace quarzen::optical
