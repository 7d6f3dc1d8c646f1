#pragma once
// The desktop session's D-Bus bus, through libdbus, and never waited on: every call goes out at
// once and its answer, or its deadline, comes back through the idle mode's one wait
// (idle_wait.h), beside the stop signals. So a bus or a service that answers slowly, wrongly or
// never holds nothing up.
#include <poll.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>

struct DBusConnection;
struct DBusMessage;
struct DBusPendingCall;

namespace gladewend {

class IdleWait;

struct MessageUnref {
  void operator()(DBusMessage* m) const;
};
using Message = std::unique_ptr<DBusMessage, MessageUnref>;

class SessionBus {
 public:
  using Clock = std::chrono::steady_clock;
  // The answer of a call: the reply, or null for an error, or no answer by the deadline.
  using Answer = std::function<void(DBusMessage* reply)>;
  // A message that came: a call to us or a signal; true when it was taken.
  using Handler = std::function<bool(DBusMessage* message)>;

  // The bus that DBUS_SESSION_BUS_ADDRESS names, connected and greeted within the answer limit
  // while stop signals are watched; null where none is named (nothing is started), where it
  // cannot be reached (`problem` says why), or when a stop signal came first (`stopped`). A bus
  // that takes the connection and never answers is a Failure whose line names its address.
  static std::unique_ptr<SessionBus> connect(IdleWait& waiter, std::string& problem, bool& stopped);
  ~SessionBus();
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;

  const std::string& address() const { return address_; }
  // The bus's descriptor for the wait: readable, and writable while messages wait to go out.
  pollfd poll_entry() const;
  // Reads and writes what the socket allows, hands what came to the handler, completes the calls
  // answered and those past their deadline. False once the bus has closed.
  bool pump();
  // Milliseconds until the earliest deadline of a call in flight; -1 when none is.
  int next_deadline_ms() const;
  // The earliest deadline passed: completes those calls with no answer.
  void expire();

  // Sends a method call (auto-start off: no service is started for us) and answers `answer`
  // from pump() or expire().
  void call(Message m, int timeout_ms, Answer answer);
  void send(Message m);
  void on_message(Handler handler) { handler_ = std::move(handler); }
  // What came, handed to the handler (libdbus's filter calls this).
  bool take(DBusMessage* m) { return handler_ && handler_(m); }
  // Asks the bus to forward the signals `rule` matches.
  void add_match(const std::string& rule);

  // Blocks on the bus alone until `done` says yes, a stop signal comes (false; seen within a
  // fiftieth of a second) or the answer limit passes (a Failure naming the bus and `what`).
  bool settle(IdleWait& waiter, const std::function<bool()>& done, const std::string& what);

 private:
  struct InFlight {
    DBusPendingCall* pending;
    Clock::time_point deadline;
    Answer answer;
  };
  SessionBus(DBusConnection* c, std::string address) : c_(c), address_(std::move(address)) {}
  void complete(std::list<InFlight>::iterator it, DBusMessage* reply);

  DBusConnection* c_;
  std::string address_;
  std::list<InFlight> calls_;
  Handler handler_;
};

// A method call for `name`; null only without memory.
Message method_call(const char* name, const char* path, const char* iface, const char* method);

// Reads the one argument of `reply` as `type` (a D-Bus basic type) into `out`; false when the
// reply is missing, an error, or of another type.
bool read_reply(DBusMessage* reply, int type, void* out);

// The bus address as lines show it, kept short: the bus named in a line that ends the idle mode.
std::string bus_named(const std::string& address);

}  // namespace gladewend
