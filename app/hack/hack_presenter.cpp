/*
 * Gives the ride loop one X window to draw in; a stop request or a null surface makes a step
 * return false.
 */
#include "hack_presenter.h"

#include <time.h>

#include "stop_signals.h"

namespace gladewend {

HackPresenter::HackPresenter(std::optional<unsigned long> window, std::int64_t delay_us)
    : window_(window), watched_{window_.id()}, clock_(delay_us) {}

// The stop flag is read before and after every draw.
bool HackPresenter::screens(std::vector<RideScreen>& list) {
  SDL_Surface* s = stop_requested() ? nullptr : window_.surface();
  list.assign(1, RideScreen{0, s});
  return s != nullptr;
}

bool HackPresenter::present() { return !stop_requested() && window_.present(); }

bool HackPresenter::dark() {
  darkness_.watch(watched_);
  return darkness_.dark();
}

void HackPresenter::idle(int ms) {
  // The nanosecond field must stay below 1000000000, so ms has to be under 1000; nanosleep rejects
  // more without sleeping.
  const timespec pause{0, static_cast<long>(ms) * 1000000};
  nanosleep(&pause, nullptr);
}

}  // namespace gladewend
