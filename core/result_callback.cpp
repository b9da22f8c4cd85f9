#include <kest/core/result_callback.hpp>

namespace Kest {
namespace Core {

AsyncApiResultCb::AsyncApiResultCb(AsyncApiResultCb&& other)
    : function_(std::move(other.function_)) {
  // A moved-from std::function is only "valid but unspecified"; make it empty for sure.
  other.function_ = nullptr;
}

AsyncApiResultCb& AsyncApiResultCb::operator=(AsyncApiResultCb&& other) {
  if (this != &other) {
    function_ = std::move(other.function_);
    other.function_ = nullptr;
  }
  return *this;
}

AsyncApiResultCb::~AsyncApiResultCb() = default;

void AsyncApiResultCb::operator()(const std::shared_ptr<const MethodResult>& result,
                                  const Progress& progress, Next&& next) const {
  if (!function_) {
    throw std::bad_function_call();
  }
  function_(result, progress, std::move(next));
  if (result) {
    function_ = nullptr;
  }
}

}  // namespace Core
}  // namespace Kest
