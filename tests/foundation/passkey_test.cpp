/*
 * Checks, mostly at compile time, that a constructor can be public and still closed to outsiders,
 * because its first parameter is a key that its owner alone can create. A small sample class shows
 * the pattern at work, then the same checks run on the key type of the library's data values.
 */
#include <kest/foundation/passkey.hpp>

#include <kest/data/definitions.hpp>
#include <kest/data/values.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <utility>

namespace {

// Whether `T{}` compiles here, outside every owner.
template <typename T, typename = void>
struct BraceMakeable : std::false_type {};
// Picked when `T{}` is well formed here; otherwise substitution fails and the primary template
// answers false.
template <typename T>
struct BraceMakeable<T, decltype(void(T{}))> : std::true_type {};

class Widget {
  using Key = Kest::Passkey<Widget>;

 public:
  // std::make_shared builds the object from library code, so this must be public; the key
  // parameter keeps other callers out.
  Widget(Key, int size) : size_(size) {}
  static std::shared_ptr<Widget> Make(int size) { return std::make_shared<Widget>(Key(), size); }
  int size() const { return size_; }

 private:
  int size_;
};

TEST(Passkey, OnlyTheOwnerMakesKeys) {
  EXPECT_EQ(Widget::Make(3)->size(), 3);
  static_assert(!std::is_default_constructible<Kest::Passkey<Widget>>::value, "");
  // `T{}` can succeed as aggregate initialisation where `T()` fails, so both forms are checked.
  static_assert(!BraceMakeable<Kest::Passkey<Widget>>::value, "");
  // The library's own keys: payload constructors are public, their keys are not.
  using ValueKey = Kest::Data::DataValue::PrivConstructor;
  static_assert(!std::is_default_constructible<ValueKey>::value, "");
  static_assert(!BraceMakeable<ValueKey>::value, "");
  static_assert(std::is_constructible<Kest::Data::StructValue, ValueKey, std::string>::value,
                "");
  static_assert(!std::is_constructible<Kest::Data::StructValue, std::string>::value, "");
}

}  // namespace
