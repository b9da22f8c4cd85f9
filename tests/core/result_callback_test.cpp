/*
 * Tests the callback wrapper through which progress and a result reach a host function. Calls with
 * a null result report progress and may repeat, while delivering a result makes the callback empty
 * and frees its function. An empty callback throws when called, and a function that throws leaves
 * the callback usable. The helpers supply a counting function and an empty continuation.
 */
#include <kest/adapters/library_bindings.hpp>
#include <kest/core/method_result.hpp>
#include <kest/core/result_callback.hpp>
#include <kest/data/values.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

using Kest::Progress;
using Kest::Core::AsyncApiResultCb;
using Kest::Core::MethodResult;

using ResultPtr = std::shared_ptr<const MethodResult>;

// A callback that counts its calls; `captured` is held by its function.
AsyncApiResultCb Counting(int& calls, std::shared_ptr<int> captured = nullptr) {
  // The counter is captured by reference and must outlive the callback. The shared pointer is
  // captured by value, so its use count tells whether the function still exists.
  return AsyncApiResultCb([&calls, captured](const ResultPtr&, const Progress&,
                                             AsyncApiResultCb::Next&&) { ++calls; });
}

AsyncApiResultCb::Next NoNext() {
  return nullptr;
}

TEST(AsyncApiResultCbTest, DeliversProgressFreelyAndOneResult) {
  int calls = 0;
  const auto captured = std::make_shared<int>(0);
  // The callback is const, yet delivering a result empties it, so constness does not mean that its
  // state stays the same.
  const AsyncApiResultCb callback = Counting(calls, captured);
  callback(nullptr, Progress(), NoNext());
  callback(nullptr, Progress(), NoNext());
  EXPECT_EQ(calls, 2);
  ASSERT_TRUE(callback);

  // The termination result runs the function a third time, and after that the callback gives the
  // function up.
  callback(MethodResult::GetTerminationInstance(), Progress(), NoNext());
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(callback);
  // What the function captured is released with it.
  EXPECT_EQ(captured.use_count(), 1);
  // Once used up, the callback refuses even a progress call, and the count stays at 3.
  EXPECT_THROW(callback(nullptr, Progress(), NoNext()), std::bad_function_call);
  EXPECT_EQ(calls, 3);
}

TEST(AsyncApiResultCbTest, EmptyCallbacksThrow) {
  int calls = 0;
  AsyncApiResultCb source = Counting(calls);
  const AsyncApiResultCb moved(std::move(source));
  AsyncApiResultCb assignedFrom = Counting(calls);
  // Starting from an empty function shows that move assignment can fill a callback that had none.
  AsyncApiResultCb assigned(AsyncApiResultCb::Function{});
  assigned = std::move(assignedFrom);

  const struct {
    const char* name;
    // A temporary bound to this reference by the braces lives as long as the array, so the last
    // row is still valid in the loop.
    const AsyncApiResultCb& callback;
  } empties[] = {
      {"moved-from by construction", source},
      {"moved-from by assignment", assignedFrom},
      {"made from an empty function", AsyncApiResultCb(AsyncApiResultCb::Function{})},
  };
  for (const auto& c : empties) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.callback);
    EXPECT_THROW(c.callback(nullptr, Progress(), NoNext()), std::bad_function_call);
  }
  // The functions went to the move targets: each runs once, and the count of 2 also proves that
  // the empty callbacks ran nothing.
  moved(nullptr, Progress(), NoNext());
  assigned(nullptr, Progress(), NoNext());
  EXPECT_EQ(calls, 2);
}

TEST(AsyncApiResultCbTest, AThrowingFunctionKeepsTheCallback) {
  int calls = 0;
  const AsyncApiResultCb callback(
      [&calls](const ResultPtr&, const Progress&, AsyncApiResultCb::Next&&) {
        // Only the first call throws. The function must be released after it returns normally, not
        // before it runs, or the second delivery of the same result would find nothing to call.
        if (++calls == 1) {
          throw std::runtime_error("host failure");
        }
      });
  const auto result = MethodResult::GetTerminationInstance();
  EXPECT_THROW(callback(result, Progress(), NoNext()), std::runtime_error);
  EXPECT_TRUE(callback);
  callback(result, Progress(), NoNext());
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(callback);
}

TEST(AsyncApiResultCbTest, PassesItsArgumentsOn) {
  ResultPtr seen;
  Progress seenProgress;
  bool nextRan = false;
  const AsyncApiResultCb callback([&](const ResultPtr& result, const Progress& progress,
                                      AsyncApiResultCb::Next&& next) {
    seen = result;
    seenProgress = progress;
    // Running the continuation inside the function proves that it arrived callable, not just that
    // something was passed.
    next(nullptr);
  });
  Progress progress;
  // Two different numbers would reveal swapped fields.
  progress.current = 4;
  progress.max = 9;
  const auto result = MethodResult::GetInstance(Kest::Data::IntegerValue::GetInstance(1));
  callback(result, progress, [&nextRan](std::shared_ptr<AsyncApiResultCb>) { nextRan = true; });
  EXPECT_EQ(seen.get(), result.get());
  EXPECT_EQ(seenProgress.current, 4);
  EXPECT_EQ(seenProgress.max, 9);
  EXPECT_TRUE(nextRan);
}

}  // namespace
