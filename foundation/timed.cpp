/*
 * Measures how long an object lives on the steady clock: construction notes the start, and
 * destruction either adds the elapsed seconds to a caller's accumulator or prints them to standard
 * output, as the iteration count decides.
 */
#include <kest/foundation/timed.hpp>

#include <iostream>

namespace Kest {
namespace {

constexpr char kStarting[] = " Starting";
constexpr char kTook[] = " took: ";
constexpr char kAt[] = " at: ";
constexpr char kPerSecond[] = " iter/s";

long long NowNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

Timed::Timed(const std::string& name) : Timed(name, 0) {}

Timed::Timed(const std::string& name, int iterations)
    : name_(name), iterations_(iterations), accumulator_(nullptr), start_(NowNanoseconds()) {
  if (iterations_ >= 2) {
    std::cout << name_ << kStarting << std::endl;
    // The start line is not part of what is timed.
    start_ = NowNanoseconds();
  }
}

// Only the address is kept, so the accumulator must outlive this object and its copies.
Timed::Timed(const std::string& name, std::chrono::duration<double>& accumulator)
    : name_(name), iterations_(0), accumulator_(&accumulator), start_(NowNanoseconds()) {}

Timed::Timed(const Timed& other) = default;

Timed& Timed::operator=(const Timed& other) = default;

Timed::~Timed() {
  const double elapsed = static_cast<double>(NowNanoseconds() - start_) / 1e9;
  if (accumulator_ != nullptr) {
    *accumulator_ += std::chrono::duration<double>(elapsed);
    return;
  }
  // A count of 1 stays silent. With 0 the time stands alone, and 4 iterations in 2 seconds print "
  // took: 2 at: 2 iter/s" after the name.
  if (iterations_ == 1) return;
  std::cout << name_ << kTook << elapsed;
  if (iterations_ > 0) std::cout << kAt << iterations_ / elapsed << kPerSecond;
  std::cout << std::endl;
}

}  // namespace Kest
