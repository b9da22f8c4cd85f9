#pragma once

#include <kest/provider/api_interface.hpp>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <utility>

namespace kest_test {

// A host method with fixed definitions; its entry is never called by these tests.
class TestMethod : public Kest::Provider::AsyncApiMethod {
 public:
  using DefinitionPtr = std::shared_ptr<const Kest::Data::DataDefinition>;

  // Null definitions are stored as given, so a test can describe a method without an output.
  TestMethod(std::string name, DefinitionPtr input, DefinitionPtr output,
             std::list<DefinitionPtr> errors = {})
      : name_(std::move(name)),
        input_(std::move(input)),
        output_(std::move(output)),
        errors_(std::move(errors)) {}

  static std::shared_ptr<const TestMethod> Make(std::string name, DefinitionPtr input,
                                                DefinitionPtr output,
                                                std::list<DefinitionPtr> errors = {}) {
    return std::make_shared<TestMethod>(std::move(name), std::move(input), std::move(output),
                                        std::move(errors));
  }

  const std::string& name() const override { return name_; }
  // Does not call the callback, so a caller waiting for a result would get none.
  void Invoke(const std::shared_ptr<const Kest::Data::DataValue>&,
              const std::shared_ptr<Kest::Core::AsyncActivation>&,
              const Kest::Core::AsyncApiResultCb&) const override {}
  DefinitionPtr inputDefinition() const override { return input_; }
  DefinitionPtr outputDefinition() const override { return output_; }
  // Refers into this object, so the list must not be used after the method is gone.
  const std::list<DefinitionPtr>& errorDefinitions() const override { return errors_; }

 private:
  std::string name_;
  DefinitionPtr input_;
  DefinitionPtr output_;
  std::list<DefinitionPtr> errors_;
};

// Makes a new object on each call, so two identifiers of one name do not share an address.
inline std::shared_ptr<const Kest::Core::InterfaceIdentifier> InterfaceId(const std::string& name) {
  return std::make_shared<const Kest::Core::InterfaceIdentifier>(name);
}

// A test method whose `name` runs `onName` and whose `inputDefinition` runs `onInput`;
// either may release the method.
class HookedMethod : public TestMethod {
 public:
  using TestMethod::TestMethod;

  const std::string& name() const override {
    if (const auto hook = onName) {
      hook();
    }
    return TestMethod::name();
  }
  DefinitionPtr inputDefinition() const override {
    DefinitionPtr input = TestMethod::inputDefinition();
    if (const auto hook = onInput) {
      hook();
    }
    return input;
  }

  std::function<void()> onName;
  std::function<void()> onInput;
};

// A host-written interface over a method map of its own, which may hold empty methods
// and which its host may change at any time. `onId` runs inside `id` and may release the
// interface; `onRelease` runs when it is destroyed.
class HostInterface : public Kest::Provider::AsyncApiInterface {
 public:
  HostInterface(const std::string& name, Kest::Provider::MethodMap methods)
      : methodMap(std::move(methods)), id_(InterfaceId(name)) {}
  ~HostInterface() override {
    if (onRelease) {
      onRelease();
    }
  }

  std::shared_ptr<const Kest::Core::InterfaceIdentifier> id() const override {
    auto id = id_;
    if (const auto hook = onId) {
      hook();
    }
    return id;
  }
  std::shared_ptr<const Kest::Core::InterfaceDefinition> definition() const override {
    return nullptr;
  }
  bool method(const std::string& name, std::shared_ptr<const Kest::Provider::AsyncApiMethod>& out,
              std::list<Kest::BaseMessage>&) const override {
    const auto found = methodMap.find(name);
    if (found == methodMap.end()) {
      return false;
    }
    out = found->second;
    return true;
  }
  const Kest::Provider::MethodMap& methods() const override { return methodMap; }

  std::function<void()> onId;
  std::function<void()> onRelease;
  mutable Kest::Provider::MethodMap methodMap;

 private:
  std::shared_ptr<const Kest::Core::InterfaceIdentifier> id_;
};

}  // namespace kest_test
