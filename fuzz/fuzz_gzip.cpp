#include <kest/foundation/gzip.hpp>

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <list>
#include <string>
#include <vector>

namespace {

// Inputs reach beyond the 4 KiB that deflate's first blocks need; the output limit keeps
// a run to a few MiB however far an input inflates.
constexpr std::size_t kMaxInput = 256 * 1024;
constexpr std::size_t kOutputLimit = 4 * 1024 * 1024;
constexpr char kFailedId[] = "kest.decompress.failed";
constexpr char kLimitText[] = "output exceeds the size limit";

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

// The limited form either gives a text within the limit that the plain form gives too and
// that survives a round trip of our own, or one failure message and no text; a failure
// other than the limit is the plain form's failure as well.
void CheckDecompress(const std::vector<unsigned char>& bytes) {
  std::list<Kest::BaseMessage> messages;
  const std::string text = Kest::Gzip::Decompress(bytes, messages, kOutputLimit);
  if (messages.size() > 1 || text.size() > kOutputLimit) std::abort();
  if (!messages.empty()) {
    if (!text.empty() || messages.front().id != kFailedId) std::abort();
    if (messages.front().args.back() == kLimitText) return;
  }
  std::list<Kest::BaseMessage> plain_messages;
  if (Kest::Gzip::Decompress(bytes, plain_messages) != text) std::abort();
  if (plain_messages.size() != messages.size() ||
      (!messages.empty() && plain_messages.front().args != messages.front().args)) {
    std::abort();
  }
  if (messages.empty()) CheckRoundTrip(text, 1);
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
