#pragma once

#include <kest/core/method_result.hpp>
#include <kest/export.hpp>

#include <boost/utility/string_view.hpp>

#include <memory>
#include <utility>
#include <vector>

namespace Kest {
namespace Provider {
namespace JsonRpc1_1 {

// The extra JSON-RPC 1.1 response headers of a finished call: the error's name when the
// call failed. Stateless.
class KEST_API ResponseHelper {
 public:
  using Headers = std::vector<std::pair<boost::string_view, boost::string_view>>;

  static boost::string_view kestErrorHeader() { return "kest-error"; }

  // ("kest-error", the error value's name) for an error result, nothing otherwise. A name
  // that cannot stand in a header gives the internal-server-error name instead. The views
  // refer to the result, which the caller keeps while using them.
  static Headers GetResponseExtraHeaders(const std::shared_ptr<const Core::MethodResult>& result);
};

}  // namespace JsonRpc1_1
}  // namespace Provider
}  // namespace Kest
