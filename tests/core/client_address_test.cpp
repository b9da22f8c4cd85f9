/*
 * Checks which client address an observer is told when it is attached to an activation. The
 * recorded peer decides first: a readable peer that is not loopback is reported itself, and only
 * behind a loopback peer is the forwarding chain searched, from right to left, for an entry that
 * is not loopback. If the chain gives none, the loopback peer is reported, and without a readable
 * peer there is no call. The expected texts are those of RecordingObserver, where "-" stands for a
 * missing port.
 */
#include <kest/core/activation.hpp>
#include <kest/core/activation_helpers.hpp>
#include <kest/core/method_identity.hpp>
#include <kest/data/values.hpp>

#include "recording_observer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Kest::Core;
using Kest::Data::DataValue;
using Kest::Data::IntegerValue;
using Kest::Data::StringValue;
using kest_test::RecordingObserver;

constexpr char kChainKey[] = "x-forwarded-for";
// Port 5000 has to match the one the tests give to the loopback peer when they expect this text.
constexpr char kLocalProxy[] = "clientAddress(127.0.0.1, 5000)";

// The client address an attached observer is told for a call with this peer and
// forwarding chain ("" for no client address call).
std::string ClientAddressFor(const char* peer, unsigned int port,
                             const std::shared_ptr<const DataValue>& chain) {
  // Peer and chain must both be in the context before the observer is attached, since the address
  // is worked out at that moment. Set later, they would not show in this announcement.
  auto context = std::make_shared<ExecutionContext>();
  // Null leaves the record out altogether, which is a different case from a peer whose text cannot
  // be read.
  if (peer != nullptr) {
    ActivationHelpers::SetPeerTcpBindingInfo(context, {peer, port});
  }
  if (chain) {
    context->runtimeData[kChainKey] = chain;
  }
  const auto activation = AsyncActivation::GetInstance(context);
  const auto observer = RecordingObserver::Make();
  activation->callObserver(observer, MethodIdentifier::GetInstance("inventory.hosts", "list"));
  const auto told = observer->Of("clientAddress");
  return told.empty() ? std::string() : told.front();
}

std::shared_ptr<const DataValue> Chain(const std::string& text) {
  return StringValue::GetInstance(text);
}

TEST(ClientAddressTest, AttachingAnnouncesTheCallInOrder) {
  auto context = std::make_shared<ExecutionContext>();
  ActivationHelpers::SetPeerTcpBindingInfo(context, {"192.0.2.10", 8443});
  const auto activation = AsyncActivation::GetInstance(context);
  const auto observer = RecordingObserver::Make();
  activation->callObserver(observer, MethodIdentifier::GetInstance("inventory.hosts", "list"));
  // The operation id joins the two parts of the method identifier with a dot, "inventory.hosts"
  // and "list", while the resource id begins as the first part alone.
  EXPECT_EQ(observer->calls,
            (std::vector<std::string>{"start(1)", "resourceId(inventory.hosts)",
                                      "operationId(inventory.hosts.list)",
                                      "clientAddress(192.0.2.10, 8443)"}));
  EXPECT_EQ(activation->callObserver().get(), observer.get());
}

TEST(ClientAddressTest, PeerAndForwardingChain) {
  const struct {
    const char* name;
    const char* peer;  // null: no peer recorded
    // A std::string, because one row has a NUL inside: 12 characters of address, the NUL and
    // "junk" make 17. As a C string it would end at the NUL and pass for a good address.
    std::string chain;
    // Addresses are expected in standard text form, so "2001:DB8:0:0::1" is told as "2001:db8::1".
    // An IPv6 entry needs brackets to carry a port: without them, the ":443" at the end is part of
    // the address.
    std::string told;
  } cases[] = {
      {"remote peer wins over any chain", "10.0.0.5", "198.51.100.2", "clientAddress(10.0.0.5, 443)"},
      {"rightmost non-loopback entry", "127.0.0.1", "203.0.113.7, 10.1.1.1",
       "clientAddress(10.1.1.1, -)"},
      {"spoofed entries left of the proxy's are ignored", "127.0.0.1",
       "6.6.6.6, 198.51.100.2", "clientAddress(198.51.100.2, -)"},
      {"loopback entries are skipped", "::1", "198.51.100.2, 127.0.0.1",
       "clientAddress(198.51.100.2, -)"},
      {"whole 127/8 is loopback", "127.5.6.7", "198.51.100.2", "clientAddress(198.51.100.2, -)"},
      {"entry with port", "127.0.0.1", "198.51.100.2:8080", "clientAddress(198.51.100.2, 8080)"},
      {"bracketed IPv6 with port", "127.0.0.1", "[2001:db8::1]:443",
       "clientAddress(2001:db8::1, 443)"},
      {"bracketed IPv6", "127.0.0.1", "[2001:db8::1]", "clientAddress(2001:db8::1, -)"},
      {"unbracketed IPv6 never has a port", "127.0.0.1", "2001:db8::1:443",
       "clientAddress(2001:db8::1:443, -)"},
      {"standard text form", "127.0.0.1", "2001:DB8:0:0::1", "clientAddress(2001:db8::1, -)"},
      {"blanks and tabs around entries", "127.0.0.1", " \t198.51.100.2\t ,\t127.0.0.1 ",
       "clientAddress(198.51.100.2, -)"},
      {"largest 32-bit port", "127.0.0.1", "198.51.100.2:4294967295",
       "clientAddress(198.51.100.2, 4294967295)"},
      {"decimal zone", "127.0.0.1", "fe80::1%3", "clientAddress(fe80::1%3, -)"},
      {"decimal zone with port", "127.0.0.1", "[fe80::1%3]:80", "clientAddress(fe80::1%3, 80)"},
      // The chain does not parse: the local proxy itself is the client.
      {"port 0", "127.0.0.1", "198.51.100.2:0", kLocalProxy},
      {"port with leading zero", "127.0.0.1", "198.51.100.2:080", kLocalProxy},
      {"signed port", "127.0.0.1", "198.51.100.2:+80", kLocalProxy},
      {"port beyond 32 bits", "127.0.0.1", "198.51.100.2:4294967296", kLocalProxy},
      {"bad entry before any good one", "127.0.0.1", "198.51.100.2, junk, 127.0.0.1",
       kLocalProxy},
      {"trailing comma", "127.0.0.1", "198.51.100.2,", kLocalProxy},
      {"empty chain", "127.0.0.1", "", kLocalProxy},
      {"named zone", "127.0.0.1", "fe80::1%lo", kLocalProxy},
      {"empty zone", "127.0.0.1", "fe80::1%", kLocalProxy},
      {"zone with trailing text", "127.0.0.1", "fe80::1%3x", kLocalProxy},
      {"NUL inside an entry", "127.0.0.1", std::string("198.51.100.2\0junk", 17), kLocalProxy},
      {"only loopback entries", "127.0.0.1", "127.0.0.1, ::1", kLocalProxy},
      {"IPv4 shorthand", "127.0.0.1", "198.51.100", kLocalProxy},
      // The chain is the client's own text: without a local proxy in front it is not
      // believed.
      {"no peer", nullptr, "198.51.100.2", ""},
      {"unreadable peer", "not-an-address", "198.51.100.2", ""},
      {"peer with a port in its text", "127.0.0.1:80", "198.51.100.2", ""},
      {"IPv4-mapped loopback peer is not a proxy", "::ffff:127.0.0.1", "198.51.100.2",
       "clientAddress(::ffff:127.0.0.1, 443)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows that fall back to the proxy need 5000 to match kLocalProxy. The others use 443, which
    // shows up in the result when the peer itself is told or the entry names that port.
    const unsigned int port = c.told == kLocalProxy ? 5000 : 443;
    // An empty chain is passed as a present but empty text here, not as a missing value, which the
    // next test covers.
    EXPECT_EQ(ClientAddressFor(c.peer, port, Chain(c.chain)), c.told);
  }
}

TEST(ClientAddressTest, WithoutAChainTheLoopbackPeerCounts) {
  EXPECT_EQ(ClientAddressFor("127.0.0.1", 5000, nullptr), kLocalProxy);
  // A chain held as something other than text is no chain.
  EXPECT_EQ(ClientAddressFor("127.0.0.1", 5000, IntegerValue::GetInstance(7)), kLocalProxy);
  // With no peer there is nothing to fall back to, so the observer gets no address call at all and
  // the 0 is not used.
  EXPECT_EQ(ClientAddressFor(nullptr, 0, nullptr), "");
}

}  // namespace
