/*
 * Instantiates the localization error category and makes error codes that refer to its instance;
 * the enum overload goes through the int one.
 */
#include <kest/l10n/l10n_category.hpp>

namespace Kest {

template class ErrorCategory<L10n::L10nErrorTable>;

namespace L10n {

const std::error_category& L10nCategoryInstance() { return L10nCategory::Instance(); }

std::error_code make_error_code(L10nErrc code) { return make_error_code(static_cast<int>(code)); }

std::error_code make_error_code(int code) { return {code, L10nCategoryInstance()}; }

}  // namespace L10n
}  // namespace Kest
