#pragma once

#include <boost/optional.hpp>

#include <string>
#include <utility>

namespace Api {

// The host's window on its calls: attach one observer to each activation and the library
// reports, in slot order, the operation, the resource, the user, the client address and
// finally the outcome of the call. Every slot has an empty body, so a host overrides only
// what it follows. The library calls the slots on whichever thread calls the activation or
// the result callback; an observer whose method answers on another thread must accept
// calls from there. A slot may detach its observer from the activation or attach another:
// the observer stays alive until the slot returns and then hears no more of that call's
// announcement.
struct CallObserver {
  // The client's address text and, when known, its port.
  using ClientAddress = std::pair<std::string, boost::optional<unsigned int>>;

  // The codes `outcome` receives.
  enum Outcome : int {
    Success = 0,
    Error = 1,
    Unauthenticated = 2,
    Unauthorized = 3,
  };

  // Slot order is part of the host interface: keep new slots after `clientAddress`.
  // Called with 1 when an observer is attached.
  virtual void start(int) {}
  // The called method's full name: interface name, ".", method name.
  virtual void operationId(std::string) {}
  // First the interface name, then each non-empty resource id the method reports.
  virtual void resourceId(std::string) {}
  // The user name of the call's authentication data, possibly empty.
  virtual void userName(std::string) {}
  // Held for hosts; the library never calls it.
  virtual void reserved(std::string) {}
  // One of the `Outcome` codes.
  virtual void outcome(int) {}
  // Only when a client address was found.
  virtual void clientAddress(ClientAddress) {}

  virtual ~CallObserver() = default;
};

}  // namespace Api
