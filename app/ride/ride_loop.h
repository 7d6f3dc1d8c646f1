#pragma once
// The frame loop of every mode, over whichever Presenter shows or keeps the frames: one Scene
// for each screen the presenter hands over, all stepped with the same frame time and delta,
// which come from the presenter's clock. The plate is loaded once per run.
#include <functional>
#include <vector>

#include "input_event.h"
#include "plate_load.h"
#include "presenter.h"

namespace gladewend {

// What ends a run besides a stop signal and the presenter: given the input the presenter pumped
// since it was last asked and the seconds since the run began on a monotonic clock (which, unlike
// the frame time, no clock step moves); false makes the frame in hand the last.
using KeepRunning = std::function<bool(const std::vector<InputEvent>& input, double since_start)>;

// Runs until a stop signal or `keep_running` says no, after drawing and presenting that frame,
// or until the presenter's `screens` or `present` says stop. The first frame waits for `plate`,
// reading the input and the stops meanwhile; a run ended then draws nothing. While the presenter
// is dark, the input is still read, about ten times a second, and nothing is drawn; the first
// frame after shows the ride at its clock's time of that moment. With `show_fps` the frame-rate
// readout is drawn over every frame.
void ride(Presenter& presenter, PlateLoad& plate, bool show_fps, const KeepRunning& keep_running = {});

}  // namespace gladewend
