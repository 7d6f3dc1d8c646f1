#include "vanishing_point.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <numbers>
#include <vector>

namespace gladewend {

namespace {

// An edge element: a point of the reduced picture and the direction of the line through it.
struct Edge {
  float x, y;    // reduced pixels
  float dx, dy;  // unit direction along the edge
  float weight;  // gradient strength times how straight the edge is around it
};

// Edges within this angle of level or of upright are left out: in a picture taken level the
// uprights (trunks, posts, walls' corners) and the level lines across the view are parallel to
// the picture and meet nowhere in it.
constexpr double SQUARE_TOLERANCE = 7.0 * std::numbers::pi / 180.0;  // radians
constexpr double STRAIGHT_TOLERANCE = 12.0 * std::numbers::pi / 180.0;  // radians of bend along a stretch
constexpr float MIN_COHERENCE = 0.55f;  // 0 for texture that points every way, 1 for one line
constexpr float MIN_GRADIENT = 0.03f;   // luma per reduced pixel: weaker edges are grain
constexpr double STRONG_SHARE = 0.3;    // the strongest share of the pixels may be edges
// A line does not vote near its own edge, which would make every busy patch a meeting point;
// fraction of the picture's diagonal.
constexpr double NEAR_SHARE = 0.03;
constexpr double LINE_TOLERANCE = 0.012;  // a line meets the point within this share of the diagonal
constexpr double MIN_SUPPORT = 0.2;       // share of the edges' weight that must meet there
// Lines of one direction do not converge: a second direction, at least GROUP_APART bins from
// the first, must carry this share of all the edges' weight.
constexpr double MIN_SECOND = 0.04;
constexpr int DIRECTION_BINS = 36;  // over a half turn: 5° each
constexpr int GROUP_WIDTH = 1;      // bins on each side of a direction's own
constexpr int GROUP_APART = 3;      // bins: 15°
constexpr float PEAK_SHARE = 0.25f;  // peaks weaker than this share of the strongest are not judged
constexpr int PEAK_RADIUS = 2;       // reduced pixels a peak must top on every side
constexpr std::size_t MAX_PEAKS = 24;
// Edge elements through the point, as a share of the reduced picture's pixels: the tangents of
// a round subject or the two slopes of a small roof meet too, but along a few short stretches.
constexpr double MIN_SUPPORTERS = 0.006;

std::vector<Edge> oblique_edges(const FocusImage& img) {
  const int w = img.w(), h = img.h();
  // The color structure tensor: the three channels' gradients summed, so that a boundary
  // between colors of one brightness (a grey road through green grass) is an edge too.
  Plane jxx(w, h), jxy(w, h), jyy(w, h), mag(w, h);
  for (const Plane* channel : {&img.r, &img.g, &img.b}) {
    const Plane l = blurred(*channel, 1.0);
    for (int y = 1; y + 1 < h; ++y)
      for (int x = 1; x + 1 < w; ++x) {
        const float gx = ((l.at(x + 1, y - 1) + 2 * l.at(x + 1, y) + l.at(x + 1, y + 1)) -
                          (l.at(x - 1, y - 1) + 2 * l.at(x - 1, y) + l.at(x - 1, y + 1))) / 8;
        const float gy = ((l.at(x - 1, y + 1) + 2 * l.at(x, y + 1) + l.at(x + 1, y + 1)) -
                          (l.at(x - 1, y - 1) + 2 * l.at(x, y - 1) + l.at(x + 1, y - 1))) / 8;
        jxx.at(x, y) += gx * gx;
        jxy.at(x, y) += gx * gy;
        jyy.at(x, y) += gy * gy;
      }
  }
  for (std::size_t i = 0; i < mag.v.size(); ++i) mag.v[i] = std::sqrt(jxx.v[i] + jyy.v[i]);
  // The structure tensor over a small neighbourhood gives the edge's direction and straightness.
  jxx = blurred(jxx, 1.5);
  jxy = blurred(jxy, 1.5);
  jyy = blurred(jyy, 1.5);

  std::vector<float> sorted = mag.v;
  const std::size_t k = static_cast<std::size_t>(static_cast<double>(sorted.size()) * (1.0 - STRONG_SHARE));
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(k), sorted.end());
  const float threshold = std::max(MIN_GRADIENT, sorted[k]);

  // Every strong, straight-looking element, its direction kept per pixel.
  std::vector<Edge> candidates;
  std::vector<int> at(static_cast<std::size_t>(w) * h, -1);
  for (int y = 2; y + 2 < h; ++y)
    for (int x = 2; x + 2 < w; ++x) {
      if (mag.at(x, y) <= threshold) continue;
      const double a = jxx.at(x, y), b = jxy.at(x, y), c = jyy.at(x, y);
      const double trace = a + c;
      if (trace <= 0) continue;
      const double coherence = std::sqrt((a - c) * (a - c) + 4 * b * b) / trace;
      if (coherence < MIN_COHERENCE) continue;
      // The gradient's dominant direction; the edge runs across it.
      const double phi = 0.5 * std::atan2(2 * b, a - c);
      at[static_cast<std::size_t>(y) * w + x] = static_cast<int>(candidates.size());
      candidates.push_back(Edge{static_cast<float>(x), static_cast<float>(y), static_cast<float>(-std::sin(phi)),
                                static_cast<float>(std::cos(phi)), static_cast<float>(mag.at(x, y) * coherence)});
    }

  // Only elements of a straight stretch vote: most of the points a few pixels along the
  // element's direction must be elements of about the same direction. Corners, where a trunk
  // crosses the horizon, and the ragged edges of leaves and grass, meet nowhere.
  const double level = std::sin(SQUARE_TOLERANCE);
  const double bend = std::sin(STRAIGHT_TOLERANCE);
  std::vector<Edge> edges;
  for (const Edge& e : candidates) {
    if (std::abs(e.dy) < level || std::abs(e.dx) < level) continue;
    int along = 0;
    for (const int k : {-3, -2, 2, 3}) {
      const int x = static_cast<int>(std::lround(e.x + k * e.dx)), y = static_cast<int>(std::lround(e.y + k * e.dy));
      if (x < 0 || y < 0 || x >= w || y >= h) continue;
      const int j = at[static_cast<std::size_t>(y) * w + x];
      if (j >= 0 && std::abs(e.dx * candidates[j].dy - e.dy * candidates[j].dx) < bend) ++along;
    }
    if (along >= 3) edges.push_back(e);
  }
  return edges;
}

// Every edge adds its weight to each cell its line crosses, away from the edge itself.
Plane votes(const std::vector<Edge>& edges, int w, int h, double near) {
  Plane acc(w, h);
  const double near2 = near * near;
  for (const Edge& e : edges) {
    // Unit steps along the line's longer axis visit each column or row it crosses once.
    const double step = 1.0 / std::max(std::abs(e.dx), std::abs(e.dy));
    for (int dir = -1; dir <= 1; dir += 2) {
      for (double s = step;; s += step) {
        const double px = e.x + dir * s * e.dx, py = e.y + dir * s * e.dy;
        const int ix = static_cast<int>(std::lround(px)), iy = static_cast<int>(std::lround(py));
        if (ix < 0 || iy < 0 || ix >= w || iy >= h) break;
        if (s * s < near2) continue;
        acc.at(ix, iy) += e.weight;
      }
    }
  }
  return acc;
}

// How the edges meet at one point.
struct Meeting {
  double x, y;     // their least-squares meeting point, reduced pixels
  double support;  // share of all the edges' weight whose lines pass close by
  double second;   // share of all the edges' weight in the second direction among those lines
  int supporters;
  double score() const { return std::sqrt(support * second); }
};

// The weight of the strongest direction, and of the strongest one at least GROUP_APART from it,
// each summed over a window of GROUP_WIDTH bins, directions taken modulo a half turn.
std::pair<double, double> two_directions(const std::array<double, DIRECTION_BINS>& bins) {
  auto group = [&](int centre) {
    double sum = 0;
    for (int k = -GROUP_WIDTH; k <= GROUP_WIDTH; ++k) sum += bins[(centre + k + DIRECTION_BINS) % DIRECTION_BINS];
    return sum;
  };
  int first = 0;
  for (int b = 1; b < DIRECTION_BINS; ++b)
    if (group(b) > group(first)) first = b;
  double second = 0;
  for (int b = 0; b < DIRECTION_BINS; ++b) {
    const int apart = std::min((b - first + DIRECTION_BINS) % DIRECTION_BINS, (first - b + DIRECTION_BINS) % DIRECTION_BINS);
    if (apart >= GROUP_APART) second = std::max(second, group(b));
  }
  return {group(first), second};
}

Meeting meeting_at(const std::vector<Edge>& edges, double x, double y, double near, double tolerance) {
  double total = 0, support = 0;
  std::array<double, DIRECTION_BINS> bins{};
  double a11 = 0, a12 = 0, a22 = 0, b1 = 0, b2 = 0;
  int count = 0;
  for (const Edge& e : edges) {
    total += e.weight;
    const double vx = x - e.x, vy = y - e.y;
    if (vx * vx + vy * vy < near * near) continue;
    // The point's distance from the edge's line.
    if (std::abs(vx * e.dy - vy * e.dx) > tolerance) continue;
    support += e.weight;
    ++count;
    const double angle = std::atan2(e.dy, e.dx) + std::numbers::pi;  // 0 to 2π
    bins[static_cast<int>(angle / std::numbers::pi * DIRECTION_BINS) % DIRECTION_BINS] += e.weight;
    // Normal equations of the point nearest to every supporting line.
    const double nx = -e.dy, ny = e.dx, c = nx * e.x + ny * e.y;
    a11 += e.weight * nx * nx;
    a12 += e.weight * nx * ny;
    a22 += e.weight * ny * ny;
    b1 += e.weight * nx * c;
    b2 += e.weight * ny * c;
  }
  Meeting m{x, y, 0, 0, count};
  if (support <= 0) return m;
  m.support = support / total;
  m.second = two_directions(bins).second / total;
  const double det = a11 * a22 - a12 * a12;
  if (det > 1e-9 * support * support) {
    m.x = (a22 * b1 - a12 * b2) / det;
    m.y = (a11 * b2 - a12 * b1) / det;
  }
  return m;
}

// The strongest local peaks of the votes, strongest first.
std::vector<int> peaks(const Plane& acc) {
  const float top = *std::max_element(acc.v.begin(), acc.v.end());
  std::vector<int> found;
  for (int y = 0; y < acc.h; ++y)
    for (int x = 0; x < acc.w; ++x) {
      const float v = acc.at(x, y);
      if (v < PEAK_SHARE * top || v <= 0) continue;
      bool highest = true;
      for (int dy = -PEAK_RADIUS; dy <= PEAK_RADIUS && highest; ++dy)
        for (int dx = -PEAK_RADIUS; dx <= PEAK_RADIUS; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if ((dx || dy) && nx >= 0 && ny >= 0 && nx < acc.w && ny < acc.h && acc.at(nx, ny) > v) {
            highest = false;
            break;
          }
        }
      if (highest) found.push_back(y * acc.w + x);
    }
  std::sort(found.begin(), found.end(), [&](int a, int b) { return acc.v[a] > acc.v[b]; });
  if (found.size() > MAX_PEAKS) found.resize(MAX_PEAKS);
  return found;
}

}  // namespace

std::optional<VanishingPoint> find_vanishing_point(const FocusImage& img) {
  const int w = img.w(), h = img.h();
  if (w < 16 || h < 16) return std::nullopt;
  const std::vector<Edge> edges = oblique_edges(img);
  const double least = MIN_SUPPORTERS * w * h;
  if (static_cast<double>(edges.size()) < least) return std::nullopt;
  const double diag = std::hypot(w, h);
  const double near = NEAR_SHARE * diag;
  const double tolerance = std::max(1.5, LINE_TOLERANCE * diag);
  // A long single line makes a ridge of votes; where lines of two directions cross is what
  // counts, so each of the strongest peaks is judged by the two directions meeting there.
  std::optional<Meeting> best;
  for (const int i : peaks(blurred(votes(edges, w, h, near), 1.5))) {
    Meeting m = meeting_at(edges, i % w, i / w, near, tolerance);
    // Once more around the least-squares point, which is sharper than the cell of the peak.
    if (m.x >= 0 && m.y >= 0 && m.x <= w - 1 && m.y <= h - 1) {
      const Meeting refined = meeting_at(edges, m.x, m.y, near, tolerance);
      if (refined.score() >= m.score()) m = refined;
    }
    if (m.x < 0 || m.y < 0 || m.x > w - 1 || m.y > h - 1) continue;
    if (!best || m.score() > best->score()) best = m;
  }
  if (!best || best->support < MIN_SUPPORT || best->second < MIN_SECOND || best->supporters < least)
    return std::nullopt;
  const NormPoint at{std::clamp((best->x + 0.5) / w, 0.0, 1.0), std::clamp((best->y + 0.5) / h, 0.0, 1.0)};
  return VanishingPoint{at, best->support, best->second};
}

}  // namespace gladewend
