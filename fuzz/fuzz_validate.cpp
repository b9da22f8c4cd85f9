// Builds an arbitrary value from the input and validates it against a few fixed
// definitions under every match kind and mode. A run must end, and it must answer true
// exactly when it appended no message. The value is also compared with itself, with a
// copy built again and with a copy in which one node is changed, printed, and searched
// for a path that the input's last bytes spell.

#include <kest/data/definitions.hpp>
#include <kest/data/value_paths.hpp>
#include <kest/data/values.hpp>
#include <kest/validation/comparators.hpp>
#include <kest/validation/validator.hpp>

#include <boost/logic/tribool.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "detail/fuzz_input.hpp"

namespace {

using namespace Kest::Data;
using Reader = Kest::Fuzz::ByteReader;

using Def = std::shared_ptr<const DataDefinition>;
using Val = std::shared_ptr<const DataValue>;

const char* const kTexts[] = {"first", "second", "third", "a", "", "x"};
const char* const kNames[] = {"a", "b", "kind", "circle", "next", "value", "z"};
constexpr int kMaxDepth = 24;
constexpr int kMaxNodes = 400;
// The trailing bytes that choose the changed node and the path; the rest builds values.
constexpr std::size_t kProbeSize = 8;
// No built integer reaches it, so a node changed to it always reads differently.
constexpr long long kChangedLeaf = 1000;

// One opcode per node: a kind, then what that kind needs (a byte, a count, children).
// Nodes are numbered from 1 in the order they are begun; the node numbered `changed` is
// built as usual, so that the input is read alike, and then replaced by `kChangedLeaf`.
// `carries` tells whether the changed node is part of the result: a later field of the
// same name drops an earlier one.
class ValueBuilder {
 public:
  ValueBuilder(Reader& reader, int changed) : reader_(reader), changed_(changed) {}

  Val Build(int depth, bool& carries) {
    const int node = ++nodes_;
    carries = false;
    Val built = BuildNode(depth, carries);
    if (node == changed_) {
      carries = true;
      return IntegerValue::GetInstance(kChangedLeaf);
    }
    return built;
  }

  int nodes() const { return nodes_; }

 private:
  Val BuildNode(int depth, bool& carries) {
    if (nodes_ > kMaxNodes || reader_.Exhausted()) {
      return IntegerValue::GetInstance(0);
    }
    const std::uint8_t op = reader_.Next();
    const bool leaf = depth >= kMaxDepth;
    switch (op % 16) {
      case 0:
        return VoidValue::GetInstance();
      case 1:
        return IntegerValue::GetInstance(static_cast<std::int8_t>(reader_.Next()));
      case 2:
        return DoubleValue::GetInstance(reader_.Next() / 4.0);
      case 3:
        return BooleanValue::GetInstance(reader_.Next() & 1);
      case 4:
        return BlobValue::GetInstance(std::vector<unsigned char>(reader_.Next() % 4, 7));
      case 5:
        return StringValue::GetInstance(reader_.Pick(kTexts));
      case 6:
        return SecretValue::GetInstance(Kest::SecretString());
      case 7:
        return OptionalValue::GetInstance();
      case 8:
        return OptionalValue::GetInstance(leaf ? nullptr : Build(depth + 1, carries));
      case 9:
        return nullptr;
      case 10: {
        auto list = ListValue::GetInstance();
        for (int count = reader_.Next() % 5; count > 0 && !leaf; --count) {
          bool element_carries = false;
          list->push_back(Build(depth + 1, element_carries));
          carries = carries || element_carries;
        }
        return list;
      }
      case 11:
      case 12: {
        std::shared_ptr<CompoundValue> compound;
        if (op % 16 == 11) {
          compound = StructValue::GetInstance("S");
        } else {
          compound = ErrorValue::GetInstance("E");
        }
        std::string carrier;
        for (int count = reader_.Next() % 6; count > 0 && !leaf; --count) {
          const std::string name = reader_.Pick(kNames);
          bool field_carries = false;
          compound->SetField(name, Build(depth + 1, field_carries));
          if (field_carries) {
            carrier = name;
            carries = true;
          } else if (name == carrier) {
            carries = false;
          }
        }
        return compound;
      }
      case 13: {
        auto list = ListValueString::GetInstance();
        list->Append(reader_.Pick(kTexts));
        return list;
      }
      case 14: {
        auto list = ListValueLong::GetInstance();
        list->Append(reader_.Next());
        return list;
      }
      default: {
        auto list = ListValueBool::GetInstance();
        list->Append(true);
        return list;
      }
    }
  }

  Reader& reader_;
  const int changed_;
  int nodes_ = 0;
};

boost::logic::tribool Rule(const std::string& tag) {
  if (tag == "first") {
    return true;
  }
  if (tag == "second") {
    return false;
  }
  return boost::logic::indeterminate;
}

// The fixed definitions; the cyclic ones are opened again on destruction so that nothing
// leaks.
struct Definitions {
  Definitions() {
    const Def caseField =
        UnionCaseDefinition::GetInstance(DoubleDefinition::GetInstance(), "kind", &Rule);
    const Def oneOf = IsOneOfDefinition::GetInstance(
        [](const std::string& text) { return text == "a" || text == "first"; });
    const Def shape = StructDefinition::GetInstance(
        "S", {{"a", IntegerDefinition::GetInstance()},
              {"b", OptionalDefinition::GetInstance(StringDefinition::GetInstance())},
              {"kind", OptionalDefinition::GetInstance(StringDefinition::GetInstance())},
              {"circle", caseField},
              {"value", oneOf},
              {"next", ListDefinition::GetInstance(
                           OptionalDefinition::GetInstance(IntegerDefinition::GetInstance()))}});
    auto reference = StructRefDefinition::GetInstance("S");
    node = StructDefinition::GetInstance("S", {{"value", IntegerDefinition::GetInstance()},
                                               {"next", OptionalDefinition::GetInstance(reference)},
                                               {"a", ListDefinition::GetInstance(reference)},
                                               {"z", OpaqueDefinition::GetInstance()}});
    reference->targetDefinition(node);
    selfOptional = OptionalDefinition::GetInstance(nullptr);
    *selfOptional = *OptionalDefinition::GetInstance(selfOptional);
    selfList = ListDefinition::GetInstance(nullptr);
    *selfList = *ListDefinition::GetInstance(selfList);
    all = {shape,
           node,
           reference,
           DynamicStructureDefinition::GetInstance(DefinitionFieldMap{
               {"kind", OptionalDefinition::GetInstance(StringDefinition::GetInstance())},
               {"circle", caseField},
               {"a", shape}}),
           DynamicStructureDefinition::GetInstance(),
           DynamicErrorDefinition::GetInstance(DefinitionFieldMap{{"b", oneOf}}),
           ErrorDefinition::GetInstance("E", {{"a", IntegerDefinition::GetInstance()}}),
           ListDefinition::GetInstance(caseField),
           ListDefinition::GetInstance(BlobDefinition::GetInstance()),
           OptionalDefinition::GetInstance(shape),
           caseField,
           oneOf,
           selfOptional,
           selfList,
           StructDefinition::GetInstance("C", {{"a", selfList}, {"b", selfOptional}})};
  }

  ~Definitions() {
    *selfOptional = *OptionalDefinition::GetInstance(nullptr);
    *selfList = *ListDefinition::GetInstance(nullptr);
  }

  std::shared_ptr<StructDefinition> node;
  std::shared_ptr<OptionalDefinition> selfOptional;
  std::shared_ptr<ListDefinition> selfList;
  std::vector<Def> all;
};

template <typename Match, typename Mode>
void Check(const Def& definition, const Val& value) {
  std::list<Kest::BaseMessage> messages;
  const bool valid = DataDefinition::Validate<Match, Mode>(definition, value, messages);
  if (valid != messages.empty()) {
    std::abort();
  }
}

// Compares under `Mode` and checks the answer against `expected`.
template <typename Mode>
void CheckCompare(const Val& first, const Val& second, bool expected) {
  std::list<Kest::BaseMessage> messages;
  const bool equal = ValueComparator<Mode>::Compare(first, second, messages);
  if (equal != messages.empty() || equal != expected) {
    std::abort();
  }
}

// A path of up to five names from the probe, with an empty name now and then and
// sometimes a leading '.'.
std::string PathFrom(Reader& probe) {
  const std::uint8_t shape = probe.Next();
  std::string path = shape & 1 ? "." : "";
  for (int segment = 0; segment < (shape >> 1) % 6; ++segment) {
    if (segment > 0) {
      path += '.';
    }
    const std::uint8_t pick = probe.Next();
    if (pick % 8 != 0) {
      path += kNames[pick % (sizeof kNames / sizeof kNames[0])];
    }
  }
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Definitions definitions;
  const std::size_t value_size = size > kProbeSize ? size - kProbeSize : size;
  Reader probe(data + value_size, size - value_size);
  Reader reader(data, value_size);
  ValueBuilder builder(reader, 0);
  bool carries = false;
  const Val value = builder.Build(0, carries);
  if (!value) {
    return 0;
  }
  for (const Def& definition : definitions.all) {
    Check<LooseMatch, ValidatorModePermissive>(definition, value);
    Check<LooseMatch, ValidatorModeStrict>(definition, value);
    Check<StrictMatch, ValidatorModePermissive>(definition, value);
    Check<StrictMatch, ValidatorModeStrict>(definition, value);
  }

  const std::string text = value->ToString();
  CheckCompare<CompModeLoose>(value, value, true);
  CheckCompare<CompModeStrict>(value, value, true);
  Reader again(data, value_size);
  const Val copy = ValueBuilder(again, 0).Build(0, carries);
  if (copy->ToString() != text) {
    std::abort();
  }
  CheckCompare<CompModeLoose>(value, copy, true);
  CheckCompare<CompModeStrict>(value, copy, true);
  // No node of the original reads as the changed leaf, so the copy differs exactly when
  // the changed node is part of it.
  Reader changed_reader(data, value_size);
  const int changed_node = 1 + probe.Next() % builder.nodes();
  const Val changed = ValueBuilder(changed_reader, changed_node).Build(0, carries);
  CheckCompare<CompModeLoose>(value, changed, !carries);
  CheckCompare<CompModeStrict>(value, changed, !carries);
  CheckCompare<CompModeStrict>(changed, value, !carries);

  std::list<Kest::BaseMessage> messages;
  DataValueHelpers::GetValueByPath(PathFrom(probe), value, messages);
  return 0;
}
