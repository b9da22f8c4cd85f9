#pragma once

#include <kest/export.hpp>
#include <kest/foundation/date_time.hpp>
#include <kest/l10n/date_time_format.hpp>

#include <boost/utility/string_view.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace Kest {

namespace Data {
class DataValue;
}  // namespace Data

namespace L10n {
class Localizer;
class LocaleSpec;
}  // namespace L10n

class NamedMessageBuilder;
class PositionalMessageBuilder;

// One typed argument of a localizable message: a number, a text, a date-time with its
// format, or a nested message, kept typed so that it is formatted for the caller's locale
// when the message is rendered. Only the members of `kind` are meaningful; the others keep
// their defaults. Nested messages are shared, never changed through the argument; a chain
// of them of any depth is released without deep recursion. A message that refers to itself
// through its arguments (built by assignment) is, like a value that contains itself, the
// host's error: it lives until the host breaks the cycle, and formatting, though cut off 32
// levels down, renders each reference anew, so one that refers to itself through two
// arguments takes about 2^32 steps. A value type: read it from many threads, change it from
// one.
class KEST_API MsgArgument {
 public:
  enum Kind : std::int32_t {
    INTEGER = 0,
    DOUBLE = 1,
    STRING = 2,
    DATE_TIME = 3,
    NAMED_MESSAGE = 4,
    POSITIONAL_MESSAGE = 5,
  };

  MsgArgument(long long value);
  // Lets plain integer literals choose the integer kind.
  MsgArgument(int value);
  MsgArgument(double value);
  MsgArgument(double value, long long precision);
  MsgArgument(std::string value);
  // FULL_DATE_TIME.
  MsgArgument(const DateTime& value);
  MsgArgument(const DateTime& value, L10n::DateTimeFormat format);
  // An empty `message` is taken as it is; see `format` and `ToDataValue`.
  MsgArgument(const std::shared_ptr<const NamedMessageBuilder>& message);
  MsgArgument(const std::shared_ptr<const PositionalMessageBuilder>& message);
  // Copies only: a move copies as well.
  MsgArgument(const MsgArgument& other);
  MsgArgument& operator=(const MsgArgument& other);
  ~MsgArgument();

  // The argument's text for `spec`: numbers and date-times through the Localizer's
  // formatters, nested messages rendered whole, texts as they are. A missing nested
  // message, one nested too deeply, or an unknown kind gives "_Error_".
  std::string format(const L10n::Localizer& localizer, const L10n::LocaleSpec& spec,
                     std::error_code& ec) const;

  // The "com.brenik.kest.std.localization_param" structure of the argument. A missing
  // nested message, a positional one, or one nested too deeply leaves every field unset.
  std::shared_ptr<const Data::DataValue> ToDataValue(const L10n::Localizer& localizer,
                                                     const L10n::LocaleSpec& spec,
                                                     std::error_code& ec) const;

  long long integerValue = 0;
  double doubleValue = 0.0;
  long long precision = 2;
  std::string stringValue;
  DateTime dateTime;
  L10n::DateTimeFormat dateTimeFormat;
  std::shared_ptr<const NamedMessageBuilder> namedMessage;
  std::shared_ptr<const PositionalMessageBuilder> positionalMessage;
  Kind kind;
};

// A localizable message whose arguments are addressed by position ("{1}", "{}"): an
// identifier, an English template (possibly empty) and the arguments in placeholder order.
// A value type.
class KEST_API PositionalMessageBuilder {
 public:
  PositionalMessageBuilder(const std::string& id, const std::string& messageTemplate,
                           std::vector<MsgArgument> arguments = {});
  PositionalMessageBuilder(const PositionalMessageBuilder& other);
  PositionalMessageBuilder& operator=(const PositionalMessageBuilder& other);
  ~PositionalMessageBuilder();

  const std::string& id() const { return id_; }
  const std::string& messageTemplate() const { return messageTemplate_; }
  const std::vector<MsgArgument>& positionalArguments() const { return arguments_; }

 private:
  std::string id_;
  std::string messageTemplate_;
  std::vector<MsgArgument> arguments_;
};

// A localizable message whose arguments are addressed by name ("Hello {user}!"): an
// identifier, an English template (possibly empty) and the arguments by name. Build it
// with `put`; the first value given for a name wins. A value type.
class KEST_API NamedMessageBuilder {
 public:
  explicit NamedMessageBuilder(const std::string& id);
  NamedMessageBuilder(const std::string& id, const std::string& messageTemplate);
  // The same message with its arguments named "1", "2", ... by position; the template is
  // kept as it is.
  NamedMessageBuilder(const PositionalMessageBuilder& message);
  NamedMessageBuilder(const NamedMessageBuilder& other);
  NamedMessageBuilder(NamedMessageBuilder&& other) noexcept;
  NamedMessageBuilder& operator=(const NamedMessageBuilder& other);
  NamedMessageBuilder& operator=(NamedMessageBuilder&& other) noexcept;
  ~NamedMessageBuilder();

  static std::shared_ptr<NamedMessageBuilder> GetInstance(const std::string& id);

  const std::string& id() const { return id_; }
  const std::string& messageTemplate() const { return messageTemplate_; }
  const std::map<std::string, MsgArgument>& namedArguments() const { return arguments_; }

  NamedMessageBuilder& put(boost::string_view name, const std::string& value);
  NamedMessageBuilder& put(boost::string_view name, long long value);
  NamedMessageBuilder& put(boost::string_view name, int value);
  NamedMessageBuilder& put(boost::string_view name, double value);
  NamedMessageBuilder& put(boost::string_view name, double value, long long precision);
  NamedMessageBuilder& put(boost::string_view name, const DateTime& value);
  NamedMessageBuilder& put(boost::string_view name, const DateTime& value,
                           L10n::DateTimeFormat format);

 private:
  NamedMessageBuilder& Add(boost::string_view name, MsgArgument argument);

  std::string id_;
  std::string messageTemplate_;
  std::map<std::string, MsgArgument> arguments_;
};

}  // namespace Kest
