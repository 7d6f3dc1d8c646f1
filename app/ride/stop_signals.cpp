#include "stop_signals.h"

#include <csignal>

namespace gladewend {

namespace {

volatile std::sig_atomic_t stop_flag = 0;

void record_stop(int) { stop_flag = 1; }

}  // namespace

void catch_stop_signals() {
  struct sigaction action {};
  action.sa_handler = record_stop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool stop_requested() { return stop_flag != 0; }

}  // namespace gladewend
