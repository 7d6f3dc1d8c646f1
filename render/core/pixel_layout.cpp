#include "pixel_layout.h"

namespace gladewend {

namespace {

// The byte in memory of a native 32-bit pixel that holds bit `bit` of its value.
int byte_of_bit(int bit, bool little_endian) { return little_endian ? bit / 8 : 3 - bit / 8; }

}  // namespace

int channel_byte(std::uint32_t mask, bool little_endian) {
  int bit = 0;
  while (bit < 32 && !((mask >> bit) & 1)) ++bit;
  return byte_of_bit(bit, little_endian);
}

int padding_byte(std::uint32_t channel_masks, bool little_endian) {
  int free = -1;
  for (int bit = 0; bit < 32; bit += 8) {
    if ((channel_masks >> bit) & 0xFF) continue;
    if (free >= 0) return -1;
    free = byte_of_bit(bit, little_endian);
  }
  return free;
}

}  // namespace gladewend
