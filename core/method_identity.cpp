/*
 * Builds method identifiers and method definitions through factories, and compares and prints
 * them. An identifier pairs an interface identifier with a method name, given apart or split out
 * of one full name, and both ways give equal identifiers for the same pair. Comparison and
 * printing read the interface through interfaceName(), so a null interface counts as an empty
 * name. A definition ties an identifier to its input and output definitions and prints all three
 * through one template.
 */
#include <kest/core/method_identity.hpp>

#include <kest/foundation/format.hpp>

namespace Kest {
namespace Core {
namespace {

constexpr char kMethodDefinitionTemplate[] = "{1}\nInput: {2} \nOutput: {3} \n";

// Null gives empty text, so a definition can be printed with any of its parts missing.
template <class T>
std::string TextOrNothing(const std::shared_ptr<const T>& object) {
  return object ? object->ToString() : std::string();
}

}  // namespace

MethodIdentifier::MethodIdentifier(Key,
                                   const std::shared_ptr<const InterfaceIdentifier>& interfaceId,
                                   const std::string& methodName)
    : interfaceId_(interfaceId), methodName_(methodName) {}

// Splits at the last dot, since an interface name may hold dots itself: "a.b.get" gives interface
// "a.b" and method "get". Text without a dot becomes the method name, with an empty interface
// name.
MethodIdentifier::MethodIdentifier(Key, const std::string& fullName) {
  const std::size_t dot = fullName.rfind('.');
  if (dot == std::string::npos) {
    interfaceId_ = std::make_shared<const InterfaceIdentifier>(std::string());
    methodName_ = fullName;
  } else {
    interfaceId_ = std::make_shared<const InterfaceIdentifier>(fullName.substr(0, dot));
    methodName_ = fullName.substr(dot + 1);
  }
}

MethodIdentifier::~MethodIdentifier() = default;

std::shared_ptr<MethodIdentifier> MethodIdentifier::GetInstance(const std::string& interfaceName,
                                                                const std::string& methodName) {
  return GetInstance(std::make_shared<const InterfaceIdentifier>(interfaceName), methodName);
}

std::shared_ptr<MethodIdentifier> MethodIdentifier::GetInstance(const std::string& fullName) {
  return std::make_shared<MethodIdentifier>(Key(), fullName);
}

std::shared_ptr<MethodIdentifier> MethodIdentifier::GetInstance(
    const std::shared_ptr<const InterfaceIdentifier>& interfaceId, const std::string& methodName) {
  return std::make_shared<MethodIdentifier>(Key(), interfaceId, methodName);
}

const std::string& MethodIdentifier::interfaceName() const {
  // A static string, because the result is returned by reference and must outlive the call.
  static const std::string kNoName;
  return interfaceId_ ? interfaceId_->name : kNoName;
}

// The interface name decides first, so interface "a" with method "z" sorts before interface "b"
// with method "a".
int MethodIdentifier::Compare(const MethodIdentifier& other) const {
  const int byInterface = interfaceName().compare(other.interfaceName());
  return byInterface != 0 ? byInterface : methodName_.compare(other.methodName_);
}

// Has to agree with Compare(): true exactly when that returns 0, as both read the same two
// strings.
bool MethodIdentifier::operator==(const MethodIdentifier& other) const {
  return methodName_ == other.methodName_ && interfaceName() == other.interfaceName();
}

bool MethodIdentifier::operator!=(const MethodIdentifier& other) const {
  return !(*this == other);
}

bool MethodIdentifier::operator<(const MethodIdentifier& other) const {
  return Compare(other) < 0;
}

// The dot is written even when the interface name is empty: "get" prints as ".get", which splits
// back into the same pair. A method name that holds a dot does not survive the round trip: "a"
// with "b.c" prints "a.b.c", which splits into "a.b" and "c".
std::string MethodIdentifier::ToString() const {
  std::string text;
  text.reserve(interfaceName().size() + 1 + methodName_.size());
  text += interfaceName();
  text += '.';
  text += methodName_;
  return text;
}

MethodDefinition::MethodDefinition(Key, const std::shared_ptr<const MethodIdentifier>& methodId,
                                   const std::shared_ptr<const Data::DataDefinition>& input,
                                   const std::shared_ptr<const Data::DataDefinition>& output)
    : methodId_(methodId), input_(input), output_(output) {}

MethodDefinition::~MethodDefinition() = default;

std::shared_ptr<MethodDefinition> MethodDefinition::GetInstance(
    const std::shared_ptr<const MethodIdentifier>& methodId,
    const std::shared_ptr<const Data::DataDefinition>& input,
    const std::shared_ptr<const Data::DataDefinition>& output) {
  return std::make_shared<MethodDefinition>(Key(), methodId, input, output);
}

std::string MethodDefinition::ToString() const {
  return FormatString(kMethodDefinitionTemplate, TextOrNothing(methodId_), TextOrNothing(input_),
                      TextOrNothing(output_));
}

const char* const ProviderMethodEnum::Strings::values[3] = {"invoke", "_UNKNOWN", nullptr};

}  // namespace Core
}  // namespace Kest
