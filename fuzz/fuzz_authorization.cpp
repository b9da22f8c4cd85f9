/*
 * Feeds the same bytes as an authorization header value to the user/password parser and then to
 * the OAuth parser. Each result must obey the outcome rule, and a credential that can be written
 * out as a header must survive being parsed again. A broken rule aborts the run.
 */
#include <kest/core/authorization.hpp>
#include <kest/core/security_headers.hpp>

#include <cstdint>
#include <cstdlib>
#include <list>
#include <string>
#include <utility>

namespace {

// Owns both texts, and the accessors return views into them, so a view is good only while the
// header lives.
struct FuzzHeader : Kest::Transport::Header {
  FuzzHeader(std::string n, std::string v) : name_(std::move(n)), value_(std::move(v)) {}
  boost::string_view name() const override { return name_; }
  boost::string_view value() const override { return value_; }
  std::string name_, value_;
};

// A parser either fills the context and says nothing, or empties it and says one thing.
void CheckOutcome(const Kest::Core::SecurityContext& context,
                  const std::list<Kest::BaseMessage>& messages) {
  // Equal flags break the rule: an empty context without a message gives true == true, a filled
  // one with a message false == false.
  if (context.empty() == messages.empty() || messages.size() > 1) std::abort();
}

// A valid outgoing header must parse back into the credential it came from.
template <class Extractor, class Reader, class Parser, class Same>
void RoundTrip(const Kest::Core::SecurityContext& context, Parser parse, Same same) {
  const Extractor extractor(context);
  // Without a valid outgoing header there is nothing to parse back, so the input passes.
  if (!extractor.valid()) return;
  std::list<Kest::BaseMessage> messages;
  const Kest::Core::SecurityContext again =
      parse(FuzzHeader(extractor.headerName(), extractor.headerValue()), messages);
  const Reader before(context);
  const Reader after(again);
  if (!messages.empty() || !after.valid() || !same(before, after)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Kest::Core;
  const FuzzHeader header("authorization", std::string(reinterpret_cast<const char*>(data), size));

  std::list<Kest::BaseMessage> messages;
  const SecurityContext userPass = UserPassCtxExtractor::ExtractFrom(header, messages);
  CheckOutcome(userPass, messages);
  RoundTrip<UserPassSecurityContextHeaderExtractor, UserPassSecurityContextReader>(
      userPass, &UserPassCtxExtractor::ExtractFrom,
      [](const UserPassSecurityContextReader& a, const UserPassSecurityContextReader& b) {
        return a.userName() == b.userName() && a.password() == b.password();
      });

  // The list is shared by both parsers. A message left from the first would make a successful
  // second parse look like a failure with a filled context.
  messages.clear();
  const SecurityContext oauth = OAuthCtxExtractor::ExtractFrom(header, messages);
  CheckOutcome(oauth, messages);
  RoundTrip<OAuthSecurityContextHeaderExtractor, OAuthSecurityContextReader>(
      oauth, &OAuthCtxExtractor::ExtractFrom,
      [](const OAuthSecurityContextReader& a, const OAuthSecurityContextReader& b) {
        return a.accessToken() == b.accessToken();
      });
  return 0;
}
