#pragma once

#include <kest/data/value_casts.hpp>
#include <kest/data/values.hpp>
#include <kest/export.hpp>
#include <kest/foundation/messages.hpp>

#include <list>
#include <memory>

namespace Kest {
namespace Data {

namespace detail {

// Appends "kest.data.invalid.type", the report of every adapter step that meets a value
// of the wrong kind.
KEST_API void ReportInvalidType(std::list<BaseMessage>& messages);

template <class Target>
std::shared_ptr<const Target> DowncastOrReport(const std::shared_ptr<const DataValue>& value,
                                               std::list<BaseMessage>& messages) {
  auto cast = Downcast<Target>(value);
  if (!cast) {
    ReportInvalidType(messages);
  }
  return cast;
}

}  // namespace detail

// Down-casts for adapter steps: the cast pointer, or an empty one after appending
// "kest.data.invalid.type" (also for an empty input). The structure cast accepts errors
// and compound values too, so it gives their common base.
#define KEST_DOWNCAST_OR_REPORT(Name, Target)                                           \
  inline std::shared_ptr<const Target> DowncastTo##Name##OrReport(                      \
      const std::shared_ptr<const DataValue>& value, std::list<BaseMessage>& messages) { \
    return detail::DowncastOrReport<Target>(value, messages);                           \
  }
KEST_DOWNCAST_OR_REPORT(StructValue, CompoundValue)
KEST_DOWNCAST_OR_REPORT(ListValue, ListValue)
KEST_DOWNCAST_OR_REPORT(ListValueBool, ListValueBool)
KEST_DOWNCAST_OR_REPORT(ListValueLong, ListValueLong)
KEST_DOWNCAST_OR_REPORT(ListValueDouble, ListValueDouble)
KEST_DOWNCAST_OR_REPORT(ListValueBlob, ListValueBlob)
KEST_DOWNCAST_OR_REPORT(ListValueString, ListValueString)
KEST_DOWNCAST_OR_REPORT(ListValueSecret, ListValueSecret)
#undef KEST_DOWNCAST_OR_REPORT

}  // namespace Data
}  // namespace Kest
