#include "foundation/detail/crc32_kernels.hpp"

#include <array>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KEST_CRC32_HAVE_CLMUL 1
#include <immintrin.h>
#endif

namespace Kest {
namespace detail {
namespace {

constexpr std::uint32_t kReflectedPoly = 0xEDB88320u;
constexpr int kSlices = 16;

// slice[0] is the classic byte table; slice[k][b] is the register contribution of byte b
// followed by k zero bytes, which lets sixteen bytes be folded in with independent lookups.
struct SliceTables {
  std::array<std::array<std::uint32_t, 256>, kSlices> slice{};
};

constexpr SliceTables MakeSliceTables() {
  SliceTables t;
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int bit = 0; bit < 8; ++bit) c = (c >> 1) ^ (kReflectedPoly & (0u - (c & 1u)));
    t.slice[0][i] = c;
  }
  for (int k = 1; k < kSlices; ++k) {
    for (int i = 0; i < 256; ++i) {
      const std::uint32_t prev = t.slice[k - 1][i];
      t.slice[k][i] = (prev >> 8) ^ t.slice[0][prev & 0xFF];
    }
  }
  return t;
}

// Built by the compiler: nothing to initialise at run time, so no race on first use.
constexpr SliceTables kTables = MakeSliceTables();

std::uint64_t LoadLittle64(const unsigned char* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

std::uint32_t FoldWord(std::uint64_t v, int first_slice) {
  const auto& s = kTables.slice;
  return s[first_slice + 7][v & 0xFF] ^ s[first_slice + 6][(v >> 8) & 0xFF] ^
         s[first_slice + 5][(v >> 16) & 0xFF] ^ s[first_slice + 4][(v >> 24) & 0xFF] ^
         s[first_slice + 3][(v >> 32) & 0xFF] ^ s[first_slice + 2][(v >> 40) & 0xFF] ^
         s[first_slice + 1][(v >> 48) & 0xFF] ^ s[first_slice][v >> 56];
}

#if defined(KEST_CRC32_HAVE_CLMUL)

// Folding constants, derived from the polynomial rather than copied in: for a distance of
// n bits the constant is x^n mod P, bit-reflected into 33 bits.
constexpr std::uint64_t kPoly = 0x104C11DB7ull;

constexpr std::uint64_t Reflect(std::uint64_t v, int bits) {
  std::uint64_t r = 0;
  for (int i = 0; i < bits; ++i) r |= ((v >> i) & 1u) << (bits - 1 - i);
  return r;
}

constexpr std::uint64_t FoldConstant(int n) {
  std::uint64_t r = 1;
  for (int i = 0; i < n; ++i) {
    r <<= 1;
    if (r & (1ull << 32)) r ^= kPoly;
  }
  return Reflect(r, 32) << 1;
}

// Barrett constant: floor(x^64 / P), reflected.
constexpr std::uint64_t BarrettMu() {
  unsigned __int128 rem = static_cast<unsigned __int128>(1) << 64;
  std::uint64_t quotient = 0;
  for (int i = 64; i >= 32; --i) {
    if ((rem >> i) & 1u) {
      rem ^= static_cast<unsigned __int128>(kPoly) << (i - 32);
      quotient |= 1ull << (i - 32);
    }
  }
  return Reflect(quotient, 33);
}

constexpr std::uint64_t kFold512Lo = FoldConstant(4 * 128 + 32);
constexpr std::uint64_t kFold512Hi = FoldConstant(4 * 128 - 32);
constexpr std::uint64_t kFold128Lo = FoldConstant(128 + 32);
constexpr std::uint64_t kFold128Hi = FoldConstant(128 - 32);
constexpr std::uint64_t kFold64 = FoldConstant(64);
constexpr std::uint64_t kMu = BarrettMu();
constexpr std::uint64_t kPolyReflected = Reflect(kPoly, 33);

__attribute__((target("pclmul"))) inline __m128i Fold(__m128i acc, __m128i k, __m128i next) {
  const __m128i lo = _mm_clmulepi64_si128(acc, k, 0x00);
  const __m128i hi = _mm_clmulepi64_si128(acc, k, 0x11);
  return _mm_xor_si128(_mm_xor_si128(lo, hi), next);
}

inline __m128i Load128(const unsigned char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline __m128i Pair(std::uint64_t lo, std::uint64_t hi) {
  return _mm_set_epi64x(static_cast<long long>(hi), static_cast<long long>(lo));
}

// Folds four 128-bit lanes over 64-byte blocks, then the lanes into one, then the rest in
// 16-byte blocks, and reduces to 32 bits (Barrett). `size` >= 64 and a multiple of 16.
__attribute__((target("pclmul"))) std::uint32_t Crc32Clmul(std::uint32_t reg,
                                                           const unsigned char* p,
                                                           std::size_t size) {
  __m128i a0 = _mm_xor_si128(Load128(p), _mm_cvtsi32_si128(static_cast<int>(reg)));
  __m128i a1 = Load128(p + 16);
  __m128i a2 = Load128(p + 32);
  __m128i a3 = Load128(p + 48);
  p += 64;
  size -= 64;

  const __m128i k512 = Pair(kFold512Lo, kFold512Hi);
  for (; size >= 64; size -= 64, p += 64) {
    a0 = Fold(a0, k512, Load128(p));
    a1 = Fold(a1, k512, Load128(p + 16));
    a2 = Fold(a2, k512, Load128(p + 32));
    a3 = Fold(a3, k512, Load128(p + 48));
  }

  const __m128i k128 = Pair(kFold128Lo, kFold128Hi);
  __m128i acc = Fold(a0, k128, a1);
  acc = Fold(acc, k128, a2);
  acc = Fold(acc, k128, a3);
  for (; size >= 16; size -= 16, p += 16) acc = Fold(acc, k128, Load128(p));

  const __m128i low32 = _mm_setr_epi32(-1, 0, -1, 0);
  // 128 -> 64 bits: the low half moves up by 64 bits' worth.
  acc = _mm_xor_si128(_mm_srli_si128(acc, 8), _mm_clmulepi64_si128(acc, k128, 0x10));
  // 64 -> 32 bits.
  acc = _mm_xor_si128(_mm_srli_si128(acc, 4),
                      _mm_clmulepi64_si128(_mm_and_si128(acc, low32), Pair(kFold64, 0), 0x00));
  // Barrett reduction to the final register.
  const __m128i barrett = Pair(kPolyReflected, kMu);
  __m128i t = _mm_clmulepi64_si128(_mm_and_si128(acc, low32), barrett, 0x10);
  t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), barrett, 0x00);
  acc = _mm_xor_si128(acc, t);
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(acc, 4)));
}

bool HaveClmul() {
  static const bool have = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("pclmul") != 0;
  }();
  return have;
}

#endif

}  // namespace

std::uint32_t Crc32Tables(std::uint32_t reg, const unsigned char* data, std::size_t size) {
  for (; size >= 16; size -= 16, data += 16) {
    reg = FoldWord(LoadLittle64(data) ^ reg, 8) ^ FoldWord(LoadLittle64(data + 8), 0);
  }
  for (; size > 0; --size, ++data) reg = (reg >> 8) ^ kTables.slice[0][(reg ^ *data) & 0xFF];
  return reg;
}

std::uint32_t Crc32Fast(std::uint32_t reg, const unsigned char* data, std::size_t size) {
#if defined(KEST_CRC32_HAVE_CLMUL)
  if (size >= 64 && HaveClmul()) {
    const std::size_t blocks = size & ~std::size_t{15};
    reg = Crc32Clmul(reg, data, blocks);
    data += blocks;
    size -= blocks;
  }
#endif
  return Crc32Tables(reg, data, size);
}

}  // namespace detail
}  // namespace Kest
