#include "picture_feed.h"

#include <gtest/gtest.h>

#include <future>
#include <set>
#include <thread>
#include <vector>

#include "cycle.h"
#include "failure.h"

namespace gladewend {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr PlateFormat FORMAT{0, PixelOrder{16, 8, 0}};

// A picture of 2 × 2 pixels, named by its path: what the feed hands over is all that matters.
DecodedPlate tiny(const fs::path& path) {
  PlatePixels px{PixelBuffer(16, "test picture"), 2, 2, 8};
  return DecodedPlate{std::move(px), FORMAT, path, NormPoint{0.5, 0.5}};
}

PictureOrder in_name_order(std::vector<fs::path> names) {
  return PictureOrder([names] { return names; }, false, 0);
}

// Waits, with a generous bound, until `done` holds; the worker runs on its own.
template <class F>
bool eventually(F done) {
  for (int i = 0; i < 2000 && !done(); ++i) std::this_thread::sleep_for(5ms);
  return done();
}

// The ride's side of the hand-over: one frame every 1/30 s, the next picture taken at a cut
// when it is there; returns the frame times at which the picture changed, and to what.
struct Turn {
  double t;
  fs::path to;
};

// The next picture is decoded while the first rides, and comes in at the first cut's frame.
TEST(PictureFeed, TheNextPictureIsThereBeforeTheCutAndComesInAtIt) {
  std::atomic<int> decoded{0};
  PictureFeed feed("photos", in_name_order({"a.jpg", "b.jpg", "c.jpg"}),
                   [&](const fs::path& p, const std::atomic<bool>&) {
                     ++decoded;
                     return tiny(p);
                   },
                   [](const std::string&) {});
  auto first = feed.wait([] { return true; });
  ASSERT_TRUE(first);
  EXPECT_EQ(first->path, "a.jpg");
  ASSERT_TRUE(eventually([&] { return decoded >= 2; }));
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(decoded, 2);  // one ahead, no more: the ride's picture and the next are all there is
  CutWatch watch;
  std::vector<Turn> turns;
  for (int frame = 0; frame < 30 * 50; ++frame) {
    const double t = frame / 30.0;
    if (watch.crossed(t))
      if (auto next = feed.take()) turns.push_back({t, next->path});
  }
  ASSERT_EQ(turns.size(), 1u);
  EXPECT_DOUBLE_EQ(turns[0].t, 42.0);
  EXPECT_EQ(turns[0].to, "b.jpg");
}

// A decode that is still running at the cut leaves the picture as it is until the next cut;
// the frame at the cut does not wait for it.
TEST(PictureFeed, ASlowDecodeDelaysTheSwapToTheNextCut) {
  std::promise<void> gate;
  std::shared_future<void> open = gate.get_future().share();
  std::atomic<int> decoded{0};
  PictureFeed feed("photos", in_name_order({"a.jpg", "b_slow.jpg", "c.jpg"}),
                   [&, open](const fs::path& p, const std::atomic<bool>&) {
                     if (p == "b_slow.jpg") open.wait();
                     ++decoded;
                     return tiny(p);
                   },
                   [](const std::string&) {});
  ASSERT_TRUE(feed.wait([] { return true; }));
  CutWatch watch;
  std::vector<Turn> turns;
  for (int frame = 0; frame < 30 * 100; ++frame) {
    const double t = frame / 30.0;
    if (frame == 30 * 60) {  // the picture comes in 18 s after the first cut was missed
      gate.set_value();
      ASSERT_TRUE(eventually([&] { return decoded >= 2; }));
    }
    if (watch.crossed(t))
      if (auto next = feed.take()) turns.push_back({t, next->path});
  }
  ASSERT_EQ(turns.size(), 1u);
  EXPECT_NEAR(turns[0].t, 88.0, 1e-9);
  EXPECT_EQ(turns[0].to, "b_slow.jpg");
}

// A picture that cannot be read is named in one line and skipped, then and in later rounds.
TEST(PictureFeed, BrokenPicturesAreNamedOnceAndSkipped) {
  std::vector<std::string> lines;
  std::mutex lines_lock;
  PictureFeed feed("photos", in_name_order({"a.jpg", "broken.png", "c.jpg"}),
                   [](const fs::path& p, const std::atomic<bool>&) {
                     if (p == "broken.png") throw Failure("cannot read plate broken.png: not a PNG");
                     return tiny(p);
                   },
                   [&](const std::string& line) {
                     const std::lock_guard<std::mutex> hold(lines_lock);
                     lines.push_back(line);
                   });
  std::vector<fs::path> shown;
  for (int i = 0; i < 6; ++i) shown.push_back(feed.wait([] { return true; })->path);
  EXPECT_EQ(shown, (std::vector<fs::path>{"a.jpg", "c.jpg", "a.jpg", "c.jpg", "a.jpg", "c.jpg"}));
  const std::lock_guard<std::mutex> hold(lines_lock);
  EXPECT_EQ(lines, std::vector<std::string>{"cannot read plate broken.png: not a PNG"});
}

// A folder without a readable picture is refused at the start, with one line naming it.
TEST(PictureFeed, AFolderWithoutAReadablePictureIsRefused) {
  const std::vector<std::vector<fs::path>> folders = {{}, {"broken.jpg", "also.png"}};
  for (const auto& names : folders) {
    PictureFeed feed("/home/me/empty", in_name_order(names),
                     [](const fs::path& p, const std::atomic<bool>&) -> DecodedPlate {
                       throw Failure("cannot read plate " + p.string() + ": damaged");
                     },
                     [](const std::string&) {});
    try {
      feed.wait([] { return true; });
      FAIL() << "not refused";
    } catch (const Failure& f) {
      EXPECT_STREQ(f.what(), "no readable picture in folder /home/me/empty");
    }
  }
}

// Pictures added to the folder during a round come in the next round.
TEST(PictureFeed, PicturesAddedAreShownInTheNextRound) {
  std::mutex folder_lock;
  std::vector<fs::path> folder = {"a.jpg", "b.jpg"};
  PictureFeed feed("photos",
                   PictureOrder(
                       [&] {
                         const std::lock_guard<std::mutex> hold(folder_lock);
                         return folder;
                       },
                       false, 0),
                   [](const fs::path& p, const std::atomic<bool>&) { return tiny(p); }, [](const std::string&) {});
  EXPECT_EQ(feed.wait([] { return true; })->path, "a.jpg");
  {
    const std::lock_guard<std::mutex> hold(folder_lock);
    folder = {"a.jpg", "b.jpg", "new.jpg"};
  }
  std::set<fs::path> seen;
  for (int i = 0; i < 4; ++i) seen.insert(feed.wait([] { return true; })->path);
  EXPECT_TRUE(seen.count("new.jpg"));
}

}  // namespace
}  // namespace gladewend
