#include "words/messages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

TEST(MessageLine, SaysEachTroubleOnOneLineWithItsSubjectAndReason) {
  const std::string no_entry = std::strerror(ENOENT);
  const std::string HINT = "Try 'schet --help' for more information.\n";
  struct Case {
    Message message;
    std::string line;
  };
  const Case cases[] = {
      {{Trouble::OUTPUT_FAILED, {}, system_error(ENOSPC)},
       "schet: standard output: " + std::string(std::strerror(ENOSPC)) + "\n"},
      {{Trouble::INPUT_FAILED, {}, system_error(EIO)},
       "schet: standard input: " + std::string(std::strerror(EIO)) + "\n"},
      {{Trouble::SIGNALS_FAILED, {}, system_error(EBUSY)},
       "schet: signals: " + std::string(std::strerror(EBUSY)) + "\n"},
      {{Trouble::JOURNAL_FAILED, "/nope.tsv", system_error(ENOENT)},
       "schet: journal /nope.tsv: " + no_entry + "\n"},
      {{Trouble::JOURNAL_FAILED, "j.tsv", {ErrorKind::NOT_A_FILE}},
       "schet: journal j.tsv: not a regular file\n"},
      {{Trouble::JOURNAL_FAILED, "j.tsv", {ErrorKind::FILE_OF_ANOTHER}},
       "schet: journal j.tsv: the file belongs to another user\n"},
      {{Trouble::JOURNAL_FAILED, "j.tsv", {ErrorKind::LINK_OF_ANOTHER}},
       "schet: journal j.tsv: a link that belongs to another user\n"},
      {{Trouble::JOURNAL_FAILED, "class/e.tsv", {ErrorKind::LINK}},
       "schet: journal class/e.tsv: a link, not followed\n"},
      {{Trouble::JOURNAL_FAILED, "j.tsv", {ErrorKind::FOLDER_OF_ANOTHER}},
       "schet: journal j.tsv: in a folder that belongs to another user\n"},
      {{Trouble::JOURNAL_FAILED, "j.tsv", {ErrorKind::HARD_LINKED}},
       "schet: journal j.tsv: the file has other names (hard links)\n"},
      {{Trouble::JOURNAL_FAILED, "CON.tsv", {ErrorKind::DEVICE}},
       "schet: journal CON.tsv: a device, not a file\n"},
      {{Trouble::JOURNAL_FAILED, "q?.tsv", {ErrorKind::NAME_NOT_ALLOWED}},
       "schet: journal q?.tsv: a name that Windows does not allow for a file\n"},
      {{Trouble::NO_JOURNAL_PLACE, "--progress"},
       "schet: journal: the environment names no place to keep it; name a file with "
       "--progress=FILE\n"},
      {{Trouble::LINES_SKIPPED, "j.tsv", {}, 3},
       "schet: journal j.tsv: 3 lines could not be read\n"},
      {{Trouble::LINES_SKIPPED, "j.tsv", {}, 1},
       "schet: journal j.tsv: 1 line could not be read\n"},
      // A refusal of the command line, with the line that points to --help.
      {{.trouble = Trouble::UNKNOWN_OPTION, .subject = "--hepl", .other = "--help"},
       "schet: unknown option '--hepl'; did you mean --help?\n" + HINT},
      {{.trouble = Trouble::UNKNOWN_OPTION, .subject = "--colour"},
       "schet: unknown option '--colour'\n" + HINT},
      {{.trouble = Trouble::NUMBER_REFUSED,
        .subject = "0",
        .other = "--questions",
        .least = 1,
        .most = 65535},
       "schet: invalid argument '0' for --questions: a number from 1 to 65535 is needed\n" + HINT},
      {{.trouble = Trouble::OPTION_NEEDS, .subject = "--csv", .other = "--progress"},
       "schet: --csv goes only with --progress\n" + HINT},
      {{.trouble = Trouble::OPTION_NEEDS,
        .subject = "--fluent=3",
        .other = "--progress",
        .another = "--focus"},
       "schet: --fluent=3 goes only with --progress or --focus\n" + HINT},
      {{Trouble::LEARNER_REFUSED, "--learner=../Маша"},
       "schet: '--learner=../Маша' names no learner: a name is 1 to 64 letters, digits, spaces, - "
       "and _, not beginning or ending with a space, and no device's name such as CON\n" +
           HINT},
      {{Trouble::FOLDER_SKIPPED, "class/Петя.tsv", {ErrorKind::NOT_A_FILE}},
       "schet: journal class/Петя.tsv: not a regular file, passed over\n"},
      // A path or an argument that would break the line shows its control characters as \xHH.
      {{Trouble::UNEXPECTED_ARGUMENT, "a\nb\x1b\x7f"},
       "schet: unexpected argument 'a\\x0Ab\\x1B\\x7F'\n" + HINT},
      {{.trouble = Trouble::OPTIONS_CONFLICT, .subject = "--retry", .other = "--focus\n"},
       "schet: --focus\\x0A and --retry do not go together\n" + HINT},
      {{Trouble::JOURNAL_FAILED, "a\tb\xd0\xb6.tsv", system_error(ENOENT)},
       "schet: journal a\\x09b\xd0\xb6.tsv: " + no_entry + "\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(message_line(c.message, Language::ENGLISH, "UTF-8"), c.line);
  }
}

TEST(MessageLine, SaysEachTroubleInRussianWithTheNounAgreeingWithItsNumber) {
  const std::string HINT = "Попробуйте «schet --help» для получения более подробного описания.\n";
  struct Case {
    Message message;
    std::string line;
  };
  const Case cases[] = {
      {{Trouble::JOURNAL_FAILED, "/nope.tsv", system_error(ENOENT)},
       "schet: журнал /nope.tsv: нет такого файла или папки\n"},
      {{Trouble::JOURNAL_FAILED, "j.tsv", system_error(EACCES)},
       "schet: журнал j.tsv: доступ запрещён\n"},
      {{Trouble::JOURNAL_FAILED, "j", system_error(EISDIR)}, "schet: журнал j: это папка\n"},
      {{Trouble::JOURNAL_FAILED, "j.tsv", system_error(EFBIG)},
       "schet: журнал j.tsv: файл слишком велик\n"},
      {{Trouble::OUTPUT_FAILED, {}, system_error(ENOSPC)},
       "schet: стандартный вывод: на диске нет места\n"},
      {{Trouble::JOURNAL_FAILED, "j.tsv", {ErrorKind::NOT_A_FILE}},
       "schet: журнал j.tsv: это не обычный файл\n"},
      {{Trouble::JOURNAL_FAILED, "j.tsv", {ErrorKind::FILE_OF_ANOTHER}},
       "schet: журнал j.tsv: файл принадлежит другому пользователю\n"},
      {{Trouble::FOLDER_SKIPPED, "класс/Петя.tsv", {ErrorKind::LINK}},
       "schet: журнал класс/Петя.tsv: это ссылка, по ней не переходим, пропущен\n"},
      {{Trouble::NO_JOURNAL_PLACE, "--journal"},
       "schet: журнал: окружение не указывает, где его хранить; укажите файл: --journal=ФАЙЛ\n"},
      {{Trouble::LINES_SKIPPED, "j.tsv", {}, 1},
       "schet: журнал j.tsv: не удалось прочитать 1 строку\n"},
      {{Trouble::LINES_SKIPPED, "j.tsv", {}, 2},
       "schet: журнал j.tsv: не удалось прочитать 2 строки\n"},
      {{Trouble::LINES_SKIPPED, "j.tsv", {}, 5},
       "schet: журнал j.tsv: не удалось прочитать 5 строк\n"},
      {{Trouble::LINES_SKIPPED, "j.tsv", {}, 11},
       "schet: журнал j.tsv: не удалось прочитать 11 строк\n"},
      {{Trouble::LINES_SKIPPED, "j.tsv", {}, 21},
       "schet: журнал j.tsv: не удалось прочитать 21 строку\n"},
      {{Trouble::LINES_SKIPPED, "j.tsv", {}, 112},
       "schet: журнал j.tsv: не удалось прочитать 112 строк\n"},
      {{.trouble = Trouble::NUMBER_REFUSED,
        .subject = "0",
        .other = "--questions",
        .least = 1,
        .most = 65535},
       "schet: неверный аргумент «0» для --questions: нужно число от 1 до 65535\n" + HINT},
      {{.trouble = Trouble::UNKNOWN_OPTION, .subject = "--focuss", .other = "--focus"},
       "schet: неизвестный ключ «--focuss»; может быть, --focus?\n" + HINT},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(message_line(c.message, Language::RUSSIAN, "UTF-8"), c.line);
  }
  // Where the language is not known, the messages are English.
  const Message missing = {Trouble::JOURNAL_FAILED, "j.tsv", system_error(ENOENT)};
  EXPECT_EQ(message_line(missing, Language::UNKNOWN, "UTF-8"),
            message_line(missing, Language::ENGLISH, "UTF-8"));
}

#ifndef _WIN32
TEST(MessageLine, WritesItsWordsInTheCharsetAndThePathAsItsBytes) {
  // "журнал " and ": нет такого файла или папки" in KOI8-R around a path of KOI8-R bytes, which
  // stays as it was given, as a file's name in a KOI8-R locale is.
  const std::string path = "\xf0\xc5\xd4\xd1.tsv";  // "Петя.tsv" in KOI8-R
  const Message missing = {Trouble::JOURNAL_FAILED, path, system_error(ENOENT)};
  EXPECT_EQ(message_line(missing, Language::RUSSIAN, "KOI8-R"),
            "schet: \xd6\xd5\xd2\xce\xc1\xcc " + path +
                ": \xce\xc5\xd4 \xd4\xc1\xcb\xcf\xc7\xcf \xc6\xc1\xca\xcc\xc1 \xc9\xcc\xc9 "
                "\xd0\xc1\xd0\xcb\xc9\n");
}
#endif

}  // namespace
