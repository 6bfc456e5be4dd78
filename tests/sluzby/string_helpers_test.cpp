// The string and choice helpers are pure: tables of {input, result}.
#include "sluzby/string_helpers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

enum class Align { kRight, kLeft, kCentre };

struct AlignRow {
  Align align;
  std::string text;
  int16_t width;
  std::string fill;
  std::string result;
  int16_t width_after;
  std::string fill_after;
};

std::ostream& operator<<(std::ostream& os, const AlignRow& r) {
  const char* names[] = {"AlignRight", "AlignLeft", "AlignCentre"};
  return os << names[static_cast<int>(r.align)] << "(\"" << r.text << "\", " << r.width << ", \""
            << r.fill << "\")";
}

class AlignTest : public ::testing::TestWithParam<AlignRow> {};

TEST_P(AlignTest, FitsTextToWidthAndNormalisesArguments) {
  const AlignRow& row = GetParam();
  int16_t width = row.width;
  std::string fill = row.fill;
  std::string result;
  switch (row.align) {
    case Align::kRight:
      result = sluzby::AlignRight(row.text, width, fill);
      break;
    case Align::kLeft:
      result = sluzby::AlignLeft(row.text, width, fill);
      break;
    case Align::kCentre:
      result = sluzby::AlignCentre(row.text, width, fill);
      break;
  }
  EXPECT_EQ(result, row.result);
  EXPECT_EQ(width, row.width_after);
  EXPECT_EQ(fill, row.fill_after);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AlignTest,
    ::testing::Values(AlignRow{Align::kRight, "ABC", 5, "*", "**ABC", 5, "*"},
                      AlignRow{Align::kRight, "ABC", 2, "*", "BC", 2, "*"},
                      AlignRow{Align::kLeft, "ABC", 5, "", "ABC  ", 5, " "},
                      AlignRow{Align::kLeft, "ABC", 2, "*", "AB", 2, "*"},
                      AlignRow{Align::kCentre, "A", 4, " ", " A  ", 4, " "},
                      AlignRow{Align::kCentre, "ABCDEF", 4, " ", "BCDE", 4, " "},
                      AlignRow{Align::kCentre, "ABCDE", 4, " ", "ABCD", 4, " "},
                      AlignRow{Align::kCentre, "ABCDEFG", 4, " ", "BCDE", 4, " "},
                      AlignRow{Align::kCentre, "AB", 5, "-", "-AB--", 5, "-"},
                      AlignRow{Align::kRight, "ABC", -3, "*", "", 0, "*"},
                      AlignRow{Align::kLeft, "ABC", -1, "", "", 0, " "},
                      AlignRow{Align::kCentre, "ABC", -32768, "*", "", 0, "*"},
                      AlignRow{Align::kLeft, "ABC", 0, "*", "", 0, "*"},
                      AlignRow{Align::kRight, "", 3, "*", "***", 3, "*"},
                      AlignRow{Align::kLeft, "", 3, "*", "***", 3, "*"},
                      AlignRow{Align::kRight, "", 3, "ab", "aab", 3, "ab"},
                      AlignRow{Align::kLeft, "", 3, "ab", "aba", 3, "ab"},
                      AlignRow{Align::kCentre, "", 3, "ab", "aba", 3, "ab"},
                      AlignRow{Align::kRight, "", 2, "abcd", "cd", 2, "abcd"},
                      AlignRow{Align::kCentre, "", 2, "abcd", "bc", 2, "abcd"},
                      // Only the first fill byte fills a text that is there.
                      AlignRow{Align::kRight, "ab", 4, "xy", "xxab", 4, "xy"},
                      // Bytes from 80h up are ordinary bytes.
                      AlignRow{Align::kLeft, "\x87", 3, "\xA0", "\x87\xA0\xA0", 3, "\xA0"}));

struct FindLastRow {
  std::string text;
  std::string pattern;
  float n;
  float result;
};

std::ostream& operator<<(std::ostream& os, const FindLastRow& r) {
  return os << "FindLast(\"" << r.text << "\", \"" << r.pattern << "\", " << r.n << ")";
}

class FindLastTest : public ::testing::TestWithParam<FindLastRow> {};

TEST_P(FindLastTest, GivesLastOccurrenceWithinWindow) {
  const FindLastRow& row = GetParam();
  EXPECT_EQ(sluzby::FindLast(row.text, row.pattern, row.n), row.result);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FindLastTest,
    ::testing::Values(FindLastRow{"abcabc", "b", 6, 5}, FindLastRow{"abcabc", "b", 3, 2},
                      FindLastRow{"abcabc", "b", 0, 5}, FindLastRow{"abcabc", "b", 99, 5},
                      FindLastRow{"abcabc", "b", -4, 5}, FindLastRow{"xabxx", "ab", 5, 2},
                      FindLastRow{"abcabc", "bc", 5, 2}, FindLastRow{"abcabc", "bc", 6, 5},
                      FindLastRow{"abcabc", "", 6, 0}, FindLastRow{"", "a", 6, 0},
                      FindLastRow{"abcabc", "x", 6, 0}, FindLastRow{"abc", "abcd", 0, 0},
                      FindLastRow{"abcabc", "abc", 6, 4}, FindLastRow{"aaaa", "aa", 0, 3},
                      FindLastRow{"abcabc", "a", 1, 1}, FindLastRow{"babab", "b", 1, 1},
                      // n rounds to nearest, ties to even: 4.5 -> 4, 5.5 -> 6, 4.6 -> 5.
                      FindLastRow{"abcabc", "b", 4.5f, 2}, FindLastRow{"abcabc", "b", 5.5f, 5},
                      FindLastRow{"abcabc", "b", 4.6f, 5}, FindLastRow{"abcabc", "b", 0.5f, 5},
                      // A count beyond any integer is beyond the text too.
                      FindLastRow{"abcabc", "b", 1e10f, 5}, FindLastRow{"abcabc", "b", -1e10f, 5}));

TEST(FindLastScan, FindsLastOccurrenceAtEveryPositionOfLongText) {
  for (size_t at = 0; at < 40; ++at) {
    std::string text(40, 'x');
    text[at] = 'y';
    text[0] = 'y';
    EXPECT_EQ(sluzby::FindLast(text, "y", 0), static_cast<float>(at + 1)) << "y at " << at;
  }
}

struct ChooseRow {
  float condition;
  bool selects_a;
};

class ChooseTest : public ::testing::TestWithParam<ChooseRow> {};

TEST_P(ChooseTest, SelectsAWhenConditionIsNotZero) {
  const ChooseRow& row = GetParam();
  const std::string a = "\\", b;
  EXPECT_EQ(sluzby::ChooseText(row.condition, a, b), row.selects_a ? a : b)
      << "condition " << row.condition;
  EXPECT_EQ(sluzby::ChooseNumber(row.condition, 7.5f, -2.0f), row.selects_a ? 7.5f : -2.0f)
      << "condition " << row.condition;
}

INSTANTIATE_TEST_SUITE_P(Table, ChooseTest,
                         ::testing::Values(ChooseRow{0.0f, false}, ChooseRow{-0.0f, false},
                                           ChooseRow{-1.0f, true}, ChooseRow{1.0f, true},
                                           ChooseRow{0.25f, true}, ChooseRow{-3.5f, true},
                                           ChooseRow{1e-30f, true}));

}  // namespace
