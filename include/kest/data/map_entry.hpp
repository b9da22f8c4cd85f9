#pragma once

namespace Kest {
namespace Data {

// A native map travels as a list of kind ListValue::Kind::NativeMap whose elements are
// these structures, one per map element in key order. Hosts that bind maps of their own
// use the same names.
inline constexpr char kMapEntryName[] = "map-entry";
inline constexpr char kMapEntryKeyField[] = "key";
inline constexpr char kMapEntryValueField[] = "value";

}  // namespace Data
}  // namespace Kest
