#include <kest/core/activation.hpp>

#include "core/detail/wrap_layers.hpp"

#include <utility>

namespace Kest {
namespace Core {

namespace {

template <class Layer>
std::shared_ptr<AsyncActivation> FlattenedCopy(const AsyncActivation* source) {
  auto context = std::make_shared<ExecutionContext>();
  if (const ExecutionContext* from = source ? source->context().get() : nullptr) {
    for (const auto& entry : from->applicationContext) {
      context->applicationContext.emplace_hint(context->applicationContext.end(), entry.first,
                                               Layer::Of(entry.second));
    }
  }
  return AsyncActivation::GetInstance(std::move(context));
}

template <class Layer>
void AddMissingSecurityEntries(ExecutionContext* to, const AsyncActivation* from) {
  const ExecutionContext* source = from ? from->context().get() : nullptr;
  if (to == nullptr || source == nullptr) {
    return;
  }
  SecurityContext& target = to->securityContext;
  for (const auto& entry : source->securityContext) {
    if (target.find(entry.first) != target.end()) {
      continue;
    }
    SecurityContextWrappedEntry copy;
    copy.base = Layer::Of(entry.second);
    target.emplace(entry.first, std::move(copy));
  }
}

}  // namespace

AsyncActivation::AsyncActivation(std::shared_ptr<ExecutionContext> context)
    : context_(std::move(context)) {}

// The context is cloned so that later writes to the duplicate's maps don't reach the original, and
// a null context stays null. The observer, localizer and authentication data are shared, so both
// activations report to the same observer.
AsyncActivation::AsyncActivation(const AsyncActivation& other)
    : context_(other.context_ ? std::make_shared<ExecutionContext>(*other.context_) : nullptr),
      authData_(other.authData_),
      parameters_(other.parameters_),
      localizer_(other.localizer_),
      localeSpec_(other.localeSpec_),
      cancelMethod_(other.cancelMethod_),
      canceledMethod_(other.canceledMethod_),
      callObserver_(other.callObserver_),
      type_(other.type_) {}

AsyncActivation& AsyncActivation::operator=(const AsyncActivation& other) = default;

AsyncActivation::~AsyncActivation() { EndAnnouncements(); }

std::shared_ptr<AsyncActivation> AsyncActivation::GetInstance(
    std::shared_ptr<ExecutionContext> context) {
  return std::make_shared<AsyncActivation>(std::move(context));
}

std::shared_ptr<AsyncActivation> AsyncActivation::Dup() const {
  return std::make_shared<AsyncActivation>(*this);
}

std::shared_ptr<AsyncActivation> AsyncActivation::CreateFrom(
    const std::shared_ptr<const AsyncActivation>& source) {
  return FlattenedCopy<detail::EffectiveLayer>(source.get());
}

std::shared_ptr<AsyncActivation> AsyncActivation::CreateFromPreserveSigned(
    const std::shared_ptr<const AsyncActivation>& source) {
  return FlattenedCopy<detail::BaseLayer>(source.get());
}

void AsyncActivation::UseSecCtx(const std::shared_ptr<AsyncActivation>& other) {
  AddMissingSecurityEntries<detail::EffectiveLayer>(context_.get(), other.get());
}

void AsyncActivation::UseSecCtxPreserveSigned(const std::shared_ptr<AsyncActivation>& other) {
  AddMissingSecurityEntries<detail::BaseLayer>(context_.get(), other.get());
}

void AsyncActivation::localizer(const std::shared_ptr<const L10n::Localizer>& localizer) {
  localizer_ = localizer;
}

void AsyncActivation::localeSpec(const std::shared_ptr<const L10n::LocaleSpec>& localeSpec) {
  localeSpec_ = localeSpec;
}

void AsyncActivation::cancelMethod(const std::function<void()>& cancel) {
  cancelMethod_ = Hook<void()>(cancel);
}

void AsyncActivation::canceledMethod(const std::function<bool()>& canceled) {
  canceledMethod_ = Hook<bool()>(canceled);
}

// The hooks run from a held reference and nothing of the activation is touched after
// them, since a hook may release the activation itself.
void AsyncActivation::Cancel() {
  if (const auto cancel = cancelMethod_.Held()) {
    (*cancel)();
  }
}

bool AsyncActivation::canceled() const {
  const auto canceled = canceledMethod_.Held();
  return canceled ? (*canceled)() : false;
}

std::shared_ptr<std::map<std::string, std::string>> AsyncActivation::GetStandardAuditContext()
    const {
  return nullptr;
}

const std::map<std::string, std::string>* AsyncActivation::PeekStandardAuditContext() const {
  return nullptr;
}

}  // namespace Core
}  // namespace Kest
