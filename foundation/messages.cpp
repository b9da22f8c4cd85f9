/*
 * Gives each core message its default text from a constant table that one catalogue macro fills.
 * The constructor stores the id as given and asks the lookup for the text, so an id absent from
 * the table still gets the fallback wording.
 */
#include <kest/foundation/messages.hpp>

#include <boost/utility/string_view.hpp>

#include <cstring>

#include "foundation/detail/message_catalogue.hpp"

namespace Kest {
namespace {

struct CatalogueEntry {
  boost::string_view id;
  const char* english;
};

#define KEST_CATALOGUE_ENTRY(name, id, english) {detail::k##name##Id, english},
const CatalogueEntry kCatalogue[] = {KEST_MESSAGE_CATALOGUE(KEST_CATALOGUE_ENTRY)};
#undef KEST_CATALOGUE_ENTRY

const char kUnknownMessage[] = "Unknown message.";

}  // namespace

Message<CoreTag>::Message(const std::string& message_id) {
  id = message_id;
  default_message = DefaultMessageForId(message_id);
}

std::string Message<CoreTag>::DefaultMessageForId(const std::string& message_id) {
  for (const CatalogueEntry& entry : kCatalogue) {
    // Equal sizes are required first, which keeps memcmp within both texts.
    if (entry.id.size() == message_id.size() &&
        std::memcmp(entry.id.data(), message_id.data(), message_id.size()) == 0) {
      return entry.english;
    }
  }
  return kUnknownMessage;
}

}  // namespace Kest
