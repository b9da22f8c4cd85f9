#pragma once

#include <kest/core/call_observer.hpp>

#include <boost/optional.hpp>

namespace Kest {
namespace Core {

class AsyncActivation;

namespace detail {

// The address of the client behind a call, for the call observer. The TCP peer counts,
// unless it is a loopback address: then it is a local proxy, and the rightmost
// non-loopback entry of its "x-forwarded-for" chain is the client, or the peer itself
// when the chain names none. The chain alone is never trusted: without a readable peer
// there is no client address.
boost::optional<Api::CallObserver::ClientAddress> ClientAddressOfActivation(
    const AsyncActivation& activation);

}  // namespace detail
}  // namespace Core
}  // namespace Kest
