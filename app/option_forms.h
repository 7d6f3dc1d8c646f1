#pragma once
// Known options in a form they do not take: a value joined to the option by '=' ("--plate=a.png",
// "--idle=5", "-fps=1"). Quietly ignored, such an argument would change what runs (the saver at
// once instead of the idle mode, the painting beside the program instead of the user's), so it
// is refused. The entry's own --version, --windowed and --capture keep ignoring other forms of
// themselves. Pure.
#include <optional>
#include <string>

namespace gladewend {

// The one line that refuses `typed` (`lowered` is the same in lower case), or none when it is no
// known option's unknown form.
std::optional<std::string> misformed_option(const std::string& typed, const std::string& lowered);

// True for the options whose next argument is their value, never an option itself.
bool takes_value(const std::string& lowered);

}  // namespace gladewend
