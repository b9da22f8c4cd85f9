/*
 * Stores and reads a request id under one shared key, in a plain string map or in runtime data.
 */
#include <kest/core/request_id.hpp>

#include <kest/data/value_casts.hpp>

namespace Kest {

template <>
void RequestIdHelper::Set(std::map<std::string, std::string>& map, const std::string& requestId) {
  // emplace() leaves an existing entry alone, so the first id set wins.
  map.emplace(REQUEST_ID_STRING, requestId);
}

template <>
void RequestIdHelper::Set(Core::RuntimeData& map, const std::string& requestId) {
  // Keeps the first id too, and builds no StringValue when one is present.
  if (map.count(REQUEST_ID_STRING) == 0) {
    map.emplace(REQUEST_ID_STRING, Data::StringValue::GetInstance(requestId));
  }
}

template <>
bool RequestIdHelper::Get(const std::map<std::string, std::string>& map,
                          std::string& requestId) {
  const auto found = map.find(REQUEST_ID_STRING);
  if (found == map.end()) return false;
  requestId = found->second;
  return true;
}

template <>
bool RequestIdHelper::Get(const Core::RuntimeData& map, std::string& requestId) {
  const auto found = map.find(REQUEST_ID_STRING);
  if (found == map.end()) return false;
  const auto text = Data::DowncastToStringValue(found->second);
  // An entry that does not cast to a string counts as missing; requestId keeps its old value.
  if (!text) return false;
  requestId = text->value();
  return true;
}

}  // namespace Kest
