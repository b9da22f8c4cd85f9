#pragma once

#include <kest/adapters/adapt_entry.hpp>
#include <kest/data/definition_visitors.hpp>
#include <kest/export.hpp>
#include <kest/foundation/messages.hpp>

#include <boost/utility/string_view.hpp>

#include <list>
#include <memory>
#include <streambuf>
#include <string>
#include <deque>

namespace Kest {

namespace Data {
class DataDefinition;
}  // namespace Data

// Raw output of the definition serializer: bytes go straight into a stream buffer, with
// no locale, formatting or terminator, so the written text is exactly what was put.
// Without a buffer nothing is written.
struct ORange {
  std::streambuf* buffer;

  void Put(char c) const {
    if (buffer != nullptr) {
      buffer->sputc(c);
    }
  }
  void Put(boost::string_view text) const {
    if (buffer != nullptr) {
      buffer->sputn(text.data(), static_cast<std::streamsize>(text.size()));
    }
  }
};

namespace Data {

namespace detail {
class DefinitionTrail;
}  // namespace detail

// Writes the compact, unambiguous-enough text of a definition tree that the registry
// checksum sums: kind names, structure and field names, element types. Structure
// references are written by name only, so recursive types end there; a definition met
// again inside itself is written as a reference to its name. The walk keeps its
// work on an explicit stack, so nesting depth costs heap, not native stack. Stateless:
// any number of threads may serialize at once.
class KEST_API RawDefinitionAdapter {
 public:
  // One pending piece of output.
  struct SrcType {
    // Written between pieces when not NUL.
    char separator;
    // The name under which the definition stands in its structure; null elsewhere.
    const std::string* fieldName;
    std::shared_ptr<const DataDefinition> definition;
  };

  struct Work;
  // The list is const: serializing cannot fail, so nothing is ever reported.
  using Messages = const std::list<Kest::BaseMessage>;
  using Entry = BasicAdaptEntry<SrcType, ORange*, Messages, Work>;
  using AdaptFn = Entry::AdaptFn;

  // Entries are taken last-pushed first; `beginMethod` writes the root. `trail` holds the
  // definitions being written inside, made by the first that holds others.
  struct Work {
    std::deque<Entry> entries;
    AdaptFn beginMethod = nullptr;
    std::shared_ptr<detail::DefinitionTrail> trail;
  };

  // Picks the writer of a definition's class.
  class KEST_API DefinitionToEntriesVisitor : public DefinitionVisitor {
   public:
    void Visit(const std::shared_ptr<const VoidDefinition>& definition) override;
    void Visit(const std::shared_ptr<const OpaqueDefinition>& definition) override;
    void Visit(const std::shared_ptr<const DynamicStructureDefinition>& definition) override;
    void Visit(const std::shared_ptr<const DynamicErrorDefinition>& definition) override;
    void Visit(const std::shared_ptr<const IntegerDefinition>& definition) override;
    void Visit(const std::shared_ptr<const DoubleDefinition>& definition) override;
    void Visit(const std::shared_ptr<const BooleanDefinition>& definition) override;
    void Visit(const std::shared_ptr<const BlobDefinition>& definition) override;
    void Visit(const std::shared_ptr<const StringDefinition>& definition) override;
    void Visit(const std::shared_ptr<const SecretDefinition>& definition) override;
    void Visit(const std::shared_ptr<const ErrorDefinition>& definition) override;
    void Visit(const std::shared_ptr<const OptionalDefinition>& definition) override;
    void Visit(const std::shared_ptr<const ListDefinition>& definition) override;
    void Visit(const std::shared_ptr<const StructDefinition>& definition) override;
    void Visit(const std::shared_ptr<const StructRefDefinition>& definition) override;
    void Visit(const std::shared_ptr<const IsOneOfDefinition>& definition) override;
    void Visit(const std::shared_ptr<const UnionCaseDefinition>& definition) override;

    // The writer of the visited definition's class, for a source that holds a definition
    // of that class; a source without a definition or no destination writes nothing.
    AdaptFn fn = nullptr;
  };

  // Writes the text of `definition` to `out`; an empty definition, an empty `out` or one
  // without a buffer writes nothing. The separator goes between the pieces of a node when
  // it is not NUL. `messages` is never written: serializing cannot fail.
  static void SerializeDefinitionEntries(const std::shared_ptr<const DataDefinition>& definition,
                                         char separator, ORange* out, Messages& messages);
};

}  // namespace Data
}  // namespace Kest
