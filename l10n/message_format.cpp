#include <kest/foundation/format.hpp>
#include <kest/l10n/l10n_category.hpp>
#include <kest/l10n/locale_spec.hpp>
#include <kest/l10n/localization_bundle.hpp>
#include <kest/l10n/localizer.hpp>
#include <kest/l10n/map_values_range.hpp>
#include <kest/l10n/message_builders.hpp>

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "l10n/detail/failure_log.hpp"
#include "l10n/detail/nesting.hpp"
#include "l10n/detail/stored_template.hpp"

namespace Kest {
namespace L10n {
namespace detail {
namespace {

// Arguments up to this count reach the brace formatter from the stack.
constexpr std::size_t kStackArguments = 32;
// Up to this many named arguments a placeholder's text is found by a scan.
constexpr std::size_t kLinearSearchArguments = 8;

// An argument's text for the named substitution. A string argument, and a date-time
// through the default formatter (which gives the value's own ISO 8601 text), are viewed
// where they are instead of copied (the FormatMessage benchmark row); other texts are owned.
class ArgumentText {
 public:
  explicit ArgumentText(boost::string_view borrowed) : borrowed_(borrowed), isBorrowed_(true) {}
  explicit ArgumentText(std::string&& owned) : owned_(std::move(owned)) {}

  boost::string_view view() const { return isBorrowed_ ? borrowed_ : boost::string_view(owned_); }

 private:
  std::string owned_;
  boost::string_view borrowed_;
  bool isBorrowed_ = false;
};

// Argument texts by name, in the byte-wise order of the message's own argument map; held
// inline for typical argument counts (the FormatMessage benchmark row).
using NamedTexts = boost::container::small_vector<std::pair<boost::string_view, ArgumentText>, 8>;

// The runs of template text and argument texts that make up a named substitution's output,
// joined once their total length is known (the FormatMessage benchmark row).
using Pieces = boost::container::small_vector<boost::string_view, 16>;

// The next "{" and the next "}" of a template, each searched again only once passed.
class BraceFinder {
 public:
  explicit BraceFinder(boost::string_view text)
      : text_(text), open_(Find('{', 0)), close_(Find('}', 0)) {}

  // The position of the next brace at or after `pos`, or the size.
  std::size_t Next(std::size_t pos) {
    if (open_ < pos) {
      open_ = Find('{', pos);
    }
    if (close_ < pos) {
      close_ = Find('}', pos);
    }
    return std::min(open_, close_);
  }

  // The position of the next "}" at or after `pos`, or the size.
  std::size_t NextClose(std::size_t pos) {
    if (close_ < pos) {
      close_ = Find('}', pos);
    }
    return close_;
  }

 private:
  std::size_t Find(char brace, std::size_t pos) const {
    const void* found = std::memchr(text_.data() + pos, brace, text_.size() - pos);
    return found == nullptr ? text_.size() : static_cast<const char*>(found) - text_.data();
  }

  boost::string_view text_;
  std::size_t open_;
  std::size_t close_;
};

const std::string& TextOf(const std::string& text) { return text; }
const std::string& TextOf(const std::pair<boost::string_view, std::string>& entry) {
  return entry.second;
}

// The brace formatter over the texts in order, given by pointer, not copied.
template <class Texts>
std::string FillByPosition(boost::string_view tmpl, const Texts& texts, std::error_code& ec) {
  const std::size_t count = texts.size();
  FormatArg onStack[kStackArguments];
  std::vector<FormatArg> onHeap;
  FormatArg* args = onStack;
  if (count > kStackArguments) {
    onHeap.resize(count);
    args = onHeap.data();
  }
  std::size_t index = 0;
  for (const auto& text : texts) {
    args[index++] = MakeFormatArg(TextOf(text));
  }
  return FormatTemplateToString(tmpl, args, count, ec);
}

// Byte-wise equality in a plain loop: names are short, shorter than what a memcmp call
// pays for (the FormatMessage benchmark row).
bool SameName(boost::string_view a, boost::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) {
      return false;
    }
  }
  return true;
}

const ArgumentText* FindText(const NamedTexts& texts, boost::string_view name) {
  // Few arguments: a scan that compares lengths first beats the ordered search.
  if (texts.size() <= kLinearSearchArguments) {
    for (const auto& entry : texts) {
      if (SameName(entry.first, name)) {
        return &entry.second;
      }
    }
    return nullptr;
  }
  const auto found = std::lower_bound(texts.begin(), texts.end(), name,
                                      [](const NamedTexts::value_type& entry,
                                         boost::string_view key) { return entry.first < key; });
  return found != texts.end() && found->first == name ? &found->second : nullptr;
}

// "{name}" placeholders, "{{" and "}}" for braces. An empty or unknown name stores its
// FormatError and gives the template unchanged.
std::string SubstituteNames(boost::string_view tmpl, const NamedTexts& texts, std::error_code& ec) {
  Pieces pieces;
  std::size_t total = 0;
  const auto add = [&pieces, &total](boost::string_view piece) {
    pieces.push_back(piece);
    total += piece.size();
  };
  BraceFinder braces(tmpl);
  std::size_t pos = 0;
  while (pos < tmpl.size()) {
    const std::size_t brace = braces.Next(pos);
    if (brace > pos) {
      add(tmpl.substr(pos, brace - pos));
      pos = brace;
      continue;
    }
    const char c = tmpl[pos];
    if (pos + 1 < tmpl.size() && tmpl[pos + 1] == c) {
      add(tmpl.substr(pos, 1));
      pos += 2;
      continue;
    }
    // An unclosed "{" and a lone "}" name the whole rest of the template.
    const std::size_t close = c == '{' ? braces.NextClose(pos + 1) : tmpl.size();
    const boost::string_view name = tmpl.substr(pos + 1, close - pos - 1);
    pos = close + 1;
    if (name.empty()) {
      ec = make_error_code(FormatError::EmptyNamedSpecifier);
      return std::string(tmpl);
    }
    const ArgumentText* text = FindText(texts, name);
    if (text == nullptr) {
      ec = make_error_code(FormatError::NamedArgumentNotFound);
      return std::string(tmpl);
    }
    add(text->view());
  }
  std::string out(total, '\0');
  char* at = &out[0];
  for (const boost::string_view piece : pieces) {
    at = std::copy(piece.begin(), piece.end(), at);
  }
  return out;
}

std::string Substitute(const Localizer& localizer, const PositionalMessageBuilder& message,
                       boost::string_view tmpl, const LocaleSpec& spec, std::error_code& ec,
                       unsigned depth) {
  std::vector<std::string> texts;
  texts.reserve(message.positionalArguments().size());
  for (const MsgArgument& argument : message.positionalArguments()) {
    texts.push_back(FormatArgument(argument, localizer, spec, ec, depth));
  }
  return FillByPosition(tmpl, texts, ec);
}

// Whether `formatter` holds exactly the library's default `fallback`.
template <class Signature, class Function>
bool HoldsDefault(const std::function<Signature>& formatter, Function* fallback) {
  Function* const* held = formatter.template target<Function*>();
  return held != nullptr && *held == fallback;
}

ArgumentText NamedText(const MsgArgument& argument, const Localizer& localizer,
                       const LocaleSpec& spec, std::error_code& ec, unsigned depth) {
  if (argument.kind == MsgArgument::STRING) {
    return ArgumentText(boost::string_view(argument.stringValue));
  }
  if (argument.kind == MsgArgument::DATE_TIME &&
      HoldsDefault(localizer.argumentFormatter().dateTimeFormatter, &DefaultDateTimeFormatter)) {
    return ArgumentText(boost::string_view(argument.dateTime.value()));
  }
  return ArgumentText(FormatArgument(argument, localizer, spec, ec, depth));
}

std::string Substitute(const Localizer& localizer, const NamedMessageBuilder& message,
                       boost::string_view tmpl, const LocaleSpec& spec, std::error_code& ec,
                       unsigned depth) {
  NamedTexts texts;
  texts.reserve(message.namedArguments().size());
  for (const auto& argument : message.namedArguments()) {
    texts.emplace_back(argument.first, NamedText(argument.second, localizer, spec, ec, depth));
  }
  // Only this substitution's own outcome selects the positional fallback.
  std::error_code named;
  std::string result = SubstituteNames(tmpl, texts, named);
  if (!named) {
    return result;
  }
  ec = named;
  if (named != FormatError::EmptyNamedSpecifier) {
    return result;
  }
  std::map<boost::string_view, std::string> byName;
  for (const auto& entry : texts) {
    byName.emplace(entry.first, std::string(entry.second.view()));
  }
  const MapValuesCustomSortRange<boost::string_view, std::string> sorted(byName, &NumericNameOrder);
  return FillByPosition(tmpl, sorted.entries(), ec);
}

// A template source that is a bundle is read in place when its tables hold the template of
// the chosen locale (the FormatMessage benchmark row); true with `tmpl` viewing `stored` then.
bool FetchStored(const Localizer& localizer, const std::string& id, const std::string& chosen,
                 TemplateBuffer& stored, boost::string_view& tmpl) {
  if (chosen.empty()) {
    return false;
  }
  const auto* bundle = localizer.messageTemplateCb().target<LocalizationBundle>();
  if (bundle == nullptr || !CopyStoredTemplate(*bundle, id, chosen, stored)) {
    return false;
  }
  tmpl = boost::string_view(stored.data(), stored.size());
  return true;
}

// Chooses the locale and the template, then substitutes. The template step runs on a code
// of its own, so a code left by an earlier message cannot end this one early.
template <class Message>
std::string Render(const Localizer& localizer, const Message& message, const LocaleSpec& spec,
                   std::error_code& ec, unsigned depth) {
  const std::string chosen =
      LocaleHelpers::Lookup(spec.messageLocales, localizer.availableLocales());
  boost::string_view locale = chosen;
  if (chosen.empty()) {
    ec = make_error_code(L10nErrc::LocaleNotSupported);
    locale = LocaleHelpers::defaultLocale();
  }
  TemplateBuffer stored;
  std::string fetched;
  boost::string_view tmpl = message.messageTemplate();
  if (tmpl.empty() || locale != LocaleHelpers::defaultLocale()) {
    if (!FetchStored(localizer, message.id(), chosen, stored, tmpl)) {
      std::error_code step;
      fetched = localizer.messageTemplateCb()(message.id(), locale, step);
      tmpl = fetched;
      if (step) {
        ec = step;
      }
      if (step && (step == L10nErrc::NoTemplateSource || step == L10nErrc::UnknownMessageId)) {
        std::string early = step == L10nErrc::UnknownMessageId ? message.id() : std::string();
        LogL10nError(localizer, spec.messageLocales, ec, message.id(), chosen);
        return early;
      }
    }
  }
  std::string result = Substitute(localizer, message, tmpl, spec, ec, depth);
  LogL10nError(localizer, spec.messageLocales, ec, message.id(), chosen);
  return result;
}

}  // namespace

std::string FormatMessage(const Localizer& localizer, const NamedMessageBuilder& message,
                          const LocaleSpec& spec, std::error_code& ec, unsigned depth) {
  return Render(localizer, message, spec, ec, depth);
}

std::string FormatMessage(const Localizer& localizer, const PositionalMessageBuilder& message,
                          const LocaleSpec& spec, std::error_code& ec, unsigned depth) {
  return Render(localizer, message, spec, ec, depth);
}

std::string FormatArgument(const MsgArgument& argument, const Localizer& localizer,
                           const LocaleSpec& spec, std::error_code& ec, unsigned depth) {
  switch (argument.kind) {
    case MsgArgument::INTEGER:
      return localizer(argument.integerValue, spec, ec);
    case MsgArgument::DOUBLE:
      return localizer(argument.doubleValue, argument.precision, spec, ec);
    case MsgArgument::STRING:
      return argument.stringValue;
    case MsgArgument::DATE_TIME:
      return localizer(argument.dateTime, argument.dateTimeFormat, spec, ec);
    case MsgArgument::NAMED_MESSAGE:
      if (argument.namedMessage && depth < kMaxNesting) {
        return FormatMessage(localizer, *argument.namedMessage, spec, ec, depth + 1);
      }
      break;
    case MsgArgument::POSITIONAL_MESSAGE:
      if (argument.positionalMessage && depth < kMaxNesting) {
        return FormatMessage(localizer, *argument.positionalMessage, spec, ec, depth + 1);
      }
      break;
  }
  return kErrorText;
}

}  // namespace detail

std::string Localizer::formatString(const NamedMessageBuilder& message, const LocaleSpec& spec,
                                    std::error_code& ec) const {
  return detail::FormatMessage(*this, message, spec, ec, 0);
}

std::string Localizer::formatString(const PositionalMessageBuilder& message, const LocaleSpec& spec,
                                    std::error_code& ec) const {
  return detail::FormatMessage(*this, message, spec, ec, 0);
}

}  // namespace L10n
}  // namespace Kest
