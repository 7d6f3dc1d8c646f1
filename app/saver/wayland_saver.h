#pragma once
// The saver on a Wayland desktop, through our own presenter: the same ride and the same
// dismissal rules as on X11.
#include <memory>

#include "plate_load.h"
#include "ride_settings.h"
#include "wayland_connection.h"

namespace gladewend {

// Runs the ride on every output (or in one 1100 × 640 window) until the user dismisses it, a
// window is closed by the compositor, or SIGTERM or SIGINT arrives; then 0.
int run_wayland_saver(std::unique_ptr<WaylandConnection> connection, bool windowed, PlateLoad& plate,
                      const RideSettings& settings);

}  // namespace gladewend
