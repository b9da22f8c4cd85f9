/*
 * Checks the layered context types: an entry has a base and an optional override, and its
 * effective value is the override once one is set. The cases write entries and maps directly, then
 * read them back through effective() or through the separate layers. The last case copies a whole
 * context and changes the copy, to show what the two still share.
 */
#include <kest/core/execution_context.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using Kest::Core::ExecutionContext;
using Kest::Core::SecurityContextEntry;
using Kest::Core::SecurityContextWrappedEntry;
using AppValue = Kest::Core::ApplicationContext::mapped_type;

TEST(WrapTTest, EffectiveValueFollowsTheOverrideWheneverItIsSet) {
  AppValue plain(std::string("base"));
  EXPECT_EQ(plain.effective(), "base");

  AppValue emptyOverride(std::string("base"));
  // Presence decides, not content: with base "base" and a set but empty override, the effective
  // text is "".
  emptyOverride.overrideValue = std::string();
  EXPECT_EQ(emptyOverride.effective(), "");

  AppValue overridden(std::string("base"));
  overridden.overrideValue = std::string("over");
  EXPECT_EQ(overridden.effective(), "over");

  // Assigning a plain text replaces both layers.
  overridden = std::string("fresh");
  EXPECT_FALSE(overridden.overrideValue);
  EXPECT_EQ(overridden.effective(), "fresh");
}

TEST(SecurityContextEntryTest, TextEntriesAreKindOneAndAssignmentResetsAttributes) {
  const SecurityContextEntry empty;
  EXPECT_EQ(empty.value, "");
  EXPECT_TRUE(empty.attributes.empty());
  EXPECT_EQ(empty.kind, 0);

  SecurityContextEntry entry;
  // The attributes and kind are filled first so that the assignment has something to reset: kind
  // goes from 7 to 1 and "alg" disappears.
  entry.attributes["alg"] = "RS256";
  entry.kind = 7;
  entry = std::string("token");
  EXPECT_EQ(entry.value, "token");
  EXPECT_TRUE(entry.attributes.empty());
  EXPECT_EQ(entry.kind, 1);
}

TEST(SecurityContextWrappedEntryTest, MissingKeyInsertsDefaultEntryWithoutOverride) {
  Kest::Core::SecurityContext context;
  SecurityContextWrappedEntry& entry = context["schemeId"];
  // Kind 0 marks an entry inserted by default, while one made from text has kind 1.
  EXPECT_EQ(entry.base.kind, 0);
  EXPECT_FALSE(entry.overrideValue);
  entry.overrideValue = SecurityContextEntry("over");
  EXPECT_EQ(context["schemeId"].effective().value, "over");
}

TEST(ExecutionContextTest, CopyOwnsItsMapsButSharesRuntimeValues) {
  ExecutionContext source;
  source.applicationContext["opId"] = std::string("op-1");
  source.securityContext["schemeId"].base = SecurityContextEntry("scheme");
  source.runtimeData["host"] = Kest::Data::StringValue::GetInstance("example.test");

  ExecutionContext copy(source);
  copy.applicationContext["opId"] = std::string("op-2");
  copy.securityContext.clear();
  copy.runtimeData["extra"] = Kest::Data::StringValue::GetInstance("x");

  EXPECT_EQ(source.applicationContext.at("opId").effective(), "op-1");
  EXPECT_EQ(source.securityContext.at("schemeId").effective().value, "scheme");
  EXPECT_EQ(source.runtimeData.size(), 1u);
  // This compares pointers, so the copy must hold the very same value object, not an equal one.
  EXPECT_EQ(copy.runtimeData.at("host"), source.runtimeData.at("host"));
}

}  // namespace
