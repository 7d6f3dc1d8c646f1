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
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

#include "constants.h"
#include "pixel_buffer.h"

namespace gladewend {

// Reads the plate at `path` through the guard and decodes it with its own kind's decoder into
// pixels in `order`: the one place a plate file is read. Throws a Failure naming the path.
// Returns empty pixels only when `cancel` was set before it finished.
PlatePixels read_plate_pixels(const std::filesystem::path& path, PixelOrder order, const std::atomic<bool>& cancel);

// The pixel format a plate is decoded in: SDL's name for a 32-bit format without alpha (a plain
// number here), and where that format puts the colors.
struct PlateFormat {
  std::uint32_t sdl_format;
  PixelOrder order;
};

// A decoded plate, in the format it was decoded in.
struct DecodedPlate {
  PlatePixels pixels;
  PlateFormat format;
  std::filesystem::path path;
  // Where a picture of the user's own leads, found in it once decoded (focus.h); none for the
  // shipped painting, whose composition gives it.
  std::optional<NormPoint> focus{};
};

// The focus of decoded pixels (focus.h), plate-normalised.
NormPoint picture_focus(const PlatePixels& px, PixelOrder order);

class PictureFeed;

// How a folder of pictures is ridden.
struct FolderRide {
  // Capture's way, so that its frames are reproducible: the pictures in name order, and each
  // cut waits for its picture. Otherwise shuffled rounds, and a picture still being read at a
  // cut leaves the swap to the next cut.
  bool name_order = false;
  std::function<void(const std::string& line)> report;  // hears of each picture skipped
};

class PlateLoad {
 public:
  // Starts on the plate at `path`, or, without one, on the plate beside the program, decoding
  // it in `format`.
  PlateLoad(std::optional<std::filesystem::path> path, PlateFormat format);
  // Starts on the pictures of `folder`, one per ride cycle (picture_feed.h); the first wait
  // refuses a folder without a readable picture.
  PlateLoad(const std::filesystem::path& folder, PlateFormat format, FolderRide how);
  // Tells the decoding to stop; never waits for it, so that no stop waits for a decoder.
  ~PlateLoad();
  PlateLoad(const PlateLoad&) = delete;
  PlateLoad& operator=(const PlateLoad&) = delete;

  // The plate, once decoded; meanwhile `keep_waiting` is asked every `poll`, and when it says
  // no the wait ends with nothing. A failure to read or decode is thrown from here.
  std::optional<DecodedPlate> wait(const std::function<bool()>& keep_waiting,
                                   std::chrono::milliseconds poll = std::chrono::milliseconds(10));

  bool folder() const { return feed_ != nullptr; }

  // At a cut, the folder's next picture: at once if it is ready, none while it is still being
  // read (or for a single plate). With FolderRide::name_order the cut waits for it instead,
  // asking `keep_waiting` meanwhile.
  std::optional<DecodedPlate> at_cut(const std::function<bool()>& keep_waiting);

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
  std::unique_ptr<PictureFeed> feed_;
  bool name_order_ = false;
};

}  // namespace gladewend
