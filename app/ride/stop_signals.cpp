#include "stop_signals.h"

#include <csignal>

namespace gladewend {

namespace {

volatile std::sig_atomic_t stop_flag = 0;  // the signal's number

void record_stop(int signal) { stop_flag = signal; }

}  // namespace

void catch_stop_signals() {
  struct sigaction action {};
  action.sa_handler = record_stop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool stop_requested() { return stop_flag != 0; }

int stop_signal() { return stop_flag; }

}  // namespace gladewend
