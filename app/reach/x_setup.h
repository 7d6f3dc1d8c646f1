#pragma once
// The first exchange of the X protocol, which a live X server answers at once: the client's
// connection setup, and the first bytes of the server's answer; pure.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gladewend {

// The setup a client sends first, in this machine's byte order, with a key (`auth_name`, e.g.
// "MIT-MAGIC-COOKIE-1", and its data) or none (both empty).
std::vector<std::uint8_t> x_setup_request(const std::string& auth_name, const std::string& auth_data);

// The first 8 bytes of the server's answer, read in this machine's byte order.
struct XSetupAnswer {
  enum class Status { Refused, Accepted, Authenticate } status;
  std::size_t reason_length;  // of the server's reason (a refusal's, or what it asks), which begins the rest
  std::size_t rest;           // bytes that follow these 8
};

// Nothing for bytes that are no answer of an X server.
std::optional<XSetupAnswer> read_x_setup_answer(const std::uint8_t (&head)[8]);

}  // namespace gladewend
