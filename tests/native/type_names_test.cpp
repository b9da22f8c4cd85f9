/*
 * Pins the name that each native type goes by, which also appears as the target in the messages of
 * failed reads, so a changed name changes those texts.
 */
#include <kest/native/type_names.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kest::Data::TypeInfo;

TEST(TypeNames, NativeTypesHaveTheirFixedNames) {
  EXPECT_EQ(TypeInfo<Kest::Void>::name(), "Void");
  EXPECT_EQ(TypeInfo<long long>::name(), "Long");
  EXPECT_EQ(TypeInfo<double>::name(), "Double");
  EXPECT_EQ(TypeInfo<bool>::name(), "Boolean");
  EXPECT_EQ(TypeInfo<std::vector<unsigned char>>::name(), "Blob");
  EXPECT_EQ(TypeInfo<std::string>::name(), "String");
  EXPECT_EQ(TypeInfo<Kest::DateTime>::name(), "DateTime");
  EXPECT_EQ(TypeInfo<Kest::SecretString>::name(), "SecretString");
}

}  // namespace
