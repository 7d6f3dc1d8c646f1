#pragma once
// Where a 4-byte pixel's channels sit in memory, from its channel masks (of the pixel read as a
// native 32-bit value) and the machine's byte order. No SDL here.
#include <cstdint>

namespace gladewend {

// The byte (0..3) of a 4-byte pixel in memory that holds channel `mask`.
int channel_byte(std::uint32_t mask, bool little_endian);

// The one byte of a 4-byte pixel that none of the channel masks covers, or −1 where every byte
// is a channel or more than one is free.
int padding_byte(std::uint32_t channel_masks, bool little_endian);

}  // namespace gladewend
