#pragma once

// Small helpers the fuzz targets share for taking their input apart and for failing a
// run. Not installed and not part of the library.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Kest {
namespace Fuzz {

// Stops the run so that libFuzzer keeps the input.
inline void Check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

// Reads the input one byte at a time; zeros once it is used up, so that a builder driven
// by it always ends.
class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Next() { return offset_ < size_ ? data_[offset_++] : 0; }
  bool Exhausted() const { return offset_ >= size_; }
  std::size_t Index(std::size_t count) { return Next() % count; }
  template <std::size_t N>
  const char* Pick(const char* const (&table)[N]) {
    return table[Index(N)];
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t offset_ = 0;
};

// The byte that splits an input into two texts; it never stands in the first.
constexpr unsigned char kTextSplit = 0xFF;

// The input as two texts: before the first `kTextSplit` byte and after it (empty when
// there is none).
struct SplitInput {
  std::string first;
  std::string second;
};

inline SplitInput SplitAtMarker(const std::uint8_t* data, std::size_t size) {
  const char* begin = reinterpret_cast<const char*>(data);
  const char* split = static_cast<const char*>(std::memchr(begin, kTextSplit, size));
  if (split == nullptr) {
    return {std::string(begin, size), std::string()};
  }
  return {std::string(begin, split), std::string(split + 1, begin + size)};
}

}  // namespace Fuzz
}  // namespace Kest
