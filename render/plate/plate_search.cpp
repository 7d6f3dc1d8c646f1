#include "plate_search.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#include "plate_read.h"

namespace gladewend {

namespace fs = std::filesystem;

std::vector<fs::path> plate_candidates(const PlateSearch& where) {
  std::vector<fs::path> out;
  if (!where.program_dir.empty()) out.push_back(where.program_dir / PLATE_NAME);
  // Only a running AppImage sets both; APPDIR alone may be a leftover of some other tool.
  if (where.appimage && where.appdir && !where.appdir->empty())
    out.push_back(fs::path(*where.appdir) / "usr/share/gladewend" / PLATE_NAME);
  return out;
}

std::optional<fs::path> find_plate_in(const PlateSearch& where) {
  for (const fs::path& candidate : plate_candidates(where)) {
    std::error_code ec;
    if (fs::exists(candidate, ec)) return candidate;
    // Absence clears the code; what is left is a plate that is there but cannot be reached.
    if (ec) unreadable_plate(candidate, ec.message());
  }
  return std::nullopt;
}

fs::path program_directory() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path();
}

namespace {

std::optional<std::string> env(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

}  // namespace

std::optional<fs::path> find_plate() {
  return find_plate_in(PlateSearch{program_directory(), env("APPIMAGE"), env("APPDIR")});
}

}  // namespace gladewend
