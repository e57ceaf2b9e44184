#include "platform/language.h"

#include <string_view>

namespace {

// Returns true when the locale or language name `name` ("ru", "ru_RU.UTF-8", "ru@petr1708") is
// of `code`, a two-letter language code.
bool is_of_language(std::string_view name, std::string_view code) {
  if (!name.starts_with(code)) return false;
  const std::string_view rest = name.substr(code.size());
  return rest.empty() || rest.front() == '_' || rest.front() == '.' || rest.front() == '@';
}

// Returns true for the locales that choose no language: "C", "POSIX" and "C.UTF-8" alike.
bool is_plain_locale(std::string_view name) {
  return name.empty() || name == "POSIX" || is_of_language(name, "C") ||
         is_of_language(name, "POSIX");
}

// Returns the value of a variable, empty when unset.
std::string_view value_of(const char* variable) {
  return variable == nullptr ? std::string_view() : std::string_view(variable);
}

}  // namespace

Language language_of_locale(const char* lc_all, const char* lc_messages, const char* lang,
                            const char* language) {
  std::string_view messages = value_of(lc_all);
  if (messages.empty()) messages = value_of(lc_messages);
  if (messages.empty()) messages = value_of(lang);
  if (is_plain_locale(messages)) return Language::UNKNOWN;

  std::string_view list = value_of(language);
  if (list.empty()) {
    return is_of_language(messages, "ru") ? Language::RUSSIAN : Language::ENGLISH;
  }
  while (!list.empty()) {
    const std::size_t colon = list.find(':');
    const std::string_view entry = list.substr(0, colon);
    if (is_of_language(entry, "ru")) return Language::RUSSIAN;
    if (!entry.empty() && (is_of_language(entry, "en") || is_plain_locale(entry))) {
      return Language::ENGLISH;
    }
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
  // No language of the list has messages here: they stay in the language they are written in.
  return Language::ENGLISH;
}

Language language_of_interface(std::uint16_t langid) {
  // PRIMARYLANGID keeps the low ten bits; LANG_RUSSIAN is 0x19.
  constexpr std::uint16_t PRIMARY_LANGUAGE_BITS = 0x3FF;
  constexpr std::uint16_t RUSSIAN = 0x19;
  return (langid & PRIMARY_LANGUAGE_BITS) == RUSSIAN ? Language::RUSSIAN : Language::ENGLISH;
}
