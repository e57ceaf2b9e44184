// Every word and number format that the drill shows, and what its command line prints.
//
// The words are kept letter for letter as learners have always seen them, slips included:
// "правельно" and "неправельно" stand for "правильно" and "неправильно", "Правельных" and
// "Неправельных" likewise, "праельных" has lost a letter, "Cложность" begins with a Latin
// capital C, and "секунд" after the seconds of an answer and of the whole time, and "секунды"
// after those of one answer, stand whatever the number ("(1 секунд)", "На один ответ : 0
// секунды"). Transcripts that learners and teachers keep, and scripts that read them, match these
// words as they are, so they are not corrected. A family that would rather have correct Russian
// asks for it (--spelling=correct): WORDS_CORRECTLY_SPELT, at the end, mends every one of them.
//
// The console converts the words to its character set once, at start-up; the drill prints a word
// by its name below. Numbers are ASCII and are written through the formats at the end.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>
#include <utility>

#include "platform/console.h"
#include "platform/language.h"
#include "words/plural.h"

// The words, named in the order of WORDS.
enum Word : std::size_t {
  MENU_TITLE,
  NAME_ADD_1_10,
  NAME_SUB_1_10,
  NAME_ADD_10_100,
  NAME_SUB_10_100,
  NAME_MULTIPLY,
  NAME_DIVIDE,
  NAME_ALL,
  MENU_HINT,
  MENU_PROMPT,
  MENU_OUT_OF_RANGE,
  VERDICT_RIGHT,
  VERDICT_WRONG,
  ANSWER_WAS,
  SECONDS_TAKEN,
  REPORT_RIGHT,
  REPORT_WRONG,
  REPORT_PERCENT,
  REPORT_TOTAL_TIME,
  REPORT_SECONDS,
  REPORT_AVERAGE_TIME,
  REPORT_AVERAGE_SECONDS,
  CLOSING,
  LINE_END,
  PROGRESS_ANSWERS,
  PROGRESS_RIGHT,
  PROGRESS_BY_CATEGORY,
  PROGRESS_COUNT,
  PROGRESS_MEDIAN,
  PROGRESS_SECONDS,
  PROGRESS_POINT,
  PROGRESS_BY_DAY,
  PROGRESS_MISSED,
  PROGRESS_MISSES,
  PROGRESS_SKIPPED,
  PROGRESS_NO_JOURNAL,
  PROGRESS_NO_ANSWERS,
  BAR_BLOCK,
  MAP_TITLE,
  MAP_FLUENT,
  MAP_LEARNING,
  MAP_MISSED,
  MAP_NEW,
  MAP_FLUENT_PLAIN,
  MAP_LEARNING_PLAIN,
  MAP_MISSED_PLAIN,
  MAP_NEW_PLAIN,
  MAP_LEGEND_FLUENT,
  MAP_LEGEND_LEARNING,
  MAP_LEGEND_MISSED,
  MAP_LEGEND_NEW,
  MAP_LEGEND_LEARNT,
  MAP_LEGEND_LEARNT_END,
  MAP_ROW,
  MAP_COLUMN,
  MAP_LEARNT,
  MAP_OF,
  PROGRESS_LEARNER,
  CLASS_COUNT,
  CLASS_NO_JOURNALS,
  CLASS_NAME,
  CLASS_ANSWERS,
  CLASS_RIGHT,
  CLASS_DAYS,
  CLASS_LAST_DAY,
  CLASS_FLUENT_NOTE,
  CLASS_MAP_TITLE,
  CLASS_MAP_LEGEND,
  CLASS_MOST,
  CLASS_NOT_LEARNT,
  CLASS_SKIPPED,
  // The forms of the seconds' words after 1 (21, 31...) and after 2 to 4 (22 to 24...), beside
  // SECONDS_TAKEN, REPORT_SECONDS and REPORT_AVERAGE_SECONDS, which stand after the other numbers:
  // the same words as theirs, but where the spelling is correct.
  SECONDS_TAKEN_ONE,
  SECONDS_TAKEN_FEW,
  REPORT_SECONDS_ONE,
  REPORT_SECONDS_FEW,
  REPORT_AVERAGE_SECONDS_ONE,
  REPORT_AVERAGE_SECONDS_FEW,
  CLOSING_MISSED,
  CLOSING_NO_MISSES,
  CLOSING_LEARNT,
  CLOSING_LEARNT_OF,
  MAP_OUTSIDE_TABLES,
};

inline constexpr std::u16string_view WORDS[] = {
    // The category menu: the title, a line for each category by code, " 1  = Сложение 1-10", and
    // " 63 = Всё сразу" (MENU_CATEGORY and MENU_ALL), the hint and the prompt, on whose line the
    // learner types the sum of the wanted codes.
    u"Cложность вопросов :\n",
    u"Сложение 1-10",
    u"Вычитание 1-10",
    u"Сложение 10-100",
    u"Вычитание 10-100",
    u"Умножение",
    u"Деление",
    u"Всё сразу",
    u"Можно группировать, например 4+8 = сложение и вычитание от 10 до 100\n",
    u"Выберите сложность : ",
    // After a line that reads as no mask 1..63: this, ALL_CATEGORIES through MENU_LIMIT, and the
    // whole menu again.
    u"Выберите число от 1 до ",
    // The verdict line: " правельно (2 секунд)" or " неправельно (ответ 12) (5 секунд)".
    u" правельно",
    u" неправельно",
    u" (ответ ",
    u" секунд)\n",
    // The report: "Правельных : 19. Неправельных : 11.", "Процент праельных : 63%.",
    // "Времени ушло : 95 секунд. На один ответ : 3 секунды.", then an empty line.
    u"Правельных : ",
    u"Неправельных : ",
    u"Процент праельных : ",
    u"Времени ушло : ",
    u" секунд. ",
    u"На один ответ : ",
    u" секунды.\n\n",
    // After the last answer.
    u"Всё! Конец! Нажмите ENTER для выхода\n\n",
    // Ends a line: a category's in the menu, or the waiting one at the end of input.
    u"\n",
    // The learner's progress over days, from the journal (schet --progress):
    //   Ответов всего: 1234, верных: 87%.
    //
    //   По разделам:
    //     Сложение 1-10      ответов: 300, верных: 95%, медиана: 2 с
    //     Умножение          ответов: 400, верных: 80%, медиана: 3,5 с
    //
    //   Карта примеров:
    //     ... (the map of facts, whose words come last)
    //
    //   Последние дни с ответами:
    //     2026-12-14  ##################    ответов: 45, верных: 91%
    //
    //   Чаще всего ошибки:
    //     7 * 8 = 56, ошибок: 5
    u"Ответов всего: ",
    u", верных: ",
    u"\nПо разделам:\n",
    u"ответов: ",
    u", медиана: ",
    u" с\n",
    // The decimal point of a median: "3,5 с".
    u",",
    u"\nПоследние дни с ответами:\n",
    u"\nЧаще всего ошибки:\n",
    u", ошибок: ",
    u"\nНе удалось прочитать строк журнала: ",
    u"Журнала ещё нет: ответы записываются в него, когда тренажёр запущен\n"
    u"с --journal или --focus. Журнал, который ведётся с --journal=ФАЙЛ,\n"
    u"показывает --progress=ФАЙЛ.\n",
    u"В журнале пока нет ответов.\n",
    // A cell of a day's bar, where the console has it; elsewhere "#".
    u"█",
    // The map of facts in the learner's progress, after the categories (practice/fact_map.h): a
    // legend, then a table of each single-digit category's facts, a in the rows and b in the
    // columns, two abreast:
    //   Карта примеров:
    //     █ выучен   ▒ закрепляется   x с ошибкой   · новый
    //     выучен: верно и не дольше 3 с в два последних дня, когда его решали
    //
    //     Сложение 1-10                       Умножение
    //        1 2 3 4 5 6 7 8 9                   1 2 3 4 5 6 7 8 9
    //     1  █ █ █ █ █ █ █ █ █                1  █ █ █ █ █ █ █ █ █
    //     ...                                 ...
    //     7  ▒ █ █ · · █ ▒ x ·                7  █ ▒ ▒ · x · · x ·
    //     ...                                 ...
    //     строка 7, столбец 8: 7 + 8 = 15     строка 7, столбец 8: 7 * 8 = 56
    //     выучено 45 из 81                    выучено 30 из 81
    u"\nКарта примеров:\n",
    // A fact's symbol in the map and its legend, by its state: fluent, learning, missed and new.
    // They differ in shape as well as in colour, for a screen without colours; the first four
    // where the console has all of them (code pages 866 and 437, KOI8-R, Unicode), else the
    // plain four (CP1251).
    u"█",
    u"▒",
    u"x",
    u"·",
    u"#",
    u"+",
    u"x",
    u".",
    // The legend's words after each symbol, for a fact ("пример"), in the same order.
    u" выучен",
    u" закрепляется",
    u" с ошибкой",
    u" новый",
    // What learnt means, on a line of its own after the legend, the fluency time between:
    // "  выучен: верно и не дольше 3 с в два последних дня, когда его решали".
    u"  выучен: верно и не дольше ",
    u" с в два последних дня, когда его решали\n",
    // Which fact a cell stands for, by an example: "строка 7, столбец 8: 15 - 8 = 7".
    u"строка ",
    u", столбец ",
    // The facts of the category that are fluent: "выучено 45 из 81".
    u"выучено ",
    u" из ",
    // The first line of a learner's progress (--learner), before the learner's name.
    u"Ученик: ",
    // The view of a class, or of a family's children (--progress=FOLDER, --learners):
    //   Учеников: 3.
    //
    //     Ученик   ответов  верных  дней из 14  последний день   +   -   *   /
    //     Маша        1234     87%           9      2026-12-14  45  30  12   3
    //     +, -, *, /: выучено примеров из 81.
    //
    //   Карта класса, в клетке число учеников, которые ещё не выучили пример:
    //     Зелёное число: выучили все; красное: не выучили больше половины.
    //     ... (a map of each category tracked fact by fact that a learner has tried)
    //
    //   Больше всего учеников ещё не выучили:
    //     7 * 8 = 56, не выучили: 3 из 3
    u"Учеников: ",
    u"В папке нет журналов учеников.\n",
    u"Ученик",
    u"ответов",
    u"верных",
    u"дней из 14",
    u"последний день",
    u": выучено примеров из ",
    u"\nКарта класса, в клетке число учеников, которые ещё не выучили пример:\n",
    u"  Зелёное число: выучили все; красное: не выучили больше половины.\n",
    u"\nБольше всего учеников ещё не выучили:\n",
    u", не выучили: ",
    u"Не удалось прочитать строк журнала ученика ",
    // The seconds' words after 1 and after 2 to 4, as the original has them after any number.
    u" секунд)\n",
    u" секунд)\n",
    u" секунд. ",
    u" секунд. ",
    u" секунды.\n\n",
    u" секунды.\n\n",
    // The word at the end of a focused session (--focus), after the last report, an empty line
    // before the closing line; each list goes on over lines of two blanks' indent:
    //   Ошибки сегодня: 7 * 8 = 56, 6 * 9 = 54
    //   Выучены сегодня: 3 * 4 = 12
    //   Умножение: выучено 42 из 81
    // or "Ошибок сегодня нет." in place of the first line; the second only when a fact became
    // learnt. "из 81", or of the facts of the tables being taught (--tables).
    u"Ошибки сегодня: ",
    u"Ошибок сегодня нет.\n",
    u"Выучены сегодня: ",
    u": выучено ",
    // Under --tables, a line of the map's legend, before the tables and a line feed: "  пустая
    // клетка: пример не из таблиц 2-5,9".
    u"  пустая клетка: пример не из таблиц ",
};
static_assert(std::size(WORDS) == MAP_OUTSIDE_TABLES + 1, "one word for each name");

// The three forms of a noun after a number, each a word of the catalogue.
struct NounForms {
  Word one;   // after 1, 21, 101
  Word few;   // after 2 to 4, 22 to 24
  Word many;  // after any other
};

inline constexpr NounForms SECONDS_TAKEN_FORMS = {SECONDS_TAKEN_ONE, SECONDS_TAKEN_FEW,
                                                  SECONDS_TAKEN};
inline constexpr NounForms REPORT_SECONDS_FORMS = {REPORT_SECONDS_ONE, REPORT_SECONDS_FEW,
                                                   REPORT_SECONDS};
inline constexpr NounForms REPORT_AVERAGE_SECONDS_FORMS = {
    REPORT_AVERAGE_SECONDS_ONE, REPORT_AVERAGE_SECONDS_FEW, REPORT_AVERAGE_SECONDS};

// Returns the word of `forms` that agrees with `number`.
constexpr Word agreeing(const NounForms& forms, std::int64_t number) {
  switch (plural_form(number < 0 ? 0 : static_cast<std::uint64_t>(number))) {
    case PluralForm::ONE:
      return forms.one;
    case PluralForm::FEW:
      return forms.few;
    case PluralForm::MANY:
      break;
  }
  return forms.many;
}

// The drill's words in correct Russian, in place of those of WORDS.
inline constexpr std::pair<Word, std::u16string_view> CORRECT_SPELLING[] = {
    {MENU_TITLE, u"Сложность вопросов :\n"},  // a Cyrillic С
    {VERDICT_RIGHT, u" правильно"},
    {VERDICT_WRONG, u" неправильно"},
    {REPORT_RIGHT, u"Правильных : "},
    {REPORT_WRONG, u"Неправильных : "},
    {REPORT_PERCENT, u"Процент правильных : "},
    {SECONDS_TAKEN_ONE, u" секунда)\n"},
    {SECONDS_TAKEN_FEW, u" секунды)\n"},
    {REPORT_SECONDS_ONE, u" секунда. "},
    {REPORT_SECONDS_FEW, u" секунды. "},
    {REPORT_AVERAGE_SECONDS_ONE, u" секунда.\n\n"},
    {REPORT_AVERAGE_SECONDS_FEW, u" секунды.\n\n"},
    {REPORT_AVERAGE_SECONDS, u" секунд.\n\n"},
};

// Returns WORDS with the words of `changes` in place.
template <std::size_t N>
constexpr std::array<std::u16string_view, std::size(WORDS)> changed_words(
    const std::pair<Word, std::u16string_view> (&changes)[N]) {
  std::array<std::u16string_view, std::size(WORDS)> words;
  for (std::size_t word = 0; word < std::size(WORDS); ++word) words[word] = WORDS[word];
  for (const auto& [word, text] : changes) words[word] = text;
  return words;
}

// The catalogue of --spelling=correct.
inline constexpr std::array<std::u16string_view, std::size(WORDS)> WORDS_CORRECTLY_SPELT =
    changed_words(CORRECT_SPELLING);

// The words of the screens past the drill (--progress, its map, a class's view) in English, in
// place of those of WORDS, for a user whose messages are English. The categories' names, the
// map's symbols and the drill's own words stay as they are.
inline constexpr std::pair<Word, std::u16string_view> ENGLISH_SCREENS[] = {
    {PROGRESS_ANSWERS, u"Answers in all: "},
    {PROGRESS_RIGHT, u", right: "},
    {PROGRESS_BY_CATEGORY, u"\nBy category:\n"},
    {PROGRESS_COUNT, u"answers: "},
    {PROGRESS_MEDIAN, u", median: "},
    {PROGRESS_SECONDS, u" s\n"},
    {PROGRESS_POINT, u"."},
    {PROGRESS_BY_DAY, u"\nThe last days with answers:\n"},
    {PROGRESS_MISSED, u"\nMissed most often:\n"},
    {PROGRESS_MISSES, u", missed: "},
    {PROGRESS_SKIPPED, u"\nUnreadable lines in the journal: "},
    {PROGRESS_NO_JOURNAL,
     u"No journal yet: answers are kept in one when the drill is started\n"
     u"with --journal or --focus. A journal kept with --journal=FILE\n"
     u"is shown by --progress=FILE.\n"},
    {PROGRESS_NO_ANSWERS, u"The journal has no answers yet.\n"},
    {MAP_TITLE, u"\nThe map of facts:\n"},
    {MAP_LEGEND_FLUENT, u" learnt"},
    {MAP_LEGEND_LEARNING, u" being learnt"},
    {MAP_LEGEND_MISSED, u" missed"},
    {MAP_LEGEND_NEW, u" new"},
    {MAP_LEGEND_LEARNT, u"  learnt: right within "},
    {MAP_LEGEND_LEARNT_END, u" s on the last two days it was asked\n"},
    {MAP_OUTSIDE_TABLES, u"  a blank cell: a fact outside the tables "},
    {MAP_ROW, u"row "},
    {MAP_COLUMN, u", column "},
    {MAP_LEARNT, u"learnt "},
    {MAP_OF, u" of "},
    {PROGRESS_LEARNER, u"Learner: "},
    {CLASS_COUNT, u"Learners: "},
    {CLASS_NO_JOURNALS, u"The folder has no learner's journal.\n"},
    {CLASS_NAME, u"Learner"},
    {CLASS_ANSWERS, u"answers"},
    {CLASS_RIGHT, u"right"},
    {CLASS_DAYS, u"days of 14"},
    {CLASS_LAST_DAY, u"last day"},
    {CLASS_FLUENT_NOTE, u": facts learnt of "},
    {CLASS_MAP_TITLE,
     u"\nThe class's map; in a cell, the learners who have not learnt the fact yet:\n"},
    {CLASS_MAP_LEGEND, u"  Green: all have learnt it; red: more than half have not.\n"},
    {CLASS_MOST, u"\nNot learnt yet by the most learners:\n"},
    {CLASS_NOT_LEARNT, u", not learnt by: "},
    {CLASS_SKIPPED, u"Unreadable lines in the journal of "},
};

// The screens' catalogue in English.
inline constexpr std::array<std::u16string_view, std::size(WORDS)> WORDS_OF_ENGLISH_SCREENS =
    changed_words(ENGLISH_SCREENS);

// Returns the catalogue of the screens past the drill for a user of `language`: English where
// the user asked for English, and Russian, as ever, for Russian and where no language is named.
constexpr std::span<const std::u16string_view> screen_words(Language language) {
  if (language == Language::ENGLISH) return WORDS_OF_ENGLISH_SCREENS;
  return WORDS;
}

// The number formats, each named after what it shows.
inline constexpr NumberFormat MENU_CATEGORY = " %d  = ";  // then the category's name
inline constexpr NumberFormat MENU_ALL = " %d = ";        // then NAME_ALL
inline constexpr NumberFormat MENU_LIMIT = "%d\n";
inline constexpr NumberFormat ANSWER_NUMBER = "%d)";
inline constexpr NumberFormat SECONDS_NUMBER = " (%d";
inline constexpr NumberFormat REPORT_RIGHT_NUMBER = "%d. ";
inline constexpr NumberFormat REPORT_WRONG_NUMBER = "%d.\n";
inline constexpr NumberFormat REPORT_PERCENT_NUMBER = "%d%%.\n";
inline constexpr NumberFormat REPORT_SECONDS_NUMBER = "%d";
inline constexpr NumberFormat PROGRESS_NUMBER = "%d";
inline constexpr NumberFormat PROGRESS_PERCENT = "%d%%";
inline constexpr NumberFormat PROGRESS_PERCENT_END = "%d%%.\n";
inline constexpr NumberFormat PROGRESS_LINES = "%d.\n";
inline constexpr NumberFormat MAP_ROW_NUMBER = "%d ";  // then each cell, after a blank
inline constexpr NumberFormat MAP_COLUMN_NUMBER = " %d";

// A question shows its two numbers and leaves the learner's answer to follow on its line.
inline constexpr NumberFormat ADDITION_QUESTION = " %d + %d = ";
inline constexpr NumberFormat SUBTRACTION_QUESTION = " %d - %d = ";
inline constexpr NumberFormat MULTIPLICATION_QUESTION = "%d * %d = ";  // the one without a blank
inline constexpr NumberFormat DIVISION_QUESTION = " %d / %d = ";

// What the command line prints instead of a drill, named in the order of COMMAND_LINE_TEXTS: the
// answers to `schet --help`, in the user's language or, where that is not known, in both, and to
// `schet --version`. A catalogue of its own, converted only for them.
enum CommandLineText : std::size_t {
  USAGE_RUSSIAN,
  USAGE_BETWEEN,
  USAGE_ENGLISH,
  VERSION_LINE,
};

inline constexpr std::u16string_view COMMAND_LINE_TEXTS[] = {
    // Russian, then English, with an empty line between where both are shown. No character
    // outside code page 866 and KOI8-R, so that every console shows all of it.
    u"Использование: schet [--retry | --focus] [--journal[=ФАЙЛ] | --learner=ИМЯ]\n"
    u"                     [--categories=КОДЫ] [--tables=СПИСОК] [--questions=N]\n"
    u"                     [--fluent=СЕКУНДЫ] [--spelling=correct]\n"
    u"       schet --progress[=ФАЙЛ | =ПАПКА] [--learner=ИМЯ | --learners]\n"
    u"                     [--csv | --csv=facts | --csv=learners] [--fluent=СЕКУНДЫ]\n"
    u"                     [--tables=СПИСОК]\n"
    u"       schet --help | --version\n"
    u"\n"
    u"Тренажёр устного счёта. Введите сумму кодов разделов или коды через +\n"
    u"(например 4+8) и нажмите Enter:\n"
    u"   1  сложение однозначных чисел       8  вычитание двузначных чисел\n"
    u"   2  вычитание однозначных чисел     16  таблица умножения\n"
    u"   4  сложение двузначных чисел       32  деление без остатка\n"
    u"  63  всё сразу\n"
    u"Потом наберите ответ на каждый пример и нажмите Enter.\n"
    u"Конец ввода (Ctrl+D, в Windows Ctrl+Z и Enter) или Ctrl+C подводит итог\n"
    u"и завершает занятие.\n"
    u"Руководство: man schet (в Windows: README.txt рядом с schet.exe).\n"
    u"\n"
    u"  --retry           задавать пример с ошибкой снова, четвёртым после него\n"
    u"  --focus           выбирать примеры по журналу: чаще те, что ещё не выучены\n"
    u"                    и с ошибками, и те, которые пора повторить; ответы\n"
    u"                    записываются в журнал\n"
    u"  --journal[=ФАЙЛ]  записывать каждый ответ в журнал\n"
    u"  --learner=ИМЯ     журнал этого ученика (буквы, цифры, пробелы, - и _,\n"
    u"                    до 64 знаков): для занятия, --focus и --progress\n"
    u"  --categories=КОДЫ начать сразу с этих разделов, без меню: код или коды\n"
    u"                    через +, как в меню (16, 4+8)\n"
    u"  --tables=СПИСОК   спрашивать умножение и деление только из этих таблиц:\n"
    u"                    7, 2-5 или 2-5,9; с --progress: карта только их\n"
    u"  --questions=N     закончить после N ответов (от 1 до 65535)\n"
    u"  --fluent=СЕКУНДЫ  с --focus или --progress: пример выучен, когда на него\n"
    u"                    верно отвечают не дольше этого (от 1 до 60, обычно 3)\n"
    u"  --spelling=correct\n"
    u"                    слова занятия в правильном написании: правильно,\n"
    u"                    Сложность, 1 секунда (без него они как в оригинале)\n"
    u"  --progress[=ФАЙЛ] показать успехи по журналу, а не начинать занятие\n"
    u"                    (--progress --journal=ФАЙЛ тоже); с папкой: успехи\n"
    u"                    класса, по журналу *.tsv на ученика\n"
    u"  --learners        с --progress: успехи всех учеников этого компьютера\n"
    u"  --csv             с --progress: таблица CSV по дням и разделам\n"
    u"  --csv=facts       с --progress: таблица CSV по примерам\n"
    u"  --csv=learners    с --progress класса: таблица CSV по ученикам\n"
    u"  -h, --help        показать эту справку\n"
    u"  -V, --version     показать версию\n"
    u"Журнал по умолчанию: $XDG_STATE_HOME/schet/journal.tsv или\n"
    u"~/.local/state/schet/journal.tsv (в Windows %LOCALAPPDATA%\\schet\\journal.tsv);\n"
    u"журналы учеников: ИМЯ.tsv в папке learners рядом с ним.\n"
    u"Например, Маша учит таблицы умножения на 2, 3, 4 и 5 каждый день:\n"
    u"  schet --focus --categories=16 --tables=2-5 --learner=Маша\n",
    u"\n",
    u"Usage: schet [--retry | --focus] [--journal[=FILE] | --learner=NAME]\n"
    u"             [--categories=CODES] [--tables=LIST] [--questions=N]\n"
    u"             [--fluent=SECONDS] [--spelling=correct]\n"
    u"       schet --progress[=FILE | =FOLDER] [--learner=NAME | --learners]\n"
    u"             [--csv | --csv=facts | --csv=learners] [--fluent=SECONDS]\n"
    u"             [--tables=LIST]\n"
    u"       schet --help | --version\n"
    u"\n"
    u"A drill in mental arithmetic; every word it shows is Russian. Type the sum of\n"
    u"the codes of the categories, or the codes joined by + (4+8, say), and press\n"
    u"Enter:\n"
    u"   1  small addition                   8  two-digit subtraction\n"
    u"   2  small subtraction               16  multiplication table\n"
    u"   4  two-digit addition              32  exact division\n"
    u"  63  all of them\n"
    u"Then type the answer to each question and press Enter.\n"
    u"The end of input (Ctrl+D; on Windows Ctrl+Z and Enter) or Ctrl+C gives a last\n"
    u"report and ends the drill.\n"
    u"The manual: man schet (on Windows, README.txt beside schet.exe).\n"
    u"\n"
    u"  --retry           ask a question answered wrongly again, fourth after it\n"
    u"  --focus           draw the questions from the journal: more often those not\n"
    u"                    yet learnt or missed, and those due again; the answers\n"
    u"                    are kept in the journal\n"
    u"  --journal[=FILE]  keep every answer in a journal\n"
    u"  --learner=NAME    the journal of this learner (letters, digits, spaces, - and\n"
    u"                    _, up to 64): for a drill, --focus and --progress\n"
    u"  --categories=CODES\n"
    u"                    start at once with these categories, without the menu:\n"
    u"                    a code, or codes joined by + as in the menu (16, 4+8)\n"
    u"  --tables=LIST     ask only the products and quotients of these tables: 7,\n"
    u"                    2-5 or 2-5,9; with --progress, the map of these alone\n"
    u"  --questions=N     end after N answers (1 to 65535)\n"
    u"  --fluent=SECONDS  with --focus or --progress: a fact is learnt when answered\n"
    u"                    right within this (1 to 60, 3 unless set)\n"
    u"  --spelling=correct\n"
    u"                    the drill's words in correct Russian spelling (without\n"
    u"                    it, as the original has them)\n"
    u"  --progress[=FILE] show the progress the journal holds, instead of a drill\n"
    u"                    (--progress --journal=FILE too); of a folder: a class's,\n"
    u"                    one journal *.tsv a learner\n"
    u"  --learners        with --progress: every learner's on this computer\n"
    u"  --csv             with --progress: a CSV table by day and category\n"
    u"  --csv=facts       with --progress: a CSV table by fact\n"
    u"  --csv=learners    with --progress of a class: a CSV table by learner\n"
    u"  -h, --help        show this help\n"
    u"  -V, --version     show the version\n"
    u"The journal is kept at $XDG_STATE_HOME/schet/journal.tsv or\n"
    u"~/.local/state/schet/journal.tsv (on Windows %LOCALAPPDATA%\\schet\\journal.tsv);\n"
    u"a learner's is NAME.tsv in the folder learners beside it.\n"
    u"For a child who learns the tables of 2, 3, 4 and 5, every day, say:\n"
    u"  schet --focus --categories=16 --tables=2-5 --learner=Masha\n",
    // SCHET_VERSION is the project's version, as CMake has it.
    u"schet " SCHET_VERSION u"\n",
};
static_assert(std::size(COMMAND_LINE_TEXTS) == VERSION_LINE + 1, "one text for each name");
