#include <kest/l10n/l10n_category.hpp>

namespace Kest {
namespace L10n {
namespace {

constexpr char kCategoryName[] = "Kest Localization Error";
constexpr char kOtherMessage[] = "localization error";
// Indexed by code; code 0 has no message of its own.
constexpr const char* kMessages[] = {
    nullptr,
    "Requested locale not supported",
    "Requested format locale not supported",
    "Incorrect value of accept-language or kest-ctx-format-locale header",
    "Default message formatter - no formatString",
    "Unknown message ID",
    "Failed to load localization bundle",
    "Failed to localize ErrorValue",
};
constexpr int kMessageCount = static_cast<int>(sizeof kMessages / sizeof kMessages[0]);

}  // namespace

const char* L10nCategory::name() const noexcept { return kCategoryName; }

std::string L10nCategory::message(int value) const {
  if (value > 0 && value < kMessageCount) {
    return kMessages[value];
  }
  return kOtherMessage;
}

const std::error_category& L10nCategoryInstance() {
  static const L10nCategory instance;
  return instance;
}

std::error_code make_error_code(L10nErrc code) { return make_error_code(static_cast<int>(code)); }

std::error_code make_error_code(int code) { return {code, L10nCategoryInstance()}; }

}  // namespace L10n
}  // namespace Kest
