#include "frame_writer.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>

#include "failure.h"
#include "frame_file.h"
#include "png_encode.h"

namespace gladewend {

namespace {

// Frames held at once, the one being written included: enough to keep the renderer going, and
// a bound on the memory they take.
constexpr std::size_t QUEUE_LIMIT = 2;

}  // namespace

FrameWriter::FrameWriter(std::filesystem::path dir, std::function<bool()> cancelled, std::string what)
    : dir_(std::move(dir)), cancelled_(std::move(cancelled)), what_(std::move(what)) {
  // Stop signals are for the rendering thread to see; this one only looks at `cancelled`.
  sigset_t stops, old;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stops, &old);
  worker_ = std::thread([this] { run(); });
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

FrameWriter::~FrameWriter() { finish(); }

void FrameWriter::submit(std::string name, FramePixels frame) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return queue_.size() < QUEUE_LIMIT; });
  queue_.push_back(Job{std::move(name), std::move(frame)});
  changed_.notify_all();
}

void FrameWriter::finish() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

std::optional<std::string> FrameWriter::failure() const {
  std::lock_guard lock(mutex_);
  return failure_;
}

void FrameWriter::run() {
  for (;;) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !queue_.empty() || closing_; });
    if (queue_.empty()) return;
    const bool skip = failure_.has_value();
    // The job stays queued while it is written, so the queue bounds what is held in memory.
    const Job& job = queue_.front();
    lock.unlock();
    if (!skip && !cancelled_()) write(job);
    lock.lock();
    queue_.pop_front();
    changed_.notify_all();
  }
}

void FrameWriter::write(const Job& job) {
  const std::filesystem::path path = dir_ / job.name;
  try {
    const std::vector<std::uint8_t> png = encode_png(job.frame);
    if (!replace_file(path, png, what_, cancelled_)) return;
    errno = 0;
    const bool said = std::printf("saved %s\n", job.name.c_str()) >= 0;
    if (std::fflush(stdout) != 0 || !said)
      throw Failure(std::string("cannot write to standard output: ") + std::strerror(errno ? errno : EIO));
  } catch (const Failure& e) {
    std::lock_guard lock(mutex_);
    failure_ = e.what();
  } catch (const std::bad_alloc&) {
    std::lock_guard lock(mutex_);
    failure_ = "cannot write " + what_ + " " + path.string() + ": out of memory";
  }
}

}  // namespace gladewend
