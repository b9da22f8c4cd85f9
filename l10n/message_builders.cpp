/*
 * Builds the arguments and messages that a localizer later turns into text. An argument records
 * its kind beside its value, and FormatArgument reads just the fields that kind selects. A builder
 * joins an id and a template, possibly empty, with arguments that may share ownership of further
 * builders, so messages can nest. No template is looked up or filled until formatting, which
 * counts its depth from 0.
 */
#include <kest/l10n/message_builders.hpp>

#include <kest/l10n/localizer.hpp>

#include <charconv>
#include <utility>

#include "data/detail/tree_release.hpp"
#include "l10n/detail/nesting.hpp"

namespace Kest {
namespace {

// Nested builders are owned through arguments, so a message without any has nothing deeper to
// release.
bool HoldsArguments(const NamedMessageBuilder& message) noexcept {
  return !message.namedArguments().empty();
}

bool HoldsArguments(const PositionalMessageBuilder& message) noexcept {
  return !message.positionalArguments().empty();
}

using NamedMessageRelease = Data::detail::TreeRelease<NamedMessageBuilder, &HoldsArguments>;
using PositionalMessageRelease =
    Data::detail::TreeRelease<PositionalMessageBuilder, &HoldsArguments>;

}  // namespace

MsgArgument::MsgArgument(long long value) : integerValue(value), kind(INTEGER) {}

// Without this overload an int would convert equally well to long long and double, and the call
// would be ambiguous.
MsgArgument::MsgArgument(int value) : MsgArgument(static_cast<long long>(value)) {}

MsgArgument::MsgArgument(double value) : doubleValue(value), kind(DOUBLE) {}

MsgArgument::MsgArgument(double value, long long digits)
    : doubleValue(value), precision(digits), kind(DOUBLE) {}

MsgArgument::MsgArgument(std::string value) : stringValue(std::move(value)), kind(STRING) {}

MsgArgument::MsgArgument(const DateTime& value)
    : MsgArgument(value, L10n::DateTimeFormat(L10n::DateTimeFormat::FULL_DATE_TIME)) {}

MsgArgument::MsgArgument(const DateTime& value, L10n::DateTimeFormat format)
    : dateTime(value), dateTimeFormat(std::move(format)), kind(DATE_TIME) {}

// Shares the builder instead of copying it, so later changes made through another owner show when
// the argument is formatted. A null pointer is accepted here and formats as kErrorText.
MsgArgument::MsgArgument(const std::shared_ptr<const NamedMessageBuilder>& message)
    : namedMessage(message), kind(NAMED_MESSAGE) {}

MsgArgument::MsgArgument(const std::shared_ptr<const PositionalMessageBuilder>& message)
    : positionalMessage(message), kind(POSITIONAL_MESSAGE) {}

MsgArgument::MsgArgument(const MsgArgument& other) = default;
MsgArgument& MsgArgument::operator=(const MsgArgument& other) = default;

// The nested builders whose last owners go with this argument are queued, not destroyed in
// place, so chains of any depth, named and positional mixed, end without deep recursion.
MsgArgument::~MsgArgument() {
  // Must happen in the destructor body: the members are destroyed after it, and a last owner
  // dropped there would recurse once per nested level.
  NamedMessageRelease::Release(namedMessage);
  PositionalMessageRelease::Release(positionalMessage);
}

std::string MsgArgument::format(const L10n::Localizer& localizer, const L10n::LocaleSpec& spec,
                                std::error_code& ec) const {
  return L10n::detail::FormatArgument(*this, localizer, spec, ec, 0);
}

// The template serves as the default locale's text; for another chosen locale, or when it is
// empty, formatting asks the localizer by id.
PositionalMessageBuilder::PositionalMessageBuilder(const std::string& id,
                                                   const std::string& messageTemplate,
                                                   std::vector<MsgArgument> arguments)
    : id_(id), messageTemplate_(messageTemplate), arguments_(std::move(arguments)) {}

PositionalMessageBuilder::PositionalMessageBuilder(const PositionalMessageBuilder& other) = default;
PositionalMessageBuilder& PositionalMessageBuilder::operator=(
    const PositionalMessageBuilder& other) = default;
PositionalMessageBuilder::~PositionalMessageBuilder() = default;

NamedMessageBuilder::NamedMessageBuilder(const std::string& id) : id_(id) {}

NamedMessageBuilder::NamedMessageBuilder(const std::string& id, const std::string& messageTemplate)
    : id_(id), messageTemplate_(messageTemplate) {}

// Names each argument by its position, so the third answers to "{3}". Byte-wise order puts "10"
// before "2", hence the NumericNameOrder sort when a template with "{}" falls back to filling by
// position.
NamedMessageBuilder::NamedMessageBuilder(const PositionalMessageBuilder& message)
    : id_(message.id()), messageTemplate_(message.messageTemplate()) {
  std::size_t position = 1;
  for (const MsgArgument& argument : message.positionalArguments()) {
    // A 64-bit position has at most 20 digits, so the conversion cannot run out of room. No
    // terminator is written; the string is built from the end pointer.
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, position++);
    arguments_.emplace(std::string(digits, written.ptr), argument);
  }
}

NamedMessageBuilder::NamedMessageBuilder(const NamedMessageBuilder& other) = default;
NamedMessageBuilder::NamedMessageBuilder(NamedMessageBuilder&& other) noexcept = default;
NamedMessageBuilder& NamedMessageBuilder::operator=(const NamedMessageBuilder& other) = default;
NamedMessageBuilder& NamedMessageBuilder::operator=(NamedMessageBuilder&& other) noexcept = default;
NamedMessageBuilder::~NamedMessageBuilder() = default;

std::shared_ptr<NamedMessageBuilder> NamedMessageBuilder::GetInstance(const std::string& id) {
  return std::make_shared<NamedMessageBuilder>(id);
}

// The first value for a name wins: emplace leaves an existing entry alone, so adding "n" as 1 and
// then as 2 formats 1. The name is copied, so the view may end after the call. Chaining yields a
// plain reference, so a pointer from GetInstance must be kept separately.
NamedMessageBuilder& NamedMessageBuilder::Add(boost::string_view name, MsgArgument argument) {
  arguments_.emplace(std::string(name), std::move(argument));
  return *this;
}

NamedMessageBuilder& NamedMessageBuilder::put(boost::string_view name, const std::string& value) {
  return Add(name, MsgArgument(value));
}

NamedMessageBuilder& NamedMessageBuilder::put(boost::string_view name, long long value) {
  return Add(name, MsgArgument(value));
}

NamedMessageBuilder& NamedMessageBuilder::put(boost::string_view name, int value) {
  return Add(name, MsgArgument(value));
}

NamedMessageBuilder& NamedMessageBuilder::put(boost::string_view name, double value) {
  return Add(name, MsgArgument(value));
}

NamedMessageBuilder& NamedMessageBuilder::put(boost::string_view name, double value,
                                              long long precision) {
  return Add(name, MsgArgument(value, precision));
}

NamedMessageBuilder& NamedMessageBuilder::put(boost::string_view name, const DateTime& value) {
  return Add(name, MsgArgument(value));
}

NamedMessageBuilder& NamedMessageBuilder::put(boost::string_view name, const DateTime& value,
                                              L10n::DateTimeFormat format) {
  return Add(name, MsgArgument(value, std::move(format)));
}

}  // namespace Kest
