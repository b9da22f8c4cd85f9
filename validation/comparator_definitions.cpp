#include <kest/validation/comparators.hpp>

#include <kest/data/definition_visitors.hpp>
#include <kest/data/definitions.hpp>

#include "validation/detail/comparator_support.hpp"

#include <memory>
#include <string>
#include <utility>

namespace Kest {
namespace Data {

namespace comparison = detail::comparison;

namespace {

using DefinitionPair = std::pair<const DataDefinition*, const DataDefinition*>;

// The queue of a definition walk. Every item also keeps the cycle guard of the pairs on
// its way down from the roots, so that definitions containing themselves through fields
// end the walk: the walk stays in the first branch that never ends, and there the next
// pair depends only on the current one.
template <typename Item>
class TrailedWork {
 public:
  bool empty() const { return entries_.empty(); }
  const Item& back() const { return entries_.back().item; }
  // The item taken last is the one whose step runs now: its trail goes on to the items
  // that step queues.
  void pop_back() {
    running_ = entries_.back().trail;
    entries_.pop_back();
  }
  void push_back(const Item& item) { entries_.push_back(Entry{item, running_}); }
  void clear() { entries_.clear(); }

  // True when the running step's pair was met on its way down.
  bool Revisits(const DataDefinition& first, const DataDefinition& second) {
    return running_.Repeats(DefinitionPair{&first, &second});
  }

 private:
  using Trail = detail::CycleGuard<DefinitionPair>;
  struct Entry {
    Item item;
    Trail trail;
  };

  comparison::PlainWork<Entry> entries_;
  // Starts at a pair no walk meets.
  Trail running_{DefinitionPair{}};
};

}  // namespace

// Internals of `DefinitionComparator`.
class DefinitionComparatorHelper
    : private comparison::WorkQueue<DataDefinition, TrailedWork> {
 public:
  static bool RunComparison(const DataDefinition& first, const DataDefinition& second,
                            Messages& messages) {
    return Run(first, second, messages, &VisitDefinitionPair);
  }

 private:
  // Compares leaf kinds at once and queues the step of every composite kind.
  class DefinitionToEntriesVisitor : public DefinitionVisitor {
   public:
    DefinitionToEntriesVisitor(const DataDefinition& other, Work& work, Messages& messages)
        : other_(other), work_(work), messages_(messages) {}

    void Visit(const std::shared_ptr<const VoidDefinition>& d) override { Leaf(*d); }
    void Visit(const std::shared_ptr<const OpaqueDefinition>& d) override { Leaf(*d); }
    void Visit(const std::shared_ptr<const DynamicStructureDefinition>& d) override {
      Enqueue<&CompoundStep<DynamicStructureDefinition>>(*d);
    }
    void Visit(const std::shared_ptr<const DynamicErrorDefinition>& d) override {
      Enqueue<&CompoundStep<DynamicErrorDefinition>>(*d);
    }
    void Visit(const std::shared_ptr<const IntegerDefinition>& d) override { Leaf(*d); }
    void Visit(const std::shared_ptr<const DoubleDefinition>& d) override { Leaf(*d); }
    void Visit(const std::shared_ptr<const BooleanDefinition>& d) override { Leaf(*d); }
    void Visit(const std::shared_ptr<const BlobDefinition>& d) override { Leaf(*d); }
    void Visit(const std::shared_ptr<const StringDefinition>& d) override { Leaf(*d); }
    void Visit(const std::shared_ptr<const SecretDefinition>& d) override { Leaf(*d); }
    void Visit(const std::shared_ptr<const ErrorDefinition>& d) override {
      Enqueue<&CompoundStep<ErrorDefinition>>(*d);
    }
    void Visit(const std::shared_ptr<const OptionalDefinition>& d) override {
      Enqueue<&ElementStep>(*d);
    }
    void Visit(const std::shared_ptr<const ListDefinition>& d) override {
      Enqueue<&ElementStep>(*d);
    }
    void Visit(const std::shared_ptr<const StructDefinition>& d) override {
      Enqueue<&CompoundStep<StructDefinition>>(*d);
    }
    void Visit(const std::shared_ptr<const StructRefDefinition>& d) override {
      Enqueue<&StructRefStep>(*d);
    }
    void Visit(const std::shared_ptr<const IsOneOfDefinition>& d) override { Leaf(*d); }
    void Visit(const std::shared_ptr<const UnionCaseDefinition>& d) override {
      Enqueue<&ElementStep>(*d);
    }

   private:
    void Leaf(const DataDefinition& first) {
      CheckDefinitionKinds(first, other_, work_, messages_);
    }
    template <Step step>
    void Enqueue(const DataDefinition& first) {
      work_.push_back(ComparisonWorkItem{&first, &Guarded<step>, &other_});
    }

    const DataDefinition& other_;
    Work& work_;
    Messages& messages_;
  };

  // Every queued step first checks its pair against the pairs on its way down: meeting
  // one again means the definitions contain themselves, and the walk ends with one
  // report, as a chain of hand-overs does.
  template <Step step>
  static void Guarded(const DataDefinition& first, const DataDefinition& second, Work& work,
                      Messages& messages) {
    if (work.Revisits(first, second)) {
      comparison::ReportTexts(work, messages, detail::kTypeMismatchId, &first, &second);
      return;
    }
    step(first, second, work, messages);
  }

  static void VisitDefinitionPair(const DataDefinition* first, const DataDefinition* second,
                                  Work& work, Messages& messages) {
    if (!comparison::BothSet(first, second, work, messages)) {
      return;
    }
    DefinitionToEntriesVisitor visitor(*second, work, messages);
    first->AcceptVisitor(visitor);
  }

  static bool CheckDefinitionKinds(const DataDefinition& first, const DataDefinition& second,
                                   Work& work, Messages& messages) {
    if (first.type().value() == second.type().value()) {
      return true;
    }
    comparison::ReportTexts(work, messages, detail::kTypeMismatchId, &first, &second);
    return false;
  }

  // Whether a definition hands its comparison over to its element: list, optional and
  // union-case definitions.
  static bool HandsOver(const DataDefinition& definition) {
    return dynamic_cast<const ListDefinition*>(&definition) ||
           dynamic_cast<const OptionalDefinition*>(&definition) ||
           dynamic_cast<const UnionCaseDefinition*>(&definition);
  }

  // The element of a list, optional or union-case definition; null for the other
  // classes. The container owns it, so the pointer outlives the copy returned here.
  static const DataDefinition* ElementOf(const DataDefinition& definition) {
    if (const auto* list = dynamic_cast<const ListDefinition*>(&definition)) {
      return list->elementDefinition().get();
    }
    if (const auto* optional = dynamic_cast<const OptionalDefinition*>(&definition)) {
      return optional->elementDefinition().get();
    }
    if (const auto* union_case = dynamic_cast<const UnionCaseDefinition*>(&definition)) {
      return union_case->elementDefinition().get();
    }
    return nullptr;
  }

  // The kind test of a list, optional or union-case pair; two union cases must also
  // share their tag. A union case against a plain optional passes, either way round, so
  // that the comparison stays symmetric.
  static bool ElementsComparable(const DataDefinition& first, const DataDefinition& second,
                                 Work& work, Messages& messages) {
    if (!CheckDefinitionKinds(first, second, work, messages)) {
      return false;
    }
    const auto first_case = dynamic_cast<const UnionCaseDefinition*>(&first);
    const auto second_case = dynamic_cast<const UnionCaseDefinition*>(&second);
    if (first_case && second_case &&
        !UnionCaseDefinition::Compare(
            std::static_pointer_cast<const UnionCaseDefinition>(first.GetConstPtr()),
            std::static_pointer_cast<const UnionCaseDefinition>(second.GetConstPtr()))) {
      comparison::ReportTexts(work, messages, detail::kTypeMismatchId, &first, &second);
      return false;
    }
    return true;
  }

  // The step of list, optional and union-case definitions: the comparison is handed over
  // to the elements. Chains of such hand-overs are followed here under the cycle guard,
  // since a definition may contain itself (assignment builds one) and the chain would
  // then never end; it ends with one report instead. A pair's successor depends only on
  // the pair, so a repeated pair is a cycle.
  static void ElementStep(const DataDefinition& first, const DataDefinition& second, Work& work,
                          Messages& messages) {
    DefinitionPair pair{&first, &second};
    detail::CycleGuard<DefinitionPair> guard(pair);
    while (ElementsComparable(*pair.first, *pair.second, work, messages)) {
      const DefinitionPair next{ElementOf(*pair.first), ElementOf(*pair.second)};
      if (!comparison::BothSet(next.first, next.second, work, messages)) {
        return;
      }
      if (!HandsOver(*next.first)) {
        VisitDefinitionPair(next.first, next.second, work, messages);
        return;
      }
      if (guard.Repeats(next)) {
        comparison::ReportTexts(work, messages, detail::kTypeMismatchId, next.first,
                                next.second);
        return;
      }
      pair = next;
    }
  }

  template <typename T>
  static void CompoundStep(const DataDefinition& first, const DataDefinition& second,
                           Work& work, Messages& messages) {
    if (!CheckDefinitionKinds(first, second, work, messages)) {
      return;
    }
    const auto& a = static_cast<const T&>(first);
    const auto& b = static_cast<const T&>(second);
    if (a.name() != b.name()) {
      comparison::ReportTexts(work, messages, comparison::kNamesNotEqualId, &first, &second);
      return;
    }
    // An unset field map (only the definition binding leaves one) reads as empty.
    const DefinitionFieldMap& a_fields = a.fields();
    const DefinitionFieldMap& b_fields = b.fields();
    if (a_fields.size() != b_fields.size()) {
      comparison::ReportTexts(work, messages, comparison::kSizesNotEqualId, &first, &second);
      return;
    }
    comparison::WalkFieldsDescending(
        a_fields, b_fields,
        [&](const DataDefinition* x, const DataDefinition* y) {
          VisitDefinitionPair(x, y, work, messages);
        },
        [&](const std::string& name) {
          comparison::ReportTexts(work, messages, comparison::kMissingFieldId, name, &first, &second);
        });
  }

  // References are compared by name and resolvability, never followed: recursive types
  // therefore compare in bounded time.
  static void StructRefStep(const DataDefinition& first, const DataDefinition& second,
                            Work& work, Messages& messages) {
    if (!CheckDefinitionKinds(first, second, work, messages)) {
      return;
    }
    const auto& a = static_cast<const StructRefDefinition&>(first);
    const auto& b = static_cast<const StructRefDefinition&>(second);
    if (a.targetName() != b.targetName() || !a.targetDefinition() != !b.targetDefinition()) {
      comparison::ReportTexts(work, messages, detail::kTypeMismatchId, &first, &second);
    }
  }
};

bool DefinitionComparator::Compare(const std::shared_ptr<const DataDefinition>& first,
                                   const std::shared_ptr<const DataDefinition>& second,
                                   std::list<BaseMessage>& messages) {
  if (!first || !second) {
    return !first && !second;
  }
  return DefinitionComparatorHelper::RunComparison(*first, *second, messages);
}

bool DataDefinition::Compare(const std::shared_ptr<const DataDefinition>& first,
                             const std::shared_ptr<const DataDefinition>& second,
                             std::list<BaseMessage>& messages) {
  return DefinitionComparator::Compare(first, second, messages);
}

bool DataDefinition::Compare(const std::shared_ptr<const DataDefinition>& first,
                             const std::shared_ptr<const DataDefinition>& second) {
  std::list<BaseMessage> messages;
  return DefinitionComparator::Compare(first, second, messages);
}

}  // namespace Data
}  // namespace Kest
