#pragma once
// Who the program says it is: the maker named in the version line and in the windows' caption.
#include <string>

namespace gladewend {

inline constexpr const char* MAKER = "583 Software";
inline const std::string CAPTION = std::string("Glade Wend — ") + MAKER;

}  // namespace gladewend
