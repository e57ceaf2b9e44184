// Fuzz target: reading numbers from lines.
//
// The input is a stream of lines of any bytes. Each line must come back from LineReader as
// exactly one line, in order, with the value that strtoll gives it held to 32 bits, and with the
// union of its numbers when it is numbers joined by "+"; parse_number must agree on the line and
// on the whole input; after the last line the end of input must stay the end.
#include <cstdint>
#include <string_view>

#include "drill/line_input.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  require(parse_number(text.data(), text.size()) == reference_number(text),
          "parse_number of the whole input differs from strtoll");

  std::FILE* in = memory_input(text);
  LineReader reader(in);
  for (const std::string_view line : split_lines(text)) {
    const LineValue got = reader.read();
    require(got.status == LineStatus::LINE, "a line was not read");
    require(got.value == reference_number(line), "a line's value differs from strtoll");
    require(got.joined == reference_joined(line), "a line's numbers joined by + differ");
    require(parse_number(line.data(), line.size()) == got.value,
            "parse_number of a line differs from LineReader");
  }
  require(reader.read().status == LineStatus::END_OF_INPUT, "a line was read after the last one");
  require(reader.read().status == LineStatus::END_OF_INPUT, "the end of input did not last");
  std::fclose(in);
  return 0;
}
