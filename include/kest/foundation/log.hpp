#pragma once

#include <kest/export.hpp>

#include <iosfwd>
#include <memory>

namespace Kest {
namespace Log {

// Severities of log records; fixed to `int` so that any value a host passes is valid.
enum SeverityLevel : int { Trace = 0, Debug = 1, Info = 2, Warning = 3, Error = 4, Fatal = 5 };

// Writes the severity's name, or its number when it is none of the six.
KEST_API std::ostream& operator<<(std::ostream& out, SeverityLevel level);

// One log entry being written, implemented by the host. The message goes to `stream`;
// destroying the record commits it.
class KEST_API LogRecord {
 public:
  LogRecord();
  LogRecord(const LogRecord& other);
  LogRecord& operator=(const LogRecord& other);
  virtual std::ostream& stream() = 0;
  virtual ~LogRecord();
};

// The host's logger. The library asks it for a record per message and writes nothing
// when it gets an empty pointer, so a logger filters by severity at no cost to the caller.
// While it writes an entry the library holds its own reference to the logger and owns the
// record, so `CreateRecord` and `stream` may release the host's pointers to either;
// exceptions of both pass through.
class KEST_API Logger {
 public:
  Logger();
  Logger(const Logger& other);
  Logger& operator=(const Logger& other);
  virtual std::unique_ptr<LogRecord> CreateRecord(SeverityLevel level) = 0;
  virtual ~Logger();
};

}  // namespace Log
}  // namespace Kest
