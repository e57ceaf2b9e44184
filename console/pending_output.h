// The console's own output buffer, shared by the platform back ends.
//
// A question and the verdict before it are written as a dozen short pieces; handing each piece
// to the C library separately costs more than all else the drill does. They are gathered here
// and passed on in one write when the drill is about to wait for input on a console, so that
// everything written is on the screen by the time the learner reads it, in its order. Output to a
// file or a pipe is passed on a buffer at a time, and all of it when the drill ends.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>

// Bytes written but not yet handed to their stream.
struct PendingOutput {
  std::FILE* stream;
  std::size_t used;
  char bytes[4096];
};
extern PendingOutput pending_output;

// The stream that shows on a console, whose output must be on the screen before the drill waits
// for input; null when standard output is a file or a pipe.
extern std::FILE* console_stream;

// Passes on what is pending and makes `stream` the stream that pending bytes belong to.
void switch_pending_stream(std::FILE* stream);

// Returns room for `size` more bytes of output to `stream`, at most sizeof bytes; the caller
// writes them there and adds what it wrote to pending_output.used.
inline char* pending_room(std::FILE* stream, std::size_t size) {
  if (stream != pending_output.stream || pending_output.used + size > sizeof pending_output.bytes) {
    switch_pending_stream(stream);
  }
  return pending_output.bytes + pending_output.used;
}

// Adds `size` bytes to what is pending for `stream`.
inline void write_console_bytes(std::FILE* stream, const char* bytes, std::size_t size) {
  if (size > sizeof pending_output.bytes) {
    switch_pending_stream(stream);
    std::fwrite(bytes, 1, size, stream);
    return;
  }
  std::memcpy(pending_room(stream, size), bytes, size);
  pending_output.used += size;
}
