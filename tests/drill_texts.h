// The drill's own texts as a learner reads them in UTF-8, written out independently of the code
// that prints them, for the C++ tests and fuzz targets to compare with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::string_view EXPECTED_MENU =
    "Cложность вопросов :\n"
    " 1  = Сложение 1-10\n"
    " 2  = Вычитание 1-10\n"
    " 4  = Сложение 10-100\n"
    " 8  = Вычитание 10-100\n"
    " 16  = Умножение\n"
    " 32  = Деление\n"
    " 63 = Всё сразу\n"
    "Можно группировать, например 4+8 = сложение и вычитание от 10 до 100\n"
    "Выберите сложность : ";
inline constexpr std::string_view EXPECTED_MENU_ERROR = "Выберите число от 1 до 63\n";
inline constexpr std::string_view EXPECTED_CLOSING = "Всё! Конец! Нажмите ENTER для выхода\n\n";

// A verdict line, after the learner's answer: " правельно (2 секунд)\n", or for a wrong answer
// " неправельно (ответ 12) (5 секунд)\n".
inline constexpr std::string_view EXPECTED_RIGHT = " правельно";
inline constexpr std::string_view EXPECTED_WRONG = " неправельно (ответ ";
inline constexpr std::string_view EXPECTED_WRONG_END = ")";
inline constexpr std::string_view EXPECTED_SECONDS = " (";
inline constexpr std::string_view EXPECTED_SECONDS_END = " секунд)\n";

// The report: the texts before, between and after its five numbers (right and wrong answers, the
// percentage, the total and the average seconds).
inline constexpr std::string_view EXPECTED_REPORT[] = {
    "Правельных : ",       ". Неправельных : ",         ".\nПроцент праельных : ",
    "%.\nВремени ушло : ", " секунд. На один ответ : ", " секунды.\n\n",
};

// Returns the verdict line on an answer that took `seconds`, with the right `answer` shown after
// a wrong one.
inline std::string expected_verdict(bool right, std::int64_t answer, std::int64_t seconds) {
  std::string line(right ? EXPECTED_RIGHT : EXPECTED_WRONG);
  if (!right) line += std::to_string(answer) + std::string(EXPECTED_WRONG_END);
  return line + std::string(EXPECTED_SECONDS) + std::to_string(seconds) +
         std::string(EXPECTED_SECONDS_END);
}

// Returns the report with these numbers.
inline std::string expected_report(std::int64_t right, std::int64_t wrong, std::int64_t percent,
                                   std::int64_t total, std::int64_t average) {
  std::string report(EXPECTED_REPORT[0]);
  const std::int64_t numbers[] = {right, wrong, percent, total, average};
  for (int i = 0; i < 5; ++i)
    report += std::to_string(numbers[i]) + std::string(EXPECTED_REPORT[i + 1]);
  return report;
}
