// The smooth scaler against a double-precision evaluation of the same filter, on every
// instruction set this processor runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "scaler.h"
#include "scaler_testing.h"
#include "wash.h"

namespace gladewend {
namespace {

// One axis of the filter in real arithmetic: per output pixel, (source pixel, weight) pairs.
using AxisWeights = std::vector<std::vector<std::pair<int, double>>>;

// The span [off / den, (off + len) / den) of `src` source pixels resampled to m pixels.
AxisWeights reference_axis(int src, int den, int off, int len, int m) {
  AxisWeights axis(static_cast<std::size_t>(m));
  const double start = static_cast<double>(off) / den, length = static_cast<double>(len) / den;
  for (int i = 0; i < m; ++i) {
    auto& taps = axis[static_cast<std::size_t>(i)];
    if (len == m * den && off % den == 0) {
      taps.emplace_back(off / den + i, 1.0);
    } else if (length >= m) {  // box: the source interval under output pixel i
      const double a = start + i * length / m, b = start + (i + 1) * length / m;
      for (int j = static_cast<int>(std::floor(a)); j < b; ++j)
        taps.emplace_back(j, (std::min(b, j + 1.0) - std::max(a, static_cast<double>(j))) / (b - a));
    } else {  // linear, centres at half-integers, clamped to the outermost centres
      const double s = std::clamp(start + (i + 0.5) * length / m - 0.5, 0.0, src - 1.0);
      const int j = static_cast<int>(std::floor(s));
      const double f = s - j;
      taps.emplace_back(j, 1.0 - f);
      if (j + 1 < src) taps.emplace_back(j + 1, f);
    }
  }
  return axis;
}

struct Image {
  int width, height;
  std::vector<std::uint8_t> px;  // 4 bytes a pixel, rows packed
  std::uint8_t at(int x, int y, int c) const { return px[(static_cast<std::size_t>(y) * width + x) * 4 + c]; }
};

// The exact filter's value for every output byte, unrounded, for the part `window` of `src`.
std::vector<double> reference_scale(const Image& src, const SourceWindow& window, int dw, int dh) {
  const AxisWeights wx = reference_axis(src.width, window.den, window.x, window.w, dw),
                    wy = reference_axis(src.height, window.den, window.y, window.h, dh);
  std::vector<double> rows(static_cast<std::size_t>(src.height) * dw * 4, 0.0);
  for (int y = 0; y < src.height; ++y)
    for (int x = 0; x < dw; ++x)
      for (const auto& [j, w] : wx[static_cast<std::size_t>(x)])
        for (int c = 0; c < 4; ++c) rows[(static_cast<std::size_t>(y) * dw + x) * 4 + c] += w * src.at(j, y, c);
  std::vector<double> out(static_cast<std::size_t>(dh) * dw * 4, 0.0);
  for (int y = 0; y < dh; ++y)
    for (const auto& [j, w] : wy[static_cast<std::size_t>(y)])
      for (int i = 0; i < dw * 4; ++i)
        out[static_cast<std::size_t>(y) * dw * 4 + i] += w * rows[static_cast<std::size_t>(j) * dw * 4 + i];
  return out;
}

std::vector<double> reference_scale(const Image& src, int dw, int dh) {
  return reference_scale(src, SourceWindow{1, 0, 0, src.width, src.height}, dw, dh);
}

Image noise_image(int w, int h, unsigned seed) {
  Image img{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
  std::mt19937 rng(seed);
  for (auto& b : img.px) b = static_cast<std::uint8_t>(rng());
  return img;
}

// `img` placed at (left, top) in a larger plate whose other pixels alternate between 0 and 255
// (so any that leaks in shows), the plate ending exactly at the image's last byte when
// right = 0 and bottom = 0 (so reading past it is an out-of-bounds read).
struct Plate {
  std::vector<std::uint8_t> bytes;
  PixelRect rect;
};

Plate embed(const Image& img, int left, int top, int right, int bottom) {
  const int pw = left + img.width + right;
  const std::ptrdiff_t stride = std::ptrdiff_t{pw} * 4;
  const std::size_t size = static_cast<std::size_t>((top + img.height - 1) * stride + (left + img.width) * 4 +
                                                    (bottom > 0 ? (bottom - 1) * stride + right * 4 + left * 4 : 0));
  Plate plate;
  plate.bytes.resize(size);
  for (std::size_t i = 0; i < size; ++i) plate.bytes[i] = (i / 4 + i / static_cast<std::size_t>(stride)) % 2 ? 255 : 0;
  std::uint8_t* origin = plate.bytes.data() + top * stride + left * 4;
  for (int y = 0; y < img.height; ++y)
    std::copy_n(img.px.data() + static_cast<std::size_t>(y) * img.width * 4, img.width * 4, origin + y * stride);
  plate.rect = PixelRect{origin, img.width, img.height, stride};
  return plate;
}

// The target rows sit in a buffer with 12 guard bytes after each row, which must survive; the
// buffer ends exactly with the last row.
constexpr int GUARD = 12;
constexpr std::uint8_t GUARD_BYTE = 0xA5;

struct Target {
  std::vector<std::uint8_t> bytes;
  PixelTarget view;
  int lead;  // bytes before the first pixel: 1 puts every row off the 4-byte grid
  Target(int w, int h, int lead_bytes = 0) : lead(lead_bytes) {
    const std::ptrdiff_t stride = std::ptrdiff_t{w} * 4 + GUARD;
    bytes.assign(static_cast<std::size_t>(lead + (h - 1) * stride + w * 4), GUARD_BYTE);
    view = PixelTarget{bytes.data() + lead, w, h, stride};
  }
  std::uint8_t at(int x, int y, int c) const {
    return bytes[static_cast<std::size_t>(lead + y * view.stride + x * 4 + c)];
  }
  bool guards_intact() const {
    for (int g = 0; g < lead; ++g)
      if (bytes[static_cast<std::size_t>(g)] != GUARD_BYTE) return false;
    for (int y = 0; y + 1 < view.height; ++y)
      for (int g = 0; g < GUARD; ++g)
        if (bytes[static_cast<std::size_t>(lead + y * view.stride + view.width * 4 + g)] != GUARD_BYTE) return false;
    return true;
  }
};

struct Errors {
  double worst = 0, mean = 0;  // of output − exact value
};

Errors compare(const Target& out, const std::vector<double>& exact) {
  Errors e;
  const int w = out.view.width;
  for (int y = 0; y < out.view.height; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) {
        const double d = out.at(x, y, c) - exact[(static_cast<std::size_t>(y) * w + x) * 4 + c];
        e.worst = std::max(e.worst, std::abs(d));
        e.mean += d;
      }
  e.mean /= static_cast<double>(exact.size());
  return e;
}

struct Sizes {
  int sw, sh, dw, dh;
  const char* what;
};

const Sizes SIZES[] = {
    {97, 61, 40, 23, "shrink both, up to 4 source pixels an output"},
    {301, 203, 256, 170, "shrink both by about 1.18"},
    {1951, 21, 1920, 20, "shrink just under 2%: a few outputs touch 3 pixels"},
    {240, 135, 128, 72, "shrink by 1.875, the widest vector windows"},
    {2400, 5, 1100, 3, "shrink by 2.18"},
    {2400, 4, 640, 2, "shrink by 3.75, five source pixels an output"},
    {640, 90, 7, 3, "deep shrink, long footprints"},
    {90, 200, 60, 14, "shrink down by 14.3: 16 rows an output, the most the vector rows mix"},
    {51, 37, 130, 101, "grow both"},
    {240, 135, 384, 216, "grow both by 1.6"},
    {700, 500, 1100, 1000, "grow to a frame of more than 4 MB"},
    {123, 45, 77, 90, "shrink across, grow down"},
    {40, 120, 97, 33, "grow across, shrink down"},
    {33, 17, 33, 40, "equal across, grow down"},
    {64, 64, 19, 64, "shrink across, equal down"},
    {3, 5, 200, 150, "tiny source"},
    {2, 2, 1, 1, "two by two to one pixel"},
    {1, 1, 5, 4, "one pixel spread"},
    {17, 1, 4, 3, "one source row"},
    {1, 30, 6, 7, "one source column"},
    {50, 3, 1, 5, "one output column"},
};

std::string label(const Sizes& s, const std::string& isa) {
  return std::to_string(s.sw) + "x" + std::to_string(s.sh) + " -> " + std::to_string(s.dw) + "x" +
         std::to_string(s.dh) + " (" + s.what + ") on " + isa;
}

class ScalerOnEachIsa : public ::testing::TestWithParam<std::string> {
 protected:
  SmoothScaler scaler;
  void SetUp() override { ASSERT_TRUE(ScalerInstructionSet::pin(scaler, GetParam())); }
};

// One scaler runs the whole table, so tables kept from an earlier size that are not rebuilt show.
TEST_P(ScalerOnEachIsa, StaysWithinOneOfTheExactFilterWithoutReadingOutsideTheCrop) {
  unsigned seed = 1;
  for (const Sizes& s : SIZES) {
    for (const int margin : {0, 3}) {
      SCOPED_TRACE(label(s, GetParam()) + (margin ? " inside a plate" : " at the plate's end"));
      const Image img = noise_image(s.sw, s.sh, ++seed);
      const Plate plate = embed(img, 5, 2, margin, margin);
      Target out(s.dw, s.dh);
      scaler.scale(plate.rect, out.view);
      EXPECT_LE(compare(out, reference_scale(img, s.dw, s.dh)).worst, 1.0) << ScalerInstructionSet::kernels(scaler);
      EXPECT_TRUE(out.guards_intact());
    }
  }
}

// Windows finer than the source's pixels, as the reduced copies of a plate give them: the same
// bound against the exact filter over that window, and no read outside the source rectangle.
TEST_P(ScalerOnEachIsa, WindowsInsidePixelsStayWithinOneOfTheExactFilter) {
  const struct {
    int sw, sh;
    SourceWindow window;
    int dw, dh;
    const char* what;
  } cases[] = {
      {60, 40, {4, 3, 5, 200, 130}, 40, 25, "a second level's window, shrink by 1.25"},
      {301, 203, {2, 1, 3, 590, 400}, 150, 100, "a first level's window, shrink by 1.97"},
      {1200, 20, {2, 1, 1, 2397, 38}, 640, 10, "a long row, shrink by 1.87: the widest vector windows"},
      {600, 12, {4, 3, 2, 2395, 44}, 320, 6, "a second level's long row, shrink by 1.87"},
      {700, 9, {8, 7, 5, 5577, 60}, 320, 3, "a third level, shrink by 2.18 across and 2.5 down"},
      {40, 30, {8, 5, 7, 300, 200}, 50, 30, "grow from inside pixels"},
      {20, 20, {3, 1, 2, 57, 57}, 19, 19, "equal length off the pixel grid"},
      {20, 20, {3, 3, 6, 54, 51}, 18, 17, "equal length on the pixel grid: a copy of a part"},
      {10, 10, {5, 0, 0, 50, 50}, 3, 3, "the whole rectangle on a finer grid"},
  };
  unsigned seed = 40;
  for (const auto& c : cases) {
    const Image img = noise_image(c.sw, c.sh, ++seed);
    const Plate plate = embed(img, 2, 1, 0, 0);
    SCOPED_TRACE(std::string(c.what) + " on " + GetParam());
    Target out(c.dw, c.dh);
    scaler.scale(plate.rect, c.window, out.view);
    EXPECT_LE(compare(out, reference_scale(img, c.window, c.dw, c.dh)).worst, 1.0)
        << ScalerInstructionSet::kernels(scaler);
    EXPECT_TRUE(out.guards_intact());
  }
}

// A crop whose height alone changed keeps the columns laid out for its width; they must be the
// ones a fresh scaler lays out, for every padding and on every path.
TEST_P(ScalerOnEachIsa, ANewHeightAloneGivesWhatAFreshScalerGives) {
  const Image img = noise_image(480, 300, 61);
  const Plate plate = embed(img, 0, 0, 0, 0);
  for (const int padding : {-1, 3}) {
    scaler.set_padding(padding);
    for (const auto& [sh, dh] : {std::pair{270, 216}, {271, 216}, {271, 217}, {290, 100}, {200, 400}}) {
      SCOPED_TRACE("480x" + std::to_string(sh) + " -> 384x" + std::to_string(dh) + ", padding " +
                   std::to_string(padding) + " on " + GetParam());
      const PixelRect src{plate.rect.data, 480, sh, plate.rect.stride};
      Target kept(384, dh), fresh(384, dh);
      scaler.scale(src, kept.view);
      SmoothScaler other;
      ASSERT_TRUE(ScalerInstructionSet::pin(other, GetParam()));
      other.set_padding(padding);
      other.scale(src, fresh.view);
      EXPECT_EQ(kept.bytes, fresh.bytes) << ScalerInstructionSet::kernels(scaler);
    }
  }
}

TEST_P(ScalerOnEachIsa, ConstantInConstantOut) {
  for (const Sizes& s : SIZES) {
    for (const int v : {0, 1, 37, 127, 128, 254, 255}) {
      SCOPED_TRACE(label(s, GetParam()) + ", value " + std::to_string(v));
      Image img{s.sw, s.sh, {}};
      for (int i = 0; i < s.sw * s.sh; ++i)  // a different constant in each channel
        img.px.insert(img.px.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(255 - v),
                                     static_cast<std::uint8_t>(v / 2), static_cast<std::uint8_t>(v | 1)});
      const Plate plate = embed(img, 1, 1, 1, 1);
      Target out(s.dw, s.dh);
      scaler.scale(plate.rect, out.view);
      int wrong = 0;
      for (int y = 0; y < s.dh; ++y)
        for (int x = 0; x < s.dw; ++x)
          for (int c = 0; c < 4; ++c) wrong += out.at(x, y, c) != img.px[static_cast<std::size_t>(c)];
      EXPECT_EQ(wrong, 0) << ScalerInstructionSet::kernels(scaler);
    }
  }
}

// Rounding down anywhere would pull the average output below the exact one by up to half a
// level; rounding to nearest keeps it centred.
TEST_P(ScalerOnEachIsa, IsUnbiasedOnAverage) {
  const Sizes cases[] = {{480, 270, 384, 216, ""}, {390, 219, 384, 216, ""}, {480, 270, 256, 144, ""},
                         {480, 270, 768, 432, ""}};
  for (const Sizes& s : cases) {
    SCOPED_TRACE(label(s, GetParam()));
    const Image img = noise_image(s.sw, s.sh, 99);
    const Plate plate = embed(img, 0, 0, 0, 0);
    Target out(s.dw, s.dh);
    scaler.scale(plate.rect, out.view);
    EXPECT_NEAR(compare(out, reference_scale(img, s.dw, s.dh)).mean, 0.0, 0.02);
  }
}

TEST_P(ScalerOnEachIsa, EqualSizesCopyExactly) {
  const Image img = noise_image(29, 13, 7);
  const Plate plate = embed(img, 4, 4, 4, 4);
  Target out(29, 13);
  scaler.scale(plate.rect, out.view);
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 29; ++x)
      for (int c = 0; c < 4; ++c) ASSERT_EQ(out.at(x, y, c), img.at(x, y, c)) << x << "," << y;
  EXPECT_TRUE(out.guards_intact());
}

TEST_P(ScalerOnEachIsa, EmptySourceOrTargetLeavesTheTargetAlone) {
  const Image img = noise_image(8, 8, 3);
  const Plate plate = embed(img, 0, 0, 0, 0);
  Target out(4, 4);
  const auto before = out.bytes;
  for (const PixelRect src : {PixelRect{plate.rect.data, 0, 8, plate.rect.stride},
                              PixelRect{plate.rect.data, 8, 0, plate.rect.stride},
                              PixelRect{nullptr, 8, 8, plate.rect.stride}})
    scaler.scale(src, out.view);
  scaler.scale(plate.rect, PixelTarget{out.view.data, 4, 0, out.view.stride});
  // Windows that are empty or reach outside the source.
  for (const SourceWindow window : {SourceWindow{0, 0, 0, 8, 8}, SourceWindow{2, -1, 0, 8, 8}, SourceWindow{2, 1, 0, 16, 8},
                                    SourceWindow{2, 0, 9, 8, 8}, SourceWindow{2, 0, 0, 0, 8}, SourceWindow{1, 0, 0, 8, -1}})
    scaler.scale(plate.rect, window, out.view);
  EXPECT_EQ(out.bytes, before);
}

// The wash is applied while the rows are written, by each kernel in its own registers; it must
// give exactly the plain frame washed afterwards, so every byte stays within 1/2 of the blend
// over the picture. Alpha 0 leaves the picture as it is.
TEST_P(ScalerOnEachIsa, WashesAsItWritesExactlyAsBlendingTheFrameAfterwards) {
  const Sizes cases[] = {
      {301, 203, 256, 170, "shrink both"},
      {240, 135, 128, 72, "shrink by 1.875: rows mixed before columns where a kernel does that"},
      {1951, 21, 1920, 20, "shrink just under 2%"},
      {640, 90, 7, 3, "deep shrink, long footprints"},
      {240, 135, 384, 216, "grow both"},
      {700, 500, 1100, 1000, "grow to a frame of more than 4 MB"},
      {29, 13, 29, 13, "equal sizes: copied"},
  };
  const std::uint8_t color[4] = {205, 241, 255, 9};
  std::uint32_t color_pixel;
  std::memcpy(&color_pixel, color, 4);
  for (const Sizes& s : cases) {
    const Image img = noise_image(s.sw, s.sh, 17);
    const Plate plate = embed(img, 3, 1, 2, 0);
    Target plain(s.dw, s.dh);
    scaler.scale(plate.rect, plain.view);
    // A target off the 4-byte grid too: the kernels' wash must follow the channels, not the
    // alignment of the stores.
    for (const auto& [opacity, lead] : {std::pair{0, 0}, {1, 0}, {57, 1}, {150, 0}, {255, 1}}) {
      SCOPED_TRACE(label(s, GetParam()) + ", opacity " + std::to_string(opacity) + ", target at +" + std::to_string(lead));
      Target washed(s.dw, s.dh, lead), after = plain;
      after.view.data = after.bytes.data();
      const Wash wash{{color[0], color[1], color[2], color[3]}, opacity};
      scaler.scale(plate.rect, washed.view, &wash);
      apply_wash(PixelTarget{after.view.data, s.dw, s.dh, after.view.stride}, color_pixel, opacity);
      EXPECT_TRUE(washed.guards_intact());
      int differ = 0;
      double worst = 0;
      for (int y = 0; y < s.dh; ++y)
        for (int x = 0; x < s.dw; ++x)
          for (int c = 0; c < 4; ++c) {
            differ += washed.at(x, y, c) != after.at(x, y, c);
            const double exact = (opacity * color[c] + (255.0 - opacity) * plain.at(x, y, c)) / 255;
            worst = std::max(worst, std::abs(washed.at(x, y, c) - exact));
          }
      EXPECT_EQ(differ, 0) << ScalerInstructionSet::kernels(scaler);
      EXPECT_LE(worst, 0.5);
    }
  }
}

// Declared padding may be left out of the work, but the color bytes must come out exactly as
// when all four bytes are scaled, washed or not, with the padding first or last in the pixel.
TEST_P(ScalerOnEachIsa, ScalesTheColorBytesAloneExactlyAsAllFour) {
  const std::uint8_t color[4] = {205, 241, 255, 9};
  for (const Sizes& s : SIZES) {
    const Image img = noise_image(s.sw, s.sh, 23);
    const Plate plate = embed(img, 2, 1, 1, 0);
    for (const int opacity : {0, 150}) {
      const Wash wash{{color[0], color[1], color[2], color[3]}, opacity};
      Target all(s.dw, s.dh);
      scaler.set_padding(-1);
      scaler.scale(plate.rect, all.view, &wash);
      for (const int padding : {0, 3}) {
        SCOPED_TRACE(label(s, GetParam()) + ", opacity " + std::to_string(opacity) + ", padding byte " +
                     std::to_string(padding));
        Target out(s.dw, s.dh);
        scaler.set_padding(padding);
        scaler.scale(plate.rect, out.view, &wash);
        int differ = 0;
        for (int y = 0; y < s.dh; ++y)
          for (int x = 0; x < s.dw; ++x)
            for (int c = 0; c < 4; ++c) differ += c != padding && out.at(x, y, c) != all.at(x, y, c);
        EXPECT_EQ(differ, 0) << ScalerInstructionSet::kernels(scaler);
        EXPECT_TRUE(out.guards_intact());
      }
    }
  }
}

// A listed instruction set that the build left out would quietly run another one's kernels.
TEST_P(ScalerOnEachIsa, RunsThePinnedInstructionSetsOwnKernels) {
  const Image img = noise_image(2400, 4, 5);
  const Plate plate = embed(img, 0, 0, 0, 0);
  Target out(1920, 3);
  scaler.scale(plate.rect, out.view);
  const std::string kernels = ScalerInstructionSet::kernels(scaler);
  EXPECT_EQ(kernels.rfind(GetParam() + " ", 0), 0u) << kernels;
}

INSTANTIATE_TEST_SUITE_P(Scaler, ScalerOnEachIsa, ::testing::ValuesIn(ScalerInstructionSet::available()),
                         [](const auto& info) { return info.param; });

// The frame the saver draws most, its plate's fourth byte padding or not: without this the
// fast kernels could be passed over unseen.
TEST(Scaler, TheSaversFrameRunsOnTheWidestKernels) {
  const std::string widest = ScalerInstructionSet::available().back();
  if (widest == "portable") GTEST_SKIP() << "no vector kernels on this processor";
  const Image img = noise_image(2400, 12, 5);
  const Plate plate = embed(img, 0, 0, 0, 0);
  Target out(1920, 9);
  const std::string two_passes = widest + " columns + " + widest + " rows";
  const struct {
    int padding;
    std::string kernels;
  } cases[] = {
      {-1, two_passes},
      {3, widest == "avx512" ? "avx512 one pass, three channels" : two_passes},
      {0, widest == "avx512" ? "avx512 one pass, three channels" : two_passes},
      {4, two_passes},  // no such byte: all four scaled
  };
  for (const auto& c : cases) {
    SmoothScaler scaler;
    scaler.set_padding(c.padding);
    scaler.scale(plate.rect, out.view);
    EXPECT_EQ(ScalerInstructionSet::kernels(scaler), c.kernels) << "padding byte " << c.padding;
  }
}

TEST(Scaler, RefusesToPinAnUnknownInstructionSet) {
  SmoothScaler scaler;
  EXPECT_FALSE(ScalerInstructionSet::pin(scaler, "sse9"));
}

}  // namespace
}  // namespace gladewend
