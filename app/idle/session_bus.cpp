#include "session_bus.h"

#include <dbus/dbus.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "answer_limit.h"
#include "failure.h"
#include "idle_wait.h"

namespace gladewend {

namespace {

constexpr int LIMIT_MS = static_cast<int>(std::chrono::milliseconds(ANSWER_LIMIT).count());

DBusHandlerResult filter(DBusConnection*, DBusMessage* m, void* bus) {
  return static_cast<SessionBus*>(bus)->take(m) ? DBUS_HANDLER_RESULT_HANDLED : DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}

}  // namespace

void MessageUnref::operator()(DBusMessage* m) const { dbus_message_unref(m); }

Message method_call(const char* name, const char* path, const char* iface, const char* method) {
  Message m(dbus_message_new_method_call(name, path, iface, method));
  if (m) dbus_message_set_auto_start(m.get(), FALSE);
  return m;
}

bool read_reply(DBusMessage* reply, int type, void* out) {
  if (!reply || dbus_message_get_type(reply) != DBUS_MESSAGE_TYPE_METHOD_RETURN) return false;
  DBusMessageIter it;
  if (!dbus_message_iter_init(reply, &it) || dbus_message_iter_get_arg_type(&it) != type) return false;
  dbus_message_iter_get_basic(&it, out);
  return true;
}

std::string bus_named(const std::string& address) {
  // The guid says nothing to a reader; the transport and the path do.
  std::string shown = address;
  if (const auto guid = shown.find(",guid="); guid != std::string::npos) shown.erase(guid);
  return "'" + shown + "'";
}

std::unique_ptr<SessionBus> SessionBus::connect(IdleWait& waiter, std::string& problem, bool& stopped) {
  stopped = false;
  // "disabled:" is what the entry sets where no bus was named, so that none is started.
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!address || !*address || std::string(address).rfind("disabled:", 0) == 0) return nullptr;
  DBusError error;
  dbus_error_init(&error);
  // Opening connects the socket and no more; the greeting below is sent without waiting.
  DBusConnection* c = dbus_connection_open_private(address, &error);
  if (!c) {
    problem = "the session bus " + bus_named(address) + " cannot be reached: " +
              (error.message ? error.message : "no reason given");
    dbus_error_free(&error);
    return nullptr;
  }
  dbus_connection_set_exit_on_disconnect(c, FALSE);  // the bus's end is the session's: ours to handle
  std::unique_ptr<SessionBus> bus(new SessionBus(c, address));
  dbus_connection_add_filter(c, filter, bus.get(), nullptr);
  // Every client of a bus greets it first; the answer is the name the bus knows us by.
  enum { Waiting, Greeted, Refused } greeting = Waiting;
  bus->call(method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "Hello"), LIMIT_MS,
            [&](DBusMessage* reply) {
              const char* name = nullptr;
              greeting = read_reply(reply, DBUS_TYPE_STRING, &name) ? Greeted : Refused;
              if (name) dbus_bus_set_unique_name(c, name);
            });
  if (!bus->settle(waiter, [&] { return greeting != Waiting; }, "it was greeted")) {
    stopped = true;
    return nullptr;
  }
  if (greeting == Refused) throw Failure("the session bus " + bus_named(address) + " refused our greeting (Hello)");
  return bus;
}

SessionBus::~SessionBus() {
  for (InFlight& call : calls_) {
    dbus_pending_call_cancel(call.pending);
    dbus_pending_call_unref(call.pending);
  }
  dbus_connection_close(c_);
  dbus_connection_unref(c_);
}

pollfd SessionBus::poll_entry() const {
  int fd = -1;
  if (!dbus_connection_get_unix_fd(c_, &fd)) fd = -1;
  // Until the bus has taken our credentials libdbus sends nothing but its own greeting, which
  // waits for the bus's word: asking to write then would only spin.
  const bool sending = dbus_connection_get_is_authenticated(c_) && dbus_connection_has_messages_to_send(c_);
  const short out = sending ? POLLOUT : 0;
  return {fd, static_cast<short>(POLLIN | out), 0};
}

void SessionBus::complete(std::list<InFlight>::iterator it, DBusMessage* reply) {
  const Message held(reply);
  const Answer answer = std::move(it->answer);
  dbus_pending_call_unref(it->pending);
  calls_.erase(it);
  answer(reply);
}

bool SessionBus::pump() {
  // A timeout of 0: only what the socket has or takes now.
  dbus_connection_read_write(c_, 0);
  while (dbus_connection_dispatch(c_) == DBUS_DISPATCH_DATA_REMAINS) {
  }
  for (auto it = calls_.begin(); it != calls_.end();) {
    const auto next = std::next(it);
    if (dbus_pending_call_get_completed(it->pending)) complete(it, dbus_pending_call_steal_reply(it->pending));
    it = next;
  }
  return dbus_connection_get_is_connected(c_);
}

int SessionBus::next_deadline_ms() const {
  if (calls_.empty()) return -1;
  auto first = calls_.front().deadline;
  for (const InFlight& call : calls_) first = std::min(first, call.deadline);
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(first - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

void SessionBus::expire() {
  const auto now = Clock::now();
  for (auto it = calls_.begin(); it != calls_.end();) {
    const auto next = std::next(it);
    if (it->deadline <= now) {
      dbus_pending_call_cancel(it->pending);
      complete(it, nullptr);
    }
    it = next;
  }
}

void SessionBus::call(Message m, int timeout_ms, Answer answer) {
  DBusPendingCall* pending = nullptr;
  // Our own deadline bounds the call: libdbus's timeouts would need a main loop of its kind.
  if (!m || !dbus_connection_send_with_reply(c_, m.get(), &pending, DBUS_TIMEOUT_INFINITE) || !pending) {
    answer(nullptr);  // no memory, or the bus has already closed
    return;
  }
  calls_.push_back({pending, Clock::now() + std::chrono::milliseconds(timeout_ms), std::move(answer)});
}

void SessionBus::send(Message m) {
  if (m) dbus_connection_send(c_, m.get(), nullptr);
}

void SessionBus::add_match(const std::string& rule) {
  Message m = method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "AddMatch");
  const char* text = rule.c_str();
  if (m && dbus_message_append_args(m.get(), DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID)) {
    dbus_message_set_no_reply(m.get(), TRUE);
    send(std::move(m));
  }
}

bool SessionBus::settle(IdleWait& waiter, const std::function<bool()>& done, const std::string& what) {
  // While the bus has not taken our credentials, only libdbus knows whether its greeting waits
  // to read or to write: it waits on the socket itself, a slice at a time, and the stop
  // signals are looked at between slices.
  constexpr long SLICE_MS = 20;
  const auto deadline = answer_deadline();
  while (!done()) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0)
      throw Failure("the session bus " + bus_named(address_) + " did not answer within " +
                    std::to_string(ANSWER_LIMIT.count()) + " s while " + what);
    if (waiter.stop_pending()) return false;
    dbus_connection_read_write(c_, static_cast<int>(std::min(left, SLICE_MS)));
    if (!pump()) throw Failure("the session bus " + bus_named(address_) + " closed the connection while " + what);
  }
  return true;
}

}  // namespace gladewend
