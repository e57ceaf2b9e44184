// The numbers and dates of the screens and the CSV tables, written as text.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// Returns `date` as "2026-12-15".
std::string date_text(std::chrono::year_month_day date);

// Returns `half_seconds` as seconds in decimal, with `point` before a half: "3", "2.5", "-0.5",
// or "2,5" with a decimal comma, as a Russian reader writes it.
std::string half_seconds_text(std::int64_t half_seconds, char point = '.');
