#pragma once
// Standard input, output and error as the program finds them at start.

namespace gladewend {

// Each of descriptors 0, 1 and 2 that is closed is opened on /dev/null, in the direction it is
// never used (standard input for writing, the two outputs for reading), before anything else can
// be given that number. Nothing opened later (a library's socket, the X connection) can then land
// on one of them and receive what the program writes there, and a write to a closed standard
// output fails (EBADF) as a write should. Call first of all, before any other descriptor is opened.
void keep_standard_streams();

}  // namespace gladewend
