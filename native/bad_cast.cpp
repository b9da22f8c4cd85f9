/*
 * Turns a failed conversion into one message appended to the caller's list, keeping what is
 * already there. ReportBadText fixes the source type as string, since its detail is about text.
 */
#include "native/detail/bad_cast.hpp"

#include <kest/native/type_names.hpp>

namespace Kest {
namespace Data {
namespace DataValueHelper {

void ReportBadCast(std::list<BaseMessage>& messages, const char* source, const char* target) {
  messages.push_back(Message<CoreTag>(kBadCast2Id, source, target));
}

void ReportBadText(std::list<BaseMessage>& messages, const char* target,
                   const std::string& detail) {
  messages.push_back(
      Message<CoreTag>(kBadCast3Id, TypeInfo<std::string>::nativeName, target, detail));
}

}  // namespace DataValueHelper
}  // namespace Data
}  // namespace Kest
