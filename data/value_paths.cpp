/*
 * Resolves a dotted path against a value tree, one visitor step per level. GetValueByPath gives
 * each step the current value and remaining path, then continues with what the step found. A null
 * result means the path could not be followed; only reaching a list with path left also adds a
 * message.
 */
#include <kest/data/value_paths.hpp>

#include <kest/data/value_visitors.hpp>

#include <string>
#include <utility>

namespace Kest {
namespace Data {

namespace {

constexpr const char kListNotLastId[] = "kest.data.getvaluebypath.list.not.last";

// Removes at most one dot: ".a" becomes "a", but "..a" becomes ".a", whose first segment is the
// empty name.
boost::string_view DropLeadingDot(boost::string_view path) {
  if (!path.empty() && path.front() == '.') {
    path.remove_prefix(1);
  }
  return path;
}

// Walks one level of a non-empty path: names the value to go on with and the path left
// for it, or leaves `next` empty when the walk ends without a result. The caller loops,
// so the native stack does not grow with the length of the path.
class GetValueVisitor final : public ValueVisitor {
 public:
  GetValueVisitor(boost::string_view path, std::list<BaseMessage>& messages)
      : path_(path), messages_(&messages) {}

  std::shared_ptr<const DataValue>& next() { return next_; }
  boost::string_view rest() const { return rest_; }

  // A scalar has nothing to enter, so path left over here ends the walk with null and no message.
  void Visit(const std::shared_ptr<const VoidValue>&) override {}
  void Visit(const std::shared_ptr<const IntegerValue>&) override {}
  void Visit(const std::shared_ptr<const DoubleValue>&) override {}
  void Visit(const std::shared_ptr<const BooleanValue>&) override {}
  void Visit(const std::shared_ptr<const BlobValue>&) override {}
  void Visit(const std::shared_ptr<const StringValue>&) override {}
  void Visit(const std::shared_ptr<const SecretValue>&) override {}
  void Visit(const std::shared_ptr<const ErrorValue>& value) override { Enter(*value); }
  // An optional uses up no segment: the same path is applied to its content. An unset one ends the
  // walk with null.
  void Visit(const std::shared_ptr<const OptionalValue>& value) override {
    if (value->isSet()) {
      next_ = value->value();
      rest_ = path_;
    }
  }
  void Visit(const std::shared_ptr<const ListValue>&) override { ListReached(); }
  void Visit(const std::shared_ptr<const ListValueBool>&) override { ListReached(); }
  void Visit(const std::shared_ptr<const ListValueLong>&) override { ListReached(); }
  void Visit(const std::shared_ptr<const ListValueDouble>&) override { ListReached(); }
  void Visit(const std::shared_ptr<const ListValueBlob>&) override { ListReached(); }
  void Visit(const std::shared_ptr<const ListValueString>&) override { ListReached(); }
  void Visit(const std::shared_ptr<const ListValueSecret>&) override { ListReached(); }
  void Visit(const std::shared_ptr<const StructValue>& value) override { Enter(*value); }

 private:
  void Enter(const CompoundValue& value) {
    // For "a.b.c" the dot is at 1, so "a" is looked up and "b.c" is left. For "c" there is no dot:
    // substr takes the whole text and the rest is empty, which ends the loop.
    const std::size_t dot = path_.find('.');
    const boost::string_view segment = path_.substr(0, dot);
    const auto found = value.fields().find(std::string(segment.data(), segment.size()));
    if (found == value.fields().end()) {
      return;
    }
    next_ = found->second;
    rest_ = dot == boost::string_view::npos ? boost::string_view() : path_.substr(dot + 1);
  }

  void ListReached() {
    // The message carries the path still unresolved at the list, not the full path the caller
    // gave.
    messages_->push_back(Message<CoreTag>(kListNotLastId, std::string(path_.data(), path_.size())));
  }

  boost::string_view path_;
  std::list<BaseMessage>* messages_;
  std::shared_ptr<const DataValue> next_;
  boost::string_view rest_;
};

}  // namespace

std::shared_ptr<const DataValue> DataValueHelpers::GetValueByPath(
    boost::string_view path, const std::shared_ptr<const DataValue>& value,
    std::list<BaseMessage>& messages) {
  std::shared_ptr<const DataValue> current = value;
  path = DropLeadingDot(path);
  // An empty path returns the current value as it is, so an optional at the end of the path comes
  // back still wrapped.
  while (current && !path.empty()) {
    GetValueVisitor step(path, messages);
    current->AcceptVisitor(step);
    // Assigned only after the visit, since current may be what keeps the visited value alive. The
    // rest stays valid after the step is gone because it views the caller's characters.
    current = std::move(step.next());
    // Each value entered drops one leading '.' of the path it is given.
    path = DropLeadingDot(step.rest());
  }
  return current;
}

std::shared_ptr<const DataValue> DataValueHelpers::GetValueByPath(
    boost::string_view path, const std::shared_ptr<const DataValue>& value) {
  // Without the list, a caller cannot tell a path stopped by a list from a missing field.
  std::list<BaseMessage> dropped;
  return GetValueByPath(path, value, dropped);
}

}  // namespace Data
}  // namespace Kest
