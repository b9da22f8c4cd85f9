#pragma once

#include <kest/foundation/messages.hpp>

#include <list>
#include <string>

namespace Kest {
namespace Data {
namespace DataValueHelper {

inline constexpr const char* kBadCastId = "kest.data.bad.cast2";
inline constexpr const char* kBadCastDetailId = "kest.data.bad.cast3";

// Appends "kest.data.bad.cast2": a value known as `source` cannot be read as `target`.
void ReportBadCast(std::list<BaseMessage>& messages, const char* source, const char* target);

// Appends "kest.data.bad.cast3": the text of a string value does not convert to `target`;
// `detail` says why (the text itself, or the decoder's complaint).
void ReportBadText(std::list<BaseMessage>& messages, const char* target,
                   const std::string& detail);

}  // namespace DataValueHelper
}  // namespace Data
}  // namespace Kest
