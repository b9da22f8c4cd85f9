#pragma once

// A transport header that owns its name and value, for tests that hand the library
// request headers.

#include <kest/core/transport_header.hpp>

#include <string>
#include <utility>

namespace kest_test {

class TestHeader : public Kest::Transport::Header {
 public:
  TestHeader(std::string name, std::string value)
      : name_(std::move(name)), value_(std::move(value)) {}
  boost::string_view name() const override { return name_; }
  boost::string_view value() const override { return value_; }

 private:
  std::string name_;
  std::string value_;
};

}  // namespace kest_test
