/*
 * Keeps the inhibits in a plain list, with a running counter for new cookies. Entries leave by
 * cookie and owner together, or all at once for an owner.
 */
#include "inhibit_table.h"

#include <algorithm>

namespace gladewend {

bool InhibitTable::in_use(std::uint32_t cookie) const {
  return std::any_of(list_.begin(), list_.end(), [&](const Inhibit& i) { return i.cookie == cookie; });
}

std::uint32_t InhibitTable::add(const std::string& owner, const std::string& application, const std::string& reason) {
  while (next_ == 0 || in_use(next_)) ++next_;  // after a wrap, past 0 and the cookies still held
  // After 4294967295 the counter wraps to 0, which the loop above skips on the next call.
  const std::uint32_t cookie = next_++;
  list_.push_back({cookie, owner, application, reason});
  return cookie;
}

bool InhibitTable::remove(std::uint32_t cookie, const std::string& owner) {
  // Another owner's cookie fails the search just as an unknown one does, and the list stays as it
  // was.
  const auto it =
      std::find_if(list_.begin(), list_.end(), [&](const Inhibit& i) { return i.cookie == cookie && i.owner == owner; });
  if (it == list_.end()) return false;
  list_.erase(it);
  return true;
}

std::size_t InhibitTable::drop_owner(const std::string& owner) {
  return std::erase_if(list_, [&](const Inhibit& i) { return i.owner == owner; });
}

bool InhibitTable::holds(const std::string& owner) const {
  return std::any_of(list_.begin(), list_.end(), [&](const Inhibit& i) { return i.owner == owner; });
}

}  // namespace gladewend
