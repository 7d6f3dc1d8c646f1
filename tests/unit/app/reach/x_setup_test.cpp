/*
 * Checks both directions of the X11 connection setup: the request built from a key's name and
 * data, and the reading of the first eight bytes of the answer. Expected 16-bit fields are spelled
 * byte by byte in the host's order, so the same expectations hold on little-endian and big-endian
 * machines.
 */
#include "x_setup.h"

#include <gtest/gtest.h>

#include <bit>

namespace gladewend {
namespace {

const std::uint8_t ORDER = std::endian::native == std::endian::little ? 'l' : 'B';

// lo is the byte at the lower address, not the low-order one: for 100 it gives 100 on a
// little-endian host and 0 on a big-endian one.
std::uint8_t lo(int v) { return std::endian::native == std::endian::little ? v & 0xff : v >> 8; }
std::uint8_t hi(int v) { return std::endian::native == std::endian::little ? v >> 8 : v & 0xff; }

TEST(XSetupRequest, WithoutAKey) {
  EXPECT_EQ(x_setup_request("", ""),
            (std::vector<std::uint8_t>{ORDER, 0, lo(11), hi(11), 0, 0, 0, 0, 0, 0, 0, 0}));
}

// The 12-byte header is followed by the 18-character name padded to 20, so the data starts at 32;
// its 16 bytes need no padding.
TEST(XSetupRequest, KeyNameAndDataEachPaddedToFourBytes) {
  const std::vector<std::uint8_t> r = x_setup_request("MIT-MAGIC-COOKIE-1", std::string(16, '\x7f'));
  ASSERT_EQ(r.size(), 12u + 20u + 16u);
  EXPECT_EQ(r[6], lo(18));
  EXPECT_EQ(r[8], lo(16));
  EXPECT_EQ(std::string(r.begin() + 12, r.begin() + 30), "MIT-MAGIC-COOKIE-1");
  EXPECT_EQ(r[30], 0);
  EXPECT_EQ(r[31], 0);
  EXPECT_EQ(r[32], 0x7f);
}

struct AnswerCase {
  std::uint8_t head[8];
  bool valid;
  XSetupAnswer::Status status;
  std::size_t reason_length, rest;
};

class XSetupAnswerTable : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(XSetupAnswerTable, FirstBytes) {
  const AnswerCase& c = GetParam();
  const auto a = read_x_setup_answer(c.head);
  ASSERT_EQ(a.has_value(), c.valid);
  if (!a) return;
  EXPECT_EQ(a->status, c.status);
  EXPECT_EQ(a->reason_length, c.reason_length);
  EXPECT_EQ(a->rest, c.rest);
}

using S = XSetupAnswer::Status;
// The last two bytes count four-byte units, so 100 becomes a rest of 400 bytes. A refusal takes
// its reason length from the second byte, 22 within the padded 24.
INSTANTIATE_TEST_SUITE_P(
    Table, XSetupAnswerTable,
    ::testing::Values(AnswerCase{{1, 0, lo(11), hi(11), 0, 0, lo(100), hi(100)}, true, S::Accepted, 0, 400},
                      AnswerCase{{0, 22, lo(11), hi(11), 0, 0, lo(6), hi(6)}, true, S::Refused, 22, 24},
                      AnswerCase{{2, 0, 0, 0, 0, 0, lo(3), hi(3)}, true, S::Authenticate, 12, 12},
                      AnswerCase{{1, 0, lo(12), hi(12), 0, 0, 0, 0}, false, S::Accepted, 0, 0},  // another protocol
                      AnswerCase{{'H', 'T', 'T', 'P', '/', '1', '.', '1'}, false, S::Accepted, 0, 0}));

}  // namespace
}  // namespace gladewend
