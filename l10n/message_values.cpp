/*
 * Turns localizable messages and their arguments into data values. `MessageValue` builds the
 * message structure for both builder types, and overloads of `ArgsValue` and `ParamsValue` pick
 * what each type contributes: positional arguments become formatted strings, named ones become
 * typed parameters. Typed parameters are made by a recursion from `ParamsValue` through
 * `ParamValue` and `NestedLocalizableMessageToDataValue` back to `ParamsValue`, with `depth`
 * counted along the way to bound it. One `ec` is handed through all the steps, so their order
 * decides which fields an error can affect. `MsgArgument::ToDataValue` enters the same recursion
 * for a single argument.
 */
#include <kest/l10n/message_helpers.hpp>

#include <kest/adapters/native_to_value.hpp>
#include <kest/data/map_entry.hpp>
#include <kest/data/values.hpp>
#include <kest/foundation/date_time.hpp>

#include <list>
#include <memory>
#include <string>
#include <utility>

#include "data/detail/message_values.hpp"
#include "l10n/detail/nesting.hpp"

namespace Kest {
namespace L10n {
namespace {

using Data::DataValue;
using Data::ListValue;
using Data::OptionalValue;
using Data::StructValue;

// Fields of the message structure beyond the three the data model writes.
constexpr char kLocalizedField[] = "localized";
constexpr char kParamsField[] = "params";

// One argument's typed form, one optional field per kind.
constexpr char kParamStructName[] = "com.brenik.kest.std.localization_param";
constexpr char kStringParam[] = "s";
constexpr char kDateTimeParam[] = "dt";
constexpr char kIntegerParam[] = "i";
constexpr char kDoubleParam[] = "d";
constexpr char kNestedParam[] = "l";
constexpr char kFormatParam[] = "format";
constexpr char kPrecisionParam[] = "precision";

constexpr char kNestedStructName[] = "com.brenik.kest.std.nested_localizable_message";
constexpr char kNestedIdField[] = "id";

// Wraps a value as a set optional. Together with `Unset` this lets a structure carry each optional
// field explicitly, present or not.
std::shared_ptr<const DataValue> Set(const std::shared_ptr<const DataValue>& value) {
  return OptionalValue::GetInstance(value);
}

std::shared_ptr<const DataValue> Unset() { return OptionalValue::GetInstance(); }

// The date-time as the string value that date-times travel in, made by the adapters; a
// date-time always converts, so there is nothing to report.
std::shared_ptr<const DataValue> DateTimeValue(const DateTime& value) {
  std::shared_ptr<const DataValue> converted;
  std::list<BaseMessage> unreported;
  Data::AdaptDateTimeWithDefaultLocalizer(&value, &converted, unreported);
  return converted;
}

// Declared ahead of its definition because it and `ParamsValue` call each other through nested
// messages.
std::shared_ptr<const DataValue> ParamValue(const MsgArgument& argument, const Localizer& localizer,
                                            const LocaleSpec& spec, std::error_code& ec,
                                            unsigned depth);

// "params": one "map-entry" per argument in name order; unset without arguments.
std::shared_ptr<const DataValue> ParamsValue(const NamedMessageBuilder& message,
                                             const Localizer& localizer, const LocaleSpec& spec,
                                             std::error_code& ec, unsigned depth) {
  if (message.namedArguments().empty()) {
    return Unset();
  }
  // The map kind marks this list of entries as a map that came from native code, rather than a
  // plain list of structures.
  const auto list = ListValue::GetInstance(ListValue::Kind::NativeMap);
  for (const auto& argument : message.namedArguments()) {
    const auto entry = StructValue::GetInstance(Data::kMapEntryName);
    entry->SetField(Data::kMapEntryKeyField, Data::StringValue::GetInstance(argument.first));
    // Every argument of one message gets the same `depth`; only stepping into a nested message
    // raises it.
    entry->SetField(Data::kMapEntryValueField,
                    ParamValue(argument.second, localizer, spec, ec, depth));
    list->push_back(entry);
  }
  return Set(list);
}

// A nested message carries only its id and its parameters, with no formatted text. Its own
// arguments are converted at the `depth` given here, which the caller has already raised by one.
std::shared_ptr<const DataValue> NestedLocalizableMessageToDataValue(
    const NamedMessageBuilder& message, const Localizer& localizer, const LocaleSpec& spec,
    std::error_code& ec, unsigned depth) {
  const auto nested = StructValue::GetInstance(kNestedStructName);
  nested->SetField(kNestedIdField, Data::StringValue::GetInstance(message.id()));
  nested->SetField(kParamsField, ParamsValue(message, localizer, spec, ec, depth));
  return nested;
}

// Fills the fields that belong to the argument's kind and leaves the others unset, then writes all
// seven into the structure. An integer argument of 7, for example, gives "i" set to 7 and six
// unset fields. A kind that yields nothing still returns a complete structure, so callers need no
// null check.
std::shared_ptr<const DataValue> ParamValue(const MsgArgument& argument, const Localizer& localizer,
                                            const LocaleSpec& spec, std::error_code& ec,
                                            unsigned depth) {
  std::shared_ptr<const DataValue> fields[] = {Unset(), Unset(), Unset(), Unset(),
                                               Unset(), Unset(), Unset()};
  // The names are bound by reference, so an assignment in the switch writes into the array that
  // the loop below reads. Their order must match that of `names`: a swap in only one of the two
  // would store values under the wrong field.
  auto& [s, dt, i, d, l, format, precision] = fields;
  switch (argument.kind) {
    case MsgArgument::INTEGER:
      i = Set(Data::IntegerValue::GetInstance(argument.integerValue));
      break;
    case MsgArgument::DOUBLE:
      d = Set(Data::DoubleValue::GetInstance(argument.doubleValue));
      // The precision travels beside the number instead of being applied to it, so the double
      // itself is not rounded here.
      precision = Set(Data::IntegerValue::GetInstance(argument.precision));
      break;
    case MsgArgument::STRING:
      s = Set(Data::StringValue::GetInstance(argument.stringValue));
      break;
    case MsgArgument::DATE_TIME:
      dt = Set(DateTimeValue(argument.dateTime));
      // Only the name of the format is kept; the date-time in "dt" does not depend on it.
      format = Set(Data::StringValue::GetInstance(argument.dateTimeFormat.name()));
      break;
    case MsgArgument::NAMED_MESSAGE:
      // Too deep a nesting (a cycle, say) is cut off as a parameter without value.
      if (argument.namedMessage && depth < detail::kMaxNesting) {
        // The level is raised only here. With a limit of 2, arguments at depth 0 and 1 would still
        // expand their nested message, while one at depth 2 would leave "l" unset and end the
        // recursion.
        l = Set(NestedLocalizableMessageToDataValue(*argument.namedMessage, localizer, spec, ec,
                                                    depth + 1));
      }
      break;
    case MsgArgument::POSITIONAL_MESSAGE:
      // The value form has no representation of a nested positional message.
      break;
  }
  const auto param = StructValue::GetInstance(kParamStructName);
  // Same order as the binding above: index 0 is "s" and index 6 is "precision". A new kind of
  // field needs an entry in `fields`, in the binding and here.
  const char* const names[] = {kStringParam, kDateTimeParam, kIntegerParam,  kDoubleParam,
                               kNestedParam, kFormatParam,   kPrecisionParam};
  for (std::size_t field = 0; field < sizeof names / sizeof names[0]; ++field) {
    param->SetField(names[field], fields[field]);
  }
  return param;
}

// Named arguments are carried in "params", so "args" is present but empty for such a message.
std::shared_ptr<const DataValue> ArgsValue(const NamedMessageBuilder&, const RequestLocalizer&,
                                           std::error_code&) {
  return Data::ListValueString::GetInstance();
}

// Formats each argument to text in builder order, in the request's locale. Both pointers of
// `localizer` are dereferenced unchecked, so it must come from `HeldForTheCall`.
std::shared_ptr<const DataValue> ArgsValue(const PositionalMessageBuilder& message,
                                           const RequestLocalizer& localizer, std::error_code& ec) {
  const auto args = Data::ListValueString::GetInstance();
  for (const MsgArgument& argument : message.positionalArguments()) {
    args->Append(argument.format(*localizer.localizer, *localizer.localeSpec, ec));
  }
  return args;
}

std::shared_ptr<const DataValue> ParamsValue(const NamedMessageBuilder& message,
                                             const RequestLocalizer& localizer,
                                             std::error_code& ec) {
  // The message's own arguments are level 0. As in `ArgsValue`, the pointers must already be
  // filled in.
  return ParamsValue(message, *localizer.localizer, *localizer.localeSpec, ec, 0);
}

// Positional arguments have no names to key a map by; they appear in "args" alone.
std::shared_ptr<const DataValue> ParamsValue(const PositionalMessageBuilder&,
                                             const RequestLocalizer&, std::error_code&) {
  return Unset();
}

// The caller's Localizer and LocaleSpec, held for the call since a call-out may replace
// them in the caller's request localizer; empty pointers stand for the defaults.
RequestLocalizer HeldForTheCall(const RequestLocalizer& request) {
  // Each pointer is defaulted on its own, so a request with a localizer but no locale keeps its
  // localizer. The result has no empty pointer, which the helpers above rely on.
  return RequestLocalizer(
      request.localizer ? request.localizer : std::make_shared<const Localizer>(),
      request.localeSpec ? request.localeSpec : std::make_shared<const LocaleSpec>());
}

// The fields in the order in which they are made: each step's code stays in `ec`, so
// a failure in an earlier one also leaves "localized" unset.
template <class Message>
std::shared_ptr<const DataValue> MessageValue(const Message& message,
                                              const RequestLocalizer& request,
                                              std::error_code& ec) {
  const RequestLocalizer localizer = HeldForTheCall(request);
  const auto value = StructValue::GetInstance(Data::detail::kMessageStructName);
  value->SetField(Data::detail::kMessageIdField, Data::StringValue::GetInstance(message.id()));
  // A default `LocaleSpec` is used here whatever the request asks for. The text is stored even if
  // `ec` is now set; only "localized" looks at the code.
  const std::string english = localizer.localizer->formatString(message, LocaleSpec(), ec);
  value->SetField(Data::detail::kMessageTextField, Data::StringValue::GetInstance(english));
  value->SetField(Data::detail::kMessageArgsField, ArgsValue(message, localizer, ec));
  const std::string localized =
      localizer.localizer->formatString(message, *localizer.localeSpec, ec);
  // An empty text counts as no localization, so readers see an unset field rather than an empty
  // string.
  value->SetField(kLocalizedField, !localized.empty() && !ec
                                       ? Set(Data::StringValue::GetInstance(localized))
                                       : Unset());
  // Made after "localized" has been decided, so nothing that happens here can unset that field.
  value->SetField(kParamsField, ParamsValue(message, localizer, ec));
  return value;
}

}  // namespace

std::shared_ptr<const DataValue> MessageHelpers::MsgToDataValue(const NamedMessageBuilder& message,
                                                                const RequestLocalizer& localizer,
                                                                std::error_code& ec) {
  return MessageValue(message, localizer, ec);
}

std::shared_ptr<const DataValue> MessageHelpers::MsgToDataValue(
    const PositionalMessageBuilder& message, const RequestLocalizer& localizer,
    std::error_code& ec) {
  return MessageValue(message, localizer, ec);
}

}  // namespace L10n

// Converts one argument as if it stood directly in a message, starting at level 0. Unlike
// `MessageValue` it works on the caller's references without holding them, so the localizer and
// the locale must outlive the call.
std::shared_ptr<const Data::DataValue> MsgArgument::ToDataValue(const L10n::Localizer& localizer,
                                                                const L10n::LocaleSpec& spec,
                                                                std::error_code& ec) const {
  return L10n::ParamValue(*this, localizer, spec, ec, 0);
}

}  // namespace Kest
