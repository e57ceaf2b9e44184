#include "practice/journal.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/console.h"
#include "words/messages.h"

namespace {

// The shape of a journal's time: 'd' a decimal digit, 's' the offset's sign, the rest as is.
constexpr std::string_view TIME_SHAPE = "dddd-dd-ddTdd:dd:ddsdd:dd";

// A UTF-8 byte order mark, which some editors put before the first line.
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// The journal's header without its line feed.
constexpr std::string_view HEADER_LINE = JOURNAL_HEADER.substr(0, JOURNAL_HEADER.size() - 1);

// The largest offset from UTC that a journal's time holds, in minutes: 99:59.
constexpr int LARGEST_OFFSET = 99 * 60 + 59;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Returns the number that the `count` decimal digits of `text` at `at` make.
int digits_at(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (const char digit : text.substr(at, count)) value = value * 10 + (digit - '0');
  return value;
}

// Returns the time that `text` is, as time_text writes it: a real date, a time of day up to
// 23:59:60 (a leap second, as struct tm allows), and an offset up to 99:59 either way. A zero
// offset is "+00:00": "-00:00" says the offset is unknown, and a journal never writes it.
std::optional<JournalTime> parse_time(std::string_view text) {
  if (text.size() != TIME_SHAPE.size()) return std::nullopt;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char shape = TIME_SHAPE[i];
    const bool fits = shape == 'd'   ? is_digit(text[i])
                      : shape == 's' ? text[i] == '+' || text[i] == '-'
                                     : text[i] == shape;
    if (!fits) return std::nullopt;
  }
  // Every digit is in place, so that their numbers need no more checks. Every line of a journal
  // has eight of them: read with from_chars, they took a third of the time of --progress.
  const std::chrono::year_month_day date{
      std::chrono::year(digits_at(text, 0, 4)),
      std::chrono::month(static_cast<unsigned>(digits_at(text, 5, 2))),
      std::chrono::day(static_cast<unsigned>(digits_at(text, 8, 2)))};
  const int hours = digits_at(text, 11, 2);
  const int minutes = digits_at(text, 14, 2);
  const int seconds = digits_at(text, 17, 2);
  const int offset_minutes = digits_at(text, 23, 2);
  const int offset = digits_at(text, 20, 2) * 60 + offset_minutes;
  if (!date.ok() || hours > 23 || minutes > 59 || seconds > 60 || offset_minutes > 59 ||
      (text[19] == '-' && offset == 0)) {
    return std::nullopt;
  }
  return JournalTime{date, hours, minutes, seconds, text[19] == '-' ? -offset : offset};
}

// A journal line, read field by field from its start.
class LineReader {
 public:
  explicit LineReader(std::string_view line) : rest_(line) {}

  // Returns true when the whole line has been read.
  bool at_end() const { return rest_.empty(); }

  // Takes `c` when the line goes on with it; returns whether it did.
  bool take(char c) {
    if (rest_.empty() || rest_.front() != c) return false;
    rest_.remove_prefix(1);
    return true;
  }

  // Takes the next `count` bytes into `text`; returns whether the line had them.
  bool take_bytes(std::size_t count, std::string_view& text) {
    if (rest_.size() < count) return false;
    text = rest_.substr(0, count);
    rest_.remove_prefix(count);
    return true;
  }

  // Takes the decimal number that the line goes on with into `value`, with a "-" before it for
  // a negative one; returns whether there was one that `value` holds. from_chars takes no "+"
  // and no white space, as a journal has none.
  bool number(std::int32_t& value) {
    const auto [end, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), value);
    if (error != std::errc()) return false;
    rest_.remove_prefix(static_cast<std::size_t>(end - rest_.data()));
    return true;
  }

  // Takes a decimal number without a sign, 0 to 2^31 - 1, into `value`.
  bool natural(std::int32_t& value) { return !rest_.starts_with('-') && number(value); }

  // Takes seconds with three decimals or none into `milliseconds`; returns whether there were.
  bool seconds(std::int64_t& milliseconds) {
    const bool negative = rest_.starts_with('-');
    std::int32_t whole = 0;
    if (!number(whole)) return false;
    int thousandths = 0;
    if (std::string_view decimals; take('.')) {
      if (!take_bytes(3, decimals) || !std::all_of(decimals.begin(), decimals.end(), is_digit)) {
        return false;
      }
      thousandths = digits_at(decimals, 0, 3);
    }
    milliseconds = std::int64_t{whole} * 1000 + (negative ? -thousandths : thousandths);
    return true;
  }

 private:
  std::string_view rest_;
};

// Returns `milliseconds` as seconds with three decimals: "2.417", "0.050", "-1.500".
std::string seconds_text(std::int64_t milliseconds) {
  const std::uint64_t size = milliseconds < 0 ? 0 - static_cast<std::uint64_t>(milliseconds)
                                              : static_cast<std::uint64_t>(milliseconds);
  char text[32];
  std::snprintf(text, sizeof text, "%s%llu.%03llu", milliseconds < 0 ? "-" : "",
                static_cast<unsigned long long>(size / 1000),
                static_cast<unsigned long long>(size % 1000));
  return text;
}

}  // namespace

JournalTime journal_time(const LocalTime& local) {
  const std::tm& time = local.time;
  const std::chrono::year_month_day date{std::chrono::year(time.tm_year + 1900),
                                         std::chrono::month(static_cast<unsigned>(time.tm_mon + 1)),
                                         std::chrono::day(static_cast<unsigned>(time.tm_mday))};
  // Whole minutes toward zero, so that the seconds of an offset are dropped either way.
  const long minutes = local.utc_offset / 60;
  return {date, time.tm_hour, time.tm_min, time.tm_sec,
          static_cast<int>(std::clamp<long>(minutes, -LARGEST_OFFSET, LARGEST_OFFSET))};
}

JournalPlace journal_place(const std::string& named, const StateFolder& state) {
  if (!named.empty()) return {named, ""};
  if (state.path.empty()) return {};
  return {path_in(path_in(state.path, "schet"), "journal.tsv"), state.base};
}

namespace {

// Returns true when `c` may stand in a learner's name.
bool learner_name_character(char16_t c) {
  if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9')) return true;
  if (c == U' ' || c == U'-' || c == U'_') return true;
  // Latin letters with marks, Greek and Cyrillic letters.
  return (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x386 && c <= 0x3FF) ||
         (c >= 0x400 && c <= 0x52F && (c <= 0x481 || c >= 0x48A));
}

// Returns true when `name` is one that Windows keeps for a device, in any case.
bool device_name(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL") return true;
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
         upper[3] >= '1' && upper[3] <= '9';
}

}  // namespace

bool is_learner_name(std::string_view name) {
  if (name.empty() || name.front() == ' ' || name.back() == ' ' || device_name(name)) return false;
  // Bytes that are no UTF-8 read as U+FFFD, and a character beyond the basic plane as two
  // surrogates: neither is a letter.
  const std::u16string characters = utf16_of(name);
  return characters.size() <= LEARNER_NAME_MOST &&
         std::all_of(characters.begin(), characters.end(), learner_name_character);
}

std::string learners_folder(const StateFolder& state) {
  if (state.path.empty()) return "";
  return path_in(path_in(state.path, "schet"), "learners");
}

JournalPlace learner_journal_place(const std::string& name, const StateFolder& state) {
  const std::string folder = learners_folder(state);
  if (folder.empty()) return {};
  return {path_in(folder, name + ".tsv"), state.base};
}

std::int64_t instant_of(const JournalTime& time) {
  const std::int64_t days = std::chrono::sys_days(time.date).time_since_epoch().count();
  return days * 86400 + time.hour * 3600 + time.minute * 60 + time.second -
         std::int64_t{time.offset_minutes} * 60;
}

std::string time_text(const JournalTime& time) {
  const int offset = std::abs(time.offset_minutes);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d%c%02d:%02d",
                static_cast<int>(time.date.year()), static_cast<unsigned>(time.date.month()),
                static_cast<unsigned>(time.date.day()), time.hour, time.minute, time.second,
                time.offset_minutes < 0 ? '-' : '+', offset / 60, offset % 60);
  return text;
}

std::string journal_line(const JournalEntry& entry) {
  const JudgedAnswer& answer = entry.answer;
  return time_text(entry.time) + '\t' + std::to_string(static_cast<int>(answer.question.category)) +
         '\t' + question_text(answer.question) + '\t' + std::to_string(answer.question.answer) +
         '\t' + std::to_string(answer.given) + '\t' + (answer.correct ? '1' : '0') + '\t' +
         seconds_text(answer.milliseconds) + '\n';
}

std::optional<JournalEntry> parse_journal_line(std::string_view line) {
  LineReader fields(line);
  std::string_view time;
  std::int32_t code = 0;
  if (!fields.take_bytes(TIME_SHAPE.size(), time) || !fields.take('\t') || !fields.natural(code) ||
      !fields.take('\t')) {
    return std::nullopt;
  }
  const std::optional<JournalTime> when = parse_time(time);
  const std::optional<CategoryRow> category = category_of(code);
  if (!when || !category) return std::nullopt;
  // The question as the drill shows it, "7 * 8", with its category's sign.
  Question question{category->code, 0, 0, 0};
  std::int32_t given = 0;
  std::int64_t milliseconds = 0;
  if (!fields.natural(question.first) || !fields.take(' ') ||
      !fields.take(sign_of(category->form)) || !fields.take(' ') ||
      !fields.natural(question.second) || !fields.take('\t') || !fields.number(question.answer) ||
      !fields.take('\t') || !fields.number(given) || !fields.take('\t')) {
    return std::nullopt;
  }
  const bool correct = fields.take('1');
  if ((!correct && !fields.take('0')) || !fields.take('\t') || !fields.seconds(milliseconds) ||
      !fields.at_end() || !can_be_asked(question)) {
    return std::nullopt;
  }
  // A line that contradicts itself is no answer the drill judged: its verdict is not what its
  // answer and the number given make, or it took less than no time.
  if (correct != (given == question.answer) || milliseconds < 0) return std::nullopt;
  return JournalEntry{
      *when,
      {question, given, correct, static_cast<std::int32_t>(milliseconds / 1000), milliseconds}};
}

void JournalReader::read(std::string_view block) {
  while (!block.empty()) {
    const std::size_t end = block.find('\n');
    const std::string_view piece = block.substr(0, end);
    if (end == std::string_view::npos) {
      // The rest of the block starts a line that the next block goes on with.
      overlong_ = overlong_ || partial_.size() + piece.size() > LONGEST_LINE;
      if (!overlong_) partial_.append(piece);
      return;
    }
    block.remove_prefix(end + 1);
    if (overlong_ || partial_.size() + piece.size() > LONGEST_LINE) {
      ++skipped_;
      first_line_ = false;
    } else if (partial_.empty()) {
      read_line(piece);
    } else {
      partial_.append(piece);
      read_line(partial_);
    }
    partial_.clear();
    overlong_ = false;
  }
}

void JournalReader::finish() {
  if (overlong_ || !partial_.empty()) ++skipped_;  // torn
  partial_.clear();
  overlong_ = false;
}

void JournalReader::read_line(std::string_view line) {
  if (std::exchange(first_line_, false) && line.starts_with(BYTE_ORDER_MARK)) {
    line.remove_prefix(BYTE_ORDER_MARK.size());
  }
  if (line.ends_with('\r')) line.remove_suffix(1);
  if (line.empty() || line == HEADER_LINE) return;
  if (const std::optional<JournalEntry> entry = parse_journal_line(line)) {
    take_(*entry);
  } else {
    ++skipped_;
  }
}

JournalReading read_journal_entries(File& file,
                                    const std::function<void(const JournalEntry&)>& take) {
  JournalReader reader(take);
  char block[65536];
  while (const std::size_t count = file.read(block)) reader.read({block, count});
  reader.finish();
  return {file.error(), reader.skipped()};
}

KeptJournal::KeptJournal(File& file, std::string path, std::FILE* errors)
    : file_(file), path_(std::move(path)), errors_(errors), line_open_(!file.ended_in_line_feed()) {
  if (!file_.error() && file_.was_empty()) {
    const std::size_t added = file_.add(JOURNAL_HEADER);
    line_open_ = added > 0 && added < JOURNAL_HEADER.size();
  }
}

void KeptJournal::judged(const JudgedAnswer& answer) {
  if (!keep({journal_time(local_time_now()), answer}) && !failed_) {
    failed_ = true;
    say(errors_, {Trouble::JOURNAL_FAILED, path_, file_.error()});
  }
}

bool KeptJournal::keep(const JournalEntry& entry) {
  std::string line = line_open_ ? "\n" : "";
  line += journal_line(entry);
  const std::size_t added = file_.add(line);
  // What a short write left behind ends in the middle of a line, which the next one must not
  // go on with.
  if (added > 0) line_open_ = line[added - 1] != '\n';
  return added == line.size();
}
