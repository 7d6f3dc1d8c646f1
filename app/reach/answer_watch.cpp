#include "answer_watch.h"

#include <unistd.h>

#include "answer_limit.h"
#include "one_line.h"

namespace gladewend {

AnswerWatch::AnswerWatch(std::string line) : line_(one_line(line) + "\n"), thread_([this] { watch(); }) {}

AnswerWatch::~AnswerWatch() {
  {
    const std::lock_guard lock(mutex_);
    done_ = true;
  }
  ended_.notify_one();
  thread_.join();
}

void AnswerWatch::watch() {
  std::unique_lock lock(mutex_);
  if (ended_.wait_until(lock, answer_deadline(), [this] { return done_; })) return;
  // The waiting thread holds whatever it holds (Xlib's lock, SDL's): nothing but a write and
  // the end, which need none of it.
  if (write(2, line_.data(), line_.size()) < 0) {
  }
  _exit(1);
}

}  // namespace gladewend
