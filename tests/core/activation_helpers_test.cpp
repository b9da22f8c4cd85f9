#include <kest/core/activation.hpp>
#include <kest/core/activation_helpers.hpp>
#include <kest/core/execution_context.hpp>
#include <kest/data/value_casts.hpp>
#include <kest/data/values.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

using namespace Kest::Core;
using namespace Kest::Data;

using Setting = ApplicationContext::mapped_type;
using Peer = ActivationHelpers::PeerAddress;

// Each call makes its own ExecutionContext, so nothing planted by one test or table row can reach
// another.
std::shared_ptr<AsyncActivation> NewActivation() {
  return AsyncActivation::GetInstance(std::make_shared<ExecutionContext>());
}

TEST(ActivationHelpersTest, OpIdReadsTheEffectiveTextAndWritesAFreshBase) {
  const auto activation = NewActivation();
  EXPECT_EQ(ActivationHelpers::OpIdKey(), "opId");
  EXPECT_EQ(ActivationHelpers::GetActivationOpId(activation), "");

  // The base is filled on purpose: a reader that tested the override for emptiness instead of
  // presence would return "base" here.
  Setting setting("base");
  setting.overrideValue = std::string();
  activation->context()->applicationContext["opId"] = setting;
  // A set override wins even when it is empty.
  EXPECT_EQ(ActivationHelpers::GetActivationOpId(activation), "");

  // Writing has to drop the override as well as replace the base. If the empty override from above
  // stayed, it would go on hiding "op-2".
  ActivationHelpers::SetActivationOpId(activation, "op-2");
  const auto& stored = activation->context()->applicationContext.at("opId");
  EXPECT_EQ(stored.base, "op-2");
  EXPECT_FALSE(stored.overrideValue);
  EXPECT_EQ(ActivationHelpers::GetActivationOpId(activation), "op-2");
}

TEST(ActivationHelpersTest, UserNameComesOnlyFromAStringField) {
  // Passing null stores the key with a null value, which differs from the row that has no such key
  // at all.
  const auto withField = [](const std::shared_ptr<const DataValue>& field) {
    auto auth = StructValue::GetInstance("auth");
    auth->SetField("username", field);
    return auth;
  };
  // The error carries the same username field as the good row, so only its type can be what makes
  // the result empty.
  auto error = ErrorValue::GetInstance("auth");
  error->SetField("username", StringValue::GetInstance("alice"));
  const struct {
    const char* name;
    std::shared_ptr<const DataValue> authData;
    const char* userName;
  } cases[] = {
      {"string field", withField(StringValue::GetInstance("alice")), "alice"},
      {"no data", nullptr, ""},
      {"not a structure", StringValue::GetInstance("alice"), ""},
      {"an error is no structure", error, ""},
      {"no field", StructValue::GetInstance("auth"), ""},
      {"other letter case", [] {
         auto auth = StructValue::GetInstance("auth");
         auth->SetField("userName", StringValue::GetInstance("alice"));
         return auth;
       }(), ""},
      {"integer field", withField(IntegerValue::GetInstance(7)), ""},
      {"field without value", withField(nullptr), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto activation = NewActivation();
    activation->authData(c.authData);
    EXPECT_EQ(ActivationHelpers::ExtractUsername(activation), c.userName);
  }
  // The cast gives the null a raw pointer type, since a bare nullptr would convert to a shared_ptr
  // just as well.
  EXPECT_EQ(ActivationHelpers::ExtractUsername(static_cast<const AsyncActivation*>(nullptr)), "");
}

TEST(ActivationHelpersTest, ApiReleaseViewsTheEffectiveText) {
  const auto activation = NewActivation();
  EXPECT_FALSE(ActivationHelpers::GetApiRelease(activation.get()));

  // The later lines change the stored entry through this reference, so each read has to look at
  // the current setting.
  auto& release = activation->context()->applicationContext["api_release"];
  release = Setting("2024.1");
  EXPECT_EQ(*ActivationHelpers::GetApiRelease(activation.get()), "2024.1");
  release.overrideValue = std::string("2025.2");
  const auto view = ActivationHelpers::GetApiRelease(activation.get());
  ASSERT_TRUE(view);
  EXPECT_EQ(*view, "2025.2");
  // Equal addresses prove that the result is a view into the stored override and no copy. It must
  // not be used after that string is changed or destroyed.
  EXPECT_EQ(view->data(), release.overrideValue->data());
}

TEST(ActivationHelpersTest, PeerRecordRoundTripsAndReplaces) {
  const auto context = std::make_shared<ExecutionContext>();
  EXPECT_FALSE(ActivationHelpers::GetPeerTcpBindingInfo(context));

  // The second write goes to the same key and must replace the first record whole. Its port,
  // 4294967295, is the largest unsigned 32-bit value and would turn into -1 if it passed through a
  // signed 32-bit integer.
  ActivationHelpers::SetPeerTcpBindingInfo(context, Peer("192.0.2.10", 8443));
  ActivationHelpers::SetPeerTcpBindingInfo(context, Peer("192.0.2.11", 4294967295u));
  const auto record = DowncastToStructValue(context->runtimeData.at("tcp_peer_binding_info"));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->name(), "tcp_peer_binding_info");
  EXPECT_EQ(DowncastToIntegerValue(record->fields().at("tcp_peer_binding_info_port"))->value(),
            4294967295LL);
  // The getter takes an activation here and a bare context above. With value_or, an empty result
  // fails the comparison instead of being dereferenced.
  EXPECT_EQ(ActivationHelpers::GetPeerTcpBindingInfo(AsyncActivation::GetInstance(context))
                .value_or(Peer()),
            Peer("192.0.2.11", 4294967295u));
}

TEST(ActivationHelpersTest, WithoutAnActivationOrContextNothingIsReadOrWritten) {
  const struct {
    const char* name;
    std::shared_ptr<AsyncActivation> activation;
  } cases[] = {
      {"no activation", nullptr},
      {"activation without context", AsyncActivation::GetInstance(nullptr)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ActivationHelpers::SetActivationOpId(c.activation, "op-1");
    EXPECT_EQ(ActivationHelpers::GetActivationOpId(c.activation), "");
    EXPECT_FALSE(ActivationHelpers::GetPeerTcpBindingInfo(c.activation));
    EXPECT_FALSE(ActivationHelpers::GetApiRelease(c.activation.get()));
    EXPECT_EQ(ActivationHelpers::ExtractUsername(c.activation), "");
  }
  const std::shared_ptr<ExecutionContext> noContext;
  ActivationHelpers::SetPeerTcpBindingInfo(noContext, Peer("192.0.2.10", 8443));
  EXPECT_FALSE(ActivationHelpers::GetPeerTcpBindingInfo(noContext));
}

TEST(ActivationHelpersTest, MalformedPeerRecordsGiveNoPeer) {
  // A null argument leaves the field out, so the rows can tell a missing field from one of the
  // wrong type.
  const auto record = [](const std::shared_ptr<const DataValue>& ip,
                         const std::shared_ptr<const DataValue>& port) {
    auto peer = StructValue::GetInstance("tcp_peer_binding_info");
    if (ip) {
      peer->SetField("tcp_peer_binding_info_ip", ip);
    }
    if (port) {
      peer->SetField("tcp_peer_binding_info_port", port);
    }
    return peer;
  };
  const auto ip = StringValue::GetInstance("192.0.2.10");
  const auto port = IntegerValue::GetInstance(443);
  const struct {
    const char* name;
    std::shared_ptr<const DataValue> entry;
  } cases[] = {
      {"empty pointer", nullptr},
      {"not a structure", StringValue::GetInstance("192.0.2.10:443")},
      {"no address", record(nullptr, port)},
      {"no port", record(ip, nullptr)},
      {"address not a string", record(IntegerValue::GetInstance(1), port)},
      {"port not an integer", record(ip, StringValue::GetInstance("443"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto context = std::make_shared<ExecutionContext>();
    // Writing the entry directly allows shapes that the setter is not asked to produce. In the
    // first row the key exists but its pointer is null, so finding the key is not enough.
    context->runtimeData["tcp_peer_binding_info"] = c.entry;
    EXPECT_FALSE(ActivationHelpers::GetPeerTcpBindingInfo(context));
  }
}

TEST(ActivationHelpersTest, PeerPortKeepsItsLow32Bits) {
  // The stored integer is wider than the port. (1LL << 32) + 5 is 4294967301, whose low 32 bits
  // are 5, and -1 has all bits set, which reads as 4294967295. A stored 0 still gives a peer and
  // does not count as a missing port.
  const struct {
    long long stored;
    unsigned int port;
  } cases[] = {{(1LL << 32) + 5, 5u}, {-1, 4294967295u}, {0, 0u}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    const auto context = std::make_shared<ExecutionContext>();
    auto peer = StructValue::GetInstance("tcp_peer_binding_info");
    peer->SetField("tcp_peer_binding_info_ip", StringValue::GetInstance("::1"));
    peer->SetField("tcp_peer_binding_info_port", IntegerValue::GetInstance(c.stored));
    context->runtimeData["tcp_peer_binding_info"] = peer;
    EXPECT_EQ(ActivationHelpers::GetPeerTcpBindingInfo(context).value_or(Peer()),
              Peer("::1", c.port));
  }
}

}  // namespace
