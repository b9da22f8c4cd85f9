/*
 * Checks which extra response headers ResponseHelper derives from a method result. A table of
 * results runs through it: absent, output, end-of-stream and empty ones give no header, error
 * results give one that holds an error name. A second test fixes the lifetime rule that the
 * returned views point into the result's own error, so the result must outlive them.
 */
#include <kest/provider/jsonrpc/response_helper.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kest::Core::MethodResult;
using Kest::Data::ErrorValue;
using Kest::Provider::JsonRpc1_1::ResponseHelper;

TEST(ResponseHelper, NamesTheErrorOnly) {
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  // The last row puts CR LF and a second header into the error name. Copied as is, it would end
  // the header line early, so the generic name is expected in its place.
  const struct {
    const char* name;
    std::shared_ptr<const MethodResult> result;
    Pairs headers;
  } rows[] = {
      {"no result", nullptr, {}},
      {"output", MethodResult::GetInstance(Kest::Data::StringValue::GetInstance("x")), {}},
      {"end of stream", MethodResult::GetTerminationInstance(), {}},
      {"neither, not last", MethodResult::GetInstance(nullptr), {}},
      {"error",
       MethodResult::GetErrorInstance(
           ErrorValue::GetInstance("com.brenik.kest.std.errors.unauthorized")),
       {{"kest-error", "com.brenik.kest.std.errors.unauthorized"}}},
      {"error name that would split the response",
       MethodResult::GetErrorInstance(ErrorValue::GetInstance("demo.e\r\nset-cookie: x")),
       {{"kest-error", "com.brenik.kest.std.errors.internal_server_error"}}},
  };
  for (const auto& row : rows) {
    Pairs headers;
    for (const auto& header : ResponseHelper::GetResponseExtraHeaders(row.result)) {
      headers.emplace_back(std::string(header.first), std::string(header.second));
    }
    EXPECT_EQ(headers, row.headers) << row.name;
  }
}

TEST(ResponseHelper, ViewsReferToTheResult) {
  const std::shared_ptr<const ErrorValue> error = ErrorValue::GetInstance("demo.failure");
  const auto result = MethodResult::GetErrorInstance(error);
  const auto headers = ResponseHelper::GetResponseExtraHeaders(result);
  ASSERT_EQ(headers.size(), 1u);
  // Comparing addresses rather than text proves that nothing was copied.
  EXPECT_EQ(headers[0].second.data(), error->name().data());
}

}  // namespace
