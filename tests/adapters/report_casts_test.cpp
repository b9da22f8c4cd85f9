/*
 * Runs every listed cast against every sample value. A cast must return a pointer for the kinds it
 * accepts and add no message; for anything else, an empty pointer included, it must return null
 * and add exactly one invalid-type message. Six casts and nine values give 54 combinations.
 */
#include <kest/adapters/report_casts.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "bound_types.hpp"

namespace {

using namespace Kest;
using namespace Kest::Data;
using namespace adapters_test;

// Whether the cast gave a pointer, and that it reported exactly when it did not.
using Cast = std::function<bool(const ValuePtr&, std::list<BaseMessage>&)>;

// Hides the result type of a cast behind a plain bool, so that functions returning different
// pointer types fit into one table.
template <class Result>
Cast Of(std::shared_ptr<const Result> (*cast)(const ValuePtr&, std::list<BaseMessage>&)) {
  return [cast](const ValuePtr& value, std::list<BaseMessage>& messages) {
    return cast(value, messages) != nullptr;
  };
}

TEST(ReportCasts, AcceptTheirKindsAndReportTheRest) {
  const ValuePtr structure = StructValue::GetInstance("s");
  const ValuePtr error = ErrorValue::GetInstance("e");
  const ValuePtr generic = ListValue::GetInstance();
  const ValuePtr strings = TypedStrings();
  const ValuePtr blobs = ListValueBlob::GetInstance();
  const ValuePtr secrets = ListValueSecret::GetInstance();
  const ValuePtr longs = ListValueLong::GetInstance();
  const ValuePtr text = Str("s");
  struct Row {
    const char* name;
    Cast cast;
    std::vector<ValuePtr> accepted;
  };
  const Row rows[] = {
      {"structure, also an error", Of(&DowncastToStructValueOrReport), {structure, error}},
      {"generic list", Of(&DowncastToListValueOrReport), {generic}},
      {"strings", Of(&DowncastToListValueStringOrReport), {strings}},
      {"blobs", Of(&DowncastToListValueBlobOrReport), {blobs}},
      {"secrets", Of(&DowncastToListValueSecretOrReport), {secrets}},
      {"longs", Of(&DowncastToListValueLongOrReport), {longs}},
  };
  // The plain string and the empty pointer appear in no accepted list, so every cast has to refuse
  // them.
  const std::vector<ValuePtr> all{structure, error, generic, strings, blobs,
                                  secrets,   longs, text,    nullptr};
  for (const Row& row : rows) {
    for (const ValuePtr& value : all) {
      SCOPED_TRACE(std::string(row.name) + " given " + (value ? value->type().ToString() : "null"));
      // The search compares pointers, so the accepted lists must hold the same objects as this
      // list, not equal ones made anew.
      const bool accepts =
          std::find(row.accepted.begin(), row.accepted.end(), value) != row.accepted.end();
      // A fresh list for each pair keeps one refusal from being counted against the next.
      std::list<BaseMessage> messages;
      EXPECT_EQ(row.cast(value, messages), accepts);
      EXPECT_EQ(Texts(messages), accepts ? std::vector<std::string>{}
                                         : std::vector<std::string>{kInvalidType});
    }
  }
}

}  // namespace
