#pragma once

#include <kest/foundation/date_time.hpp>
#include <kest/foundation/messages.hpp>
#include <kest/foundation/native_types.hpp>

#include <list>
#include <string>
#include <vector>

namespace Kest {
namespace Data {
namespace DataValueHelper {

// Conversions of a string value's text to each native type other than std::string. Each
// returns true and sets `out`, or appends one bad-cast message and returns false with
// `out` unchanged; the blob conversion alone empties `out` on failure. The text is taken
// as it is: nothing is trimmed or case-folded.
bool ParseString(const std::string& text, Kest::Void& out, std::list<BaseMessage>& messages);
bool ParseString(const std::string& text, long long& out, std::list<BaseMessage>& messages);
bool ParseString(const std::string& text, double& out, std::list<BaseMessage>& messages);
bool ParseString(const std::string& text, bool& out, std::list<BaseMessage>& messages);
bool ParseString(const std::string& text, std::vector<unsigned char>& out,
                 std::list<BaseMessage>& messages);
bool ParseString(const std::string& text, Kest::DateTime& out,
                 std::list<BaseMessage>& messages);
bool ParseString(const std::string& text, Kest::SecretString& out,
                 std::list<BaseMessage>& messages);

}  // namespace DataValueHelper
}  // namespace Data
}  // namespace Kest
