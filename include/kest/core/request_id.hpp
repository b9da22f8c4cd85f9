#pragma once

#include <kest/core/execution_context.hpp>
#include <kest/export.hpp>

#include <map>
#include <string>

namespace Kest {

// Stores and finds a call's request id under "request_id", either in a plain text map or
// in the runtime data of an execution context (as a string value). Stateless; safe from
// any thread on distinct maps.
class KEST_API RequestIdHelper {
 public:
  static constexpr const char* REQUEST_ID_STRING = "request_id";

  // Never overwrites: a map that already holds a request id keeps it.
  // Map is std::map<std::string, std::string> or Kest::Core::RuntimeData.
  template <class Map>
  static void Set(Map& map, const std::string& requestId);

  // False, with `requestId` untouched, when the id is missing or, in runtime data, held
  // by an empty pointer or by a value that is not a string value.
  template <class Map>
  static bool Get(const Map& map, std::string& requestId);
};

template <>
KEST_API void RequestIdHelper::Set(std::map<std::string, std::string>& map,
                                   const std::string& requestId);
template <>
KEST_API void RequestIdHelper::Set(Core::RuntimeData& map, const std::string& requestId);
template <>
KEST_API bool RequestIdHelper::Get(const std::map<std::string, std::string>& map,
                                   std::string& requestId);
template <>
KEST_API bool RequestIdHelper::Get(const Core::RuntimeData& map, std::string& requestId);

}  // namespace Kest
