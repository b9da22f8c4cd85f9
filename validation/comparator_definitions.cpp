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

// Internals of `DefinitionComparator`.
class DefinitionComparatorHelper : private comparison::WorkQueue<DataDefinition> {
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
      Enqueue(*d, &CompoundStep<DynamicStructureDefinition>);
    }
    void Visit(const std::shared_ptr<const DynamicErrorDefinition>& d) override {
      Enqueue(*d, &CompoundStep<DynamicErrorDefinition>);
    }
    void Visit(const std::shared_ptr<const IntegerDefinition>& d) override { Leaf(*d); }
    void Visit(const std::shared_ptr<const DoubleDefinition>& d) override { Leaf(*d); }
    void Visit(const std::shared_ptr<const BooleanDefinition>& d) override { Leaf(*d); }
    void Visit(const std::shared_ptr<const BlobDefinition>& d) override { Leaf(*d); }
    void Visit(const std::shared_ptr<const StringDefinition>& d) override { Leaf(*d); }
    void Visit(const std::shared_ptr<const SecretDefinition>& d) override { Leaf(*d); }
    void Visit(const std::shared_ptr<const ErrorDefinition>& d) override {
      Enqueue(*d, &CompoundStep<ErrorDefinition>);
    }
    void Visit(const std::shared_ptr<const OptionalDefinition>& d) override {
      Enqueue(*d, &ElementStep);
    }
    void Visit(const std::shared_ptr<const ListDefinition>& d) override {
      Enqueue(*d, &ElementStep);
    }
    void Visit(const std::shared_ptr<const StructDefinition>& d) override {
      Enqueue(*d, &CompoundStep<StructDefinition>);
    }
    void Visit(const std::shared_ptr<const StructRefDefinition>& d) override {
      Enqueue(*d, &StructRefStep);
    }
    void Visit(const std::shared_ptr<const IsOneOfDefinition>& d) override { Leaf(*d); }
    void Visit(const std::shared_ptr<const UnionCaseDefinition>& d) override {
      Enqueue(*d, &ElementStep);
    }

   private:
    void Leaf(const DataDefinition& first) {
      CheckDefinitionKinds(first, other_, work_, messages_);
    }
    void Enqueue(const DataDefinition& first, Step step) {
      work_.push_back(ComparisonWorkItem{&first, step, &other_});
    }

    const DataDefinition& other_;
    Work& work_;
    Messages& messages_;
  };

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
    using Pair = std::pair<const DataDefinition*, const DataDefinition*>;
    Pair pair{&first, &second};
    detail::CycleGuard<Pair> guard(pair);
    while (ElementsComparable(*pair.first, *pair.second, work, messages)) {
      const Pair next{ElementOf(*pair.first), ElementOf(*pair.second)};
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
