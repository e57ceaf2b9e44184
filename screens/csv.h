// The learner's progress as CSV tables (RFC 4180) for a spreadsheet: by date and category
// (--progress --csv), and by fact (--progress --csv=facts); and a class's, with a first column of
// the learner's name, and by learner (--csv=learners). Each record ends in CR LF. Only a learner's
// name may need quotes: dates are digits and hyphens, and questions have no comma; a name, which
// is a file's, is quoted when it has a comma, a quote or a line end, and begins with an apostrophe
// when a spreadsheet would take it for a formula.
//
// A class's table begins with a UTF-8 byte order mark: Excel reads a CSV file as UTF-8, and a
// learner's name in Russian letters right, only with one; LibreOffice takes it as UTF-8 either
// way. A learner's own tables keep no mark, as they always were.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "practice/class_progress.h"
#include "practice/facts.h"
#include "practice/progress.h"

// The header of the table by date and category, with its line end.
inline constexpr std::string_view DAYS_CSV_HEADER =
    "date,category,answers,right,median_seconds\r\n";

// The header of the table by fact, with its line end.
inline constexpr std::string_view FACTS_CSV_HEADER =
    "category,question,answer,tries,right,median_seconds,last_date,streak,state,due\r\n";

// The UTF-8 byte order mark that a class's table begins with.
inline constexpr std::string_view CSV_BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// The headers of a class's tables by date and category and by fact, with their line ends.
inline constexpr std::string_view CLASS_DAYS_CSV_HEADER =
    "learner,date,category,answers,right,median_seconds\r\n";
inline constexpr std::string_view CLASS_FACTS_CSV_HEADER =
    "learner,category,question,answer,tries,right,median_seconds,last_date,streak,state,due\r\n";

// Returns the records of the table by date and category of `groups`, a part of a ProgressTable:
// one for each date and category with answers, dates ascending and categories by code, to go under
// DAYS_CSV_HEADER after the records of the dates before, each after the field `learner` when that
// is not empty. The median is of whole seconds, as half_seconds_text writes it.
std::string days_csv_records(const ProgressTable::Groups& groups, std::string_view learner = "");

// Returns the records of the table of `book` by fact: one for each fact that has any try, by
// category code, then a, then b, each after the field `learner` when that is not empty. The median
// is of whole seconds, as half_seconds_text writes it; last_date is the date of its latest try;
// state is "new", "missed", "learning" or "fluent", and due is 1 when it is due on `today`, else 0.
std::string facts_csv_records(const FactBook& book, std::chrono::sys_days today,
                              std::string_view learner = "");

// Returns the table of `book` by fact: FACTS_CSV_HEADER and its records.
std::string facts_csv(const FactBook& book, std::chrono::sys_days today);

// Returns the header of the table by learner: "learner,answers,right,days_last_14,last_date",
// then the facts learnt of each category tracked fact by fact, by the name of its form:
// "add_fluent,sub_fluent,mul_fluent,div_fluent".
std::string learners_csv_header();

// Returns the records of the table by learner of `group`: one for each learner, in the order they
// were read; last_date is empty for a learner with no answer.
std::string learners_csv_records(const ClassProgress& group);
