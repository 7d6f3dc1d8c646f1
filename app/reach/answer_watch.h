#pragma once
// A deadline over a library's own waits on a display server, which nothing outside can bound or
// interrupt (Xlib's connection and round trips, SDL's start on X): past the answer limit the
// process ends with one line and status 1.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace gladewend {

class AnswerWatch {
 public:
  // From now on, unless destroyed within the answer limit, the process writes `line` (kept to
  // one line) on standard error and ends with status 1, whatever its own thread is waiting for.
  explicit AnswerWatch(std::string line);
  ~AnswerWatch();
  AnswerWatch(const AnswerWatch&) = delete;
  AnswerWatch& operator=(const AnswerWatch&) = delete;

 private:
  void watch();

  std::string line_;
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::thread thread_;
};

}  // namespace gladewend
