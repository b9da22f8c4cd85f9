/*
 * Makes the results of a method call and prints them. Three factories decide which of output,
 * error and the last flag are set, and ToString() tells the kinds apart by the two pointers, not
 * by the flag.
 */
#include <kest/core/method_result.hpp>

#include <kest/foundation/format.hpp>

namespace Kest {
namespace Core {

namespace {
constexpr const char kFailTemplate[] = "MR [FAIL] Error: {1}";
constexpr const char kSuccessTemplate[] = "MR [SUCCESS] Output: {1}";
constexpr const char kStreamEndText[] = "MR [SUCCESS] Stream Terminal Result";
}  // namespace

MethodResult::MethodResult(Passkey<MethodResult>,
                           const std::shared_ptr<const Data::DataValue>& output,
                           const std::shared_ptr<const Data::ErrorValue>& error, bool isLast)
    : output_(output), error_(error), isLast_(isLast) {}

MethodResult::~MethodResult() = default;

// The last flag stays false, as further outputs may follow. A null output is accepted here but
// prints like the end of a stream.
std::shared_ptr<const MethodResult> MethodResult::GetInstance(
    const std::shared_ptr<const Data::DataValue>& output) {
  return std::make_shared<const MethodResult>(Passkey<MethodResult>(), output, nullptr, false);
}

// An error also ends the sequence, so it carries the last flag.
std::shared_ptr<const MethodResult> MethodResult::GetErrorInstance(
    const std::shared_ptr<const Data::ErrorValue>& error) {
  return std::make_shared<const MethodResult>(Passkey<MethodResult>(), nullptr, error, true);
}

// Has neither output nor error; the flag alone marks the end.
std::shared_ptr<const MethodResult> MethodResult::GetTerminationInstance() {
  return std::make_shared<const MethodResult>(Passkey<MethodResult>(), nullptr, nullptr, true);
}

std::string MethodResult::ToString() const {
  if (error_) {
    return FormatString(kFailTemplate, error_->ToString());
  }
  if (output_) {
    return FormatString(kSuccessTemplate, output_->ToString());
  }
  return kStreamEndText;
}

}  // namespace Core
}  // namespace Kest
