/*
 * Computes a CRC32 sum over the interfaces of a registry: each interface name, then for each
 * method its name and the texts of its input, output and error definitions. The sum depends on the
 * order in which these are walked.
 */
#include <kest/foundation/crc32.hpp>
#include <kest/provider/raw_definition_adapter.hpp>
#include <kest/provider/registry_checksum.hpp>

#include <sstream>

namespace Kest {
namespace Provider {
namespace {

// One text per definition, fed whole: the sum equals that of all pieces concatenated.
void UpdateWithDefinition(CRC32& crc, const std::shared_ptr<const Data::DataDefinition>& definition,
                          const std::list<BaseMessage>& messages) {
  std::stringbuf text;
  ORange out{&text};
  // '\0' leaves out separators. The text goes into the sum as it stands, so a change to what
  // RawDefinitionAdapter writes changes the checksums too.
  Data::RawDefinitionAdapter::SerializeDefinitionEntries(definition, '\0', &out, messages);
  crc.Update(text.str());
}

}  // namespace

std::string ComputeRegistryChecksum(const InterfaceMap& interfaces) {
  const std::list<BaseMessage> unused;
  CRC32 crc;
  for (const auto& entry : interfaces) {
    const std::shared_ptr<const AsyncApiInterface>& iface = entry.second;
    crc.Update(iface->id()->name);
    for (const auto& named : iface->methods()) {
      const AsyncApiMethod& method = *named.second;
      crc.Update(method.name());
      UpdateWithDefinition(crc, method.inputDefinition(), unused);
      UpdateWithDefinition(crc, method.outputDefinition(), unused);
      for (const auto& error : method.errorDefinitions()) {
        UpdateWithDefinition(crc, error, unused);
      }
    }
  }
  return crc.Hexdigest();
}

}  // namespace Provider
}  // namespace Kest
