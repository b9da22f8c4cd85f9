#include <kest/foundation/messages.hpp>

#include <boost/utility/string_view.hpp>

#include <cstring>

namespace Kest {
namespace {

struct CatalogueEntry {
  boost::string_view id;
  const char* english;
};

// Identifiers and English templates are compared and shown by hosts byte for byte.
const CatalogueEntry kCatalogue[] = {
    {"kest.data.unset.non.optional.field", "Unset required field: {1}"},
    {"kest.data.bad.cast1", "Bad cast: {1}"},
    {"kest.data.bad.cast2", "Bad cast: {1} -> {2}"},
    {"kest.data.bad.cast3", "Bad cast: {1} -> {2} : {3}"},
    {"kest.data.duplicate.map.element", "Duplicate map element: {1}"},
    {"kest.data.duplicate.set.element", "Duplicate set element: {1}"},
    {"kest.data.invalid.type", "Invalid type"},
    {"kest.data.type.mismatch", "Type mismatch: {1} != {2}"},
    {"kest.data.value.unknown", "Unknown value: {1}"},
    {"kest.data.comparator.values.not.equal", "Values not equal <{1}>: {2} != {3}"},
    {"kest.data.value.comp.values.not.eq.sizes", "Values not equal size: {1} != {2}"},
    {"kest.data.value.comp.struct.names.not.eq", "Struct names not equal: {1} != {2}"},
    {"kest.data.value.comp.struct.missing.field", "Missing struct field[{1}]: {2},{3}"},
    {"kest.data.error.getfield.unknown", "GetField unknown field: {1}"},
    {"kest.data.structure.getfield.unknown", "GetField unknown field: {1}"},
    {"kest.data.structure.isoneof.value.invalid", "IsOneOf invalid value: {1}"},
    {"kest.data.compound.field.missing", "Missing field in compound: [{1}] {2}: {3}"},
    {"kest.data.compound.field.extra", "Extra field in compound: [{1}] {2}: {3}"},
    {"kest.data.struct.missing.fields", "Missing fields: {1}, {2}"},
    {"kest.data.union.missing.tag.field", "Missing UnionCase tag field: {1}"},
    {"kest.data.union.invalid.case.state.isnotset",
     "In the structure '{1}', the field '{2}' is set to '{3}'. Therefore, the field '{4}' must be "
     "set, but it is not."},
    {"kest.data.union.invalid.case.state.isnotset.short",
     "In the structure '{1}', the field '{2}' must be set, but it is not."},
    {"kest.data.union.invalid.case.state.isset",
     "In the structure '{1}', the field '{2}' is set to '{3}'. Therefore, the field '{4}' must not "
     "be set, but it is."},
    {"kest.data.union.invalid.case.state.isset.short",
     "In the structure '{1}', the field '{2}' must not be set, but it is."},
    {"kest.data.union.invalid.case.state.notag",
     "In the structure '{1}', the field '{2}' is not set. Therefore, the field '{3}' also must not "
     "be set, but it is."},
    {"kest.data.getvaluebypath.list.not.last",
     "List value is not last in path. Remaining path: {1}"},
    {"kest.async.api.interface.missing.method", "Interface missing method: {1}[{2}]"},
    {"kest.invoke.invalid.input", "Invalid input for method: {1}"},
    {"kest.invoke.invalid.output", "Invalid output for method: {1}"},
    {"kest.invoke.invalid.error", "Invalid error for method: {1} -> {2}"},
    {"kest.invoke.unknown.error", "Unknown error for method: {1} -> {2}"},
    {"kest.provider.interface.already.registered", "Interface already registered: {1}"},
    {"kest.provider.interface.unknown", "Unknown interface: {1}"},
    {"kest.provider.invalid.response", "Invalid response for method: {1}"},
    {"kest.provider.method.signal.not.connected", "Method signal not connected."},
    {"kest.unknown.request.id", "Unknown request id[{1}]: {2}"},
    {"kest.async.provider.duplicate.id", "Duplicate Id: {1}"},
    {"kest.recv.failed", "Receive of frame failed: {1}"},
    {"kest.send.failed", "Send of frame failed: {1}"},
    {"kest.invalid.result.code", "Recv of frame failed with code: {1} {2}"},
    {"kest.invalid.content.type", "Unsupported content type: {1}"},
    {"kest.request.exceeds.max.size", "Request exceeds max size"},
    {"kest.invalid.request", "Invalid Request"},
    {"kest.connect.failed", "Connection to remote endpoint failed: {1}"},
    {"kest.trasport.io.failed", "IO failure: {1}"},
    {"kest.bindings.method.impl.unexpected", "Unexpected error for method: {1} -> {2}"},
    {"kest.compress.invalid.level", "Invalid compression level {1}, must be between 0 and 9."},
    {"kest.compress.init.failed", "Deflate init failed with error: {1}, giving up on compression."},
    {"kest.compress.failed", "Error occurred during zlib compression: ({1}) {2}"},
    {"kest.decompress.init.failed", "Stream init failed: {1}"},
    {"kest.decompress.failed", "Error occurred during zlib decompression: ({1}) {2}"},
    {"kest.core.extractor", "Error: Invalid header"},
    {"kest.core.extractor.arg", "Error: {1}"},
};

const char kUnknownMessage[] = "Unknown message.";

}  // namespace

Message<CoreTag>::Message(const std::string& message_id) {
  id = message_id;
  default_message = DefaultMessageForId(message_id);
}

std::string Message<CoreTag>::DefaultMessageForId(const std::string& message_id) {
  for (const CatalogueEntry& entry : kCatalogue) {
    if (entry.id.size() == message_id.size() &&
        std::memcmp(entry.id.data(), message_id.data(), message_id.size()) == 0) {
      return entry.english;
    }
  }
  return kUnknownMessage;
}

}  // namespace Kest
