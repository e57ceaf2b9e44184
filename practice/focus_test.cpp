#include "practice/focus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "drill/random.h"
#include "practice/testing.h"

namespace {

using std::chrono::days;
using std::chrono::sys_days;

const sys_days TODAY = sys_days(std::chrono::year_month_day{
    std::chrono::year(2026), std::chrono::month(12), std::chrono::day(15)});

// Returns the journal's time of `day` at nine in the morning.
std::string time_on(sys_days day) {
  return time_text({std::chrono::year_month_day(day), 9, 0, 0, 180});
}

// Adds to `book` tries of `fact` that leave it in `state` on TODAY: fluent ones due or not.
enum class Made { NEW, MISSED, LEARNING, FLUENT_DUE, FLUENT };
void make(FactBook& book, const Fact& fact, Made made) {
  const Question question = question_of(fact);
  const auto tried = [&](int days_ago, bool right) {
    book.add(entry_at(time_on(TODAY - days(days_ago)), question, right, 1000));
  };
  switch (made) {
    case Made::NEW:
      break;
    case Made::MISSED:
      tried(1, false);
      break;
    case Made::LEARNING:
      tried(1, true);
      break;
    case Made::FLUENT_DUE:  // a streak of 2, its 3 days since passed
      tried(5, true);
      tried(3, true);
      break;
    case Made::FLUENT:
      tried(2, true);
      tried(1, true);
      break;
  }
}

// Asks `count` questions of `mask` from a focused drill on `book`, with no answers; returns them.
std::vector<Question> ask(FactBook& book, LatestMisses& misses, int mask, int count) {
  Random random;
  random.seed(7);
  FocusedQuestions focused(random, book, misses, {.today = TODAY});
  std::vector<Question> asked;
  for (int i = 0; i < count; ++i) asked.push_back(focused.next_question(mask).value());
  return asked;
}

TEST(FocusedQuestions, DrawFactsByTheirStateAndNeverOneAskedLately) {
  // A third of the table missed, a third new, a third fluent and not due.
  FactBook book(3000);
  std::map<std::string, Made> made;
  for (int a = 1; a <= FACT_SIDE; ++a) {
    for (int b = 1; b <= FACT_SIDE; ++b) {
      const Made state = a <= 3 ? Made::MISSED : a <= 6 ? Made::NEW : Made::FLUENT;
      make(book, {MULTIPLY, a, b}, state);
      made[question_text(question_of({MULTIPLY, a, b}))] = state;
    }
  }
  LatestMisses misses;
  const std::vector<Question> asked = ask(book, misses, MULTIPLY, 30000);
  std::map<Made, int> by_state;
  std::map<std::string, std::size_t> last_place;
  for (std::size_t place = 0; place < asked.size(); ++place) {
    const std::string text = question_text(asked[place]);
    ++by_state[made.at(text)];
    if (last_place.contains(text)) {
      ASSERT_GT(place - last_place[text], FOCUS_GAP) << text << " again too soon";
    }
    last_place[text] = place;
  }
  const double missed = by_state[Made::MISSED] / 30000.0;
  const double fresh = by_state[Made::NEW] / 30000.0;
  const double fluent = by_state[Made::FLUENT] / 30000.0;
  // The weights 8, 4 and 0.1, less the facts asked lately, which are mostly missed and new.
  EXPECT_GT(missed / fresh, 1.4) << missed << " " << fresh;
  EXPECT_LT(missed / fresh, 2.2) << missed << " " << fresh;
  EXPECT_GT(fluent, 0.002) << "a fluent fact still comes up";
  EXPECT_LT(fluent, 0.03);
}

TEST(FocusedQuestions, DrawEachFactMoreOftenTheLessItIsKnown) {
  // Two rows of the table in each state, and a last row of fluent facts not yet due.
  const Made rows[] = {Made::MISSED, Made::MISSED,     Made::LEARNING,   Made::LEARNING, Made::NEW,
                       Made::NEW,    Made::FLUENT_DUE, Made::FLUENT_DUE, Made::FLUENT};
  FactBook book(3000);
  std::map<std::string, Made> made;
  for (int a = 1; a <= FACT_SIDE; ++a) {
    for (int b = 1; b <= FACT_SIDE; ++b) {
      make(book, {MULTIPLY, a, b}, rows[a - 1]);
      made[question_text(question_of({MULTIPLY, a, b}))] = rows[a - 1];
    }
  }
  constexpr int COUNT = 60000;
  LatestMisses misses;
  std::map<Made, double> per_fact;  // how often one fact of each state is drawn, of every draw
  for (const Question& question : ask(book, misses, MULTIPLY, COUNT)) {
    per_fact[made.at(question_text(question))] += 1.0 / COUNT;
  }
  for (auto& [state, share] : per_fact) share /= state == Made::FLUENT ? 9 : 18;
  // A missed fact and one being learnt alike, then a new one, one due again, and one not due
  // yet far behind, but still drawn. The facts drawn most are the most often held back by the
  // gap, which narrows the weights' ratios of 8 : 4 : 3 : 0.1.
  const double missed = per_fact[Made::MISSED];
  const double learning = per_fact[Made::LEARNING];
  const double fresh = per_fact[Made::NEW];
  const double due = per_fact[Made::FLUENT_DUE];
  const double fluent = per_fact[Made::FLUENT];
  EXPECT_NEAR(missed / learning, 1.0, 0.1);
  EXPECT_GT(missed / fresh, 1.4) << missed << " " << fresh;
  EXPECT_LT(missed / fresh, 2.2) << missed << " " << fresh;
  EXPECT_GT(fresh / due, 1.1) << fresh << " " << due;
  EXPECT_LT(fresh / due, 1.6) << fresh << " " << due;
  EXPECT_GT(fluent, 0.0) << "a fluent fact not yet due still comes up";
  EXPECT_GT(due / fluent, 15.0) << due << " " << fluent;
  EXPECT_LT(due / fluent, 40.0) << due << " " << fluent;
}

TEST(FocusedQuestions, KeepThePlainDrillsShareOfEachCategory) {
  FactBook book(3000);
  LatestMisses misses;
  const std::vector<Question> asked = ask(book, misses, ALL_CATEGORIES, 40000);
  std::map<int, int> by_category;
  for (const Question& question : asked) ++by_category[question.category];
  // The plain drill's shares for the mask 63: 21.34 %, 19.21 %, 17.29 %, 15.56 %, 14.00 % and
  // 12.60 %, in the order of the categories' test.
  const std::map<int, double> shares = {{DIVIDE, 0.2134},     {MULTIPLY, 0.1921},
                                        {SUB_10_100, 0.1729}, {ADD_10_100, 0.1556},
                                        {SUB_1_10, 0.1400},   {ADD_1_10, 0.1260}};
  for (const auto& [category, share] : shares) {
    EXPECT_NEAR(by_category[category] / 40000.0, share, 0.01) << category;
  }
}

TEST(LatestMisses, KeepAQuestionMissedAtItsLatestTryForThirtyDays) {
  // A question of each two-digit category missed 0, 1, 29, 30 and 31 days ago, one missed and then
  // answered right, and one answered right before its miss; a question of a category tracked fact
  // by fact is none of theirs.
  LatestMisses misses;
  const auto tried = [&](const Question& question, int days_ago, bool right) {
    misses.add(entry_at(time_on(TODAY - days(days_ago)), question, right, 1000));
  };
  for (const int days_ago : {0, 1, 29, 30, 31}) {
    tried({ADD_10_100, 10 + days_ago, 10, 20 + days_ago}, days_ago, false);
    tried({SUB_10_100, 99 + days_ago, 99, days_ago}, days_ago, false);
  }
  tried({ADD_10_100, 50, 50, 100}, 2, false);
  tried({ADD_10_100, 50, 50, 100}, 1, true);
  // Its line written after, a right try three days ago is no later than the miss of yesterday.
  tried({ADD_10_100, 60, 60, 120}, 1, false);
  tried({ADD_10_100, 60, 60, 120}, 3, true);
  tried({MULTIPLY, 7, 8, 56}, 1, false);
  const auto texts = [](const std::vector<Question>& questions) {
    std::vector<std::string> shown;
    for (const Question& question : questions) shown.push_back(question_text(question));
    std::sort(shown.begin(), shown.end());
    return shown;
  };
  EXPECT_EQ(texts(misses.recent(ADD_10_100, TODAY)),
            (std::vector<std::string>{"10 + 10", "11 + 10", "39 + 10", "40 + 10", "60 + 60"}));
  EXPECT_EQ(texts(misses.recent(SUB_10_100, TODAY)),
            (std::vector<std::string>{"100 - 99", "128 - 99", "129 - 99"}));
  EXPECT_TRUE(misses.recent(MULTIPLY, TODAY).empty());
}

TEST(FocusedQuestions, BringBackATwoDigitQuestionMissedLately) {
  // 35 + 47 missed yesterday, 12 + 13 missed 31 days ago, 20 + 20 missed and then answered right.
  LatestMisses misses;
  const auto tried = [&](const Question& question, int days_ago, bool right) {
    misses.add(entry_at(time_on(TODAY - days(days_ago)), question, right, 1000));
  };
  tried({ADD_10_100, 35, 47, 82}, 1, false);
  tried({ADD_10_100, 12, 13, 25}, 31, false);
  tried({ADD_10_100, 20, 20, 40}, 2, false);
  tried({ADD_10_100, 20, 20, 40}, 1, true);
  FactBook book(3000);
  std::map<std::string, int> asked;
  for (const Question& question : ask(book, misses, ADD_10_100, 2100)) {
    ++asked[question_text(question)];
  }
  // The miss comes back as often as the gap lets it, a quarter of the draws at most; any other
  // question about once in 7921.
  EXPECT_GT(asked["35 + 47"], 50);
  EXPECT_LT(asked["12 + 13"], 4);
  EXPECT_LT(asked["20 + 20"], 4);
}

TEST(FocusedQuestions, BringBackAMissOfTheSessionByItsWeight) {
  // Every fact fluent and not due but one, which is missed now: it comes back, after the gap.
  FactBook book(3000);
  for (int a = 1; a <= FACT_SIDE; ++a) {
    for (int b = 1; b <= FACT_SIDE; ++b) make(book, {MULTIPLY, a, b}, Made::FLUENT);
  }
  LatestMisses misses;
  Random random;
  random.seed(3);
  FocusedQuestions focused(random, book, misses, {.today = TODAY});
  const Question first = focused.next_question(MULTIPLY).value();
  focused.judged({first, first.answer + 1, false, 1, 1500});
  EXPECT_EQ(book.record(*fact_of(first)).state(), FactState::MISSED);
  int back = 0;
  for (int i = 0; i < 200; ++i) {
    if (question_text(focused.next_question(MULTIPLY).value()) == question_text(first)) ++back;
  }
  EXPECT_GE(back, 3) << "a miss of the session came back too rarely";
}

}  // namespace

namespace {

// A book of the multiplication table whose every fact but those of `but` is fluent and not yet
// due, so that any other fact is drawn about once in 80 draws and a missed one once in two.
FactBook fluent_table(const std::vector<Fact>& but = {}) {
  FactBook book(3000);
  for (int a = 1; a <= FACT_SIDE; ++a) {
    for (int b = 1; b <= FACT_SIDE; ++b) {
      const bool left_out = std::any_of(
          but.begin(), but.end(), [&](const Fact& fact) { return fact.a == a && fact.b == b; });
      if (!left_out) make(book, {MULTIPLY, a, b}, Made::FLUENT);
    }
  }
  return book;
}

TEST(FocusedQuestions, AskASlipOfTheSessionOnceMoreAfterTheGap) {
  // The places of a session's misses of learnt facts, and where each fact comes back: RETURN_GAP
  // later, and not again after a miss on its return.
  struct Case {
    std::vector<int> missed;    // the places whose answer is a miss
    std::vector<int> expected;  // the places where a missed fact is asked again, in order
  };
  const int gap = static_cast<int>(RETURN_GAP);
  const Case cases[] = {
      {{0}, {gap}},
      {{3, 5}, {3 + gap, 5 + gap}},
      // The return missed again: it comes back by its weight, not at once.
      {{0, gap}, {gap}},
  };
  for (const Case& c : cases) {
    FactBook book = fluent_table();
    LatestMisses misses;
    Random random;
    random.seed(5);
    FocusedQuestions focused(random, book, misses, {.today = TODAY});
    std::vector<std::pair<int, std::string>> missed;  // each miss's place and question
    std::vector<int> returned;
    for (int place = 0; place <= 3 * gap; ++place) {
      const Question question = focused.next_question(MULTIPLY).value();
      const std::string text = question_text(question);
      for (const auto& [at, asked] : missed) {
        if (asked == text && place < at + static_cast<int>(FOCUS_GAP)) returned.push_back(place);
      }
      const bool miss = std::find(c.missed.begin(), c.missed.end(), place) != c.missed.end();
      if (miss) missed.emplace_back(place, text);
      focused.judged({question, question.answer + (miss ? 1 : 0), !miss, 1, 1500});
    }
    EXPECT_EQ(returned, c.expected) << c.missed.size() << " misses";
  }
  // A fact not known before comes back by its weight, not after the gap.
  FactBook book(3000);
  LatestMisses misses;
  Random random;
  random.seed(5);
  FocusedQuestions focused(random, book, misses, {.today = TODAY});
  const Question first = *focused.next_question(MULTIPLY);
  focused.judged({first, first.answer + 1, false, 1, 1500});
  for (int place = 1; place < static_cast<int>(FOCUS_GAP); ++place) {
    EXPECT_NE(question_text(*focused.next_question(MULTIPLY)), question_text(first)) << place;
  }
}

TEST(FocusedQuestions, DrawOnlyTheFactsOfTheTablesAndNeverTheSameTwiceRunning) {
  // One table has 17 facts, fewer than the questions not asked again so soon.
  for (const std::string_view list : {"7", "2-5"}) {
    SCOPED_TRACE(std::string(list));
    const Tables tables = *read_tables(list);
    FactBook book(3000);
    make(book, {MULTIPLY, 1, 1}, Made::MISSED);  // outside either list
    LatestMisses misses;
    Random random;
    random.seed(4);
    FocusedQuestions focused(random, book, misses, {.today = TODAY, .tables = tables});
    std::map<std::string, int> asked;
    std::string last;
    for (int i = 0; i < 5000; ++i) {
      const Question question = *focused.next_question(MULTIPLY + DIVIDE);
      ASSERT_TRUE(in_tables(question, tables)) << question_text(question);
      ASSERT_NE(question_text(question), last);
      last = question_text(question);
      ++asked[last];
    }
    EXPECT_EQ(asked.size(), 2u * static_cast<std::size_t>(book.learnt_count(MULTIPLY, tables).of));
  }
}

}  // namespace
