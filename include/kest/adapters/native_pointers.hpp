#pragma once

namespace Kest {

// The address of a native object that an adapter reads, without its type: the adapt
// function that receives it knows the type and takes it back with `As`. One word wide.
class NativeConstPtr {
 public:
  NativeConstPtr() noexcept = default;
  template <class T>
  NativeConstPtr(const T* object) noexcept : address_(object) {}

  template <class T>
  const T* As() const noexcept {
    return static_cast<const T*>(address_);
  }
  explicit operator bool() const noexcept { return address_ != nullptr; }

 private:
  const void* address_ = nullptr;
};

// The address of a native object that an adapter writes, without its type; used the same
// way as `NativeConstPtr`.
class NativePtr {
 public:
  NativePtr() noexcept = default;
  template <class T>
  NativePtr(T* object) noexcept : address_(object) {}

  template <class T>
  T* As() const noexcept {
    return static_cast<T*>(address_);
  }
  explicit operator bool() const noexcept { return address_ != nullptr; }

 private:
  void* address_ = nullptr;
};

}  // namespace Kest
