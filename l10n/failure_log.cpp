/*
 * Turns the error code of a failed formatting call into one log entry. The code picks the layout:
 * an unsupported locale lists what was requested and what is available, while other failures give
 * the identifier, the chosen locale and the error text.
 */
#include <kest/foundation/strings.hpp>
#include <kest/l10n/l10n_category.hpp>

#include <ostream>

#include "l10n/detail/failure_log.hpp"

namespace Kest {
namespace L10n {
namespace detail {
namespace {

constexpr char kLocaleNotSupported[] = "(L10n)LocaleNotSupported: id=";
constexpr char kRequested[] = ";requested=";
constexpr char kAvailable[] = ";available=";
constexpr char kExtractorFailed[] = "(L10n)MsgExtractor failed for id:";
constexpr char kLocale[] = ",locale:";
constexpr char kError[] = ",error:";

// Control characters as "\xHH".
void WriteEscaped(std::ostream& out, boost::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (const char c : text) {
    // A negative char would pass for a control character; as unsigned, bytes from 0x80 up, such as
    // UTF-8 text, are written unchanged. A newline, 0x0a, splits into the digits 0 and a.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      // Holds no terminating NUL, so sizeof is exactly the four bytes to write.
      const char escaped[] = {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xf]};
      out.write(escaped, sizeof escaped);
    } else {
      out.put(c);
    }
  }
}

void WriteJoined(std::ostream& out, const std::vector<std::string>& names) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i != 0) {
      out.put(',');
    }
    WriteEscaped(out, names[i]);
  }
}

}  // namespace

void LogL10nError(const Localizer& localizer, const std::vector<std::string>& requested,
                  const std::error_code& ec, const std::string& id, boost::string_view chosen) {
  if (!ec || ec == L10nErrc::NoTemplateSource) {
    return;
  }
  const std::shared_ptr<Log::Logger> logger = localizer.logger();
  if (!logger) {
    return;
  }
  // Without a record nothing is formatted. Declared after the logger, it is destroyed while the
  // logger is still held.
  const std::unique_ptr<Log::LogRecord> record = logger->CreateRecord(Log::Debug);
  if (!record) {
    return;
  }
  std::ostream& out = record->stream();
  if (ec == L10nErrc::LocaleNotSupported) {
    out << kLocaleNotSupported;
    WriteEscaped(out, id);
    out << kRequested;
    WriteJoined(out, requested);
    out << kAvailable;
    WriteJoined(out, localizer.availableLocales());
    return;
  }
  out << kExtractorFailed;
  WriteEscaped(out, id);
  out << kLocale;
  WriteEscaped(out, chosen);
  out << kError << StringOfError(ec);
}

}  // namespace detail
}  // namespace L10n
}  // namespace Kest
