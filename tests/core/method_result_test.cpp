#include <kest/core/method_result.hpp>
#include <kest/data/values.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Kest::Core::MethodResult;
using namespace Kest::Data;

TEST(MethodResultTest, FactoriesGiveTheThreeShapes) {
  const auto output = IntegerValue::GetInstance(7);
  const auto error = ErrorValue::GetInstance("com.brenik.kest.std.errors.invalid_argument");
  const struct {
    const char* name;
    std::shared_ptr<const MethodResult> result;
    bool hasOutput;
    bool hasError;
    bool isLast;
    bool success;
    std::string text;
  } cases[] = {
      {"output", MethodResult::GetInstance(output), true, false, false, true,
       "MR [SUCCESS] Output: " + output->ToString()},
      {"error", MethodResult::GetErrorInstance(error), false, true, true, false,
       "MR [FAIL] Error: " + error->ToString()},
      {"termination", MethodResult::GetTerminationInstance(), false, false, true, false,
       "MR [SUCCESS] Stream Terminal Result"},
      // Not checked by the factory: reads like the end of a stream but is not last.
      {"empty output", MethodResult::GetInstance(nullptr), false, false, false, false,
       "MR [SUCCESS] Stream Terminal Result"},
      {"empty error", MethodResult::GetErrorInstance(nullptr), false, false, true, false,
       "MR [SUCCESS] Stream Terminal Result"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(static_cast<bool>(c.result->output()), c.hasOutput);
    EXPECT_EQ(static_cast<bool>(c.result->error()), c.hasError);
    EXPECT_EQ(c.result->isLast(), c.isLast);
    EXPECT_EQ(c.result->success(), c.success);
    EXPECT_EQ(c.result->ToString(), c.text);
  }
}

TEST(MethodResultTest, ResultsShareTheirValuesAndCopiesKeepAllMembers) {
  const auto error = ErrorValue::GetInstance("e");
  const auto result = MethodResult::GetErrorInstance(error);
  EXPECT_EQ(result->error().get(), error.get());

  // The source result is a temporary that is gone after this statement, so the copy has to keep
  // the value alive itself.
  const MethodResult copy(*MethodResult::GetInstance(StringValue::GetInstance("x")));
  // It starts as an error result, last and without output, so each check below would fail if the
  // assignment left the matching member behind.
  MethodResult assigned(*result);
  assigned = copy;
  EXPECT_FALSE(assigned.isLast());
  EXPECT_TRUE(assigned.success());
  EXPECT_EQ(assigned.output().get(), copy.output().get());
}

}  // namespace
