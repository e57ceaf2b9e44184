#include "drill/tables.h"

#include <charconv>

bool in_tables(const Question& question, Tables tables) {
  const auto [a, b] = operands_of(question);
  return in_tables(*category_of(question.category), a, b, tables);
}

Question make_question(int mask, Tables tables, RandomSource& random) {
  const CategoryRow& category = choose_category(mask, random);
  // Of the 81 facts, any one table keeps 17: a draw is kept one time in five, at the least.
  Question question = ask_in(category, random);
  while (!in_tables(question, tables)) question = ask_in(category, random);
  return question;
}

std::optional<Tables> read_tables(std::string_view list) {
  // Returns the table that `text` is, in decimal digits alone.
  const auto table = [](std::string_view text) -> std::optional<int> {
    int n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || text.front() == '-' || error != std::errc() ||
        end != text.data() + text.size() || n < 1 || n > FACT_SIDE) {
      return std::nullopt;
    }
    return n;
  };
  Tables tables{0};
  for (std::string_view rest = list;;) {
    const std::size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    const std::size_t dash = item.find('-');
    const std::optional<int> first = table(item.substr(0, dash));
    const std::optional<int> last =
        dash == std::string_view::npos ? first : table(item.substr(dash + 1));
    if (!first || !last || *last < *first) return std::nullopt;
    for (int n = *first; n <= *last; ++n) tables.numbers |= static_cast<std::uint16_t>(1 << n);
    if (comma == std::string_view::npos) return tables;
    rest.remove_prefix(comma + 1);
  }
}

std::string tables_text(Tables tables) {
  std::string text;
  for (int n = 1; n <= FACT_SIDE; ++n) {
    if (!tables.has(n) || tables.has(n - 1)) continue;
    int last = n;
    while (tables.has(last + 1)) ++last;
    if (!text.empty()) text += ',';
    text += std::to_string(n);
    if (last > n) text += '-' + std::to_string(last);
  }
  return text;
}
