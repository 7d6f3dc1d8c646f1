#pragma once
// The plate read and decoded on a thread of its own, started as soon as a mode knows it will
// draw, so that the decoding overlaps the start of SDL and the display connection. The mode
// waits for it only when its first frame needs it, and keeps reading its events and stop
// signals meanwhile. No SDL here.
#include <atomic>
#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <condition_variable>
#include <optional>
#include <thread>

#include "constants.h"
#include "pixel_buffer.h"

namespace gladewend {

// Reads the plate at `path` through the guard and decodes it with its own kind's decoder into
// pixels in `order`: the one place a plate file is read. Throws a Failure naming the path.
// Returns empty pixels only when `cancel` was set before it finished.
PlatePixels read_plate_pixels(const std::filesystem::path& path, PixelOrder order, const std::atomic<bool>& cancel);

struct DecodedPlate {
  PlatePixels pixels;
  PixelOrder order;
  std::filesystem::path path;
  // Where a picture of the user's own leads, found in it once decoded (focus.h); none for the
  // shipped painting, whose composition gives it.
  std::optional<NormPoint> focus{};
};

// The focus of decoded pixels (focus.h), plate-normalised.
NormPoint picture_focus(const PlatePixels& px, PixelOrder order);

class PlateLoad {
 public:
  // Starts on the plate at `path`, or, without one, on the plate beside the program.
  PlateLoad(std::optional<std::filesystem::path> path, PixelOrder order);
  // Tells the decoding to stop; never waits for it, so that no stop waits for a decoder.
  ~PlateLoad();
  PlateLoad(const PlateLoad&) = delete;
  PlateLoad& operator=(const PlateLoad&) = delete;

  // The plate, once decoded; meanwhile `keep_waiting` is asked every `poll`, and when it says
  // no the wait ends with nothing. A failure to read or decode is thrown from here.
  std::optional<DecodedPlate> wait(const std::function<bool()>& keep_waiting,
                                   std::chrono::milliseconds poll = std::chrono::milliseconds(10));

 private:
  struct State {
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    std::optional<DecodedPlate> plate;
    std::exception_ptr error;
    std::atomic<bool> cancel{false};
  };
  std::shared_ptr<State> state_;
  std::thread thread_;
};

}  // namespace gladewend
