#pragma once
// A display server's socket, connected, written and read with a deadline: a server that does
// not take the connection or never answers costs at most the time left, and says which.
#include <cstddef>

#include "answer_limit.h"
#include "display_address.h"
#include "unreached.h"

namespace gladewend {

// A stream socket connected to `address` by `deadline` (close-on-exec, non-blocking), or -1 with
// `why` telling what went wrong (its `what` is left as the caller set it). A TCP host's name is
// looked up first, without a deadline.
int connect_by(const SocketAddress& address, Deadline deadline, Unreached& why);

// Waits until `fd` has something to read (or is closed) by `deadline`; false when late.
bool readable_by(int fd, Deadline deadline);

// All `n` bytes sent by `deadline`; false with `why` when not.
bool send_by(int fd, const void* bytes, std::size_t n, Deadline deadline, Unreached& why);

// Exactly `n` bytes received by `deadline`; false with `why` (late, closed, an error) when not.
bool receive_by(int fd, void* bytes, std::size_t n, Deadline deadline, Unreached& why);

}  // namespace gladewend
