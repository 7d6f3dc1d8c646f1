#pragma once
#include <string>
#include <vector>

namespace gladewend {

// The whole program: runs exactly one of capture mode, the version line, the help text, hack
// mode (drawing into a screen-saver daemon's window) or the saver (full screen or windowed), and
// returns the exit status. Failures end here as one line on standard error.
int main(const std::vector<std::string>& argv);

// The version line, without its line end.
std::string version_line();

}  // namespace gladewend
