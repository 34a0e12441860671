// The line reader hands out the lines of a file read in chunks exactly as
// the whole-file reader does: lines across the chunks' borders, lines longer
// than the buffer split where the buffer ends, no line end at the end.
#include <gtest/gtest.h>

#include <random>
#include <string_view>
#include <vector>

#include "TestUtil.h"
#include "input/CommFun.h"
#include "input/LineReader.h"

namespace {

std::vector<std::string> WholeFileLines(const std::string& text, size_t buffer) {
  std::vector<std::string> lines;
  size_t pos = 0;
  std::string_view line;
  while (TCommFun::NextLine(text, pos, buffer, line)) lines.emplace_back(line);
  return lines;
}

TEST(LineReader, ChunkedFileGivesTheWholeFilesLines) {
  std::mt19937 random(3);
  std::uniform_int_distribution<int> length(0, 1500), byte(32, 126);
  std::string text;
  // More than two chunks of a MiB, with lines of every length up to beyond
  // the buffer, and no line end at the very end.
  while (text.size() < (size_t{5} << 19)) {
    const int n = length(random) < 1450 ? length(random) % 60 : length(random);
    for (int i = 0; i < n; ++i) text += static_cast<char>(byte(random));
    text += '\n';
  }
  text += "last line without its end";
  testutil::TempDir dir;
  dir.Write("p.txt", text);
  for (size_t buffer : {size_t{1024}, size_t{100}}) {
    const std::vector<std::string> expected = WholeFileLines(text, buffer);
    TLineReader reader(buffer);
    std::string why;
    ASSERT_TRUE(reader.OpenFile(dir.File("p.txt"), why)) << why;
    std::vector<std::string> got;
    std::string_view line;
    while (reader.Next(line)) {
      got.emplace_back(line);
      // More tells whether anything follows the line.
      ASSERT_EQ(reader.More(), got.size() < expected.size()) << got.size();
    }
    EXPECT_TRUE(reader.Error().empty());
    EXPECT_EQ(got, expected) << buffer;

    TLineReader fromText(buffer);
    fromText.OpenText(text);
    got.clear();
    while (fromText.Next(line)) got.emplace_back(line);
    EXPECT_EQ(got, expected) << buffer;
  }
}

TEST(LineReader, FoldersAndDevicesAreNoInput) {
  testutil::TempDir dir;
  TLineReader reader(1024);
  std::string why;
  EXPECT_FALSE(reader.OpenFile(dir.path(), why));
  EXPECT_EQ(why, "a folder, not a file");
  EXPECT_FALSE(reader.OpenFile("/dev/zero", why));
  EXPECT_EQ(why, "a device, not a file");
  EXPECT_FALSE(reader.OpenFile(dir.File("none"), why));
  EXPECT_EQ(why, "No such file or directory");
}

}  // namespace
