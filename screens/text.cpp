/*
 * Writes dates as zero-padded text and counts of half seconds as decimal seconds.
 */
#include "screens/text.h"

#include <cstdio>

std::string date_text(std::chrono::year_month_day date) {
  char text[32];
  // The widths pad year 999 to "0999" and month 1 to "01".
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

std::string half_seconds_text(std::int64_t half_seconds, char point) {
  // The size without overflow, even for the most negative number.
  const bool negative = half_seconds < 0;
  // Subtracting in unsigned arithmetic gives the magnitude, 2^63, even for INT64_MIN.
  const std::uint64_t size = negative ? 0 - static_cast<std::uint64_t>(half_seconds)
                                      : static_cast<std::uint64_t>(half_seconds);
  std::string text = negative ? "-" : "";
  text += std::to_string(size / 2);
  // An odd count adds a half: -5 gives size 5, then "-2" and ",5" or ".5".
  if (size % 2 == 1) text += std::string(1, point) + "5";
  return text;
}
