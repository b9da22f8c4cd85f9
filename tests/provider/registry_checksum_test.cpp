/*
 * Pins the registry checksum to a CRC-32 over text that the tests spell out by hand: the interface
 * name, then for each method its name, input, output and errors, run together without separators.
 * ChecksumOf puts interfaces into a fresh registry and reads its checksum, while ZlibHex computes
 * the digest of the expected text with zlib; comparing the two shows which pieces go in and in
 * which order. Definitions that contain themselves or share parts come from the support header,
 * along with the loops that compare them.
 */
#include <kest/provider/interface_registry.hpp>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <mutex>

#include "../support/definition_cycles.hpp"
#include "test_method.hpp"

namespace {

using namespace Kest::Data;
using namespace Kest::Provider;
using kest_test::InterfaceId;
using kest_test::TestMethod;

// The call with Z_NULL yields zlib's starting value, which the second call extends over the text.
// Eight zero-padded digits and the terminator fill the nine chars; an empty text keeps the
// starting value and gives "00000000".
std::string ZlibHex(const std::string& text) {
  const uLong sum = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(text.data()),
                          static_cast<uInt>(text.size()));
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08lx", sum);
  return hex;
}

std::shared_ptr<const DataDefinition> AddInput() {
  return StructDefinition::GetInstance(
      "demo.add_input", {{"a", IntegerDefinition::GetInstance()},
                         {"b", OptionalDefinition::GetInstance(StringDefinition::GetInstance())}});
}

std::shared_ptr<const DataDefinition> Overflow() {
  return ErrorDefinition::GetInstance("demo.overflow",
                                      {{"message", StringDefinition::GetInstance()}});
}

std::shared_ptr<const DataDefinition> Underflow() {
  return ErrorDefinition::GetInstance("demo.underflow", {});
}

// `reversed` hands the methods over as ping, add, so a test can show that list order has no
// effect; `addErrors` keeps its order, which does affect the sum.
std::shared_ptr<const AsyncApiInterface> DemoInterface(
    bool reversed, std::list<std::shared_ptr<const DataDefinition>> addErrors = {Overflow()}) {
  const auto add =
      TestMethod::Make("add", AddInput(), IntegerDefinition::GetInstance(), std::move(addErrors));
  const auto ping =
      TestMethod::Make("ping", VoidDefinition::GetInstance(), VoidDefinition::GetInstance());
  std::list<std::shared_ptr<const AsyncApiMethod>> methods{add, ping};
  if (reversed) {
    methods.reverse();
  }
  return AsyncApiInterface::GetInstance(InterfaceId("demo.iface"), methods);
}

std::string ChecksumOf(const std::list<std::shared_ptr<const AsyncApiInterface>>& interfaces) {
  return AsyncApiInterfaceConcurrentContainer<Kest::DummyMutex>::GetInstance(interfaces)
      ->checksum();
}

TEST(RegistryChecksum, GoldenTextAndDigest) {
  const std::string golden =
      "demo.ifaceaddSTRUCTUREdemo.add_input<aLONGbOPTIONALSTRING>LONG"
      "ERRORdemo.overflow<messageSTRING>pingVOIDVOID";
  // Ties the literal digest to the readable text, so when the next line fails alone, it is the
  // registry's text that differs and not the golden string.
  EXPECT_EQ(ZlibHex(golden), "b3750ea5");
  EXPECT_EQ(ChecksumOf({DemoInterface(false)}), "b3750ea5");
  EXPECT_EQ(ChecksumOf({}), "00000000");
  EXPECT_EQ(ZlibHex(""), "00000000");
}

TEST(RegistryChecksum, CoversEveryPieceInNameOrder) {
  const auto other = AsyncApiInterface::GetInstance(
      InterfaceId("alpha"),
      {TestMethod::Make("m", StringDefinition::GetInstance(), nullptr, {nullptr})});
  // An empty definition contributes no text.
  const std::string text =
      "alphamSTRING"
      "demo.ifaceaddSTRUCTUREdemo.add_input<aLONGbOPTIONALSTRING>LONG"
      "ERRORdemo.overflow<messageSTRING>pingVOIDVOID";
  // Both calls must give the same sum although alpha and demo.iface swap places and the first call
  // also lists ping before add.
  EXPECT_EQ(ChecksumOf({DemoInterface(true), other}), ZlibHex(text));
  EXPECT_EQ(ChecksumOf({other, DemoInterface(false)}), ZlibHex(text));
}

// Entries that name nothing callable add nothing to the sum; an interface whose methods
// are all empty adds its name alone.
TEST(RegistryChecksum, EmptyInterfacesAndMethodsAddNothing) {
  const std::string demo =
      "demo.ifaceaddSTRUCTUREdemo.add_input<aLONGbOPTIONALSTRING>LONG"
      "ERRORdemo.overflow<messageSTRING>pingVOIDVOID";
  const auto iface = DemoInterface(false);
  const auto method = TestMethod::Make("m", StringDefinition::GetInstance(), nullptr);
  const struct {
    const char* name;
    std::shared_ptr<const AsyncApiInterface> extra;
    std::string text;
  } cases[] = {
      {"an empty interface", nullptr, demo},
      {"an interface without identifier", AsyncApiInterface::GetInstance(nullptr, {method}), demo},
      {"a host interface whose methods are empty",
       std::make_shared<const kest_test::HostInterface>("demo.host",
                                                        MethodMap{{"a", nullptr}, {"b", nullptr}}),
       demo + "demo.host"},
      {"a host interface with an empty method among others",
       std::make_shared<const kest_test::HostInterface>(
           "demo.host", MethodMap{{"a", nullptr}, {"m", method}, {"z", nullptr}}),
       demo + "demo.hostmSTRING"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Keyed after demo.iface, whatever the interface says its name is.
    const InterfaceMap map = {{iface->id(), iface}, {InterfaceId("demo.other"), c.extra}};
    // Computing from a hand-built map lets a key stand beside an empty pointer. The name in the
    // sum comes from the interface and not from the key: the host rows are stored under
    // demo.other, yet add "demo.host".
    EXPECT_EQ(ComputeRegistryChecksum(map), ZlibHex(c.text));
  }
}

TEST(RegistryChecksum, OrderOfErrorDefinitionsCounts) {
  const auto forward = ChecksumOf({DemoInterface(false, {Overflow(), Underflow()})});
  const auto backward = ChecksumOf({DemoInterface(false, {Underflow(), Overflow()})});
  EXPECT_NE(forward, backward);
  EXPECT_EQ(backward, ZlibHex("demo.ifaceaddSTRUCTUREdemo.add_input<aLONGbOPTIONALSTRING>LONG"
                              "ERRORdemo.underflowERRORdemo.overflow<messageSTRING>pingVOIDVOID"));
}

// One method "m" of interface "i" with `definition` as input, output and error.
std::shared_ptr<const AsyncApiInterface> UsingEverywhere(
    const std::shared_ptr<const DataDefinition>& definition) {
  return AsyncApiInterface::GetInstance(
      InterfaceId("i"), {TestMethod::Make("m", definition, definition, {definition})});
}

// Adding a definition that contains itself ends, under the registry's lock, with the sum
// of the same definition with a reference to its name where it meets itself again.
TEST(RegistryChecksum, ADefinitionInsideItselfSumsAsAReferenceThere) {
  const auto added = [](const std::shared_ptr<const DataDefinition>& definition) {
    const auto registry = AsyncApiInterfaceConcurrentContainer<std::mutex>::GetInstance();
    std::list<Kest::BaseMessage> messages;
    // EXPECT and not ASSERT, since a gtest ASSERT returns without a value and this lambda must
    // return the checksum.
    EXPECT_TRUE(registry->Add(UsingEverywhere(definition), messages));
    return registry->checksum();
  };
  // The temporary definitions live until the full expression ends, so their destructor breaks the
  // cycles after the last sum has been taken.
  kest_test::ExpectEachWrittenAsExpected(kest_test::SelfContainingDefinitions(), added);
}

TEST(RegistryChecksum, SharedDefinitionsSumInFullAtEachPlace) {
  // One digest per row of SharingRows, in that order; the helper stops if the counts differ, so a
  // new row there needs its digest here. Each digest is compared twice, for one shared object and
  // for equal separate ones.
  kest_test::ExpectSharingRowsWritten(
      {"acde4821", "a27f06cf", "b15483c2", "7c33c00d", "aa38b6e7"},
      [](const std::shared_ptr<const DataDefinition>& definition) {
        return ChecksumOf({UsingEverywhere(definition)});
      });
}

}  // namespace
