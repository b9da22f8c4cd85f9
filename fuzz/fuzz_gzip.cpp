#include <kest/foundation/gzip.hpp>

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <list>
#include <string>
#include <vector>

namespace {

// Deflate expands at most about 1032 times, so this keeps a run's output to a few MiB.
constexpr std::size_t kMaxInput = 4096;

// A plain member header (deflate, no flags, no time, Unix). Put before the input it lets
// the fuzzer reach the deflate decoder without first guessing the magic bytes.
constexpr unsigned char kGzipHeader[] = {0x1f, 0x8b, 8, 0, 0, 0, 0, 0, 0, 3};

void CheckRoundTrip(const std::string& text, int level) {
  std::list<Kest::BaseMessage> messages;
  const std::vector<unsigned char> packed = Kest::Gzip::Compress(text, messages, level);
  if (!messages.empty() || Kest::Gzip::Decompress(packed, messages) != text || !messages.empty()) {
    std::abort();
  }
}

// Either one failure message and no text, or a text that survives a round trip of our own.
void CheckDecompress(const std::vector<unsigned char>& bytes) {
  std::list<Kest::BaseMessage> messages;
  const std::string text = Kest::Gzip::Decompress(bytes, messages);
  if (messages.size() > 1) std::abort();
  if (!messages.empty()) {
    if (!text.empty() || messages.front().id != "kest.decompress.failed") std::abort();
    return;
  }
  CheckRoundTrip(text, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxInput) return 0;
  std::vector<unsigned char> bytes(data, data + size);
  CheckDecompress(bytes);
  bytes.insert(bytes.begin(), std::begin(kGzipHeader), std::end(kGzipHeader));
  CheckDecompress(bytes);
  // Every level from -1 to 9 in turn, picked by the input's length.
  CheckRoundTrip(std::string(data, data + size), static_cast<int>(size % 11) - 1);
  return 0;
}
