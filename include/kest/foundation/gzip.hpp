#pragma once

#include <kest/export.hpp>
#include <kest/foundation/messages.hpp>

#include <cstddef>
#include <list>
#include <string>
#include <vector>

namespace Kest {

// Gzip (RFC 1952) compression of texts for hosts that exchange compressed payloads.
// Failures are catalogue messages appended to the caller's list, with an empty result.
class KEST_API Gzip {
 public:
  // `level` 0 to 9, or -1 for the best compression (9).
  static std::vector<unsigned char> Compress(const std::string& text,
                                             std::list<BaseMessage>& messages, int level);

  // Reads the first gzip member; bytes after it are ignored. The text grows as far as the
  // stream says, and a few megabytes can say gigabytes: for untrusted input use the form
  // with a limit.
  static std::string Decompress(const std::vector<unsigned char>& bytes,
                                std::list<BaseMessage>& messages);

  // As above, but a text longer than `limit` bytes is refused before more than `limit`
  // bytes are held: "kest.decompress.failed" with Z_DATA_ERROR (-3) and
  // "output exceeds the size limit", and an empty result.
  static std::string Decompress(const std::vector<unsigned char>& bytes,
                                std::list<BaseMessage>& messages, std::size_t limit);
};

}  // namespace Kest
