/*
 * Hands argument lists to parse_options and examines the ParsedOptions that come back, without
 * painting anything. An empty error string stands for acceptance, a filled one for refusal.
 * Accepted lists are compared field by field, refused ones only by their message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options.h"

namespace painter {
namespace {

TEST(PainterOptions, DefaultsPaintTheFullSizePlate) {
  const ParsedOptions p = parse_options({});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.width, 2400);
  EXPECT_EQ(p.options.height, 1800);
  EXPECT_EQ(p.options.output, "plate.png");
}

TEST(PainterOptions, ReadsPathSizeAndSeed) {
  const ParsedOptions p = parse_options({"-o", "out/x.png", "--size", "160x120", "--seed", "9"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.output, "out/x.png");
  EXPECT_EQ(p.options.width, 160);
  EXPECT_EQ(p.options.height, 120);
  EXPECT_EQ(p.options.seed, 9u);
}

TEST(PainterOptions, StageChoosesHowFarToPaint) {
  EXPECT_EQ(parse_options({}).options.stage, Stage::PLATE);
  EXPECT_EQ(parse_options({"--stage", "scene"}).options.stage, Stage::SCENE);
  EXPECT_EQ(parse_options({"--stage", "plate"}).options.stage, Stage::PLATE);
}

TEST(PainterOptions, RefusesWhatItCannotUse) {
  // A readable beginning is not enough: 160x120px holds a whole size and is still refused for what
  // follows it. An option that ends the list without its value, such as a lone --size, is an error
  // too.
  const std::vector<std::vector<std::string>> bad = {
      {"--size", "160"},        {"--size", "160x"},   {"--size", "x120"},
      {"--size", "1x120"},      {"--size", "-5x10"},  {"--size", "20000x10"},
      {"--size", "160x120px"},  {"--size"},           {"-o"},
      {"--seed", "-1"},         {"--seed", "abc"},    {"--colour", "red"},
      {"--stage"},              {"--stage", "brush"}, {"--icon", "48", "--from", "p.png", "--stage", "scene"},
  };
  for (const auto& args : bad) {
    const ParsedOptions p = parse_options(args);
    // The second argument is printed only if there is one, since a list such as {"-o"} has no
    // args[1].
    EXPECT_NE(p.error, "") << args[0] << (args.size() > 1 ? " " + args[1] : "");
    EXPECT_EQ(p.error.find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace painter
