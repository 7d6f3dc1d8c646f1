#pragma once
// The painter's whole program behind `main`, testable without starting a process.
#include <ostream>
#include <string>
#include <vector>

namespace painter {

// Paints and writes the plate as the arguments ask; returns the exit status. Messages go to
// `out` (help) and `err` (one line per failure).
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace painter
