// The JPEG decoder on any bytes: it decodes them or throws a one-line Failure, never more.
#include <cstdint>
#include <vector>

#include "decoded_plate.h"
#include "jpeg_plate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gladewend;
  const std::vector<std::uint8_t> file(data, data + size);  // an allocation of its own size, for the sanitizer
  fuzz::decode_and_check(size, [&](PixelOrder order, const std::atomic<bool>& cancel) {
    return decode_jpeg_plate(file, order, cancel);
  });
  return 0;
}
