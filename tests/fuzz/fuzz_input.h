#pragma once
// What the fuzz targets share: an input cut into arguments, and a check that stops the run
// (a crash libFuzzer records, a failure the replay reports) when an invariant breaks.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace gladewend::fuzz {

// The input as a command line: arguments separated by NUL bytes, which no real argument holds.
inline std::vector<std::string> arguments(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) args.emplace_back();
    else args.back().push_back(static_cast<char>(data[i]));
  }
  return args;
}

inline void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// A message the program prints: one line, with something in it.
inline void require_one_line(const std::string& message) {
  require(!message.empty(), "an empty message");
  require(message.find('\n') == std::string::npos, "a message of more than one line");
}

}  // namespace gladewend::fuzz
