#include <kest/data/values.hpp>
#include <kest/l10n/l10n_category.hpp>
#include <kest/l10n/message_helpers.hpp>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../support/german_only_localizer.hpp"

namespace {

using Kest::MsgArgument;
using Kest::NamedMessageBuilder;
using Kest::PositionalMessageBuilder;
using Kest::Data::DataValue;
using Kest::Data::OptionalValue;
using Kest::Data::StructValue;
using Kest::L10n::DateTimeFormat;
using Kest::L10n::MessageHelpers;
using Kest::L10n::RequestLocalizerHelper;
using Value = std::shared_ptr<const DataValue>;

std::shared_ptr<const StructValue> AsStruct(const Value& value, const std::string& name) {
  auto structure = std::dynamic_pointer_cast<const StructValue>(value);
  EXPECT_TRUE(structure) << name;
  if (structure) {
    EXPECT_EQ(structure->name(), name);
  }
  return structure;
}

// Needs a non-null structure. A missing name gives null, which the callers' own casts turn into a
// second failure, as a cast of null is null again.
Value Field(const std::shared_ptr<const StructValue>& structure, const std::string& name) {
  const auto found = structure->fields().find(name);
  EXPECT_NE(found, structure->fields().end()) << name;
  return found == structure->fields().end() ? nullptr : found->second;
}

// The content of an optional field; empty when it is unset.
Value Optional(const std::shared_ptr<const StructValue>& structure, const std::string& name) {
  const auto optional = std::dynamic_pointer_cast<const OptionalValue>(Field(structure, name));
  // Null comes back for an unset field, but also for a missing one or one that is not optional.
  // This check records the last two as failures, so a test that expects nullptr passes only when
  // the field is there.
  EXPECT_TRUE(optional) << name;
  return optional && optional->isSet() ? optional->value() : nullptr;
}

std::string Text(const Value& value) {
  const auto text = std::dynamic_pointer_cast<const Kest::Data::StringValue>(value);
  EXPECT_TRUE(text);
  return text ? text->value() : std::string();
}

std::vector<std::string> Args(const std::shared_ptr<const StructValue>& message) {
  const auto args =
      std::dynamic_pointer_cast<const Kest::Data::ListValueString>(Field(message, "args"));
  EXPECT_TRUE(args);
  return args ? std::vector<std::string>(args->value().begin(), args->value().end())
              : std::vector<std::string>();
}

// "params" as name to "com.brenik.kest.std.localization_param" structure.
std::map<std::string, std::shared_ptr<const StructValue>> Params(
    const std::shared_ptr<const StructValue>& message) {
  std::map<std::string, std::shared_ptr<const StructValue>> params;
  const auto list =
      std::dynamic_pointer_cast<const Kest::Data::ListValue>(Optional(message, "params"));
  if (!list) {
    return params;
  }
  // A map travels as a list of this kind, with one map-entry structure of key and value for each
  // parameter.
  EXPECT_EQ(list->kind(), Kest::Data::ListValue::Kind::NativeMap);
  for (const Value& element : *list) {
    const auto entry = AsStruct(element, "map-entry");
    EXPECT_EQ(entry->fields().size(), 2u);
    // A repeated key would replace the earlier entry, so a matching size also shows that the names
    // differ.
    params[Text(Field(entry, "key"))] =
        AsStruct(Field(entry, "value"), "com.brenik.kest.std.localization_param");
  }
  return params;
}

// Which of the seven parameter fields are set.
std::string SetFields(const std::shared_ptr<const StructValue>& param) {
  std::string set;
  // The structure has the same seven fields for each kind of argument; those that do not apply are
  // present but unset.
  EXPECT_EQ(param->fields().size(), 7u);
  // The names are in alphabetical order, which fixes the order of the answer: a double with a
  // precision gives "d,precision" whatever the structure's own order.
  for (const char* name : {"d", "dt", "format", "i", "l", "precision", "s"}) {
    if (Optional(param, name)) {
      set += set.empty() ? name : std::string(",") + name;
    }
  }
  return set;
}

TEST(MsgToDataValue, NamedMessageWithTypedParameters) {
  NamedMessageBuilder message("msg.id", "{n} {x} {s} {t} {c}");
  Kest::DateTime when;
  ASSERT_TRUE(Kest::DateTime::Create(std::string("2024-05-06T07:08:09.010Z"), when));
  message.put("n", 42LL)
      .put("x", 1.25, 3)
      .put("s", std::string("text"))
      .put("t", when)
      .put("c", when, DateTimeFormat(std::string("yyyy")));
  std::error_code ec;
  const auto value =
      AsStruct(MessageHelpers::MsgToDataValue(
                   message, RequestLocalizerHelper::GetDefaultRequestLocalizer(), ec),
               "com.brenik.kest.std.localizable_message");
  EXPECT_FALSE(ec);
  EXPECT_EQ(value->fields().size(), 5u);
  EXPECT_EQ(Text(Field(value, "id")), "msg.id");
  // The precision 3 and the pattern yyyy do not shape this text: 1.25 prints with six decimals and
  // both dates in full. They show up only in the parameters checked below.
  const std::string expected = "42 1.250000 text 2024-05-06T07:08:09.010Z 2024-05-06T07:08:09.010Z";
  EXPECT_EQ(Text(Field(value, "default_message")), expected);
  EXPECT_EQ(Text(Optional(value, "localized")), expected);
  EXPECT_TRUE(Args(value).empty());

  const auto params = Params(value);
  ASSERT_EQ(params.size(), 5u);
  EXPECT_EQ(SetFields(params.at("n")), "i");
  EXPECT_EQ(std::dynamic_pointer_cast<const Kest::Data::IntegerValue>(Optional(params.at("n"), "i"))
                ->value(),
            42);
  EXPECT_EQ(SetFields(params.at("x")), "d,precision");
  EXPECT_EQ(std::dynamic_pointer_cast<const Kest::Data::IntegerValue>(
                Optional(params.at("x"), "precision"))
                ->value(),
            3);
  EXPECT_EQ(SetFields(params.at("s")), "s");
  EXPECT_EQ(SetFields(params.at("t")), "dt,format");
  EXPECT_EQ(Text(Optional(params.at("t"), "dt")), "2024-05-06T07:08:09.010Z");
  EXPECT_EQ(Text(Optional(params.at("t"), "format")), "FULL_DATE_TIME");
  EXPECT_EQ(Text(Optional(params.at("c"), "format")), "yyyy");
}

TEST(MsgToDataValue, PositionalMessage) {
  // Placeholders count from one, so {1} takes 7 and {2} takes b, giving 7/b.
  const PositionalMessageBuilder message("p.id", "{1}/{2}",
                                         {MsgArgument(7LL), MsgArgument(std::string("b"))});
  std::error_code ec;
  const auto value =
      AsStruct(MessageHelpers::MsgToDataValue(
                   message, RequestLocalizerHelper::GetDefaultRequestLocalizer(), ec),
               "com.brenik.kest.std.localizable_message");
  EXPECT_FALSE(ec);
  // Positional arguments arrive as plain texts in args, the number included, and params stays
  // unset.
  EXPECT_EQ(Args(value), (std::vector<std::string>{"7", "b"}));
  EXPECT_EQ(Text(Optional(value, "localized")), "7/b");
  EXPECT_EQ(Optional(value, "params"), nullptr);
}

TEST(MsgToDataValue, WithoutTemplateOrArguments) {
  std::error_code ec;
  const auto value = AsStruct(
      MessageHelpers::MsgToDataValue(NamedMessageBuilder("bare"),
                                     RequestLocalizerHelper::GetDefaultRequestLocalizer(), ec),
      "com.brenik.kest.std.localizable_message");
  // The error does not stop the conversion: the structure comes back with an empty
  // default_message, while localized and params are unset rather than empty.
  EXPECT_EQ(ec, Kest::L10n::L10nErrc::NoTemplateSource);
  EXPECT_EQ(Text(Field(value, "default_message")), "");
  EXPECT_EQ(Optional(value, "localized"), nullptr);
  EXPECT_EQ(Optional(value, "params"), nullptr);
  EXPECT_TRUE(Args(value).empty());
}

TEST(MsgToDataValue, EarlierFailureLeavesLocalizedUnset) {
  // The English rendering fails (no en_US locale), so the caller's text is not trusted.
  std::error_code ec;
  const auto value =
      AsStruct(MessageHelpers::MsgToDataValue(NamedMessageBuilder("greet"),
                                              Kest::Testing::GermanOnlyRequestLocalizer(), ec),
               "com.brenik.kest.std.localizable_message");
  EXPECT_EQ(ec, Kest::L10n::L10nErrc::LocaleNotSupported);
  EXPECT_EQ(Text(Field(value, "default_message")), "Hallo");
  EXPECT_EQ(Optional(value, "localized"), nullptr);
}

TEST(MsgToDataValue, EmptyPointersStandForTheDefaults) {
  using Kest::L10n::LocaleSpec;
  using Kest::L10n::Localizer;
  const PositionalMessageBuilder message("p.id", "{1}-{2}",
                                         {MsgArgument(7LL), MsgArgument(std::string("b"))});
  const struct {
    const char* name;
    std::shared_ptr<const Localizer> localizer;
    std::shared_ptr<const LocaleSpec> spec;
  } rows[] = {
      {"no localizer", nullptr, std::make_shared<const LocaleSpec>()},
      {"no spec", std::make_shared<const Localizer>(), nullptr},
      {"neither", nullptr, nullptr},
  };
  for (const auto& row : rows) {
    std::error_code ec;
    const auto value = AsStruct(MessageHelpers::MsgToDataValue(
                                    message, Kest::L10n::RequestLocalizer(row.localizer, row.spec),
                                    ec),
                                "com.brenik.kest.std.localizable_message");
    EXPECT_FALSE(ec) << row.name;
    EXPECT_EQ(Text(Field(value, "default_message")), "7-b") << row.name;
    EXPECT_EQ(Text(Optional(value, "localized")), "7-b") << row.name;
    EXPECT_EQ(Args(value), (std::vector<std::string>{"7", "b"})) << row.name;
  }
  std::error_code ec;
  NamedMessageBuilder named("n.id", "{x}");
  named.put("x", 1LL);
  const auto value = AsStruct(
      MessageHelpers::MsgToDataValue(named, Kest::L10n::RequestLocalizer(nullptr, nullptr), ec),
      "com.brenik.kest.std.localizable_message");
  EXPECT_EQ(Text(Optional(value, "localized")), "1");
  EXPECT_EQ(SetFields(Params(value).at("x")), "i");
}

// Call-outs of a Localizer that, at the one named by `armed`, replace the request localizer
// they are reached through, and go on to use what they captured.
struct ResettingCallOuts {
  std::string armed;
  Kest::L10n::RequestLocalizer* slot = nullptr;

  void At(const char* where) {
    if (slot != nullptr && armed == where) {
      Kest::L10n::RequestLocalizer* const target = slot;
      slot = nullptr;
      *target = RequestLocalizerHelper::GetDefaultRequestLocalizer();
    }
  }
};

class ResettingLogger : public Kest::Log::Logger {
 public:
  explicit ResettingLogger(std::shared_ptr<ResettingCallOuts> callOuts)
      : callOuts_(std::move(callOuts)) {}

  std::unique_ptr<Kest::Log::LogRecord> CreateRecord(Kest::Log::SeverityLevel) override {
    callOuts_->At("logger");
    return std::make_unique<Record>();
  }

 private:
  struct Record : Kest::Log::LogRecord {
    std::ostream& stream() override { return out; }
    std::ostringstream out;
  };
  std::shared_ptr<ResettingCallOuts> callOuts_;
};

std::shared_ptr<const Kest::L10n::Localizer> ResettingLocalizer(
    const std::shared_ptr<ResettingCallOuts>& callOuts) {
  const auto token = std::make_shared<const std::string>("!");
  Kest::L10n::ArgumentFormatter formatter;
  formatter.integerFormatter = [callOuts, token](long long value,
                                                 const Kest::L10n::LanguagePreference&,
                                                 std::error_code&) {
    callOuts->At("integer");
    return std::to_string(value) + *token;
  };
  formatter.doubleFormatter = [callOuts, token](double, long long,
                                                const Kest::L10n::LanguagePreference&,
                                                std::error_code&) {
    callOuts->At("double");
    return "d" + *token;
  };
  formatter.dateTimeFormatter = [callOuts, token](const Kest::DateTime&, DateTimeFormat,
                                                  const Kest::L10n::TimezoneSpec&,
                                                  const Kest::L10n::LanguagePreference&,
                                                  std::error_code&) {
    callOuts->At("dateTime");
    return "t" + *token;
  };
  // Only de_DE is available, so the English rendering fails and is logged.
  return std::make_shared<const Kest::L10n::Localizer>(
      std::vector<std::string>{"de_DE"},
      [callOuts, token](const std::string&, boost::string_view, std::error_code&) {
        callOuts->At("template");
        return "{1} {2} {3}" + *token;
      },
      formatter, Kest::L10n::LocalizerSpec{std::make_shared<ResettingLogger>(callOuts)});
}

TEST(MsgToDataValue, CallOutsMayReplaceTheRequestLocalizer) {
  const PositionalMessageBuilder message(
      "p.id", "", {MsgArgument(7LL), MsgArgument(1.5), MsgArgument(Kest::DateTime())});
  for (const char* armed : {"template", "integer", "double", "dateTime", "logger"}) {
    const auto callOuts = std::make_shared<ResettingCallOuts>();
    callOuts->armed = armed;
    std::error_code parse;
    Kest::L10n::RequestLocalizer request(
        ResettingLocalizer(callOuts),
        std::make_shared<const Kest::L10n::LocaleSpec>(
            Kest::L10n::LocaleHelpers::MakeLanguagePreference("de", parse),
            Kest::L10n::LanguagePreference{"c"}, Kest::L10n::TimezoneSpec("Etc/UTC")));
    const std::weak_ptr<const Kest::L10n::Localizer> watched = request.localizer;
    callOuts->slot = &request;
    std::error_code ec;
    const auto value = AsStruct(MessageHelpers::MsgToDataValue(message, request, ec),
                                "com.brenik.kest.std.localizable_message");
    // The whole value comes from the localizer the call started with.
    EXPECT_EQ(Text(Field(value, "default_message")), "7! d! t!!") << armed;
    EXPECT_EQ(Args(value), (std::vector<std::string>{"7!", "d!", "t!"})) << armed;
    EXPECT_EQ(ec, Kest::L10n::L10nErrc::LocaleNotSupported) << armed;
    EXPECT_EQ(callOuts->slot, nullptr) << armed;
    EXPECT_FALSE(request.localizer->empty()) << armed;
    EXPECT_TRUE(watched.expired()) << armed;
  }
}

TEST(ToDataValue, NestedMessagesCarryTheirOwnParameters) {
  auto innermost = std::make_shared<NamedMessageBuilder>("innermost", "");
  innermost->put("z", 1LL);
  // Turning a positional message into a named one names its arguments by position, so the first
  // becomes parameter "1".
  auto inner = std::make_shared<NamedMessageBuilder>(PositionalMessageBuilder(
      "inner", "", {MsgArgument(std::shared_ptr<const NamedMessageBuilder>(innermost))}));
  const MsgArgument argument{std::shared_ptr<const NamedMessageBuilder>(inner)};
  std::error_code ec;
  // An empty localizer and locale spec are enough, as the checks look at ids and parameters and
  // not at rendered texts.
  const auto param =
      AsStruct(argument.ToDataValue(Kest::L10n::Localizer(), Kest::L10n::LocaleSpec(), ec),
               "com.brenik.kest.std.localization_param");
  EXPECT_EQ(SetFields(param), "l");
  const auto nested =
      AsStruct(Optional(param, "l"), "com.brenik.kest.std.nested_localizable_message");
  EXPECT_EQ(Text(Field(nested, "id")), "inner");
  const auto innerParams = Params(nested);
  ASSERT_EQ(innerParams.count("1"), 1u);
  const auto deeper = AsStruct(Optional(innerParams.at("1"), "l"),
                               "com.brenik.kest.std.nested_localizable_message");
  EXPECT_EQ(Text(Field(deeper, "id")), "innermost");
  EXPECT_EQ(SetFields(Params(deeper).at("z")), "i");
}

TEST(ToDataValue, UnrepresentableArgumentsHaveNoValue) {
  // The pointer has to exist before an argument can hold it, so the message is first made bare and
  // then replaced by one whose parameter "1" is the message itself. It now keeps itself alive; the
  // assignment at the end of the test drops the argument and so breaks the cycle.
  auto cyclic = std::make_shared<NamedMessageBuilder>("id");
  *cyclic = NamedMessageBuilder(PositionalMessageBuilder(
      "id", "", {MsgArgument(std::shared_ptr<const NamedMessageBuilder>(cyclic))}));
  const MsgArgument rows[] = {
      MsgArgument(std::make_shared<const PositionalMessageBuilder>("p", "")),
      MsgArgument(std::shared_ptr<const NamedMessageBuilder>()),
  };
  std::error_code ec;
  for (const MsgArgument& argument : rows) {
    // Neither a positional message nor a null pointer can be carried as a nested message, so all
    // seven fields stay unset.
    EXPECT_EQ(SetFields(AsStruct(
                  argument.ToDataValue(Kest::L10n::Localizer(), Kest::L10n::LocaleSpec(), ec),
                  "com.brenik.kest.std.localization_param")),
              "");
  }
  // A cycle ends at the nesting limit, 32 messages below the argument.
  auto param = AsStruct(MsgArgument(std::shared_ptr<const NamedMessageBuilder>(cyclic))
                            .ToDataValue(Kest::L10n::Localizer(), Kest::L10n::LocaleSpec(), ec),
                        "com.brenik.kest.std.localization_param");
  int levels = 0;
  // Each pass goes one message down through parameter "1". At the limit the parameter has no l,
  // which ends the loop; without a limit the conversion above would not end.
  while (Optional(param, "l")) {
    ++levels;
    param = Params(AsStruct(Optional(param, "l"), "com.brenik.kest.std.nested_localizable_message"))
                .at("1");
  }
  EXPECT_EQ(levels, 32);
  *cyclic = NamedMessageBuilder("id");
}

}  // namespace
