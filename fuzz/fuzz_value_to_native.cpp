// Reads an arbitrary value into each kind of native target the adapters know: a bound
// structure with a nested structure and a string list, message lists, lists and sets of
// blobs, date-times and secrets, opaque lists, progress reports and kind codes. A read
// must end, append at most one message (it stops at its first problem) and answer true
// exactly when it appended none; a structure read must convert back to a value.

#include <kest/adapters/bind_fields.hpp>
#include <kest/adapters/library_bindings.hpp>
#include <kest/adapters/message_binding.hpp>
#include <kest/l10n/request_localizer.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "detail/fuzz_input.hpp"

namespace fuzz {

struct Leaf {
  std::string text;
  long long number = 0;
};

struct Record {
  std::string name;
  Leaf leaf;
  std::list<std::string> tags;
};

}  // namespace fuzz

namespace Kest {
namespace Data {
template <>
struct TypeInfo<fuzz::Leaf> {
  static std::string name() { return "leaf"; }
};
template <>
struct TypeInfo<fuzz::Record> {
  static std::string name() { return "record"; }
};
}  // namespace Data
}  // namespace Kest

#define FUZZ_LEAF_FIELDS(X) X("text", text) X("number", number)
#define FUZZ_RECORD_FIELDS(X) \
  X("name", name) X("leaf", leaf) X("tags", tags)
KEST_ADAPT_BIND_FIELDS(fuzz::Leaf, FUZZ_LEAF_FIELDS)
KEST_ADAPT_BIND_FIELDS(fuzz::Record, FUZZ_RECORD_FIELDS)

namespace {

using namespace Kest::Data;
using Val = std::shared_ptr<const DataValue>;

const char* const kTexts[] = {"",     "x",      "aGk=",  "2020-01-01T00:00:00Z", "STRING",
                              "name", "leaf",   "text",  "number",               "tags",
                              "id",   "args",   "max",   "default_message",      "min"};
constexpr int kMaxDepth = 12;

// One opcode per node; the depth bound keeps this builder's own recursion small.
Val Make(Kest::Fuzz::ByteReader& in, int depth) {
  const bool leaf = depth >= kMaxDepth || in.Exhausted();
  switch (in.Next() % 14) {
    case 0:
      return nullptr;
    case 1:
      return IntegerValue::GetInstance(static_cast<std::int8_t>(in.Next()));
    case 2:
      return DoubleValue::GetInstance(in.Next());
    case 3:
      return BlobValue::GetInstance(std::vector<unsigned char>(in.Next() % 3, 'b'));
    case 4:
      return SecretValue::GetInstance(Kest::SecretString(in.Pick(kTexts)));
    case 5:
      return OptionalValue::GetInstance(leaf ? nullptr : Make(in, depth + 1));
    case 6:
    case 7: {
      auto list = ListValue::GetInstance();
      for (int n = in.Next() % 4; n > 0 && !leaf; --n) {
        list->push_back(Make(in, depth + 1));
      }
      return list;
    }
    case 8:
    case 9: {
      std::shared_ptr<CompoundValue> compound;
      if (in.Next() & 1) {
        compound = StructValue::GetInstance(in.Pick(kTexts));
      } else {
        compound = ErrorValue::GetInstance(in.Pick(kTexts));
      }
      for (int n = in.Next() % 6; n > 0 && !leaf; --n) {
        const std::string name = in.Pick(kTexts);
        compound->SetField(name, Make(in, depth + 1));
      }
      return compound;
    }
    case 10: {
      auto list = ListValueString::GetInstance();
      for (int n = in.Next() % 3; n > 0; --n) {
        list->Append(in.Pick(kTexts));
      }
      return list;
    }
    case 11: {
      auto list = ListValueBlob::GetInstance();
      list->Append(std::vector<unsigned char>(in.Next() % 2, 'a'));
      return list;
    }
    case 12: {
      auto list = ListValueLong::GetInstance();
      list->Append(in.Next());
      return list;
    }
    default:
      return StringValue::GetInstance(in.Pick(kTexts));
  }
}

template <class T>
void Read(const Val& value) {
  T native{};
  std::list<Kest::BaseMessage> messages(1);
  const bool ok = ValueToNativeAdapter::Adapt(value, &native, messages);
  if (messages.size() > 2 || ok != (messages.size() == 1)) {
    std::abort();
  }
  if constexpr (std::is_same<T, fuzz::Record>::value) {
    Val back;
    if (!NativeToValueAdapter::Adapt(
            &native, &back, messages,
            Kest::L10n::RequestLocalizerHelper::GetDefaultRequestLocalizer()) ||
        !back) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Kest::Fuzz::ByteReader in(data, size);
  const Val value = Make(in, 0);
  Read<fuzz::Record>(value);
  Read<std::list<Kest::BaseMessage>>(value);
  Read<std::list<std::vector<unsigned char>>>(value);
  Read<std::set<std::vector<unsigned char>>>(value);
  Read<std::list<Kest::DateTime>>(value);
  Read<std::set<Kest::DateTime>>(value);
  Read<std::list<Kest::SecretString>>(value);
  Read<std::set<Kest::SecretString>>(value);
  Read<std::list<Opaque>>(value);
  Read<Kest::Progress>(value);
  Read<Kest::OperationInput>(value);
  Read<DataType>(value);
  return 0;
}
