#pragma once
// Reading the plate file under the guard: only a regular file, opened so that nothing blocks,
// read whole, its kind checked before any decoder sees it. No SDL here.
#include <cstdint>
#include <filesystem>
#include <string>
#include <memory>
#include <span>

#include "plate_guard.h"

namespace gladewend {

// The guarded plate: opened without following into anything but a regular file and without
// ever blocking, read whole within PLATE_MAX_BYTES, its kind checked. A Failure otherwise.
struct PlateFile {
  std::unique_ptr<std::uint8_t[]> data;  // not cleared before the file is read into it
  std::size_t size = 0;
  PlateType type{};
  std::span<std::uint8_t> bytes() const { return {data.get(), size}; }
};
PlateFile read_guarded_plate(const std::filesystem::path& path);

// Throws the one Failure for a plate that cannot be read or decoded: "cannot read plate <path>: <why>".
[[noreturn]] void unreadable_plate(const std::filesystem::path& path, const std::string& why);

}  // namespace gladewend
