/*
 * Serves a list of name and value pairs as a forward range of transport headers, copied on
 * construction so that the caller's pairs may go away.
 */
#pragma once

#include <kest/core/transport_header.hpp>
#include <kest/l10n/ranges.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../support/test_header.hpp"

namespace kest_test {

// A transport's header range that owns its headers.
class TestHeaderRange : public Kest::ForwardRange<const Kest::Transport::Header&> {
 public:
  explicit TestHeaderRange(const std::vector<std::pair<std::string, std::string>>& pairs) {
    for (const auto& pair : pairs) {
      headers_.emplace_back(pair.first, pair.second);
    }
  }
  // Must not be called once atEnd() is true, since the index is then one past the last header. The
  // reference stays good while the range lives, because headers_ is filled only in the
  // constructor.
  const Kest::Transport::Header& current() override { return headers_[position_]; }
  void advance() override { ++position_; }
  bool atEnd() override { return position_ == headers_.size(); }
  void rewind() override { position_ = 0; }

 private:
  std::vector<TestHeader> headers_;
  std::size_t position_ = 0;
};

inline std::shared_ptr<TestHeaderRange> Headers(
    const std::vector<std::pair<std::string, std::string>>& pairs) {
  return std::make_shared<TestHeaderRange>(pairs);
}

}  // namespace kest_test
