#include "words/messages.h"

#include <cerrno>
#include <cstring>

#include "platform/console.h"
#include "words/plural.h"

namespace {

// One text in both languages, UTF-8.
struct Wording {
  std::string_view english;
  std::string_view russian;
};

// Returns the text of `wording` in `language`.
std::string_view in(const Wording& wording, Language language) {
  return language == Language::RUSSIAN ? wording.russian : wording.english;
}

// The words of the system's codes that opening, reading and adding to a journal meet. English as
// the C library words them, so that a line reads the same on every system.
struct CodeWording {
  int code;
  Wording wording;
};
constexpr CodeWording CODE_WORDINGS[] = {
    {ENOENT, {"No such file or directory", "нет такого файла или папки"}},
    {EACCES, {"Permission denied", "доступ запрещён"}},
    {EISDIR, {"Is a directory", "это папка"}},
    {EFBIG, {"File too large", "файл слишком велик"}},
    {ENOSPC, {"No space left on device", "на диске нет места"}},
};

// The words of each kind of failure but SYSTEM, by kind.
Wording kind_wording(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::NONE:
    case ErrorKind::SYSTEM:
      return {"", ""};
    case ErrorKind::NOT_A_FILE:
      return {"not a regular file", "это не обычный файл"};
    case ErrorKind::FILE_OF_ANOTHER:
      return {"the file belongs to another user", "файл принадлежит другому пользователю"};
    case ErrorKind::LINK_OF_ANOTHER:
      return {"a link that belongs to another user", "ссылка другого пользователя"};
    case ErrorKind::LINK:
      return {"a link, not followed", "это ссылка, по ней не переходим"};
    case ErrorKind::FOLDER_OF_ANOTHER:
      return {"in a folder that belongs to another user", "в папке другого пользователя"};
    case ErrorKind::HARD_LINKED:
      return {"the file has other names (hard links)",
              "у файла есть другие имена (жёсткие ссылки)"};
    case ErrorKind::DEVICE:
      return {"a device, not a file", "это устройство, а не файл"};
    case ErrorKind::NAME_NOT_ALLOWED:
      return {"a name that Windows does not allow for a file",
              "такого имени файла Windows не допускает"};
  }
  return {"", ""};
}

// The line of each trouble: "%s" stands for the subject, "%o" for the other, "%a" for another,
// "%r" for the reason, "%n" for the count, and "%l" and "%m" for the least and the most.
Wording trouble_wording(Trouble trouble) {
  switch (trouble) {
    case Trouble::OUTPUT_FAILED:
      return {"standard output: %r", "стандартный вывод: %r"};
    case Trouble::INPUT_FAILED:
      return {"standard input: %r", "стандартный ввод: %r"};
    case Trouble::SIGNALS_FAILED:
      return {"signals: %r", "сигналы: %r"};
    case Trouble::JOURNAL_FAILED:
      return {"journal %s: %r", "журнал %s: %r"};
    case Trouble::NO_JOURNAL_PLACE:
      return {"journal: the environment names no place to keep it; name a file with %s=FILE",
              "журнал: окружение не указывает, где его хранить; укажите файл: %s=ФАЙЛ"};
    case Trouble::LINES_SKIPPED:
      // Worded by its count, in lines_skipped_wording.
      return {"", ""};
    case Trouble::UNKNOWN_OPTION:
      // Worded by whether an option is near, in refusal_wording.
      return {"", ""};
    case Trouble::UNEXPECTED_ARGUMENT:
      return {"unexpected argument '%s'", "лишний аргумент «%s»"};
    case Trouble::NUMBER_REFUSED:
      return {"invalid argument '%s' for %o: a number from %l to %m is needed",
              "неверный аргумент «%s» для %o: нужно число от %l до %m"};
    case Trouble::TABLE_REFUSED:
      return {"invalid argument '%s' for %o: it is %o, %o=facts or %o=learners",
              "неверный аргумент «%s» для %o: можно %o, %o=facts или %o=learners"};
    case Trouble::SPELLING_REFUSED:
      return {"invalid argument '%s' for %o: it is %o=correct",
              "неверный аргумент «%s» для %o: можно %o=correct"};
    case Trouble::CATEGORIES_REFUSED:
      return {
          "invalid argument '%s' for %o: a code of the categories from %l to %m is needed, "
          "or codes joined by +, as the menu takes them (4+8)",
          "неверный аргумент «%s» для %o: нужен код разделов от %l до %m или коды через +, "
          "как в меню (4+8)"};
    case Trouble::TABLES_REFUSED:
      return {
          "invalid argument '%s' for %o: tables from %l to %m are needed, one (7), from one "
          "to another (2-5), or several joined by commas (2-5,9)",
          "неверный аргумент «%s» для %o: нужны таблицы от %l до %m: одна (7), с какой по "
          "какую (2-5) или несколько через запятую (2-5,9)"};
    case Trouble::NAME_MISSING:
      return {"no name after the = of '%s': give %o=FILE, or %o alone",
              "в «%s» нет имени после =: укажите %o=ФАЙЛ или просто %o"};
    case Trouble::VALUE_NOT_TAKEN:
      return {"option %o takes no value: '%s'", "ключ %o пишется без значения: «%s»"};
    case Trouble::GIVEN_TWICE:
      return {"option %o is given twice", "ключ %o указан дважды"};
    case Trouble::OPTIONS_CONFLICT:
      return {"%o and %s do not go together", "%o и %s нельзя указывать вместе"};
    case Trouble::OPTION_NEEDS:
      // Worded by whether there is another option, in refusal_wording.
      return {"", ""};
    case Trouble::STANDS_ALONE:
      return {"%o goes with no other argument", "%o указывается без других аргументов"};
    case Trouble::LEARNER_REFUSED:
      return {
          "'%s' names no learner: a name is 1 to 64 letters, digits, spaces, - and _, not "
          "beginning or ending with a space, and no device's name such as CON",
          "«%s» — не имя ученика: имя — это от 1 до 64 букв, цифр, пробелов, - и _, без "
          "пробела в начале и в конце, и не имя устройства, такое как CON"};
    case Trouble::CLASS_TABLE_OF_ONE:
      return {"%s is a class's table: give --progress=FOLDER or --learners",
              "%s — таблица класса: укажите --progress=ПАПКА или --learners"};
    case Trouble::FOLDER_SKIPPED:
      return {"journal %s: %r, passed over", "журнал %s: %r, пропущен"};
  }
  return {"", ""};
}

// The line of LINES_SKIPPED, its noun agreeing with `count`.
Wording lines_skipped_wording(std::int64_t count) {
  const std::uint64_t number = count < 0 ? 0 : static_cast<std::uint64_t>(count);
  const std::string_view english = number == 1 ? "journal %s: %n line could not be read"
                                               : "journal %s: %n lines could not be read";
  switch (plural_form(number)) {
    case PluralForm::ONE:
      return {english, "журнал %s: не удалось прочитать %n строку"};
    case PluralForm::FEW:
      return {english, "журнал %s: не удалось прочитать %n строки"};
    case PluralForm::MANY:
      return {english, "журнал %s: не удалось прочитать %n строк"};
  }
  return {english, ""};
}

// The line after a refusal of the command line, as GNU programs write it.
constexpr Wording HELP_HINT = {
    "Try 'schet --help' for more information.",
    "Попробуйте «schet --help» для получения более подробного описания."};

// Returns true when `trouble` is a refusal of the command line.
bool is_refusal(Trouble trouble) {
  switch (trouble) {
    case Trouble::UNKNOWN_OPTION:
    case Trouble::UNEXPECTED_ARGUMENT:
    case Trouble::NUMBER_REFUSED:
    case Trouble::TABLE_REFUSED:
    case Trouble::SPELLING_REFUSED:
    case Trouble::CATEGORIES_REFUSED:
    case Trouble::TABLES_REFUSED:
    case Trouble::NAME_MISSING:
    case Trouble::VALUE_NOT_TAKEN:
    case Trouble::GIVEN_TWICE:
    case Trouble::OPTIONS_CONFLICT:
    case Trouble::OPTION_NEEDS:
    case Trouble::STANDS_ALONE:
    case Trouble::LEARNER_REFUSED:
    case Trouble::CLASS_TABLE_OF_ONE:
      return true;
    default:
      return false;
  }
}

// Returns the line of `message`, with the marks that message_line fills.
Wording wording_of(const Message& message) {
  switch (message.trouble) {
    case Trouble::LINES_SKIPPED:
      return lines_skipped_wording(message.count);
    case Trouble::UNKNOWN_OPTION:
      if (message.other.empty()) return {"unknown option '%s'", "неизвестный ключ «%s»"};
      return {"unknown option '%s'; did you mean %o?", "неизвестный ключ «%s»; может быть, %o?"};
    case Trouble::OPTION_NEEDS:
      if (message.another.empty()) {
        return {"%s goes only with %o", "%s указывается только вместе с %o"};
      }
      return {"%s goes only with %o or %a", "%s указывается только вместе с %o или %a"};
    default:
      return trouble_wording(message.trouble);
  }
}

// Returns `text` with its control characters as \xHH.
std::string shown(std::string_view text) {
  std::string escaped;
  for (const unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      escaped += escape;
    } else {
      escaped += static_cast<char>(c);
    }
  }
  return escaped;
}

// Returns the UTF-8 `words` in `charset`.
std::string words_in(const std::string& charset, std::string_view words) {
  if (charset == "UTF-8") return std::string(words);
  return encode_text(charset, utf16_of(words));
}

}  // namespace

std::string reason_text(const Error& error, Language language) {
  if (error.kind != ErrorKind::SYSTEM) return std::string(in(kind_wording(error.kind), language));
  for (const CodeWording& code : CODE_WORDINGS) {
    if (code.code == error.code) return std::string(in(code.wording, language));
  }
  return std::strerror(error.code);
}

std::string message_line(const Message& message, Language language, const std::string& charset) {
  const std::string_view text = in(wording_of(message), language);
  // The words go into `charset`; the subject, a path or an argument, is bytes as it was given.
  std::string line = "schet: ";
  std::size_t from = 0;
  for (std::size_t mark = text.find('%'); mark != std::string_view::npos;
       mark = text.find('%', from)) {
    line += words_in(charset, text.substr(from, mark - from));
    switch (text[mark + 1]) {
      case 's':
        line += shown(message.subject);
        break;
      case 'r':
        line += words_in(charset, reason_text(message.error, language));
        break;
      case 'n':
        line += std::to_string(message.count);
        break;
      case 'o':
        line += shown(message.other);
        break;
      case 'a':
        line += shown(message.another);
        break;
      case 'l':
        line += std::to_string(message.least);
        break;
      case 'm':
        line += std::to_string(message.most);
        break;
    }
    from = mark + 2;
  }
  line += words_in(charset, text.substr(from)) + "\n";
  if (is_refusal(message.trouble)) line += words_in(charset, in(HELP_HINT, language)) + "\n";
  return line;
}

void say(std::FILE* stream, const Message& message) {
  write_error_text(stream, message_line(message, user_language(), error_text_charset()));
}
