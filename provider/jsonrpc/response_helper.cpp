#include <kest/provider/jsonrpc/response_helper.hpp>
#include <kest/provider/standard_errors.hpp>

#include "provider/detail/header_checks.hpp"

namespace Kest {
namespace Provider {
namespace JsonRpc1_1 {

ResponseHelper::Headers ResponseHelper::GetResponseExtraHeaders(
    const std::shared_ptr<const Core::MethodResult>& result) {
  Headers headers;
  if (!result) {
    return headers;
  }
  const std::shared_ptr<const Data::ErrorValue> error = result->error();
  if (!error) {
    return headers;
  }
  // A view into the result, which owns the error value.
  const boost::string_view name = error->name();
  headers.emplace_back(
      kestErrorHeader(),
      detail::IsHeaderValue(name) ? name : boost::string_view(StandardErrors::internalServerError));
  return headers;
}

}  // namespace JsonRpc1_1
}  // namespace Provider
}  // namespace Kest
