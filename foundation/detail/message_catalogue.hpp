/*
 * One macro list is expanded into a set of compile-time string constants, so the header holds no
 * mutable state and needs no initialisation order. A user passes in a three-parameter macro, which
 * runs once per row and may ignore the parts it does not need. Placeholders in the templates count
 * from 1, so `{1}` stands for the first argument. Two rows may share the same English text, as the
 * two "GetField unknown field" entries do, so only the identifier tells messages apart. Each row
 * but the last ends in a backslash; a `//` comment inside the list would swallow every row after
 * it.
 */
#pragma once

// The message catalogue: every identifier of the library's own messages and its English
// template, spelled here once. `KEST_MESSAGE_CATALOGUE(X)` calls `X(Name, id, english)` for
// each entry, in catalogue order; the identifier constants below and the lookup table of
// messages.cpp are both made from it. Identifiers and templates are compared and shown
// by hosts byte for byte.
#define KEST_MESSAGE_CATALOGUE(X) \
  X(UnsetNonOptionalField, "kest.data.unset.non.optional.field", "Unset required field: {1}") \
  X(BadCast1, "kest.data.bad.cast1", "Bad cast: {1}") \
  X(BadCast2, "kest.data.bad.cast2", "Bad cast: {1} -> {2}") \
  X(BadCast3, "kest.data.bad.cast3", "Bad cast: {1} -> {2} : {3}") \
  X(DuplicateMapElement, "kest.data.duplicate.map.element", "Duplicate map element: {1}") \
  X(DuplicateSetElement, "kest.data.duplicate.set.element", "Duplicate set element: {1}") \
  X(InvalidType, "kest.data.invalid.type", "Invalid type") \
  X(TypeMismatch, "kest.data.type.mismatch", "Type mismatch: {1} != {2}") \
  X(ValueUnknown, "kest.data.value.unknown", "Unknown value: {1}") \
  X(ValuesNotEqual, "kest.data.comparator.values.not.equal", "Values not equal <{1}>: {2} != {3}") \
  X(SizesNotEqual, "kest.data.value.comp.values.not.eq.sizes", \
    "Values not equal size: {1} != {2}") \
  X(NamesNotEqual, "kest.data.value.comp.struct.names.not.eq", \
    "Struct names not equal: {1} != {2}") \
  X(MissingField, "kest.data.value.comp.struct.missing.field", \
    "Missing struct field[{1}]: {2},{3}") \
  X(ErrorFieldUnknown, "kest.data.error.getfield.unknown", "GetField unknown field: {1}") \
  X(StructureFieldUnknown, "kest.data.structure.getfield.unknown", "GetField unknown field: {1}") \
  X(IsOneOfValueInvalid, "kest.data.structure.isoneof.value.invalid", \
    "IsOneOf invalid value: {1}") \
  X(CompoundFieldMissing, "kest.data.compound.field.missing", \
    "Missing field in compound: [{1}] {2}: {3}") \
  X(CompoundFieldExtra, "kest.data.compound.field.extra", \
    "Extra field in compound: [{1}] {2}: {3}") \
  X(StructMissingFields, "kest.data.struct.missing.fields", "Missing fields: {1}, {2}") \
  X(UnionTagFieldMissing, "kest.data.union.missing.tag.field", "Missing UnionCase tag field: {1}") \
  X(CaseIsNotSet, "kest.data.union.invalid.case.state.isnotset", \
    "In the structure '{1}', the field '{2}' is set to '{3}'. Therefore, the field '{4}' must be " \
    "set, but it is not.") \
  X(CaseIsNotSetShort, "kest.data.union.invalid.case.state.isnotset.short", \
    "In the structure '{1}', the field '{2}' must be set, but it is not.") \
  X(CaseIsSet, "kest.data.union.invalid.case.state.isset", \
    "In the structure '{1}', the field '{2}' is set to '{3}'. " \
    "Therefore, the field '{4}' must not be set, but it is.") \
  X(CaseIsSetShort, "kest.data.union.invalid.case.state.isset.short", \
    "In the structure '{1}', the field '{2}' must not be set, but it is.") \
  X(CaseNoTag, "kest.data.union.invalid.case.state.notag", \
    "In the structure '{1}', the field '{2}' is not set. " \
    "Therefore, the field '{3}' also must not be set, but it is.") \
  X(ListNotLastInPath, "kest.data.getvaluebypath.list.not.last", \
    "List value is not last in path. Remaining path: {1}") \
  X(InterfaceMissingMethod, "kest.async.api.interface.missing.method", \
    "Interface missing method: {1}[{2}]") \
  X(InvalidInput, "kest.invoke.invalid.input", "Invalid input for method: {1}") \
  X(InvalidOutput, "kest.invoke.invalid.output", "Invalid output for method: {1}") \
  X(InvalidError, "kest.invoke.invalid.error", "Invalid error for method: {1} -> {2}") \
  X(UnknownError, "kest.invoke.unknown.error", "Unknown error for method: {1} -> {2}") \
  X(InterfaceAlreadyRegistered, "kest.provider.interface.already.registered", \
    "Interface already registered: {1}") \
  X(InterfaceUnknown, "kest.provider.interface.unknown", "Unknown interface: {1}") \
  X(InvalidResponse, "kest.provider.invalid.response", "Invalid response for method: {1}") \
  X(MethodSignalNotConnected, "kest.provider.method.signal.not.connected", \
    "Method signal not connected.") \
  X(UnknownRequestId, "kest.unknown.request.id", "Unknown request id[{1}]: {2}") \
  X(DuplicateRequestId, "kest.async.provider.duplicate.id", "Duplicate Id: {1}") \
  X(ReceiveFailed, "kest.recv.failed", "Receive of frame failed: {1}") \
  X(SendFailed, "kest.send.failed", "Send of frame failed: {1}") \
  X(InvalidResultCode, "kest.invalid.result.code", "Recv of frame failed with code: {1} {2}") \
  X(InvalidContentType, "kest.invalid.content.type", "Unsupported content type: {1}") \
  X(RequestExceedsMaxSize, "kest.request.exceeds.max.size", "Request exceeds max size") \
  X(InvalidRequest, "kest.invalid.request", "Invalid Request") \
  X(ConnectFailed, "kest.connect.failed", "Connection to remote endpoint failed: {1}") \
  X(TransportIoFailed, "kest.trasport.io.failed", "IO failure: {1}") \
  X(MethodImplUnexpected, "kest.bindings.method.impl.unexpected", \
    "Unexpected error for method: {1} -> {2}") \
  X(CompressInvalidLevel, "kest.compress.invalid.level", \
    "Invalid compression level {1}, must be between 0 and 9.") \
  X(CompressInitFailed, "kest.compress.init.failed", \
    "Deflate init failed with error: {1}, giving up on compression.") \
  X(CompressFailed, "kest.compress.failed", "Error occurred during zlib compression: ({1}) {2}") \
  X(DecompressInitFailed, "kest.decompress.init.failed", "Stream init failed: {1}") \
  X(DecompressFailed, "kest.decompress.failed", \
    "Error occurred during zlib decompression: ({1}) {2}") \
  X(InvalidHeader, "kest.core.extractor", "Error: Invalid header") \
  X(InvalidHeaderValue, "kest.core.extractor.arg", "Error: {1}")

namespace Kest {
namespace detail {

// `kNameId` for each entry: the identifier to pass to `Message<CoreTag>`.
#define KEST_MESSAGE_ID_CONSTANT(name, id, english) inline constexpr char k##name##Id[] = id;
// Each row becomes one definition: BadCast1 turns into `inline constexpr char kBadCast1Id[] =
// "kest.data.bad.cast1";`. The name is pasted between `k` and `Id`, so it must be valid inside an
// identifier and unique: a repeated name stops the build as a redefinition, while a repeated
// identifier string compiles without complaint. The helper supplies the semicolon, which is why
// none follows here. `inline` gives all translation units the same array, and the array type keeps
// the length, so `sizeof` here yields 20: 19 characters and the NUL. The template text is dropped,
// so rewording it leaves these constants unchanged.
KEST_MESSAGE_CATALOGUE(KEST_MESSAGE_ID_CONSTANT)
#undef KEST_MESSAGE_ID_CONSTANT

}  // namespace detail
}  // namespace Kest
