#include <kest/data/value_casts.hpp>
#include <kest/data/values.hpp>
#include <kest/foundation/format.hpp>

#include "data/detail/message_values.hpp"
#include "data/detail/unset_text.hpp"

#include <boost/utility/string_view.hpp>

#include <string>
#include <vector>

namespace Kest {
namespace Data {

namespace {

using detail::kUnsetText;
constexpr const char kSecretText[] = "<secret>";
constexpr const char kVoidText[] = "NULL";
constexpr const char kIndent[] = "   ";

// Numbers, flags and texts are written as the brace template "{1}" writes its one
// argument: by the formatter's writer for the type, with an empty spec. Calling the writer
// directly skips parsing the template once per scalar.
template <class T>
void AppendScalar(std::string& out, const T& value) {
  FormatArgTraits<T>::writer(out, {}, &value);
}

// Each byte as printf's "%#x" writes it (0 has no prefix), then a blank.
void AppendBlob(std::string& out, const std::vector<unsigned char>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (const unsigned char byte : bytes) {
    if (byte == 0) {
      out += "0 ";
      continue;
    }
    out += "0x";
    if (byte >= 0x10) {
      out += kDigits[byte >> 4];
    }
    out += kDigits[byte & 0x0f];
    out += ' ';
  }
}

void AppendElement(std::string& out, bool value) { AppendScalar(out, value); }
void AppendElement(std::string& out, long long value) { AppendScalar(out, value); }
void AppendElement(std::string& out, double value) { AppendScalar(out, value); }
void AppendElement(std::string& out, const std::string& value) { AppendScalar(out, value); }
void AppendElement(std::string& out, const std::vector<unsigned char>& value) {
  AppendBlob(out, value);
}
void AppendElement(std::string& out, const SecretString&) { out += kSecretText; }

template <class List>
void AppendTypedList(std::string& out, const DataValue& value) {
  out += "[ ";
  for (const auto& element : static_cast<const List&>(value).value()) {
    AppendElement(out, element);
    out += ", ";
  }
  out += "] ";
}

// Writes `value` when it is one of the typed `Lists`.
template <class... Lists>
bool AppendIfTypedList(std::string& out, const DataValue& value) {
  const DataType kind = value.type();
  return ((kind == Lists::dataType() && (AppendTypedList<Lists>(out, value), true)) || ...);
}

// Writes a value tree into one buffer. Containers leave a task for their remaining content
// on an explicit stack instead of calling into their children, so the native stack stays
// flat at any nesting depth; the tree is kept alive by the caller for the whole walk.
class TextWriter {
 public:
  explicit TextWriter(std::string& out) : out_(out) {}

  void Write(const DataValue& root) {
    Open(&root);
    while (!tasks_.empty()) {
      Step();
    }
  }

 private:
  struct Task {
    enum class Kind : unsigned char { Text, Print, ListItems, Fields, Messages, MessageField };
    Kind kind;
    // Print: the value, possibly empty; otherwise the container whose items remain.
    const DataValue* value;
    // Text: the text; MessageField: the field name.
    boost::string_view text;
    ListValue::const_iterator element;
    CompoundValue::FieldMap::const_iterator field;
  };

  void Push(Task::Kind kind, const DataValue* value, boost::string_view text = {}) {
    tasks_.push_back(Task{kind, value, text, {}, {}});
  }

  // Writes a leaf at once; a container writes its opening and leaves a task.
  void Open(const DataValue* value) {
    if (value == nullptr) {
      out_ += kUnsetText;
      return;
    }
    switch (static_cast<std::uint32_t>(value->type().value())) {
      case DataType::VOID:
        out_ += kVoidText;
        return;
      case DataType::LONG:
        AppendScalar(out_, static_cast<const IntegerValue*>(value)->value());
        return;
      case DataType::DOUBLE:
        AppendScalar(out_, static_cast<const DoubleValue*>(value)->value());
        return;
      case DataType::BOOLEAN:
        AppendScalar(out_, static_cast<const BooleanValue*>(value)->value());
        return;
      case DataType::BINARY:
        AppendBlob(out_, static_cast<const BlobValue*>(value)->value());
        return;
      case DataType::STRING:
        AppendScalar(out_, static_cast<const StringValue*>(value)->value());
        return;
      case DataType::SECRET:
        out_ += kSecretText;
        return;
      case DataType::OPTIONAL:
        OpenOptional(*static_cast<const OptionalValue*>(value));
        return;
      case DataType::LIST:
        out_ += "[ ";
        PushItems(Task::Kind::ListItems, value,
                  static_cast<const ListValue*>(value)->begin());
        return;
      case DataType::STRUCTURE:
        OpenStruct(*static_cast<const StructValue*>(value));
        return;
      case DataType::ERROR:
        OpenError(*static_cast<const ErrorValue*>(value));
        return;
      default:
        if (!AppendIfTypedList<ListValueBool, ListValueLong, ListValueDouble, ListValueBlob,
                               ListValueString, ListValueSecret>(out_, *value)) {
          // Not a kind of this library: the class knows its own text.
          out_ += value->ToString();
        }
        return;
    }
  }

  // `value`'s text followed by `after`, without a task when `value` is a leaf.
  void OpenThen(const DataValue* value, boost::string_view after) {
    Push(Task::Kind::Text, nullptr, after);
    const std::size_t mark = tasks_.size();
    Open(value);
    if (tasks_.size() == mark) {
      tasks_.pop_back();
      out_.append(after.data(), after.size());
    }
  }

  void PushItems(Task::Kind kind, const DataValue* owner, ListValue::const_iterator first) {
    tasks_.push_back(Task{kind, owner, {}, first, {}});
  }

  void OpenOptional(const OptionalValue& optional) {
    out_ += "Optional< ";
    if (!optional.isSet()) {
      out_ += '>';
      return;
    }
    // A task, not a nested call: optionals may nest as deep as anything else.
    Push(Task::Kind::Text, nullptr, ">");
    Push(Task::Kind::Print, optional.value().get());
  }

  void OpenStruct(const StructValue& structure) {
    out_ += "{{ ";
    out_ += structure.name();
    out_ += " : { ";
    tasks_.push_back(Task{Task::Kind::Fields, &structure, {}, {}, structure.fields().begin()});
  }

  void OpenError(const ErrorValue& error) {
    out_ += "Error:\n";
    out_ += kIndent;
    AppendScalar(out_, error.name());
    out_ += '\n';
    const auto found = error.fields().find(ErrorValue::messageFieldName());
    const ListValue* messages = found == error.fields().end()
                                    ? nullptr
                                    : detail::DowncastPointer<ListValue>(found->second.get());
    if (messages == nullptr || messages->empty()) {
      out_ += "No messages!\n";
      return;
    }
    out_ += "Messages:\n";
    PushItems(Task::Kind::Messages, messages, messages->begin());
  }

  void Step() {
    const std::size_t top = tasks_.size() - 1;
    switch (tasks_[top].kind) {
      case Task::Kind::Text:
        out_.append(tasks_[top].text.data(), tasks_[top].text.size());
        tasks_.pop_back();
        return;
      case Task::Kind::Print: {
        const DataValue* value = tasks_[top].value;
        tasks_.pop_back();
        Open(value);
        return;
      }
      case Task::Kind::ListItems: {
        const auto& list = *static_cast<const ListValue*>(tasks_[top].value);
        if (tasks_[top].element == list.end()) {
          out_ += "] ";
          tasks_.pop_back();
          return;
        }
        const DataValue* element = (tasks_[top].element++)->get();
        OpenThen(element, ", ");
        return;
      }
      case Task::Kind::Fields: {
        const auto& fields = static_cast<const CompoundValue*>(tasks_[top].value)->fields();
        if (tasks_[top].field == fields.end()) {
          out_ += "} }} ";
          tasks_.pop_back();
          return;
        }
        const auto& field = *(tasks_[top].field++);
        out_ += field.first;
        out_ += " : ";
        OpenThen(field.second.get(), ", ");
        return;
      }
      case Task::Kind::Messages: {
        const auto& list = *static_cast<const ListValue*>(tasks_[top].value);
        if (tasks_[top].element == list.end()) {
          tasks_.pop_back();
          return;
        }
        const DataValue* element = (tasks_[top].element++)->get();
        WriteMessage(element);
        return;
      }
      case Task::Kind::MessageField: {
        const auto* message = static_cast<const CompoundValue*>(tasks_[top].value);
        const boost::string_view name = tasks_[top].text;
        tasks_.pop_back();
        WriteMessageField(*message, name);
        return;
      }
    }
  }

  // One line of an error's message list.
  void WriteMessage(const DataValue* element) {
    out_ += kIndent;
    const CompoundValue* message = detail::DowncastPointer<StructValue>(element);
    if (message == nullptr) {
      out_ += "Not a message -> ";
      OpenThen(element, "\n");
      return;
    }
    Push(Task::Kind::Text, nullptr, ">\n");
    Push(Task::Kind::MessageField, message, detail::kMessageTextField);
    Push(Task::Kind::Text, nullptr, "<");
    WriteMessageField(*message, detail::kMessageIdField);
  }

  // A string field as it stands; otherwise a report of what is there instead.
  void WriteMessageField(const CompoundValue& message, boost::string_view name) {
    const auto found = message.fields().find(std::string(name.data(), name.size()));
    if (found == message.fields().end()) {
      out_.append(name.data(), name.size());
      out_ += " not found for -> ";
      out_ += message.name();
      out_ += '\n';
      return;
    }
    if (const StringValue* text = detail::DowncastPointer<StringValue>(found->second.get())) {
      AppendScalar(out_, text->value());
      return;
    }
    out_.append(name.data(), name.size());
    out_ += " not valid -> ";
    OpenThen(found->second.get(), "\n");
  }

  std::string& out_;
  std::vector<Task> tasks_;
};

}  // namespace

std::string detail::ValueText(const DataValue& value) {
  std::string out;
  TextWriter(out).Write(value);
  return out;
}

std::string SecretValue::ToStringStatic() {
  return kSecretText;
}

}  // namespace Data
}  // namespace Kest
