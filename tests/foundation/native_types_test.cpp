/*
 * Checks that SecretString hands over its text on a move, wipes what it leaves behind, copies
 * independently and compares by bytes. Short and long texts are both used because a string keeps
 * them in different places, inside the object or on the heap.
 */
#include <kest/foundation/native_types.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

namespace {

using Kest::SecretString;

// Long enough to live outside the small-string buffer, where a moved string could
// otherwise keep its text.
const std::string kLongSecret = "a password that is much longer than sixteen bytes";

// The text passes from source to moved to assigned, and each giver must end up empty. A plain
// std::string promises only a valid, unspecified state after a move, so reading the source here
// relies on SecretString's own guarantee.
TEST(SecretString, MoveLeavesTheSourceEmpty) {
  for (const std::string& text : {std::string("pw"), kLongSecret}) {
    SCOPED_TRACE(text);
    SecretString source(text);
    SecretString moved(std::move(source));
    EXPECT_EQ(moved.value(), text);
    EXPECT_TRUE(source.value().empty());

    SecretString assigned(std::string("old"));
    assigned = std::move(moved);
    EXPECT_EQ(assigned.value(), text);
    EXPECT_TRUE(moved.value().empty());
  }
}

// Whether the bytes of `object` itself, its small-string buffer included, hold `text`.
template <typename T>
bool ObjectHolds(const T& object, const std::string& text) {
  // Only the object's own bytes are searched, so text held on the heap is not seen.
  const auto* begin = reinterpret_cast<const char*>(&object);
  const auto* end = begin + sizeof(T);
  return std::search(begin, end, text.begin(), text.end()) != end;
}

// Short texts live inside the string object; emptying it zeroes only the first byte, so
// the rest of the text is looked for.
TEST(SecretString, ClearAndMoveLeaveNoCharacterBehind) {
  for (const std::string& text :
       {std::string("hunter2"), std::string("fifteen bytes!!"), kLongSecret}) {
    SCOPED_TRACE(text);
    // Dropping the first character keeps the search useful after that byte is zeroed: for
    // "hunter2" it looks for "unter2".
    const std::string tail = text.substr(1);

    SecretString cleared(text);
    // Proves that the search can find the text before clearing; otherwise the later EXPECT_FALSE
    // could pass without showing anything. The long secret is exempt because it lies outside the
    // object.
    ASSERT_TRUE(ObjectHolds(cleared, tail) || text == kLongSecret);
    cleared.clear();
    EXPECT_TRUE(cleared.value().empty());
    // Matching the capacity of a new string shows that a heap buffer was given up, not just marked
    // empty.
    EXPECT_EQ(cleared.value().capacity(), std::string().capacity());
    EXPECT_FALSE(ObjectHolds(cleared, tail));

    SecretString source(text);
    const SecretString moved(std::move(source));
    EXPECT_FALSE(ObjectHolds(source, tail));

    SecretString assigned_from(text);
    SecretString target(std::string("old"));
    target = std::move(assigned_from);
    EXPECT_EQ(target.value(), text);
    EXPECT_FALSE(ObjectHolds(assigned_from, tail));
  }
}

TEST(SecretString, SelfMoveKeepsTheText) {
  SecretString secret(kLongSecret);
  SecretString& alias = secret;
  // A move assignment that took the text and then wiped its source without checking for itself
  // would lose the secret here.
  secret = std::move(alias);
  EXPECT_EQ(secret.value(), kLongSecret);
}

TEST(SecretString, CopiesAreIndependent) {
  std::string text = kLongSecret;
  SecretString original(text);
  // Changing the caller's string afterwards shows that the secret holds its own copy.
  text[0] = 'X';
  SecretString copy(original);
  SecretString assigned;
  assigned = original;
  EXPECT_EQ(original.value(), kLongSecret);
  EXPECT_EQ(copy.value(), kLongSecret);
  EXPECT_EQ(assigned.value(), kLongSecret);
  EXPECT_TRUE(SecretString().value().empty());
}

TEST(SecretString, OrdersByteWise) {
  // 0xe9 sorts after ASCII when bytes compare unsigned.
  const std::set<SecretString> secrets = {SecretString(std::string("\xe9t\xe9")),
                                          SecretString(std::string("b")),
                                          SecretString(std::string("a")),
                                          SecretString(std::string("ab")),
                                          SecretString(std::string("a"))};
  std::string order;
  // Five initialisers give four entries, because the set drops the second "a". A prefix sorts
  // first, so "a" comes before "ab".
  for (const auto& secret : secrets) {
    order += secret.value() + "|";
  }
  EXPECT_EQ(order, "a|ab|b|\xe9t\xe9|");
  EXPECT_TRUE(SecretString(std::string("a")) == SecretString(std::string("a")));
  EXPECT_TRUE(SecretString(std::string("a")) != SecretString(std::string("A")));
}

}  // namespace
