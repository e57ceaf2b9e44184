// Whole drills run in memory against what the drill wrote through a pipe for the same input and
// seed (tests/recordings): the menu, questions, verdicts and reports in the recorded character
// set, byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "drill/drill.h"
#include "drill/random.h"
#include "drill/words.h"
#include "tests/test_support.h"

namespace {

const std::string RECORDINGS = SCHET_RECORDINGS;

std::string file_contents(const std::string& name) {
  std::ifstream file(RECORDINGS + "/" + name, std::ios::binary);
  EXPECT_TRUE(file) << name;
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

#ifdef _WIN32
// Returns `text` with each CR LF as a line feed alone.
std::string without_carriage_returns(std::string text) {
  std::string::size_type at = 0;
  while ((at = text.find("\r\n", at)) != std::string::npos) text.erase(at, 1);
  return text;
}
#endif

TEST(Recordings, AWholeDrillWritesWhatTheRecordingHolds) {
  std::istringstream manifest(file_contents("recordings.txt"));
  std::string input_name, charset, output_name;
  std::uint32_t seed = 0;
  int compared = 0;
  while (manifest >> input_name >> seed >> charset >> output_name) {
    // The Windows build writes the OEM code page, and only it; every other build any other set.
#ifdef _WIN32
    if (charset != "CP866") continue;
    const std::string expected = without_carriage_returns(file_contents(output_name));
    charset = "OEM";
#else
    if (charset == "CP866") continue;
    const std::string expected = file_contents(output_name);
#endif
    SCOPED_TRACE(output_name);
    std::FILE* in = input_stream(file_contents(input_name));
    std::FILE* out = std::tmpfile();
    Console console({out, false, ColourMode::NONE, charset}, WORDS);
    Random random;
    const DrillIo io{in, console, random, [&random, seed] { random.seed(seed); },
                     [] { return std::int64_t{0}; }};
    Tally tally;
    EXPECT_EQ(run_drill(io, tally), 0);
    EXPECT_EQ(stream_contents(out), expected);
    std::fclose(out);
    std::fclose(in);
    ++compared;
  }
  EXPECT_GT(compared, 0) << "no recording for this platform";
}

}  // namespace
