#include <kest/core/execution_context.hpp>

namespace Kest {
namespace Core {

ExecutionContext::~ExecutionContext() = default;

}  // namespace Core
}  // namespace Kest
