// What the unit tests share: streams scripted from a string or read back as one, a Console that
// writes into memory, scripted lines and random draws, one way to set up a drill in memory, and
// what differs between the platforms the tests run on. tmpfile works the same on all of them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>

#include "console/console_posix.h"
#endif

#include "console/console.h"
#include "console/input.h"
#include "drill/drill.h"
#include "drill/random.h"

// The character set a Console is tested in: the OEM code page on Windows, UTF-8 elsewhere.
// The transcripts that the drill wrote through a pipe (tests/recordings) are in code page 866 with
// CR LF line ends for the Windows build, which writes nothing else, and in any other set for the
// others.
#ifdef _WIN32
inline const std::string TEST_CHARSET = "OEM";
inline bool recorded_here(const std::string& charset) { return charset == "CP866"; }
inline constexpr bool RECORDED_WITH_CR_LF = true;
#else
inline const std::string TEST_CHARSET = "UTF-8";
inline bool recorded_here(const std::string& charset) { return charset != "CP866"; }
inline constexpr bool RECORDED_WITH_CR_LF = false;
#endif

// How the drill's colours show in a stream, where a test can read them: as the escape sequences
// of the 256-colour palette on POSIX. A Windows console takes its colours beside the stream, so
// none show in one there.
#ifdef _WIN32
inline constexpr ColourMode STREAM_COLOURS = ColourMode::NONE;
inline std::string colour_in_stream(Colour) { return ""; }
#else
inline constexpr ColourMode STREAM_COLOURS = ColourMode::PALETTE;
inline std::string colour_in_stream(Colour colour) {
  return std::string(ansi_sequence(colour, STREAM_COLOURS));
}
#endif

// Returns how far the file beneath `stream` has been read or written.
inline long long file_offset(std::FILE* stream) {
#ifdef _WIN32
  return _lseeki64(_fileno(stream), 0, SEEK_CUR);
#else
  return lseek(fileno(stream), 0, SEEK_CUR);
#endif
}

// Returns a stream that yields `text` and then the end of input. The caller closes it.
inline std::FILE* input_stream(std::string_view text) {
  std::FILE* stream = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), stream);
  std::rewind(stream);
  return stream;
}

// Returns everything that has reached `stream` so far.
inline std::string stream_contents(std::FILE* stream) {
  std::fflush(stream);
  const long size = std::ftell(stream);
  std::string written(static_cast<std::size_t>(size), '\0');
  std::rewind(stream);
  written.resize(std::fread(written.data(), 1, written.size(), stream));
  std::fseek(stream, 0, SEEK_END);
  return written;
}

// The learner's Input, reading `text` and then the end of input.
struct TextInput {
  explicit TextInput(std::string_view text) : stream(input_stream(text)), input(stream) {}
  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;
  ~TextInput() { std::fclose(stream); }

  std::FILE* stream;
  Input input;
};

// A Console that writes into a temporary file in TEST_CHARSET.
struct MemoryConsole {
  explicit MemoryConsole(std::span<const std::u16string_view> words,
                         ColourMode colours = ColourMode::NONE)
      : stream(std::tmpfile()), console({stream, false, colours, TEST_CHARSET}, words) {}
  MemoryConsole(const MemoryConsole&) = delete;
  MemoryConsole& operator=(const MemoryConsole&) = delete;
  ~MemoryConsole() { std::fclose(stream); }

  // Returns everything written so far.
  std::string written() {
    console.flush();
    return stream_contents(stream);
  }

  std::FILE* stream;
  Console console;
};

// Returns `utf8` as a Console writes it in TEST_CHARSET. Tests state the program's texts in
// UTF-8 and compare its output with them through this.
inline std::string console_text(std::string_view utf8) {
  std::u16string units;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) {
      code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    if (code >= 0x10000) {
      units.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(code));
    }
    i += length;
  }
  return encode_text(TEST_CHARSET, units);
}

// A temporary file that is removed when this goes, with a stream on it opened in `mode`: "rb"
// for an empty file on which every write fails, as on a pipe whose reader has gone away; "wb"
// for one on which every read fails.
struct TemporaryFile {
  std::filesystem::path path;
  std::FILE* stream = nullptr;

  explicit TemporaryFile(const char* mode) {
    path = std::filesystem::temp_directory_path() /
           ("schet-test-" + std::to_string(std::random_device{}()));
    std::fclose(std::fopen(path.string().c_str(), "wb"));
    stream = std::fopen(path.string().c_str(), mode);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    std::fclose(stream);
    std::remove(path.string().c_str());
  }
};

// A random source that yields scripted draws in turn, and fails the test when asked for more
// (then yielding 5, which ends any question's choice of category).
class ScriptedDraws final : public RandomSource {
 public:
  explicit ScriptedDraws(std::vector<int> draws) : draws_(std::move(draws)) {}

  int next_draw() override {
    if (taken_ == draws_.size()) {
      ADD_FAILURE() << "more draws taken than the " << draws_.size() << " scripted";
      return 5;
    }
    return draws_[taken_++];
  }

  // Returns how many draws were taken.
  std::size_t taken() const { return taken_; }

 private:
  std::vector<int> draws_;
  std::size_t taken_ = 0;
};

// A source of lines that brings the scripted waits in turn, and then the end of input. Each
// wait's line must live as long as the source (a string literal, say).
class ScriptedLines final : public LineSource {
 public:
  explicit ScriptedLines(std::vector<LineWait> waits) : waits_(std::move(waits)) {}

  LineWait next_line(Console& console) override {
    console.flush_before_input();
    if (next_ == waits_.size()) return {WaitEnd::END_OF_INPUT};
    return waits_[next_++];
  }

 private:
  std::vector<LineWait> waits_;
  std::size_t next_ = 0;
};

// Returns a DrillIo for a drill in memory: its lines from `input`, its output to `console`, its
// draws from `random`, unseeded, and its clock from `seconds`, which stands still by default.
inline DrillIo test_drill_io(
    LineSource& input, Console& console, RandomSource& random,
    std::function<std::int64_t()> seconds = [] { return std::int64_t{0}; }) {
  return {.input = input,
          .console = console,
          .random = random,
          .seed_random = [] {},
          .seconds = std::move(seconds)};
}
