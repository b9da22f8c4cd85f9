#pragma once

// The example host's own structures and their bindings to the data model: a reservation
// request with a nested passenger, a list of seats and a map of extras, and the
// confirmation that answers it. `TypeInfo` names each structure; the field list binds
// its members in all three directions (to a value, from a value, to a definition).

#include <kest/adapters/bind_fields.hpp>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "map_binding.hpp"

namespace booking {

struct Passenger {
  std::string name;
  long long age = 0;
};

struct Reservation {
  std::string flight;
  Passenger passenger;
  std::list<std::string> seats;
  // Extra name ("bags", "meals") to count.
  std::map<std::string, long long> extras;
};

struct Confirmation {
  std::string reference;
  double price = 0;
  Reservation reservation;
};

// Names a booking made earlier.
struct Ticket {
  std::string reference;
};

}  // namespace booking

namespace Kest {
namespace Data {

template <>
struct TypeInfo<booking::Passenger> {
  static std::string name() { return "booking.passenger"; }
};
template <>
struct TypeInfo<booking::Reservation> {
  static std::string name() { return "booking.reservation"; }
};
template <>
struct TypeInfo<booking::Confirmation> {
  static std::string name() { return "booking.confirmation"; }
};
template <>
struct TypeInfo<booking::Ticket> {
  static std::string name() { return "booking.ticket"; }
};

}  // namespace Data
}  // namespace Kest

#define BOOKING_PASSENGER_FIELDS(X) X("name", name) X("age", age)
#define BOOKING_RESERVATION_FIELDS(X) \
  X("flight", flight) X("passenger", passenger) X("seats", seats) X("extras", extras)
#define BOOKING_CONFIRMATION_FIELDS(X) \
  X("reference", reference) X("price", price) X("reservation", reservation)
KEST_ADAPT_BIND_FIELDS(booking::Passenger, BOOKING_PASSENGER_FIELDS)
KEST_ADAPT_BIND_FIELDS(booking::Reservation, BOOKING_RESERVATION_FIELDS)
#define BOOKING_TICKET_FIELDS(X) X("reference", reference)
KEST_ADAPT_BIND_FIELDS(booking::Confirmation, BOOKING_CONFIRMATION_FIELDS)
KEST_ADAPT_BIND_FIELDS(booking::Ticket, BOOKING_TICKET_FIELDS)

namespace booking {

// The definition of a bound structure. The library leaves the walk of this direction to
// its host: run the root step, then the queued steps, last first.
template <class T>
std::shared_ptr<const Kest::Data::DataDefinition> DefinitionOf() {
  using Kest::Data::NativeToDefinitionAdapter;
  Kest::Data::N2D_internal::StackMapCnt work;
  const std::list<Kest::BaseMessage> messages;
  NativeToDefinitionAdapter::DefinitionSlot definition;
  NativeToDefinitionAdapter::AdaptMethod<T>::Get()({}, &definition, work, messages);
  while (!work.entries.empty()) {
    const auto entry = work.entries.back();
    work.entries.pop_back();
    entry(work, messages);
  }
  return definition;
}

}  // namespace booking
