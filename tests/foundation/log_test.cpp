/*
 * Checks how severities print and how a logger derived from the exported interface filters and
 * commits when it is called through its base class.
 */
#include <kest/foundation/log.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(SeverityLevel, PrintsNamesAndOtherValuesAsNumbers) {
  struct Row {
    int value;
    const char* text;
  };
  const Row rows[] = {{0, "Trace"}, {1, "Debug"}, {2, "Info"}, {3, "Warning"}, {4, "Error"},
                      {5, "Fatal"}, {6, "6"},     {9, "9"},    {-1, "-1"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    std::ostringstream out;
    out << static_cast<Kest::Log::SeverityLevel>(row.value);
    EXPECT_EQ(out.str(), row.text);
  }
}

// A host logger built on the exported interface: keeps records of Info and above, and
// commits each when the record is destroyed.
class CollectingLogger : public Kest::Log::Logger {
 public:
  std::unique_ptr<Kest::Log::LogRecord> CreateRecord(Kest::Log::SeverityLevel level) override {
    // A null record means the level is switched off, so callers must test the pointer before they
    // use stream().
    if (level < Kest::Log::Info) return nullptr;
    // The record keeps a reference to committed, so it must not outlive the logger.
    return std::make_unique<Record>(committed, level);
  }

  std::vector<std::string> committed;

 private:
  class Record : public Kest::Log::LogRecord {
   public:
    Record(std::vector<std::string>& sink, Kest::Log::SeverityLevel level) : sink_(sink) {
      text_ << level << ": ";
    }
    ~Record() override { sink_.push_back(text_.str()); }
    std::ostream& stream() override { return text_; }

   private:
    std::vector<std::string>& sink_;
    std::ostringstream text_;
  };
};

TEST(Logger, HostImplementationFiltersAndCommitsThroughTheBase) {
  CollectingLogger host;
  Kest::Log::Logger& logger = host;
  for (auto level : {Kest::Log::Debug, Kest::Log::Warning}) {
    // The record is destroyed at the end of this if statement, which puts its text in committed
    // before the check below. Debug yields null and writes nothing; Warning yields "Warning: disk
    // low".
    if (auto record = logger.CreateRecord(level)) record->stream() << "disk low";
  }
  EXPECT_EQ(host.committed, std::vector<std::string>{"Warning: disk low"});
}

}  // namespace
