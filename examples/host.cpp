// A small provider-side host: it declares the signature of one method, checks a call's
// input against it, reads the fields it needs as native values, builds the result and
// compares it with the expected one, then ships the error of a bad call as compressed,
// checksummed text.
#include <kest/data/definitions.hpp>
#include <kest/data/value_paths.hpp>
#include <kest/data/values.hpp>
#include <kest/foundation/base64.hpp>
#include <kest/foundation/crc32.hpp>
#include <kest/foundation/date_time.hpp>
#include <kest/foundation/gzip.hpp>
#include <kest/foundation/messages.hpp>
#include <kest/validation/comparators.hpp>
#include <kest/validation/validator.hpp>

#include <iostream>
#include <list>
#include <memory>
#include <string>
#include <utility>

using namespace Kest::Data;

namespace {

// The input of "booking.reserve": who reserves how many seats, and an optional note.
std::shared_ptr<const DataDefinition> ReserveInputDefinition() {
  return StructDefinition::GetInstance(
      "booking.reserve_input",
      {
          {"customer", StringDefinition::GetInstance()},
          {"seats", IntegerDefinition::GetInstance()},
          {"note", OptionalDefinition::GetInstance(StringDefinition::GetInstance())},
          {"when", DataDefinition::Create<Kest::DateTime>()},
      });
}

std::shared_ptr<const DataValue> MakeInput(const std::string& customer,
                                           std::shared_ptr<const DataValue> seats) {
  auto input = StructValue::GetInstance("booking.reserve_input");
  input->SetField("customer", StringValue::GetInstance(customer));
  input->SetField("seats", std::move(seats));
  input->SetField("note", OptionalValue::GetInstance());
  input->SetField("when", DataValue::Create(Kest::DateTime::GetUtcDateTime()));
  return input;
}

void Print(const std::list<Kest::BaseMessage>& messages) {
  for (const auto& message : messages)
    std::cout << "  " << message.id << ": " << message.default_message << "\n";
}

// Validates the input the way a provider does before calling the method.
bool CheckInput(const std::shared_ptr<const DataValue>& input,
                std::list<Kest::BaseMessage>& messages) {
  return DataDefinition::Validate<StrictMatch, ValidatorModePermissive>(ReserveInputDefinition(),
                                                                        input, messages);
}

std::shared_ptr<const DataValue> Reserve(const std::shared_ptr<const DataValue>& input,
                                         std::list<Kest::BaseMessage>& messages) {
  std::string customer;
  long long seats = 0;
  if (!DataValue::Value(DataValueHelpers::GetValueByPath("customer", input), customer, messages) ||
      !DataValue::Value(DataValueHelpers::GetValueByPath("seats", input), seats, messages))
    return nullptr;

  auto result = StructValue::GetInstance("booking.reservation");
  result->SetField("customer", StringValue::GetInstance(customer));
  result->SetField("seats", IntegerValue::GetInstance(seats));
  return result;
}

}  // namespace

int main() {
  std::cout << "Input definition: " << ReserveInputDefinition()->ToString() << "\n";

  std::list<Kest::BaseMessage> messages;
  const auto good = MakeInput("ada", IntegerValue::GetInstance(2));
  std::cout << "Call 1 input: " << good->ToString() << "\n";
  if (!CheckInput(good, messages)) {
    std::cout << "unexpected rejection\n";
    Print(messages);
    return 1;
  }
  const auto result = Reserve(good, messages);
  auto expected = StructValue::GetInstance("booking.reservation");
  expected->SetField("customer", StringValue::GetInstance("ada"));
  expected->SetField("seats", IntegerValue::GetInstance(2));
  if (!ValueComparator<CompModeStrict>::Compare(result, expected, messages)) {
    std::cout << "unexpected result\n";
    Print(messages);
    return 1;
  }
  std::cout << "Call 1 result: " << result->ToString() << "\n";

  const auto bad = MakeInput("bob", StringValue::GetInstance("many"));
  if (CheckInput(bad, messages)) {
    std::cout << "a bad input passed validation\n";
    return 1;
  }
  std::cout << "Call 2 rejected:\n";
  Print(messages);

  // The error travels as a value; a transport might compress and checksum its text.
  const auto error = ErrorValue::Create("com.brenik.kest.std.errors.invalid_argument", messages);
  const std::string text = error->ToString();
  std::list<Kest::BaseMessage> failures;
  const auto packed = Kest::Gzip::Compress(text, failures, 6);
  Kest::CRC32 crc(text);
  std::cout << "Error value: " << text << "\n"
            << "  " << text.size() << " bytes, gzip " << packed.size() << " bytes, crc32 "
            << crc.Hexdigest() << ", base64 of gzip " << Kest::Base64::Encode(packed).size()
            << " characters\n";
  if (!failures.empty() || Kest::Gzip::Decompress(packed, failures) != text) {
    Print(failures);
    return 1;
  }
  return 0;
}
