// Builds an arbitrary introspection value from the input and reads it as a definition. A
// read must end and answer true exactly when it appended no message. A definition that
// was read is written back, which must succeed, and read again: that second definition
// compares equal to the first (unless a kind code named no kind), and writing and reading
// it once more changes nothing.

#include <kest/adapters/definition_binding.hpp>
#include <kest/data/definitions.hpp>
#include <kest/data/values.hpp>
#include <kest/l10n/request_localizer.hpp>
#include <kest/validation/comparators.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <list>
#include <memory>
#include <string>

#include "detail/fuzz_input.hpp"

namespace {

using namespace Kest::Data;
using Reader = Kest::Fuzz::ByteReader;

using Val = std::shared_ptr<const DataValue>;
using Messages = std::list<Kest::BaseMessage>;

// The kind names, then texts that name no definition kind.
const char* const kTypes[] = {"VOID",
                              "LONG",
                              "DOUBLE",
                              "BOOLEAN",
                              "BINARY",
                              "STRING",
                              "ERROR",
                              "OPTIONAL",
                              "LIST",
                              "STRUCTURE",
                              "OPAQUE",
                              "SECRET",
                              "STRUCTURE_REF",
                              "DYNAMIC_STRUCTURE",
                              "ANY_ERROR",
                              "INTERNALC",
                              "_UNKNOWN",
                              "long",
                              ""};
// From this index on, a "type" text makes a definition whose kind code is 22.
constexpr std::size_t kFirstUnnamedType = 17;
const char* const kNames[] = {"A", "B", "map-entry", "_uninitialized", "", "x"};
constexpr int kMaxDepth = 24;
constexpr int kMaxNodes = 400;

// One opcode per node: a definition structure with some of its fields, a field map in
// one of its shapes, or a stray value where a structure is expected.
class ValueBuilder {
 public:
  explicit ValueBuilder(Reader& reader) : reader_(reader) {}

  // Whether some node may name no kind: a code 22 is written as "_UNKNOWN", which reads
  // back as 16.
  bool unnamedKind = false;

  Val Definition(int depth) {
    if (++nodes_ > kMaxNodes || reader_.Exhausted() || depth >= kMaxDepth) {
      return Leaf("LONG");
    }
    const std::uint8_t op = reader_.Next();
    switch (op % 10) {
      case 0:
        return Leaf(Type());
      case 1:
      case 2: {
        auto value = Leaf(op % 2 ? "OPTIONAL" : "LIST");
        value->SetField("element_definition", Optional(Definition(depth + 1)));
        return value;
      }
      case 3:
      case 4: {
        auto value = Leaf(op % 2 ? "STRUCTURE" : "ERROR");
        value->SetField("name", Optional(StringValue::GetInstance(reader_.Pick(kNames))));
        value->SetField("fields", Optional(FieldMap(depth + 1)));
        return value;
      }
      case 5: {
        auto value = Leaf("STRUCTURE_REF");
        value->SetField("name", Optional(StringValue::GetInstance(reader_.Pick(kNames))));
        return value;
      }
      case 6: {
        // Any field on any kind, read or discarded.
        auto value = Leaf(Type());
        value->SetField("name", Stray());
        value->SetField("fields", reader_.Next() % 2 ? Stray() : FieldMap(depth + 1));
        value->SetField("element_definition", reader_.Next() % 2 ? Stray() : Definition(depth + 1));
        return value;
      }
      case 7: {
        auto value = ErrorValue::GetInstance("e");
        value->SetField("type", StringValue::GetInstance(Type()));
        value->SetField("name", StringValue::GetInstance(reader_.Pick(kNames)));
        return value;
      }
      case 8: {
        auto value = StructValue::GetInstance("no type");
        value->SetField("name", Optional(StringValue::GetInstance(reader_.Pick(kNames))));
        return value;
      }
      default:
        return Stray();
    }
  }

 private:
  const char* Type() {
    const std::size_t index = reader_.Index(std::size(kTypes));
    unnamedKind = unnamedKind || index >= kFirstUnnamedType;
    return kTypes[index];
  }

  static std::shared_ptr<StructValue> Leaf(const char* type) {
    auto value = StructValue::GetInstance(TypeInfo<DataDefinition>::name());
    value->SetField("type", StringValue::GetInstance(type));
    return value;
  }

  // Set with content, set without, or the content itself.
  Val Optional(const Val& content) {
    switch (reader_.Next() % 4) {
      case 0:
        return OptionalValue::GetInstance(nullptr);
      case 1:
        return content;
      default:
        return OptionalValue::GetInstance(content);
    }
  }

  Val FieldMap(int depth) {
    const int count = reader_.Next() % 4;
    if (reader_.Next() % 4 == 0) {
      auto structure = StructValue::GetInstance("fields");
      for (int i = 0; i < count; ++i) {
        structure->SetField(reader_.Pick(kNames), Definition(depth));
      }
      return structure;
    }
    auto list = ListValue::GetInstance(ListValue::Kind::NativeMap);
    for (int i = 0; i < count; ++i) {
      auto entry = StructValue::GetInstance("map-entry");
      if (reader_.Next() % 8 != 0) {
        entry->SetField("key", StringValue::GetInstance(reader_.Pick(kNames)));
      }
      entry->SetField("value", Definition(depth));
      list->push_back(entry);
    }
    return list;
  }

  Val Stray() {
    switch (reader_.Next() % 6) {
      case 0:
        unnamedKind = true;
        return StringValue::GetInstance(reader_.Pick(kNames));
      case 1:
        return IntegerValue::GetInstance(1);
      case 2:
        return OptionalValue::GetInstance();
      case 3:
        return ListValue::GetInstance();
      case 4:
        return ListValueString::GetInstance();
      default:
        return nullptr;
    }
  }

  Reader& reader_;
  int nodes_ = 0;
};

DefinitionPtr Read(const Val& value, Messages& messages, bool& ok) {
  DefinitionPtr definition;
  const auto before = messages.size();
  ok = ValueToNativeAdapter::Adapt(value, &definition, messages);
  if (ok != (messages.size() == before)) {
    std::abort();
  }
  return definition;
}

Val Write(const DefinitionPtr& definition) {
  Val value;
  Messages messages;
  if (!NativeToValueAdapter::Adapt(
          &definition, &value, messages,
          Kest::L10n::RequestLocalizerHelper::GetDefaultRequestLocalizer())) {
    std::abort();
  }
  return value;
}

// Only the order of the register can fail a second read: written back, the fields of a
// structure stand in name order, which may put an inner structure of the enclosing one's
// name before a reference that the original order let through.
bool OnlyAReferenceWentMissing(const Messages& messages) {
  return messages.size() == 1 && messages.front().id == "kest.adapt.missing.reference";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader reader(data, size);
  ValueBuilder builder(reader);
  const Val value = builder.Definition(0);

  Messages messages;
  bool ok = false;
  const DefinitionPtr first = Read(value, messages, ok);
  if (!first) {
    std::abort();
  }
  if (!ok) {
    return 0;
  }
  const DefinitionPtr second = Read(Write(first), messages, ok);
  if (!ok) {
    if (!OnlyAReferenceWentMissing(messages)) {
      std::abort();
    }
    return 0;
  }
  if (!builder.unnamedKind && !DataDefinition::Compare(first, second)) {
    std::abort();
  }
  const DefinitionPtr third = Read(Write(second), messages, ok);
  if (!ok || !DataDefinition::Compare(second, third)) {
    std::abort();
  }
  (void)second->ToString();
  return 0;
}
