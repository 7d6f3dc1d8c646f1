#pragma once
// Messages on standard error are one line each, whatever paths or ids they quote. No SDL here.
#include <string>

namespace gladewend {

// `message` with trailing line ends dropped and every other control byte written as an escape:
// \n, \r, \t, or \xHH (DEL and escape included).
std::string one_line(std::string message);

}  // namespace gladewend
