#pragma once

#include <kest/export.hpp>
#include <kest/l10n/ranges.hpp>

#include <boost/utility/string_view.hpp>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace Kest {
namespace L10n {

// Orders argument names as numbers: names that read as a 32-bit decimal number (after
// blanks and a sign; trailing text is ignored) by that number, before every other name;
// those by their bytes. A strict weak ordering.
KEST_API bool NumericNameOrder(boost::string_view a, boost::string_view b);

// The values of a map in the order of its keys under `Less`, copied and sorted (stably) at
// construction, walked as a range; a null `Less` keeps the map's order. Named messages
// formatted by position walk their argument texts with it. Not thread-safe.
template <class K, class V>
class MapValuesCustomSortRange : public Range<V> {
 public:
  using Entry = std::pair<K, V>;
  using Less = bool (*)(K, K);

  MapValuesCustomSortRange(const std::map<K, V>& map, Less less)
      : entries_(map.begin(), map.end()), position_(0) {
    if (less == nullptr) {
      return;
    }
    std::stable_sort(entries_.begin(), entries_.end(),
                     [less](const Entry& a, const Entry& b) { return less(a.first, b.first); });
  }

  V current() override { return entries_[position_].second; }
  void advance() override { ++position_; }
  bool atEnd() override { return position_ == entries_.size(); }

  // The sorted entries, for callers that point into them instead of copying.
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
  std::size_t position_;
};

}  // namespace L10n
}  // namespace Kest
