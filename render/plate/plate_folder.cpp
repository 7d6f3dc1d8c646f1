/*
 * Collects pictures by walking a folder tree depth first, with one Walk carrying the folders
 * entered and the files found through the recursion. Trouble below the top folder is reported and
 * skipped; trouble with the top folder itself ends in a Failure.
 */
#include "plate_folder.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <system_error>

#include "failure.h"

namespace gladewend {

namespace fs = std::filesystem;

namespace {

std::string lower(std::string s) {
  // The unsigned char matters: tolower is undefined for negative values, which bytes above 127
  // become where char is signed.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

struct Walk {
  std::set<fs::path> entered;  // real paths of the folders already listed
  std::vector<fs::path> found;
  // A reference, so the caller's function must outlive the walk.
  const std::function<void(const fs::path&, const std::string&)>& passed_over;

  // False when `dir` itself could not be listed.
  bool enter(const fs::path& dir, std::error_code& failed) {
    std::error_code ec;
    const fs::path real = fs::canonical(dir, ec);
    if (ec) {
      failed = ec;
      return false;
    }
    // Recorded before its entries are read, so a link inside the folder pointing back to it stops
    // here instead of recursing forever.
    if (!entered.insert(real).second) return true;  // reached again through a link
    fs::directory_iterator it(dir, ec), end;
    if (ec) {
      failed = ec;
      return false;
    }
    for (; it != end; it.increment(ec)) {
      if (ec) break;
      const fs::path path = it->path();
      // Kept apart from the loop's own error, so one bad entry does not end the listing.
      std::error_code kind;
      const fs::file_status status = fs::status(path, kind);  // through links
      if (kind) continue;                                     // a dangling link, a vanished entry
      if (fs::is_directory(status)) {
        std::error_code sub;
        if (!enter(path, sub) && passed_over) passed_over(path, sub.message());
      } else if (fs::is_regular_file(status) && picture_name(path)) {
        found.push_back(path);
      }
    }
    // A failed increment also makes the iterator equal to the end, so the loop may stop without
    // reaching its break; the error is picked up here. Pictures found before it stay in the list.
    if (ec) failed = ec;
    return !ec;
  }
};

}  // namespace

bool picture_name(const fs::path& name) {
  const std::string ext = lower(name.extension().string());
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

std::vector<fs::path> list_pictures(const fs::path& folder,
                                    const std::function<void(const fs::path&, const std::string&)>& passed_over) {
  Walk walk{{}, {}, passed_over};
  std::error_code ec;
  if (!walk.enter(folder, ec)) throw Failure("cannot read picture folder " + folder.string() + ": " + ec.message());
  std::sort(walk.found.begin(), walk.found.end());
  // Removes neighbours only, hence the sort first. One file linked under two names stays twice, as
  // the paths differ.
  walk.found.erase(std::unique(walk.found.begin(), walk.found.end()), walk.found.end());
  return walk.found;
}

}  // namespace gladewend
