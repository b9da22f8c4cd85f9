#include <kest/foundation/timed.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

namespace {

// Captures what the stopwatch writes to std::cout while a test runs.
class TimedTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = std::cout.rdbuf(captured_.rdbuf()); }
  void TearDown() override { std::cout.rdbuf(saved_); }

  std::string Output() const { return captured_.str(); }

 private:
  std::ostringstream captured_;
  std::streambuf* saved_ = nullptr;
};

const char kNumber[] = "[-+0-9.e]+|inf";

bool Matches(const std::string& text, const std::string& pattern) {
  return std::regex_match(text, std::regex(pattern));
}

// The numbers of one "took" line: seconds stay -1 when the line is not one, the rate 0
// when it has none.
struct Report {
  double seconds = -1;
  double rate = 0;
};

Report ParseReport(const std::string& line) {
  static const std::regex kLine(std::string(".* took: (") + kNumber + ")(?: at: (" + kNumber +
                                ") iter/s)?\n");
  std::smatch found;
  Report report;
  if (!std::regex_match(line, found, kLine)) return report;
  report.seconds = std::stod(found[1]);
  if (found[2].matched) report.rate = std::stod(found[2]);
  return report;
}

constexpr std::chrono::milliseconds kWork(20);

TEST_F(TimedTest, WithIterationsPrintsAStartLineAndTheRate) {
  {
    Kest::Timed timed("parse", 100);
    EXPECT_EQ(Output(), "parse Starting\n");
    std::this_thread::sleep_for(kWork);
  }
  ASSERT_TRUE(Matches(Output(), std::string("parse Starting\nparse took: (") + kNumber +
                                    ") at: (" + kNumber + ") iter/s\n"))
      << Output();
  // Seconds, not milliseconds, and the rate is iterations per second.
  const Report report = ParseReport(Output().substr(Output().find('\n') + 1));
  EXPECT_GE(report.seconds, std::chrono::duration<double>(kWork).count());
  EXPECT_LT(report.seconds, 2.0);
  EXPECT_NEAR(report.seconds * report.rate, 100.0, 0.01);
}

// A sink that is slow to flush, as a terminal or a pipe can be.
class SlowFlushBuffer : public std::stringbuf {
 public:
  static constexpr std::chrono::milliseconds kDelay{200};

 protected:
  int sync() override {
    std::this_thread::sleep_for(kDelay);
    return 0;
  }
};

TEST_F(TimedTest, PrintingTheStartLineIsNotTimed) {
  SlowFlushBuffer slow;
  std::streambuf* saved = std::cout.rdbuf(&slow);
  { Kest::Timed timed("slow", 2); }
  std::cout.rdbuf(saved);
  const std::string output = slow.str();
  ASSERT_EQ(output.rfind("slow Starting\n", 0), 0u) << output;
  const Report report = ParseReport(output.substr(output.find('\n') + 1));
  EXPECT_GE(report.seconds, 0.0) << output;
  EXPECT_LT(report.seconds, std::chrono::duration<double>(SlowFlushBuffer::kDelay).count())
      << output;
}

TEST_F(TimedTest, WithoutAPositiveCountPrintsOnlyTheTime) {
  { Kest::Timed timed("plain"); }
  { Kest::Timed timed("zero", 0); }
  { Kest::Timed timed("negative", -3); }
  const std::string n = std::string("(") + kNumber + ")";
  EXPECT_TRUE(Matches(Output(), "plain took: " + n + "\nzero took: " + n +
                                    "\nnegative took: " + n + "\n"))
      << Output();
}

TEST_F(TimedTest, OneIterationPrintsNothing) {
  { Kest::Timed timed("single", 1); }
  EXPECT_EQ(Output(), "");
}

TEST_F(TimedTest, AccumulatorAddsEveryRunAndPrintsNothing) {
  std::chrono::duration<double> total(1.0);
  for (int run = 0; run < 2; ++run) {
    Kest::Timed timed("quiet", total);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_GE(total.count(), 1.004);
  // Seconds: two runs in milliseconds would add at least 4.
  EXPECT_LT(total.count(), 2.0);
  EXPECT_EQ(Output(), "");
}

TEST_F(TimedTest, CopiesKeepTheStartAndBothReport) {
  std::chrono::duration<double> total(0.0);
  {
    Kest::Timed first("copied", total);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Kest::Timed second(first);
  }
  // The copy measured from the original start, so each run adds at least the sleep.
  EXPECT_GE(total.count(), 0.004);

  {
    Kest::Timed first("printed");
    Kest::Timed second("other", 5);
    second = first;
  }
  const std::string n = std::string("(") + kNumber + ")";
  EXPECT_TRUE(Matches(Output(), "other Starting\nprinted took: " + n + "\nprinted took: " + n +
                                    "\n"))
      << Output();
}

}  // namespace
