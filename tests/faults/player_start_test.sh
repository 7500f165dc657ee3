#!/usr/bin/env bash
# Hostile starts of the player, one row each: how it is started, which stop signal
# (if any) it is sent and when, and how it must end. Whatever the start, it ends
# by itself or by the signal within 5 s, with the status of the row, and its stderr
# holds no control byte; a row with a message wants exactly one line matching it.
#
# Usage: player_start_test.sh QUADWAVE QUADWAVE_TUNE QUADWAVE_RENDER
set -uo pipefail
player=$(realpath "$1") tune_tool=$2 render_tool=$3
source "$(dirname "$0")/../e2e/session.sh"

start_display
export ALSA_CONFIG_PATH
ALSA_CONFIG_PATH=$(alsa_config 'pcm.!default' /dev/null)
mkdir -p "$work/empty/modules" "$work/tunes/modules"
# As a login session has it: without one, the Wayland library that SDL tries
# writes a line of its own.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
build_tune first "$work/tunes/modules/first.mod"
# Names with an escape sequence and a line break in them: a folder without tunes,
# a tagged file too short to play, and one too big to read.
esc=$'\e' newline=$'\n'
mkdir -p "$work/line${newline}break" "$work/short" "$work/big"
head -c 30 "$work/tunes/modules/first.mod" >"$work/short/short${esc}.mod"
head -c 30 "$work/tunes/modules/first.mod" >"$work/big/big${esc}.mod"
truncate -s 17M "$work/big/big${esc}.mod"

# run_case NAME SIGNAL DELAY STATUS MESSAGE COMMAND: COMMAND (shell words, run in
# the folder "empty" with stderr into a file) is sent SIGNAL after DELAY seconds
# ("-": never), or as soon as it has written a line when it has a MESSAGE to wait
# for (a grep pattern; "": none), and must end with STATUS. Run
# in a subshell of its own, so that one failed case does not hide the others.
run_case() {
  local name=$1 signal=$2 delay=$3 status=$4 message=$5 command=$6
  trap '[ -n "$player_pid" ] && kill -KILL "$player_pid" 2>/dev/null' EXIT
  (cd "$work/empty" && eval "$command") 2>"$work/err" &
  player_pid=$!
  if [ "$signal" != - ] && [ -n "$message" ]; then
    # However busy the machine, the message comes before the signal.
    for _ in $(seq $((${delay%.*} * 10))); do
      # A whole line: something, and a line break last.
      [ -s "$work/err" ] && [ -z "$(tail -c 1 "$work/err")" ] && break
      sleep 0.1
    done
    kill -s "$signal" "$player_pid" 2>/dev/null
  elif [ "$signal" != - ]; then
    sleep "$delay"
    kill -s "$signal" "$player_pid" 2>/dev/null
  fi
  await_exit "$name" "$work/err" 5 "$status"
  LC_ALL=C tr -d '\n' <"$work/err" | LC_ALL=C grep -q '[[:cntrl:]]' && fail "$name: control bytes: $(cat -v "$work/err")"
  if [ -n "$message" ]; then
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$name: not one line: $(cat -v "$work/err")"
    grep -q -e "$message" "$work/err" || fail "$name: no \"$message\": $(cat "$work/err")"
  fi
  echo "ok: $name"
}

trim() {
  local text=$1
  text=${text#"${text%%[![:space:]]*}"}
  printf '%s' "${text%"${text##*[![:space:]]}"}"
}

# NAME | SIGNAL | DELAY | STATUS | MESSAGE | COMMAND
failed=0
while IFS='|' read -r name signal delay status message command; do
  [ -z "$name" ] && continue
  (run_case "$(trim "$name")" $signal $delay $status "$(trim "$message")" "$command") </dev/null ||
    failed=$((failed + 1))
done <<'TABLE'
stderr closed, a message to say | TERM | 1 | 143 | | exec "$player" 2>&-
all three closed, a message to say | TERM | 1 | 143 | | exec "$player" <&- >&- 2>&-
no display server | - | - | 1 | ^quadwave: cannot open a window: | exec env DISPLAY=:49 "$player"
no DISPLAY | - | - | 1 | ^quadwave: cannot open a window: | exec env -u DISPLAY -u WAYLAND_DISPLAY "$player"
no DISPLAY, SDL_VIDEODRIVER=dummy | TERM | 5 | 143 | ^quadwave: no tunes in modules$ | exec env -u DISPLAY SDL_VIDEODRIVER=dummy "$player"
missing name with an escape | - | - | 1 | ^quadwave: .*/gone\\x1b\[31m\.mod: No such file | exec "$player" "$work/gone${esc}[31m.mod"
no tunes in a name with a line break | TERM | 5 | 143 | ^quadwave: no tunes in .*/line\\x0abreak$ | exec "$player" "$work/line${newline}break"
not a playable module | TERM | 5 | 143 | ^quadwave: .*/short\\x1b\.mod: not a playable module | exec "$player" "$work/short"
cannot read it | TERM | 5 | 143 | ^quadwave: .*/big\\x1b\.mod: cannot read it: | exec "$player" "$work/big"
SIGTERM while SDL starts, 1 | TERM | 0.02 | 143 | | exec "$player" "$work/tunes/modules"
SIGTERM while SDL starts, 2 | TERM | 0.05 | 143 | | exec "$player" "$work/tunes/modules"
SIGTERM while SDL starts, 3 | TERM | 0.08 | 143 | | exec "$player" "$work/tunes/modules"
SIGTERM while SDL starts, 4 | TERM | 0.12 | 143 | | exec "$player" "$work/tunes/modules"
SIGINT while SDL starts, 1 | INT | 0.03 | 130 | | exec "$player" "$work/tunes/modules"
SIGINT while SDL starts, 2 | INT | 0.06 | 130 | | exec "$player" "$work/tunes/modules"
SIGINT while SDL starts, 3 | INT | 0.1 | 130 | | exec "$player" "$work/tunes/modules"
TABLE
[ $failed -eq 0 ] || fail "$failed of the cases above"
