#include "focus_image.h"

#include <algorithm>
#include <cmath>

namespace gladewend {

namespace {

// One box pass of radius `r` along rows (`horizontal`) or columns, edges held.
Plane box_pass(const Plane& in, int r, bool horizontal) {
  Plane out(in.w, in.h);
  const int n = horizontal ? in.w : in.h;
  const int lines = horizontal ? in.h : in.w;
  const float scale = 1.0f / static_cast<float>(2 * r + 1);
  for (int line = 0; line < lines; ++line) {
    auto get = [&](int i) {
      i = std::clamp(i, 0, n - 1);
      return horizontal ? in.at(i, line) : in.at(line, i);
    };
    double sum = 0;
    for (int i = -r; i <= r; ++i) sum += get(i);
    for (int i = 0; i < n; ++i) {
      (horizontal ? out.at(i, line) : out.at(line, i)) = static_cast<float>(sum) * scale;
      sum += get(i + r + 1) - get(i - r);
    }
  }
  return out;
}

}  // namespace

Plane FocusImage::luma() const {
  Plane l(w(), h());
  for (std::size_t i = 0; i < l.v.size(); ++i) l.v[i] = 0.299f * r.v[i] + 0.587f * g.v[i] + 0.114f * b.v[i];
  return l;
}

FocusImage reduce_for_focus(const PixelRect& px, ChannelShifts shifts, int area) {
  const double scale = std::min(1.0, std::sqrt(static_cast<double>(area) / (static_cast<double>(px.width) * px.height)));
  const int w = std::max(1, static_cast<int>(px.width * scale));
  const int h = std::max(1, static_cast<int>(px.height * scale));
  // Each reduced pixel averages a grid of about SAMPLES × SAMPLES of the pixels it covers: as
  // good an average as all of them for finding edges and regions, and a fraction of the reads.
  constexpr int SAMPLES = 5;
  const int step = std::max(1, static_cast<int>(1.0 / scale) / SAMPLES);
  const std::size_t n = static_cast<std::size_t>(w) * h;
  std::vector<std::uint32_t> sr(n), sg(n), sb(n), count(n);
  // Which reduced column each sampled source column falls in, worked out once.
  std::vector<int> column(static_cast<std::size_t>(px.width));
  for (int x = 0; x < px.width; x += step) column[x] = static_cast<int>(static_cast<long long>(x) * w / px.width);
  for (int y = 0; y < px.height; y += step) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(px.data + y * px.stride);
    const std::size_t base = static_cast<std::size_t>(static_cast<long long>(y) * h / px.height) * w;
    for (int x = 0; x < px.width; x += step) {
      const std::uint32_t p = row[x];
      const std::size_t i = base + column[x];
      sr[i] += (p >> shifts.r) & 0xff;
      sg[i] += (p >> shifts.g) & 0xff;
      sb[i] += (p >> shifts.b) & 0xff;
      ++count[i];
    }
  }
  FocusImage out{Plane(w, h), Plane(w, h), Plane(w, h)};
  for (std::size_t i = 0; i < n; ++i) {
    const float k = 1.0f / (255.0f * static_cast<float>(std::max<std::uint32_t>(1, count[i])));
    out.r.v[i] = static_cast<float>(sr[i]) * k;
    out.g.v[i] = static_cast<float>(sg[i]) * k;
    out.b.v[i] = static_cast<float>(sb[i]) * k;
  }
  return out;
}

Plane blurred(const Plane& p, double sigma) {
  // Three passes of a box of width b have the variance 3 (b² − 1) / 12 = sigma².
  const int r = std::max(0, static_cast<int>(std::lround((std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0)));
  if (r == 0) return p;
  Plane out = p;
  for (int pass = 0; pass < 3; ++pass) out = box_pass(box_pass(out, r, true), r, false);
  return out;
}

}  // namespace gladewend
