#include <kest/foundation/log.hpp>

#include <ostream>

namespace Kest {
namespace Log {
namespace {

constexpr const char* kSeverityNames[] = {"Trace", "Debug", "Info", "Warning", "Error", "Fatal"};
constexpr unsigned kSeverityCount = sizeof(kSeverityNames) / sizeof(kSeverityNames[0]);

}  // namespace

std::ostream& operator<<(std::ostream& out, SeverityLevel level) {
  const int value = static_cast<int>(level);
  // Compared as unsigned so that negative values fall outside the table as well.
  if (static_cast<unsigned>(value) < kSeverityCount) return out << kSeverityNames[value];
  return out << value;
}

LogRecord::LogRecord() = default;
LogRecord::LogRecord(const LogRecord&) = default;
LogRecord& LogRecord::operator=(const LogRecord&) = default;
LogRecord::~LogRecord() = default;

Logger::Logger() = default;
Logger::Logger(const Logger&) = default;
Logger& Logger::operator=(const Logger&) = default;
Logger::~Logger() = default;

}  // namespace Log
}  // namespace Kest
