#pragma once
// Reading the plate file under the guard: only a regular file, opened so that nothing blocks,
// read whole, its header checked before any decoder sees it. No SDL here.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "plate_guard.h"

namespace gladewend {

// The guarded plate: opened without following into anything but a regular file and without
// ever blocking, read whole within PLATE_MAX_BYTES, its header checked. A Failure otherwise.
struct PlateFile {
  std::vector<std::uint8_t> bytes;
  PlateHeader header;
};
PlateFile read_guarded_plate(const std::filesystem::path& path);

// Throws the one Failure for a plate that cannot be read or decoded: "cannot read plate <path>: <why>".
[[noreturn]] void unreadable_plate(const std::filesystem::path& path, const std::string& why);

}  // namespace gladewend
