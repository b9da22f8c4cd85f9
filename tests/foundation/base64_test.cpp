#include <kest/foundation/base64.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

constexpr char kInvalidPadding[] = "Invalid Padding in Base 64!";
constexpr char kInvalidCharacter[] = "Non-Valid Character in Base 64!";
constexpr char kTruncated[] = "Truncated Base64!";

struct Pair {
  const char* plain;
  const char* encoded;
};

// RFC 4648, section 10.
constexpr Pair kRfcVectors[] = {
    {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
};

TEST(Base64, EncodesAndDecodesTheRfcVectors) {
  for (const Pair& row : kRfcVectors) {
    SCOPED_TRACE(row.plain);
    EXPECT_EQ(Kest::Base64::Encode(BytesOf(row.plain)), row.encoded);
    std::string error;
    EXPECT_EQ(Kest::Base64::Decode(row.encoded, error), BytesOf(row.plain));
    EXPECT_EQ(error, "");
  }
}

TEST(Base64, DecodesLenientInput) {
  const Pair rows[] = {
      {"foobar", "Zm9v\nYmFy\r\n"},
      {"foo", " Zm9v"},
      {"foobar", "Zm9v \f\v\tYmFy"},
      // Vertical tab and form feed are not trimmed from the end but skipped between groups.
      {"foo", "Zm9v\v\f"},
      // The character after "xy=" is not examined.
      {"foob", "Zm9vYg=x"},
      // Bits below the last whole byte are dropped, not checked.
      {"fo", "Zm9="},
      {"", "\r\n\t  \n"},
  };
  for (const Pair& row : rows) {
    SCOPED_TRACE(row.encoded);
    std::string error = "kept";
    EXPECT_EQ(Kest::Base64::Decode(row.encoded, error), BytesOf(row.plain));
    EXPECT_EQ(error, "kept");
  }
}

TEST(Base64, ReportsBadInputWithAnEmptyResult) {
  struct Row {
    std::string encoded;
    const char* message;
  };
  const Row rows[] = {
      {"Zm9 v", kInvalidCharacter},
      {"Zm9v!abc", kInvalidCharacter},
      {"Zm9vY\tmFy", kInvalidCharacter},
      {"Zm\vv", kInvalidCharacter},
      // Only newline, carriage return, tab and blank are trimmed from the end.
      {"Zm9vYg\v", kInvalidCharacter},
      {"Zm9vYg\f", kInvalidCharacter},
      {"Zm9v\xC3\xA9Zm", kInvalidCharacter},
      {std::string("Zm\0v", 4), kInvalidCharacter},
      {"Zm9vYg", kTruncated},
      {"Zm9", kTruncated},
      {"Zm9vYmFyZ", kTruncated},
      {"Zm==Zm9v", kInvalidPadding},
      {"Zm9=Zm9v", kInvalidPadding},
      {"Zm9vYmFy====", kInvalidPadding},
      // "=" at the end of the text but not where padding stands.
      {"=", kInvalidPadding},
      {"==", kInvalidPadding},
      {"QQ=", kInvalidPadding},
      {"Zm9v=", kInvalidPadding},
      {"Zm9vYg=", kInvalidPadding},
      {"Zm9vZ===", kInvalidPadding},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.encoded);
    std::string error = "before;";
    EXPECT_TRUE(Kest::Base64::Decode(row.encoded, error).empty());
    EXPECT_EQ(error, std::string("before;") + row.message);
  }
}

TEST(Base64, CollectsTheMessagesOfSeveralCalls) {
  std::string error;
  Kest::Base64::Decode("Zm9vYg", error);
  Kest::Base64::Decode("Zm 9v", error);
  EXPECT_EQ(error, std::string(kTruncated) + kInvalidCharacter);
}

// Every length and byte value, so each tail case and the group loop boundaries are hit.
TEST(Base64, RoundTripsArbitraryBytes) {
  std::uint32_t seed = 12345;
  for (std::size_t size = 0; size < 300; ++size) {
    Bytes bytes(size);
    for (auto& b : bytes) {
      seed = seed * 1103515245u + 12345u;
      b = static_cast<unsigned char>(seed >> 24);
    }
    const std::string text = Kest::Base64::Encode(bytes);
    ASSERT_EQ(text.size(), (size + 2) / 3 * 4);
    std::string error;
    ASSERT_EQ(Kest::Base64::Decode(text, error), bytes) << "size " << size;
    ASSERT_EQ(error, "");
  }
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<unsigned char>(i);
  std::string error;
  EXPECT_EQ(Kest::Base64::Decode(Kest::Base64::Encode(all), error), all);
}

}  // namespace
