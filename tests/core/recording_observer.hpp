#pragma once

#include <kest/core/call_observer.hpp>

#include <memory>
#include <string>
#include <vector>

namespace kest_test {

// A host observer that writes down every slot call in order, as "slot(argument)"; a
// client address reads "clientAddress(text, port)" with "-" for a missing port.
class RecordingObserver : public Api::CallObserver {
 public:
  static std::shared_ptr<RecordingObserver> Make() { return std::make_shared<RecordingObserver>(); }

  void start(int value) override { Record("start", std::to_string(value)); }
  void operationId(std::string id) override { Record("operationId", id); }
  void resourceId(std::string id) override { Record("resourceId", id); }
  void userName(std::string name) override { Record("userName", name); }
  void outcome(int code) override { Record("outcome", std::to_string(code)); }
  void clientAddress(ClientAddress address) override {
    Record("clientAddress",
           address.first + ", " + (address.second ? std::to_string(*address.second) : "-"));
  }

  // The calls of one slot, in order.
  std::vector<std::string> Of(const std::string& slot) const {
    std::vector<std::string> found;
    for (const auto& call : calls) {
      if (call.compare(0, slot.size() + 1, slot + "(") == 0) {
        found.push_back(call);
      }
    }
    return found;
  }

  std::vector<std::string> calls;

 private:
  void Record(const char* slot, const std::string& argument) {
    calls.push_back(std::string(slot) + "(" + argument + ")");
  }
};

}  // namespace kest_test
