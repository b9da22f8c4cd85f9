/*
 * Walks ranges through atEnd, advance, current and rewind to show what they answer at the end and
 * after a second start.
 */
#include <kest/l10n/ranges.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

TEST(Ranges, EmptyRangeAnswersWithItsValue) {
  Kest::EmptyRange<int> range([] { return 7; });
  EXPECT_TRUE(range.atEnd());
  range.advance();
  range.rewind();
  EXPECT_EQ(range.current(), 7);
  Kest::EmptyRange<int> empty;
  // Without a function there is no value to give, so current() throws.
  EXPECT_THROW(empty.current(), std::bad_function_call);
}

TEST(Ranges, ContainerRangeWalksAgainAfterRewind) {
  const std::vector<int> items = {3, 1, 2};
  Kest::ContainerRange<std::vector<int>> range(items);
  std::vector<int> walked;
  for (int pass = 0; pass < 2; ++pass) {
    for (; !range.atEnd(); range.advance()) {
      walked.push_back(range.current());
    }
    // Without this the second pass would add nothing.
    range.rewind();
  }
  EXPECT_EQ(walked, (std::vector<int>{3, 1, 2, 3, 1, 2}));
}

}  // namespace
