#pragma once
// What the tests that run the painter on files share: a fresh folder per test, removed
// afterwards, and the check every failing run must pass.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "run.h"
#include "temp_dir.h"

namespace painter {

class PainterFiles : public ::testing::Test {
 protected:
  gladewend::testing::TempDir tmp_;
  const std::filesystem::path& dir_ = tmp_.path();
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // The painter run with `args` fails: a non-zero status, and one line on standard error that
  // mentions `named`.
  static void expect_one_line_failure(const std::vector<std::string>& args, const std::string& named) {
    std::ostringstream out, err;
    EXPECT_NE(run(args, out, err), 0) << named;
    const std::string msg = err.str();
    EXPECT_NE(msg.find(named), std::string::npos) << msg;
    ASSERT_FALSE(msg.empty());
    EXPECT_EQ(msg.find('\n'), msg.size() - 1) << msg;
  }
};

}  // namespace painter
