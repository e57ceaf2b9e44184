// Console output on POSIX terminals.
//
// The console's character set is the locale's; texts are converted with iconv. Colours are ANSI
// escape sequences written into the output stream itself, so they stay in order with the text
// without any flushing. They are only written where a terminal will read them: never into a pipe
// or a file.
#include <iconv.h>
#include <langinfo.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "console/console_posix.h"

namespace {

// The codeset standard output is written in, chosen once at start-up.
std::string output_codeset = "UTF-8";

// The name iconv knows our char16_t texts by: UTF-16 in the machine's byte order.
const char* utf16_name() {
  const char16_t probe = 1;
  return *reinterpret_cast<const unsigned char*>(&probe) == 1 ? "UTF-16LE" : "UTF-16BE";
}

// The standard streams' buffers; 512 bytes each, as on the console of the original platform.
char input_buffer[512];
char output_buffer[512];

}  // namespace

std::string locale_codeset() {
  std::setlocale(LC_CTYPE, "");
  std::string codeset = nl_langinfo(CODESET);
  // glibc names the C locale's set ANSI_X3.4-1968, others say US-ASCII; today's terminals in such
  // a locale are UTF-8 in practice, and ASCII cannot show a single word of ours.
  if (codeset.empty() || codeset == "ANSI_X3.4-1968" || codeset == "US-ASCII" ||
      codeset == "ASCII") {
    return "UTF-8";
  }
  return codeset;
}

std::string encode_text(const std::string& codeset, std::u16string_view text) {
  std::string result;
  iconv_t converter = iconv_open(codeset.c_str(), utf16_name());
  if (converter == reinterpret_cast<iconv_t>(-1)) converter = iconv_open("UTF-8", utf16_name());
  if (converter == reinterpret_cast<iconv_t>(-1)) return result;

  char* in = const_cast<char*>(reinterpret_cast<const char*>(text.data()));
  std::size_t in_left = text.size() * sizeof(char16_t);
  std::array<char, 256> chunk;
  while (in_left > 0) {
    char* out = chunk.data();
    std::size_t out_left = chunk.size();
    std::size_t done = iconv(converter, &in, &in_left, &out, &out_left);
    result.append(chunk.data(), out - chunk.data());
    if (done != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // A character the set lacks (EILSEQ) or a lone surrogate at the end (EINVAL): write "?" for
    // it and go on after it, a surrogate pair counting as one character.
    result.push_back('?');
    const char16_t unit = *reinterpret_cast<const char16_t*>(in);
    std::size_t skip = 1;
    if (unit >= 0xD800 && unit <= 0xDBFF && in_left >= 2 * sizeof(char16_t)) {
      const char16_t next = *reinterpret_cast<const char16_t*>(in + sizeof(char16_t));
      if (next >= 0xDC00 && next <= 0xDFFF) skip = 2;
    }
    skip *= sizeof(char16_t);
    in += skip;
    in_left -= skip;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(converter);
  return result;
}

void set_up_standard_streams() {
  std::setvbuf(stdin, input_buffer, isatty(STDIN_FILENO) ? _IOLBF : _IOFBF, sizeof input_buffer);
  if (isatty(STDOUT_FILENO)) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
  } else {
    std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
  }
  output_codeset = locale_codeset();
}

ConsoleHandle get_console_handle() {
  if (!should_use_colour(isatty(STDOUT_FILENO) != 0, std::getenv("TERM"), std::getenv("NO_COLOR"))) {
    return nullptr;
  }
  return stdout;
}

void set_console_colour(ConsoleHandle console, Colour colour) {
  if (console == nullptr) return;
  std::fputs(ansi_colour_sequence(colour), static_cast<std::FILE*>(console));
}

void print_console_text(std::FILE* stream, const char16_t* text) {
  const std::string bytes = encode_text(output_codeset, std::u16string_view(text));
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
}
