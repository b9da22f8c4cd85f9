/*
 * Converts the text of a string value through one overload per target type. Numbers, and booleans
 * not spelled as words, go through ParseLexical, whose report names only the two types; the void,
 * blob and date-time overloads report a detail as well. No state is kept between calls.
 */
#include "native/detail/string_parsers.hpp"

#include "native/detail/bad_cast.hpp"

#include <kest/foundation/base64.hpp>
#include <kest/native/type_names.hpp>

#include <boost/lexical_cast/try_lexical_convert.hpp>

namespace Kest {
namespace Data {
namespace DataValueHelper {

namespace {

// The reports of numbers and booleans carry no copy of the text.
template <typename N>
bool ParseLexical(const std::string& text, N& out, std::list<BaseMessage>& messages) {
  // The conversion may write its target even when it fails.
  N parsed{};
  // The whole text must convert: "12" gives 12, while "", "12x" and "12 " are reported.
  if (!boost::conversion::try_lexical_convert(text, parsed)) {
    ReportBadCast(messages, TypeInfo<std::string>::nativeName, TypeInfo<N>::nativeName);
    return false;
  }
  out = parsed;
  return true;
}

}  // namespace

bool ParseString(const std::string& text, Kest::Void&, std::list<BaseMessage>& messages) {
  // Void holds nothing to set, so the output parameter is unnamed; even a single blank counts as
  // text and fails.
  if (text.empty()) {
    return true;
  }
  ReportBadText(messages, TypeInfo<Kest::Void>::nativeName, text);
  return false;
}

bool ParseString(const std::string& text, long long& out, std::list<BaseMessage>& messages) {
  return ParseLexical(text, out, messages);
}

bool ParseString(const std::string& text, double& out, std::list<BaseMessage>& messages) {
  return ParseLexical(text, out, messages);
}

bool ParseString(const std::string& text, bool& out, std::list<BaseMessage>& messages) {
  // The words come first: the numeric conversion only knows "0" and "1".
  if (text == "true") {
    out = true;
    return true;
  }
  if (text == "false") {
    out = false;
    return true;
  }
  // "1" and "0" are settled here, and so is "True", which fails because the words above match by
  // exact case.
  return ParseLexical(text, out, messages);
}

bool ParseString(const std::string& text, std::vector<unsigned char>& out,
                 std::list<BaseMessage>& messages) {
  std::string error;
  // `error` alone tells failure; the returned bytes are not checked, and they replace the old
  // contents of `out` either way.
  out = Kest::Base64::Decode(text, error);
  if (!error.empty()) {
    ReportBadText(messages, TypeInfo<std::vector<unsigned char>>::nativeName, error);
    return false;
  }
  return true;
}

bool ParseString(const std::string& text, Kest::DateTime& out,
                 std::list<BaseMessage>& messages) {
  if (Kest::DateTime::Create(text, out)) {
    return true;
  }
  ReportBadText(messages, TypeInfo<Kest::DateTime>::nativeName, text);
  return false;
}

// Any text, even an empty one, makes a secret, so nothing is ever reported.
bool ParseString(const std::string& text, Kest::SecretString& out, std::list<BaseMessage>&) {
  out = Kest::SecretString(text);
  return true;
}

}  // namespace DataValueHelper
}  // namespace Data
}  // namespace Kest
