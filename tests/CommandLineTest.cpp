// End to end: ConvertD's command line and its prompt. The options print and
// exit; any other first argument names the result file, as it always did,
// and one that looks like an option says so on standard error; a prompt
// that meets the end of standard input says that no name was given.
// Standard output stays what it always was.
#include <gtest/gtest.h>

#include "TestUtil.h"
#include "base/NearestWord.h"

namespace {

using testutil::Conversion;
using testutil::kTruckCurve;
using testutil::kTruckVehicle;

const char kIdlePattern[] = "t\tv\n0\tIDLE\n2\tIDLE\n";

TEST(CommandLine, HelpAndVersionPrintAndExit) {
  testutil::TempDir dir;  // no DATA: the options must not start a conversion
  for (const char* option : {"-h", "--help"}) {
    testutil::RunResult r = testutil::RunConvertD(dir.path(), {option});
    EXPECT_EQ(r.status, 0) << option;
    EXPECT_EQ(r.out.rfind("Usage: ConvertD [--recover] [--strict] [--no-grade] [RESULT-FILE]\n", 0), 0u)
        << option;
    EXPECT_EQ(r.err, "");
  }
  testutil::RunResult v = testutil::RunConvertD(dir.path(), {"--version"});
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.err, "");
  // The version is the one every run prints first.
  testutil::RunResult run = testutil::RunConvertD(dir.path(), {"out.txt"});
  ASSERT_EQ(v.out.rfind("ConvertD ", 0), 0u);
  std::string number = v.out.substr(9, v.out.size() - 10);
  EXPECT_EQ(run.out.rfind("Ver " + number + " ", 0), 0u) << v.out << run.out;
  EXPECT_TRUE(dir.List().empty());
}

// A first argument beginning with - names the result file and converts as
// before; standard error names the option it is nearest to, if any.
TEST(CommandLine, AnyOtherFirstArgumentIsTheResultFile) {
  Conversion plain(kIdlePattern, kTruckVehicle, kTruckCurve);
  const testutil::RunResult named = plain.Run({"out.txt"});
  ASSERT_EQ(named.status, 0);
  EXPECT_EQ(named.err, "");  // a plain name: no word

  const char kNoOption[] = ": it is not an option (ConvertD --help lists them)\n";
  const struct {
    const char* name;
    std::string err;
  } cases[] = {
      {"--stirct", "did you mean --strict?\n"},
      {"-strict", "did you mean --strict?\n"},
      {"--Recover", "did you mean --recover?\n"},
      {"--recovr", "did you mean --recover?\n"},
      {"--helpme", "did you mean --help?\n"},
      {"--ver", "did you mean --version?\n"},           // the only option it begins
      {"--pattern-fromat", "did you mean --pattern-format?\n"},
      {"--nograde", "did you mean --no-grade?\n"},
      {"-x", kNoOption},
      {"-V", kNoOption},
      {"--", kNoOption},
      {"--fast", kNoOption},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Conversion conv(kIdlePattern, kTruckVehicle, kTruckCurve);
    testutil::RunResult r = conv.Run({c.name, "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, named.out);
    const std::string prefix = std::string("ConvertD: the result file is named ") + c.name;
    EXPECT_EQ(r.err, c.err[0] == ':' ? prefix + c.err : prefix + ": " + c.err);
    EXPECT_EQ(conv.dir.Read(c.name), plain.Result());
  }
}

TEST(CommandLine, NearestWord) {
  EXPECT_EQ(EditDistance("--stirct", "--strict"), 1u);  // two neighbours swapped
  EXPECT_EQ(EditDistance("abc", ""), 3u);
  EXPECT_EQ(EditDistance("kitten", "sitting"), 3u);
  const std::vector<std::string> words = {"--recover", "--strict", "--help", "--import"};
  EXPECT_EQ(NearestWord("--strict", words), "--strict");
  EXPECT_EQ(NearestWord("--STRICT", words), "--strict");
  EXPECT_EQ(NearestWord("--he", words), "--help");  // 2 edits, but only 2 letters: the prefix
  EXPECT_EQ(NearestWord("--r", words), "");         // one letter
  EXPECT_EQ(NearestWord("--i", words), "");
  EXPECT_EQ(NearestWord("--impo", words), "--import");
  EXPECT_EQ(NearestWord("--xyz", words), "");
  EXPECT_EQ(NearestWord("", words), "");
  EXPECT_EQ(NearestWord("--re", {"--recover", "--report"}), "");  // two begin so
}

// No name at the prompt: standard output as it always was, standard error
// says that no name was given, nothing is written.
TEST(CommandLine, NoNameAtThePrompt) {
  Conversion c(kIdlePattern, kTruckVehicle, kTruckCurve);
  const testutil::RunResult named = c.Run({"out.txt"});
  ASSERT_EQ(named.status, 0);
  const std::string finished = "Convert finished!\n";
  ASSERT_EQ(named.out.substr(named.out.size() - finished.size()), finished);
  const std::string before = named.out.substr(0, named.out.size() - finished.size());

  for (const char* input : {"", " \n\t\n"}) {
    SCOPED_TRACE(testing::PrintToString(input));
    testutil::RunResult r = c.Run({}, input);
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, before + "\n\nThe file is not found.\nStopped with error.\n");
    EXPECT_EQ(r.err,
              "Please, type output filename=\n"
              "ConvertD: no result file name was given: standard input ended at the prompt; "
              "nothing is written\n");
  }
  EXPECT_EQ(c.dir.List(), (std::vector<std::string>{"DATA", "curve.txt", "out.txt",
                                                    "pattern.txt", "vehicle.txt"}));
}

}  // namespace
