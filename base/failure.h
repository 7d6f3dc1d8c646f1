#pragma once
// A failure that ends the program: the entry prints `what()` as one line on standard error
// and exits with `status`.
#include <stdexcept>
#include <string>

namespace gladewend {

// The status of a command line that cannot be used; every other failure ends with 1.
inline constexpr int USAGE_STATUS = 2;

struct Failure : std::runtime_error {
  int status;
  explicit Failure(const std::string& message, int status = 1)
      : std::runtime_error(message), status(status) {}
};

}  // namespace gladewend
