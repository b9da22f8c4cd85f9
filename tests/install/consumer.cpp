// Links against the installed package: the README's binding example, and a little of the
// layers below it.
#include <kest/adapters/bind_fields.hpp>
#include <kest/foundation/crc32.hpp>
#include <kest/foundation/messages.hpp>
#include <kest/l10n/request_localizer.hpp>

#include <iostream>
#include <list>
#include <string>

struct Point {
  long long x = 0;
  long long y = 0;
};

namespace Kest {
namespace Data {
// An explicit specialization must be declared before anything instantiates the template for this
// type, so it stands ahead of the adapter macro.
template <>
struct TypeInfo<Point> {
  static std::string name() { return "point"; }
};
}  // namespace Data
}  // namespace Kest
// Each X pairs the field's name in the struct value with the C++ member; the macro is handed on by
// name and expanded by the adapter.
#define POINT_FIELDS(X) X("x", x) X("y", y)
KEST_ADAPT_BIND_FIELDS(Point, POINT_FIELDS)

int main() {
  using namespace Kest::Data;

  Kest::CRC32 crc;
  // This digit string is the customary check input for CRC-32, with the well-known result
  // cbf43926.
  crc.Update(std::string("123456789"));
  const Kest::Message<Kest::CoreTag> message("kest.data.bad.cast2", "Long", "String");

  std::list<Kest::BaseMessage> messages;
  const Point point{3, 4};
  NativeToValueAdapter::ValueSlot value;
  NativeToValueAdapter::Adapt(&point, &value, messages,
                              Kest::L10n::RequestLocalizerHelper::GetDefaultRequestLocalizer());
  Point back;
  const bool roundTrip = ValueToNativeAdapter::Adapt(value, &back, messages);

  auto input = StructValue::GetInstance("point");
  input->SetField("x", IntegerValue::GetInstance(3));
  // Text where a number belongs: the conversion has to return false and add one message. The round
  // trip above used the same list, so a total of one also shows that it added none.
  input->SetField("y", StringValue::GetInstance("four"));
  Point read;
  const bool readBad = ValueToNativeAdapter::Adapt(input, &read, messages);

  if (crc.Hexdigest() != "cbf43926" || message.default_message != "Bad cast: Long -> String" ||
      !roundTrip || back.x != 3 || back.y != 4 || readBad || messages.size() != 1 ||
      messages.front().id != "kest.data.bad.cast2") {
    std::cerr << "unexpected results from the installed library\n";
    return 1;
  }
  std::cout << "kest-core package works\n";
  return 0;
}
