#include <kest/foundation/base64.hpp>

#include <array>
#include <cstdint>
#include <cstring>

#include "foundation/detail/c_locale.hpp"

namespace Kest {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPad = '=';

constexpr char kInvalidPadding[] = "Invalid Padding in Base 64!";
constexpr char kInvalidCharacter[] = "Non-Valid Character in Base 64!";
constexpr char kTruncated[] = "Truncated Base64!";

// Two output characters per table entry: one lookup encodes twelve input bits.
struct PairTable {
  std::array<std::array<char, 2>, 4096> pairs{};
};

constexpr PairTable MakePairTable() {
  PairTable table;
  for (std::size_t v = 0; v < 4096; ++v) {
    table.pairs[v][0] = kAlphabet[v >> 6];
    table.pairs[v][1] = kAlphabet[v & 63];
  }
  return table;
}

constexpr PairTable kPairs = MakePairTable();

// A character's sextet pre-shifted to each of the four places of a group, so a group
// decodes with four lookups OR-ed together. Characters outside the alphabet carry
// kBadBit, which survives the OR and marks the group for the careful path.
constexpr std::uint32_t kBadBit = 0x01000000;

struct DecodeTables {
  std::array<std::array<std::uint32_t, 256>, 4> shifted{};
};

constexpr int SextetOf(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

constexpr DecodeTables MakeDecodeTables() {
  DecodeTables tables;
  for (int place = 0; place < 4; ++place) {
    for (int c = 0; c < 256; ++c) {
      const int sextet = SextetOf(static_cast<unsigned char>(c));
      tables.shifted[place][c] =
          sextet < 0 ? kBadBit : static_cast<std::uint32_t>(sextet) << (6 * (3 - place));
    }
  }
  return tables;
}

constexpr DecodeTables kDecode = MakeDecodeTables();

bool IsAlphabet(unsigned char c) { return kDecode.shifted[3][c] != kBadBit; }

// Only these are dropped from the end of the text.
bool IsTrailingSpace(unsigned char c) { return c == '\n' || c == '\r' || c == '\t' || c == ' '; }

void EncodeTriple(std::uint32_t v, char* out) {
  std::memcpy(out, kPairs.pairs[v >> 12].data(), 2);
  std::memcpy(out + 2, kPairs.pairs[v & 0xFFF].data(), 2);
}

// Spelled out so that compilers turn it into one byte-swapping load.
std::uint64_t LoadBigEndian64(const unsigned char* in) {
  return (std::uint64_t{in[0]} << 56) | (std::uint64_t{in[1]} << 48) |
         (std::uint64_t{in[2]} << 40) | (std::uint64_t{in[3]} << 32) |
         (std::uint64_t{in[4]} << 24) | (std::uint64_t{in[5]} << 16) |
         (std::uint64_t{in[6]} << 8) | std::uint64_t{in[7]};
}

// Six bytes (the top 48 bits of `v`) into eight characters with four independent lookups.
void EncodeSextuple(std::uint64_t v, char* out) {
  v >>= 16;
  std::memcpy(out, kPairs.pairs[(v >> 36) & 0xFFF].data(), 2);
  std::memcpy(out + 2, kPairs.pairs[(v >> 24) & 0xFFF].data(), 2);
  std::memcpy(out + 4, kPairs.pairs[(v >> 12) & 0xFFF].data(), 2);
  std::memcpy(out + 6, kPairs.pairs[v & 0xFFF].data(), 2);
}

std::uint32_t GroupValue(const unsigned char* in) {
  return kDecode.shifted[0][in[0]] | kDecode.shifted[1][in[1]] | kDecode.shifted[2][in[2]] |
         kDecode.shifted[3][in[3]];
}

// Ends decoding at a group that is not four alphabet characters: `in` holds the `size`
// characters left in the trimmed text, and its first one is no white space. Returns the
// number of bytes written, or the message of the failure in `failure`.
std::size_t FinishAtIrregularGroup(const unsigned char* in, std::size_t size, unsigned char* out,
                                   const char*& failure) {
  // At most three leading alphabet characters: with four the group would be regular.
  std::size_t count = 0;
  std::uint32_t bits = 0;
  while (count < 3 && count < size && IsAlphabet(in[count])) {
    bits = (bits << 6) | kDecode.shifted[3][in[count]];
    ++count;
  }
  if (count == size) {
    failure = kTruncated;
    return 0;
  }
  if (in[count] != kPad) {
    failure = kInvalidCharacter;
    return 0;
  }
  // Only "xyz=" and "xy=?" at the very end of the text are padding; the character after
  // "xy=" is not looked at.
  if (size == 4 && count == 3) {
    out[0] = static_cast<unsigned char>(bits >> 10);
    out[1] = static_cast<unsigned char>(bits >> 2);
    return 2;
  }
  if (size == 4 && count == 2) {
    out[0] = static_cast<unsigned char>(bits >> 4);
    return 1;
  }
  failure = kInvalidPadding;
  return 0;
}

}  // namespace

std::string Base64::Encode(const std::vector<unsigned char>& bytes) {
  const std::size_t size = bytes.size();
  std::string text((size / 3 + (size % 3 != 0)) * 4, '\0');
  const unsigned char* in = bytes.data();
  char* out = &text[0];
  std::size_t left = size;
  // Eight bytes are loaded for every six encoded, so this stops while eight remain.
  for (; left >= 8; left -= 6, in += 6, out += 8) EncodeSextuple(LoadBigEndian64(in), out);
  for (; left >= 3; left -= 3, in += 3, out += 4) {
    EncodeTriple((std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2], out);
  }
  if (left == 1) {
    out[0] = kAlphabet[in[0] >> 2];
    out[1] = kAlphabet[(in[0] & 0x03) << 4];
    out[2] = kPad;
    out[3] = kPad;
  } else if (left == 2) {
    out[0] = kAlphabet[in[0] >> 2];
    out[1] = kAlphabet[((in[0] & 0x03) << 4) | (in[1] >> 4)];
    out[2] = kAlphabet[(in[1] & 0x0F) << 2];
    out[3] = kPad;
  }
  return text;
}

std::vector<unsigned char> Base64::Decode(const std::string& text, std::string& error) {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t size = text.size();
  while (size > 0 && IsTrailingSpace(in[size - 1])) --size;

  // Every group is four characters of the trimmed text and yields at most three bytes.
  std::vector<unsigned char> bytes(size / 4 * 3);
  unsigned char* out = bytes.data();
  std::size_t pos = 0;
  while (pos < size) {
    if (size - pos >= 4) {
      const std::uint32_t v = GroupValue(in + pos);
      if ((v & kBadBit) == 0) {
        out[0] = static_cast<unsigned char>(v >> 16);
        out[1] = static_cast<unsigned char>(v >> 8);
        out[2] = static_cast<unsigned char>(v);
        out += 3;
        pos += 4;
        continue;
      }
    }
    if (detail::IsCSpace(in[pos])) {
      ++pos;
      continue;
    }
    const char* failure = nullptr;
    out += FinishAtIrregularGroup(in + pos, size - pos, out, failure);
    if (failure != nullptr) {
      error += failure;
      return {};
    }
    break;
  }
  bytes.resize(static_cast<std::size_t>(out - bytes.data()));
  return bytes;
}

}  // namespace Kest
