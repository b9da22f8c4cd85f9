#pragma once

#include <kest/core/call_observer.hpp>
#include <kest/core/execution_context.hpp>
#include <kest/data/values.hpp>
#include <kest/export.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Kest {
namespace L10n {
class Localizer;
class LocaleSpec;
class RequestLocalizer;
}  // namespace L10n

namespace Core {

class MethodIdentifier;

// The record that follows one call from its acceptance to its last result: the execution
// context, the caller's authentication data, free-form parameters, the localizer and
// locale for the call's messages, the host's cancellation hooks and the call observer.
// Make one with `GetInstance` and hand the shared pointer to the method. Carries no lock:
// hosts serialize all access to one activation, and the hooks and observer slots run on
// the calling thread.
class KEST_API AsyncActivation {
 public:
  enum Type : std::uint32_t {
    // The only type the library makes.
    Default = 0,
  };

  explicit AsyncActivation(std::shared_ptr<ExecutionContext> context);
  // Copies every member, except that the copy gets a context of its own, copied from this
  // one's.
  AsyncActivation(const AsyncActivation& other);
  // Copies every member; the context is shared, not copied.
  AsyncActivation& operator=(const AsyncActivation& other);
  ~AsyncActivation();

  static std::shared_ptr<AsyncActivation> GetInstance(std::shared_ptr<ExecutionContext> context);
  // A copy made by the copy constructor, with its own context.
  std::shared_ptr<AsyncActivation> Dup() const;

  // A new default activation over a new context that holds only `source`'s application
  // context, each entry flattened to its effective text, or with the PreserveSigned form
  // to its base text (the value as first set, before any override). Without `source` or
  // its context, the new context is empty.
  static std::shared_ptr<AsyncActivation> CreateFrom(
      const std::shared_ptr<const AsyncActivation>& source);
  static std::shared_ptr<AsyncActivation> CreateFromPreserveSigned(
      const std::shared_ptr<const AsyncActivation>& source);

  // Add each security-context entry of `other` whose key this context lacks, as a base
  // entry copied from the other's effective entry (or, PreserveSigned, from its base). No
  // entry of this context changes, so entries of two schemes can mix: call these only on
  // an activation whose security context is still empty. Nothing changes without `other`,
  // without its context or without this activation's context.
  void UseSecCtx(const std::shared_ptr<AsyncActivation>& other);
  void UseSecCtxPreserveSigned(const std::shared_ptr<AsyncActivation>& other);

  const std::shared_ptr<ExecutionContext>& context() const noexcept { return context_; }

  const std::shared_ptr<const Data::DataValue>& authData() const noexcept { return authData_; }
  // Also tells an attached observer the user name found in `authData` (possibly empty).
  void authData(const std::shared_ptr<const Data::DataValue>& authData);

  std::map<std::string, std::string>& parameters() noexcept { return parameters_; }
  const std::map<std::string, std::string>& parameters() const noexcept { return parameters_; }

  void localizer(const std::shared_ptr<const L10n::Localizer>& localizer);
  void localeSpec(const std::shared_ptr<const L10n::LocaleSpec>& localeSpec);
  // The two members as they are; either may be empty.
  L10n::RequestLocalizer requestLocalizer() const;
  // The activation's own pair when both are set and the localizer is usable, else a new
  // default pair, so error messages can always be rendered.
  L10n::RequestLocalizer GetErrorRequestLocalizer() const;

  // A hook may clear or replace either hook, or release this activation, while it runs:
  // the running one stays alive until it returns, and a replacement answers the next call.
  void cancelMethod(const std::function<void()>& cancel);
  void canceledMethod(const std::function<bool()>& canceled);
  // Runs the cancel hook when one is set.
  void Cancel();
  // The canceled hook's answer; false without a hook.
  bool canceled() const;

  const std::shared_ptr<Api::CallObserver>& callObserver() const noexcept {
    return callObserver_;
  }
  // Attaches `observer` and announces the call to it: start, resource (the interface
  // name), operation (the full method name), then the client address when one is known.
  // Without `methodId` the resource and operation are told as empty names. An empty
  // `observer` only detaches the one attached before. From any slot the observer may
  // detach itself, attach another or release this activation, and the destructor of the
  // observer it replaces may do the same: the observer stays alive until the slot returns,
  // and the announcement stops once it is no longer the attached one or the activation is
  // gone, so each observer hears only the announcement of the call that attached it.
  // The slots that `authData` and `resourceId` call may do the same. `methodId` is read
  // between the slots and must outlive the call. Exceptions from the slots pass through.
  void callObserver(std::shared_ptr<Api::CallObserver>&& observer,
                    const std::shared_ptr<const MethodIdentifier>& methodId);
  // Tells an attached observer a resource the method works on; an empty id is not told.
  void resourceId(const std::string& id) const;

  Type type() const noexcept { return type_; }

  // The library keeps no audit context: always empty.
  std::shared_ptr<std::map<std::string, std::string>> GetStandardAuditContext() const;
  // Always null, for the same reason.
  const std::map<std::string, std::string>* PeekStandardAuditContext() const;

 private:
  // A host function held apart from its slot, so that a call holds it alive while the host
  // clears or replaces the slot. Copies hold copies of the function.
  template <class Signature>
  class Hook {
   public:
    using Function = std::function<Signature>;

    Hook() = default;
    explicit Hook(const Function& function)
        : held_(function ? std::make_shared<const Function>(function) : nullptr) {}
    Hook(const Hook& other)
        : held_(other.held_ ? std::make_shared<const Function>(*other.held_) : nullptr) {}
    Hook& operator=(const Hook& other) { return *this = Hook(other); }
    Hook(Hook&& other) noexcept = default;
    Hook& operator=(Hook&& other) noexcept = default;

    // Empty without a function.
    std::shared_ptr<const Function> Held() const noexcept { return held_; }

   private:
    std::shared_ptr<const Function> held_;
  };

  std::shared_ptr<ExecutionContext> context_;
  std::shared_ptr<const Data::DataValue> authData_;
  std::map<std::string, std::string> parameters_;
  std::shared_ptr<const L10n::Localizer> localizer_;
  std::shared_ptr<const L10n::LocaleSpec> localeSpec_;
  Hook<void()> cancelMethod_;
  Hook<bool()> canceledMethod_;
  // The announcement under way on this activation, innermost first; see `callObserver`.
  class Announcement;
  // Not copied: announcements belong to the activation they run on.
  struct AnnouncementLink {
    AnnouncementLink() = default;
    AnnouncementLink(const AnnouncementLink&) noexcept {}
    AnnouncementLink& operator=(const AnnouncementLink&) noexcept { return *this; }
    Announcement* innermost = nullptr;
  };

  // Tells each announcement under way that this activation is gone.
  void EndAnnouncements() noexcept;

  std::shared_ptr<Api::CallObserver> callObserver_;
  Type type_ = Default;
  AnnouncementLink announcing_;
};

}  // namespace Core
}  // namespace Kest
