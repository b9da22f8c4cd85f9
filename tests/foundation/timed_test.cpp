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

TEST_F(TimedTest, WithIterationsPrintsAStartLineAndTheRate) {
  {
    Kest::Timed timed("parse", 100);
    EXPECT_EQ(Output(), "parse Starting\n");
  }
  EXPECT_TRUE(Matches(Output(), std::string("parse Starting\nparse took: (") + kNumber +
                                    ") at: (" + kNumber + ") iter/s\n"))
      << Output();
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
  EXPECT_LT(total.count(), 100.0);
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
