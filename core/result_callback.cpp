#include <kest/core/result_callback.hpp>

namespace Kest {
namespace Core {

// Where a callback keeps its function, in the one allocation a callback makes. A callback
// owns one slot; copies and assignments make or take other slots, never change this one.
// Running calls hold the slot, so the function lives while any of them runs it.
struct AsyncApiResultCb::Slot {
  explicit Slot(Function held) : function(std::move(held)) {}

  Function function;
  // Set by a result call: the callback reads as empty, and the function goes once no call
  // runs it any longer.
  bool taken = false;
  int running = 0;

  // One call's hold on the slot.
  class Call;
};

class AsyncApiResultCb::Slot::Call {
 public:
  explicit Call(std::shared_ptr<Slot> slot) noexcept : slot_(std::move(slot)) {
    ++slot_->running;
  }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;
  ~Call() {
    if (--slot_->running == 0 && slot_->taken) {
      // Moved out first, so that what its captures' destructors do finds the slot empty.
      const Function released = std::move(slot_->function);
      slot_->function = nullptr;
    }
  }

  Slot& slot() const noexcept { return *slot_; }

 private:
  const std::shared_ptr<Slot> slot_;
};

std::shared_ptr<AsyncApiResultCb::Slot> AsyncApiResultCb::Hold(Function function) {
  if (!function) {
    return nullptr;
  }
  return std::make_shared<Slot>(std::move(function));
}

AsyncApiResultCb::AsyncApiResultCb(const AsyncApiResultCb& other)
    : slot_(other ? Hold(other.slot_->function) : nullptr) {}

AsyncApiResultCb& AsyncApiResultCb::operator=(const AsyncApiResultCb& other) {
  return *this = AsyncApiResultCb(other);
}

AsyncApiResultCb::AsyncApiResultCb(AsyncApiResultCb&& other) noexcept = default;
AsyncApiResultCb& AsyncApiResultCb::operator=(AsyncApiResultCb&& other) noexcept = default;
AsyncApiResultCb::~AsyncApiResultCb() = default;

void AsyncApiResultCb::operator()(const std::shared_ptr<const MethodResult>& result,
                                  const Progress& progress, Next&& next) const {
  if (!*this) {
    throw std::bad_function_call();
  }
  // The function may release this callback or call it again: from here on only the
  // slot is touched, through this call's hold on it.
  const Slot::Call call(slot_);
  Slot& slot = call.slot();
  if (!result) {
    slot.function(result, progress, std::move(next));
    return;
  }
  // Taken before it runs, so that a call from inside finds the callback empty.
  slot.taken = true;
  try {
    slot.function(result, progress, std::move(next));
  } catch (...) {
    // Lands in the callback only while it still owns the slot: not once it is
    // destroyed or given another function.
    slot.taken = false;
    throw;
  }
}

AsyncApiResultCb::operator bool() const noexcept {
  return slot_ && !slot_->taken;
}

}  // namespace Core
}  // namespace Kest
