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
// Shown with Z_DATA_ERROR when a limited decompression stops.
constexpr char kOutputLimitMessage[] = "output exceeds the size limit";

constexpr int kBestLevel = 9;
// 32 KiB window with the gzip header and trailer (and, inflating, gzip only).
constexpr int kGzipWindowBits = 31;
constexpr int kMemoryLevel = 8;
constexpr std::size_t kOutputChunk = 4096;
// zlib counts input and output in a 32-bit uInt; larger buffers go in as several pieces.
constexpr std::size_t kMaxPiece = std::numeric_limits<uInt>::max();
// Deflate turns one input byte into at most about 1032 output bytes; a little more keeps
// the bound safe for the framing of tiny members.
constexpr std::size_t kMaxInflateRatio = 1040;
// A gzip member ends with CRC-32 and ISIZE (the text's size modulo 2^32), 4 bytes each.
constexpr std::size_t kTrailerSize = 8;
constexpr std::size_t kShortestMember = 18;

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
    const std::size_t piece = std::min(remaining_, kMaxPiece);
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

// The text's size as the last member's trailer states it, no more than `bytes` can inflate
// to nor than `limit`: a hostile trailer cannot make us allocate. Bytes after the member
// make the hint wrong, never unsafe.
std::size_t SizeHint(const std::vector<unsigned char>& bytes, std::size_t limit) {
  if (bytes.size() < kShortestMember) return 0;
  const unsigned char* isize = bytes.data() + bytes.size() - kTrailerSize / 2;
  const std::size_t stated = std::size_t{isize[0]} | std::size_t{isize[1]} << 8 |
                             std::size_t{isize[2]} << 16 | std::size_t{isize[3]} << 24;
  const std::size_t producible = bytes.size() > limit / kMaxInflateRatio
                                     ? limit
                                     : bytes.size() * kMaxInflateRatio;
  return std::min({stated, producible, limit});
}

// How an inflation ended: zlib's code and text, or Z_DATA_ERROR with ours at the limit.
struct InflateEnd {
  int code;
  const char* text;
};

// Inflates the first member straight into the result: sized from the trailer's hint, then
// doubled while the stream has more, up to `limit`. A full result is only grown once a
// probe byte shows that more text follows, so an exact hint costs no extra allocation.
InflateEnd Inflate(z_stream& stream, InputPieces& input, std::size_t limit, std::string& out) {
  std::size_t produced = 0;
  int rc = Z_OK;
  do {
    input.Refill();
    if (produced == out.size()) {
      unsigned char probe = 0;
      stream.next_out = &probe;
      stream.avail_out = 1;
      rc = inflate(&stream, Z_NO_FLUSH);
      if (stream.avail_out != 0) continue;
      if (produced == limit) return {Z_DATA_ERROR, kOutputLimitMessage};
      out.resize(std::min(std::max(2 * produced, kOutputChunk), limit));
      out[produced++] = static_cast<char>(probe);
      if (rc != Z_OK) break;
    }
    // The probe may have used up an input piece.
    input.Refill();
    unsigned char* const start = reinterpret_cast<unsigned char*>(&out[produced]);
    stream.next_out = start;
    stream.avail_out = static_cast<uInt>(std::min(out.size() - produced, kMaxPiece));
    rc = inflate(&stream, Z_NO_FLUSH);
    produced += static_cast<std::size_t>(stream.next_out - start);
  } while (rc == Z_OK);
  out.resize(produced);
  // A hint misled by bytes after the member may have reserved far more than the text.
  if (out.capacity() / 2 > produced) out.shrink_to_fit();
  return {rc, ZlibMessage(stream)};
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
  return Decompress(bytes, messages, std::numeric_limits<std::size_t>::max());
}

std::string Gzip::Decompress(const std::vector<unsigned char>& bytes,
                             std::list<BaseMessage>& messages, std::size_t limit) {
  z_stream stream{};
  const int init = inflateInit2(&stream, kGzipWindowBits);
  if (init != Z_OK) {
    messages.push_back(Message<CoreTag>(kDecompressInitFailedId, init));
    return {};
  }
  ZStreamGuard<inflateEnd> guard(stream);

  InputPieces input(stream, bytes.data(), bytes.size());
  std::string result(SizeHint(bytes, limit), '\0');
  const InflateEnd end = Inflate(stream, input, limit, result);
  if (end.code != Z_STREAM_END) {
    messages.push_back(Message<CoreTag>(kDecompressFailedId, end.code, end.text));
    return {};
  }
  return result;
}

}  // namespace Kest
