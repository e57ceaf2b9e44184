// Temporary streams for unit tests: input scripted from a string, output read back as one.
// tmpfile works the same on every platform the tests run on.
#pragma once

#include <cstdio>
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
