#include "session_bus.h"

#include <dbus/dbus.h>

#include <cstdlib>

namespace gladewend {

namespace {

// How long a call may take before the session counts as gone, in milliseconds.
constexpr int CALL_TIMEOUT_MS = 5000;
// org.gnome.SessionManager's inhibit flag for "the session is idle".
constexpr dbus_uint32_t INHIBIT_IDLE = 8;

struct MessageUnref {
  void operator()(DBusMessage* m) const { dbus_message_unref(m); }
};
using Message = std::unique_ptr<DBusMessage, MessageUnref>;

// Calls a method that takes `in` (a uint32 when given) and answers one value of `type` into
// `out`; false on any error. Never starts a service that is not running.
bool call(DBusConnection* c, const char* name, const char* path, const char* iface, const char* method,
          const dbus_uint32_t* in, int type, void* out) {
  Message m(dbus_message_new_method_call(name, path, iface, method));
  if (!m) return false;
  dbus_message_set_auto_start(m.get(), FALSE);
  if (in && !dbus_message_append_args(m.get(), DBUS_TYPE_UINT32, in, DBUS_TYPE_INVALID)) return false;
  DBusError error;
  dbus_error_init(&error);
  Message reply(dbus_connection_send_with_reply_and_block(c, m.get(), CALL_TIMEOUT_MS, &error));
  const bool ok = reply && dbus_message_get_args(reply.get(), &error, type, out, DBUS_TYPE_INVALID);
  dbus_error_free(&error);
  return ok;
}

}  // namespace

std::unique_ptr<SessionBus> SessionBus::connect() {
  // "disabled:" is what the entry sets where no bus was named, so that none is started.
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!address || !*address || std::string(address).rfind("disabled:", 0) == 0) return nullptr;
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* c = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
  dbus_error_free(&error);
  if (!c) return nullptr;
  dbus_connection_set_exit_on_disconnect(c, FALSE);  // the bus's end is the session's: ours to handle
  return std::unique_ptr<SessionBus>(new SessionBus(c));
}

SessionBus::~SessionBus() {
  dbus_connection_close(c_);
  dbus_connection_unref(c_);
}

bool SessionBus::has_owner(const char* name) {
  DBusError error;
  dbus_error_init(&error);
  const bool owned = dbus_bus_name_has_owner(c_, name, &error);
  dbus_error_free(&error);
  return owned;
}

int SessionBus::fd() const {
  int fd = -1;
  dbus_connection_get_unix_fd(c_, &fd);
  return fd;
}

bool SessionBus::drain() {
  if (!dbus_connection_read_write(c_, 0)) return false;
  while (DBusMessage* m = dbus_connection_pop_message(c_)) dbus_message_unref(m);
  return dbus_connection_get_is_connected(c_);
}

std::optional<std::uint64_t> SessionBus::mutter_idle_ms() {
  dbus_uint64_t idle = 0;
  if (!call(c_, "org.gnome.Mutter.IdleMonitor", "/org/gnome/Mutter/IdleMonitor/Core",
            "org.gnome.Mutter.IdleMonitor", "GetIdletime", nullptr, DBUS_TYPE_UINT64, &idle))
    return std::nullopt;
  return idle;
}

bool SessionBus::gnome_idle_inhibited() {
  dbus_bool_t inhibited = FALSE;
  const dbus_uint32_t flags = INHIBIT_IDLE;
  return call(c_, "org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager",
              "IsInhibited", &flags, DBUS_TYPE_BOOLEAN, &inhibited) &&
         inhibited;
}

}  // namespace gladewend
