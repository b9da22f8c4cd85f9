#include <kest/foundation/gzip.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <list>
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

}  // namespace
