// The learner's progress, as --progress shows it, in Russian: the answers in all and the share
// right; each category's answers, share right and median seconds, by its name in the menu; the
// map of facts (screens/fact_map.h); each of the last days with answers, with a bar of its share
// right; the questions missed most often, with their right answers; and how many of the
// journal's lines could not be read.
#pragma once

#include <cstddef>
#include <string_view>

#include "drill/tables.h"
#include "platform/console.h"
#include "practice/facts.h"
#include "practice/progress.h"

// Writes the progress screen of `progress` and `facts`, its map of facts of `tables`, saying that
// `skipped` lines of the journal could not be read when there were any.
void print_progress(Console& console, const Progress& progress, const FactBook& facts,
                    std::size_t skipped, Tables tables = ALL_TABLES);

// Writes the first line of the progress of a learner known by name (--learner): "Ученик: Маша".
void print_learner(Console& console, std::string_view name);
