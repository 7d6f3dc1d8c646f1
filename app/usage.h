#pragma once

namespace gladewend {

// The text that --help prints, ending in a line end.
const char* usage_text();

}  // namespace gladewend
