// Micro-benchmarks of the drill's steps: making a question, writing a text, writing a report.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "console/console.h"
#include "drill/drill.h"
#include "drill/line_input.h"
#include "drill/question.h"
#include "drill/random.h"
#include "drill/report.h"

namespace {

// Output that goes nowhere, buffered as the drill's standard output is on a pipe.
std::FILE* null_stream() {
  static std::FILE* stream = [] {
    std::FILE* f = std::fopen("/dev/null", "w");
    static char buffer[512];
    std::setvbuf(f, buffer, _IOFBF, sizeof buffer);
    return f;
  }();
  return stream;
}

void make_question_all_categories(benchmark::State& state) {
  Random random;
  seed_random(random, 1);
  const Draw draw{&random, {}};
  for (auto _ : state) benchmark::DoNotOptimize(make_question(ALL_CATEGORIES, draw, null_stream()));
}
BENCHMARK(make_question_all_categories);

void print_console_text_verdict(benchmark::State& state) {
  for (auto _ : state) print_console_text(null_stream(), u" неправельно");
}
BENCHMARK(print_console_text_verdict);

void print_console_number_seconds(benchmark::State& state) {
  static constexpr ConsoleFormat SECONDS = " (%d";
  for (auto _ : state) print_console_number(null_stream(), SECONDS, 12345);
}
BENCHMARK(print_console_number_seconds);

void print_report_full_tally(benchmark::State& state) {
  auto tally = std::make_unique<Tally>();
  for (int i = 0; i < MAX_QUESTIONS; ++i) record_answer(*tally, i % 3 != 0, i % 7);
  for (auto _ : state) print_report(null_stream(), *tally);
}
BENCHMARK(print_report_full_tally);

// Answer lines of the full run: numbers 1..20, most of them wrong.
const std::string& full_run_input() {
  static const std::string input = [] {
    std::string text = "63\n";
    Random random;
    seed_random(random, 7);
    for (int i = 0; i < MAX_QUESTIONS; ++i)
      text += std::to_string(next_draw(random) % 20 + 1) + "\n";
    return text + "\n";
  }();
  return input;
}

void read_line_value_short_answers(benchmark::State& state) {
  const std::string& input = full_run_input();
  for (auto _ : state) {
    std::FILE* in = fmemopen(const_cast<char*>(input.data()), input.size(), "r");
    while (read_line_value(in).read) {
    }
    std::fclose(in);
  }
  state.SetItemsProcessed(state.iterations() * (MAX_QUESTIONS + 2));
}
BENCHMARK(read_line_value_short_answers)->Unit(benchmark::kMillisecond);

// A whole drill of 65535 answers in memory: the program's work without starting a process.
void run_drill_full_run(benchmark::State& state) {
  const std::string& input = full_run_input();
  auto tally = std::make_unique<Tally>();
  Random random;
  for (auto _ : state) {
    std::FILE* in = fmemopen(const_cast<char*>(input.data()), input.size(), "r");
    *tally = Tally{};
    const DrillIo io{in,
                     null_stream(),
                     nullptr,
                     [&random] { seed_random(random, 1); },
                     Draw{&random, {}},
                     [] { return std::int64_t{0}; }};
    run_drill(io, *tally);
    std::fclose(in);
  }
}
BENCHMARK(run_drill_full_run)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
