#include <kest/foundation/gzip.hpp>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

namespace Kest {
namespace {

constexpr char kInvalidLevelId[] = "kest.compress.invalid.level";
constexpr char kCompressInitFailedId[] = "kest.compress.init.failed";
constexpr char kCompressFailedId[] = "kest.compress.failed";
constexpr char kDecompressInitFailedId[] = "kest.decompress.init.failed";
constexpr char kDecompressFailedId[] = "kest.decompress.failed";

constexpr char kNoZlibMessage[] = "NULL";

constexpr int kBestLevel = 9;
// 32 KiB window with the gzip header and trailer (and, inflating, gzip only).
constexpr int kGzipWindowBits = 31;
constexpr int kMemoryLevel = 8;
constexpr std::size_t kOutputChunk = 4096;
// zlib counts input in a 32-bit uInt; larger buffers go in as several pieces.
constexpr std::size_t kMaxInputPiece = std::numeric_limits<uInt>::max();

using ZStreamEnd = int (*)(z_streamp);

// Releases a zlib stream on every way out, exceptions included.
template <ZStreamEnd End>
class ZStreamGuard {
 public:
  explicit ZStreamGuard(z_stream& stream) : stream_(stream) {}
  ZStreamGuard(const ZStreamGuard&) = delete;
  ZStreamGuard& operator=(const ZStreamGuard&) = delete;
  ~ZStreamGuard() { End(&stream_); }

 private:
  z_stream& stream_;
};

// Hands the caller's buffer to the stream piece by piece as zlib uses it up.
class InputPieces {
 public:
  InputPieces(z_stream& stream, const unsigned char* data, std::size_t size)
      : stream_(stream), next_(data), remaining_(size) {}

  void Refill() {
    if (stream_.avail_in != 0 || remaining_ == 0) return;
    const std::size_t piece = std::min(remaining_, kMaxInputPiece);
    // zlib's input pointer is not const but it never writes through it.
    stream_.next_in = const_cast<Bytef*>(next_);
    stream_.avail_in = static_cast<uInt>(piece);
    next_ += piece;
    remaining_ -= piece;
  }

  // True once the last piece has been handed over.
  bool LastPieceGiven() const { return remaining_ == 0; }

 private:
  z_stream& stream_;
  const unsigned char* next_;
  std::size_t remaining_;
};

void Append(std::vector<unsigned char>& out, const unsigned char* data, std::size_t size) {
  out.insert(out.end(), data, data + size);
}

void Append(std::string& out, const unsigned char* data, std::size_t size) {
  out.append(reinterpret_cast<const char*>(data), size);
}

// Runs `step` with a fresh output chunk each time, appending what it produced, while it
// answers Z_OK; returns the first other answer. Growth is by the bytes each call reports,
// never by zlib's running totals, which are 32 bits wide on some platforms.
template <class Output, class Step>
int Pump(z_stream& stream, InputPieces& input, Output& output, Step step) {
  std::array<unsigned char, kOutputChunk> chunk;
  int rc = Z_OK;
  do {
    input.Refill();
    stream.next_out = chunk.data();
    stream.avail_out = static_cast<uInt>(chunk.size());
    rc = step();
    Append(output, chunk.data(), chunk.size() - stream.avail_out);
  } while (rc == Z_OK);
  return rc;
}

const char* ZlibMessage(const z_stream& stream) {
  return stream.msg != nullptr ? stream.msg : kNoZlibMessage;
}

}  // namespace

std::vector<unsigned char> Gzip::Compress(const std::string& text,
                                          std::list<BaseMessage>& messages, int level) {
  if (level == -1) level = kBestLevel;
  if (level < 0 || level > kBestLevel) {
    messages.push_back(Message<CoreTag>(kInvalidLevelId, level));
    return {};
  }

  z_stream stream{};
  const int init = deflateInit2(&stream, level, Z_DEFLATED, kGzipWindowBits, kMemoryLevel,
                                Z_DEFAULT_STRATEGY);
  if (init != Z_OK) {
    messages.push_back(Message<CoreTag>(kCompressInitFailedId, init));
    return {};
  }
  ZStreamGuard<deflateEnd> guard(stream);

  InputPieces input(stream, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  std::vector<unsigned char> result;
  const int rc = Pump(stream, input, result, [&] {
    return deflate(&stream, input.LastPieceGiven() ? Z_FINISH : Z_NO_FLUSH);
  });
  if (rc != Z_STREAM_END) {
    messages.push_back(Message<CoreTag>(kCompressFailedId, rc, ZlibMessage(stream)));
    return {};
  }
  return result;
}

std::string Gzip::Decompress(const std::vector<unsigned char>& bytes,
                             std::list<BaseMessage>& messages) {
  z_stream stream{};
  const int init = inflateInit2(&stream, kGzipWindowBits);
  if (init != Z_OK) {
    messages.push_back(Message<CoreTag>(kDecompressInitFailedId, init));
    return {};
  }
  ZStreamGuard<inflateEnd> guard(stream);

  InputPieces input(stream, bytes.data(), bytes.size());
  std::string result;
  const int rc = Pump(stream, input, result, [&] { return inflate(&stream, Z_NO_FLUSH); });
  if (rc != Z_STREAM_END) {
    messages.push_back(Message<CoreTag>(kDecompressFailedId, rc, ZlibMessage(stream)));
    return {};
  }
  return result;
}

}  // namespace Kest
