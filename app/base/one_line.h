#pragma once
// Messages on standard error are one line each, whatever paths or ids they quote. No SDL here.
#include <string>

namespace gladewend {

// `message` with trailing line ends dropped and every other control written as an escape:
// \n, \r, \t, or \xHH (DEL and escape included); a C1 control (U+0080 to U+009F) in UTF-8 as
// \uHHHH, and a byte 0x80 to 0x9F that is no part of a UTF-8 character as \xHH. Other text,
// UTF-8 or not, stays as it is.
std::string one_line(std::string message);

}  // namespace gladewend
