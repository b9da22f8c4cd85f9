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
// at most one result: after a call with a result it empties itself (releasing what its
// function captured), while calls with an empty result, pure progress reports, leave it
// usable. Calling an empty callback, one moved from included, throws
// `std::bad_function_call`. Not thread-safe: one thread at a time calls a callback.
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
  AsyncApiResultCb(const AsyncApiResultCb& other) = default;
  AsyncApiResultCb& operator=(const AsyncApiResultCb& other) = default;
  // Both moves leave `other` empty.
  AsyncApiResultCb(AsyncApiResultCb&& other);
  AsyncApiResultCb& operator=(AsyncApiResultCb&& other);
  ~AsyncApiResultCb();

  // An exception from the function passes through and leaves the callback set.
  void operator()(const std::shared_ptr<const MethodResult>& result, const Progress& progress,
                  Next&& next) const;

  // True while the callback can still be called.
  operator bool() const noexcept { return static_cast<bool>(function_); }

 private:
  // Mutable because delivering a result through the const call empties it.
  mutable Function function_;
};

}  // namespace Core
}  // namespace Kest
