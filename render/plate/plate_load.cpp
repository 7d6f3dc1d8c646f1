#include "plate_load.h"

#include <pthread.h>

#include <csignal>
#include <random>

#include "failure.h"
#include "picture_feed.h"
#include "plate_folder.h"
#include "focus.h"
#include "jpeg_plate.h"
#include "plate_read.h"
#include "plate_search.h"
#include "png_plate.h"

namespace gladewend {

namespace {

// Checked after decoding as well: a plate the view cannot cut a crop from.
void check_plate_size(const std::filesystem::path& path, const PlatePixels& px) {
  if (px.w >= 2 && px.h >= 2) return;
  throw Failure("plate " + path.string() + " is " + std::to_string(px.w) + "x" + std::to_string(px.h) +
                " pixels; it must be at least 2x2");
}

std::filesystem::path plate_beside_program() {
  const auto path = find_plate();
  if (!path) throw Failure(std::string(PLATE_NAME) + " not found beside the program");
  return *path;
}

}  // namespace

PlatePixels read_plate_pixels(const std::filesystem::path& path, PixelOrder order, const std::atomic<bool>& cancel) {
  PlateFile file = read_guarded_plate(path);
  PlatePixels px;
  try {
    px = file.type == PlateType::Png ? decode_png_plate(file.bytes(), order, cancel)
                                     : decode_jpeg_plate(file.bytes(), order, cancel);
  } catch (const Failure& f) {
    unreadable_plate(path, f.what());
  }
  if (px.w) check_plate_size(path, px);
  return px;
}

NormPoint picture_focus(const PlatePixels& px, PixelOrder order) {
  const PixelRect rect{px.memory.data(), px.w, px.h, static_cast<std::ptrdiff_t>(px.pitch)};
  return find_focus(rect, ChannelShifts{order.r_shift, order.g_shift, order.b_shift}).at;
}

PlateLoad::PlateLoad(std::optional<std::filesystem::path> path, PlateFormat format)
    : state_(std::make_shared<State>()) {
  // The thread keeps the state alive by itself, so that it may outlive this object.
  thread_ = std::thread([state = state_, path = std::move(path), format] {
    // Signals are the mode's to take, on the thread that waits for them.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    std::optional<DecodedPlate> plate;
    std::exception_ptr error;
    try {
      const std::filesystem::path where = path ? *path : plate_beside_program();
      PlatePixels px = read_plate_pixels(where, format.order, state->cancel);
      if (px.w) {
        plate = DecodedPlate{std::move(px), format, where};
        // A picture of the user's own leads where it leads; the shipped painting is not analysed.
        if (path) plate->focus = picture_focus(plate->pixels, format.order);
      }
    } catch (...) {
      error = std::current_exception();
    }
    const std::lock_guard<std::mutex> hold(state->lock);
    state->plate = std::move(plate);
    state->error = error;
    state->done = true;
    state->finished.notify_all();
  });
}

PlateLoad::PlateLoad(const std::filesystem::path& folder, PlateFormat format, FolderRide how)
    : state_(std::make_shared<State>()), name_order_(how.name_order) {
  std::random_device seed;
  PictureOrder order([folder] { return list_pictures(folder); }, !how.name_order,
                     (static_cast<std::uint64_t>(seed()) << 32) ^ seed());
  feed_ = std::make_unique<PictureFeed>(folder, std::move(order), PictureFeed::decoder(format), std::move(how.report));
}

PlateLoad::~PlateLoad() {
  if (feed_) return;  // the feed stops its own worker
  state_->cancel = true;
  bool done;
  {
    const std::lock_guard<std::mutex> hold(state_->lock);
    done = state_->done;
  }
  // A decoder in the middle of one long call (the whole inflate) is left to finish unseen.
  if (done) thread_.join();
  else thread_.detach();
}

std::optional<DecodedPlate> PlateLoad::wait(const std::function<bool()>& keep_waiting,
                                            std::chrono::milliseconds poll) {
  if (feed_) return feed_->wait(keep_waiting, poll);
  std::unique_lock<std::mutex> hold(state_->lock);
  while (!state_->finished.wait_for(hold, poll, [&] { return state_->done; })) {
    hold.unlock();
    const bool go_on = keep_waiting();
    hold.lock();
    if (!go_on) return std::nullopt;
  }
  if (state_->error) std::rethrow_exception(state_->error);
  if (!state_->plate) return std::nullopt;
  return std::move(state_->plate);
}

std::optional<DecodedPlate> PlateLoad::at_cut(const std::function<bool()>& keep_waiting) {
  if (!feed_) return std::nullopt;
  return name_order_ ? feed_->wait(keep_waiting) : feed_->take();
}

}  // namespace gladewend
