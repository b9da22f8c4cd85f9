#pragma once

#include <kest/foundation/messages.hpp>

#include <list>
#include <string>

#include "foundation/detail/message_catalogue.hpp"

namespace Kest {
namespace Data {
namespace DataValueHelper {

using Kest::detail::kBadCast2Id;
using Kest::detail::kBadCast3Id;

// Appends "kest.data.bad.cast2": a value known as `source` cannot be read as `target`.
void ReportBadCast(std::list<BaseMessage>& messages, const char* source, const char* target);

// Appends "kest.data.bad.cast3": the text of a string value does not convert to `target`;
// `detail` says why (the text itself, or the decoder's complaint).
void ReportBadText(std::list<BaseMessage>& messages, const char* target,
                   const std::string& detail);

}  // namespace DataValueHelper
}  // namespace Data
}  // namespace Kest
