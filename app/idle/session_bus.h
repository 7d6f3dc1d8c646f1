#pragma once
// The desktop session's D-Bus bus, through libdbus: GNOME's idle monitor and session inhibitors,
// and the names of the screen-saver daemons that own a name there.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct DBusConnection;

namespace gladewend {

class SessionBus {
 public:
  // The bus that DBUS_SESSION_BUS_ADDRESS names; null where there is none (nothing is started).
  static std::unique_ptr<SessionBus> connect();
  ~SessionBus();
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;

  bool has_owner(const char* name);
  // The descriptor to wait on; readable when messages came or the bus went away.
  int fd() const;
  // Reads and drops whatever arrived; false once the bus has gone.
  bool drain();

  // GNOME's idle time in milliseconds (org.gnome.Mutter.IdleMonitor); nullopt when it does not
  // answer (the session has ended).
  std::optional<std::uint64_t> mutter_idle_ms();
  // Whether GNOME's session manager has an inhibitor of idleness (a video playing, a
  // presentation); false where no session manager runs.
  bool gnome_idle_inhibited();

 private:
  explicit SessionBus(DBusConnection* c) : c_(c) {}
  DBusConnection* c_;
};

}  // namespace gladewend
