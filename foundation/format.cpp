#include <kest/foundation/format.hpp>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "foundation/detail/c_locale.hpp"

namespace Kest {
namespace {

// Widths and precisions above this are refused, which bounds every conversion's output.
constexpr unsigned kMaxSpecField = 512;
// Longest conversion output: sign, the 309 integer digits of the largest double, the point
// and the largest precision; widths and the other conversions stay below it.
constexpr std::size_t kConversionBuffer = 1 + 309 + 1 + kMaxSpecField + 16;

// Flags in the order they are written back into a conversion.
constexpr char kFlagChars[] = "-+ #0";

// The C library's length modifiers, written just before the conversion letter; the
// two-letter ones first, so that "hh" and "ll" are read whole.
constexpr const char* kLengthModifiers[] = {"hh", "ll", "h", "l", "L", "j", "z", "t"};

// A format specification that has passed the grammar
// flags* width? ('.' precision?)? (modifier letter | letter)?; fields not given are
// negative, empty or NUL.
struct Spec {
  bool flags[sizeof kFlagChars - 1] = {};
  int width = -1;
  int precision = -1;
  boost::string_view modifier;
  char letter = '\0';

  bool HasFlag(char flag) const { return flags[std::strchr(kFlagChars, flag) - kFlagChars]; }
};


// strchr that does not take the NUL for a member of `set`.
bool Contains(const char* set, char c) { return c != '\0' && std::strchr(set, c) != nullptr; }

// Reads a decimal field of at most kMaxSpecField; false when it is larger.
bool ReadField(boost::string_view text, std::size_t& pos, int& field) {
  unsigned value = 0;
  for (; pos < text.size() && detail::IsCDigit(text[pos]); ++pos) {
    value = value * 10 + static_cast<unsigned>(text[pos] - '0');
    if (value > kMaxSpecField) {
      return false;
    }
  }
  field = static_cast<int>(value);
  return true;
}

// Without a conversion letter a format `spec` takes `default_letter`.
bool ParseSpec(boost::string_view text, char default_letter, Spec& spec) {
  std::size_t pos = 0;
  for (; pos < text.size() && Contains(kFlagChars, text[pos]); ++pos) {
    spec.flags[std::strchr(kFlagChars, text[pos]) - kFlagChars] = true;
  }
  if (pos < text.size() && detail::IsCDigit(text[pos]) && !ReadField(text, pos, spec.width)) {
    return false;
  }
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    if (!ReadField(text, pos, spec.precision)) {
      return false;
    }
  }
  for (const char* modifier : kLengthModifiers) {
    const std::size_t length = std::strlen(modifier);
    // A modifier counts only before a conversion letter.
    if (text.size() > pos + length && text.substr(pos, length) == modifier) {
      spec.modifier = text.substr(pos, length);
      pos += length;
      break;
    }
  }
  spec.letter = pos < text.size() ? text[pos++] : default_letter;
  return pos == text.size();
}

// Whether a length modifier names an integer type as wide as `T`, so that it only
// restates what the writer knows. "hh" and "h" name types that reach printf as an int.
template <class T>
bool IntegerModifierFits(boost::string_view modifier) {
  const struct {
    const char* text;
    std::size_t width;
  } widths[] = {{"hh", sizeof(int)},         {"h", sizeof(int)},
                {"l", sizeof(long)},         {"ll", sizeof(long long)},
                {"j", sizeof(std::intmax_t)}, {"z", sizeof(std::size_t)},
                {"t", sizeof(std::ptrdiff_t)}};
  for (const auto& entry : widths) {
    if (modifier == entry.text) {
      return entry.width == sizeof(T);
    }
  }
  return false;
}

// "l" on a floating conversion means double, as no modifier does; "L" is long double.
bool DoubleModifierFits(boost::string_view modifier) { return modifier == "l"; }

bool NoModifierFits(boost::string_view) { return false; }

// Which specifications a writer accepts; the rest print as if `spec` were empty.
struct SpecRules {
  const char* letters;
  char default_letter;
  const char* flags;
  const char* alternate_letters;  // letters that allow "#"
  // Whether a length modifier fits the writer's type; a fitting one is ignored.
  bool (*modifier_fits)(boost::string_view modifier);
};

constexpr SpecRules kIntRules = {"diouxXc", 'd', kFlagChars, "oxX", &IntegerModifierFits<int>};
constexpr SpecRules kLongRules = {"diouxX", 'd', kFlagChars, "oxX",
                                  &IntegerModifierFits<long long>};
// A bool is written as the int 1 or 0.
constexpr SpecRules kBoolRules = {"diouxX", 'd', kFlagChars, "oxX", &IntegerModifierFits<int>};
constexpr SpecRules kDoubleRules = {"fFeEgGaA", 'f', kFlagChars, "fFeEgGaA", &DoubleModifierFits};
// printf leaves every string flag but "-" undefined.
constexpr SpecRules kStringRules = {"s", 's', "-", "", &NoModifierFits};

bool Admit(const Spec& spec, const SpecRules& rules) {
  if (!Contains(rules.letters, spec.letter) ||
      (!spec.modifier.empty() && !rules.modifier_fits(spec.modifier))) {
    return false;
  }
  for (std::size_t i = 0; i < sizeof spec.flags; ++i) {
    if (spec.flags[i] && !Contains(rules.flags, kFlagChars[i])) {
      return false;
    }
  }
  // The C library leaves "#" on d, i, u, c and "0" or a precision on c undefined.
  if (spec.HasFlag('#') && !Contains(rules.alternate_letters, spec.letter)) {
    return false;
  }
  return spec.letter != 'c' || (!spec.HasFlag('0') && spec.precision < 0);
}

// Parses and checks `text`; false means "format as with an empty spec".
bool AcceptSpec(boost::string_view text, const SpecRules& rules, Spec& spec) {
  return !text.empty() && ParseSpec(text, rules.default_letter, spec) && Admit(spec, rules);
}

// '%', five flags, two three-digit fields with the point, the letter and the NUL.
constexpr std::size_t kConversionText = 1 + 5 + 3 + 1 + 3 + 1 + 1;
static_assert(kMaxSpecField < 1000, "fields are written with three digits at most");

// Rebuilds the printf conversion of a double from the checked pieces, never from the
// caller's text.
void BuildConversion(const Spec& spec, char (&conversion)[kConversionText]) {
  char* p = conversion;
  *p++ = '%';
  for (std::size_t i = 0; i < sizeof spec.flags; ++i) {
    if (spec.flags[i]) {
      *p++ = kFlagChars[i];
    }
  }
  if (spec.width >= 0) {
    p = std::to_chars(p, p + 3, spec.width).ptr;
  }
  if (spec.precision >= 0) {
    *p++ = '.';
    p = std::to_chars(p, p + 3, spec.precision).ptr;
  }
  *p++ = spec.letter;
  *p = '\0';
}

template <class T>
void AppendDecimal(std::string& out, T value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

// printf's field layout: `head` (sign or "0x"), `zeros` leading zeros and `body`, brought
// to the width of `spec` with blanks, or under `zero_pad` with zeros after the head.
void AppendField(std::string& out, const Spec& spec, bool zero_pad, boost::string_view head,
                 std::size_t zeros, boost::string_view body) {
  const std::size_t length = head.size() + zeros + body.size();
  const std::size_t width = spec.width > 0 ? static_cast<std::size_t>(spec.width) : 0;
  const std::size_t padding = width > length ? width - length : 0;
  const bool left = spec.HasFlag('-');
  if (!left && !zero_pad) {
    out.append(padding, ' ');
  }
  out.append(head.data(), head.size());
  out.append(zeros + (zero_pad && !left ? padding : 0), '0');
  out.append(body.data(), body.size());
  if (left) {
    out.append(padding, ' ');
  }
}

// The integer conversions d i o u x X c as printf does them, without printf: the fast path
// for specs such as "08x". `Unsigned` carries the value for o, u, x and X.
template <class Signed, class Unsigned>
void AppendInteger(std::string& out, boost::string_view text, Signed value,
                   const SpecRules& rules) {
  Spec spec;
  if (!AcceptSpec(text, rules, spec)) {
    AppendDecimal(out, value);
    return;
  }
  const char letter = spec.letter;
  if (letter == 'c') {
    const char character = static_cast<char>(static_cast<unsigned char>(value));
    AppendField(out, spec, false, {}, 0, boost::string_view(&character, 1));
    return;
  }
  const bool is_signed = letter == 'd' || letter == 'i';
  const bool negative = is_signed && value < 0;
  const unsigned long long magnitude =
      negative ? 0 - static_cast<unsigned long long>(value)
               : static_cast<unsigned long long>(static_cast<Unsigned>(value));
  const unsigned base = letter == 'o' ? 8 : (letter == 'x' || letter == 'X') ? 16 : 10;
  const char* const digit_chars = letter == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
  char digits[24];  // 22 octal digits hold 64 bits
  char* first = digits + sizeof digits;
  for (unsigned long long rest = magnitude; rest != 0; rest /= base) {
    *--first = digit_chars[rest % base];
  }
  const std::size_t count = static_cast<std::size_t>(digits + sizeof digits - first);
  // The precision is the least number of digits, 1 when not given.
  const std::size_t least = spec.precision >= 0 ? static_cast<std::size_t>(spec.precision) : 1;
  std::size_t zeros = least > count ? least - count : 0;
  const bool alternate = spec.HasFlag('#');
  if (alternate && letter == 'o' && zeros == 0) {
    zeros = 1;
  }
  char head[2];
  std::size_t head_size = 0;
  if (negative) {
    head[head_size++] = '-';
  } else if (is_signed && spec.HasFlag('+')) {
    head[head_size++] = '+';
  } else if (is_signed && spec.HasFlag(' ')) {
    head[head_size++] = ' ';
  }
  if (alternate && base == 16 && magnitude != 0) {
    head[head_size++] = '0';
    head[head_size++] = letter;
  }
  AppendField(out, spec, spec.HasFlag('0') && spec.precision < 0,
              boost::string_view(head, head_size), zeros, boost::string_view(first, count));
}

void AppendInt(std::string& out, boost::string_view spec, int value, const SpecRules& rules) {
  AppendInteger<int, unsigned>(out, spec, value, rules);
}

// "%<spec>s" on a C string, done by hand: at most `precision` bytes, never past the NUL.
void AppendCString(std::string& out, const Spec& spec, const char* text) {
  std::size_t length;
  if (spec.precision >= 0) {
    const void* nul = std::memchr(text, '\0', static_cast<std::size_t>(spec.precision));
    length = nul == nullptr ? static_cast<std::size_t>(spec.precision)
                            : static_cast<std::size_t>(static_cast<const char*>(nul) - text);
  } else {
    length = std::strlen(text);
  }
  AppendField(out, spec, false, {}, 0, boost::string_view(text, length));
}

template <class Code>
void AppendErrorCode(std::string& out, const Code& code) {
  // A host's category may have no name.
  const char* const name = code.category().name();
  if (name != nullptr) {
    out.append(name);
  }
  out.push_back(':');
  AppendDecimal(out, code.value());
}

// The placeholder number as strtoull reads the first 20 characters of `text`: blanks, a
// sign (a minus wraps), digits; no digits give 0 and overflow the largest value.
unsigned long long ReadPosition(boost::string_view text) {
  text = text.substr(0, 20);
  std::size_t pos = 0;
  while (pos < text.size() && detail::IsCSpace(text[pos])) {
    ++pos;
  }
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  unsigned long long value = 0;
  for (; pos < text.size() && detail::IsCDigit(text[pos]); ++pos) {
    const unsigned digit = static_cast<unsigned>(text[pos] - '0');
    if (value > (ULLONG_MAX - digit) / 10) {
      return ULLONG_MAX;
    }
    value = value * 10 + digit;
  }
  return negative ? 0 - value : value;
}

void WriteInt(std::string& out, boost::string_view spec, const int& value) {
  AppendInt(out, spec, value, kIntRules);
}

void WriteLong(std::string& out, boost::string_view spec, const long long& value) {
  AppendInteger<long long, unsigned long long>(out, spec, value, kLongRules);
}

void WriteDouble(std::string& out, boost::string_view text, const double& number) {
  char buffer[kConversionBuffer];
  Spec spec;
  if (!AcceptSpec(text, kDoubleRules, spec)) {
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed, 6);
    out.append(buffer, result.ptr);
    return;
  }
  char conversion[kConversionText];
  BuildConversion(spec, conversion);
  const int written = std::snprintf(buffer, sizeof buffer, conversion, number);
  if (written > 0) {
    out.append(buffer, std::min(static_cast<std::size_t>(written), sizeof buffer - 1));
  }
}

void WriteBool(std::string& out, boost::string_view spec, const bool& value) {
  AppendInt(out, spec, value ? 1 : 0, kBoolRules);
}

void WriteCString(std::string& out, boost::string_view text, const char* const& string) {
  if (string == nullptr) {
    return;
  }
  Spec spec;
  if (!AcceptSpec(text, kStringRules, spec)) {
    out.append(string);
    return;
  }
  AppendCString(out, spec, string);
}

void WriteString(std::string& out, boost::string_view text, const std::string& string) {
  Spec spec;
  // "s" alone keeps embedded NUL bytes; other specs treat the text as a C string.
  if (text == "s" || !AcceptSpec(text, kStringRules, spec)) {
    out.append(string);
    return;
  }
  AppendCString(out, spec, string.c_str());
}

template <class Code>
void WriteErrorCode(std::string& out, boost::string_view, const Code& code) {
  AppendErrorCode(out, code);
}

// A public writer: the argument behind `value`, or nothing when there is none.
template <class T, void (*Write)(std::string&, boost::string_view, const T&)>
void WritePointee(std::string& out, boost::string_view spec, const void* value) {
  if (value != nullptr) {
    Write(out, spec, *static_cast<const T*>(value));
  }
}

}  // namespace

void FormatIntArgWriter(std::string& out, boost::string_view spec, const void* value) {
  WritePointee<int, &WriteInt>(out, spec, value);
}

void FormatLongArgWriter(std::string& out, boost::string_view spec, const void* value) {
  WritePointee<long long, &WriteLong>(out, spec, value);
}

void FormatDoubleArgWriter(std::string& out, boost::string_view spec, const void* value) {
  WritePointee<double, &WriteDouble>(out, spec, value);
}

void FormatBoolArgWriter(std::string& out, boost::string_view spec, const void* value) {
  WritePointee<bool, &WriteBool>(out, spec, value);
}

void FormatCStringArgWriter(std::string& out, boost::string_view spec, const void* value) {
  WritePointee<const char*, &WriteCString>(out, spec, value);
}

void FormatStringArgWriter(std::string& out, boost::string_view spec, const void* value) {
  WritePointee<std::string, &WriteString>(out, spec, value);
}

void FormatErrorCodeArgWriter(std::string& out, boost::string_view spec, const void* value) {
  WritePointee<std::error_code, &WriteErrorCode<std::error_code>>(out, spec, value);
}

void FormatBoostErrorCodeArgWriter(std::string& out, boost::string_view spec,
                                   const void* value) {
  WritePointee<boost::system::error_code, &WriteErrorCode<boost::system::error_code>>(out, spec,
                                                                                        value);
}

template class ErrorCategory<FormatErrorTable>;

const std::error_category& FormatCategoryInstance() { return FormatCategory::Instance(); }

std::error_code make_error_code(FormatError code) {
  return std::error_code(static_cast<int>(code), FormatCategoryInstance());
}

void FormatTemplateAppend(std::string& out, boost::string_view tmpl, const FormatArg* args,
                          std::size_t count, std::error_code& ec) {
  const std::size_t size = tmpl.size();
  std::size_t next = 0;
  std::size_t pos = 0;
  // The next "{" and "}" at or after `pos` (or `size`), each searched again once passed.
  std::size_t open = std::min(tmpl.find('{'), size);
  std::size_t close = std::min(tmpl.find('}'), size);
  while (pos < size) {
    if (open < pos) {
      open = std::min(tmpl.find('{', pos), size);
    }
    if (close < pos) {
      close = std::min(tmpl.find('}', pos), size);
    }
    const std::size_t brace = std::min(open, close);
    if (brace > pos) {
      out.append(tmpl.data() + pos, brace - pos);
      pos = brace;
      continue;
    }
    const char c = tmpl[pos];
    if (pos + 1 < size && tmpl[pos + 1] == c) {
      out.push_back(c);
      pos += 2;
      continue;
    }
    // An unclosed "{" and a lone "}" take the whole rest of the template as their body.
    const std::size_t end = c == '{' ? close : size;
    const boost::string_view body = tmpl.substr(pos + 1, end - pos - 1);
    pos = end + 1;
    const std::size_t colon = body.find(':');
    const boost::string_view spec =
        colon == boost::string_view::npos ? boost::string_view() : body.substr(colon + 1);
    const unsigned long long number = ReadPosition(body.substr(0, colon));
    const unsigned long long index = number != 0 ? number - 1 : next;
    if (index >= count || args == nullptr) {
      ec = make_error_code(FormatError::MoreSpecifiersThanExpected);
      return;
    }
    if (args[index].writer != nullptr) {
      args[index].writer(out, spec, args[index].value);
    }
    ++next;
  }
}

std::string FormatTemplateToString(boost::string_view tmpl, const FormatArg* args,
                                   std::size_t count, std::error_code& ec) {
  std::string out;
  // One allocation for templates whose arguments are short texts and numbers.
  out.reserve(tmpl.size() + (args != nullptr ? 16 * count : 0));
  FormatTemplateAppend(out, tmpl, args, count, ec);
  return out;
}

void FormatTemplate(std::ostream& os, boost::string_view tmpl, const FormatArg* args,
                    std::size_t count, std::error_code& ec) {
  const std::string text = FormatTemplateToString(tmpl, args, count, ec);
  os.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace Kest
