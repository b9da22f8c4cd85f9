#include <kest/adapters/report_casts.hpp>

#include "foundation/detail/message_catalogue.hpp"

namespace Kest {
namespace Data {
namespace detail {

void ReportInvalidType(std::list<BaseMessage>& messages) {
  messages.push_back(Message<CoreTag>(Kest::detail::kInvalidTypeId));
}

}  // namespace detail
}  // namespace Data
}  // namespace Kest
