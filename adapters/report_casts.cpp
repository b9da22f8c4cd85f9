#include <kest/adapters/report_casts.hpp>

namespace Kest {
namespace Data {
namespace detail {
namespace {

constexpr char kInvalidTypeId[] = "kest.data.invalid.type";

}  // namespace

void ReportInvalidType(std::list<BaseMessage>& messages) {
  messages.push_back(Message<CoreTag>(kInvalidTypeId));
}

}  // namespace detail
}  // namespace Data
}  // namespace Kest
