/*
 * Checks how a helper validates the input, output and error of a method call, and which standard
 * error it puts in the method result when one doesn't fit. The input check returns a bool and
 * fills a result only on failure, while the output and error checks return the result itself.
 * Tables of rows give the value to check and the expected error name and message identifiers. Two
 * small readers turn the messages stored in a result's error back into plain ones for comparison.
 */
#include <kest/adapters/message_binding.hpp>
#include <kest/provider/api_method_helper.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Kest::Data;
using Kest::Core::MethodResult;
using Kest::Provider::ApiMethodHelper;
using DefinitionPtr = std::shared_ptr<const DataDefinition>;
using ResultPtr = std::shared_ptr<const MethodResult>;

// "a" is required and "b" is optional, so a value with only "a" fits and one with no fields
// doesn't.
DefinitionPtr AddInput() {
  return StructDefinition::GetInstance(
      "demo.add_input", {{"a", IntegerDefinition::GetInstance()},
                         {"b", OptionalDefinition::GetInstance(StringDefinition::GetInstance())}});
}

// The value carries only the definition's name and nothing here checks the fields against it, so a
// test can build values with missing, extra or wrongly typed fields.
std::shared_ptr<StructValue> Input(
    std::vector<std::pair<std::string, std::shared_ptr<const DataValue>>> fields) {
  auto value = StructValue::GetInstance("demo.add_input");
  for (const auto& field : fields) {
    value->SetField(field.first, field.second);
  }
  return value;
}

// Gives the identifiers in message order, so a comparison also fixes which message comes first.
// The result must hold an error, as it is dereferenced here unchecked.
std::vector<std::string> Ids(const ResultPtr& result) {
  std::list<Kest::BaseMessage> messages, problems;
  EXPECT_TRUE(AdaptValueToMessageList(result->error()->messages(), &messages, problems));
  std::vector<std::string> ids;
  for (const auto& message : messages) {
    ids.push_back(message.id);
  }
  return ids;
}

std::string FirstText(const ResultPtr& result) {
  std::list<Kest::BaseMessage> messages, problems;
  AdaptValueToMessageList(result->error()->messages(), &messages, problems);
  // Calling front() on an empty list is undefined, so no messages gives an empty text.
  return messages.empty() ? "" : messages.front().default_message;
}

TEST(ApiMethodHelper, ValidateInputClassifiesByTheFirstMessage) {
  const auto one = IntegerValue::GetInstance(1LL);
  // A null error name marks a row that must pass. In the others the helper's own message comes
  // first and the validator's follows, and that one picks the error: a missing or extra field
  // gives unexpected_input, a type mismatch gives invalid_argument. With no validator message, as
  // for a null value, the choice is also invalid_argument.
  const struct {
    const char* name;
    std::shared_ptr<const DataValue> value;
    const char* error;
    std::vector<std::string> ids;
  } rows[] = {
      {"valid", Input({{"a", one}}), nullptr, {}},
      {"missing field",
       Input({}),
       "com.brenik.kest.std.errors.unexpected_input",
       {"kest.invoke.invalid.input", "kest.data.compound.field.missing"}},
      {"extra field",
       Input({{"a", one}, {"b", StringValue::GetInstance("b")}, {"z", one}}),
       "com.brenik.kest.std.errors.unexpected_input",
       {"kest.invoke.invalid.input", "kest.data.compound.field.extra"}},
      {"wrong kind",
       Input({{"a", StringValue::GetInstance("1")}}),
       "com.brenik.kest.std.errors.invalid_argument",
       {"kest.invoke.invalid.input", "kest.data.type.mismatch"}},
      {"no value, no validator message",
       nullptr,
       "com.brenik.kest.std.errors.invalid_argument",
       {"kest.invoke.invalid.input"}},
  };
  for (const auto& row : rows) {
    // A result that already exists lets the passing row prove, by pointer, that success leaves the
    // output parameter untouched.
    const ResultPtr before = MethodResult::GetTerminationInstance();
    ResultPtr result = before;
    const bool ok = ApiMethodHelper::ValidateInput("add", AddInput(), row.value, result);
    EXPECT_EQ(ok, row.error == nullptr) << row.name;
    if (ok) {
      EXPECT_EQ(result, before) << row.name;
      continue;
    }
    ASSERT_TRUE(result->error()) << row.name;
    EXPECT_EQ(result->error()->name(), row.error) << row.name;
    EXPECT_EQ(Ids(result), row.ids) << row.name;
    EXPECT_EQ(FirstText(result), "Invalid input for method: add") << row.name;
  }
}

TEST(ApiMethodHelper, ValidateOutputIsLoose) {
  // The undeclared field "extra" would fail as input, as "z" does in the table above, but an
  // output with it passes and comes back as the same object.
  const auto output =
      Input({{"a", IntegerValue::GetInstance(2LL)}, {"extra", VoidValue::GetInstance()}});
  const auto passed = ApiMethodHelper::ValidateOutput("add", AddInput(), output);
  EXPECT_EQ(passed->output(), output);
  EXPECT_FALSE(passed->error());

  // The looseness covers extra fields only: a string where a structure is declared still fails,
  // and as a server error rather than an argument error.
  const auto failed =
      ApiMethodHelper::ValidateOutput("add", AddInput(), StringValue::GetInstance("x"));
  ASSERT_TRUE(failed->error());
  EXPECT_EQ(failed->error()->name(), "com.brenik.kest.std.errors.internal_server_error");
  EXPECT_EQ(Ids(failed).front(), "kest.invoke.invalid.output");
  EXPECT_EQ(FirstText(failed), "Invalid output for method: add");
}

TEST(ApiMethodHelper, ValidateErrorAcceptsDeclaredAndStandardErrors) {
  const DefinitionPtr overflow =
      ErrorDefinition::GetInstance("demo.overflow", {{"limit", IntegerDefinition::GetInstance()}});
  // A declared definition of a standard name wins over the implicit one.
  const DefinitionPtr strictInvalid = ErrorDefinition::GetInstance(
      "com.brenik.kest.std.errors.invalid_argument", {{"field", StringDefinition::GetInstance()}});
  // Has the name of the error raised in the "undeclared" row but is a structure definition, so a
  // matching name alone must not make that error declared.
  const DefinitionPtr notAnError = StructDefinition::GetInstance("demo.failure");
  // This message shows whether the messages of a replaced error are carried over. They are
  // expected last, after the helper's own and the validator's.
  const std::list<Kest::BaseMessage> raised = {Kest::BaseMessage("demo.why", "because")};

  const auto withLimit = ErrorValue::Create("demo.overflow", raised);
  withLimit->SetField("limit", IntegerValue::GetInstance(9LL));
  const auto withoutLimit = ErrorValue::Create("demo.overflow", raised);
  // When unchanged is true, the very error object passed in must come back and ids isn't read.
  // Otherwise an internal_server_error replaces it, with the listed identifiers in order.
  const struct {
    const char* name;
    // The list may hold null definitions, which must be passed over: the first row puts one ahead
    // of the definition that fits.
    std::list<DefinitionPtr> declared;
    std::shared_ptr<ErrorValue> error;
    bool unchanged;
    std::vector<std::string> ids;
  } rows[] = {
      {"declared and fitting", {nullptr, overflow}, withLimit, true, {}},
      {"undeclared standard error",
       {overflow},
       ErrorValue::Create("com.brenik.kest.std.errors.invalid_argument", raised),
       true,
       {}},
      {"standard error with fields of its own",
       {},
       [] {
         auto e = ErrorValue::GetInstance("com.brenik.kest.std.errors.operation_not_found");
         // No definition declares this field, yet the error passes: a standard error that the
         // method doesn't declare isn't held to a fixed set of fields.
         e->SetField("anything", VoidValue::GetInstance());
         return e;
       }(),
       true,
       {}},
      {"undeclared",
       {overflow, notAnError},
       ErrorValue::Create("demo.failure", raised),
       false,
       {"kest.bindings.method.impl.unexpected", "demo.why"}},
      {"declared, not fitting",
       {overflow},
       withoutLimit,
       false,
       {"kest.invoke.invalid.error", "kest.data.compound.field.missing", "demo.why"}},
      {"declared standard name, not fitting",
       {strictInvalid},
       ErrorValue::Create("com.brenik.kest.std.errors.invalid_argument", raised),
       false,
       {"kest.invoke.invalid.error", "kest.data.compound.field.missing", "demo.why"}},
  };
  for (const auto& row : rows) {
    const auto result = ApiMethodHelper::ValidateError("m", row.declared, row.error);
    ASSERT_TRUE(result->error()) << row.name;
    EXPECT_TRUE(result->isLast()) << row.name;
    if (row.unchanged) {
      EXPECT_EQ(result->error(), row.error) << row.name;
      continue;
    }
    EXPECT_EQ(result->error()->name(), "com.brenik.kest.std.errors.internal_server_error")
        << row.name;
    EXPECT_EQ(Ids(result), row.ids) << row.name;
  }
  // The wording tells the two failures apart: "Unexpected" when no declared definition or standard
  // name covers the error, "Invalid" when a declared one does but the fields don't fit.
  EXPECT_EQ(FirstText(ApiMethodHelper::ValidateError("m", {},
                                                     ErrorValue::Create("demo.failure", raised))),
            "Unexpected error for method: m -> demo.failure");
  EXPECT_EQ(FirstText(ApiMethodHelper::ValidateError("m", {overflow}, withoutLimit)),
            "Invalid error for method: m -> demo.overflow");
}

TEST(ApiMethodHelper, AnEmptyErrorFitsNothing) {
  const auto declared = ErrorDefinition::GetInstance("demo.overflow");
  // The second list has a null definition, which must not be taken as a match for the null error.
  for (const auto& definitions :
       {std::list<DefinitionPtr>{}, std::list<DefinitionPtr>{declared, nullptr}}) {
    const auto result = ApiMethodHelper::ValidateError("m", definitions, nullptr);
    ASSERT_TRUE(result->error());
    EXPECT_EQ(result->error()->name(), "com.brenik.kest.std.errors.internal_server_error");
    EXPECT_EQ(Ids(result), std::vector<std::string>{"kest.invoke.invalid.error"});
    // With no error there is no name to print, so the text ends after the arrow.
    EXPECT_EQ(FirstText(result), "Invalid error for method: m -> ");
  }
}

TEST(ApiMethodHelper, UnreadableMessagesAreDroppedWhole) {
  const auto error = ErrorValue::Create("demo.failure", {Kest::BaseMessage("demo.ok", "fine")});
  auto list = ListValue::GetInstance(ListValue::Kind::NativeSequence);
  // The first element is a readable message and the second an integer. One unreadable element is
  // enough to lose the whole list, so "demo.ok" doesn't show up in the result either.
  list->push_back(*error->messages()->begin());
  list->push_back(IntegerValue::GetInstance(3LL));
  error->SetField("messages", list);
  const auto result = ApiMethodHelper::ValidateError("m", {}, error);
  EXPECT_EQ(Ids(result), std::vector<std::string>{"kest.bindings.method.impl.unexpected"});
}

}  // namespace
