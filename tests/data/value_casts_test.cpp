/*
 * Checks the DowncastTo functions, which turn a pointer to a general DataValue into one to a more
 * specific class, or into null if the value does not belong to it. Samples makes one value per
 * concrete class, and the main test runs 18 casts over 17 values, so wrong acceptances are caught
 * as well as wrong refusals. The other tests look at shared ownership, constness and lists.
 */
#include <kest/data/value_casts.hpp>
#include <kest/data/values.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Kest::Data;
using ConstPtr = std::shared_ptr<const DataValue>;

// One sample of every concrete class, in visitor order.
std::vector<ConstPtr> Samples() {
  // The order is relied on below: sample i belongs to target i, with the error at 7 and the
  // structure at 16.
  return {VoidValue::GetInstance(),
          IntegerValue::GetInstance(),
          DoubleValue::GetInstance(),
          BooleanValue::GetInstance(),
          BlobValue::GetInstance(),
          StringValue::GetInstance("s"),
          SecretValue::GetInstance(Kest::SecretString("s")),
          ErrorValue::GetInstance("E"),
          OptionalValue::GetInstance(),
          ListValue::GetInstance(),
          ListValueBool::GetInstance(),
          ListValueLong::GetInstance(),
          ListValueDouble::GetInstance(),
          ListValueBlob::GetInstance(),
          ListValueString::GetInstance(),
          ListValueSecret::GetInstance(),
          StructValue::GetInstance("S")};
}

template <class Target, class Cast>
std::function<const DataValue*(const ConstPtr&)> Caster(Cast cast) {
  return [cast](const ConstPtr& v) -> const DataValue* {
    // Naming the type makes the compiler check what each cast returns. The raw pointer handed back
    // stays valid because the caller's v still owns the object.
    std::shared_ptr<const Target> result = cast(v);
    return result.get();
  };
}

#define KEST_TEST_CASTER(Class) \
  {#Class, Caster<Class>([](const ConstPtr& v) { return DowncastTo##Class(v); })}

struct Target {
  const char* name;
  std::function<const DataValue*(const ConstPtr&)> cast;
};

// Row i: the sample indexes that target i accepts.
TEST(ValueCastsTest, EachTargetAcceptsExactlyItsKinds) {
  // Must follow the order of Samples, with CompoundValue last as number 17. The typed lists count
  // as classes of their own: ListValue accepts sample 9 but none of 10 to 15.
  const Target targets[] = {
      KEST_TEST_CASTER(VoidValue),       KEST_TEST_CASTER(IntegerValue),
      KEST_TEST_CASTER(DoubleValue),     KEST_TEST_CASTER(BooleanValue),
      KEST_TEST_CASTER(BlobValue),       KEST_TEST_CASTER(StringValue),
      KEST_TEST_CASTER(SecretValue),     KEST_TEST_CASTER(ErrorValue),
      KEST_TEST_CASTER(OptionalValue),   KEST_TEST_CASTER(ListValue),
      KEST_TEST_CASTER(ListValueBool),   KEST_TEST_CASTER(ListValueLong),
      KEST_TEST_CASTER(ListValueDouble), KEST_TEST_CASTER(ListValueBlob),
      KEST_TEST_CASTER(ListValueString), KEST_TEST_CASTER(ListValueSecret),
      KEST_TEST_CASTER(StructValue),     KEST_TEST_CASTER(CompoundValue),
  };
  const auto samples = Samples();
  for (std::size_t t = 0; t < sizeof(targets) / sizeof(targets[0]); ++t) {
    for (std::size_t s = 0; s < samples.size(); ++s) {
      SCOPED_TRACE(std::string(targets[t].name) + " from sample " + std::to_string(s));
      // Targets 0-16 follow sample order; CompoundValue takes the error and the structure.
      const bool accepted = t < samples.size() ? s == t : (s == 7 || s == 16);
      const DataValue* result = targets[t].cast(samples[s]);
      EXPECT_EQ(result, accepted ? samples[s].get() : nullptr);
      EXPECT_EQ(targets[t].cast(nullptr), nullptr);
    }
  }
}

#undef KEST_TEST_CASTER

TEST(ValueCastsTest, ResultSharesOwnershipAndKeepsConstness) {
  std::shared_ptr<DataValue> value = StructValue::GetInstance("S");
  std::shared_ptr<StructValue> asStruct = DowncastToStructValue(value);
  ASSERT_NE(asStruct, nullptr);
  // The two owners are value and asStruct: the cast joins the existing count and makes no copy.
  EXPECT_EQ(value.use_count(), 2);
  asStruct->SetField("a", nullptr);

  std::shared_ptr<CompoundValue> asCompound = DowncastToCompoundValue(asStruct);
  EXPECT_EQ(asCompound.get(), asStruct.get());

  ConstPtr constValue = value;
  std::shared_ptr<const CompoundValue> constCompound = DowncastToCompoundValue(constValue);
  // The field set through asStruct is visible here, and it counts as present although it was set
  // to null.
  EXPECT_TRUE(constCompound->HasField("a"));
  EXPECT_EQ(DowncastToErrorValue(constValue), nullptr);
}

TEST(ValueCastsTest, GenericListOfStringsIsStillAList) {
  auto list = ListValue::GetInstance();
  list->push_back(StringValue::GetInstance("a"));
  ConstPtr value = list;
  EXPECT_NE(DowncastToListValue(value), nullptr);
  // The cast goes by the object's class, not its contents: a ListValue holding nothing but strings
  // does not become a ListValueString.
  EXPECT_EQ(DowncastToListValueString(value), nullptr);
}

}  // namespace
