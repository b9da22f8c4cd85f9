#include <kest/foundation/date_time.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Every date-time the library makes must survive its own text form unchanged.
void CheckRoundTrip(const Kest::DateTime& made) {
  const std::string& text = made.value();
  Kest::DateTime reparsed;
  if (text.size() != 24 || !Kest::DateTime::Create(text, reparsed) ||
      reparsed.timeT() != made.timeT() || reparsed.value() != text) {
    std::abort();
  }
}

template <typename Input>
void CheckCreate(const Input& input) {
  Kest::DateTime made;
  if (Kest::DateTime::Create(input, made)) {
    CheckRoundTrip(made);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckCreate(std::string(reinterpret_cast<const char*>(data), size));

  // Each 8-byte window of the input is also a count for the numeric factories.
  for (std::size_t offset = 0; offset + sizeof(long long) <= size && offset < 64; offset += 8) {
    long long count = 0;
    std::memcpy(&count, data + offset, sizeof count);
    Kest::DateTime fromSeconds;
    if (Kest::DateTime::Create(count, fromSeconds)) {
      if (fromSeconds.timeT() != count) {
        std::abort();
      }
      CheckRoundTrip(fromSeconds);
    }
    CheckCreate(Kest::TimeInMilliSeconds(count));
    CheckCreate(Kest::TimeInMicroSeconds(count));
    CheckCreate(Kest::DateTime::TimePoint(Kest::DateTime::Ticks(count)));
  }
  return 0;
}
