#include <kest/data/value_visitors.hpp>

namespace Kest {
namespace Data {

ValueVisitor::~ValueVisitor() = default;
MutableValueVisitor::~MutableValueVisitor() = default;

}  // namespace Data
}  // namespace Kest
