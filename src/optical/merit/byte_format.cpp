// One list of fields for each record, which the writer and the reader both follow.
#include "optical/merit/byte_format.hpp"

#include <algorithm>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <ranges>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "support/fault.hpp"

namespace quarzen::optical {
namespace {

// Turns an evaluator into a flat run of bytes and back. The `fields` overloads name the members of
// each record in order, and `Writer` and `Reader` walk those same lists recursively, picking an
// overload by the kind of each value until only numbers are left. The writer hands its bytes to a
// callback, while the reader consumes a span from the front and throws at the first value it
// cannot accept. The order within each `std::tie` is therefore the stored layout.
static_assert(std::endian::native == std::endian::little, "numbers are copied as they lie");

template <class T>
concept Number = std::is_arithmetic_v<T>;

template <class T>
concept Enumeration = std::is_enum_v<T>;

// Lets one `fields` overload bind to the const record of the writer and the mutable one of the
// reader.
template <class T, class Record>
concept MaybeConst = std::same_as<std::remove_const_t<T>, Record>;

// Swapping two entries here changes the stored bytes, even if the struct stays as it is.
auto fields(MaybeConst<ConventionalTarget> auto& t) {
  return std::tie(t.spechar_id, t.target_values, t.target_values2, t.tolerances, t.qualifiers,
                  t.weight);
}

auto fields(MaybeConst<IntegralTarget> auto& t) {
  return std::tie(t.spechar_id, t.weights, t.target_value, t.target_value2, t.tolerance,
                  t.qualifier, t.merit_weight);
}

auto fields(MaybeConst<ColorTarget> auto& t) {
  return std::tie(t.spechar_id, t.xyz_weights, t.color_space, t.color_component, t.color_component2,
                  t.target_value, t.tolerance, t.qualifier, t.xyz_ref, t.merit_weight,
                  t.anchor_xyz);
}

auto fields(MaybeConst<StressTarget> auto& t) {
  return std::tie(t.layer_factors, t.target_value, t.target_value2, t.tolerance, t.qualifier,
                  t.merit_weight);
}

auto fields(MaybeConst<MeritEvaluator> auto& e) {
  return std::tie(e.n_wavelengths, e.n_params, e.conventional_targets, e.integral_targets,
                  e.color_targets, e.color_polygons, e.stress_targets, e.weight_conventional,
                  e.weight_integral, e.weight_color, e.weight_stress, e.spechar_ids);
}

/// Pairs and fixed arrays are their own fields.
template <class T, std::size_t = std::tuple_size<T>::value>
T& fields(T& tuple) {
  return tuple;
}

// Holds for whatever a `fields` overload accepts, fixed arrays included. That keeps arrays out of
// `Collection`, so they are written without a count.
template <class T>
concept Record = requires(T& record) {
  fields(record);
};

/// A list or a map.
template <class T>
concept Collection = std::ranges::sized_range<T> && !Record<T>;

/// Hands the bytes of a value to `emit(data, size)`, number by number.
template <class Emit>
struct Writer {
  Emit emit;

  // Taken by value, so that even a temporary such as a count has an address to copy from.
  void write(Number auto number) { emit(&number, sizeof number); }

  void write(Enumeration auto member) { write(static_cast<std::uint32_t>(member)); }

  void write(const Record auto& record) {
    // The comma fold runs from left to right, which fixes the order of the fields.
    std::apply([&](const auto&... field) { (write(field), ...); }, fields(record));
  }

  template <class T>
  void write(const std::optional<T>& value) {
    write(std::uint8_t{value.has_value()});
    if (value) write(*value);
  }

  void write(const Collection auto& list) {
    // The count has a fixed width whatever `size_t` is. Two doubles take 8 + 16 = 24 bytes, an
    // empty list 8.
    write(std::uint64_t{list.size()});
    for (const auto& element : list) write(element);
  }
};

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : rest_(bytes) {}

  template <class T>
  T next() {
    T value{};
    read(value);
    return value;
  }

 private:
  /// A count is trusted with no more memory than this before its elements have arrived.
  static constexpr std::size_t max_reserved_bytes = 1 << 20;

  void read(Number auto& number) {
    // Checked before the copy: with 7 bytes left, a double throws and nothing is read past the
    // end.
    if (rest_.size() < sizeof number) throw CorruptState("io error: unexpected end of file");
    std::memcpy(&number, rest_.data(), sizeof number);
    rest_ = rest_.subspan(sizeof number);
  }

  template <Enumeration Enum>
  void read(Enum& member) {
    const auto code = next<std::uint32_t>();
    // The codes run from 0 without gaps, so one upper bound suffices. It must precede the cast,
    // which would accept any number.
    if (code >= n_codes<Enum>) {
      throw CorruptState("invalid value: integer `" + std::to_string(code) +
                         "`, expected variant index 0 <= i < " + std::to_string(n_codes<Enum>));
    }
    member = static_cast<Enum>(code);
  }

  void read(Record auto& record) {
    std::apply([&](auto&... field) { (read(field), ...); }, fields(record));
  }

  template <class T>
  void read(std::optional<T>& value) {
    const auto tag = next<std::uint8_t>();
    if (tag > 1) throw CorruptState("tag for enum is not valid, found " + std::to_string(tag));
    if (tag == 1) value = next<T>();
  }

  template <class T>
  void read(std::vector<T>& list) {
    const auto count = next<std::uint64_t>();
    // Only the reservation is capped, not the list. For doubles it stops at 1048576 / 8 = 131072
    // elements, so a damaged count of 2^60 runs out of input instead of asking for that much
    // memory.
    list.reserve(std::min<std::uint64_t>(count, max_reserved_bytes / sizeof(T)));
    while (list.size() < count) list.push_back(next<T>());
  }

  /// Of two entries with the same key, the later one holds.
  template <class Key, class Value>
  void read(std::map<Key, Value>& map) {
    // Read as pairs first, since the key inside a map entry is const and could not be filled in
    // place. The keys need not arrive in order.
    for (auto& [key, value] : next<std::vector<std::pair<Key, Value>>>()) {
      map.insert_or_assign(key, std::move(value));
    }
  }

  std::span<const std::uint8_t> rest_;
};

}  // namespace

std::vector<std::uint8_t> merit_evaluator_to_bytes(const MeritEvaluator& evaluator) {
  // A first pass only adds up sizes. The second makes the same calls, so its bytes fill the buffer
  // exactly and `next` needs no bounds check.
  std::size_t total = 0;
  Writer{[&](const void*, std::size_t size) { total += size; }}.write(evaluator);

  std::vector<std::uint8_t> bytes(total);
  std::uint8_t* next = bytes.data();
  Writer{[&](const void* data, std::size_t size) {
    std::memcpy(next, data, size);
    next += size;
  }}.write(evaluator);
  return bytes;
}

MeritEvaluator merit_evaluator_from_bytes(std::span<const std::uint8_t> bytes) {
  return Reader(bytes).next<MeritEvaluator>();
}

}  // namespace quarzen::optical
