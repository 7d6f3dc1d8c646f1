#pragma once
// Tables of cases that carry their own `name`: one test per case, named by it in test names and
// in messages. NAMED_TABLE(FIXTURE, CASE) makes the fixture of a TEST_P; NAMED_CASES(FIXTURE,
// CASE, cases...) runs that test on each case that follows, braced.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace gladewend {

struct CaseName {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return info.param.name;
  }
};

}  // namespace gladewend

#define NAMED_TABLE(FIXTURE, CASE)                                 \
  [[maybe_unused]] void PrintTo(const CASE& c, std::ostream* os) { \
    *os << c.name;                                                 \
  }                                                                \
  class FIXTURE : public ::testing::TestWithParam<CASE> {}

#define NAMED_CASES(FIXTURE, CASE, ...)                                                        \
  INSTANTIATE_TEST_SUITE_P(Table, FIXTURE, ::testing::ValuesIn(std::vector<CASE>{__VA_ARGS__}), \
                           ::gladewend::CaseName())
