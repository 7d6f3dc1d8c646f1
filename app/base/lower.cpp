/*
 * Lowers ASCII letters by arithmetic, so the locale plays no part.
 */
#include "lower.h"

namespace gladewend {

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace gladewend
