/*
 * Exercises storing and reading a request id in two kinds of map, one of plain texts and one of
 * runtime data values. Set writes the id only if none is there, and Get reports whether it found
 * one and fills its output only then.
 */
#include <kest/core/request_id.hpp>
#include <kest/data/value_casts.hpp>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using Kest::RequestIdHelper;
using TextMap = std::map<std::string, std::string>;

TEST(RequestIdHelperTest, SetKeepsAnExistingIdInBothMaps) {
  TextMap texts;
  RequestIdHelper::Set(texts, "first");
  // The second id must be dropped, so a map that already has "first" still has it afterwards.
  RequestIdHelper::Set(texts, "second");
  EXPECT_EQ(texts, (TextMap{{"request_id", "first"}}));

  Kest::Core::RuntimeData runtime;
  RequestIdHelper::Set(runtime, "first");
  RequestIdHelper::Set(runtime, "second");
  std::string id;
  ASSERT_TRUE(RequestIdHelper::Get(runtime, id));
  EXPECT_EQ(id, "first");
  EXPECT_EQ(runtime.size(), 1u);
}

TEST(RequestIdHelperTest, GetReadsOnlyStringValues) {
  // The stored type decides, not the content: an empty string is a found id, while a secret with
  // the same text "r-17" is not.
  const struct {
    const char* name;
    std::shared_ptr<const Kest::Data::DataValue> stored;
    bool found;
  } cases[] = {
      {"string", Kest::Data::StringValue::GetInstance("r-17"), true},
      {"empty string", Kest::Data::StringValue::GetInstance(""), true},
      {"integer", Kest::Data::IntegerValue::GetInstance(17), false},
      {"secret", Kest::Data::SecretValue::GetInstance(Kest::SecretString("r-17")), false},
      {"empty pointer", nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Kest::Core::RuntimeData runtime{{RequestIdHelper::REQUEST_ID_STRING, c.stored}};
    // A marker text shows whether a failed Get wrote to its output.
    std::string id = "untouched";
    EXPECT_EQ(RequestIdHelper::Get(runtime, id), c.found);
    // The conditional evaluates just one branch, so the cast is never dereferenced for the
    // integer, secret or null rows.
    EXPECT_EQ(id, c.found ? Kest::Data::DowncastToStringValue(c.stored)->value()
                          : std::string("untouched"));
  }
}

TEST(RequestIdHelperTest, GetOnMapsWithoutTheIdLeavesTheOutputAlone) {
  std::string id = "untouched";
  EXPECT_FALSE(RequestIdHelper::Get(TextMap{}, id));
  // The key has to match exactly, and a hyphen in place of the underscore is a different key.
  EXPECT_FALSE(RequestIdHelper::Get(TextMap{{"request-id", "x"}}, id));
  EXPECT_FALSE(RequestIdHelper::Get(Kest::Core::RuntimeData{}, id));
  EXPECT_EQ(id, "untouched");

  ASSERT_TRUE(RequestIdHelper::Get(TextMap{{"request_id", "abc"}}, id));
  EXPECT_EQ(id, "abc");
}

}  // namespace
