#include <kest/foundation/crc32.hpp>

#include "foundation/detail/crc32_kernels.hpp"

#include <array>
#include <istream>
#include <streambuf>

namespace Kest {
namespace {

constexpr std::uint32_t kInitial = 0xFFFFFFFFu;

// Streams are read through a fixed buffer instead of being copied whole first.
constexpr std::size_t kStreamChunk = 16384;

}  // namespace

CRC32::CRC32() : value_(kInitial) {}

CRC32::CRC32(const std::string& text) : CRC32() { Update(text); }

CRC32::CRC32(const std::vector<unsigned char>& bytes) : CRC32() { Update(bytes); }

CRC32::CRC32(const void* data, std::size_t size) : CRC32() { Update(data, size); }

CRC32::CRC32(std::istream& in) : CRC32() { Update(in); }

void CRC32::Update(const std::string& text) { Update(text.data(), text.size()); }

void CRC32::Update(const std::vector<unsigned char>& bytes) { Update(bytes.data(), bytes.size()); }

void CRC32::Update(const void* data, std::size_t size) {
  if (data == nullptr) return;
  value_ = detail::Crc32Fast(value_, static_cast<const unsigned char*>(data), size);
}

void CRC32::Update(std::istream& in) {
  std::array<char, kStreamChunk> chunk;
  // The buffer is asked for again before each chunk: reading may replace it.
  for (std::streambuf* source; (source = in.rdbuf()) != nullptr;) {
    const std::streamsize got = source->sgetn(chunk.data(), chunk.size());
    if (got <= 0) return;
    Update(chunk.data(), static_cast<std::size_t>(got));
  }
}

void CRC32::Reset() { value_ = kInitial; }

std::string CRC32::Hexdigest() const {
  static constexpr char kDigits[] = "0123456789abcdef";
  const std::uint32_t sum = ~value_;
  std::string text(8, '0');
  // The lowest four bits land in the last character. With no input the sum is 0, giving
  // "00000000".
  for (int i = 0; i < 8; ++i) text[7 - i] = kDigits[(sum >> (4 * i)) & 0xF];
  return text;
}

}  // namespace Kest
