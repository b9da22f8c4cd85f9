#pragma once

#include <kest/core/execution_context.hpp>
#include <kest/core/transport_header.hpp>
#include <kest/export.hpp>
#include <kest/foundation/messages.hpp>

#include <list>

namespace Kest {
namespace Core {

// The parsers of an incoming "authorization" header. Each returns a whole new security
// context: on success exactly the entries its scheme's builder writes, on failure an empty
// context and one appended message ("kest.core.extractor" for a header of another name,
// "kest.core.extractor.arg" for a value of the wrong form). They check the form only: the
// provider must still verify the credential. Messages carry fixed texts, never the
// credential. Stateless; safe from any thread.

// The "Bearer " form: an OAuth access token, the rest of the value taken as it stands.
class KEST_API OAuthCtxExtractor {
 public:
  static SecurityContext ExtractFrom(const Transport::Header& header,
                                     std::list<BaseMessage>& messages);
};

// The "Basic " form: Base64 of the user name, ":" and the password. Text that does not
// decode cleanly is refused as a whole; no partly decoded credential is accepted.
class KEST_API UserPassCtxExtractor {
 public:
  static SecurityContext ExtractFrom(const Transport::Header& header,
                                     std::list<BaseMessage>& messages);
};

}  // namespace Core
}  // namespace Kest
