#pragma once
// Text compared without regard to case, as the command line's options and SDL's driver names
// are. No SDL here.
#include <string>

namespace gladewend {

// `s` with the ASCII capitals made small; every other byte stays as it is.
std::string lower(std::string s);

}  // namespace gladewend
