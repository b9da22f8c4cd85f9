#pragma once

#include <kest/data/values.hpp>
#include <kest/export.hpp>
#include <kest/foundation/messages.hpp>

#include <boost/utility/string_view.hpp>

#include <list>
#include <memory>

namespace Kest {
namespace Data {

// Finds one value inside a value tree by a path of field names separated by '.', for hosts
// that pick a field out of a result or an error. Structures and errors are entered by
// field name, set optionals are passed through, and a list ends the walk.
class KEST_API DataValueHelpers {
 public:
  // The value at `path` (shared with the tree), or empty. One leading '.' is ignored, an
  // empty path gives `value` itself. The only message: a list met with path left
  // ("kest.data.getvaluebypath.list.not.last").
  static std::shared_ptr<const DataValue> GetValueByPath(
      boost::string_view path, const std::shared_ptr<const DataValue>& value,
      std::list<BaseMessage>& messages);
  // The same, dropping the messages.
  static std::shared_ptr<const DataValue> GetValueByPath(
      boost::string_view path, const std::shared_ptr<const DataValue>& value);
};

}  // namespace Data
}  // namespace Kest
