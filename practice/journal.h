// The journal: one line for every judged answer, kept from run to run so that the learner's
// progress over days can be shown.
//
// A journal is UTF-8 text, one line per answer of seven tab-separated fields, under a header
// line that names them. Lines are only ever appended, so a power cut during a write can leave a
// last line without its line feed: that line is torn and is not read.
//
// Reading is strict: a line that is not of the form journal_line writes is skipped and counted,
// never guessed at; so is a question that the drill never asks, such as 7 * 8 = 55, and a line
// that contradicts itself, a wrong answer marked right or a time below nothing. A few things
// a journal may pick up on its way through other programs are accepted: lines that end in CR LF,
// as a Windows editor saves them, a UTF-8 byte order mark before the first line, headers between
// lines (two journals joined), empty lines, numbers with leading zeros, read as decimal, and
// seconds without their decimals, as journals were first written. A date that the calendar does
// not have, such as 2026-02-30, is not.
//
// A journal is read as a stream, a block at a time, in memory that does not grow with it: a line
// longer than any entry is passed over, and counted, without being kept. What it holds is counted
// by whatever reads it (the progress, the facts, the focused draw), entry by entry.
//
// Practice names the journal's file: "schet/journal.tsv" in the folder where the user's programs
// keep their state, unless the learner names another.
#pragma once

#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "drill/drill.h"
#include "drill/question.h"
#include "platform/clock.h"
#include "platform/error.h"
#include "platform/files.h"

// Where a journal is kept.
struct JournalPlace {
  // The journal's file; "" when it is kept by default and the environment names no state folder.
  std::string path;
  // The folder below which the folders on the way to it may be made: the state folder's base
  // when it is kept by default, else "" for none.
  std::string base;
};

// Returns where the journal `named` is kept, or, when that is empty, where the journal is kept by
// default: "schet/journal.tsv" in the state folder `state`.
JournalPlace journal_place(const std::string& named, const StateFolder& state);

// The most characters a learner's name has.
constexpr std::size_t LEARNER_NAME_MOST = 64;

// Returns true when `name`, UTF-8, may name a learner: 1 to LEARNER_NAME_MOST characters, each a
// letter (Latin, Greek or Cyrillic, Russian ones too), a digit, a space, "-" or "_", neither first
// nor last a space, and no name of a device that Windows keeps (CON, PRN, AUX, NUL, COM1 to COM9,
// LPT1 to LPT9, in any case). Such a name never leaves its folder and is a file's name on every
// system.
bool is_learner_name(std::string_view name);

// Returns the folder where the learners' journals are kept: "schet/learners" in the state folder
// `state`; "" when there is none.
std::string learners_folder(const StateFolder& state);

// Returns where the journal of the learner `name`, one is_learner_name takes, is kept:
// "NAME.tsv" in the learners' folder of the state folder `state`.
JournalPlace learner_journal_place(const std::string& name, const StateFolder& state);

// The journal's first line, which names the fields of every other line.
inline constexpr std::string_view JOURNAL_HEADER =
    "time\tcategory\tquestion\tanswer\tgiven\tright\tseconds\n";

// The longest line an entry can have, with room to spare: any longer line is no entry.
constexpr std::size_t LONGEST_LINE = 256;

// When an answer was judged, as the journal has it: the local date and time of day, and the
// offset of the local time east of UTC.
struct JournalTime {
  std::chrono::year_month_day date;
  int hour;
  int minute;
  int second;          // 60 for a leap second
  int offset_minutes;  // within 99 hours and 59 minutes either way
};

// A line of the journal: a judged answer and when it was judged.
struct JournalEntry {
  JournalTime time;
  JudgedAnswer answer;
};

// Returns the moment of `time`, in seconds since 1970-01-01 00:00 UTC: which of two tries came
// later, whatever their dates and offsets say, as when a family travels west or a clock is put
// back.
std::int64_t instant_of(const JournalTime& time);

// The moment of an answer of the session under way, later than every try of the journal.
constexpr std::int64_t SESSION_INSTANT = INT64_MAX;

// Returns the journal's time of `local`. The seconds of an offset, which only zones of the distant
// past had, are dropped, and an offset beyond 99:59, which no zone has, is taken as 99:59.
JournalTime journal_time(const LocalTime& local);

// Returns `time` as ISO 8601 text: "2026-12-15T09:12:03+03:00", "2026-07-01T08:00:00-02:30"; a
// zero offset is "+00:00".
std::string time_text(const JournalTime& time);

// Returns the journal line of `entry`, with its line feed. The seconds have three decimals.
std::string journal_line(const JournalEntry& entry);

// Returns the entry that `line` (without its line feed) holds, or nothing when it is not exactly
// a journal line: seven fields; a time in the form time_text writes, of a real date; one of the
// categories' codes; a question that the drill asks in that category, shown as it shows it, and
// its right answer; the given number as a decimal 32-bit number with an optional "-"; right as
// "1" when the given number is the right answer and "0" when it is not; and the seconds, a decimal
// 32-bit number of no less than 0 with three decimals or none. Any bytes are safe to pass.
std::optional<JournalEntry> parse_journal_line(std::string_view line);

// Reads a journal's text as it comes, a block at a time, and gives each of its entries, in the
// journal's order, to a taker.
class JournalReader {
 public:
  // Gives each entry to `take`.
  explicit JournalReader(std::function<void(const JournalEntry&)> take) : take_(std::move(take)) {}

  // Reads `block`, the journal's next bytes.
  void read(std::string_view block);

  // Reads the end of the journal: a last line without its line feed is torn.
  void finish();

  // Returns how many lines were skipped: lines that are no entry, a torn last line and lines too
  // long to be one. Empty lines and headers are passed over without being counted.
  std::size_t skipped() const { return skipped_; }

 private:
  // Reads one whole line, without its line feed.
  void read_line(std::string_view line);

  std::function<void(const JournalEntry&)> take_;
  std::string partial_;     // the start of a line that the block ended in
  bool overlong_ = false;   // the line being read is longer than LONGEST_LINE
  bool first_line_ = true;  // no line has been read yet, which may start with a byte order mark
  std::size_t skipped_ = 0;
};

// What reading a journal came to.
struct JournalReading {
  Error error;              // why the journal could not be read to its end, if it could not
  std::size_t skipped = 0;  // the lines that could not be read, as JournalReader counts them
};

// Reads `file` from where it stands to its end, a block at a time, and gives each of its entries
// to `take`, in the journal's order.
JournalReading read_journal_entries(File& file,
                                    const std::function<void(const JournalEntry&)>& take);

// Reads `file` from where it stands to its end, and counts each of its entries in every one of
// `counts` (each of them has add(const JournalEntry&)), in the journal's order.
template <typename... Counts>
JournalReading read_journal(File& file, Counts&... counts) {
  return read_journal_entries(
      file, [&counts...](const JournalEntry& entry) { (counts.add(entry), ...); });
}

// The journal as a drill keeps it (--journal, --focus): every judged answer added as a line, as it
// is judged, each with one write, so that a drill that is killed loses at most the answer being
// written, and drills keeping the same journal at once lose nothing. A new or empty journal gets
// its header first; after a line that a power cut or a short write tore, the next line starts on
// a line of its own. A line that cannot be added is said once on standard error, and the drill
// goes on.
class KeptJournal final : public Practice {
 public:
  // Keeps the answers in `file`, opened to be read and added to, which must outlive it. A line
  // that cannot be added is said on `errors`, naming the journal by `path`.
  KeptJournal(File& file, std::string path, std::FILE* errors = stderr);

  // Adds the line of `answer`, judged now.
  void judged(const JudgedAnswer& answer) override;

  // Adds the line of `entry`. Returns false when it could not be added whole.
  bool keep(const JournalEntry& entry);

  // Returns true once a line could not be added.
  bool failed() const { return failed_; }

 private:
  File& file_;
  std::string path_;
  std::FILE* errors_;
  bool line_open_;  // the journal ends in a torn line
  bool failed_ = false;
};
