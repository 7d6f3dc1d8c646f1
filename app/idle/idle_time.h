#pragma once
// The idle time of `--idle MINUTES`: how long the session must see no input before the ride
// starts. Minutes as a plain decimal, so that a fraction serves for tests (0.05 is 3 s).
#include <cstdint>
#include <optional>
#include <string>

namespace gladewend {

// Bounds of the idle time, in milliseconds: a second (anything shorter would start the ride
// during a pause in typing) up to a day.
inline constexpr std::uint32_t IDLE_MIN_MS = 1000;
inline constexpr std::uint32_t IDLE_MAX_MS = 24u * 60u * 60u * 1000u;

// Digits with at most one point ("5", "0.05", ".5", "2."), converted exactly (no binary
// rounding: 1.15 minutes is 69000 ms), truncated to whole milliseconds; nothing else, and nothing
// outside the bounds.
std::optional<std::uint32_t> parse_idle_minutes(const std::string& text);

// The one line for a value that is missing (nullopt) or no idle time.
std::string bad_idle_time(const std::optional<std::string>& typed);

// The idle time as a person reads it: "5 minutes", "1 minute", "1.5 minutes", "3 s".
std::string idle_time_text(std::uint32_t ms);

}  // namespace gladewend
