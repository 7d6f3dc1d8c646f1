/*
 * Keeps the idle mode's dealings with the session bus in one object driven by the caller's loop:
 * timeout_ms says how long the loop may sleep, and service then takes in messages and ends overdue
 * calls. Incoming messages reach handle, which sorts bus signals from screen saver calls; replies
 * to its own questions come back through callbacks. Inhibits live in table_, with the players that
 * hold them in watched_, and the two are changed together so that a departed player cannot hold
 * the ride back. When the last inhibit is lifted, last_activity_ restarts the idle count.
 */
#include "idle_bus.h"

#include <dbus/dbus.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "answer_limit.h"
#include "failure.h"

namespace gladewend {

namespace {

constexpr int LIMIT_MS = static_cast<int>(std::chrono::milliseconds(ANSWER_LIMIT).count());
// How long GNOME's idle monitor may be without an owner before the session counts as gone: a
// restart of GNOME Shell on X11 gives the name back within a few seconds.
constexpr auto MONITOR_GRACE = std::chrono::seconds(10);
// org.freedesktop.DBus.RequestName's flags and its answer for "the name is now ours".
constexpr dbus_uint32_t ALLOW_REPLACEMENT = 1, DO_NOT_QUEUE = 4, PRIMARY_OWNER = 1;
// org.gnome.SessionManager's inhibit flag for "the session is idle".
constexpr dbus_uint32_t INHIBIT_IDLE = 8;

constexpr const char* SCREENSAVER_PATHS[] = {"/org/freedesktop/ScreenSaver", "/ScreenSaver"};

// What a client that asks the object what it offers (Qt's interfaces do) is told.
constexpr const char* INTROSPECTION =
    "<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
    " \"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n"
    "<node>\n"
    " <interface name=\"org.freedesktop.ScreenSaver\">\n"
    "  <method name=\"Inhibit\"><arg name=\"application_name\" type=\"s\" direction=\"in\"/>"
    "<arg name=\"reason_for_inhibit\" type=\"s\" direction=\"in\"/><arg name=\"cookie\" type=\"u\" direction=\"out\"/></method>\n"
    "  <method name=\"UnInhibit\"><arg name=\"cookie\" type=\"u\" direction=\"in\"/></method>\n"
    "  <method name=\"SimulateUserActivity\"/>\n"
    "  <method name=\"GetActive\"><arg type=\"b\" direction=\"out\"/></method>\n"
    "  <method name=\"GetActiveTime\"><arg name=\"seconds\" type=\"u\" direction=\"out\"/></method>\n"
    "  <method name=\"GetSessionIdleTime\"><arg name=\"seconds\" type=\"u\" direction=\"out\"/></method>\n"
    " </interface>\n"
    " <interface name=\"org.freedesktop.DBus.Introspectable\">\n"
    "  <method name=\"Introspect\"><arg name=\"data\" type=\"s\" direction=\"out\"/></method>\n"
    " </interface>\n"
    "</node>\n";

// The sender and arg0 keys make the bus deliver this signal for one name alone instead of for each
// client that comes or goes. forget_owner builds the same text again, because RemoveMatch finds a
// rule by its content.
std::string owner_rule(const std::string& name) {
  return "type='signal',sender='" DBUS_SERVICE_DBUS "',interface='" DBUS_INTERFACE_DBUS
         "',member='NameOwnerChanged',arg0='" +
         name + "'";
}

// A null equals nothing, not even another null, so the libdbus getters that return null for an
// absent field can be passed in directly.
bool is(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

// A reply of one basic value, or none.
Message reply_to(DBusMessage* call, int type = DBUS_TYPE_INVALID, const void* value = nullptr) {
  // Null when libdbus is out of memory. `value` points at the value itself, so for a string it is
  // the address of a char pointer.
  Message r(dbus_message_new_method_return(call));
  if (r && type != DBUS_TYPE_INVALID) dbus_message_append_args(r.get(), type, value, DBUS_TYPE_INVALID);
  return r;
}

Message error_to(DBusMessage* call, const char* name, const char* text) {
  return Message(dbus_message_new_error(call, name, text));
}

// Whole seconds, rounded down: 1.9 s gives 1. The steady clock keeps a change of the wall clock
// out of the result.
std::uint32_t seconds_since(std::chrono::steady_clock::time_point t) {
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - t).count());
}

}  // namespace

// The handler is set before the match and the name request go out, so what they bring finds it in
// place. It holds `this`, so the bus must not dispatch messages once this object is gone.
IdleBus::IdleBus(SessionBus& bus, bool serve, bool watch_monitor, const RideProcess& ride) : bus_(bus), ride_(ride) {
  bus_.on_message([this](DBusMessage* m) { return handle(m); });
  if (watch_monitor) bus_.add_match(owner_rule(MUTTER_MONITOR_NAME));
  if (!serve) return;
  // Taken only where free, and given up to a desktop's own service that asks for it later.
  Message m = method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "RequestName");
  const char* name = SCREENSAVER_NAME;
  // Without DO_NOT_QUEUE a taken name would put us in a queue and could fall to us later.
  // ALLOW_REPLACEMENT lets another service take it from us, which handle then sees as NameLost.
  const dbus_uint32_t flags = ALLOW_REPLACEMENT | DO_NOT_QUEUE;
  if (m) dbus_message_append_args(m.get(), DBUS_TYPE_STRING, &name, DBUS_TYPE_UINT32, &flags, DBUS_TYPE_INVALID);
  bus_.call(std::move(m), LIMIT_MS, [this](DBusMessage* reply) {
    dbus_uint32_t answer = 0;
    serving_ = read_reply(reply, DBUS_TYPE_UINT32, &answer) && answer == PRIMARY_OWNER;
  });
}

// The nearer of the two deadlines, where -1 from the bus means none. With the monitor gone for 4
// s, 6000 ms of grace are left: a bus deadline of 2500 gives 2500, and -1 gives 6000.
int IdleBus::timeout_ms() const {
  int ms = bus_.next_deadline_ms();
  if (monitor_gone_) {
    // Rounded up, because 0.4 ms cut to 0 would wake the loop again and again before service sees
    // the grace as over.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*monitor_gone_ + MONITOR_GRACE - Clock::now()).count();
    const int grace = left > 0 ? static_cast<int>(left) : 0;
    ms = ms < 0 ? grace : std::min(ms, grace);
  }
  return ms;
}

void IdleBus::service() {
  // Messages are taken in first: a reply that has already arrived is used before expire can end
  // its call, and a monitor that is back clears monitor_gone_ before the grace is checked.
  if (!bus_.pump()) throw Failure("the session bus " + bus_named(bus_.address()) + " closed the connection");
  bus_.expire();
  if (monitor_gone_ && Clock::now() - *monitor_gone_ >= MONITOR_GRACE)
    throw Failure("GNOME's idle monitor (" + std::string(MUTTER_MONITOR_NAME) + ") left the session bus " +
                  bus_named(bus_.address()) + " and did not come back");
}

// Both questions go out at once and share one count. The verdict is given once, with the second
// answer, and is true if either service holds something.
void IdleBus::ask_desktop(std::function<void(bool)> verdict) {
  struct Asking {
    // Must equal the number of calls made below, or the verdict comes too early or not at all.
    int left = 2;
    bool any = false;
    std::function<void(bool)> verdict;
  };
  // The answers come after this method has returned, so each callback's copy of the pointer keeps
  // the count and the verdict alive.
  auto asking = std::make_shared<Asking>();
  asking->verdict = std::move(verdict);
  // A desktop without the service answers with an error: it holds nothing.
  auto answered = [asking](DBusMessage* reply) {
    // libdbus writes a boolean as 32 bits, so a C++ bool would be too small here.
    dbus_bool_t holds = FALSE;
    // An earlier yes is kept: if GNOME holds and the power manager then answers with an error,
    // this is false || true, and the verdict is true.
    asking->any = (read_reply(reply, DBUS_TYPE_BOOLEAN, &holds) && holds) || asking->any;
    if (--asking->left == 0) asking->verdict(asking->any);
  };
  Message gnome = method_call("org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager",
                              "IsInhibited");
  const dbus_uint32_t flags = INHIBIT_IDLE;
  if (gnome) dbus_message_append_args(gnome.get(), DBUS_TYPE_UINT32, &flags, DBUS_TYPE_INVALID);
  bus_.call(std::move(gnome), LIMIT_MS, answered);
  bus_.call(method_call("org.freedesktop.PowerManagement", "/org/freedesktop/PowerManagement/Inhibit",
                        "org.freedesktop.PowerManagement.Inhibit", "HasInhibit"),
            LIMIT_MS, answered);
}

// True means the message was dealt with here; false leaves it to the bus connection. Signals are
// judged by sender, method calls by object path.
bool IdleBus::handle(DBusMessage* m) {
  const int type = dbus_message_get_type(m);
  if (type == DBUS_MESSAGE_TYPE_SIGNAL) {
    // Only the bus itself speaks for names: a peer's forged signal has its own name as sender.
    if (!is(dbus_message_get_sender(m), DBUS_SERVICE_DBUS)) return false;
    const char *name = nullptr, *old_owner = nullptr, *new_owner = nullptr;
    if (dbus_message_is_signal(m, DBUS_INTERFACE_DBUS, "NameOwnerChanged") &&
        dbus_message_get_args(m, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &old_owner, DBUS_TYPE_STRING,
                              &new_owner, DBUS_TYPE_INVALID)) {
      owner_changed(name, new_owner);
      return true;
    }
    if (dbus_message_is_signal(m, DBUS_INTERFACE_DBUS, "NameLost") &&
        dbus_message_get_args(m, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID) && is(name, SCREENSAVER_NAME)) {
      // A desktop's own service took the name over: the players now ask it.
      serving_ = false;
      const bool had = table_.held();
      while (!watched_.empty()) forget_owner(watched_.back());
      if (had) activity();
      return true;
    }
    return false;
  }
  if (type != DBUS_MESSAGE_TYPE_METHOD_CALL) return false;
  const char* path = dbus_message_get_path(m);
  if (!std::any_of(std::begin(SCREENSAVER_PATHS), std::end(SCREENSAVER_PATHS), [&](const char* p) { return is(path, p); }))
    return false;
  return handle_screensaver(m);
}

bool IdleBus::handle_screensaver(DBusMessage* m) {
  if (dbus_message_is_method_call(m, DBUS_INTERFACE_INTROSPECTABLE, "Introspect")) {
    const char* xml = INTROSPECTION;
    bus_.send(reply_to(m, DBUS_TYPE_STRING, &xml));
    return true;
  }
  // D-Bus lets a caller leave out the interface; such a call is matched by its member name alone.
  const char* iface = dbus_message_get_interface(m);
  if (iface && !is(iface, SCREENSAVER_NAME)) return false;  // libdbus answers UnknownMethod
  const char* member = dbus_message_get_member(m);
  if (is(member, "Inhibit")) {
    inhibit(m);
  } else if (is(member, "UnInhibit")) {
    uninhibit(m);
  } else if (is(member, "SimulateUserActivity")) {
    activity();
    bus_.send(reply_to(m));
  } else if (is(member, "GetActive")) {
    const dbus_bool_t active = ride_.running();
    bus_.send(reply_to(m, DBUS_TYPE_BOOLEAN, &active));
  } else if (is(member, "GetActiveTime")) {
    const dbus_uint32_t seconds = ride_.running() ? seconds_since(ride_.started()) : 0;
    bus_.send(reply_to(m, DBUS_TYPE_UINT32, &seconds));
  } else if (is(member, "GetSessionIdleTime")) {
    // The last known idle time is carried forward: 61500 ms seen 5 s ago gives 61 + 5 = 66. Before
    // the first idle_seen it counts from this object's construction.
    const dbus_uint32_t seconds = static_cast<dbus_uint32_t>(idle_ms_ / 1000) + seconds_since(idle_at_);
    bus_.send(reply_to(m, DBUS_TYPE_UINT32, &seconds));
  } else {
    return false;
  }
  return true;
}

void IdleBus::inhibit(DBusMessage* m) {
  const char *application = nullptr, *reason = nullptr;
  const char* sender = dbus_message_get_sender(m);
  if (!sender || !dbus_message_get_args(m, nullptr, DBUS_TYPE_STRING, &application, DBUS_TYPE_STRING, &reason,
                                        DBUS_TYPE_INVALID)) {
    bus_.send(error_to(m, DBUS_ERROR_INVALID_ARGS, "Inhibit takes the application's name and a reason (ss)"));
    return;
  }
  // The inhibit is entered before the watch starts, so if the player turns out to have left
  // already, dropping the owner removes this entry too.
  const dbus_uint32_t cookie = table_.add(sender, application, reason);
  bus_.send(reply_to(m, DBUS_TYPE_UINT32, &cookie));
  watch_owner(sender);
}

void IdleBus::uninhibit(DBusMessage* m) {
  dbus_uint32_t cookie = 0;
  const char* sender = dbus_message_get_sender(m);
  if (!sender || !dbus_message_get_args(m, nullptr, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID)) {
    bus_.send(error_to(m, DBUS_ERROR_INVALID_ARGS, "UnInhibit takes the cookie Inhibit gave (u)"));
    return;
  }
  // The cookie counts only together with its sender, so one player cannot lift another's inhibit
  // by sending its number.
  if (!table_.remove(cookie, sender)) {
    bus_.send(error_to(m, DBUS_ERROR_INVALID_ARGS, "no inhibit of this caller has that cookie"));
    return;
  }
  bus_.send(reply_to(m));
  if (!table_.holds(sender)) forget_owner(sender);
  // With two players holding, the first to let go changes nothing here; the second restarts the
  // idle count.
  if (!table_.held()) activity();
}

// The player's departure is watched from its first inhibit on; a player that left before the
// watch stood is caught by asking whether it is still there, after it.
void IdleBus::watch_owner(const std::string& owner) {
  // One match rule per player, however many inhibits it takes, so the single RemoveMatch in
  // forget_owner is enough.
  if (std::find(watched_.begin(), watched_.end(), owner) != watched_.end()) return;
  watched_.push_back(owner);
  bus_.add_match(owner_rule(owner));
  Message m = method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "NameHasOwner");
  const char* name = owner.c_str();
  if (m) dbus_message_append_args(m.get(), DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
  bus_.call(std::move(m), LIMIT_MS, [this, owner](DBusMessage* reply) {
    // Starts as TRUE so that a failed or late answer is not taken for a departure, which would
    // drop a live player's inhibit.
    dbus_bool_t there = TRUE;
    if (read_reply(reply, DBUS_TYPE_BOOLEAN, &there) && !there) owner_changed(owner, "");
  });
}

void IdleBus::forget_owner(const std::string& owner) {
  const auto it = std::find(watched_.begin(), watched_.end(), owner);
  // A player already forgotten is passed over, so the NameHasOwner answer and the signal may both
  // report the same departure.
  if (it == watched_.end()) return;
  watched_.erase(it);
  table_.drop_owner(owner);
  Message m = method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "RemoveMatch");
  const std::string rule = owner_rule(owner);
  const char* text = rule.c_str();
  if (m && dbus_message_append_args(m.get(), DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID)) {
    // Nothing waits for the outcome, so the bus is told to send no reply.
    dbus_message_set_no_reply(m.get(), TRUE);
    bus_.send(std::move(m));
  }
}

void IdleBus::owner_changed(const std::string& name, const std::string& now) {
  if (name == MUTTER_MONITOR_NAME) {
    // An empty new owner means the name has left the bus. This starts the grace period that
    // timeout_ms and service measure; a new owner ends it.
    if (now.empty()) monitor_gone_ = Clock::now();
    else monitor_gone_.reset();
    return;
  }
  // For players only a departure matters, and only of one still watched.
  if (!now.empty() || std::find(watched_.begin(), watched_.end(), name) == watched_.end()) return;
  const bool had = table_.held();
  forget_owner(name);  // a player that crashed or quit holding inhibits
  // The idle count restarts only if this departure lifted the last inhibit; while another player
  // still holds one, the ride stays held back anyway.
  if (had && !table_.held()) activity();
}

void IdleBus::activity() { last_activity_ = Clock::now(); }

}  // namespace gladewend
