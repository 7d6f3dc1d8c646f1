#include "picture_order.h"

#include <algorithm>

namespace gladewend {

PictureOrder::PictureOrder(Lister list, bool shuffled, std::uint64_t seed)
    : list_(std::move(list)), shuffled_(shuffled), gen_(seed) {}

void PictureOrder::start_round() {
  round_.clear();
  for (auto& p : list_())
    if (!dropped_.count(p)) round_.push_back(std::move(p));
  std::sort(round_.begin(), round_.end());
  if (shuffled_) {
    std::shuffle(round_.begin(), round_.end(), gen_);
    // The last of one round is not the first of the next: no picture twice in a row.
    if (round_.size() > 1 && last_ && round_.front() == *last_) std::swap(round_.front(), round_.back());
  }
  at_ = 0;
}

std::optional<std::filesystem::path> PictureOrder::next() {
  while (true) {
    if (at_ >= round_.size()) {
      start_round();
      if (round_.empty()) return std::nullopt;
    }
    const std::filesystem::path& p = round_[at_++];
    if (dropped_.count(p)) continue;  // dropped since the round began
    last_ = p;
    return p;
  }
}

void PictureOrder::drop(const std::filesystem::path& picture) { dropped_.insert(picture); }

}  // namespace gladewend
