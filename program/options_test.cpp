/*
 * Checks read_command_line against a table of command lines, each paired with the short text it
 * should read as. refusal_shown and the lambda shown turn an Options into one line. A refusal
 * becomes "refused", a word for its trouble, the subject, then other and another after " / ", and
 * a range when either bound is nonzero. Otherwise the line is the action followed by the fields
 * that action uses, in a fixed order. Each case is read on its own and compared, with its
 * arguments printed beside any mismatch. Because read_command_line returns at the first refusal in
 * all but its last check, each refused case names only that first argument.
 */
#include "program/options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "drill/tables.h"

namespace {

// Returns a refusal in a few words: "refused", what is wrong, the argument, and what it names.
std::string refusal_shown(const Refusal& refusal) {
  // Maps each Trouble to one short word. Any Trouble not named here reads as "other", so a case
  // that expects such a trouble's own word fails until the switch names it.
  const auto trouble = [](Trouble trouble) -> std::string {
    switch (trouble) {
      case Trouble::UNKNOWN_OPTION:
        return "unknown";
      case Trouble::UNEXPECTED_ARGUMENT:
        return "unexpected";
      case Trouble::NUMBER_REFUSED:
        return "number";
      case Trouble::TABLE_REFUSED:
        return "table";
      case Trouble::SPELLING_REFUSED:
        return "spelling";
      case Trouble::NAME_MISSING:
        return "no name";
      case Trouble::VALUE_NOT_TAKEN:
        return "no value taken";
      case Trouble::GIVEN_TWICE:
        return "twice";
      case Trouble::OPTIONS_CONFLICT:
        return "conflict";
      case Trouble::OPTION_NEEDS:
        return "needs";
      case Trouble::STANDS_ALONE:
        return "alone";
      // Two different refusals: "name" is a learner's name refused by is_learner_name, as for
      // "--learner=../Маша", while "no name" is an empty file value such as "--journal=".
      case Trouble::LEARNER_REFUSED:
        return "name";
      case Trouble::CATEGORIES_REFUSED:
        return "categories";
      case Trouble::TABLES_REFUSED:
        return "tables";
      default:
        return "other";
    }
  };
  // The subject always follows one space, even when it is empty. So "--questions=" reads "refused
  // number  / --questions 1..65535", with two spaces before the slash.
  std::string shown = "refused ";
  shown += trouble(refusal.trouble);
  shown += " ";
  shown += refusal.subject;
  // other and another appear only when non-empty. "--fluent=6" alone shows both, "/ --progress /
  // --focus". A NEEDS entry that names the same option twice leaves another empty, so "--csv"
  // shows only "/ --progress".
  if (!refusal.other.empty()) shown += " / " + refusal.other;
  if (!refusal.another.empty()) shown += " / " + refusal.another;
  // Both bounds are 0 in a default Refusal, so only refusals that set a range show one.
  // NUMBER_REFUSED for --questions gives " 1..65535", built from least and most.
  if (refusal.least != 0 || refusal.most != 0) {
    shown += ' ';
    shown += std::to_string(refusal.least);
    shown += "..";
    shown += std::to_string(refusal.most);
  }
  return shown;
}

// EXPECT_EQ does not stop the test, so every case in the table is checked, and each mismatch is
// reported separately.
TEST(ReadCommandLine, TakesTheOptionsThatGoTogetherAndRefusesTheFirstThatDoesNot) {
  using Action = Options::Action;
  using Csv = Options::Csv;
  // What a command line reads as, told in a few words: the action, then what a drill takes or
  // what the progress takes.
  struct Case {
    // string_views into string literals, which live for the whole program, so the Options read
    // from them never outlive their text.
    std::vector<std::string_view> arguments;
    // An empty file shows as a doubled space, as in "progress  csv", because the file is printed
    // between two spaces even when it is empty.
    std::string read;  // what it reads as, or, after "refused ", what is wrong and with what
  };
  // A refusal is tested first because read_command_line may already have set an action before
  // refusing. "--help --retry" has action HELP, yet it must read as a refusal.
  const auto shown = [](const Options& options) -> std::string {
    if (options.refused) return refusal_shown(*options.refused);
    // The learner comes last in both the drill and the progress forms, with its leading space, or
    // nothing when no name was taken.
    const std::string learner = options.learner.empty() ? "" : " learner " + options.learner;
    switch (options.action) {
      case Action::HELP:
        return "help";
      case Action::VERSION:
        return "version";
      // Prints progress_file even when it is empty, so plain "--progress" reads "progress " with a
      // trailing space. The other parts follow in the order csv, fluent, learner, learners,
      // tables.
      case Action::PROGRESS:
        return "progress " + options.progress_file +
               (options.csv == Csv::DAYS       ? " csv"
                : options.csv == Csv::FACTS    ? " csv=facts"
                : options.csv == Csv::LEARNERS ? " csv=learners"
                                               : "") +
               (options.fluent_seconds ? " fluent " + std::to_string(options.fluent_seconds) : "") +
               learner + (options.learners ? " learners" : "") +
               (options.tables != ALL_TABLES ? " tables " + tables_text(options.tables) : "");
      // A drill leaves the switch so that its text is built below, with no return inside the
      // switch for it.
      case Action::DRILL:
        break;
    }
    // Fields are appended in this fixed order whatever order the arguments came in. "--journal
    // --retry" therefore reads "drill retry journal ".
    std::string drill = "drill";
    if (options.retry) drill += " retry";
    if (options.focus) drill += " focus";
    // journal_file follows "journal " even when it is empty, so a bare "--journal" reads "drill
    // journal " with a trailing space.
    if (options.journal) drill += " journal " + options.journal_file;
    // questions, fluent_seconds and categories are shown only when nonzero, the value that Options
    // keeps for "not given".
    if (options.questions) drill += " questions " + std::to_string(options.questions);
    if (options.fluent_seconds) drill += " fluent " + std::to_string(options.fluent_seconds);
    if (options.correct_spelling) drill += " correct spelling";
    if (options.categories) drill += " categories " + std::to_string(options.categories);
    // tables is shown only when it differs from ALL_TABLES. "--retry --tables=2-5,9" reads "drill
    // retry tables 2-5,9".
    if (options.tables != ALL_TABLES) drill += " tables " + tables_text(options.tables);
    return drill + learner;
  };
  // The checks run in read_command_line's order, and the cases show it. With "-h -h" the second -h
  // is refused as "alone", not "twice", because the stand-alone check comes before the argument is
  // read. "--focus --progress" blames --progress, the later one, because a conflict is found only
  // when the second option arrives.
  const Case cases[] = {
      {{}, "drill"},
      {{"--help"}, "help"},
      {{"--version"}, "version"},
      {{"--retry"}, "drill retry"},
      {{"--journal"}, "drill journal "},
      {{"--journal=days.tsv"}, "drill journal days.tsv"},
      {{"--journal=a=b c"}, "drill journal a=b c"},
      {{"--journal", "--retry"}, "drill retry journal "},
      {{"--retry", "--journal=/tmp/j"}, "drill retry journal /tmp/j"},
      {{"--focus"}, "drill focus"},
      {{"--focus", "--journal=j", "--fluent=6", "--questions=40"},
       "drill focus journal j questions 40 fluent 6"},
      {{"--questions=1"}, "drill questions 1"},
      {{"--questions=65535", "--retry"}, "drill retry questions 65535"},
      {{"--questions=007"}, "drill questions 7"},
      {{"--progress"}, "progress "},
      {{"--progress=days.tsv"}, "progress days.tsv"},
      {{"--progress", "--csv"}, "progress  csv"},
      {{"--csv", "--progress=j"}, "progress j csv"},
      {{"--progress", "--csv=facts", "--fluent=60"}, "progress  csv=facts fluent 60"},
      {{"--fluent=1", "--progress"}, "progress  fluent 1"},
      // Refused: the first argument that is not taken, saying why.
      {{"foo"}, "refused unexpected foo"},
      {{"-h"}, "help"},
      {{"-V"}, "version"},
      {{"-x"}, "refused unknown -x"},
      {{"-hV"}, "refused unknown -hV"},
      {{""}, "refused unexpected "},
      {{"--help", "--version"}, "refused alone --version / --help"},
      {{"--retry", "--help"}, "refused alone --help / --help"},
      {{"--help", "--retry"}, "refused alone --retry / --help"},
      {{"-h", "-h"}, "refused alone -h / --help"},
      {{"--retry", "--retry"}, "refused twice --retry / --retry"},
      {{"--retry=yes"}, "refused no value taken --retry=yes / --retry"},
      {{"--focus="}, "refused no value taken --focus= / --focus"},
      {{"--journal", "--journal=x"}, "refused twice --journal=x / --journal"},
      {{"--journal="}, "refused no name --journal= / --journal"},
      {{"--journals"}, "refused unknown --journals / --journal"},
      // The nearest option to a slip, when one is near.
      {{"--focuss"}, "refused unknown --focuss / --focus"},
      {{"--hepl"}, "refused unknown --hepl / --help"},
      {{"--qestions=5"}, "refused unknown --qestions=5 / --questions"},
      {{"--learnr=Маша"}, "refused unknown --learnr=Маша / --learner"},
      {{"--colour"}, "refused unknown --colour"},
      {{"--"}, "refused unknown --"},
      {{"--progress", "--retry"}, "refused conflict --retry / --progress"},
      // --progress with --journal shows that journal, as a parent who keeps it so types it.
      {{"--journal", "--progress"}, "progress "},
      {{"--progress", "--journal=Аня.tsv"}, "progress Аня.tsv"},
      {{"--journal=Аня.tsv", "--progress", "--csv"}, "progress Аня.tsv csv"},
      {{"--progress=a.tsv", "--journal=b.tsv"},
       "refused conflict --journal=b.tsv / --progress=a.tsv"},
      {{"--progress", "--journal=a.tsv", "--learner=Маша"},
       "refused conflict --learner=Маша / --journal=a.tsv"},
      {{"--progress="}, "refused no name --progress= / --progress"},
      {{"--csv"}, "refused needs --csv / --progress"},
      {{"--progress", "--csv", "--csv"}, "refused twice --csv / --csv"},
      {{"--progress", "--csv", "--csv=facts"}, "refused twice --csv=facts / --csv"},
      {{"--retry", "--csv"}, "refused needs --csv / --progress"},
      {{"--csv=facts"}, "refused needs --csv=facts / --progress"},
      {{"--progress", "--csv="}, "refused table  / --csv"},
      {{"--progress", "--csv=days"}, "refused table days / --csv"},
      // --focus draws its own questions, and shows no progress.
      {{"--focus", "--progress"}, "refused conflict --progress / --focus"},
      {{"--progress", "--focus"}, "refused conflict --focus / --progress"},
      {{"--focus", "--retry"}, "refused conflict --retry / --focus"},
      {{"--retry", "--focus"}, "refused conflict --focus / --retry"},
      {{"--focus", "--focus"}, "refused twice --focus / --focus"},
      // Numbers out of their range, not numbers, or given twice.
      {{"--questions=0"}, "refused number 0 / --questions 1..65535"},
      {{"--questions=65536"}, "refused number 65536 / --questions 1..65535"},
      {{"--questions=-5"}, "refused number -5 / --questions 1..65535"},
      {{"--questions=+5"}, "refused number +5 / --questions 1..65535"},
      {{"--questions=5x"}, "refused number 5x / --questions 1..65535"},
      {{"--questions= 5"}, "refused number  5 / --questions 1..65535"},
      {{"--questions="}, "refused number  / --questions 1..65535"},
      {{"--questions"}, "refused number  / --questions 1..65535"},
      {{"--questions=99999999999"}, "refused number 99999999999 / --questions 1..65535"},
      {{"--questions=5", "--questions=5"}, "refused twice --questions=5 / --questions"},
      {{"--progress", "--questions=5"}, "refused conflict --questions=5 / --progress"},
      {{"--questions=5", "--progress"}, "refused conflict --progress / --questions=5"},
      {{"--focus", "--fluent=0"}, "refused number 0 / --fluent 1..60"},
      {{"--focus", "--fluent=61"}, "refused number 61 / --fluent 1..60"},
      {{"--focus", "--fluent=2.5"}, "refused number 2.5 / --fluent 1..60"},
      {{"--focus", "--fluent"}, "refused number  / --fluent 1..60"},
      {{"--focus", "--fluent=6", "--fluent=6"}, "refused twice --fluent=6 / --fluent"},
      // --fluent tells what the journal's facts are: nothing to a drill that draws no facts.
      {{"--fluent=6"}, "refused needs --fluent=6 / --progress / --focus"},
      {{"--retry", "--fluent=06"}, "refused needs --fluent=06 / --progress / --focus"},
      // A learner by name, for a drill, --focus and --progress; the learners of this computer.
      {{"--learner=Маша"}, "drill learner Маша"},
      {{"--focus", "--learner=Анна-Мария 2", "--questions=40"},
       "drill focus questions 40 learner Анна-Мария 2"},
      {{"--retry", "--learner=Петя"}, "drill retry learner Петя"},
      {{"--progress", "--learner=Маша", "--csv=facts"}, "progress  csv=facts learner Маша"},
      {{"--progress", "--learners"}, "progress  learners"},
      {{"--learners", "--progress", "--csv=learners"}, "progress  csv=learners learners"},
      {{"--progress=class", "--csv=learners"}, "progress class csv=learners"},
      {{"--learner=Маша", "--journal"}, "refused conflict --journal / --learner=Маша"},
      {{"--journal=j.tsv", "--learner=Маша"}, "refused conflict --learner=Маша / --journal=j.tsv"},
      {{"--learner=Маша", "--learner=Петя"}, "refused twice --learner=Петя / --learner"},
      {{"--learner="}, "refused name --learner="},
      {{"--learner"}, "refused name --learner"},
      {{"--learners"}, "refused needs --learners / --progress"},
      {{"--progress", "--learners", "--retry"}, "refused conflict --retry / --progress"},
      {{"--progress", "--learners", "--learner=Маша"},
       "refused conflict --learner=Маша / --learners"},
      {{"--progress=class", "--learners"}, "refused conflict --learners / --progress=class"},
      {{"--progress=j.tsv", "--learner=Маша"},
       "refused conflict --learner=Маша / --progress=j.tsv"},
      {{"--progress", "--learner=Маша", "--csv=learners"},
       "refused conflict --csv=learners / --learner=Маша"},
      {{"--progress", "--csv=learner"}, "refused table learner / --csv"},
      {{"--learners=all"}, "refused no value taken --learners=all / --learners"},
      // The drill's words in correct Russian, for any drill.
      {{"--spelling=correct"}, "drill correct spelling"},
      {{"--focus", "--learner=Маша", "--spelling=correct"},
       "drill focus correct spelling learner Маша"},
      {{"--spelling=correct", "--retry", "--questions=5"},
       "drill retry questions 5 correct spelling"},
      {{"--spelling=original"}, "refused spelling original / --spelling"},
      {{"--spelling"}, "refused spelling  / --spelling"},
      {{"--spelling=correct", "--spelling=correct"},
       "refused twice --spelling=correct / --spelling"},
      {{"--progress", "--spelling=correct"}, "refused conflict --spelling=correct / --progress"},
      // A name that could leave its folder, or that no file may have.
      {{"--learner=../Маша"}, "refused name --learner=../Маша"},
      {{"--learner=CON"}, "refused name --learner=CON"},
      {{"--progress", "--learner=a/b"}, "refused name --learner=a/b"},
      // The categories, as the menu takes them, for any drill.
      {{"--categories=16"}, "drill categories 16"},
      {{"--categories=4+8"}, "drill categories 12"},
      {{"--categories=1+1"}, "drill categories 1"},
      {{"--categories=63", "--retry", "--questions=5"}, "drill retry questions 5 categories 63"},
      {{"--focus", "--categories=16", "--tables=2-5", "--learner=Маша"},
       "drill focus categories 16 tables 2-5 learner Маша"},
      {{"--categories=0"}, "refused categories 0 / --categories 1..63"},
      {{"--categories=64"}, "refused categories 64 / --categories 1..63"},
      {{"--categories=4+64"}, "refused categories 4+64 / --categories 1..63"},
      {{"--categories=4+"}, "refused categories 4+ / --categories 1..63"},
      {{"--categories=+4"}, "refused categories +4 / --categories 1..63"},
      {{"--categories=4 + 8"}, "refused categories 4 + 8 / --categories 1..63"},
      {{"--categories=all"}, "refused categories all / --categories 1..63"},
      {{"--categories"}, "refused categories  / --categories 1..63"},
      {{"--categories=1", "--categories=2"}, "refused twice --categories=2 / --categories"},
      {{"--progress", "--categories=16"}, "refused conflict --categories=16 / --progress"},
      {{"--categorys=16"}, "refused unknown --categorys=16 / --categories"},
      // The tables being taught, for any drill and for the map of --progress.
      {{"--tables=7"}, "drill tables 7"},
      {{"--retry", "--tables=2-5,9"}, "drill retry tables 2-5,9"},
      {{"--progress", "--tables=6-9"}, "progress  tables 6-9"},
      {{"--progress", "--learner=Маша", "--tables=2-5"}, "progress  learner Маша tables 2-5"},
      {{"--tables=0"}, "refused tables 0 / --tables 1..9"},
      {{"--tables=10"}, "refused tables 10 / --tables 1..9"},
      {{"--tables=5-2"}, "refused tables 5-2 / --tables 1..9"},
      {{"--tables="}, "refused tables  / --tables 1..9"},
      {{"--tables=2;5"}, "refused tables 2;5 / --tables 1..9"},
      {{"--tables=2", "--tables=3"}, "refused twice --tables=3 / --tables"},
      {{"--progress", "--csv", "--tables=2"}, "refused conflict --tables=2 / --csv"},
      {{"--progress", "--learners", "--tables=2"}, "refused conflict --tables=2 / --learners"},
      {{"--table=7"}, "refused unknown --table=7 / --tables"},
  };
  // Each case starts from a fresh Options, so no refusal or field carries over from one case to
  // the next.
  for (const Case& c : cases) {
    const Options options = read_command_line(c.arguments);
    std::string line;
    // The arguments are joined with a space after each one and streamed beside a failed
    // expectation, so the report names the command line that read wrongly.
    for (const std::string_view argument : c.arguments) line += std::string(argument) + " ";
    EXPECT_EQ(shown(options), c.read) << line;
  }
}

}  // namespace
