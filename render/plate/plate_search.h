#pragma once
// Where the painting is looked for: beside the program's own file, then in the data directory
// of the self-unpacking package (an AppImage) the program may run from.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gladewend {

inline constexpr const char* PLATE_NAME = "plate.png";

struct PlateSearch {
  std::filesystem::path program_dir;  // absolute directory of the program's real file; empty if unknown
  std::optional<std::string> appimage, appdir;  // the AppImage runtime's variables, when set
};

// The candidates in the order they are tried.
std::vector<std::filesystem::path> plate_candidates(const PlateSearch& where);

// The first candidate that exists (links followed). A Failure, "cannot read plate PATH: REASON",
// for a candidate that is there but cannot be looked at (a link to nothing, a loop of links, a
// folder on the way that may not be searched).
std::optional<std::filesystem::path> find_plate_in(const PlateSearch& where);

// The search for this process: its own executable and its environment.
std::optional<std::filesystem::path> find_plate();

// Absolute directory of the running executable, through any symbolic links to it.
std::filesystem::path program_directory();

}  // namespace gladewend
