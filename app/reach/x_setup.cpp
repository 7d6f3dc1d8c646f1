#include "x_setup.h"

#include <bit>
#include <cstring>

namespace gladewend {

namespace {

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  std::uint8_t b[2];
  std::memcpy(b, &v, 2);
  // Byte by byte: g++ 12's optimiser misreads a two-byte range insert as out of bounds.
  out.push_back(b[0]);
  out.push_back(b[1]);
}

std::uint16_t get16(const std::uint8_t* p) {
  std::uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

void put_padded(std::vector<std::uint8_t>& out, const std::string& s) {
  out.insert(out.end(), s.begin(), s.end());
  out.resize(out.size() + (4 - s.size() % 4) % 4, 0);
}

}  // namespace

std::vector<std::uint8_t> x_setup_request(const std::string& auth_name, const std::string& auth_data) {
  std::vector<std::uint8_t> out;
  out.push_back(std::endian::native == std::endian::little ? 'l' : 'B');
  out.push_back(0);
  put16(out, 11);  // protocol version 11.0
  put16(out, 0);
  put16(out, static_cast<std::uint16_t>(auth_name.size()));
  put16(out, static_cast<std::uint16_t>(auth_data.size()));
  put16(out, 0);
  put_padded(out, auth_name);
  put_padded(out, auth_data);
  return out;
}

std::optional<XSetupAnswer> read_x_setup_answer(const std::uint8_t (&head)[8]) {
  const std::size_t rest = std::size_t{get16(head + 6)} * 4;
  switch (head[0]) {
    // Refused and Accepted name the protocol's version; a refusal's reason begins the rest.
    case 0: return get16(head + 2) == 11 ? std::optional(XSetupAnswer{XSetupAnswer::Status::Refused, head[1], rest})
                                         : std::nullopt;
    case 1: return get16(head + 2) == 11 ? std::optional(XSetupAnswer{XSetupAnswer::Status::Accepted, 0, rest})
                                         : std::nullopt;
    // The rest is the server's words on how to authenticate, padded.
    case 2: return XSetupAnswer{XSetupAnswer::Status::Authenticate, rest, rest};
    default: return std::nullopt;
  }
}

}  // namespace gladewend
