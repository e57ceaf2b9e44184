#include "program/options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(ReadCommandLine, TakesTheOptionsThatGoTogetherAndRefusesTheFirstThatDoesNot) {
  using Action = Options::Action;
  using Csv = Options::Csv;
  // What a command line reads as, told in a few words: the action, then what a drill takes or
  // what the progress takes.
  struct Case {
    std::vector<std::string_view> arguments;
    std::string read;  // what it reads as, or, after "refused ", the argument refused
  };
  const auto shown = [](const Options& options) -> std::string {
    if (options.refused) {
      const bool name = options.refusal == Options::Refusal::LEARNER_NAME;
      return (name ? "refused name " : "refused ") + *options.refused;
    }
    const std::string learner = options.learner.empty() ? "" : " learner " + options.learner;
    switch (options.action) {
      case Action::HELP:
        return "help";
      case Action::VERSION:
        return "version";
      case Action::PROGRESS:
        return "progress " + options.progress_file +
               (options.csv == Csv::DAYS       ? " csv"
                : options.csv == Csv::FACTS    ? " csv=facts"
                : options.csv == Csv::LEARNERS ? " csv=learners"
                                               : "") +
               (options.fluent_seconds ? " fluent " + std::to_string(options.fluent_seconds) : "") +
               learner + (options.learners ? " learners" : "");
      case Action::DRILL:
        break;
    }
    std::string drill = "drill";
    if (options.retry) drill += " retry";
    if (options.focus) drill += " focus";
    if (options.journal) drill += " journal " + options.journal_file;
    if (options.questions) drill += " questions " + std::to_string(options.questions);
    if (options.fluent_seconds) drill += " fluent " + std::to_string(options.fluent_seconds);
    return drill + learner;
  };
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
      // Refused: the first argument that is not taken.
      {{"foo"}, "refused foo"},
      {{"-h"}, "refused -h"},
      {{""}, "refused "},
      {{"--help", "--version"}, "refused --version"},
      {{"--retry", "--help"}, "refused --help"},
      {{"--retry", "--retry"}, "refused --retry"},
      {{"--journal", "--journal=x"}, "refused --journal=x"},
      {{"--journal="}, "refused --journal="},
      {{"--journals"}, "refused --journals"},
      {{"--progress", "--retry"}, "refused --retry"},
      {{"--journal", "--progress"}, "refused --progress"},
      {{"--progress="}, "refused --progress="},
      {{"--csv"}, "refused --csv"},
      {{"--progress", "--csv", "--csv"}, "refused --csv"},
      {{"--progress", "--csv", "--csv=facts"}, "refused --csv=facts"},
      {{"--retry", "--csv"}, "refused --csv"},
      {{"--csv=facts"}, "refused --csv=facts"},
      {{"--progress", "--csv="}, "refused --csv="},
      {{"--progress", "--csv=days"}, "refused --csv=days"},
      // --focus draws its own questions, and shows no progress.
      {{"--focus", "--progress"}, "refused --progress"},
      {{"--progress", "--focus"}, "refused --focus"},
      {{"--focus", "--retry"}, "refused --retry"},
      {{"--retry", "--focus"}, "refused --focus"},
      {{"--focus", "--focus"}, "refused --focus"},
      // Numbers out of their range, not numbers, or given twice.
      {{"--questions=0"}, "refused --questions=0"},
      {{"--questions=65536"}, "refused --questions=65536"},
      {{"--questions=-5"}, "refused --questions=-5"},
      {{"--questions=+5"}, "refused --questions=+5"},
      {{"--questions=5x"}, "refused --questions=5x"},
      {{"--questions= 5"}, "refused --questions= 5"},
      {{"--questions="}, "refused --questions="},
      {{"--questions"}, "refused --questions"},
      {{"--questions=99999999999"}, "refused --questions=99999999999"},
      {{"--questions=5", "--questions=5"}, "refused --questions=5"},
      {{"--progress", "--questions=5"}, "refused --questions=5"},
      {{"--questions=5", "--progress"}, "refused --progress"},
      {{"--focus", "--fluent=0"}, "refused --fluent=0"},
      {{"--focus", "--fluent=61"}, "refused --fluent=61"},
      {{"--focus", "--fluent=2.5"}, "refused --fluent=2.5"},
      {{"--focus", "--fluent"}, "refused --fluent"},
      {{"--focus", "--fluent=6", "--fluent=6"}, "refused --fluent=6"},
      // --fluent tells what the journal's facts are: nothing to a drill that draws no facts.
      {{"--fluent=6"}, "refused --fluent=6"},
      {{"--retry", "--fluent=06"}, "refused --fluent=06"},
      // A learner by name, for a drill, --focus and --progress; the learners of this computer.
      {{"--learner=Маша"}, "drill learner Маша"},
      {{"--focus", "--learner=Анна-Мария 2", "--questions=40"},
       "drill focus questions 40 learner Анна-Мария 2"},
      {{"--retry", "--learner=Петя"}, "drill retry learner Петя"},
      {{"--progress", "--learner=Маша", "--csv=facts"}, "progress  csv=facts learner Маша"},
      {{"--progress", "--learners"}, "progress  learners"},
      {{"--learners", "--progress", "--csv=learners"}, "progress  csv=learners learners"},
      {{"--progress=class", "--csv=learners"}, "progress class csv=learners"},
      {{"--learner=Маша", "--journal"}, "refused --journal"},
      {{"--journal=j.tsv", "--learner=Маша"}, "refused --learner=Маша"},
      {{"--learner=Маша", "--learner=Петя"}, "refused --learner=Петя"},
      {{"--learner="}, "refused --learner="},
      {{"--learner"}, "refused --learner"},
      {{"--learners"}, "refused --learners"},
      {{"--progress", "--learners", "--retry"}, "refused --retry"},
      {{"--progress", "--learners", "--learner=Маша"}, "refused --learner=Маша"},
      {{"--progress=class", "--learners"}, "refused --learners"},
      {{"--progress=j.tsv", "--learner=Маша"}, "refused --learner=Маша"},
      {{"--progress", "--learner=Маша", "--csv=learners"}, "refused --csv=learners"},
      {{"--progress", "--csv=learner"}, "refused --csv=learner"},
      // A name that could leave its folder, or that no file may have.
      {{"--learner=../Маша"}, "refused name --learner=../Маша"},
      {{"--learner=CON"}, "refused name --learner=CON"},
      {{"--progress", "--learner=a/b"}, "refused name --learner=a/b"},
  };
  for (const Case& c : cases) {
    const Options options = read_command_line(c.arguments);
    std::string line;
    for (const std::string_view argument : c.arguments) line += std::string(argument) + " ";
    EXPECT_EQ(shown(options), c.read) << line;
  }
}

}  // namespace
