#pragma once

#include <kest/core/standard_errors.hpp>

namespace Kest {
namespace Provider {

// The standard error names under the provider's spelling; core owns the table.
using StandardErrors = Core::StandardErrors;

}  // namespace Provider
}  // namespace Kest
