#pragma once
// The kept frames (the check frames, or every frame of a --frames range) are encoded and written on a
// thread of their own while the next frames render. No SDL here.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "png_encode.h"

namespace gladewend {

class FrameWriter {
 public:
  // Frames go into `dir`. Once `cancelled` says yes, frames not yet in place are dropped and
  // no temporary file is left. Failures name a file as `what` ("cannot write <what> <path>").
  FrameWriter(std::filesystem::path dir, std::function<bool()> cancelled, std::string what = "check frame");
  ~FrameWriter();
  FrameWriter(const FrameWriter&) = delete;
  FrameWriter& operator=(const FrameWriter&) = delete;

  // Queues a frame for the file `name`; waits while earlier frames fill the queue. Each written
  // file is announced on standard output as "saved <name>", in the order handed over.
  void submit(std::string name, FramePixels frame);
  // Waits until every frame handed over is written or dropped.
  void finish();
  // The first failure's one-line message; after it, later frames are dropped.
  std::optional<std::string> failure() const;

 private:
  struct Job {
    std::string name;
    FramePixels frame;
  };
  std::filesystem::path dir_;
  std::function<bool()> cancelled_;
  std::string what_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> queue_;
  bool closing_ = false;
  std::optional<std::string> failure_;
  std::thread worker_;

  void run();
  void write(const Job& job);
};

}  // namespace gladewend
