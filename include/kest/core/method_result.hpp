#pragma once

#include <kest/data/values.hpp>
#include <kest/export.hpp>
#include <kest/foundation/passkey.hpp>

#include <memory>
#include <string>

namespace Kest {
namespace Core {

// One answer of a method: an output value, an error value, or neither for the end of a
// stream of outputs. Make one with the three factories, the only shapes in use: an error
// and the end of a stream are always the call's last result, an output never is. A result
// does not change once made and may be read from any thread.
class KEST_API MethodResult {
 public:
  // For the factories alone (the key is theirs), which go through std::make_shared.
  MethodResult(Passkey<MethodResult>, const std::shared_ptr<const Data::DataValue>& output,
               const std::shared_ptr<const Data::ErrorValue>& error, bool isLast);
  MethodResult(const MethodResult& other) = default;
  MethodResult& operator=(const MethodResult& other) = default;
  virtual ~MethodResult();

  // An output result; an empty `output` gives a result shaped like the end of a stream
  // but not marked last.
  static std::shared_ptr<const MethodResult> GetInstance(
      const std::shared_ptr<const Data::DataValue>& output);
  // An error result, last; an empty `error` gives a result shaped like the end of a stream.
  static std::shared_ptr<const MethodResult> GetErrorInstance(
      const std::shared_ptr<const Data::ErrorValue>& error);
  // The end of a stream: no output, no error, last.
  static std::shared_ptr<const MethodResult> GetTerminationInstance();

  std::shared_ptr<const Data::DataValue> output() const { return output_; }
  std::shared_ptr<const Data::ErrorValue> error() const { return error_; }
  bool isLast() const noexcept { return isLast_; }
  // An output and no error; the end of a stream is not a success by this test.
  bool success() const noexcept { return output_ && !error_; }

  // For logs: "MR [FAIL] Error: ..." whenever an error is set, else the output's text
  // or the stream's end.
  std::string ToString() const;

 private:
  std::shared_ptr<const Data::DataValue> output_;
  std::shared_ptr<const Data::ErrorValue> error_;
  bool isLast_;
};

}  // namespace Core
}  // namespace Kest
