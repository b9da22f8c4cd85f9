#include <kest/adapters/library_bindings.hpp>
#include <kest/core/method_result.hpp>
#include <kest/core/result_callback.hpp>
#include <kest/data/values.hpp>

#include "../support/heap_label.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace {

using Kest::Progress;
using Kest::Core::AsyncApiResultCb;
using Kest::Core::MethodResult;
using kest_test::HeapLabel;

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

ResultPtr AResult() {
  return MethodResult::GetInstance(Kest::Data::StringValue::GetInstance("x"));
}

TEST(AsyncApiResultCbTest, AFunctionMayReleaseTheLastOwnerOfItsCallback) {
  const struct {
    const char* name;
    bool withResult;
    bool throws;
  } cases[] = {
      {"result", true, false},
      {"progress report", false, false},
      {"result, then the function throws", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A pending-call table that drops its entry when the answer arrives.
    std::map<int, std::shared_ptr<AsyncApiResultCb>> pending;
    std::string seen;
    auto captured = HeapLabel();
    const std::weak_ptr<const std::string> watched = captured;
    pending[1] = std::make_shared<AsyncApiResultCb>(
        [&pending, &seen, label = std::move(captured), throws = c.throws](
            const ResultPtr&, const Progress&, AsyncApiResultCb::Next&&) {
          pending.erase(1);
          seen = *label;
          if (throws) {
            throw std::runtime_error("host failure");
          }
        });
    const auto call = [&] {
      (*pending[1])(c.withResult ? AResult() : nullptr, Progress(), NoNext());
    };
    if (c.throws) {
      EXPECT_THROW(call(), std::runtime_error);
    } else {
      call();
    }
    EXPECT_EQ(seen, "a label long enough to live on the heap");
    EXPECT_TRUE(pending.empty());
    // Released with the callback once the call is over.
    EXPECT_TRUE(watched.expired());
  }
}

TEST(AsyncApiResultCbTest, ACallFromInsideTheFunctionFindsTheCallbackEmptyAfterAResult) {
  const struct {
    const char* name;
    bool outerResult;
    bool innerResult;
    bool innerThrows;
    bool setAfter;
  } cases[] = {
      {"result inside a result", true, true, true, false},
      {"progress inside a result", true, false, true, false},
      {"result inside a progress report", false, true, false, false},
      {"progress inside a progress report", false, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<AsyncApiResultCb> callback;
    int calls = 0;
    int results = 0;
    bool innerThrew = false;
    std::string seen;
    callback = std::make_shared<AsyncApiResultCb>(
        [&, innerResult = c.innerResult, label = HeapLabel()](
            const ResultPtr& result, const Progress&, AsyncApiResultCb::Next&&) {
          results += result ? 1 : 0;
          if (calls++ == 0) {
            try {
              (*callback)(innerResult ? AResult() : nullptr, Progress(), NoNext());
            } catch (const std::bad_function_call&) {
              innerThrew = true;
            }
            seen = *label;
          }
        });
    (*callback)(c.outerResult ? AResult() : nullptr, Progress(), NoNext());
    EXPECT_EQ(innerThrew, c.innerThrows);
    EXPECT_EQ(calls, c.innerThrows ? 1 : 2);
    EXPECT_EQ(results, (c.outerResult ? 1 : 0) + (c.innerResult && !c.innerThrows ? 1 : 0));
    EXPECT_EQ(seen, "a label long enough to live on the heap");
    EXPECT_EQ(static_cast<bool>(*callback), c.setAfter);
  }
}

TEST(AsyncApiResultCbTest, AThrowingResultCallGivesTheFunctionBackUnlessReplaced) {
  for (const bool replaced : {false, true}) {
    SCOPED_TRACE(replaced ? "given another function inside" : "left alone inside");
    AsyncApiResultCb callback(AsyncApiResultCb::Function{});
    bool emptyInside = false;
    int replacementCalls = 0;
    callback = AsyncApiResultCb([&, replaced](const ResultPtr&, const Progress&,
                                              AsyncApiResultCb::Next&&) {
      emptyInside = !callback;
      if (replaced) {
        callback = Counting(replacementCalls);
      }
      throw std::runtime_error("host failure");
    });
    EXPECT_THROW(callback(AResult(), Progress(), NoNext()), std::runtime_error);
    EXPECT_TRUE(emptyInside);
    ASSERT_TRUE(callback);
    if (replaced) {
      callback(AResult(), Progress(), NoNext());
      EXPECT_EQ(replacementCalls, 1);
    } else {
      EXPECT_THROW(callback(AResult(), Progress(), NoNext()), std::runtime_error);
    }
  }
}

static_assert(std::is_nothrow_move_constructible<AsyncApiResultCb>::value &&
                  std::is_nothrow_move_assignable<AsyncApiResultCb>::value,
              "moving a callback cannot throw");

TEST(AsyncApiResultCbTest, CopiesHoldTheirOwnFunction) {
  int calls = 0;
  const auto captured = std::make_shared<int>(0);
  const AsyncApiResultCb original = Counting(calls, captured);
  AsyncApiResultCb copy = original;
  AsyncApiResultCb assigned(AsyncApiResultCb::Function{});
  assigned = original;
  EXPECT_EQ(captured.use_count(), 4);

  copy(AResult(), Progress(), NoNext());
  EXPECT_FALSE(copy);
  EXPECT_TRUE(original);
  EXPECT_TRUE(assigned);
  EXPECT_EQ(captured.use_count(), 3);
  // A copy of a callback that delivered its result is empty too.
  EXPECT_FALSE(AsyncApiResultCb(copy));

  assigned(AResult(), Progress(), NoNext());
  original(AResult(), Progress(), NoNext());
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(captured.use_count(), 1);
}

TEST(AsyncApiResultCbTest, ACopyMadeWhileTheFunctionRunsOutlivesTheCall) {
  for (const bool withResult : {false, true}) {
    SCOPED_TRACE(withResult ? "result" : "progress report");
    auto callback = std::make_shared<AsyncApiResultCb>(AsyncApiResultCb::Function{});
    std::shared_ptr<AsyncApiResultCb> copy;
    int calls = 0;
    *callback = AsyncApiResultCb([&, label = HeapLabel()](const ResultPtr&, const Progress&,
                                                      AsyncApiResultCb::Next&&) {
      ++calls;
      if (!copy) {
        copy = std::make_shared<AsyncApiResultCb>(*callback);
        callback.reset();
        EXPECT_EQ(*label, "a label long enough to live on the heap");
      }
    });
    (*callback)(withResult ? AResult() : nullptr, Progress(), NoNext());
    ASSERT_TRUE(copy);
    // Inside a result call the callback reads as empty, and so does its copy.
    ASSERT_EQ(static_cast<bool>(*copy), !withResult);
    if (!withResult) {
      (*copy)(AResult(), Progress(), NoNext());
      EXPECT_FALSE(*copy);
    }
    EXPECT_EQ(calls, withResult ? 1 : 2);
  }
}

TEST(AsyncApiResultCbTest, ACallbackMovedWhileItsFunctionRunsTakesTheFunctionAlong) {
  const struct {
    const char* name;
    bool withResult;
    bool throws;
    bool setAfter;
  } cases[] = {
      {"progress report", false, false, true},
      {"result", true, false, false},
      {"result, then the function throws", true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto callback = std::make_shared<AsyncApiResultCb>(AsyncApiResultCb::Function{});
    AsyncApiResultCb moved(AsyncApiResultCb::Function{});
    auto captured = HeapLabel();
    const std::weak_ptr<const std::string> watched = captured;
    std::string seen;
    *callback = AsyncApiResultCb(
        [&, label = std::move(captured), throws = c.throws](
            const ResultPtr&, const Progress&, AsyncApiResultCb::Next&&) {
          moved = std::move(*callback);
          callback.reset();
          seen = *label;
          if (throws) {
            throw std::runtime_error("host failure");
          }
        });
    const auto call = [&] {
      (*callback)(c.withResult ? AResult() : nullptr, Progress(), NoNext());
    };
    if (c.throws) {
      EXPECT_THROW(call(), std::runtime_error);
    } else {
      call();
    }
    EXPECT_EQ(seen, "a label long enough to live on the heap");
    EXPECT_EQ(static_cast<bool>(moved), c.setAfter);
    EXPECT_EQ(watched.expired(), !c.setAfter);
  }
}

}  // namespace
