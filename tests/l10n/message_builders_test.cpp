#include <kest/l10n/l10n_category.hpp>
#include <kest/l10n/locale_spec.hpp>
#include <kest/l10n/localizer.hpp>
#include <kest/l10n/message_builders.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/small_stack.hpp"

namespace {

using Kest::MsgArgument;
using Kest::NamedMessageBuilder;
using Kest::PositionalMessageBuilder;
using Kest::L10n::DateTimeFormat;
using kest_test::RunOnSmallStack;

TEST(MsgArgument, ConstructorsSetOnlyTheirKind) {
  // Fields that belong to other kinds keep their defaults: precision 2, the epoch as date, an
  // unknown date format and no nested message.
  const MsgArgument integer(5LL);
  EXPECT_EQ(integer.kind, MsgArgument::INTEGER);
  EXPECT_EQ(integer.integerValue, 5);
  EXPECT_EQ(integer.precision, 2);
  EXPECT_EQ(integer.dateTime.value(), "1970-01-01T00:00:00.000Z");
  EXPECT_EQ(integer.dateTimeFormat.value(), DateTimeFormat::_UNKNOWN);
  EXPECT_TRUE(integer.dateTimeFormat.unknownStr().empty());
  EXPECT_EQ(integer.namedMessage, nullptr);

  EXPECT_EQ(MsgArgument(1.5).precision, 2);
  EXPECT_EQ(MsgArgument(1.5, 7).precision, 7);
  EXPECT_EQ(MsgArgument(1.5, 7).kind, MsgArgument::DOUBLE);
  EXPECT_EQ(MsgArgument(std::string("x")).kind, MsgArgument::STRING);
  EXPECT_EQ(MsgArgument(3).kind, MsgArgument::INTEGER);

  // Braces are needed here: with parentheses the line would declare a function.
  const MsgArgument when{Kest::DateTime()};
  EXPECT_EQ(when.kind, MsgArgument::DATE_TIME);
  EXPECT_EQ(when.dateTimeFormat.value(), DateTimeFormat::FULL_DATE_TIME);
  const MsgArgument custom(Kest::DateTime(), DateTimeFormat(std::string("yyyy")));
  // A pattern that is not a predefined format is kept word for word in unknownStr.
  EXPECT_EQ(custom.dateTimeFormat.unknownStr(), "yyyy");
}

TEST(MsgArgument, FormatsThroughTheLocalizer) {
  const Kest::L10n::Localizer localizer;
  const Kest::L10n::LocaleSpec spec;
  // GetInstance sets only the id, so the template comes from assigning a whole message. That must
  // happen before put, since the assignment replaces the arguments as well.
  auto nested = NamedMessageBuilder::GetInstance("nested");
  *nested = NamedMessageBuilder("nested", "n={n}");
  nested->put("n", 9LL);
  // The precision 1 has no effect with the default formatter, and a placeholder inside a string
  // argument stays as written. A null nested message renders as "_Error_" and sets no code, so
  // only the text reveals it.
  const struct {
    MsgArgument argument;
    const char* text;
  } rows[] = {
      {MsgArgument(-3LL), "-3"},
      {MsgArgument(0.25, 1), "0.250000"},
      {MsgArgument(std::string("as is {1}")), "as is {1}"},
      {MsgArgument(Kest::DateTime()), "1970-01-01T00:00:00.000Z"},
      {MsgArgument(std::shared_ptr<const NamedMessageBuilder>(nested)), "n=9"},
      {MsgArgument(std::make_shared<const PositionalMessageBuilder>("p", "<{1}>",
                                                                    std::vector<MsgArgument>{1LL})),
       "<1>"},
      {MsgArgument(std::shared_ptr<const NamedMessageBuilder>()), "_Error_"},
      {MsgArgument(std::shared_ptr<const PositionalMessageBuilder>()), "_Error_"},
  };
  for (const auto& row : rows) {
    std::error_code ec;
    EXPECT_EQ(row.argument.format(localizer, spec, ec), row.text) << row.text;
    EXPECT_FALSE(ec) << row.text;
  }
}

// A string argument needs no formatter, and a code set earlier must survive it, neither cleared
// nor replaced.
TEST(MsgArgument, TextsLeaveTheCodeAlone) {
  std::error_code ec = make_error_code(Kest::L10n::L10nErrc::UnknownMessageId);
  EXPECT_EQ(
      MsgArgument(std::string("t")).format(Kest::L10n::Localizer(), Kest::L10n::LocaleSpec(), ec),
      "t");
  EXPECT_EQ(ec, Kest::L10n::L10nErrc::UnknownMessageId);
}

TEST(MsgArgument, NestedMessageFormatsAsFormatStringDoes) {
  const Kest::L10n::Localizer localizer;
  const Kest::L10n::LocaleSpec spec;
  auto nested = std::make_shared<NamedMessageBuilder>("n", "{missing}");
  std::error_code viaArgument;
  std::error_code direct;
  EXPECT_EQ(MsgArgument(std::shared_ptr<const NamedMessageBuilder>(nested))
                .format(localizer, spec, viaArgument),
            localizer.formatString(*nested, spec, direct));
  EXPECT_EQ(viaArgument, direct);
  // Without this check the comparison above would also hold if both calls had lost the error.
  EXPECT_TRUE(direct);
}

TEST(NamedMessageBuilder, FirstValueForANameWins) {
  NamedMessageBuilder message("id");
  // The second put for "n" is ignored, not an overwrite, so the value stays 1. Names are case
  // sensitive, which makes "N" a second entry.
  NamedMessageBuilder& same = message.put("n", 1LL).put("n", 2LL).put("N", std::string("x"));
  // put returns the builder itself, not a copy, so chained calls all fill the same message.
  EXPECT_EQ(&same, &message);
  ASSERT_EQ(message.namedArguments().size(), 2u);
  EXPECT_EQ(message.namedArguments().at("n").integerValue, 1);
  EXPECT_EQ(message.namedArguments().at("N").kind, MsgArgument::STRING);
  message.put("d", 1.0)
      .put("p", 1.0, 5)
      .put("t", Kest::DateTime())
      .put("f", Kest::DateTime(), DateTimeFormat(DateTimeFormat::SHORT_TIME));
  EXPECT_EQ(message.namedArguments().at("p").precision, 5);
  EXPECT_EQ(message.namedArguments().at("t").dateTimeFormat.value(),
            DateTimeFormat::FULL_DATE_TIME);
  EXPECT_EQ(message.namedArguments().at("f").dateTimeFormat.value(), DateTimeFormat::SHORT_TIME);
}

TEST(NamedMessageBuilder, FromPositionalNamesArgumentsByPosition) {
  std::vector<MsgArgument> arguments;
  // Eleven arguments are enough to show that the names are strings in byte order, with "10" and
  // "11" before "2". Each value equals its position, so a wrongly named argument is noticed.
  for (long long i = 1; i <= 11; ++i) {
    arguments.emplace_back(i);
  }
  const NamedMessageBuilder named(PositionalMessageBuilder("id", "{1} {11}", arguments));
  EXPECT_EQ(named.id(), "id");
  EXPECT_EQ(named.messageTemplate(), "{1} {11}");
  std::vector<std::string> names;
  for (const auto& argument : named.namedArguments()) {
    names.push_back(argument.first);
    EXPECT_EQ(std::to_string(argument.second.integerValue), argument.first);
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"1", "10", "11", "2", "3", "4", "5", "6", "7", "8", "9"}));
  EXPECT_TRUE(NamedMessageBuilder(PositionalMessageBuilder("id", "")).namedArguments().empty());
}

TEST(NamedMessageBuilder, GetInstanceAndMoves) {
  const auto message = NamedMessageBuilder::GetInstance("x");
  EXPECT_EQ(message->id(), "x");
  EXPECT_TRUE(message->messageTemplate().empty());
  EXPECT_TRUE(message->namedArguments().empty());
  NamedMessageBuilder source("id", "tmpl");
  source.put("a", 1LL);
  // The source is read after the move on purpose: id, template and arguments must all be left
  // empty.
  const NamedMessageBuilder target(std::move(source));
  EXPECT_EQ(target.namedArguments().size(), 1u);
  EXPECT_TRUE(source.id().empty());
  EXPECT_TRUE(source.messageTemplate().empty());
  EXPECT_TRUE(source.namedArguments().empty());
}

MsgArgument InNamed(const MsgArgument& inner) {
  return MsgArgument(
      std::make_shared<const NamedMessageBuilder>(PositionalMessageBuilder("n", "({1})", {inner})));
}

MsgArgument InPositional(const MsgArgument& inner) {
  return MsgArgument(std::make_shared<const PositionalMessageBuilder>(
      "p", "[{1}{2}]", std::vector<MsgArgument>{MsgArgument(std::string("s")), inner}));
}

const struct ChainShape {
  const char* label;
  MsgArgument (*wrap)(const MsgArgument& inner, int level);
} kChainShapes[] = {
    {"named", [](const MsgArgument& inner, int) { return InNamed(inner); }},
    {"positional", [](const MsgArgument& inner, int) { return InPositional(inner); }},
    {"alternating",
     [](const MsgArgument& inner, int level) {
       return level % 2 == 0 ? InNamed(inner) : InPositional(inner);
     }},
};

TEST(NestedMessages, DeepChainsAreReleasedOnASmallStack) {
  constexpr int kDepth = 1000000;
  for (const ChainShape& shape : kChainShapes) {
    MsgArgument chain(0LL);
    for (int level = 0; level < kDepth; ++level) {
      chain = shape.wrap(chain, level);
    }
    bool released = false;
    RunOnSmallStack([&] {
      chain = MsgArgument(0LL);
      released = true;
    });
    EXPECT_TRUE(released) << shape.label;
  }
}

// Releasing one owner of a chain, by assignment or destruction, leaves whole what the
// others still share.
TEST(NestedMessages, SharedPartsOfAChainOutliveItsCopies) {
  const Kest::L10n::Localizer localizer;
  const Kest::L10n::LocaleSpec spec;
  auto inner = std::make_shared<NamedMessageBuilder>("inner", "{v}");
  inner->put("v", 7LL);
  for (const ChainShape& shape : kChainShapes) {
    MsgArgument chain{std::shared_ptr<const NamedMessageBuilder>(inner)};
    for (int level = 0; level < 8; ++level) {
      chain = shape.wrap(chain, level);
    }
    std::error_code ec;
    const std::string text = chain.format(localizer, spec, ec);
    auto copy = std::make_unique<MsgArgument>(chain);
    NamedMessageBuilder holder(PositionalMessageBuilder("m", "", {chain}));
    const NamedMessageBuilder moved(std::move(holder));
    chain = MsgArgument(0LL);
    EXPECT_EQ(copy->format(localizer, spec, ec), text) << shape.label;
    copy.reset();
    EXPECT_EQ(moved.namedArguments().at("1").format(localizer, spec, ec), text) << shape.label;
    EXPECT_FALSE(ec) << shape.label;
  }
  EXPECT_EQ(inner.use_count(), 1);
  ASSERT_EQ(inner->namedArguments().size(), 1u);
  EXPECT_EQ(inner->namedArguments().at("v").integerValue, 7);
}

}  // namespace
