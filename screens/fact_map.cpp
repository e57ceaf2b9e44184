#include "screens/fact_map.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "words/words.h"

namespace {

// The symbols of the states, by FactState: new, missed, learning and fluent.
constexpr Word BLOCK_SYMBOLS[] = {MAP_NEW, MAP_MISSED, MAP_LEARNING, MAP_FLUENT};
constexpr Word PLAIN_SYMBOLS[] = {MAP_NEW_PLAIN, MAP_MISSED_PLAIN, MAP_LEARNING_PLAIN,
                                  MAP_FLUENT_PLAIN};

// A state in the legend, and the words after its symbol.
struct LegendEntry {
  FactState state;
  Word words;
};

// The legend, best state first.
constexpr LegendEntry LEGEND[] = {
    {FactState::FLUENT, MAP_LEGEND_FLUENT},
    {FactState::LEARNING, MAP_LEGEND_LEARNING},
    {FactState::MISSED, MAP_LEGEND_MISSED},
    {FactState::NEW, MAP_LEGEND_NEW},
};

// The lines of a map: its heading, the numbers of its columns, a row for each a, the example and
// the count of fluent facts.
constexpr int MAP_LINES = FACT_SIDE + 4;

// Returns the colour of the symbol of a fact in `state`: the drill's colour of a right answer
// for a fluent fact, of a wrong one for a missed fact, of a question (bold) for one being learnt,
// and its grey for one never asked.
Colour colour_of(FactState state) {
  switch (state) {
    case FactState::NEW:
      return Colour::DIM;
    case FactState::MISSED:
      return Colour::WRONG;
    case FactState::LEARNING:
      return Colour::QUESTION;
    case FactState::FLUENT:
      return Colour::RIGHT;
  }
  return Colour::OWN;
}

// Writes one line of a map to a console, counting the columns it takes.
class MapLine {
 public:
  explicit MapLine(Console& console) : console_(console) {}

  // Writes `word`, a word of one column to each UTF-16 unit, as all of the map's are.
  void word(Word word) {
    console_.print_text(word);
    columns_ += WORDS[word].size();
  }

  // Writes `ascii`.
  void plain(std::string_view ascii) {
    console_.print_plain(ascii);
    columns_ += ascii.size();
  }

  // Writes `number` through `format`, which holds one "%d" and no "%%".
  void number(const NumberFormat& format, std::int64_t number) {
    console_.print_number(format, number);
    columns_ += format.text().size() - 2 + std::to_string(number).size();
  }

  // Writes the symbol of `state` from `symbols`, in the state's colour.
  void symbol(const Word* symbols, FactState state) {
    console_.set_colour(colour_of(state));
    word(symbols[static_cast<int>(state)]);
  }

  // Returns the columns written.
  std::size_t columns() const { return columns_; }

 private:
  Console& console_;
  std::size_t columns_ = 0;
};

// Writes line `line` (0 to MAP_LINES - 1) of the map of `category`'s facts in `symbols`; returns
// the columns it takes. The console is in its own colours after it.
std::size_t print_map_line(Console& console, const FactBook& book, Category category,
                           const Word* symbols, int line) {
  MapLine out(console);
  if (line == 0) {
    out.word(category_of(category)->name);
  } else if (line == 1) {
    out.plain("  ");
    for (int b = 1; b <= FACT_SIDE; ++b) out.number(MAP_COLUMN_NUMBER, b);
  } else if (line <= FACT_SIDE + 1) {
    const int a = line - 1;
    out.number(MAP_ROW_NUMBER, a);
    for (int b = 1; b <= FACT_SIDE; ++b) {
      out.plain(" ");
      out.symbol(symbols, book.record({category, a, b}).state());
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
    out.word(MAP_LEARNT);
    const auto fluent = book.state_counts(category)[static_cast<std::size_t>(FactState::FLUENT)];
    out.number(PROGRESS_NUMBER, static_cast<std::int64_t>(fluent));
    out.word(MAP_OF);
    out.number(PROGRESS_NUMBER, static_cast<std::int64_t>(FACTS_PER_CATEGORY));
  }
  return out.columns();
}

}  // namespace

void print_fact_maps(Console& console, const FactBook& book) {
  std::vector<Category> shown;
  for (const Category category : TRACKED_BY_FACT) {
    const auto new_facts = book.state_counts(category)[static_cast<std::size_t>(FactState::NEW)];
    if (new_facts < FACTS_PER_CATEGORY) shown.push_back(category);
  }
  if (shown.empty()) return;

  // The block symbols where the console has every one of them, else the plain ones.
  bool blocks = true;
  for (const Word symbol : BLOCK_SYMBOLS) blocks = blocks && console.shows(symbol);
  const Word* symbols = blocks ? BLOCK_SYMBOLS : PLAIN_SYMBOLS;

  console.print_text(MAP_TITLE);
  MapLine legend(console);
  legend.plain("  ");
  for (const LegendEntry& entry : LEGEND) {
    if (&entry != LEGEND) legend.plain("   ");
    legend.symbol(symbols, entry.state);
    console.set_colour(Colour::OWN);
    legend.word(entry.words);
  }
  console.print_text(LINE_END);

  // Two maps abreast, the second MAP_PITCH columns after the first.
  for (std::size_t first = 0; first < shown.size(); first += 2) {
    console.print_text(LINE_END);
    for (int line = 0; line < MAP_LINES; ++line) {
      console.print_plain("  ");
      const std::size_t columns = print_map_line(console, book, shown[first], symbols, line);
      if (first + 1 < shown.size()) {
        console.print_plain(std::string(MAP_PITCH - columns, ' '));
        print_map_line(console, book, shown[first + 1], symbols, line);
      }
      console.print_text(LINE_END);
    }
  }
}
