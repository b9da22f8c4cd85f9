/*
 * Fuzzes how a call's client address is derived from its TCP peer and an x-forwarded-for chain.
 * The first input byte picks the peer and the rest becomes the chain; Tell puts both into a fresh
 * context and returns what the observer was told. The entry point then checks the count and the
 * source of the address, and CheckStable feeds a chain-derived address through Tell once more.
 */
#include <kest/core/activation.hpp>
#include <kest/core/activation_helpers.hpp>
#include <kest/core/call_observer.hpp>
#include <kest/core/execution_context.hpp>
#include <kest/core/method_identity.hpp>
#include <kest/data/values.hpp>

#include <boost/optional.hpp>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;
constexpr unsigned int kPeerPort = 5000;

// The peers a call may come from, picked by the input's first byte.
const char* const kPeers[] = {nullptr, "127.0.0.1", "::1", "198.51.100.9", "not-an-address"};

struct Recorder : Api::CallObserver {
  void clientAddress(ClientAddress address) override { told.push_back(std::move(address)); }
  std::vector<ClientAddress> told;
};

std::vector<Api::CallObserver::ClientAddress> Tell(const char* peer, const std::string& chain) {
  auto context = std::make_shared<Kest::Core::ExecutionContext>();
  if (peer != nullptr) {
    Kest::Core::ActivationHelpers::SetPeerTcpBindingInfo(context, {peer, kPeerPort});
  }
  context->runtimeData["x-forwarded-for"] = Kest::Data::StringValue::GetInstance(chain);
  const auto activation = Kest::Core::AsyncActivation::GetInstance(context);
  auto recorder = std::make_shared<Recorder>();
  activation->callObserver(recorder, Kest::Core::MethodIdentifier::GetInstance("i", "m"));
  // Read straight after callObserver returns, so only addresses reported during that call count.
  return recorder->told;
}

bool IsPeer(const Api::CallObserver::ClientAddress& address, const char* peer) {
  return address.first == peer && address.second == kPeerPort;
}

// Reported entries are in standard form, so a proxy forwarding one again yields it
// unchanged.
void CheckStable(const Api::CallObserver::ClientAddress& address) {
  const bool v6 = address.first.find(':') != std::string::npos;
  std::string entry = address.first;
  if (address.second) {
    // The brackets keep the port apart from the colons of an IPv6 address: "::1" with port 5000
    // becomes "[::1]:5000".
    entry = (v6 ? "[" + entry + "]" : entry) + ":" + std::to_string(*address.second);
  }
  const auto again = Tell("127.0.0.1", entry);
  if (again.size() != 1 || again.front() != address) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Empty input must leave here, since data[0] is read next and size - 1 would wrap around.
  if (size == 0 || size > kMaxInput) return 0;
  const char* peer = kPeers[data[0] % (sizeof(kPeers) / sizeof(kPeers[0]))];
  const std::string chain(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto told = Tell(peer, chain);

  // The chain alone never names a client: no readable peer, no address.
  const bool readablePeer = peer != nullptr && std::string(peer) != "not-an-address";
  if (told.size() != (readablePeer ? 1u : 0u)) std::abort();
  if (told.empty()) return 0;
  const bool proxy = std::string(peer) == "127.0.0.1" || std::string(peer) == "::1";
  if (!proxy && !IsPeer(told.front(), peer)) std::abort();
  if (told.front().first.empty()) std::abort();
  if (proxy && !IsPeer(told.front(), peer)) CheckStable(told.front());
  return 0;
}
