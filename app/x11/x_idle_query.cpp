#include "x_idle_query.h"

#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstdlib>
#include <cstring>

namespace gladewend {

namespace {

// Debian ships no XCB binding of MIT-SCREEN-SAVER's headers with the build's packages; its one
// request used here is written out as the protocol defines it.
xcb_extension_t screen_saver = {"MIT-SCREEN-SAVER", 0};
constexpr std::uint8_t QUERY_INFO = 1;

struct QueryInfoRequest {
  std::uint8_t major, minor;  // filled in by XCB
  std::uint16_t length;       // in 4-byte units, filled in by XCB
  std::uint32_t drawable;
};

// The reply's bytes: type, state, sequence, length, saver window, ms until the server's saver,
// then the ms since the last input.
constexpr std::size_t SINCE_INPUT_OFFSET = 16;
constexpr std::size_t REPLY_SIZE = 32;

}  // namespace

std::unique_ptr<XIdleQuery> XIdleQuery::connect() {
  int screen_number = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screen_number);
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    return nullptr;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < screen_number && screens.rem; ++i) xcb_screen_next(&screens);
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &screen_saver);
  if (!screens.rem || !ext || !ext->present) {
    xcb_disconnect(c);
    return nullptr;
  }
  return std::unique_ptr<XIdleQuery>(new XIdleQuery(c, screens.data->root));
}

XIdleQuery::~XIdleQuery() { xcb_disconnect(c_); }

int XIdleQuery::fd() const { return xcb_get_file_descriptor(c_); }

void XIdleQuery::ask() {
  if (asking_ || xcb_connection_has_error(c_)) return;
  QueryInfoRequest request{0, 0, 0, root_};
  iovec parts[4] = {};  // XCB's own use takes the two before the request
  parts[2] = {&request, sizeof request};
  parts[3] = {nullptr, 0};
  const xcb_protocol_request_t protocol = {2, &screen_saver, QUERY_INFO, 0};
  sequence_ = xcb_send_request(c_, XCB_REQUEST_CHECKED, parts + 2, &protocol);
  asking_ = true;
  // One small request: the socket takes it at once, even from a server that is stopped.
  xcb_flush(c_);
}

XIdleQuery::Reply XIdleQuery::read(std::uint32_t& idle_ms) {
  // Events are none of ours; reading them takes whatever the server sent off the socket.
  while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) std::free(event);
  if (asking_) {
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (xcb_poll_for_reply(c_, sequence_, &reply, &error)) {
      asking_ = false;
      if (error || !reply) {
        std::free(error);
        std::free(reply);
        return xcb_connection_has_error(c_) ? Reply::Gone : Reply::Refused;
      }
      const auto* bytes = static_cast<const std::uint8_t*>(reply);
      std::memcpy(&idle_ms, bytes + SINCE_INPUT_OFFSET, sizeof idle_ms);
      static_assert(SINCE_INPUT_OFFSET + sizeof(std::uint32_t) <= REPLY_SIZE);
      std::free(reply);
      return Reply::Idle;
    }
  }
  return xcb_connection_has_error(c_) ? Reply::Gone : Reply::None;
}

}  // namespace gladewend
