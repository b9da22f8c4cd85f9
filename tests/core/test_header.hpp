#pragma once

#include <kest/core/transport_header.hpp>

#include <string>
#include <utility>

namespace kest_test {

// A transport header that owns its name and value.
struct TestHeader : Kest::Transport::Header {
  TestHeader(std::string n, std::string v) : name_(std::move(n)), value_(std::move(v)) {}
  boost::string_view name() const override { return name_; }
  boost::string_view value() const override { return value_; }
  std::string name_, value_;
};

}  // namespace kest_test
