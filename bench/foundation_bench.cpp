/*
 * Measures checksum, base64 and gzip routines against zlib and Boost.Beast on generated input.
 * Both sides of a pair receive identical data because the generators start from fixed seeds, and
 * the decoding benchmarks prepare their encoded input before the loop. Throughput is given in
 * bytes of the plain data, also when the timed direction reads the encoded form.
 */
#include <kest/foundation/base64.hpp>
#include <kest/foundation/crc32.hpp>
#include <kest/foundation/gzip.hpp>

#include <boost/beast/core/detail/base64.hpp>
#include <zlib.h>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace {

constexpr int kGzipLevel = 6;
constexpr std::size_t kGzipTextSize = 1 << 20;
constexpr std::size_t kZlibChunk = 4096;

// A linear congruential generator whose unsigned arithmetic wraps modulo 2^32, so a given size
// yields the same bytes on each call.
std::vector<unsigned char> Bytes(std::size_t size) {
  std::vector<unsigned char> bytes(size);
  std::uint32_t seed = 1;
  for (auto& b : bytes) {
    seed = seed * 1103515245u + 12345u;
    // Takes the top byte, since the low bits of such a generator repeat after very short periods.
    // The first step gives seed 0x41c67ea6 and so the byte 0x41.
    b = static_cast<unsigned char>(seed >> 24);
  }
  return bytes;
}

// About 1 MiB of word salad: compressible the way protocol text is.
std::string CompressibleText() {
  static const char* const kWords[] = {"request ", "interface ", "method ", "value\n",
                                       "structure ", "kest ", "error ", "1234 "};
  std::string text;
  std::uint32_t seed = 3;
  // Stops after the first word that reaches the limit. The longest words have 10 characters, so
  // the text can exceed 1 MiB by up to 9 bytes; callers therefore report text.size() and not the
  // constant.
  while (text.size() < kGzipTextSize) {
    seed = seed * 1103515245u + 12345u;
    text += kWords[(seed >> 16) % 8];
  }
  return text;
}

void Crc32Kest(benchmark::State& state) {
  const auto data = Bytes(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    Kest::CRC32 crc(data);
    benchmark::DoNotOptimize(crc);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void Crc32Zlib(benchmark::State& state) {
  const auto data = Bytes(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    // With a null buffer, zlib returns the starting value of the checksum, which the next call
    // then continues.
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32_z(crc, data.data(), data.size());
    benchmark::DoNotOptimize(crc);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void Base64EncodeKest(benchmark::State& state) {
  const auto data = Bytes(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::string text = Kest::Base64::Encode(data);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Same product as ours: a new std::string of the text.
void Base64EncodeBeast(benchmark::State& state) {
  namespace b64 = boost::beast::detail::base64;
  const auto data = Bytes(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    // Reserves the encoded length first, then trims to the count that encode returns. For 64 bytes
    // that is 4 * 22 = 88 characters, padding included.
    std::string text(b64::encoded_size(data.size()), '\0');
    text.resize(b64::encode(&text[0], data.data(), data.size()));
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void Base64DecodeKest(benchmark::State& state) {
  const std::string text = Kest::Base64::Encode(Bytes(static_cast<std::size_t>(state.range(0))));
  for (auto _ : state) {
    std::string error;
    std::vector<unsigned char> bytes = Kest::Base64::Decode(text, error);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Same product as ours: a new byte vector.
void Base64DecodeBeast(benchmark::State& state) {
  namespace b64 = boost::beast::detail::base64;
  const std::string text = Kest::Base64::Encode(Bytes(static_cast<std::size_t>(state.range(0))));
  for (auto _ : state) {
    std::vector<unsigned char> bytes(b64::decoded_size(text.size()));
    // decoded_size ignores padding: 88 characters make room for 66 bytes, while decode writes 64.
    // The first member of its result is the number written.
    bytes.resize(b64::decode(bytes.data(), text.data(), text.size()).first);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void GzipCompressKest(benchmark::State& state) {
  const std::string text = CompressibleText();
  for (auto _ : state) {
    std::list<Kest::BaseMessage> messages;
    std::vector<unsigned char> bytes = Kest::Gzip::Compress(text, messages, kGzipLevel);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void Append(std::vector<unsigned char>& out, const unsigned char* data, std::size_t size) {
  out.insert(out.end(), data, data + size);
}

// The plain zlib calls with the same parameters and the same 4096-byte output chunks.
template <class Output, class Step>
void ZlibPump(z_stream& stream, Output& output, Step step) {
  // Left uninitialised on purpose of no extra work per call; only the part that `step` has filled
  // is copied out.
  std::array<unsigned char, kZlibChunk> chunk;
  int rc;
  do {
    stream.next_out = chunk.data();
    stream.avail_out = static_cast<uInt>(chunk.size());
    rc = step();
    // What was produced is the chunk size less the space left over: 1000 bytes left of 4096 means
    // 3096 to append. This happens before `rc` is tested, so the last, partly filled chunk is kept
    // as well.
    Append(output, chunk.data(), chunk.size() - stream.avail_out);
  } while (rc == Z_OK);
}

std::vector<unsigned char> ZlibCompress(const std::string& text) {
  // Zeroed members select zlib's default allocation functions, and they must be set before
  // deflateInit2 reads them.
  z_stream stream{};
  // Window bits 31 are 15 for the largest window plus 16 for a gzip header and trailer.
  // inflateInit2 below uses the same value.
  deflateInit2(&stream, kGzipLevel, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  std::vector<unsigned char> out;
  // The whole input is already in place, so Z_FINISH can be given from the first call. deflate
  // returns Z_OK while it needs more output space and Z_STREAM_END when done, which ends the pump.
  ZlibPump(stream, out, [&] { return deflate(&stream, Z_FINISH); });
  deflateEnd(&stream);
  return out;
}

void GzipCompressZlib(benchmark::State& state) {
  const std::string text = CompressibleText();
  for (auto _ : state) {
    std::vector<unsigned char> bytes = ZlibCompress(text);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void GzipDecompressKest(benchmark::State& state) {
  const std::string text = CompressibleText();
  // Input for both decompression benchmarks comes from ZlibCompress, so they read the same
  // compressed bytes.
  const std::vector<unsigned char> bytes = ZlibCompress(text);
  std::list<Kest::BaseMessage> check;
  // One untimed round trip shows that the text comes back intact before any speed is reported.
  if (Kest::Gzip::Decompress(bytes, check) != text) state.SkipWithError("kest lost the text");
  for (auto _ : state) {
    std::list<Kest::BaseMessage> messages;
    std::string plain = Kest::Gzip::Decompress(bytes, messages);
    benchmark::DoNotOptimize(plain.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

// A careful zlib user: the text's size from the member's trailer, then one inflate
// straight into a destination of that size.
std::string ZlibDecompress(const std::vector<unsigned char>& bytes) {
  // A gzip member ends with its plain length modulo 2^32, lowest byte first. The input must hold
  // at least these four bytes; 00 00 10 00 reads as 0x100000, or 1048576.
  const unsigned char* isize = bytes.data() + bytes.size() - 4;
  // Each byte is widened before the shift, because a promoted int could overflow when a byte of
  // 128 or more moves up by 24.
  const std::size_t size = std::size_t{isize[0]} | std::size_t{isize[1]} << 8 |
                           std::size_t{isize[2]} << 16 | std::size_t{isize[3]} << 24;
  std::string plain(size, '\0');
  z_stream stream{};
  inflateInit2(&stream, 31);
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(&plain[0]);
  stream.avail_out = static_cast<uInt>(plain.size());
  // The destination has the exact size, so a single call must reach the end of the stream. Any
  // other result yields an empty string, which the comparison in GzipDecompressZlib notices.
  if (inflate(&stream, Z_FINISH) != Z_STREAM_END) plain.clear();
  inflateEnd(&stream);
  return plain;
}

void GzipDecompressZlib(benchmark::State& state) {
  const std::string text = CompressibleText();
  const std::vector<unsigned char> bytes = ZlibCompress(text);
  if (ZlibDecompress(bytes) != text) state.SkipWithError("zlib lost the text");
  for (auto _ : state) {
    std::string plain = ZlibDecompress(bytes);
    benchmark::DoNotOptimize(plain.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

}  // namespace

// Arguments are input sizes in bytes. The gzip benchmarks take none because CompressibleText fixes
// their size.
BENCHMARK(Crc32Kest)->Name("Crc32/kest")->Arg(1024)->Arg(1048576);
BENCHMARK(Crc32Zlib)->Name("Crc32/zlib")->Arg(1024)->Arg(1048576);
BENCHMARK(Base64EncodeKest)->Name("Base64Encode/kest")->Arg(64)->Arg(1048576);
BENCHMARK(Base64EncodeBeast)->Name("Base64Encode/beast")->Arg(64)->Arg(1048576);
BENCHMARK(Base64DecodeKest)->Name("Base64Decode/kest")->Arg(64)->Arg(1048576);
BENCHMARK(Base64DecodeBeast)->Name("Base64Decode/beast")->Arg(64)->Arg(1048576);
BENCHMARK(GzipCompressKest)->Name("GzipCompress/kest");
BENCHMARK(GzipCompressZlib)->Name("GzipCompress/zlib");
BENCHMARK(GzipDecompressKest)->Name("GzipDecompress/kest");
BENCHMARK(GzipDecompressZlib)->Name("GzipDecompress/zlib");
