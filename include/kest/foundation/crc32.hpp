#pragma once

#include <kest/export.hpp>

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace Kest {

// Running CRC-32 (IEEE 802.3 / zlib / PNG) over bytes fed in any number of pieces.
// Use it where a checksum is compared as text: `Hexdigest` gives eight lower-case hex
// digits and leaves the sum open for more bytes.
class KEST_API CRC32 {
 public:
  CRC32();
  explicit CRC32(const std::string& text);
  explicit CRC32(const std::vector<unsigned char>& bytes);
  // A null `data` adds no bytes, whatever `size` says.
  CRC32(const void* data, std::size_t size);
  // Reads the stream to its end.
  explicit CRC32(std::istream& in);

  void Update(const std::string& text);
  void Update(const std::vector<unsigned char>& bytes);
  // A null `data` adds no bytes, whatever `size` says.
  void Update(const void* data, std::size_t size);
  // Reads the stream to its end. The stream's buffer is read a chunk at a time and asked
  // for anew before each chunk, so a buffer may hand the stream over to another (and go)
  // while it is read; its exceptions pass through.
  void Update(std::istream& in);

  void Reset();

  std::string Hexdigest() const;

 private:
  std::uint32_t value_;
};

}  // namespace Kest
