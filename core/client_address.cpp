#include "core/detail/client_address.hpp"

#include <kest/core/activation.hpp>
#include <kest/core/activation_helpers.hpp>
#include <kest/data/value_casts.hpp>

#include "core/detail/context_keys.hpp"

#include <boost/asio/ip/address.hpp>
#include <boost/system/error_code.hpp>
#include <boost/utility/string_view.hpp>

#include <cstdint>
#include <string>

namespace Kest {
namespace Core {
namespace detail {

namespace {

using Api::CallObserver;
using boost::asio::ip::address;
using boost::asio::ip::address_v4;
using boost::asio::ip::address_v6;

// What may surround a chain entry.
constexpr char kChainBlanks[] = " \t";
constexpr char kChainSeparator = ',';
constexpr char kPortSeparator = ':';
constexpr char kZoneSeparator = '%';

// One entry of a forwarding chain.
struct ChainEntry {
  address where;
  boost::optional<unsigned int> port;
};

boost::string_view TrimCharSet(boost::string_view text, boost::string_view set) {
  const auto first = text.find_first_not_of(set);
  if (first == boost::string_view::npos) {
    return boost::string_view();
  }
  return text.substr(first, text.find_last_not_of(set) - first + 1);
}

// Decimal digits whose value fits 32 bits unsigned; with `leadingZero` false a first
// digit 0 fails, and with it the text "0".
boost::optional<unsigned int> ParseDecimal32(boost::string_view text, bool leadingZero) {
  if (text.empty() || (!leadingZero && text.front() == '0')) {
    return boost::none;
  }
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') {
      return boost::none;
    }
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > UINT32_MAX) {
      return boost::none;
    }
  }
  return static_cast<unsigned int>(value);
}

boost::optional<unsigned int> ParsePort(boost::string_view text) {
  return ParseDecimal32(text, false);
}

// The platform parsers read a C string: a NUL inside the view would cut the text short
// and let a prefix pass as the whole, so such texts are refused first.
bool HasNul(boost::string_view text) {
  return text.find('\0') != boost::string_view::npos;
}

boost::optional<address> ParseV4(boost::string_view text) {
  if (HasNul(text)) {
    return boost::none;
  }
  boost::system::error_code ec;
  const address_v4 parsed = boost::asio::ip::make_address_v4(std::string(text), ec);
  if (ec) {
    return boost::none;
  }
  return address(parsed);
}

// The colon form with an optional decimal zone after "%". The zone is parsed here, since
// the platform parser would take interface names, or a number's prefix, as well.
boost::optional<address> ParseV6(boost::string_view text) {
  const auto zoneAt = text.find(kZoneSeparator);
  boost::optional<unsigned int> zone = 0u;
  if (zoneAt != boost::string_view::npos) {
    zone = ParseDecimal32(text.substr(zoneAt + 1), true);
    text = text.substr(0, zoneAt);
  }
  if (!zone || HasNul(text)) {
    return boost::none;
  }
  boost::system::error_code ec;
  address_v6 parsed = boost::asio::ip::make_address_v6(std::string(text), ec);
  if (ec) {
    return boost::none;
  }
  parsed.scope_id(*zone);
  return address(parsed);
}

// A bare address, no brackets, no port.
boost::optional<address> ParseAddress(boost::string_view text) {
  auto parsed = ParseV6(text);
  return parsed ? parsed : ParseV4(text);
}

bool Bracketed(boost::string_view text) {
  return text.size() >= 2 && text.front() == '[' && text.back() == ']';
}

boost::string_view InsideBrackets(boost::string_view text) {
  return text.substr(1, text.size() - 2);
}

// "[v6]:port", "[v6]", "v4:port", "v4" or "v6", the first form that fits.
bool ParseAddressAndPort(boost::string_view text, ChainEntry& out) {
  const auto colon = text.rfind(kPortSeparator);
  const bool hasColon = colon != boost::string_view::npos;
  const boost::string_view host = hasColon ? text.substr(0, colon) : boost::string_view();
  const auto port = hasColon ? ParsePort(text.substr(colon + 1)) : boost::none;

  boost::optional<address> parsed;
  if (port && Bracketed(host) && (parsed = ParseV6(InsideBrackets(host)))) {
    out = ChainEntry{*parsed, port};
    return true;
  }
  if (Bracketed(text) && (parsed = ParseV6(InsideBrackets(text)))) {
    out = ChainEntry{*parsed, boost::none};
    return true;
  }
  if (port && (parsed = ParseV4(host))) {
    out = ChainEntry{*parsed, port};
    return true;
  }
  if ((parsed = ParseV4(text)) || (parsed = ParseV6(text))) {
    out = ChainEntry{*parsed, boost::none};
    return true;
  }
  return false;
}

// 127.0.0.0/8 and ::1 only; an IPv4-mapped form is not loopback.
bool IsLoopback(const address& where) {
  return where.is_v4() ? where.to_v4().is_loopback() : where.to_v6().is_loopback();
}

// The standard text form, with an IPv6 zone in decimal (the platform would print a
// link-local zone as an interface name).
boost::optional<std::string> PrintAddress(const address& where) {
  boost::system::error_code ec;
  std::string text;
  unsigned long zone = 0;
  if (where.is_v4()) {
    text = where.to_v4().to_string(ec);
  } else {
    address_v6 unzoned = where.to_v6();
    zone = unzoned.scope_id();
    unzoned.scope_id(0);
    text = unzoned.to_string(ec);
  }
  if (ec) {
    return boost::none;
  }
  if (zone != 0) {
    text += kZoneSeparator;
    text += std::to_string(zone);
  }
  return text;
}

// The rightmost non-loopback entry of the chain. An entry that does not parse rejects
// the whole chain, whatever stands left of it; a chain of loopback entries names nobody.
boost::optional<CallObserver::ClientAddress> ForwardedForClientAddress(
    const ExecutionContext& context) {
  const auto found = context.runtimeData.find(X_FORWARDED_FOR_KEY);
  if (found == context.runtimeData.end()) {
    return boost::none;
  }
  const auto chain = Data::DowncastToStringValue(found->second);
  if (!chain) {
    return boost::none;
  }
  boost::string_view rest(chain->value());
  for (;;) {
    const auto separator = rest.rfind(kChainSeparator);
    const bool leftmost = separator == boost::string_view::npos;
    ChainEntry entry;
    if (!ParseAddressAndPort(TrimCharSet(leftmost ? rest : rest.substr(separator + 1), kChainBlanks),
                             entry)) {
      return boost::none;
    }
    if (!IsLoopback(entry.where)) {
      const auto text = PrintAddress(entry.where);
      if (!text) {
        return boost::none;
      }
      return CallObserver::ClientAddress(*text, entry.port);
    }
    if (leftmost) {
      return boost::none;
    }
    rest = rest.substr(0, separator);
  }
}

}  // namespace

boost::optional<CallObserver::ClientAddress> ClientAddressOfActivation(
    const AsyncActivation& activation) {
  const auto& context = activation.context();
  if (!context) {
    return boost::none;
  }
  const auto peer = ActivationHelpers::GetPeerTcpBindingInfo(context);
  const auto peerAddress = peer ? ParseAddress(peer->first) : boost::none;
  if (!peerAddress) {
    return boost::none;
  }
  const CallObserver::ClientAddress peerItself(peer->first, peer->second);
  if (!IsLoopback(*peerAddress)) {
    return peerItself;
  }
  const auto forwarded = ForwardedForClientAddress(*context);
  return forwarded ? forwarded : peerItself;
}

}  // namespace detail
}  // namespace Core
}  // namespace Kest
