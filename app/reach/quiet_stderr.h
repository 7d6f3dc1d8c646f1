#pragma once
// Standard error pointed at /dev/null for a scope: for a library call that prints its own words
// about a display on failure (Xlib prints an X server's refusal), where ours follow in one line.
// Process-wide while it lasts; used only at start, where no other thread writes there.

namespace gladewend {

class QuietStderr {
 public:
  // Quiet only when `quiet`; otherwise nothing changes.
  explicit QuietStderr(bool quiet);
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;  // standard error as it was
};

}  // namespace gladewend
