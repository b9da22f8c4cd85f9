#pragma once

// Definitions for the tests of the writers over definitions (text form, checksum text,
// value form): some contain themselves, some share one definition in several places.

#include <kest/data/definitions.hpp>

#include <boost/logic/tribool.hpp>
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kest_test {

using DefinitionPtr = std::shared_ptr<const Kest::Data::DataDefinition>;

namespace cycles {

using namespace Kest::Data;

inline DefinitionPtr Int() { return IntegerDefinition::GetInstance(); }
inline DefinitionPtr Str() { return StringDefinition::GetInstance(); }
inline DefinitionPtr Opt(const DefinitionPtr& element) {
  return OptionalDefinition::GetInstance(element);
}
inline DefinitionPtr List(const DefinitionPtr& element) {
  return ListDefinition::GetInstance(element);
}
inline DefinitionPtr Struct(const std::string& name, const DefinitionFieldMap& fields) {
  return StructDefinition::GetInstance(name, fields);
}
inline DefinitionPtr Ref(const std::string& name) { return StructRefDefinition::GetInstance(name); }
inline boost::logic::tribool AnyTag(const std::string&) { return true; }

}  // namespace cycles

// One definition that contains itself, and the one that every writer must treat exactly
// like it: the same tree with a reference to the repeated definition's name (empty for
// the kinds without a name) where the repeated definition meets itself again.
struct SelfContainingRow {
  const char* name;
  DefinitionPtr cyclic;
  DefinitionPtr expected;
};

// Only assignment makes a definition contain itself; the destructor assigns plain
// definitions back, which breaks the ownership cycles, so nothing leaks.
class SelfContainingDefinitions {
 public:
  SelfContainingDefinitions() {
    using namespace cycles;
    auto self = StructDefinition::GetInstance("loop");
    *self = *StructDefinition::GetInstance("loop", {{"next", self}});
    Breaks([self] { *self = *StructDefinition::GetInstance("loop"); });
    const DefinitionPtr selfExpected = Struct("loop", {{"next", Ref("loop")}});
    rows_.push_back({"a structure in its own field", self, selfExpected});

    auto a = StructDefinition::GetInstance("loop");
    const auto b = StructDefinition::GetInstance("b", {{"then", a}, {"leaf", List(Int())}});
    *a = *StructDefinition::GetInstance("loop", {{"then", b}, {"leaf", Str()}});
    Breaks([a] { *a = *StructDefinition::GetInstance("loop"); });
    const DefinitionPtr aExpected = Struct(
        "loop",
        {{"then", Struct("b", {{"then", Ref("loop")}, {"leaf", List(Int())}})}, {"leaf", Str()}});
    rows_.push_back({"two structures in turn", a, aExpected});
    rows_.push_back({"two structures in turn, from the second",
                     b,
                     Struct("b", {{"then", Struct("loop", {{"then", Ref("b")}, {"leaf", Str()}})},
                                  {"leaf", List(Int())}})});

    auto error = ErrorDefinition::GetInstance("loop");
    *error = *ErrorDefinition::GetInstance("loop", {{"causes", List(Opt(error))}});
    Breaks([error] { *error = *ErrorDefinition::GetInstance("loop"); });
    rows_.push_back({"an error through a list of optionals", error,
                     ErrorDefinition::GetInstance("loop", {{"causes", List(Opt(Ref("loop")))}})});

    auto list = ListDefinition::GetInstance(nullptr);
    *list = *ListDefinition::GetInstance(list);
    Breaks([list] { *list = *ListDefinition::GetInstance(nullptr); });
    rows_.push_back({"a list of itself", list, List(Ref(""))});

    auto optional = OptionalDefinition::GetInstance(nullptr);
    *optional = *OptionalDefinition::GetInstance(List(optional));
    Breaks([optional] { *optional = *OptionalDefinition::GetInstance(nullptr); });
    rows_.push_back({"an optional through a list", optional, Opt(List(Ref("")))});

    auto unionCase = UnionCaseDefinition::GetInstance(nullptr, "tag", &AnyTag);
    *unionCase = UnionCaseDefinition(unionCase, "tag", &AnyTag);
    Breaks([unionCase] { *unionCase = UnionCaseDefinition(nullptr, "tag", &AnyTag); });
    rows_.push_back({"a union case of itself", unionCase,
                     UnionCaseDefinition::GetInstance(Ref(""), "tag", &AnyTag)});

    auto dynamic = DynamicStructureDefinition::GetInstance();
    *dynamic = *DynamicStructureDefinition::GetInstance({{"more", dynamic}});
    Breaks([dynamic] { *dynamic = *DynamicStructureDefinition::GetInstance(); });
    rows_.push_back({"a dynamic structure in its own field", dynamic,
                     DynamicStructureDefinition::GetInstance({{"more", Ref("")}})});

    // Written in full in each place: the repeat counts only inside itself.
    rows_.push_back({"in two places below the root",
                     Struct("root", {{"a", self}, {"b", List(self)}}),
                     Struct("root", {{"a", selfExpected}, {"b", List(selfExpected)}})});
    rows_.push_back({"below the root", Opt(a), Opt(aExpected)});
  }

  SelfContainingDefinitions(const SelfContainingDefinitions&) = delete;
  SelfContainingDefinitions& operator=(const SelfContainingDefinitions&) = delete;

  ~SelfContainingDefinitions() {
    for (const auto& breakCycle : breakers_) {
      breakCycle();
    }
  }

  const std::vector<SelfContainingRow>& rows() const { return rows_; }

 private:
  void Breaks(std::function<void()> breakCycle) { breakers_.push_back(std::move(breakCycle)); }

  std::vector<SelfContainingRow> rows_;
  std::vector<std::function<void()>> breakers_;
};

// `write` (a definition to its output) gives each row's cyclic definition the output of
// its expected one.
template <typename Write>
void ExpectEachWrittenAsExpected(const SelfContainingDefinitions& definitions, Write write) {
  for (const auto& row : definitions.rows()) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(write(row.cyclic), write(row.expected));
  }
}

// Acyclic definitions that use one definition object in several places (`share` true) or
// an equal new object in each place (`share` false): writers write both alike, in full
// at every place.
struct SharingRow {
  const char* name;
  std::function<DefinitionPtr(bool share)> build;
};

inline std::vector<SharingRow> SharingRows() {
  using namespace cycles;
  const auto point = [] { return Struct("T", {{"x", Int()}}); };
  const auto fieldsSharing = [point](bool share) {
    const DefinitionPtr once = point();
    const auto place = [&] { return share ? once : point(); };
    return Struct("S", {{"a", place()}, {"b", List(place())}, {"c", Opt(place())}});
  };
  return {
      {"one structure in three fields", fieldsSharing},
      {"sharing inside sharing",
       [fieldsSharing, point](bool share) {
         const DefinitionPtr once = fieldsSharing(share);
         const auto place = [&] { return share ? once : fieldsSharing(share); };
         return Struct("U", {{"p", place()}, {"q", List(place())}, {"r", point()}});
       }},
      // A structure inside one of its own name is not the same definition.
      {"a name inside itself",
       [](bool) { return Struct("loop", {{"next", Struct("loop", {{"next", Int()}})}}); }},
      {"a dynamic structure's field and a union case",
       [](bool share) {
         const DefinitionPtr once = Struct("E", {});
         const auto place = [&] { return share ? once : Struct("E", {}); };
         return Struct("D", {{"d", DynamicStructureDefinition::GetInstance({{"a", place()}})},
                             {"u", UnionCaseDefinition::GetInstance(place(), "d", &AnyTag)}});
       }},
      {"one list at two depths",
       [](bool share) {
         const DefinitionPtr once = List(Str());
         const auto place = [&] { return share ? once : List(Str()); };
         return Opt(Struct("W", {{"a", place()}, {"b", List(place())}}));
       }},
  };
}

// `write` gives `outputs[i]` for row i of `SharingRows`, shared or not.
template <typename Write>
void ExpectSharingRowsWritten(const std::vector<std::string>& outputs, Write write) {
  const auto rows = SharingRows();
  ASSERT_EQ(rows.size(), outputs.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(write(rows[i].build(true)), outputs[i]);
    EXPECT_EQ(write(rows[i].build(false)), outputs[i]);
  }
}

}  // namespace kest_test
