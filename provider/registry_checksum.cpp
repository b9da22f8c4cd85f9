#include <kest/foundation/crc32.hpp>
#include <kest/provider/raw_definition_adapter.hpp>
#include <kest/provider/registry_checksum.hpp>

#include <sstream>
#include <vector>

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

// The non-empty values of `map` in its order, owned here: the host code called on them
// may change the map or release what it holds.
template <class Map>
std::vector<typename Map::mapped_type> HeldValues(const Map& map) {
  std::vector<typename Map::mapped_type> values;
  values.reserve(map.size());
  for (const auto& entry : map) {
    if (entry.second) {
      values.push_back(entry.second);
    }
  }
  return values;
}

}  // namespace

std::string ComputeRegistryChecksum(const InterfaceMap& interfaces) {
  const std::list<BaseMessage> unused;
  CRC32 crc;
  for (const auto& iface : HeldValues(interfaces)) {
    const std::shared_ptr<const Core::InterfaceIdentifier> id = iface->id();
    if (!id) {
      continue;
    }
    crc.Update(id->name);
    for (const auto& method : HeldValues(iface->methods())) {
      crc.Update(method->name());
      UpdateWithDefinition(crc, method->inputDefinition(), unused);
      UpdateWithDefinition(crc, method->outputDefinition(), unused);
      for (const auto& error : method->errorDefinitions()) {
        UpdateWithDefinition(crc, error, unused);
      }
    }
  }
  return crc.Hexdigest();
}

}  // namespace Provider
}  // namespace Kest
