#include "entry.h"

#include <cstdio>
#include <exception>
#include <new>

#include "capture.h"
#include "constants.h"
#include "failure.h"
#include "options.h"
#include "saver.h"

namespace gladewend {

std::string version_line() { return std::string(APP) + " " + VERSION + " — 583 Software"; }

namespace {

int run(const Options& o) {
  switch (o.mode) {
    case Mode::Capture: return run_capture(o.capture.out_dir, o.capture.seconds, o.capture.w, o.capture.h);
    case Mode::Version:
      std::printf("%s\n", version_line().c_str());
      return 0;
    case Mode::Saver: break;
  }
  return run_saver(o.windowed);
}

void report(const char* message) { std::fprintf(stderr, "%s\n", message); }

}  // namespace

int main(const std::vector<std::string>& argv) {
  try {
    const std::vector<std::string> args(argv.empty() ? argv.begin() : argv.begin() + 1, argv.end());
    return run(read_options(args));
  } catch (const Failure& f) {
    report(f.what());
    return f.status;
  } catch (const std::bad_alloc&) {
    report("out of memory");
  } catch (const std::exception& e) {
    report(e.what());
  }
  return 1;
}

}  // namespace gladewend
