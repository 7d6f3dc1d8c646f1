#pragma once
// Tables of texts and what a reader makes of each (none for a text it refuses), one test per
// case, which messages name by the text, quoted.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace gladewend {

template <typename T>
struct TextCase {
  std::string text;
  std::optional<T> want;
};

template <typename T>
void PrintTo(const TextCase<T>& c, std::ostream* os) {
  *os << "'" << c.text << "'";
}

template <typename T>
class TextTable : public ::testing::TestWithParam<TextCase<T>> {};

}  // namespace gladewend

// The test FIXTURE.NAME: READ(text) is each case's want, for the cases that follow, each
// {text, want} with want a T or std::nullopt.
#define TEXT_TABLE(FIXTURE, NAME, T, READ, ...)                                             \
  using FIXTURE = ::gladewend::TextTable<T>;                                                \
  TEST_P(FIXTURE, NAME) { EXPECT_EQ(READ(GetParam().text), GetParam().want); }              \
  INSTANTIATE_TEST_SUITE_P(Table, FIXTURE,                                                  \
                           ::testing::ValuesIn(std::vector<::gladewend::TextCase<T>>{__VA_ARGS__}))
