#pragma once

#include <kest/adapters/library_bindings.hpp>
#include <kest/core/method_result.hpp>
#include <kest/export.hpp>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Kest {
namespace Core {

// How a method answers: call it with a result and a progress report. A callback delivers
// at most one result: a call with a result takes the function out before running it
// (a call from inside finds the callback empty) and releases it, with what it captured,
// when it returns. Calls with an empty result, pure progress reports, leave it usable.
// The function may release or replace its callback while it runs; it stays alive until
// it returns. Calling an empty callback, one moved from included, throws
// `std::bad_function_call`. Copies hold copies of the function. Not thread-safe: one
// thread at a time calls a callback.
class KEST_API AsyncApiResultCb {
 public:
  // Takes a new callback for the results that follow; the library passes it on untouched.
  using Next = std::function<void(std::shared_ptr<AsyncApiResultCb>)>;
  using Function =
      std::function<void(const std::shared_ptr<const MethodResult>&, const Progress&, Next&&)>;

  template <class F,
            std::enable_if_t<!std::is_same<std::decay_t<F>, AsyncApiResultCb>::value &&
                                 std::is_constructible<Function, F&&>::value,
                             int> = 0>
  AsyncApiResultCb(F&& function) : function_(std::forward<F>(function)) {}
  AsyncApiResultCb(const AsyncApiResultCb& other);
  AsyncApiResultCb& operator=(const AsyncApiResultCb& other);
  // Both moves leave `other` empty.
  AsyncApiResultCb(AsyncApiResultCb&& other) noexcept;
  AsyncApiResultCb& operator=(AsyncApiResultCb&& other) noexcept;
  ~AsyncApiResultCb();

  // An exception from the function passes through; a callback that still holds the
  // function when it throws keeps it (one given another function keeps that one).
  void operator()(const std::shared_ptr<const MethodResult>& result, const Progress& progress,
                  Next&& next) const;

  // True while the callback can still be called.
  operator bool() const noexcept;

 private:
  class Call;

  // Detaches the running call, if any: it no longer hands the function back.
  void LeaveCall() noexcept;

  // While a call runs, the outermost call holds the function and `running_` points to it;
  // otherwise the function is here.
  mutable Function function_;
  mutable Call* running_ = nullptr;
};

}  // namespace Core
}  // namespace Kest
