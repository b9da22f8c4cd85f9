#include <kest/core/result_callback.hpp>

namespace Kest {
namespace Core {

// Where a callback keeps its function. A running call holds the slot and the function
// itself, so neither depends on the callback object while the function runs.
struct AsyncApiResultCb::Slot {
  std::shared_ptr<const Function> function;
};

std::shared_ptr<AsyncApiResultCb::Slot> AsyncApiResultCb::Hold(Function function) {
  if (!function) {
    return nullptr;
  }
  return std::make_shared<Slot>(Slot{std::make_shared<const Function>(std::move(function))});
}

AsyncApiResultCb::AsyncApiResultCb(const AsyncApiResultCb& other)
    : slot_(other ? Hold(*other.slot_->function) : nullptr) {}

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
  // slot and the function are touched, through owners of this call.
  const std::shared_ptr<Slot> slot = slot_;
  if (!result) {
    const std::shared_ptr<const Function> function = slot->function;
    (*function)(result, progress, std::move(next));
    return;
  }
  // Taken out before it runs, so that a call from inside finds the callback empty.
  const std::shared_ptr<const Function> function = std::move(slot->function);
  try {
    (*function)(result, progress, std::move(next));
  } catch (...) {
    // Lands in the callback only while it still owns the slot: not once it is
    // destroyed or given another function.
    slot->function = function;
    throw;
  }
}

AsyncApiResultCb::operator bool() const noexcept {
  return slot_ && slot_->function;
}

}  // namespace Core
}  // namespace Kest
