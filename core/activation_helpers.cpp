#include <kest/core/activation_helpers.hpp>

#include <kest/data/value_casts.hpp>
#include <kest/native/value_readers.hpp>

#include "core/detail/context_keys.hpp"

#include <cstdint>
#include <list>

namespace Kest {
namespace Core {

namespace {

// The field of the authentication data that names the user.
constexpr char kUserNameField[] = "username";

// The result points at the text behind the context's entry, so it holds only until that entry is
// changed or removed. Null covers a missing activation, a missing context and a missing key alike.
const std::string* EffectiveAppSetting(const AsyncActivation* activation,
                                       const std::string& key) {
  if (activation == nullptr || !activation->context()) {
    return nullptr;
  }
  const auto& settings = activation->context()->applicationContext;
  const auto found = settings.find(key);
  return found == settings.end() ? nullptr : &found->second.effective();
}

// The field `name` of `record` when it holds a value of the class `Value`.
template <class Value>
std::shared_ptr<const Value> FieldOf(const Data::CompoundValue& record, const std::string& name) {
  const auto found = record.fields().find(name);
  return found == record.fields().end() ? nullptr : Data::detail::Downcast<Value>(found->second);
}

}  // namespace

std::string ActivationHelpers::OpIdKey() {
  static const std::string key = detail::OP_ID_KEY;
  return key;
}

// An unset id and an id set to the empty string look the same to the caller.
std::string ActivationHelpers::GetActivationOpId(
    const std::shared_ptr<AsyncActivation>& activation) {
  const std::string* opId = EffectiveAppSetting(activation.get(), OpIdKey());
  return opId ? *opId : std::string();
}

void ActivationHelpers::SetActivationOpId(const std::shared_ptr<AsyncActivation>& activation,
                                          const std::string& opId) {
  if (activation && activation->context()) {
    activation->context()->applicationContext[OpIdKey()] = ApplicationContext::mapped_type(opId);
  }
}

std::string ActivationHelpers::ExtractUsername(const std::shared_ptr<AsyncActivation>& activation) {
  return ExtractUsername(activation.get());
}

// Each step that fails ends in an empty string, and the messages gathered on the way are
// discarded, so a caller can't tell missing authentication data from a user name of the wrong
// kind.
std::string ActivationHelpers::ExtractUsername(const AsyncActivation* activation) {
  if (activation == nullptr) {
    return std::string();
  }
  const auto record = Data::DowncastToStructValue(activation->authData());
  if (!record) {
    return std::string();
  }
  std::shared_ptr<const Data::DataValue> field;
  std::list<BaseMessage> dropped;
  // A field that exists but holds no value names no user either.
  if (!record->GetField(kUserNameField, field, dropped) || !field) {
    return std::string();
  }
  // Only a string value names a user: the strict reader refuses every other kind.
  std::string userName;
  return Data::DataValue::Value<std::string>(field, userName, dropped) ? userName : std::string();
}

// Unlike the operation id, a missing release (none) stays distinct from an empty one (an empty
// view). The view borrows the context's text, so copy it if it must outlive the entry.
boost::optional<boost::string_view> ActivationHelpers::GetApiRelease(
    const AsyncActivation* activation) {
  const std::string* release = EffectiveAppSetting(activation, detail::API_RELEASE_KEY);
  if (release == nullptr) {
    return boost::none;
  }
  return boost::string_view(*release);
}

void ActivationHelpers::SetPeerTcpBindingInfo(const std::shared_ptr<ExecutionContext>& context,
                                              const PeerAddress& peer) {
  if (!context) {
    return;
  }
  auto record = Data::StructValue::GetInstance(detail::PEER_BINDING_INFO_KEY);
  record->SetField(detail::PEER_BINDING_INFO_IP_KEY, Data::StringValue::GetInstance(peer.first));
  record->SetField(detail::PEER_BINDING_INFO_PORT_KEY,
                   Data::IntegerValue::GetInstance(static_cast<long long>(peer.second)));
  context->runtimeData[detail::PEER_BINDING_INFO_KEY] = std::move(record);
}

boost::optional<ActivationHelpers::PeerAddress> ActivationHelpers::GetPeerTcpBindingInfo(
    const std::shared_ptr<ExecutionContext>& context) {
  if (!context) {
    return boost::none;
  }
  const auto found = context->runtimeData.find(detail::PEER_BINDING_INFO_KEY);
  if (found == context->runtimeData.end()) {
    return boost::none;
  }
  const auto record = Data::DowncastToStructValue(found->second);
  if (!record) {
    return boost::none;
  }
  const auto address = FieldOf<Data::StringValue>(*record, detail::PEER_BINDING_INFO_IP_KEY);
  const auto port = FieldOf<Data::IntegerValue>(*record, detail::PEER_BINDING_INFO_PORT_KEY);
  if (!address || !port) {
    return boost::none;
  }
  // The low 32 bits, so any stored number maps to a port the way the record widened it.
  return PeerAddress(address->value(),
                     static_cast<unsigned int>(static_cast<std::uint64_t>(port->value())));
}

boost::optional<ActivationHelpers::PeerAddress> ActivationHelpers::GetPeerTcpBindingInfo(
    const std::shared_ptr<AsyncActivation>& activation) {
  return activation ? GetPeerTcpBindingInfo(activation->context()) : boost::none;
}

}  // namespace Core
}  // namespace Kest
