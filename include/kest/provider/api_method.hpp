#pragma once

#include <kest/core/result_callback.hpp>
#include <kest/data/definitions.hpp>
#include <kest/data/values.hpp>
#include <kest/export.hpp>

#include <list>
#include <memory>
#include <string>

namespace Kest {
namespace Core {
class AsyncActivation;
}  // namespace Core

namespace Provider {

// One operation that a provider publishes, implemented by the host: its name, its entry
// and the definitions of its input, output and errors. The library reads the name and the
// definitions while building an interface and whenever the registry checksum is computed,
// from any thread and under the registry's lock, so they must be callable concurrently,
// give the same answers every time and never call back into that registry. The library
// holds the method while it calls them: they may release the host's pointers to it.
class KEST_API AsyncApiMethod {
 public:
  AsyncApiMethod() = default;
  AsyncApiMethod(const AsyncApiMethod& other) = default;
  AsyncApiMethod& operator=(const AsyncApiMethod& other) = default;

  // Key of the interface's method map; must not change.
  virtual const std::string& name() const = 0;
  // The method itself, called by the transport with the call's input and activation; it
  // answers, now or later, through `resultCb`.
  virtual void Invoke(const std::shared_ptr<const Data::DataValue>& input,
                      const std::shared_ptr<Core::AsyncActivation>& activation,
                      const Core::AsyncApiResultCb& resultCb) const = 0;
  virtual std::shared_ptr<const Data::DataDefinition> inputDefinition() const = 0;
  virtual std::shared_ptr<const Data::DataDefinition> outputDefinition() const = 0;
  // The errors the method may raise besides the standard ones, in a fixed order.
  virtual const std::list<std::shared_ptr<const Data::DataDefinition>>& errorDefinitions()
      const = 0;
  virtual ~AsyncApiMethod();
};

}  // namespace Provider
}  // namespace Kest
