#pragma once

// The transport's side of the example: the request headers of one call, as the library
// reads them. A real transport implements the same two interfaces over its own buffers.

#include <cstddef>
#include <kest/core/transport_header.hpp>
#include <kest/l10n/ranges.hpp>
#include <string>
#include <utility>
#include <vector>

namespace transport {

class Header : public Kest::Transport::Header {
 public:
  Header(std::string name, std::string value) : name_(std::move(name)), value_(std::move(value)) {}
  boost::string_view name() const override { return name_; }
  boost::string_view value() const override { return value_; }

 private:
  std::string name_;
  std::string value_;
};

// Owns the headers of one request; the library may walk it more than once.
class HeaderRange : public Kest::ForwardRange<const Kest::Transport::Header&> {
 public:
  explicit HeaderRange(std::vector<Header> headers) : headers_(std::move(headers)) {}
  const Kest::Transport::Header& current() override { return headers_[position_]; }
  void advance() override { ++position_; }
  bool atEnd() override { return position_ == headers_.size(); }
  void rewind() override { position_ = 0; }

 private:
  std::vector<Header> headers_;
  std::size_t position_ = 0;
};

}  // namespace transport
