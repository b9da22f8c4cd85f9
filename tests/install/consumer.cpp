// Links against the installed package and uses a little of each layer.
#include <kest/data/definitions.hpp>
#include <kest/data/values.hpp>
#include <kest/foundation/crc32.hpp>
#include <kest/foundation/messages.hpp>
#include <kest/validation/validator.hpp>

#include <iostream>
#include <list>
#include <string>

int main() {
  using namespace Kest::Data;

  Kest::CRC32 crc;
  crc.Update(std::string("123456789"));
  const Kest::Message<Kest::CoreTag> message("kest.data.bad.cast2", "Long", "String");

  auto input = StructValue::GetInstance("point");
  input->SetField("x", StringValue::GetInstance("four"));
  const auto definition =
      StructDefinition::GetInstance("point", {{"x", IntegerDefinition::GetInstance()}});
  std::list<Kest::BaseMessage> messages;
  const bool valid =
      DataDefinition::Validate<StrictMatch, ValidatorModePermissive>(definition, input, messages);

  if (crc.Hexdigest() != "cbf43926" || message.default_message != "Bad cast: Long -> String" ||
      valid || messages.size() != 1 || messages.front().id != "kest.data.type.mismatch") {
    std::cerr << "unexpected results from the installed library\n";
    return 1;
  }
  std::cout << "kest-core package works\n";
  return 0;
}
