#include <kest/foundation/gzip.hpp>

#include <cstdint>
#include <cstdlib>
#include <list>
#include <string>
#include <vector>

namespace {

// Deflate expands at most about 1032 times, so this keeps a run's output to a few MiB.
constexpr std::size_t kMaxInput = 4096;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxInput) return 0;
  const std::vector<unsigned char> bytes(data, data + size);
  std::list<Kest::BaseMessage> messages;
  const std::string text = Kest::Gzip::Decompress(bytes, messages);
  if (messages.size() > 1) std::abort();
  if (!messages.empty()) {
    if (!text.empty() || messages.front().id != "kest.decompress.failed") std::abort();
    return 0;
  }
  // What was read back must survive a round trip of our own.
  const std::vector<unsigned char> again = Kest::Gzip::Compress(text, messages, 1);
  if (!messages.empty() || Kest::Gzip::Decompress(again, messages) != text || !messages.empty()) {
    std::abort();
  }
  return 0;
}
