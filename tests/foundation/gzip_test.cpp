#include <kest/foundation/gzip.hpp>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <list>
#include <new>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
using Messages = std::list<Kest::BaseMessage>;

std::string SampleText(std::size_t size) {
  static const char* const kWords[] = {"alpha ", "beta ", "gamma\n", "delta ", "kest ", "42 "};
  std::string text;
  std::uint32_t seed = 7;
  while (text.size() < size) {
    seed = seed * 1103515245u + 12345u;
    text += kWords[(seed >> 16) % 6];
  }
  text.resize(size);
  return text;
}

std::string NoiseText(std::size_t size) {
  std::string text(size, '\0');
  std::uint32_t seed = 99;
  for (auto& c : text) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 24);
  }
  return text;
}

Bytes CompressOk(const std::string& text, int level = 6) {
  Messages messages;
  Bytes bytes = Kest::Gzip::Compress(text, messages, level);
  EXPECT_TRUE(messages.empty());
  return bytes;
}

void ExpectOneMessage(const Messages& messages, const std::string& id,
                      const std::list<std::string>& args, const std::string& text) {
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages.front().id, id);
  EXPECT_EQ(messages.front().args, args);
  EXPECT_EQ(messages.front().default_message, text);
}

TEST(Gzip, RejectsLevelsOutsideTheRange) {
  for (int level : {10, 12, -2, -100}) {
    SCOPED_TRACE(level);
    Messages messages;
    EXPECT_TRUE(Kest::Gzip::Compress("text", messages, level).empty());
    const std::string shown = std::to_string(level);
    ExpectOneMessage(messages, "kest.compress.invalid.level", {shown},
                     "Invalid compression level " + shown + ", must be between 0 and 9.");
  }
}

TEST(Gzip, DefaultLevelIsTheBestOne) {
  const std::string text = SampleText(20000);
  EXPECT_EQ(CompressOk(text, -1), CompressOk(text, 9));
  EXPECT_NE(CompressOk(text, -1), CompressOk(text, 1));
}

TEST(Gzip, EmptyTextIsAnEmptyMember) {
  const Bytes bytes = CompressOk("");
  ASSERT_EQ(bytes.size(), 20u);
  EXPECT_EQ(bytes[0], 0x1f);
  EXPECT_EQ(bytes[1], 0x8b);
  EXPECT_EQ(bytes[2], 8);
  Messages messages;
  EXPECT_EQ(Kest::Gzip::Decompress(bytes, messages), "");
  EXPECT_TRUE(messages.empty());
}

// Texts larger than the 4096-byte chunks on both sides, compressible and not.
TEST(Gzip, RoundTripsAtEveryLevel) {
  for (const std::string& text : {SampleText(100000), NoiseText(30000), std::string("x")}) {
    for (int level = 0; level <= 9; ++level) {
      SCOPED_TRACE(level);
      Messages messages;
      EXPECT_EQ(Kest::Gzip::Decompress(CompressOk(text, level), messages), text);
      EXPECT_TRUE(messages.empty());
    }
  }
}

TEST(Gzip, BytesAfterTheFirstMemberAreIgnored) {
  const std::string text = SampleText(5000);
  Bytes bytes = CompressOk(text);
  const Bytes second = CompressOk("second member");
  bytes.insert(bytes.end(), second.begin(), second.end());
  bytes.push_back(0xFF);
  Messages messages;
  EXPECT_EQ(Kest::Gzip::Decompress(bytes, messages), text);
  EXPECT_TRUE(messages.empty());
}

TEST(Gzip, EndedStreamsReportABufferError) {
  const Bytes whole = CompressOk(SampleText(50000));
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{9}, std::size_t{10},
                           whole.size() / 2, whole.size() - 8, whole.size() - 1}) {
    SCOPED_TRACE(size);
    Messages messages;
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_EQ(Kest::Gzip::Decompress(cut, messages), "");
    ExpectOneMessage(messages, "kest.decompress.failed", {"-5", "NULL"},
                     "Error occurred during zlib decompression: (-5) NULL");
  }
}

std::uint32_t Adler32(const std::string& text) {
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : text) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

TEST(Gzip, CorruptStreamsReportADataError) {
  const std::string text = SampleText(3000);
  const Bytes member = CompressOk(text);
  // Our members carry the plain 10-byte header; the deflate data sits between it and the
  // 8-byte trailer.
  const Bytes raw(member.begin() + 10, member.end() - 8);
  Bytes zlib_wrapped = {0x78, 0x9c};
  zlib_wrapped.insert(zlib_wrapped.end(), raw.begin(), raw.end());
  const std::uint32_t adler = Adler32(text);
  for (int shift : {24, 16, 8, 0}) zlib_wrapped.push_back(static_cast<unsigned char>(adler >> shift));

  Bytes bad_crc = member;
  bad_crc[bad_crc.size() - 8] ^= 0x01;
  Bytes bad_method = member;
  bad_method[2] = 7;

  struct Row {
    const char* name;
    Bytes bytes;
    const char* zlib_text;
  };
  const Row rows[] = {
      {"raw deflate", raw, "incorrect header check"},
      {"zlib wrapped", zlib_wrapped, "incorrect header check"},
      {"bad crc", bad_crc, "incorrect data check"},
      {"bad method", bad_method, "unknown compression method"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Messages messages;
    EXPECT_EQ(Kest::Gzip::Decompress(row.bytes, messages), "");
    ExpectOneMessage(messages, "kest.decompress.failed", {"-3", row.zlib_text},
                     std::string("Error occurred during zlib decompression: (-3) ") +
                         row.zlib_text);
  }
}

TEST(Gzip, FailuresAppendToTheCallersList) {
  Messages messages(1);
  Kest::Gzip::Compress("x", messages, 11);
  Kest::Gzip::Decompress({}, messages);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages.front().id, "");
  EXPECT_EQ(std::next(messages.begin())->id, "kest.compress.invalid.level");
  EXPECT_EQ(messages.back().id, "kest.decompress.failed");
}

constexpr char kLimitText[] = "output exceeds the size limit";

void ExpectLimitRefusal(const Messages& messages) {
  ExpectOneMessage(messages, "kest.decompress.failed", {"-3", kLimitText},
                   std::string("Error occurred during zlib decompression: (-3) ") + kLimitText);
}

// The limit admits a text of exactly its size. Bytes after the member make the trailer's
// size hint wrong, so those rows grow the result step by step instead.
TEST(Gzip, LimitedDecompressionAdmitsTextsUpToTheLimit) {
  const Bytes tail = CompressOk("a second member");
  struct Row {
    std::size_t size;
    std::size_t limit;
    bool trailing;
    bool admitted;
  };
  const Row rows[] = {
      {5000, 5000, false, true},    {5000, 4999, false, false},
      {5000, 1, false, false},      {0, 0, false, true},
      {1, 0, false, false},         {100000, 100000, true, true},
      {100000, 99999, true, false}, {100000, 4096, true, false},
      {100000, std::numeric_limits<std::size_t>::max(), true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.size) + " bytes, limit " + std::to_string(row.limit) +
                 (row.trailing ? ", trailing member" : ""));
    const std::string text = SampleText(row.size);
    Bytes bytes = CompressOk(text);
    if (row.trailing) bytes.insert(bytes.end(), tail.begin(), tail.end());
    Messages messages;
    const std::string result = Kest::Gzip::Decompress(bytes, messages, row.limit);
    if (row.admitted) {
      EXPECT_EQ(result, text);
      EXPECT_TRUE(messages.empty());
    } else {
      EXPECT_EQ(result, "");
      ExpectLimitRefusal(messages);
    }
  }
}

// Faults that are not about the size keep their own codes under a limit.
TEST(Gzip, LimitedDecompressionReportsStreamFaultsAsBefore) {
  const Bytes whole = CompressOk(SampleText(50000));
  const Bytes cut(whole.begin(), whole.end() - 1);
  Messages messages;
  EXPECT_EQ(Kest::Gzip::Decompress(cut, messages, 1 << 20), "");
  ExpectOneMessage(messages, "kest.decompress.failed", {"-5", "NULL"},
                   "Error occurred during zlib decompression: (-5) NULL");
}

constexpr std::size_t kMiB = std::size_t{1} << 20;

// A real bomb: one deflated MiB of zeros, cut at full flushes so that it stands alone and
// repeated `mebibytes` times in one member with the right CRC and size. 4095 MiB come from
// about 4 MB of input.
Bytes ZeroBomb(std::size_t mebibytes) {
  const std::vector<unsigned char> zeros(kMiB, 0);
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY), Z_OK);
  std::vector<unsigned char> out(kMiB);
  // The first segment starts the stream; the second starts after a flush, as every copy will.
  Bytes segment;
  for (int round = 0; round < 2; ++round) {
    stream.next_in = const_cast<Bytef*>(zeros.data());
    stream.avail_in = static_cast<uInt>(zeros.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FULL_FLUSH), Z_OK);
    EXPECT_EQ(stream.avail_in, 0u);
    segment.assign(out.data(), stream.next_out);
  }
  deflateEnd(&stream);

  Bytes bomb = {0x1f, 0x8b, 8, 0, 0, 0, 0, 0, 0, 3};
  uLong crc = crc32(0, Z_NULL, 0);
  const uLong zerosCrc = crc32(0, zeros.data(), static_cast<uInt>(zeros.size()));
  for (std::size_t i = 0; i < mebibytes; ++i) {
    bomb.insert(bomb.end(), segment.begin(), segment.end());
    crc = crc32_combine(crc, zerosCrc, static_cast<z_off_t>(kMiB));
  }
  // A final, empty fixed-Huffman block.
  bomb.push_back(0x03);
  bomb.push_back(0x00);
  const std::uint32_t size = static_cast<std::uint32_t>(mebibytes * kMiB);
  for (std::uint32_t word : {static_cast<std::uint32_t>(crc), size}) {
    for (int shift = 0; shift < 32; shift += 8) bomb.push_back(static_cast<unsigned char>(word >> shift));
  }
  return bomb;
}

TEST(Gzip, TheTestBombIsAValidMember) {
  Messages messages;
  const std::string text = Kest::Gzip::Decompress(ZeroBomb(3), messages);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(text, std::string(3 * kMiB, '\0'));
}

#if defined(__SANITIZE_ADDRESS__)
#define KEST_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KEST_TEST_ASAN 1
#endif
#endif

#ifndef KEST_TEST_ASAN
std::size_t MappedBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  statm >> pages;
  return pages * 4096;
}
#endif

// Run in a child whose address space cannot hold the bomb's text: the plain form fails to
// allocate, the limited form refuses the bomb with room to spare, and a tiny member whose
// trailer claims 4 GiB is not believed. (Sanitizers reserve huge address ranges, so under
// them only the refusal is checked.)
constexpr std::size_t kBombLimit = 64 * kMiB;

// Exits 0 when every check passes; prints the first one that failed otherwise.
void BombChecks(const Bytes& bomb, const Bytes& boastful) {
  bool sized = false;
#ifndef KEST_TEST_ASAN
  const rlim_t room = MappedBytes() + kBombLimit + 256 * kMiB;
  const rlimit cap{room, room};
  sized = setrlimit(RLIMIT_AS, &cap) == 0;
  if (sized) {
    try {
      Messages messages;
      Kest::Gzip::Decompress(bomb, messages);
      std::fprintf(stderr, "the plain form held the whole bomb\n");
      std::_Exit(1);
    } catch (const std::bad_alloc&) {
    }
  }
#endif
  Messages messages;
  if (!Kest::Gzip::Decompress(bomb, messages, kBombLimit).empty() || messages.size() != 1 ||
      messages.front().args.back() != kLimitText) {
    std::fprintf(stderr, "the bomb was not refused\n");
    std::_Exit(1);
  }
  messages.clear();
  if (!Kest::Gzip::Decompress(boastful, messages).empty() || messages.size() != 1 ||
      messages.front().args.back() != "incorrect length check") {
    std::fprintf(stderr, "the boastful trailer was not caught\n");
    std::_Exit(1);
  }
  std::fprintf(stderr, sized ? "sized\n" : "unsized\n");
  std::_Exit(0);
}

// Run in a child whose address space cannot hold the bomb's text: the plain form fails to
// allocate, the limited form refuses the bomb with room to spare, and a tiny member whose
// trailer claims 4 GiB is not believed. (Sanitizers reserve huge address ranges, so under
// them only the refusal is checked.)
TEST(GzipDeathTest, LimitedDecompressionRefusesABombWithinItsLimit) {
  const Bytes bomb = ZeroBomb(4095);
  ASSERT_LT(bomb.size(), 5 * kMiB);
  Bytes boastful = CompressOk("small");
  for (std::size_t i = boastful.size() - 4; i < boastful.size(); ++i) boastful[i] = 0xFF;
#ifdef KEST_TEST_ASAN
  const char* const checked = "unsized";
#else
  const char* const checked = "^sized";
#endif
  EXPECT_EXIT(BombChecks(bomb, boastful), ::testing::ExitedWithCode(0), checked);
}

}  // namespace
