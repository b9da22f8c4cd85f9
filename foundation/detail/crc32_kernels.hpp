#pragma once

#include <cstddef>
#include <cstdint>

namespace Kest {
namespace detail {

// Both kernels advance a reflected CRC-32 register (not complemented) over `size` bytes.

// Table-driven, sixteen bytes per step; any size and alignment.
std::uint32_t Crc32Tables(std::uint32_t reg, const unsigned char* data, std::size_t size);

// Carry-less-multiply folding where the processor has it, else the tables. Takes any size;
// short inputs and the tail past the last 16-byte block go through the tables.
std::uint32_t Crc32Fast(std::uint32_t reg, const unsigned char* data, std::size_t size);

}  // namespace detail
}  // namespace Kest
