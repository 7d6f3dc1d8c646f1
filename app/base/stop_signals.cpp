/*
 * Decides what a stop signal does to the process. One handler serves the set: it records the
 * signal, then either returns, leaving the flag for the main code to poll, or ends the process,
 * with a line prepared beforehand if there is one. The main code steers it through at_once and
 * announced.
 */
#include "stop_signals.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>

namespace gladewend {

namespace {

constexpr int STOPS[] = {SIGTERM, SIGINT, SIGHUP};
constexpr std::size_t STOP_COUNT = std::size(STOPS);

volatile std::sig_atomic_t stop_flag = 0;  // the signal's number
volatile std::sig_atomic_t at_once = 1;

// The lines of end_at_once_with, in the order of STOPS; written before `announced` is set, and
// read by the handler only after.
struct StopLine {
  char text[256];
  std::size_t length;
};
StopLine stop_lines[STOP_COUNT];
volatile std::sig_atomic_t announced = 0;

// Gives STOP_COUNT for a signal that is not in STOPS.
std::size_t index_of(int signal) {
  return static_cast<std::size_t>(std::find(STOPS, STOPS + STOP_COUNT, signal) - STOPS);
}

// Only what may run in a handler: write and _exit.
void on_stop(int signal) {
  stop_flag = signal;
  if (!at_once) return;
  const std::size_t i = index_of(signal);
  if (!announced || i == STOP_COUNT) _exit(0);
  if (write(2, stop_lines[i].text, stop_lines[i].length) < 0) {
  }
  // SIGTERM, number 15, leaves with status 143.
  _exit(128 + signal);
}

void keep(StopLine& line, const std::string& text) {
  // One byte stays free for the line end: a text of 300 bytes is cut to 255, and the length ends
  // at 256.
  line.length = std::min(text.size(), sizeof line.text - 1);
  std::memcpy(line.text, text.data(), line.length);
  line.text[line.length++] = '\n';
}

}  // namespace

sigset_t stop_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : STOPS) sigaddset(&set, s);
  return set;
}

const char* stop_signal_name(int signal) {
  switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
  }
}

void catch_stop_signals() {
  static const bool installed = [] {
    struct sigaction action {};
    action.sa_handler = on_stop;
    // Holds the other stops back in this thread while the handler runs.
    action.sa_mask = stop_signal_set();
    for (const int s : STOPS) {
      struct sigaction old {};
      if (s == SIGHUP && sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
      sigaction(s, &action, nullptr);
    }
    return true;
  }();
  (void)installed;
}

void end_at_once_with(const std::function<std::string(int signal)>& line_for) {
  // An immediate stop that lands while the lines are being rewritten finds this cleared and leaves
  // silently with 0 instead of writing half a line.
  announced = 0;
  for (std::size_t i = 0; i < STOP_COUNT; ++i) keep(stop_lines[i], line_for(STOPS[i]));
  announced = 1;
}

void stop_after_frame() { at_once = 0; }

bool stop_requested() { return stop_flag != 0; }

int stop_signal() { return stop_flag; }

}  // namespace gladewend
