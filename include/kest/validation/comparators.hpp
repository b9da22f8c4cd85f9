#pragma once

#include <kest/export.hpp>
#include <kest/foundation/messages.hpp>

#include <list>
#include <memory>

namespace Kest {
namespace Data {

class DataDefinition;
class DataValue;

// Mode tags of `ValueComparator`. Loose accepts a structure against an error and ignores
// the names of compound values; strict requires equal kinds and equal names. Exported so
// that the comparator instantiations over them are visible too.
struct KEST_API CompModeLoose {};
struct KEST_API CompModeStrict {};

// Tells whether two definitions describe the same type and reports where they differ.
// Structure references are compared by name and resolvability and never followed, so
// recursive types compare in bounded time. `DataDefinition::Compare` forwards here.
class KEST_API DefinitionComparator {
 public:
  // True exactly when `messages` did not grow. Two empty roots are equal; one empty root
  // is unequal without a message.
  static bool Compare(const std::shared_ptr<const DataDefinition>& first,
                      const std::shared_ptr<const DataDefinition>& second,
                      std::list<Kest::BaseMessage>& messages);
};

// Tells whether two values are equal under `Mode` (`CompModeLoose` or `CompModeStrict`)
// and appends one message per difference found; every message names the first side's
// text before the second's. Doubles are equal when they differ by less than 1e-6.
template <typename Mode>
class KEST_API ValueComparator {
 public:
  // True exactly when `messages` did not grow. Two empty roots are equal; one empty root
  // is unequal without a message.
  static bool Compare(const std::shared_ptr<const DataValue>& first,
                      const std::shared_ptr<const DataValue>& second,
                      std::list<Kest::BaseMessage>& messages);
};

extern template class ValueComparator<CompModeLoose>;
extern template class ValueComparator<CompModeStrict>;

}  // namespace Data
}  // namespace Kest
