// Temporary streams for unit tests: input scripted from a string, output read back as one.
// tmpfile works the same on every platform the tests run on.
#pragma once

#include <cstdio>
#include <deque>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "console/console.h"

// Returns a stream that yields `text` and then the end of input. The caller closes it.
inline std::FILE* input_stream(std::string_view text) {
  std::FILE* stream = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), stream);
  std::rewind(stream);
  return stream;
}

// Returns everything written to `stream` so far.
inline std::string stream_contents(std::FILE* stream) {
  flush_console_output();
  std::fflush(stream);
  const long size = std::ftell(stream);
  std::string written(static_cast<std::size_t>(size), '\0');
  std::rewind(stream);
  written.resize(std::fread(written.data(), 1, written.size(), stream));
  std::fseek(stream, 0, SEEK_END);
  return written;
}

// Closes a stream the console has written to, passing on what is still pending for it first.
inline void close_stream(std::FILE* stream) {
  flush_console_output();
  std::fclose(stream);
}

// A stream on which every write fails, as on a pipe whose reader has gone away: an empty
// temporary file opened for reading only. Closes and removes the file when it goes.
struct UnwritableStream {
  std::filesystem::path path;
  std::FILE* stream = nullptr;

  UnwritableStream() {
    path = std::filesystem::temp_directory_path() /
           ("schet-unwritable-" + std::to_string(std::random_device{}()));
    std::fclose(std::fopen(path.string().c_str(), "wb"));
    stream = std::fopen(path.string().c_str(), "rb");
  }
  UnwritableStream(const UnwritableStream&) = delete;
  UnwritableStream& operator=(const UnwritableStream&) = delete;
  ~UnwritableStream() {
    close_stream(stream);
    std::remove(path.string().c_str());
  }
};

// Returns `utf8` as print_console_text writes it: in the console's character set, which is UTF-8
// on POSIX until the standard streams are set up, and the OEM code page on Windows. Tests state
// the program's texts in UTF-8 and compare its output with them through this.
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
  // The console keeps each text's conversion by its address, as the program's texts are
  // constants: so each text converted here keeps an address of its own for the whole run.
  static std::deque<std::u16string> texts;
  texts.push_back(std::move(units));
  std::FILE* stream = std::tmpfile();
  print_console_text(stream, texts.back().c_str());
  std::string written = stream_contents(stream);
  close_stream(stream);
  return written;
}

// True where colour changes are escape sequences in the output stream itself (POSIX terminals),
// so that a test may pass its output stream as the ConsoleHandle and read the colours back. On
// Windows they go to the console beside the stream.
#ifdef _WIN32
constexpr bool COLOURS_IN_STREAM = false;
#else
constexpr bool COLOURS_IN_STREAM = true;
#endif
