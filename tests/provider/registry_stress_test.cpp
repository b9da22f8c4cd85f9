// Many threads on one locked registry: writers add interfaces while readers find the ones
// already published and call their methods through result callbacks, walk the set and
// read the checksum. Built under ThreadSanitizer in CI, where it also shows data races.
#include <gtest/gtest.h>

#include <atomic>
#include <kest/core/method_result.hpp>
#include <kest/data/values.hpp>
#include <kest/provider/interface_registry.hpp>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "test_method.hpp"

namespace {

using namespace Kest::Provider;
using kest_test::InterfaceId;
using Messages = std::list<Kest::BaseMessage>;
using ValuePtr = std::shared_ptr<const Kest::Data::DataValue>;
using ResultPtr = std::shared_ptr<const Kest::Core::MethodResult>;
using Registry = AsyncApiInterfaceConcurrentContainer<std::mutex>;

// Answers at once with twice its integer input. One object serves every interface, so
// readers call it concurrently.
class DoubleMethod : public AsyncApiMethod {
 public:
  const std::string& name() const override { return name_; }
  void Invoke(const ValuePtr& input, const std::shared_ptr<Kest::Core::AsyncActivation>&,
              const Kest::Core::AsyncApiResultCb& resultCb) const override {
    long long number = 0;
    Messages messages;
    Kest::Data::DataValue::Value(input, number, messages);
    resultCb(
        Kest::Core::MethodResult::GetInstance(Kest::Data::IntegerValue::GetInstance(2 * number)),
        Kest::Progress(), nullptr);
  }
  std::shared_ptr<const Kest::Data::DataDefinition> inputDefinition() const override {
    return definition_;
  }
  std::shared_ptr<const Kest::Data::DataDefinition> outputDefinition() const override {
    return definition_;
  }
  const std::list<std::shared_ptr<const Kest::Data::DataDefinition>>& errorDefinitions()
      const override {
    return errors_;
  }

 private:
  std::string name_ = "double";
  std::shared_ptr<const Kest::Data::DataDefinition> definition_ =
      Kest::Data::IntegerDefinition::GetInstance();
  std::list<std::shared_ptr<const Kest::Data::DataDefinition>> errors_;
};

// The output of calling "double" on the interface `id` with `number`, or -1 when the
// interface, the method or the answer is missing.
long long CallDouble(const Registry& registry,
                     const std::shared_ptr<const Kest::Core::InterfaceIdentifier>& id,
                     long long number) {
  Messages messages;
  std::shared_ptr<const AsyncApiInterface> iface;
  std::shared_ptr<const AsyncApiMethod> method;
  if (!registry.Find(id, iface, messages) || !iface->method("double", method, messages)) {
    return -1;
  }
  long long answer = -1;
  method->Invoke(Kest::Data::IntegerValue::GetInstance(number), nullptr,
                 [&answer](const ResultPtr& result, const Kest::Progress&,
                           Kest::Core::AsyncApiResultCb::Next&&) {
                   const auto output = std::dynamic_pointer_cast<const Kest::Data::IntegerValue>(
                       result ? result->output() : nullptr);
                   if (output) {
                     answer = output->value();
                   }
                 });
  return answer;
}

// Every interface a writer has published is found by every reader from then on, each
// call answers, the set a walk sees never shrinks, and the final checksum is the one of
// the whole set added in one go.
TEST(RegistryStress, ReadersFindAndCallWhatWritersPublish) {
  constexpr int kWriters = 4;
  constexpr int kReaders = 8;
  constexpr int kPerWriter = 50;
  const auto method = std::make_shared<const DoubleMethod>();
  std::vector<std::vector<std::shared_ptr<const AsyncApiInterface>>> batches(kWriters);
  std::list<std::shared_ptr<const AsyncApiInterface>> all;
  for (int w = 0; w < kWriters; ++w) {
    for (int i = 0; i < kPerWriter; ++i) {
      batches[w].push_back(AsyncApiInterface::GetInstance(
          InterfaceId("stress.w" + std::to_string(w) + ".i" + std::to_string(i)), {method}));
      all.push_back(batches[w].back());
    }
  }

  const auto registry = Registry::GetInstance();
  // How many of its batch each writer has published; a reader only looks for those.
  std::vector<std::atomic<int>> published(kWriters);
  std::atomic<int> refusedAdds{0};
  std::atomic<int> writersLeft{kWriters};
  std::atomic<long> calls{0};
  std::atomic<int> missed{0};
  std::atomic<int> shrank{0};

  std::vector<std::thread> threads;
  for (int w = 0; w < kWriters; ++w) {
    threads.emplace_back([&, w] {
      for (const auto& iface : batches[w]) {
        Messages messages;
        if (registry->Add(iface, messages)) {
          ++published[w];
        } else {
          ++refusedAdds;
        }
      }
      --writersLeft;
    });
  }
  for (int r = 0; r < kReaders; ++r) {
    threads.emplace_back([&, r] {
      std::size_t seen = 0;
      long long number = r;
      bool last = false;
      while (!last) {
        last = writersLeft == 0;
        const int w = static_cast<int>(number % kWriters);
        const int count = published[w];
        if (count > 0) {
          const auto& id = batches[w][(number / kWriters) % count]->id();
          if (CallDouble(*registry, id, number) != 2 * number) {
            ++missed;
          }
          ++calls;
        }
        std::size_t walked = 0;
        registry->ForEach([&walked](const std::shared_ptr<const AsyncApiInterface>&) { ++walked; });
        if (walked < seen) {
          ++shrank;
        }
        seen = walked;
        registry->checksum();
        ++number;
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }

  EXPECT_EQ(refusedAdds.load(), 0);
  EXPECT_EQ(missed.load(), 0);
  EXPECT_EQ(shrank.load(), 0);
  EXPECT_GT(calls.load(), 0);
  for (const auto& iface : all) {
    EXPECT_EQ(CallDouble(*registry, iface->id(), 21), 42) << iface->id()->name;
  }
  EXPECT_EQ(registry->checksum(),
            AsyncApiInterfaceConcurrentContainer<Kest::DummyMutex>::GetInstance(all)->checksum());
}

}  // namespace
