#include "screens/map_layout.h"

#include <algorithm>
#include <string>

#include "practice/facts.h"

void MapLine::word(Word word) {
  console_.print_text(word);
  columns_ += console_.width(word);
}

void MapLine::plain(std::string_view ascii) {
  console_.print_plain(ascii);
  columns_ += ascii.size();
}

void MapLine::number(const NumberFormat& format, std::int64_t number) {
  console_.print_number(format, number);
  columns_ += format.text().size() - 2 + std::to_string(number).size();
}

void MapLine::aligned(std::int64_t number, std::size_t width) {
  const std::string digits = std::to_string(number);
  plain(std::string(width > digits.size() ? width - digits.size() : 0, ' ') + digits);
}

namespace {

// The lines of a map: its heading, the numbers of its columns, a row for each a, the example, and
// the line under it when there is one.
int lines_of(const MapCells& cells) { return FACT_SIDE + (cells.last_line ? 4 : 3); }

// Writes line `line` of the map of `category`; returns the columns it takes. The console is in its
// own colours after it.
std::size_t print_map_line(Console& console, Category category, const MapCells& cells, int line) {
  MapLine out(console);
  if (line == 0) {
    out.word(category_of(category)->name);
  } else if (line == 1) {
    out.plain("  ");
    for (int b = 1; b <= FACT_SIDE; ++b) {
      out.plain(" ");
      out.aligned(b, cells.width);
    }
  } else if (line <= FACT_SIDE + 1) {
    const int a = line - 1;
    out.number(MAP_ROW_NUMBER, a);
    for (int b = 1; b <= FACT_SIDE; ++b) {
      out.plain(" ");
      cells.cell(out, category, a, b);
    }
    console.set_colour(Colour::OWN);
  } else if (line == FACT_SIDE + 2) {
    const Question example = question_of({category, MAP_EXAMPLE_A, MAP_EXAMPLE_B});
    out.word(MAP_ROW);
    out.number(PROGRESS_NUMBER, MAP_EXAMPLE_A);
    out.word(MAP_COLUMN);
    out.number(PROGRESS_NUMBER, MAP_EXAMPLE_B);
    out.plain(": " + question_text(example) + " = ");
    out.number(PROGRESS_NUMBER, example.answer);
  } else {
    cells.last_line(out, category);
  }
  return out.columns();
}

}  // namespace

void print_maps(Console& console, std::span<const Category> categories, const MapCells& cells) {
  // A row of cells: its number and a blank, then a blank and a cell for each column.
  const std::size_t width = 2 + FACT_SIDE * (1 + cells.width);
  const bool abreast = width + 5 <= MAP_PITCH;
  const std::size_t step = abreast ? 2 : 1;
  for (std::size_t first = 0; first < categories.size(); first += step) {
    console.print_text(LINE_END);
    for (int line = 0; line < lines_of(cells); ++line) {
      console.print_plain("  ");
      const std::size_t columns = print_map_line(console, categories[first], cells, line);
      if (abreast && first + 1 < categories.size()) {
        console.print_plain(std::string(MAP_PITCH - columns, ' '));
        print_map_line(console, categories[first + 1], cells, line);
      }
      console.print_text(LINE_END);
    }
  }
}
