#pragma once

#include <kest/export.hpp>

#include <chrono>
#include <string>

namespace Kest {

// Scope stopwatch for hosts and diagnostics: starts when built and, when destroyed,
// either adds the elapsed seconds to a caller's accumulator or prints the elapsed time
// (and a rate, given an iteration count) to standard output. One iteration prints nothing.
class KEST_API Timed {
 public:
  explicit Timed(const std::string& name);
  // With two or more iterations a start line is printed; the rate is printed at the end.
  Timed(const std::string& name, int iterations);
  // Adds the elapsed time to `accumulator` instead of printing; `accumulator` must outlive
  // the stopwatch and its copies.
  Timed(const std::string& name, std::chrono::duration<double>& accumulator);

  // A copy keeps the start time and the accumulator; both copies report.
  Timed(const Timed& other);
  Timed& operator=(const Timed& other);

  ~Timed();

 private:
  std::string name_;
  int iterations_;
  std::chrono::duration<double>* accumulator_;
  long long start_;
};

}  // namespace Kest
