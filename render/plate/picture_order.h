#pragma once
// The order in which a folder's pictures are shown: rounds in which every picture comes once,
// shuffled afresh for each round (name order where frames must be reproducible, in capture),
// the folder looked at again at each round's start so that pictures added are found. A picture
// that could not be read is dropped for the rest of the run. Pure: the listing is the caller's.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <vector>

namespace gladewend {

class PictureOrder {
 public:
  using Lister = std::function<std::vector<std::filesystem::path>()>;

  // `list` gives the folder's pictures as they are now; `shuffled` false keeps name order.
  PictureOrder(Lister list, bool shuffled, std::uint64_t seed);

  // The next picture, or none when the folder holds no picture that has not failed.
  std::optional<std::filesystem::path> next();

  // A picture that could not be read: never offered again.
  void drop(const std::filesystem::path& picture);

  // The pictures of the round under way, in their order (for tests and for placing monitors).
  const std::vector<std::filesystem::path>& round() const { return round_; }

 private:
  Lister list_;
  bool shuffled_;
  std::mt19937_64 gen_;
  std::vector<std::filesystem::path> round_;
  std::size_t at_ = 0;
  std::set<std::filesystem::path> dropped_;
  std::optional<std::filesystem::path> last_;

  void start_round();
};

}  // namespace gladewend
