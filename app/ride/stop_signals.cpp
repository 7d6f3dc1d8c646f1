#include "stop_signals.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>

namespace gladewend {

namespace {

volatile std::sig_atomic_t stop_flag = 0;  // the signal's number
volatile std::sig_atomic_t at_once = 1;

// The lines of end_at_once_with, indexed by whether the signal is SIGINT; written before
// `announced` is set, and read by the handler only after.
struct StopLine {
  char text[256];
  std::size_t length;
};
StopLine stop_lines[2];
volatile std::sig_atomic_t announced = 0;

// Only what may run in a handler: write and _exit.
void on_stop(int signal) {
  stop_flag = signal;
  if (!at_once) return;
  if (!announced) _exit(0);
  const StopLine& line = stop_lines[signal == SIGINT];
  if (write(2, line.text, line.length) < 0) {
  }
  _exit(128 + signal);
}

void keep(StopLine& line, const std::string& text) {
  line.length = std::min(text.size(), sizeof line.text - 1);
  std::memcpy(line.text, text.data(), line.length);
  line.text[line.length++] = '\n';
}

}  // namespace

void catch_stop_signals() {
  static const bool installed = [] {
    struct sigaction action {};
    action.sa_handler = on_stop;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaddset(&action.sa_mask, SIGINT);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    return true;
  }();
  (void)installed;
}

void end_at_once_with(const std::string& sigterm_line, const std::string& sigint_line) {
  announced = 0;
  keep(stop_lines[0], sigterm_line);
  keep(stop_lines[1], sigint_line);
  announced = 1;
}

void stop_after_frame() { at_once = 0; }

bool stop_requested() { return stop_flag != 0; }

int stop_signal() { return stop_flag; }

}  // namespace gladewend
