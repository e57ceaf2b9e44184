// The learner's progress as CSV tables (RFC 4180) for a spreadsheet: by date and category
// (--progress --csv), and by fact (--progress --csv=facts). Each record ends in CR LF, and no
// field needs quotes: dates are digits and hyphens, and questions have no comma.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "practice/facts.h"
#include "practice/progress.h"

// The header of the table by date and category, with its line end.
inline constexpr std::string_view DAYS_CSV_HEADER =
    "date,category,answers,right,median_seconds\r\n";

// The header of the table by fact, with its line end.
inline constexpr std::string_view FACTS_CSV_HEADER =
    "category,question,answer,tries,right,median_seconds,last_date,streak,state,due\r\n";

// Returns the records of the table by date and category of `groups`, a part of a ProgressTable:
// one for each date and category with answers, dates ascending and categories by code, to go under
// DAYS_CSV_HEADER after the records of the dates before. The median is of whole seconds, as
// half_seconds_text writes it.
std::string days_csv_records(const ProgressTable::Groups& groups);

// Returns the table of `book` by fact, under FACTS_CSV_HEADER: a record for each fact that has any
// try, by category code, then a, then b. The median is of whole seconds, as half_seconds_text
// writes it; last_date is the date of its latest try; state is "new", "missed", "learning" or
// "fluent", and due is 1 when it is due on `today`, else 0.
std::string facts_csv(const FactBook& book, std::chrono::sys_days today);
