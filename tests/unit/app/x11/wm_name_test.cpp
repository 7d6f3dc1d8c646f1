#include "wm_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "text_cases.h"

namespace gladewend {
namespace {

WmNameText string_of(std::string bytes) { return {false, std::move(bytes)}; }
WmNameText compound_of(std::string bytes) { return {true, std::move(bytes)}; }

TEXT_TABLE(WmNames, StringForLatin1CompoundTextBeyond, WmNameText, wm_name_text,
           {"", string_of("")},
           {"Gladewend", string_of("Gladewend")},
           {"Caf\u00e9 \u00a0\u00ff", string_of("Caf\xe9 \xa0\xff")},  // Latin-1: one byte each
           // The caption: only the em dash leaves Latin-1.
           {"Glade Wend \u2014 583 Software", compound_of("Glade Wend \x1b%G\xe2\x80\x94\x1b%@ 583 Software")},
           // Runs beyond Latin-1 share one segment; Latin-1 in between ends it.
           {"\u2014\U0001F40E", compound_of("\x1b%G\xe2\x80\x94\xf0\x9f\x90\x8e\x1b%@")},
           {"\u2014\u00e9\u2014", compound_of("\x1b%G\xe2\x80\x94\x1b%@\xe9\x1b%G\xe2\x80\x94\x1b%@")},
           // Not UTF-8: a lone continuation byte, a cut sequence, an overlong one, a surrogate,
           // beyond U+10FFFF, Latin-1 bytes as such.
           {"a\x80", std::nullopt}, {"\xe2\x80", std::nullopt}, {"\xc0\xaf", std::nullopt},
           {"\xed\xa0\x80", std::nullopt}, {"\xf4\x90\x80\x80", std::nullopt}, {"Caf\xe9", std::nullopt});

}  // namespace
}  // namespace gladewend
