#include "screens/fact_map.h"

#include <cstdint>
#include <vector>

#include "screens/map_layout.h"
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

// Writes the symbol of `state` from `symbols` on `line`, in the state's colour.
void print_symbol(MapLine& line, const Word* symbols, FactState state) {
  line.console().set_colour(colour_of(state));
  line.word(symbols[static_cast<int>(state)]);
}

}  // namespace

void print_fact_maps(Console& console, const FactBook& book, Tables tables) {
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
    print_symbol(legend, symbols, entry.state);
    console.set_colour(Colour::OWN);
    legend.word(entry.words);
  }
  console.print_text(LINE_END);
  // What learnt means, which the map shows of each fact.
  console.print_text(MAP_LEGEND_LEARNT);
  console.print_number(PROGRESS_NUMBER, book.fluent_milliseconds() / 1000);
  console.print_text(MAP_LEGEND_LEARNT_END);
  if (tables != ALL_TABLES) {
    console.print_text(MAP_OUTSIDE_TABLES);
    console.print_plain(tables_text(tables));
    console.print_text(LINE_END);
  }

  const MapCells cells{
      .width = 1,
      .cell =
          [&book, symbols, tables](MapLine& line, Category category, int a, int b) {
            if (in_tables(*category_of(category), a, b, tables)) {
              print_symbol(line, symbols, book.record({category, a, b}).state());
            } else {
              line.plain(" ");
            }
          },
      .last_line =
          [&book, tables](MapLine& line, Category category) {
            const LearntCount count = book.learnt_count(category, tables);
            line.word(MAP_LEARNT);
            line.number(PROGRESS_NUMBER, count.learnt);
            line.word(MAP_OF);
            line.number(PROGRESS_NUMBER, count.of);
          },
  };
  print_maps(console, shown, cells);
}
