#include "picture_feed.h"

#include <pthread.h>

#include <csignal>

#include "failure.h"

namespace gladewend {

namespace {

// While the folder holds no readable picture (all removed during the run), how long the worker
// waits before it looks again.
constexpr auto EMPTY_LOOK = std::chrono::seconds(2);

}  // namespace

PictureFeed::Decode PictureFeed::decoder(PlateFormat format) {
  return [format](const std::filesystem::path& path, const std::atomic<bool>& cancel) {
    DecodedPlate plate{read_plate_pixels(path, format.order, cancel), format, path};
    if (plate.pixels.w) plate.focus = picture_focus(plate.pixels, format.order);
    return plate;
  };
}

PictureFeed::PictureFeed(std::filesystem::path folder, PictureOrder order, Decode decode, Report report, int ahead)
    : state_(std::make_shared<State>()), folder_(std::move(folder)) {
  // The thread keeps what it uses alive by itself, so that it may outlive this object.
  thread_ = std::thread([state = state_, order = std::move(order), decode = std::move(decode),
                         report = std::move(report), ahead]() mutable {
    // Signals are the mode's to take, on the thread that waits for them.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    std::unique_lock<std::mutex> hold(state->lock);
    while (!state->cancel) {
      if (static_cast<int>(state->ready.size()) >= ahead) {
        state->changed.wait(hold, [&] { return state->cancel || static_cast<int>(state->ready.size()) < ahead; });
        continue;
      }
      hold.unlock();
      std::optional<std::filesystem::path> next;
      try {
        next = order.next();  // lists the folder again at each round's start
      } catch (const std::exception& e) {
        report(e.what());  // the folder itself went or may no longer be read
      }
      std::optional<DecodedPlate> plate;
      if (next) {
        hold.lock();
        state->working = true;
        hold.unlock();
        try {
          plate = decode(*next, state->cancel);
          if (!plate->pixels.w) plate.reset();  // cancelled
        } catch (const std::exception& e) {
          report(e.what());
          order.drop(*next);
        }
      }
      hold.lock();
      state->working = false;
      if (plate) {
        state->ready.push_back(std::move(*plate));
        state->any = true;
        state->exhausted = false;
      } else if (!next) {
        state->exhausted = true;
        state->changed.notify_all();
        state->changed.wait_for(hold, EMPTY_LOOK, [&] { return state->cancel.load(); });
        continue;
      }
      state->changed.notify_all();
    }
  });
}

PictureFeed::~PictureFeed() {
  bool working;
  {
    const std::lock_guard<std::mutex> hold(state_->lock);
    state_->cancel = true;
    working = state_->working;
    state_->changed.notify_all();
  }
  // A decoder in the middle of one long call (the whole inflate) is left to finish unseen.
  if (working) thread_.detach();
  else thread_.join();
}

std::optional<DecodedPlate> PictureFeed::wait(const std::function<bool()>& keep_waiting,
                                              std::chrono::milliseconds poll) {
  std::unique_lock<std::mutex> hold(state_->lock);
  while (state_->ready.empty()) {
    if (state_->exhausted && !state_->any) throw Failure("no readable picture in folder " + folder_.string());
    if (state_->changed.wait_for(hold, poll, [&] { return !state_->ready.empty() || state_->exhausted; })) continue;
    hold.unlock();
    const bool go_on = keep_waiting();
    hold.lock();
    if (!go_on) return std::nullopt;
  }
  DecodedPlate plate = std::move(state_->ready.front());
  state_->ready.pop_front();
  state_->changed.notify_all();
  return plate;
}

std::optional<DecodedPlate> PictureFeed::take() {
  const std::lock_guard<std::mutex> hold(state_->lock);
  if (state_->ready.empty()) return std::nullopt;
  DecodedPlate plate = std::move(state_->ready.front());
  state_->ready.pop_front();
  state_->changed.notify_all();
  return plate;
}

}  // namespace gladewend
