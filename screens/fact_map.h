// The map of facts in the learner's progress: for each category tracked fact by fact with any try,
// a 9 x 9 table of its facts, a for the row and b for the column, each cell the symbol of the
// fact's state.
//
// The symbols differ in shape as well as in colour, so that the map reads on a screen without
// colours (a pipe, a file, NO_COLOR) and in every character set: block symbols where the console
// has them all, plain ASCII ones where it has not (CP1251). Where there are colours, each state
// has the drill's colour that suits it: fluent green, missed red, learning bold and new grey,
// which read on a white screen as on a black one.
#pragma once

#include <cstddef>

#include "drill/question.h"
#include "drill/tables.h"
#include "platform/console.h"
#include "practice/facts.h"

// Writes the map of facts: a heading, the legend of the symbols, and the maps of the categories
// tracked fact by fact that have a try, in the menu's order, two abreast. Each map has the
// category's name in the menu, its columns and rows numbered 1 to 9, an example of which fact a
// cell stands for and how many of its 81 facts are fluent. Writes nothing when no fact has a
// try. Under `tables`, the cells of the facts outside them are blank, a line of the legend says
// so, and the facts counted are those of the tables. Leaves the console in its own colours.
void print_fact_maps(Console& console, const FactBook& book, Tables tables = ALL_TABLES);
