#include <kest/data/definitions.hpp>
#include <kest/provider/raw_definition_adapter.hpp>

#include "data/detail/cycle_guard.hpp"

namespace Kest {
namespace Data {
namespace {

using Adapter = RawDefinitionAdapter;
using SrcType = Adapter::SrcType;
using Work = Adapter::Work;
using Messages = Adapter::Messages;

constexpr char kFieldsOpen = '<';
constexpr char kFieldsClose = '>';

// A separator of '\0' means none at all: the pieces then follow each other directly, as in
// "STRUCTURES<aLONG>".
void PutSeparator(const SrcType& src, ORange* out) {
  if (src.separator != '\0') {
    out->Put(src.separator);
  }
}

// The entry keeps the `out` pointer, so the output range must outlive the work.
void Push(Work& work, const SrcType& src, Adapter::AdaptFn fn, ORange* out) {
  work.entries.push_back(Adapter::Entry{src, fn, out});
}

using detail::DefinitionTrail;

void WriteThrough(const SrcType& src, ORange* out, Work& work, Messages& messages) {
  Adapter::DefinitionToEntriesVisitor visitor;
  src.definition->AcceptVisitor(visitor);
  visitor.fn(src, out, work, messages);
}

// Writes the text of `src.definition` at once, through the writer of its class; an
// empty definition has no text.
void WriteDefinition(const SrcType& src, ORange* out, Work& work, Messages& messages) {
  if (!src.definition) {
    return;
  }
  if (auto reference = DefinitionTrail::Of(work.trail).ReferenceInPlaceOf(*src.definition)) {
    WriteThrough(SrcType{src.separator, src.fieldName, std::move(reference)}, out, work, messages);
  } else {
    WriteThrough(src, out, work, messages);
  }
}

void LeaveDefinition(const SrcType&, ORange* const&, Work& work, Messages&) {
  DefinitionTrail::Of(work.trail).Leave();
}

// The entries pushed after this call write what lies inside `src.definition`.
void EnterDefinition(const SrcType& src, ORange* out, Work& work) {
  DefinitionTrail::Of(work.trail).Enter(*src.definition);
  Push(work, SrcType{src.separator, nullptr, nullptr}, &LeaveDefinition, out);
}

// The separator is put even when the element is empty, so a list without an element still ends in
// one.
void WriteElement(const SrcType& src, ORange* const& out, Work& work, Messages& messages) {
  PutSeparator(src, out);
  WriteDefinition(src, out, work, messages);
}

void WriteField(const SrcType& src, ORange* const& out, Work& work, Messages& messages) {
  PutSeparator(src, out);
  out->Put(*src.fieldName);
  PutSeparator(src, out);
  WriteDefinition(src, out, work, messages);
}

// Reads only the separator of `src`; the entry made for it carries neither a field name nor a
// definition.
void WriteFieldsClose(const SrcType& src, ORange* const& out, Work&, Messages&) {
  PutSeparator(src, out);
  out->Put(kFieldsClose);
}

// Nothing for no fields; else the bracketed fields in name order, the closing bracket
// scheduled first so that it is taken last.
void WriteFields(const SrcType& src, const DefinitionFieldMap& fields, ORange* out, Work& work) {
  if (fields.empty()) {
    return;
  }
  PutSeparator(src, out);
  out->Put(kFieldsOpen);
  EnterDefinition(src, out, work);
  Push(work, SrcType{src.separator, nullptr, nullptr}, &WriteFieldsClose, out);
  for (auto field = fields.rbegin(); field != fields.rend(); ++field) {
    Push(work, SrcType{src.separator, &field->first, field->second}, &WriteField, out);
  }
}

// What follows the kind name, per definition class.
template <typename Kind>
void WriteBody(const ScalarDefinition<Kind>&, const SrcType&, ORange*, Work&) {}
// Only the kind name is written; the predicate leaves no trace in the text.
void WriteBody(const IsOneOfDefinition&, const SrcType&, ORange*, Work&) {}

template <typename Container>
void WriteElementOf(const Container& definition, const SrcType& src, ORange* out, Work& work) {
  EnterDefinition(src, out, work);
  Push(work, SrcType{src.separator, nullptr, definition.elementDefinition()}, &WriteElement, out);
}
template <typename Kind>
void WriteBody(const ContainerDefinition<Kind>& definition, const SrcType& src, ORange* out,
               Work& work) {
  WriteElementOf(definition, src, out, work);
}
void WriteBody(const UnionCaseDefinition& definition, const SrcType& src, ORange* out, Work& work) {
  WriteElementOf(definition, src, out, work);
}

template <typename Kind>
void WriteBody(const CompoundDefinition<Kind>& definition, const SrcType& src, ORange* out,
               Work& work) {
  PutSeparator(src, out);
  out->Put(definition.name());
  WriteFields(src, definition.fields(), out, work);
}
// Dynamic kinds put no name, so their bracketed fields follow the kind directly.
template <typename Kind>
void WriteBody(const DynamicCompoundDefinition<Kind>& definition, const SrcType& src, ORange* out,
               Work& work) {
  WriteFields(src, definition.fields(), out, work);
}
// Only the target's name is written and the target is not entered, which is what lets the text of
// a recursive structure end.
void WriteBody(const StructRefDefinition& definition, const SrcType& src, ORange* out, Work&) {
  PutSeparator(src, out);
  out->Put(definition.targetName());
}

// The kind name comes from the stored code, so a definition whose code was rewritten
// prints what it claims to be.
template <typename Definition>
void Write(const SrcType& src, ORange* const& out, Work& work, Messages&) {
  if (!src.definition || out == nullptr) {
    return;
  }
  out->Put(boost::string_view(src.definition->type().ToString()));
  WriteBody(static_cast<const Definition&>(*src.definition), src, out, work);
}

}  // namespace

// A further definition class needs a line in this list and a WriteBody overload that accepts it.
#define KEST_RAW_WRITER(Definition)                             \
  void RawDefinitionAdapter::DefinitionToEntriesVisitor::Visit( \
      const std::shared_ptr<const Definition>&) {               \
    fn = &Write<Definition>;                                    \
  }
KEST_RAW_WRITER(VoidDefinition)
KEST_RAW_WRITER(OpaqueDefinition)
KEST_RAW_WRITER(DynamicStructureDefinition)
KEST_RAW_WRITER(DynamicErrorDefinition)
KEST_RAW_WRITER(IntegerDefinition)
KEST_RAW_WRITER(DoubleDefinition)
KEST_RAW_WRITER(BooleanDefinition)
KEST_RAW_WRITER(BlobDefinition)
KEST_RAW_WRITER(StringDefinition)
KEST_RAW_WRITER(SecretDefinition)
KEST_RAW_WRITER(ErrorDefinition)
KEST_RAW_WRITER(OptionalDefinition)
KEST_RAW_WRITER(ListDefinition)
KEST_RAW_WRITER(StructDefinition)
KEST_RAW_WRITER(StructRefDefinition)
KEST_RAW_WRITER(IsOneOfDefinition)
KEST_RAW_WRITER(UnionCaseDefinition)
#undef KEST_RAW_WRITER

void RawDefinitionAdapter::SerializeDefinitionEntries(
    const std::shared_ptr<const DataDefinition>& definition, char separator, ORange* out,
    Messages& messages) {
  if (!definition || out == nullptr) {
    return;
  }
  DefinitionToEntriesVisitor visitor;
  definition->AcceptVisitor(visitor);
  Work work;
  work.beginMethod = visitor.fn;
  detail::RunAdaptWork(work, SrcType{separator, nullptr, definition}, out, messages);
}

}  // namespace Data
}  // namespace Kest
