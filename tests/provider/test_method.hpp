/*
 * Supplies registry tests with a method that is pure description, handing back the name and the
 * definitions given to Make, and with identifiers for the interfaces that hold such methods.
 */
#pragma once

#include <kest/provider/api_interface.hpp>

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

}  // namespace kest_test
