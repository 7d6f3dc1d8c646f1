#include "plate_search.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "plate_read.h"

namespace gladewend {

namespace fs = std::filesystem;

namespace {

// Why a link leads nowhere, naming where it points (from the link's own folder when relative).
std::string broken_link(const fs::path& link) {
  std::error_code ec;
  const fs::path target = fs::read_symlink(link, ec);
  const fs::path shown = target.is_absolute() ? target : (link.parent_path() / target).lexically_normal();
  struct stat st {};
  errno = 0;
  const int err = ::stat(link.c_str(), &st) != 0 && errno ? errno : ENOENT;
  return "it is a link to " + shown.string() + ": " + std::strerror(err);
}

}  // namespace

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
    // Absence clears the code; what is left is a plate that is there but cannot be reached,
    // and so is a link to nothing.
    if (ec) unreadable_plate(candidate, ec.message());
    if (fs::is_symlink(fs::symlink_status(candidate, ec))) unreadable_plate(candidate, broken_link(candidate));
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
