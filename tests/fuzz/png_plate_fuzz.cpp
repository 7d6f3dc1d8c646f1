// The PNG decoder on any bytes: it decodes them or throws a one-line Failure, never more.
#include <cstdint>
#include <vector>

#include "decoded_plate.h"
#include "png_plate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gladewend;
  std::vector<std::uint8_t> file(data, data + size);  // the decoder writes into its input
  fuzz::decode_and_check(size, [&](PixelOrder order, const std::atomic<bool>& cancel) {
    return decode_png_plate(file, order, cancel);
  });
  return 0;
}
