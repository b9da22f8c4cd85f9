/*
 * Compares CRC32 digests with known values and with a slow bit-by-bit reference written here. The
 * same bytes are fed as strings, vectors, raw memory and streams, whole or in pieces, and the
 * hexadecimal digests must agree. Fixed-seed pseudo-random data covers sizes, offsets and split
 * points, and further tests cover null pointers, stream buffers that change while being read, and
 * threads.
 */
#include <kest/foundation/crc32.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Bit-at-a-time reference, independent of the library's tables and folding.
std::uint32_t ReferenceCrc(const unsigned char* data, std::size_t size) {
  // Starts with all bits set and is inverted at the end, so no input gives ~0xFFFFFFFF = 0, the
  // "00000000" expected for the empty text.
  std::uint32_t reg = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    reg ^= data[i];
    // `0u - (reg & 1u)` is all ones when the low bit is set and zero otherwise, so it switches the
    // xor without a branch: 2 becomes 1, while 1 becomes 0xEDB88320.
    for (int bit = 0; bit < 8; ++bit) reg = (reg >> 1) ^ (0xEDB88320u & (0u - (reg & 1u)));
  }
  return ~reg;
}

std::string Hex(std::uint32_t value) {
  // Eight digits and the terminating zero.
  char text[9];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

std::vector<unsigned char> PseudoRandomBytes(std::size_t size) {
  std::vector<unsigned char> bytes(size);
  // A fixed start value makes each run use the same bytes, so a failure can be repeated. It must
  // not be zero, as these shifts and xors would then yield only zeros.
  std::uint32_t seed = 2463534242u;
  for (auto& b : bytes) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    b = static_cast<unsigned char>(seed);
  }
  return bytes;
}

TEST(Crc32, KnownDigests) {
  struct Row {
    const char* text;
    const char* digest;
  };
  const Row rows[] = {
      {"", "00000000"},
      {"a", "e8b7be43"},
      {"abc", "352441c2"},
      {"123456789", "cbf43926"},
      {"The quick brown fox jumps over the lazy dog", "414fa339"},
      // Leading zeros are kept.
      {"kest64", "00f90c39"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(Kest::CRC32(std::string(row.text)).Hexdigest(), row.digest);
  }
}

TEST(Crc32, EveryInputFormGivesTheCheckValue) {
  const std::string text = "123456789";
  const std::vector<unsigned char> bytes(text.begin(), text.end());
  std::istringstream stream(text);

  // Splits the nine characters as 4 + 2 + 2 + 1, one piece for each form of Update.
  Kest::CRC32 pieces;
  pieces.Update(std::string("1234"));
  pieces.Update(std::vector<unsigned char>{'5', '6'});
  pieces.Update("78", 2);
  std::istringstream last("9");
  pieces.Update(last);

  Kest::CRC32 updated;
  updated.Update(text);

  for (const Kest::CRC32& crc : {Kest::CRC32(text), Kest::CRC32(bytes),
                                 Kest::CRC32(text.data(), text.size()), Kest::CRC32(stream),
                                 pieces, updated}) {
    EXPECT_EQ(crc.Hexdigest(), "cbf43926");
  }
}

TEST(Crc32, NoBytesBehindANullPointer) {
  Kest::CRC32 updated("123456789", 9);
  // The size is ignored when the pointer is null, so the sum built so far stays as it was.
  updated.Update(nullptr, 5);
  EXPECT_EQ(updated.Hexdigest(), "cbf43926");
  EXPECT_EQ(Kest::CRC32(nullptr, 5).Hexdigest(), Kest::CRC32().Hexdigest());
}

TEST(Crc32, DigestLeavesTheSumOpenAndResetStartsOver) {
  Kest::CRC32 crc(std::string("1234"));
  const std::string partial = crc.Hexdigest();
  EXPECT_EQ(crc.Hexdigest(), partial);
  crc.Update(std::string("56789"));
  // Only holds if taking the digest above left the running sum unfinished.
  EXPECT_EQ(crc.Hexdigest(), "cbf43926");

  crc.Reset();
  EXPECT_EQ(crc.Hexdigest(), "00000000");
  crc.Update(std::string("123456789"));
  EXPECT_EQ(crc.Hexdigest(), "cbf43926");
}

// Sizes and offsets around the block sizes of the fast paths, and a split at every point.
TEST(Crc32, MatchesTheReferenceForAnySizeAlignmentAndSplit) {
  const std::vector<unsigned char> data = PseudoRandomBytes(700);
  for (std::size_t offset = 0; offset < 16; ++offset) {
    // The limit covers offset and size together: offset 0 goes up to 300 bytes, offset 15 up to
    // 285.
    for (std::size_t size = 0; offset + size <= 300; ++size) {
      ASSERT_EQ(Kest::CRC32(data.data() + offset, size).Hexdigest(),
                Hex(ReferenceCrc(data.data() + offset, size)))
          << "offset " << offset << " size " << size;
    }
  }
  const std::string whole = Hex(ReferenceCrc(data.data(), data.size()));
  // Includes both ends, so an empty first piece and an empty second piece are tested as well.
  for (std::size_t split = 0; split <= data.size(); ++split) {
    Kest::CRC32 crc(data.data(), split);
    crc.Update(data.data() + split, data.size() - split);
    ASSERT_EQ(crc.Hexdigest(), whole) << "split " << split;
  }
}

TEST(Crc32, LargeBufferAndStreamAgree) {
  // The extra 13 bytes leave a tail after any power-of-two block of 16 bytes or more.
  const std::vector<unsigned char> data = PseudoRandomBytes((1 << 20) + 13);
  const std::string expected = Hex(ReferenceCrc(data.data(), data.size()));
  EXPECT_EQ(Kest::CRC32(data).Hexdigest(), expected);

  std::istringstream stream(std::string(data.begin(), data.end()));
  EXPECT_EQ(Kest::CRC32(stream).Hexdigest(), expected);
  EXPECT_EQ(stream.peek(), std::char_traits<char>::eof());
}

TEST(Crc32, StreamBufferMayHandOverWhileItIsRead) {
  // Gives its text, then puts the rest of the stream's text in a buffer of its own and
  // goes, as a host's decoding buffer may do.
  struct HandingOver : std::streambuf {
    HandingOver(std::istream& stream, std::unique_ptr<std::streambuf>& self,
                std::streambuf& next)
        : stream(stream), self(self), next(next) {}
    // Returns one character whatever was asked for, so a short read must not be taken for the end
    // of the stream.
    std::streamsize xsgetn(char* out, std::streamsize) override {
      out[0] = '1';
      stream.rdbuf(&next);
      // Destroys this very object, so it comes last and nothing after it touches a member. The
      // reader has to ask the stream for its buffer again before the next read.
      self.reset();
      return 1;
    }
    std::istream& stream;
    std::unique_ptr<std::streambuf>& self;
    std::streambuf& next;
  };
  std::stringbuf rest("23456789");
  std::istream stream(nullptr);
  std::unique_ptr<std::streambuf> first;
  // `first` is declared beforehand because the constructor takes a reference to it.
  first = std::make_unique<HandingOver>(stream, first, rest);
  // Setting a buffer also clears the error state that the stream got from starting with none.
  stream.rdbuf(first.get());
  EXPECT_EQ(Kest::CRC32(stream).Hexdigest(), "cbf43926");
}

TEST(Crc32, StreamIsReadFromItsCurrentPosition) {
  std::istringstream stream("xx123456789");
  stream.ignore(2);
  EXPECT_EQ(Kest::CRC32(stream).Hexdigest(), "cbf43926");
}

TEST(Crc32, ThreadsComputingAtOnceAgree) {
  const std::vector<unsigned char> data = PseudoRandomBytes(100000);
  const std::string expected = Hex(ReferenceCrc(data.data(), data.size()));
  // Sized before the threads start: each writes only its own element, and the vector does not move
  // while they hold references into it.
  std::vector<std::string> digests(8);
  std::vector<std::thread> threads;
  for (auto& digest : digests) {
    threads.emplace_back([&data, &digest] { digest = Kest::CRC32(data).Hexdigest(); });
  }
  for (auto& t : threads) t.join();
  for (const auto& digest : digests) EXPECT_EQ(digest, expected);
}

}  // namespace
