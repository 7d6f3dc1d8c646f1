#include "asking_watch.h"

#include <dbus/dbus.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "answer_limit.h"
#include "idle_clock.h"
#include "one_line.h"

namespace gladewend {

namespace {

using Clock = std::chrono::steady_clock;
constexpr int LIMIT_MS = static_cast<int>(std::chrono::milliseconds(ANSWER_LIMIT).count());

int ms_until(Clock::time_point t) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(t - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

int earliest(int a, int b) { return a < 0 ? b : b < 0 ? a : std::min(a, b); }

void warn(const std::string& line) { std::fprintf(stderr, "%s\n", one_line(line).c_str()); }

// Why an answer of GNOME's monitor is no idle time, for the line.
std::string trouble_of(DBusMessage* reply) {
  if (!reply) return "did not answer within " + std::to_string(ANSWER_LIMIT.count()) + " s";
  if (dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_ERROR) {
    const char* name = dbus_message_get_error_name(reply);
    return std::string("answered with the error ") + (name ? name : "without a name");
  }
  const char* signature = dbus_message_get_signature(reply);
  return std::string("answered '") + (signature ? signature : "") + "' where a time ('t') was due";
}

class Asking {
 public:
  Asking(const AskedClock& c, IdleBus* bus, std::uint32_t limit_ms, IdleWait& waiter, RideProcess& ride)
      : c_(c), bus_(bus), limit_ms_(limit_ms), waiter_(waiter), ride_(ride), clock_(limit_ms) {}
  void run();

 private:
  enum class Phase { Resting, Asking, Deciding };
  bool can_ask() const { return !c_.mutter || bus_->monitor_present(); }
  int timeout() const;
  void ask();
  void answered(std::optional<std::uint64_t> idle, const std::string& trouble);
  void decide(std::uint64_t idle_ms, bool inhibited);

  const AskedClock& c_;
  IdleBus* bus_;
  std::uint32_t limit_ms_;
  IdleWait& waiter_;
  RideProcess& ride_;
  IdleClock clock_;
  Phase phase_ = Phase::Resting;
  Clock::time_point due_ = Clock::now();
  bool troubled_ = false;  // a line has said the clock gives no time; said again only after a good answer
};

int Asking::timeout() const {
  const int own = phase_ == Phase::Resting && can_ask() ? ms_until(due_) : -1;
  return earliest(own, bus_ ? bus_->timeout_ms() : -1);
}

void Asking::run() {
  for (;;) {
    pollfd fds[3];
    std::size_t n = 0;
    if (c_.session_fd >= 0) fds[n++] = {c_.session_fd, POLLIN, 0};
    if (c_.x) fds[n++] = {c_.x->fd(), POLLIN, 0};
    if (bus_) fds[n++] = bus_->poll_entry();
    const Woken woken = waiter_.wait({fds, n}, timeout(), &ride_);
    if (woken == Woken::Stop) break;
    if (c_.session_fd >= 0 && fds[0].revents && !c_.read_session()) break;  // the display server has gone
    if (woken == Woken::RideEnded) {
      ride_.reap();
      // A ride ended by input: the idle time starts again from there.
      if (phase_ == Phase::Resting) due_ = Clock::now();
    }
    if (bus_) bus_->service();
    if (c_.x) {
      std::uint32_t ms = 0;
      const XIdleQuery::Reply reply = c_.x->read(ms);
      if (reply == XIdleQuery::Reply::Gone) break;  // the X server's end is the session's
      if (reply == XIdleQuery::Reply::Idle) answered(ms, "");
      if (reply == XIdleQuery::Reply::Refused) answered(std::nullopt, "refused the question");
    }
    if (phase_ == Phase::Resting && can_ask() && Clock::now() >= due_) ask();
  }
  ride_.stop();
}

// The X server's answer has no deadline: a server that is stopped has not ended, and its
// answer comes when it runs again; a stop signal meanwhile is served at once.
void Asking::ask() {
  phase_ = Phase::Asking;
  if (c_.x) {
    c_.x->ask();
    return;
  }
  bus_->bus().call(method_call(MUTTER_MONITOR_NAME, "/org/gnome/Mutter/IdleMonitor/Core", MUTTER_MONITOR_NAME,
                               "GetIdletime"),
                   LIMIT_MS, [this](DBusMessage* reply) {
                     dbus_uint64_t idle = 0;
                     if (read_reply(reply, DBUS_TYPE_UINT64, &idle)) answered(idle, "");
                     else answered(std::nullopt, trouble_of(reply));
                   });
}

void Asking::answered(std::optional<std::uint64_t> idle, const std::string& trouble) {
  const auto now = Clock::now();
  if (!idle) {
    if (!troubled_) warn(c_.teller + " " + trouble + "; asking again every second");
    troubled_ = true;
    phase_ = Phase::Resting;
    due_ = now + std::chrono::milliseconds(IdleClock::RECHECK_MS);
    return;
  }
  if (troubled_) warn(c_.teller + " gives the idle time again");
  troubled_ = false;
  std::uint64_t idle_ms = *idle;
  if (bus_) {
    bus_->idle_seen(idle_ms);
    // A player's word that the user was active, or the end of its last inhibit, counts as input.
    if (const auto active = bus_->last_activity())
      idle_ms = std::min<std::uint64_t>(
          idle_ms, static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now - *active).count()));
  }
  if (idle_ms < limit_ms_ || ride_.running() || !bus_) return decide(idle_ms, false);
  if (bus_->held()) return decide(idle_ms, true);
  // The desktop is asked only when it matters: the limit reached and no ride running.
  phase_ = Phase::Deciding;
  bus_->ask_desktop([this, idle_ms](bool inhibited) { decide(idle_ms, inhibited || bus_->held()); });
}

void Asking::decide(std::uint64_t idle_ms, bool inhibited) {
  const IdleVerdict verdict = clock_.look(idle_ms, ride_.running(), inhibited);
  if (verdict.start) ride_.start();
  phase_ = Phase::Resting;
  due_ = Clock::now() + std::chrono::milliseconds(verdict.wait_ms);
}

}  // namespace

void watch_by_asking(const AskedClock& clock, IdleBus* bus, std::uint32_t limit_ms, IdleWait& waiter,
                     RideProcess& ride) {
  Asking(clock, bus, limit_ms, waiter, ride).run();
}

}  // namespace gladewend
