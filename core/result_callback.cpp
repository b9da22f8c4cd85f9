#include <kest/core/result_callback.hpp>

namespace Kest {
namespace Core {

// The outermost running call of a callback, on that call's stack. It takes the function
// out of the callback before running it, so that the function outlives a callback it
// releases; calls from inside run the same function through it. When the call ends it
// hands the function back, unless a result was delivered or the callback was destroyed or
// given another function meanwhile: then the function goes with the call.
class AsyncApiResultCb::Call {
 public:
  explicit Call(const AsyncApiResultCb& owner) noexcept
      : owner_(&owner), function_(std::exchange(owner.function_, nullptr)) {
    owner.running_ = this;
  }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;
  ~Call() {
    if (owner_ == nullptr) {
      return;
    }
    owner_->running_ = nullptr;
    if (!taken_) {
      owner_->function_ = std::move(function_);
    }
  }

  void Run(const std::shared_ptr<const MethodResult>& result, const Progress& progress,
           Next&& next) {
    if (!result) {
      function_(result, progress, std::move(next));
      return;
    }
    // Taken before it runs, so that a call from inside finds the callback empty.
    taken_ = true;
    try {
      function_(result, progress, std::move(next));
    } catch (...) {
      // Handed back at the end only while the callback still owns this call.
      taken_ = false;
      throw;
    }
  }

  bool taken() const noexcept { return taken_; }
  // What a copy of the callback holds meanwhile.
  Function Copy() const { return taken_ ? Function() : function_; }
  // `owner` is the callback's new place, or null when it no longer holds this call.
  void OwnedBy(const AsyncApiResultCb* owner) noexcept { owner_ = owner; }

 private:
  // Null once the callback is destroyed or given another function.
  const AsyncApiResultCb* owner_;
  Function function_;
  bool taken_ = false;
};

AsyncApiResultCb::AsyncApiResultCb(const AsyncApiResultCb& other)
    : function_(other.running_ != nullptr ? other.running_->Copy() : other.function_) {}

AsyncApiResultCb& AsyncApiResultCb::operator=(const AsyncApiResultCb& other) {
  return *this = AsyncApiResultCb(other);
}

AsyncApiResultCb::AsyncApiResultCb(AsyncApiResultCb&& other) noexcept
    : function_(std::move(other.function_)), running_(std::exchange(other.running_, nullptr)) {
  other.function_ = nullptr;
  if (running_ != nullptr) {
    running_->OwnedBy(this);
  }
}

AsyncApiResultCb& AsyncApiResultCb::operator=(AsyncApiResultCb&& other) noexcept {
  if (this != &other) {
    LeaveCall();
    function_ = std::move(other.function_);
    other.function_ = nullptr;
    running_ = std::exchange(other.running_, nullptr);
    if (running_ != nullptr) {
      running_->OwnedBy(this);
    }
  }
  return *this;
}

AsyncApiResultCb::~AsyncApiResultCb() {
  LeaveCall();
}

void AsyncApiResultCb::LeaveCall() noexcept {
  if (running_ != nullptr) {
    running_->OwnedBy(nullptr);
    running_ = nullptr;
  }
}

void AsyncApiResultCb::operator()(const std::shared_ptr<const MethodResult>& result,
                                  const Progress& progress, Next&& next) const {
  if (!*this) {
    throw std::bad_function_call();
  }
  // The function may release this callback or call it again: from here on only the
  // call is touched, never this callback.
  if (running_ != nullptr) {
    running_->Run(result, progress, std::move(next));
    return;
  }
  Call call(*this);
  call.Run(result, progress, std::move(next));
}

AsyncApiResultCb::operator bool() const noexcept {
  return running_ != nullptr ? !running_->taken() : static_cast<bool>(function_);
}

}  // namespace Core
}  // namespace Kest
