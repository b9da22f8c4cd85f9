#pragma once

#include <boost/utility/string_view.hpp>

namespace Kest {
namespace Transport {

// One request header as a transport delivers it; transports implement it, the library
// only reads it. Both views must stay valid for the call that receives the header. Names
// are compared byte for byte, so a transport that wants them matched regardless of case
// delivers them in lower case.
class Header {
 public:
  virtual ~Header() = default;
  virtual boost::string_view name() const = 0;
  virtual boost::string_view value() const = 0;

 protected:
  Header() = default;
  Header(const Header&) = default;
  Header& operator=(const Header&) = default;
};

}  // namespace Transport
}  // namespace Kest
