#pragma once
#include <string>

namespace gladewend {

// The text that --help prints, ending in a line end.
const std::string& usage_text();

}  // namespace gladewend
