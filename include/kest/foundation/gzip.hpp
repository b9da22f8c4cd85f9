#pragma once

#include <kest/export.hpp>
#include <kest/foundation/messages.hpp>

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

  // Reads the first gzip member; bytes after it are ignored.
  static std::string Decompress(const std::vector<unsigned char>& bytes,
                                std::list<BaseMessage>& messages);
};

}  // namespace Kest
