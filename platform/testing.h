// What the tests of the platform layer, and of every layer above it, share: streams scripted from
// a string or read back as one, a Console that writes into memory, scripted lines, and what
// differs between the platforms the tests run on. tmpfile works the same on all of them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <locale>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/console_posix.h"
#endif

#include "platform/console.h"
#include "platform/input.h"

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

#ifndef _WIN32
// Returns what `what` returns when it runs as the user `user`, with the group of the same number
// and no other: the superuser's tests of what an ordinary user may do. It runs in a process of its
// own, which gives up the superuser's privileges for good; a failure to give them up, or a child
// that does not end well, is told as the result.
inline std::string as_user(uid_t user, const std::function<std::string()>& what) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    const std::string result = setgroups(0, nullptr) == 0 && setgid(user) == 0 &&
                                       setuid(user) == 0 && geteuid() == user
                                   ? what()
                                   : "privileges not given up";
    const bool written =
        write(pipe_ends[1], result.data(), result.size()) == static_cast<ssize_t>(result.size());
    _exit(written ? 0 : 1);
  }
  close(pipe_ends[1]);
  std::string result;
  char block[256];
  ssize_t count = 0;
  while ((count = read(pipe_ends[0], block, sizeof block)) > 0) {
    result.append(block, static_cast<std::size_t>(count));
  }
  close(pipe_ends[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return "the child did not end well: " + result;
  }
  return result;
}
#endif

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

// The learner's Input, reading `text` and then the end of input, with the interruptions that
// `shared` catches, or else its own.
struct TextInput {
  explicit TextInput(std::string_view text, Interrupts* shared = nullptr)
      : stream(input_stream(text)),
        own(shared == nullptr ? std::make_unique<Interrupts>() : nullptr),
        input(stream, shared == nullptr ? *own : *shared) {}
  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;
  ~TextInput() { std::fclose(stream); }

  std::FILE* stream;
  std::unique_ptr<Interrupts> own;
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

// Returns `utf8` as a Console writes it in `charset`, TEST_CHARSET unless told. Tests state the
// program's texts in UTF-8 and compare its output with them through this.
inline std::string console_text(std::string_view utf8, const std::string& charset = TEST_CHARSET) {
  using Utf8ToUtf16 = std::codecvt<char16_t, char8_t, std::mbstate_t>;
  const auto& codecvt = std::use_facet<Utf8ToUtf16>(std::locale::classic());
  std::u16string units(utf8.size(), u'\0');
  std::mbstate_t state{};
  const char8_t* from = reinterpret_cast<const char8_t*>(utf8.data());
  const char8_t* from_next = from;
  char16_t* to_next = units.data();
  codecvt.in(state, from, from + utf8.size(), from_next, units.data(), units.data() + units.size(),
             to_next);
  units.resize(static_cast<std::size_t>(to_next - units.data()));
  return encode_text(charset, units);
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

// A temporary folder, removed with all it holds when this goes.
struct Folder {
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("schet-test-" + std::to_string(std::random_device{}()));
  Folder() { std::filesystem::create_directory(path); }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  ~Folder() { std::filesystem::remove_all(path); }

  // Returns the path of the file `name`, in UTF-8, in the folder, as UTF-8.
  std::string file(const std::string& name) const {
    const std::u8string utf8 = (path / std::u8string(name.begin(), name.end())).u8string();
    return std::string(utf8.begin(), utf8.end());
  }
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
