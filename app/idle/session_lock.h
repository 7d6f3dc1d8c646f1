#pragma once
// One idle mode per session, so that two (an autostart entry and one started by hand) never run
// two rides at once: a lock held for the life of the process, named after the display server
// the idle mode speaks to (lock_name.h), in the user's runtime folder, or where the session sets
// none, in a folder of the user's own under /tmp.
#include "idle_source.h"

namespace gladewend {

class SessionLock {
 public:
  // A Failure when another idle mode holds the lock, or when no lock can be had (the line names
  // the path and why): an idle mode that cannot tell is not started twice by chance.
  explicit SessionLock(const SessionOffers& offers);
  ~SessionLock();
  SessionLock(const SessionLock&) = delete;
  SessionLock& operator=(const SessionLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace gladewend
