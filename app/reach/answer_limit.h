#pragma once
// How long a display server may take to answer, at each step of the start: the connection, and
// each round trip before the first frame.
#include <chrono>

namespace gladewend {

// A live X server or compositor answers within milliseconds. Five seconds leave room for one
// that is only slow (a loaded or swapping machine, a compositor still starting, X through an
// ssh tunnel), and still tell a user or a screen-saver daemon within moments why nothing shows.
constexpr std::chrono::seconds ANSWER_LIMIT{5};

using Deadline = std::chrono::steady_clock::time_point;

inline Deadline answer_deadline() { return std::chrono::steady_clock::now() + ANSWER_LIMIT; }

}  // namespace gladewend
