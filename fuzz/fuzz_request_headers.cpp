// Turns the input into a list of request headers (one a line, name and value split at the
// first ':'), a few of them aimed at the headers the helper knows, and feeds it to the
// request-header helper. The context it fills then goes into the outgoing-header builder
// and its error name into the response headers. Whatever the input, no produced header
// may carry a name that is not a token, a value with a line break or NUL, or a framing,
// routing or credential header taken from runtime data.

#include <kest/core/activation.hpp>
#include <kest/provider/jsonrpc/request_headers.hpp>
#include <kest/provider/jsonrpc/request_helper.hpp>
#include <kest/provider/jsonrpc/response_helper.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "../tests/provider/test_headers.hpp"
#include "detail/fuzz_input.hpp"

namespace {

using Kest::Provider::JsonRpc1_1::RequestHelper;
using Kest::Provider::JsonRpc1_1::ResponseHelper;
using Kest::Provider::JsonRpc1_1::UpdateExecutionCtxHelper;
using Kest::Fuzz::Check;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// A leading byte below the table's size picks a known name, so that the walk reaches
// every rule without the fuzzer having to spell the names.
const char* const kKnownNames[] = {"kest-service",
                                   "kest-operation",
                                   "kest-ctx-opid",
                                   "kest-ctx-",
                                   "accept-language",
                                   "user-agent",
                                   "brenik-api-session-id",
                                   "authorization",
                                   "host",
                                   "x-forwarded-for",
                                   "traceparent",
                                   "x-uberctx-a",
                                   "content-length",
                                   "kest-ctx-$useragent"};
constexpr std::size_t kKnown = sizeof kKnownNames / sizeof kKnownNames[0];

Pairs ParseHeaders(const std::string& text) {
  Pairs pairs;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    std::string line = text.substr(start, end - start);
    const std::size_t colon = line.find(':');
    std::string name = line.substr(0, colon);
    std::string value = colon == std::string::npos ? std::string() : line.substr(colon + 1);
    if (!name.empty() && static_cast<unsigned char>(name[0]) < kKnown) {
      name = kKnownNames[static_cast<unsigned char>(name[0])] + name.substr(1);
    }
    pairs.emplace_back(std::move(name), std::move(value));
    start = end + 1;
  }
  return pairs;
}

bool Token(const std::string& name) {
  if (name.empty()) {
    return false;
  }
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7f ||
        std::string("\"(),/:;<=>?@[\\]{}").find(c) != std::string::npos) {
      return false;
    }
  }
  return true;
}

bool SafeValue(boost::string_view value) {
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\t') || byte == 0x7f) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const Pairs pairs = ParseHeaders(text);
  const auto methodId = Kest::Core::MethodIdentifier::GetInstance("demo.iface", "add");
  const auto context = std::make_shared<Kest::Core::ExecutionContext>();
  const auto range = kest_test::Headers(pairs);
  std::size_t seen = 0;
  UpdateExecutionCtxHelper::Update(
      range, methodId, context,
      {[&](const std::shared_ptr<UpdateExecutionCtxHelper::HeaderRange>& headers,
           const std::shared_ptr<Kest::Core::ExecutionContext>&) {
        for (; !headers->atEnd(); headers->advance()) {
          ++seen;
        }
      }});
  Check(seen == 0 || seen == pairs.size());
  for (const auto& entry : context->applicationContext) {
    Check(entry.second.base.empty());
  }

  const auto activation = Kest::Core::AsyncActivation::GetInstance(context);
  const auto own = RequestHelper::ExtractHeaders(methodId, activation, nullptr);
  Check(own->size() >= 2);
  Check((*own)[0].first == "kest-operation" && (*own)[1].first == "kest-service");
  std::size_t credentials = 0;
  for (std::size_t i = 0; i < own->size(); ++i) {
    const std::string& name = (*own)[i].first;
    Check(Token(name) && SafeValue((*own)[i].second));
    Check(name != "content-length");
    Check(i < 2 || (name != "kest-operation" && name != "kest-service"));
    if (name == "authorization" || name == "brenik-api-session-id") {
      ++credentials;
    }
  }
  Check(credentials <= 1);

  // The input's own pairs as the caller's extra headers: filtered the same way.
  const auto extra = [&pairs](const std::shared_ptr<Kest::Core::AsyncActivation>&) {
    return pairs;
  };
  const auto all = RequestHelper::ExtractHeaders(methodId, activation, extra);
  for (const auto& header : *all) {
    Check(Token(header.first) && SafeValue(header.second));
  }

  const auto result =
      Kest::Core::MethodResult::GetErrorInstance(Kest::Data::ErrorValue::GetInstance(text));
  for (const auto& header : ResponseHelper::GetResponseExtraHeaders(result)) {
    Check(SafeValue(header.second));
  }
  return 0;
}
