#!/usr/bin/env bash
# Makes doc/session.svg, the picture of a session in the README, from a real run of build/schet,
# and doc/session-light.png and doc/session-dark.png, the same screen in a real xterm with a white
# and with a black background; doc/progress.png, `schet --progress` in a real xterm, showing the
# journal of a week that doc/sample_journal.py makes up; doc/map-light.png and doc/map-dark.png,
# the map of facts of that screen on a white and on a black xterm; and doc/class-light.png and
# doc/class-dark.png, `schet --progress=FOLDER` of the class that doc/sample_class.py makes up.
#
# The drill runs in tmux on a terminal of fixed size (TERM=xterm-256color, LANG=C.UTF-8). The
# script chooses all categories, reads each question off the screen, answers it after a pause
# of a few seconds (wrongly on purpose twice), and after the tenth answer and its report captures
# the screen with its colours. doc/ansi_to_svg.py draws the capture as SVG; where aha is
# installed, build/screenshot/session.html shows the same capture in a browser. Then two xterms
# on a virtual display (Xvfb) show the tmux session, and ImageMagick takes their pictures.
#
# Needs tmux and python3, and for the xterm pictures xterm, xvfb, imagemagick, xdotool and
# script (Debian packages of those names, script in bsdutils; aha is optional). Run it from
# anywhere:
#   doc/make-screenshot.sh
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v tmux >/dev/null; then
  echo "make-screenshot: tmux is needed (apt-get install tmux)" >&2
  exit 1
fi
[ -x build/schet ] || make build

work=build/screenshot
mkdir -p "$work"
columns=80
rows=40
# A tmux server of our own, so that no other session is touched; it ends with the script.
socket="schet-screenshot-$$"
drive() { tmux -L "$socket" "$@"; }
trap 'drive kill-server 2>/dev/null || true' EXIT

drive -f /dev/null new-session -d -s drill -x "$columns" -y "$rows" \
  "env TERM=xterm-256color LANG=C.UTF-8 ./build/schet; sleep 600" \; set-option status off

# Prints the line the cursor is on, once it is further down than line $1 and holds a question.
question_below() {
  local below=$1 y line
  for _ in $(seq 100); do
    y=$(drive display-message -p -t drill '#{cursor_y}')
    line=$(drive capture-pane -p -t drill -S "$y" -E "$y")
    if [ "$y" -gt "$below" ] && [[ $line =~ ([0-9]+)\ ([-+*/])\ ([0-9]+)\ =$ ]]; then
      echo "$y $line"
      return
    fi
    sleep 0.1
  done
  echo "make-screenshot: no question on the screen" >&2
  drive capture-pane -p -t drill >&2
  exit 1
}

type_line() {
  drive send-keys -t drill -l "$1"
  drive send-keys -t drill Enter
}

sleep 0.5
type_line 63

# Seconds to think before each answer, and which answers to get wrong.
pauses=(2 1 3 2 4 1 2 3 1 2)
wrong=(0 0 1 0 0 0 0 1 0 0)
y=-1
for i in "${!pauses[@]}"; do
  found=$(question_below "$y")
  read -r y line <<< "$found"
  [[ $line =~ ([0-9]+)\ ([-+*/])\ ([0-9]+)\ =$ ]]
  a=${BASH_REMATCH[1]} sign=${BASH_REMATCH[2]} b=${BASH_REMATCH[3]}
  case $sign in
    +) answer=$((a + b)) ;;
    -) answer=$((a - b)) ;;
    \*) answer=$((a * b)) ;;
    /) answer=$((a / b)) ;;
  esac
  # A slip of the kind learners make: one off a small answer, ten off a larger one.
  if [ "${wrong[$i]}" = 1 ]; then
    if [ "$answer" -lt 10 ]; then answer=$((answer + 1)); else answer=$((answer - 10)); fi
  fi
  sleep "${pauses[$i]}"
  type_line "$answer"
done

# The report, then the eleventh question waiting for its answer.
found=$(question_below "$y")
drive capture-pane -e -p -t drill > "$work/session.ans"
cursor=$(drive display-message -p -t drill '#{cursor_x},#{cursor_y}')

python3 doc/ansi_to_svg.py --title "schet" --columns "$columns" --cursor "$cursor" \
  < "$work/session.ans" > doc/session.svg
if command -v aha >/dev/null; then
  aha --black --title "schet" < "$work/session.ans" > "$work/session.html"
fi
echo "make-screenshot: wrote doc/session.svg"

for tool in xterm Xvfb import xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "make-screenshot: no $tool, so no xterm pictures (apt-get install xterm xvfb imagemagick" \
      "xdotool)" >&2
    exit 0
  fi
done
display=":$((90 + $$ % 9))"
Xvfb "$display" -screen 0 1280x1600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'drive kill-server 2>/dev/null || true; kill $xvfb 2>/dev/null || true' EXIT
sleep 1
# Shows a command in an xterm on the virtual display and takes the window's picture.
#   photograph FILE TITLE COLUMNS ROWS BACKGROUND FOREGROUND COMMAND...
photograph() {
  local file=$1 title=$2 width=$3 height=$4 background=$5 foreground=$6 terminal window
  shift 6
  DISPLAY=$display xterm -tn xterm-256color -bg "$background" -fg "$foreground" \
    -fa 'DejaVu Sans Mono' -fs 11 -geometry "${width}x${height}+0+0" -title "$title" -e "$@" &
  terminal=$!
  window=$(DISPLAY=$display xdotool search --sync --name "$title" | head -n 1)
  sleep 1
  DISPLAY=$display import -window "$window" "$file"
  kill $terminal
  echo "make-screenshot: wrote $file"
}

# Each theme: its name, its background and its foreground.
themes=("light white black" "dark black gray90")
for theme in "${themes[@]}"; do
  read -r name background foreground <<< "$theme"
  photograph "doc/session-$name.png" "schet $name" "$columns" "$rows" "$background" \
    "$foreground" tmux -L "$socket" attach -r -t drill
done

python3 doc/sample_journal.py > "$work/journal.tsv"
progress="./build/schet --progress=$work/journal.tsv"
# The whole screen of --progress, on a white xterm as tall as the screen and a line for the cursor.
progress_rows=$(($($progress | wc -l) + 1))
photograph doc/progress.png "schet progress" "$columns" "$progress_rows" white black \
  env TERM=xterm-256color LANG=C.UTF-8 sh -c "$progress; sleep 600"

# The map of facts alone, as --progress writes it to a terminal with 256 colours: its lines from
# "Карта примеров:" to the blank line before the days, shown again with cat (and the cursor
# hidden) on a white and on a black xterm.
TERM=xterm-256color LANG=C.UTF-8 script -qec "$progress" /dev/null |
  awk '/Карта примеров:/ { on = 1 } /Последние дни/ { on = 0 } on' | sed '$d' > "$work/map.ans"
map_rows=$(($(wc -l < "$work/map.ans") + 1))
map_columns=72
for theme in "${themes[@]}"; do
  read -r name background foreground <<< "$theme"
  photograph "doc/map-$name.png" "schet map $name" "$map_columns" "$map_rows" "$background" \
    "$foreground" sh -c "cat '$work/map.ans'; printf '\033[?25l'; sleep 600"
done

# The view of a class, whole, on a white and on a black xterm as tall as the view.
rm -rf "$work/class"
python3 doc/sample_class.py "$work/class"
class_view="./build/schet --progress=$work/class"
class_rows=$(($($class_view | wc -l) + 1))
shown="$class_view; printf '\033[?25l'; sleep 600"
for theme in "${themes[@]}"; do
  read -r name background foreground <<< "$theme"
  photograph "doc/class-$name.png" "schet class $name" "$columns" "$class_rows" "$background" \
    "$foreground" env TERM=xterm-256color LANG=C.UTF-8 sh -c "$shown"
done
