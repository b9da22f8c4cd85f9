// The road of one request through a provider, whole and step by step, for inputs of 1, 16
// and 256 integer fields: request headers into a new execution context, the registry and
// method lookup, the input check, the conversion to the bound structure, the observed
// invocation answering through the result callback (output check and response headers
// inside), and the headers of a downstream call. Items are input fields, so ns/item shows
// the cost per field.

#include <kest/adapters/bind_fields.hpp>
#include <kest/adapters/library_bindings.hpp>
#include <kest/core/activation.hpp>
#include <kest/core/call_outcome_observer.hpp>
#include <kest/core/transport_header.hpp>
#include <kest/provider/api_method_helper.hpp>
#include <kest/provider/interface_registry.hpp>
#include <kest/provider/jsonrpc/request_headers.hpp>
#include <kest/provider/jsonrpc/request_helper.hpp>
#include <kest/provider/jsonrpc/response_helper.hpp>

#include <boost/preprocessor/cat.hpp>
#include <boost/preprocessor/repetition/repeat.hpp>
#include <boost/preprocessor/stringize.hpp>

#include <benchmark/benchmark.h>

#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// For n = 3 this gives "long long f3 = 0;". The initializer makes a field that no conversion has
// filled count as 0 in Sum.
#define ROAD_MEMBER(z, n, _) long long BOOST_PP_CAT(f, n) = 0;
// X arrives as the data argument of BOOST_PP_REPEAT and is itself a macro: n = 3 gives X("f3",
// f3). The text must match the names that the Road constructor builds at run time.
#define ROAD_FIELD(z, n, X) X(BOOST_PP_STRINGIZE(BOOST_PP_CAT(f, n)), BOOST_PP_CAT(f, n))
#define ROAD_ADD(z, n, object) +object.BOOST_PP_CAT(f, n)

// A bound input structure of N integer fields f0, f1, ...
#define ROAD_INPUT(N)                                                                           \
  namespace road {                                                                              \
  struct Input##N {                                                                             \
    static constexpr int kFields = N;                                                           \
    BOOST_PP_REPEAT(N, ROAD_MEMBER, ~)                                                          \
  };                                                                                            \
  inline long long Sum(const Input##N& input) { return 0 BOOST_PP_REPEAT(N, ROAD_ADD, input); } \
  }                                                                                             \
  namespace Kest {                                                                              \
  namespace Data {                                                                              \
  template <>                                                                                   \
  struct TypeInfo<road::Input##N> {                                                             \
    static std::string name() { return "bench.road_input" #N; }                                 \
  };                                                                                            \
  }                                                                                             \
  }                                                                                             \
  KEST_ADAPT_BIND_FIELDS(road::Input##N, ROAD_FIELDS_##N)

// ROAD_INPUT(N) finds its field list by pasting N onto ROAD_FIELDS_, so each size needs a list of
// that name with the same repeat count. A shorter list would leave the last members unbound.
// BOOST_PP_REPEAT reaches 256 by default, which makes the largest size here its limit.
#define ROAD_FIELDS_1(X) BOOST_PP_REPEAT(1, ROAD_FIELD, X)
#define ROAD_FIELDS_16(X) BOOST_PP_REPEAT(16, ROAD_FIELD, X)
#define ROAD_FIELDS_256(X) BOOST_PP_REPEAT(256, ROAD_FIELD, X)
// These expand at global scope because the macro opens namespaces road and Kest::Data itself;
// inside the anonymous namespace below, the TypeInfo specialization would not compile.
ROAD_INPUT(1)
ROAD_INPUT(16)
ROAD_INPUT(256)

namespace {

using namespace Kest;
using Kest::Provider::ApiMethodHelper;
using Kest::Provider::JsonRpc1_1::RequestHelper;
using Kest::Provider::JsonRpc1_1::ResponseHelper;
using Kest::Provider::JsonRpc1_1::UpdateExecutionCtxHelper;
using DefinitionPtr = std::shared_ptr<const Data::DataDefinition>;
using ResultPtr = std::shared_ptr<const Core::MethodResult>;

// The views returned by name() and value() point into this object's strings, so they hold only
// while the Header lives and is not moved or assigned.
class Header : public Transport::Header {
 public:
  Header(std::string name, std::string value) : name_(std::move(name)), value_(std::move(value)) {}
  boost::string_view name() const override { return name_; }
  boost::string_view value() const override { return value_; }

 private:
  std::string name_;
  std::string value_;
};

// Keeps a reference to the caller's vector, which must outlive the range and not change during a
// pass. current() may be called only while atEnd() is false. The position belongs to the range
// object, so concurrent or repeated passes need a range each.
class HeaderRange : public ForwardRange<const Transport::Header&> {
 public:
  explicit HeaderRange(const std::vector<Header>& headers) : headers_(headers) {}
  const Transport::Header& current() override { return headers_[position_]; }
  void advance() override { ++position_; }
  bool atEnd() override { return position_ == headers_.size(); }
  void rewind() override { position_ = 0; }

 private:
  const std::vector<Header>& headers_;
  std::size_t position_ = 0;
};

// Overrides nothing, so the observed call pays for creating and calling an observer with only the
// base behaviour behind it.
struct NullObserver : Api::CallObserver {};

// Sums its input's fields.
template <class Input>
class SumMethod : public Provider::AsyncApiMethod {
 public:
  SumMethod(DefinitionPtr input) : input_(std::move(input)) {}
  const std::string& name() const override { return name_; }
  // Answers through resultCb before returning, and Road::Invoke depends on that. With 16 fields
  // holding 0 to 15, the result is 120.
  void Invoke(const std::shared_ptr<const Data::DataValue>& input,
              const std::shared_ptr<Core::AsyncActivation>&,
              const Core::AsyncApiResultCb& resultCb) const override {
    Input native;
    std::list<BaseMessage> messages;
    Data::ValueToNativeAdapter::Adapt(input, &native, messages);
    resultCb(Core::MethodResult::GetInstance(Data::IntegerValue::GetInstance(road::Sum(native))),
             Progress(), nullptr);
  }
  DefinitionPtr inputDefinition() const override { return input_; }
  DefinitionPtr outputDefinition() const override { return output_; }
  const std::list<DefinitionPtr>& errorDefinitions() const override { return errors_; }

 private:
  // Must equal the method name in Road::methodId, or Find cannot reach the method.
  std::string name_ = "sum";
  DefinitionPtr input_;
  DefinitionPtr output_ = Data::IntegerDefinition::GetInstance();
  std::list<DefinitionPtr> errors_;
};

template <class Input>
struct Road {
  // The first two headers repeat the interface and method names in methodId; the context is
  // updated from this list on each Headers() call.
  std::vector<Header> headers = {
      {"kest-service", "bench.road"},
      {"kest-operation", "sum"},
      {"authorization", "Basic dXNlcjpwYXNz"},
      {"kest-ctx-opid", "op-1"},
      {"accept-language", "de-CH"},
      {"user-agent", "bench/1"},
      {"traceparent", "00-0af7651916cd43dd8448eb211c80319c-b7ad6b7169203331-01"},
      {"x-forwarded-for", "10.0.0.1"}};
  std::shared_ptr<const Core::MethodIdentifier> methodId =
      Core::MethodIdentifier::GetInstance("bench.road", "sum");
  std::shared_ptr<Provider::AsyncApiInterfaceConcurrentContainer<std::mutex>> registry;
  std::shared_ptr<const Data::DataValue> input;

  // Definition and value are filled in the same loop, so names and types agree and the input
  // passes the check. Field f0 holds 0, f1 holds 1, up to kFields - 1.
  Road() {
    Data::DefinitionFieldMap fields;
    auto value = Data::StructValue::GetInstance(Data::TypeInfo<Input>::name());
    for (int i = 0; i < Input::kFields; ++i) {
      const std::string name = "f" + std::to_string(i);
      fields.emplace(name, Data::IntegerDefinition::GetInstance());
      value->SetField(name, Data::IntegerValue::GetInstance(static_cast<long long>(i)));
    }
    input = value;
    const auto method = std::make_shared<const SumMethod<Input>>(
        Data::StructDefinition::GetInstance(Data::TypeInfo<Input>::name(), fields));
    std::list<std::shared_ptr<const Provider::AsyncApiInterface>> interfaces;
    // With these 32 neighbours the lookup searches 33 interfaces. All of them share the one method
    // object, so they add entries but no further definitions.
    for (int i = 0; i < 32; ++i) {
      interfaces.push_back(Provider::AsyncApiInterface::GetInstance(
          std::make_shared<const Core::InterfaceIdentifier>("bench.other" + std::to_string(i)),
          {method}));
    }
    // Registered under the identifier taken from methodId, which is the one Find asks for.
    interfaces.push_back(
        Provider::AsyncApiInterface::GetInstance(methodId->interfaceId(), {method}));
    registry = Provider::AsyncApiInterfaceConcurrentContainer<std::mutex>::GetInstance(interfaces);
  }

  std::shared_ptr<Core::ExecutionContext> Headers() const {
    auto context = std::make_shared<Core::ExecutionContext>();
    // The range is created anew for each call and so starts at the first header; the context is
    // empty until Update fills it.
    UpdateExecutionCtxHelper::Update(std::make_shared<HeaderRange>(headers), methodId, context);
    return context;
  }

  // Counts on the constructor having registered both names: iface is used straight after the
  // registry lookup, and the method pointer is returned as it was filled in.
  std::shared_ptr<const Provider::AsyncApiMethod> Find() const {
    std::list<BaseMessage> messages;
    std::shared_ptr<const Provider::AsyncApiInterface> iface;
    std::shared_ptr<const Provider::AsyncApiMethod> method;
    registry->Find(methodId->interfaceId(), iface, messages);
    iface->method(methodId->methodName(), method, messages);
    return method;
  }

  bool ValidateInput(const Provider::AsyncApiMethod& method) const {
    ResultPtr rejected;
    // A failed check would put its error result in rejected; callers here need only the yes or no.
    return ApiMethodHelper::ValidateInput(method.name(), method.inputDefinition(), input, rejected);
  }

  // The observed call; the callback checks the output and names the response headers.
  std::size_t Invoke(const std::shared_ptr<const Provider::AsyncApiMethod>& method,
                     const std::shared_ptr<Core::ExecutionContext>& context) const {
    // The callback captures this local by reference, so the method must answer before
    // InvokeWithCallObserver returns. A method that answered later would write to a dead stack
    // frame.
    std::size_t responseHeaders = 0;
    const Core::AsyncApiResultCb answered(
        [&](const ResultPtr& result, const Progress&, Core::AsyncApiResultCb::Next&&) {
          const ResultPtr checked = ApiMethodHelper::ValidateOutput(
              method->name(), method->outputDefinition(), result->output());
          responseHeaders = ResponseHelper::GetResponseExtraHeaders(checked).size();
        });
    // Each call makes a new activation over the given context, and the first lambda a new
    // observer, so both allocations are part of the measured step. The second lambda forwards to
    // the method with the callback it is handed, not with answered directly; that way the answer
    // can pass through the observer.
    Core::InvokeWithCallObserver(
        methodId, input, Core::AsyncActivation::GetInstance(context), answered,
        [](const std::shared_ptr<const Data::DataValue>&,
           const std::shared_ptr<Core::AsyncActivation>&) {
          return std::make_shared<NullObserver>();
        },
        [&method](const std::shared_ptr<const Core::MethodIdentifier>&,
                  const std::shared_ptr<const Data::DataValue>& in,
                  const std::shared_ptr<Core::AsyncActivation>& activation,
                  const Core::AsyncApiResultCb& cb) { method->Invoke(in, activation, cb); });
    return responseHeaders;
  }
};

template <class Input>
const Road<Input>& TheRoad() {
  // There is one instance per Input type, built at the first call. Run and the step functions ask
  // for it before their loops, which keeps construction out of the timing.
  static const Road<Input> road;
  return road;
}

// Input cannot be deduced and must be named by the caller, while Step is deduced from the lambda.
template <class Input, class Step>
void Run(benchmark::State& state, Step step) {
  const Road<Input>& road = TheRoad<Input>();
  for (auto _ : state) {
    step(road);
  }
  // One iteration counts as kFields items: 1000 iterations with 16 fields report 16000. For a step
  // whose work does not grow with the fields, multiply ns/item by kFields to get the cost of one
  // call.
  state.SetItemsProcessed(state.iterations() * Input::kFields);
}

template <class Input>
void Whole(benchmark::State& state) {
  Run<Input>(state, [](const Road<Input>& road) {
    // The steps follow the order of a real request, and the method is invoked only if its input
    // passes.
    const auto context = road.Headers();
    const auto method = road.Find();
    if (road.ValidateInput(*method)) {
      benchmark::DoNotOptimize(road.Invoke(method, context));
    }
    // This builds a second activation over the same context, besides the one inside Invoke, so the
    // whole road includes two of them.
    benchmark::DoNotOptimize(RequestHelper::ExtractHeaders(
        road.methodId, Core::AsyncActivation::GetInstance(context), nullptr));
  });
}

template <class Input>
void StepHeaders(benchmark::State& state) {
  Run<Input>(state, [](const Road<Input>& road) { benchmark::DoNotOptimize(road.Headers()); });
}

template <class Input>
void StepFind(benchmark::State& state) {
  Run<Input>(state, [](const Road<Input>& road) { benchmark::DoNotOptimize(road.Find()); });
}

template <class Input>
void StepValidateInput(benchmark::State& state) {
  // The lookup happens once outside the loop, so only the check is timed.
  const auto method = TheRoad<Input>().Find();
  Run<Input>(state, [&](const Road<Input>& road) {
    benchmark::DoNotOptimize(road.ValidateInput(*method));
  });
}

template <class Input>
void StepConvertInput(benchmark::State& state) {
  Run<Input>(state, [](const Road<Input>& road) {
    // A new zeroed structure per iteration matches what SumMethod::Invoke does, so this cost is
    // also contained in StepInvoke.
    Input native;
    std::list<BaseMessage> messages;
    Data::ValueToNativeAdapter::Adapt(road.input, &native, messages);
    benchmark::DoNotOptimize(native);
  });
}

// A new activation, the conversion, the method, the observer, the output check and the
// response headers.
template <class Input>
void StepInvoke(benchmark::State& state) {
  const auto method = TheRoad<Input>().Find();
  // Method and context are prepared once and reused, which leaves lookup, request headers and the
  // input check out of this figure.
  const auto context = TheRoad<Input>().Headers();
  Run<Input>(state, [&](const Road<Input>& road) {
    benchmark::DoNotOptimize(road.Invoke(method, context));
  });
}

template <class Input>
void StepActivation(benchmark::State& state) {
  // Invoke makes such an activation on each call, so this figure can be set against that of
  // StepInvoke.
  const auto context = TheRoad<Input>().Headers();
  Run<Input>(state, [&](const Road<Input>&) {
    benchmark::DoNotOptimize(Core::AsyncActivation::GetInstance(context));
  });
}

template <class Input>
void StepDownstreamHeaders(benchmark::State& state) {
  // The activation is reused across iterations, unlike in Whole, so only the building of the
  // outgoing headers is timed.
  const auto activation = Core::AsyncActivation::GetInstance(TheRoad<Input>().Headers());
  Run<Input>(state, [&](const Road<Input>& road) {
    benchmark::DoNotOptimize(RequestHelper::ExtractHeaders(road.methodId, activation, nullptr));
  });
}

// Label must be a string literal, since it is joined to the suffix at compile time: "RoadFind"
// becomes "RoadFind/kest/16". The sizes must be ones for which ROAD_INPUT was expanded.
#define ROAD_BENCH(Function, Label)                           \
  BENCHMARK(Function<road::Input1>)->Name(Label "/kest/1");   \
  BENCHMARK(Function<road::Input16>)->Name(Label "/kest/16"); \
  BENCHMARK(Function<road::Input256>)->Name(Label "/kest/256");

// Eight labels at three sizes register 24 benchmarks. The order here is the order in the report,
// with the whole road before its steps.
ROAD_BENCH(Whole, "Road")
ROAD_BENCH(StepHeaders, "RoadHeaders")
ROAD_BENCH(StepFind, "RoadFind")
ROAD_BENCH(StepValidateInput, "RoadValidateInput")
ROAD_BENCH(StepConvertInput, "RoadConvertInput")
ROAD_BENCH(StepActivation, "RoadActivation")
ROAD_BENCH(StepInvoke, "RoadInvoke")
ROAD_BENCH(StepDownstreamHeaders, "RoadDownstreamHeaders")

}  // namespace
