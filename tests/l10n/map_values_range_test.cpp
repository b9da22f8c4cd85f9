#include <kest/l10n/map_values_range.hpp>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Kest::L10n::MapValuesCustomSortRange;
using Kest::L10n::NumericNameOrder;

TEST(NumericNameOrder, NumbersFirstInNumericOrderThenBytes) {
  std::map<boost::string_view, std::string> texts;
  // Only the leading number counts: " 3" sorts as 3, "+4" as 4 and "7x" as 7. The map itself is in
  // byte order, where "10" precedes "2".
  for (const char* name : {"10", "2", " 3", "-1", "+4", "7x", "b", "a", "99999999999", "01"}) {
    texts.emplace(name, name);
  }
  MapValuesCustomSortRange<boost::string_view, std::string> range(texts, &NumericNameOrder);
  std::vector<std::string> walked;
  for (; !range.atEnd(); range.advance()) {
    walked.push_back(range.current());
  }
  // Names out of the 32-bit range are not numbers.
  EXPECT_EQ(walked, (std::vector<std::string>{"-1", "01", "2", " 3", "+4", "7x", "10",
                                              "99999999999", "a", "b"}));
}

TEST(MapValuesCustomSortRange, WithoutAnOrderKeepsTheMapOrder) {
  const std::map<boost::string_view, std::string> texts = {{"10", "ten"}, {"9", "nine"}};
  MapValuesCustomSortRange<boost::string_view, std::string> range(texts, nullptr);
  std::vector<std::string> walked;
  for (; !range.atEnd(); range.advance()) {
    walked.push_back(range.current());
  }
  EXPECT_EQ(walked, (std::vector<std::string>{"ten", "nine"}));
}

TEST(NumericNameOrder, IsAStrictWeakOrdering) {
  const boost::string_view names[] = {"1", "01", "x", "", "-", "2147483648", "-2147483648", "3"};
  for (const auto a : names) {
    EXPECT_FALSE(NumericNameOrder(a, a)) << a;
    for (const auto b : names) {
      // With the check above, this covers irreflexivity and asymmetry for each pair, "1" and "01"
      // included.
      EXPECT_FALSE(NumericNameOrder(a, b) && NumericNameOrder(b, a)) << a << " " << b;
    }
  }
  EXPECT_TRUE(NumericNameOrder("-2147483648", "1"));
  EXPECT_TRUE(NumericNameOrder("1", "2147483648"));
}

}  // namespace
