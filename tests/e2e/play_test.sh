#!/usr/bin/env bash
# quadwave-play at a terminal (a tmux pane) and without one, its sound recorded from
# ALSA's default PCM into a FIFO emptied at a sound card's pace:
#   - `--repeats 0 A B | cat` plays A once and then B once, byte for byte the
#     library's render, prints one plain line per tune and ends with status 0;
#   - at the terminal, n goes on to B, space pauses (nothing is written) and goes
#     on, the right arrow seeks 5 s (250 blocks) on, q quits with status 0;
#   - the terminal's settings after q, SIGINT, SIGTERM, SIGHUP and SIGQUIT are
#     those before;
#   - `| head -1` ends it without a word.
#
# Usage: play_test.sh QUADWAVE_PLAY QUADWAVE_TUNE QUADWAVE_RENDER
set -uo pipefail
play=$1 tune_tool=$2 render_tool=$3
source "$(dirname "$0")/session.sh"
need_tools tmux python3

panes=0
tmux_socket=
end_tmux() {
  for socket in "$work"/tmux.*; do
    [ -S "$socket" ] && tmux -S "$socket" kill-server 2>/dev/null
  done
  cleanup
}
trap end_tmux EXIT

build_tune first "$work/A.mod"
build_tune second "$work/B.mod"

# in_pane COMMAND: runs the bash COMMAND in a new tmux pane in $work, quadwave-play
# named $play and recording through ALSA; the terminal's settings are saved before
# and after, the status in $work/status. Waits until the command has started.
in_pane() {
  rm -f "$work/status" "$work/stty.before" "$work/stty.after" "$work/shell.pid"
  cat >"$work/pane.sh" <<PANE
cd "$work"
export ALSA_CONFIG_PATH="${player_env[0]#ALSA_CONFIG_PATH=}" play="$play"
stty -g >stty.before
echo \$\$ >shell.pid
$1
echo "\$status" >status.part
stty -g >stty.after
mv status.part status
PANE
  # A server of its own for each pane, the last one's ended.
  [ -n "$tmux_socket" ] && tmux -S "$tmux_socket" kill-server 2>/dev/null
  panes=$((panes + 1))
  tmux_socket="$work/tmux.$panes"
  tmux -S "$tmux_socket" new-session -d -x 150 -y 10 "bash $work/pane.sh; sleep 30" ||
    fail "tmux did not start"
  for _ in $(seq 100); do
    [ -s "$work/shell.pid" ] && break
    sleep 0.05
  done
  [ -s "$work/shell.pid" ] || fail "the pane's shell did not start"
}

# await_pane WHAT: the pane's command must end within 10 s after WHAT.
await_pane() {
  for _ in $(seq 100); do
    [ -e "$work/status" ] && return
    sleep 0.1
  done
  fail "quadwave-play still running 10 s after $1"
}

# settings_kept WHAT: the terminal's settings after quadwave-play are those before.
settings_kept() {
  cmp -s "$work/stty.before" "$work/stty.after" ||
    fail "after $1 the terminal's settings are $(cat "$work/stty.after"), not $(cat "$work/stty.before")"
}

screen_shows() { tmux -S "$tmux_socket" capture-pane -p | grep -qF -- "$1"; }
send() { tmux -S "$tmux_socket" send-keys "$@" || fail "tmux could not send $*"; }
player_pid_in_pane() { pgrep -P "$(cat "$work/shell.pid")" -x quadwave-play; }

# 1. No terminal at stdout: through to the end, a line per tune.
start_pacer "$work/once.raw"
in_pane '"$play" --repeats 0 A.mod B.mod 2>errors.txt | cat >lines.txt; status=${PIPESTATUS[0]}'
await_pane "the end of both tunes"
stop_pacer
[ "$(cat "$work/status")" = 0 ] || fail "status $(cat "$work/status") after playing through; $(cat "$work/errors.txt")"
"$render_tool" --raw -o "$work/A.raw" "$work/A.mod" 2>/dev/null || fail "cannot render A"
"$render_tool" --raw -o "$work/B.raw" "$work/B.mod" 2>/dev/null || fail "cannot render B"
cat "$work/A.raw" "$work/B.raw" | cmp -s - "$work/once.raw" ||
  fail "the recording ($(stat -c %s "$work/once.raw") bytes) is not A's render and then B's"
[ "$(wc -l <"$work/lines.txt")" = 2 ] || fail "not one line per tune: $(cat -v "$work/lines.txt")"
LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' "$work/lines.txt" && fail "control bytes in the lines: $(cat -v "$work/lines.txt")"
grep -q 'E2E first' "$work/lines.txt" || fail "A's line does not name it: $(cat "$work/lines.txt")"
[ -s "$work/errors.txt" ] && fail "messages while playing through: $(cat "$work/errors.txt")"
settings_kept "playing through"
echo "ok: A once, then B once, as rendered; two plain lines; status 0"

# 2. At the terminal: n, space, the right arrow and q.
start_pacer "$work/keys.raw"
in_pane '"$play" --loop A.mod B.mod; status=$?'
sleep 1
screen_shows "> [1/2] E2E first" || fail "no status line for A: $(tmux -S "$tmux_socket" capture-pane -p)"
send n
sleep 1
screen_shows "> [2/2] E2E second" || fail "no status line for B after n: $(tmux -S "$tmux_socket" capture-pane -p)"
send Space
sleep 0.3
before=$(stat -c %s "$work/keys.raw")
sleep 1
after=$(stat -c %s "$work/keys.raw")
screen_shows "|| [2/2]" || fail "no pause shown: $(tmux -S "$tmux_socket" capture-pane -p)"
# Paused, at most what the device held may still come; a second of sound is 88200 bytes.
[ $((after - before)) -le 17640 ] || fail "$((after - before)) bytes recorded during a second of pause"
send Space
sleep 0.7
send Right
sleep 1
send q
await_pane q
stop_pacer
[ "$(cat "$work/status")" = 0 ] || fail "status $(cat "$work/status") after q"
settings_kept q
"$render_tool" --raw --blocks 3000 -o "$work/A-loop.raw" "$work/A.mod" 2>/dev/null || fail "cannot render A"
"$render_tool" --raw --blocks 3000 -o "$work/B-loop.raw" "$work/B.mod" 2>/dev/null || fail "cannot render B"
"$e2e_dir/check_capture.py" seek "$work/keys.raw" "$work/A-loop.raw" "$work/B-loop.raw" 250 20 || exit 1
echo "ok: n, space, the right arrow and q; the terminal as it was"

# 3. Signals: the terminal restored, and the player ended by the signal.
for signal in INT TERM HUP QUIT; do
  start_pacer "$work/$signal.raw"
  in_pane '"$play" --loop A.mod; status=$?'
  sleep 1
  pid=$(player_pid_in_pane) || fail "quadwave-play is not running in the pane"
  kill -s "$signal" "$pid"
  await_pane "SIG$signal"
  stop_pacer
  expected=$((128 + $(kill -l "$signal")))
  [ "$(cat "$work/status")" = "$expected" ] || fail "status $(cat "$work/status") after SIG$signal, not $expected"
  settings_kept "SIG$signal"
  echo "ok: SIG$signal ends it with status $expected; the terminal as it was"
done

# 4. A pipe closed early: the end, without a word (a sink that plays at once).
export ALSA_CONFIG_PATH
ALSA_CONFIG_PATH=$(alsa_config 'pcm.!default' /dev/null)
"$play" "$work/A.mod" "$work/B.mod" "$work/A.mod" 2>"$work/pipe-errors.txt" </dev/null | head -1 >/dev/null
status=${PIPESTATUS[0]}
[ "$status" = 0 ] || [ "$status" = 141 ] || fail "status $status with a closed pipe"
[ -s "$work/pipe-errors.txt" ] && fail "messages with a closed pipe: $(cat "$work/pipe-errors.txt")"
echo "ok: | head -1 ends it quietly (status $status)"
