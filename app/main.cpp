#include <string>
#include <vector>

#include "entry.h"
#include "standard_streams.h"
#include "stop_signals.h"

int main(int argc, char** argv) {
  // Before anything can open a descriptor or block: a closed standard stream is held by
  // /dev/null, and a stop signal ends the program from here on, whatever it waits for.
  gladewend::keep_standard_streams();
  gladewend::catch_stop_signals();
  return gladewend::main(std::vector<std::string>(argv, argv + argc));
}
