// The layout that every map of facts shares, the learner's and the class's: a 9 x 9 table of a
// category's facts, a for the row and b for the column, under the category's name and the numbers
// of its columns, with an example of which fact a cell stands for; two maps abreast where they fit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "drill/question.h"
#include "platform/console.h"
#include "words/words.h"

// The columns from the start of a map to the start of the one beside it, at the least. The widest
// line of a map of one column a cell, its example ("строка 7, столбец 8: 56 / 8 = 7"), takes 31,
// which leaves five between.
constexpr std::size_t MAP_PITCH = 36;

// The fact whose cell each map's example names, by its row a and its column b.
constexpr int MAP_EXAMPLE_A = 7;
constexpr int MAP_EXAMPLE_B = 8;

// Writes one line of a map to a console, counting the columns it takes.
class MapLine {
 public:
  explicit MapLine(Console& console) : console_(console) {}

  // Writes `word`, a word of one column to each UTF-16 unit, as all of the map's are.
  void word(Word word);

  // Writes `ascii`.
  void plain(std::string_view ascii);

  // Writes `number` through `format`, which holds one "%d" and no "%%".
  void number(const NumberFormat& format, std::int64_t number);

  // Writes `number` right-aligned in `width` columns.
  void aligned(std::int64_t number, std::size_t width);

  // Returns the console written to.
  Console& console() { return console_; }

  // Returns the columns written.
  std::size_t columns() const { return columns_; }

 private:
  Console& console_;
  std::size_t columns_ = 0;
};

// What a map writes of its facts.
struct MapCells {
  // The columns of a cell, after the blank before it.
  std::size_t width;
  // Writes the cell of the fact a, b of a category, in `width` columns, leaving any colour.
  std::function<void(MapLine& line, Category category, int a, int b)> cell;
  // Writes the line under a map's example, when there is one.
  std::function<void(MapLine& line, Category category)> last_line;
};

// Writes the maps of `categories`, tracked fact by fact, in their order: two abreast when they fit
// in MAP_PITCH columns, else one below the other, each after an empty line, each line indented by
// two blanks. Gives the console its own colours back after each row of cells.
void print_maps(Console& console, std::span<const Category> categories, const MapCells& cells);
