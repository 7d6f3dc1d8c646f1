#pragma once
#include <string>
#include <vector>

namespace gladewend {

// The whole program: runs exactly one of capture mode, the version line or the saver, and
// returns the exit status. Failures end here as one line on standard error.
int main(const std::vector<std::string>& argv);

// The version line, without its line end.
std::string version_line();

}  // namespace gladewend
