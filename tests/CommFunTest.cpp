// Trimming, number conversion and the missing-file message.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "TestUtil.h"
#include "input/CommFun.h"

namespace {

std::string Trimmed(std::string s) {
  TCommFun f;
  f.Trim(s);
  return s;
}

TEST(Trim, BlanksTabsAndTrailingLineFeeds) {
  EXPECT_EQ(Trimmed(" 12 "), "12");
  EXPECT_EQ(Trimmed("  5  "), "  5  ");          // a single character keeps its blanks
  EXPECT_EQ(Trimmed("\t 5 \t"), " 5 ");          // blanks inside the tab run stay
  EXPECT_EQ(Trimmed("12\n\n"), "12");
  EXPECT_EQ(Trimmed("5\n"), "5\n");              // single character: unchanged
  EXPECT_EQ(Trimmed("\n12"), "\n12");            // leading line feeds stay
  EXPECT_EQ(Trimmed("   "), "   ");
  EXPECT_EQ(Trimmed("12\r\n"), "12\r");          // carriage returns stay
  EXPECT_EQ(Trimmed(""), "");
}

TEST(AStrToDouble, EmptyTextFailsAndKeepsTheValue) {
  TCommFun f;
  double v = 7;
  EXPECT_FALSE(f.AStrToDouble("", v));
  EXPECT_EQ(v, 7);
  EXPECT_TRUE(f.AStrToDouble("   ", v));
  EXPECT_EQ(v, 0);
  EXPECT_TRUE(f.AStrToDouble("2.5\n", v));
  EXPECT_EQ(v, 2.5);
  EXPECT_TRUE(f.AStrToDouble("abc", v));
  EXPECT_EQ(v, 0);
}

TEST(StrToValue, DecimalGrammarOnly) {
  TCommFun f;
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"12", 12},       {" \t-3.5", -3.5}, {"+4", 4},       {"1e3", 1000},   {"1E-2", 0.01},
      {"2.", 2},        {".5", 0.5},       {"1e", 1},       {"1e+", 1},      {"3x", 3},
      {"30 2", 30},     {"\r", 0},         {"", 0},         {"-", 0},        {".", 0},
      {"inf", 0},       {"-infinity", 0},  {"nan", 0},      {"NAN(1)", 0},   {"0x1A", 0},
      {"0x1p3", 0},     {"1.5e2kg", 150},  {"007", 7},      {"-0", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(f.StrToValue(c.text), c.value) << c.text;
  EXPECT_TRUE(std::isinf(f.StrToValue("1e999")));
  EXPECT_TRUE(std::isinf(f.StrToValue("-1e999")));
  EXPECT_EQ(f.StrToValue("1e-999"), 0);
  EXPECT_EQ(f.StrToValue("0.1"), 0.1);  // correctly rounded
}

// Plain decimal numbers of up to 15 digits are read without from_chars:
// the same double to the bit as from_chars reads, on both sides of that
// length, with and without sign, leading zeros and decimals.
TEST(StrToValue, PlainDecimalsReadAsFromCharsReadsThem) {
  TCommFun f;
  std::mt19937_64 rng(15);
  std::uniform_int_distribution<int> length(1, 18), digit(0, 9), percent(0, 99);
  for (int i = 0; i < 300000; ++i) {
    std::string text = percent(rng) < 20 ? "-" : "";
    const int digits = length(rng);
    const int point = percent(rng) < 80 ? percent(rng) % (digits + 1) : -1;
    for (int d = 0; d < digits; ++d) {
      if (d == point) text += '.';
      const bool leading = d == 0 && percent(rng) < 70;  // else leading zeros too
      text += static_cast<char>('0' + (leading ? 1 + digit(rng) % 9 : digit(rng)));
    }
    double expected = 0;
    const char* first = text.data() + (text[0] == '-' ? 1 : 0);
    std::from_chars(first, text.data() + text.size(), expected);
    if (text[0] == '-') expected = -expected;
    const double got = f.StrToValue(text);
    ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << text;
  }
}

TEST(StrToInt, WholePartSaturating) {
  TCommFun f;
  EXPECT_EQ(f.StrToInt("5"), 5);
  EXPECT_EQ(f.StrToInt(" 6.9"), 6);
  EXPECT_EQ(f.StrToInt("-2x"), -2);
  EXPECT_EQ(f.StrToInt("x"), 0);
  EXPECT_EQ(f.StrToInt("99999999999999999999"), 2147483647);
  EXPECT_EQ(f.StrToInt("-99999999999999999999"), -2147483647 - 1);
}

TEST(FileExists, PrintsTheMissingName) {
  testutil::TempDir dir;
  dir.Write("there", "x");
  TBufferConsole console;
  EXPECT_TRUE(TCommFun::FileExists(dir.File("there"), console));
  EXPECT_FALSE(TCommFun::FileExists(dir.File("DATA"), console));
  EXPECT_FALSE(TCommFun::FileExists("", console));
  EXPECT_EQ(console.Stdout, "File Not Found. [" + dir.File("DATA") + "]\nFile Not Found. []\n");
  EXPECT_EQ(console.Stderr, "");
}

}  // namespace

namespace {

TEST(ReadWholeFile, RefusesFoldersAndDevices) {
  testutil::TempDir dir;
  TCommFun f;
  std::string content = "x", why;
  EXPECT_FALSE(f.ReadWholeFile(dir.path(), content, why));
  EXPECT_EQ(why, "a folder, not a file");
  EXPECT_FALSE(f.ReadWholeFile("/dev/zero", content, why));  // would never end
  EXPECT_EQ(why, "a device, not a file");
  dir.Write("f", "a\nb");
  EXPECT_TRUE(f.ReadWholeFile(dir.File("f"), content, why));
  EXPECT_EQ(content, "a\nb");
}

}  // namespace
