#include <kest/core/authorization.hpp>

#include <boost/beast/core/detail/base64.hpp>

#include <benchmark/benchmark.h>

#include <list>
#include <string>
#include <utility>

namespace {

using Kest::Core::SecurityContext;
using Kest::Core::SecurityContextEntry;

struct BenchHeader : Kest::Transport::Header {
  BenchHeader(std::string n, std::string v) : name_(std::move(n)), value_(std::move(v)) {}
  boost::string_view name() const override { return name_; }
  boost::string_view value() const override { return value_; }
  std::string name_, value_;
};

const BenchHeader& BasicHeader() {
  // "service-account:correct horse battery staple"
  static const BenchHeader header(
      "authorization", "Basic c2VydmljZS1hY2NvdW50OmNvcnJlY3QgaG9yc2UgYmF0dGVyeSBzdGFwbGU=");
  return header;
}

const BenchHeader& BearerHeader() {
  static const BenchHeader header(
      "authorization",
      "Bearer eyJhbGciOiJSUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIiwibmFtZSI6IkpvaG4ifQ.c2lnbmF0dXJl");
  return header;
}

void ParseBasicKest(benchmark::State& state) {
  const BenchHeader& header = BasicHeader();
  for (auto _ : state) {
    std::list<Kest::BaseMessage> messages;
    SecurityContext context = Kest::Core::UserPassCtxExtractor::ExtractFrom(header, messages);
    benchmark::DoNotOptimize(context);
  }
}

// The same product by hand: decode, split at the first ':', store the texts.
void ParseBasicBeast(benchmark::State& state) {
  namespace b64 = boost::beast::detail::base64;
  const BenchHeader& header = BasicHeader();
  for (auto _ : state) {
    const boost::string_view encoded = header.value().substr(6);
    std::string decoded(b64::decoded_size(encoded.size()), '\0');
    decoded.resize(b64::decode(&decoded[0], encoded.data(), encoded.size()).first);
    const std::size_t colon = decoded.find(':');
    SecurityContext context;
    context["schemeId"].base = SecurityContextEntry("com.brenik.kest.std.security.user_pass");
    context["userName"].base = SecurityContextEntry(decoded.substr(0, colon));
    context["password"].base = SecurityContextEntry(decoded.substr(colon + 1));
    benchmark::DoNotOptimize(context);
  }
}

void ParseBearerKest(benchmark::State& state) {
  const BenchHeader& header = BearerHeader();
  for (auto _ : state) {
    std::list<Kest::BaseMessage> messages;
    SecurityContext context = Kest::Core::OAuthCtxExtractor::ExtractFrom(header, messages);
    benchmark::DoNotOptimize(context);
  }
}

void ParseBearerByHand(benchmark::State& state) {
  const BenchHeader& header = BearerHeader();
  for (auto _ : state) {
    const boost::string_view value = header.value();
    SecurityContext context;
    if (value.starts_with("Bearer ")) {
      context["schemeId"].base = SecurityContextEntry("com.brenik.kest.std.security.oauth");
      context["accessToken"].base = SecurityContextEntry(value.substr(7).to_string());
    }
    benchmark::DoNotOptimize(context);
  }
}

}  // namespace

BENCHMARK(ParseBasicKest)->Name("AuthorizationBasic/kest");
BENCHMARK(ParseBasicBeast)->Name("AuthorizationBasic/beast");
BENCHMARK(ParseBearerKest)->Name("AuthorizationBearer/kest");
BENCHMARK(ParseBearerByHand)->Name("AuthorizationBearer/hand");
