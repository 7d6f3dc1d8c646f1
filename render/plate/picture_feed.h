#pragma once
// A folder's pictures, read, decoded and analysed for their focus on a worker thread, ahead of
// the ride: the ride takes the next one at a cut without waiting for it. The worker keeps
// `ahead` pictures ready and no more, so the ride holds what it shows and those alone. A picture
// that cannot be read is named in one line and skipped for the rest of the run. No SDL here.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "picture_order.h"
#include "plate_load.h"

namespace gladewend {

class PictureFeed {
 public:
  // Reads one picture, or throws a Failure naming it; empty pixels when `cancel` was set.
  using Decode = std::function<DecodedPlate(const std::filesystem::path&, const std::atomic<bool>& cancel)>;
  using Report = std::function<void(const std::string& line)>;

  // The decoder the program uses: the guarded read, its kind's decoder, then the focus.
  static Decode decoder(PlateFormat format);

  // Starts the worker on `order`'s pictures of `folder`.
  PictureFeed(std::filesystem::path folder, PictureOrder order, Decode decode, Report report, int ahead = 1);
  // Tells the worker to stop; waits only for a worker that is not in the middle of a decode.
  ~PictureFeed();
  PictureFeed(const PictureFeed&) = delete;
  PictureFeed& operator=(const PictureFeed&) = delete;

  // The next picture once there, asking `keep_waiting` every `poll` meanwhile (none when it says
  // no). A Failure, "no readable picture in folder DIR", when the folder has none.
  std::optional<DecodedPlate> wait(const std::function<bool()>& keep_waiting,
                                   std::chrono::milliseconds poll = std::chrono::milliseconds(10));

  // The next picture if it is ready, at once; none while it is still being read.
  std::optional<DecodedPlate> take();

 private:
  struct State {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<DecodedPlate> ready;
    bool exhausted = false;  // the folder holds no readable picture now
    bool any = false;        // a picture has been read since the start
    bool working = false;    // the worker is inside a decode
    std::atomic<bool> cancel{false};
  };
  std::shared_ptr<State> state_;
  std::filesystem::path folder_;
  std::thread thread_;
};

}  // namespace gladewend
