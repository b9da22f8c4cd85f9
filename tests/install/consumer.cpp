// Links against the installed package and uses a little of each layer.
#include <iostream>
#include <kest/foundation/crc32.hpp>
#include <kest/foundation/messages.hpp>
#include <string>

int main() {
  Kest::CRC32 crc;
  crc.Update(std::string("123456789"));
  const Kest::Message<Kest::CoreTag> message("kest.data.bad.cast2", "Long", "String");
  if (crc.Hexdigest() != "cbf43926" || message.default_message != "Bad cast: Long -> String") {
    std::cerr << "unexpected: " << crc.Hexdigest() << " / " << message.default_message << "\n";
    return 1;
  }
  std::cout << "kest-core package works\n";
  return 0;
}
