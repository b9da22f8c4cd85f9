#pragma once

#include <kest/data/values.hpp>
#include <kest/export.hpp>

#include <boost/optional.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace Kest {
namespace Core {

// A value in two layers: `base` as first set and an optional `overrideValue` that wins
// over it. Read it through `effective()`: a set override counts even when it is empty.
// Assigning a WrapT made from a plain T replaces both layers, so it clears an override.
// No lock; share one between threads only under the owner's own serialization.
template <class T, class O = boost::optional<T>>
class WrapT {
 public:
  // Passed as an extra argument to the overloads that write `overrideValue`.
  struct Override {};

  WrapT() = default;
  // Implicit, so that assigning a plain T writes a fresh base without an override.
  WrapT(const T& value) : base(value) {}

  const T& effective() const { return overrideValue ? *overrideValue : base; }
  T& effective() { return overrideValue ? *overrideValue : base; }

  T base{};
  O overrideValue;
};

// One credential text of a security context, with named attributes for structured entries
// (a holder-of-key signature and timestamp) and a `kind` that hosts may use to tell such
// entries apart: 0 in a default entry, 1 in one made from a text. Plain data, no lock.
struct KEST_API SecurityContextEntry {
  SecurityContextEntry() = default;
  // Implicit: assigning a text makes a plain entry (no attributes, kind 1).
  SecurityContextEntry(std::string text) : value(std::move(text)), kind(1) {}

  std::string value;
  std::map<std::string, std::string> attributes;
  std::int32_t kind = 0;
};

// A security-context entry with an optional override entry; readers use `effective()`.
class KEST_API SecurityContextWrappedEntry
    : public WrapT<SecurityContextEntry, boost::optional<SecurityContextEntry>> {};

// Setting name to text with an optional override: operation id, languages, API release.
using ApplicationContext = std::map<std::string, WrapT<std::string, boost::optional<std::string>>>;
// Entry key ("schemeId", "userName", ...) to the caller's credential entries.
using SecurityContext = std::map<std::string, SecurityContextWrappedEntry>;
// Facts about the transport (host, forwarding chain, peer address, request id).
using RuntimeData = std::map<std::string, std::shared_ptr<const Data::DataValue>>;

// The per-call data that travels beside a method's input: the caller's settings, its
// credentials and what the transport knows about the request. Users read and write the
// three maps directly. A copy has maps of its own but shares the immutable runtime-data
// values. Carries no lock: a host that shares one between threads serializes every access.
class KEST_API ExecutionContext {
 public:
  ExecutionContext() = default;
  ExecutionContext(const ExecutionContext& other) = default;
  ExecutionContext& operator=(const ExecutionContext& other) = default;
  virtual ~ExecutionContext();

  ApplicationContext applicationContext;
  SecurityContext securityContext;
  RuntimeData runtimeData;
};

}  // namespace Core
}  // namespace Kest
