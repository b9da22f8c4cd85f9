#pragma once

namespace Kest {
namespace Core {
namespace detail {

// Keys the activation helpers use in an execution context's maps.
// Application-context key of the operation id.
constexpr char OP_ID_KEY[] = "opId";
// Application-context key of the API release.
constexpr char API_RELEASE_KEY[] = "api_release";
// Runtime-data key of the peer's TCP address structure, and that structure's fields.
constexpr char PEER_BINDING_INFO_KEY[] = "tcp_peer_binding_info";
constexpr char PEER_BINDING_INFO_IP_KEY[] = "tcp_peer_binding_info_ip";
constexpr char PEER_BINDING_INFO_PORT_KEY[] = "tcp_peer_binding_info_port";
// Runtime-data key of the forwarding chain.
constexpr char X_FORWARDED_FOR_KEY[] = "x-forwarded-for";

}  // namespace detail
}  // namespace Core
}  // namespace Kest
