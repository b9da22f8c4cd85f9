#include <kest/l10n/ranges.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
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

TEST(Ranges, EmptyRangeValueMayReplaceItselfWhileItRuns) {
  const auto token = std::make_shared<std::string>("pending");
  const std::function<std::string()> replacement = [] { return std::string("next"); };
  const struct {
    const char* name;
    std::function<std::string()> after;
  } rows[] = {{"clears itself", nullptr}, {"replaces itself", replacement}};
  for (const auto& row : rows) {
    Kest::EmptyRange<std::string> range;
    range.emptyValue = [&range, token, after = row.after] {
      range.emptyValue = after;
      return *token;
    };
    EXPECT_EQ(range.current(), "pending") << row.name;
    if (row.after) {
      EXPECT_EQ(range.current(), "next") << row.name;
    } else {
      EXPECT_THROW(range.current(), std::bad_function_call) << row.name;
    }
  }
}

TEST(Ranges, ContainerRangeWithoutAContainerHasNoElements) {
  const std::vector<int> items = {1};
  Kest::ContainerRange<std::vector<int>> range(items);
  range.container = nullptr;
  EXPECT_TRUE(range.atEnd());
  range.rewind();
  EXPECT_TRUE(range.atEnd());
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
