#pragma once
// The inhibits the idle mode holds for players while it serves org.freedesktop.ScreenSaver: who
// asked (their unique name on the bus), under which cookie. Pure: the bus's messages are read
// and answered in screensaver_service.h.
#include <cstdint>
#include <string>
#include <vector>

namespace gladewend {

struct Inhibit {
  std::uint32_t cookie;
  std::string owner;        // the caller's unique name (":1.42")
  std::string application;  // as the player named itself
  std::string reason;
};

class InhibitTable {
 public:
  // A new inhibit for `owner`; its cookie, never 0 and never one in use.
  std::uint32_t add(const std::string& owner, const std::string& application, const std::string& reason);
  // Lifts the inhibit `cookie` when `owner` holds it: a player lifts only its own. True when lifted.
  bool remove(std::uint32_t cookie, const std::string& owner);
  // Lifts every inhibit of `owner`, which has left the bus; how many.
  std::size_t drop_owner(const std::string& owner);
  bool held() const { return !list_.empty(); }
  bool holds(const std::string& owner) const;
  const std::vector<Inhibit>& list() const { return list_; }

 private:
  bool in_use(std::uint32_t cookie) const;
  std::vector<Inhibit> list_;
  std::uint32_t next_ = 1;
};

}  // namespace gladewend
