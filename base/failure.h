#pragma once
// A failure that ends the program: the entry prints `what()` as one line on standard error
// and exits with `status`.
#include <stdexcept>
#include <string>

namespace gladewend {

struct Failure : std::runtime_error {
  int status;
  explicit Failure(const std::string& message, int status = 1)
      : std::runtime_error(message), status(status) {}
};

}  // namespace gladewend
