# Shared by the end-to-end tests of the player, sourced after setting `player`,
# `tune_tool` and `render_tool` to the binaries: an Xvfb display, tunes built from
# the text sources beside this file, the player started in a folder with its sound
# recorded, keys sent with xdotool, and the orderly end by Escape. Every helper
# ends the test with a one-line FAIL (status 1) or SKIP (status 77).

e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
# Each test remembers its own player state, and none of the user's.
export XDG_STATE_HOME="$work/state"
xvfb_pid=
player_pid=
pacer_pid=
player_env=()
window=

cleanup() {
  [ -n "$player_pid" ] && kill "$player_pid" 2>/dev/null
  [ -n "$pacer_pid" ] && kill "$pacer_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; exit 1; }
skip() { echo "SKIP: $*"; exit 77; }

need_tools() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
  done
}

# Xvfb picks a free display itself and writes its number once it accepts clients.
# It must not reset: by default the server starts afresh whenever its last client
# leaves, and the many short xdotool clients that look for the player's window
# would then, now and then, reset it just as the player connects, leaving the
# player without a display.
start_display() {
  need_tools Xvfb xdotool python3
  Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -1 "$work/display")"
  unset SDL_VIDEODRIVER SDL12COMPAT_WINDOW_SCALING SDL12COMPAT_SCALE_METHOD
}

# build_tune NAME OUT: the module file of tunes/NAME.tune.
build_tune() {
  "$tune_tool" build "$e2e_dir/tunes/$1.tune" -o "$2" >/dev/null || fail "cannot build $1.tune"
}

# render TUNE VOLUME BLOCKS OUT: the raw blocks the player should write.
render() {
  "$render_tool" --raw --volume "$2" --blocks "$3" -o "$4" "$1" 2>/dev/null || fail "cannot render $1"
}

# Blocks in a recording.
block_count() { echo $(($(stat -c %s "$1") / 1764)); }

# An ALSA configuration: the system's, plus the PCM `$1` recording raw into `$2`.
alsa_config() {
  printf '</usr/share/alsa/alsa.conf>\n%s { type file slave.pcm "null" file "%s" format "raw" }\n' \
    "$1" "$2" >"$work/asound.conf"
  echo "$work/asound.conf"
}

# record_oss CAPTURE: the player's OSS device becomes, through alsa-oss, the ALSA
# PCM "dsp0", which records into CAPTURE. Nothing paces a recording PCM, so the
# player writes as fast as it mixes while it runs, and alsa-oss holds it all until
# the device is closed: keep such a session short.
record_oss() {
  local aoss
  aoss=$(ls /usr/lib/*/libaoss.so* 2>/dev/null | head -1)
  [ -n "$aoss" ] || skip "alsa-oss is not installed"
  player_env=("LD_PRELOAD=$aoss" "ALSA_CONFIG_PATH=$(alsa_config pcm.dsp0 "$1")")
}

# record_paced CAPTURE: without an OSS device the player falls back to the ALSA
# default PCM; here that records into a FIFO which pace_capture.py empties at the
# rate of a sound card, so the player's writes block as on a real device.
record_paced() {
  [ -e /dev/dsp ] && skip "/dev/dsp exists, so the player would not use ALSA"
  start_pacer "$1"
}

# start_pacer CAPTURE: ALSA's default PCM records into a FIFO that pace_capture.py
# empties at a sound card's rate (see record_paced), into CAPTURE.
start_pacer() {
  rm -f "$work/sound.fifo"
  mkfifo "$work/sound.fifo" || fail "cannot make a FIFO"
  rm -f "$work/sound.ready" "$work/sound.stop"
  "$e2e_dir/pace_capture.py" "$work/sound.fifo" "$1" "$work/sound.ready" "$work/sound.stop" &
  pacer_pid=$!
  for _ in $(seq 100); do
    [ -e "$work/sound.ready" ] && break
    sleep 0.05
  done
  [ -e "$work/sound.ready" ] || fail "the recorder did not start"
  player_env=("ALSA_CONFIG_PATH=$(alsa_config 'pcm.!default' "$work/sound.fifo")")
}

# stop_pacer: the recording ends once the FIFO is drained.
stop_pacer() {
  touch "$work/sound.stop"
  wait "$pacer_pid" || fail "the recording failed"
  pacer_pid=
}

# player_state: for a message, the X windows the player has (visible or not), the
# display's visible windows (id:name:process), and where in the kernel each of the
# player's threads waits.
player_state() {
  local task threads= shown= id
  for task in /proc/"$player_pid"/task/*; do
    threads+=" $(cat "$task/comm" 2>/dev/null):$(cat "$task/wchan" 2>/dev/null)"
  done
  for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
    shown+=" $id:$(xdotool getwindowname "$id" 2>/dev/null):$(xdotool getwindowpid "$id" 2>/dev/null)"
  done
  echo "its windows: $(xdotool search --pid "$player_pid" 2>&1 | tr '\n' ' ');" \
    "visible windows:$shown; its threads wait in:$threads"
}

# find_window: the player's visible window into `window`. On a busy machine it can
# take many seconds to show, so this waits for as long as the player runs (up to a
# minute). Each look is a fresh xdotool: one that meets a window being made or
# destroyed can fail, and a failed look is only a look.
find_window() {
  local deadline=$((SECONDS + 60))
  while true; do
    window=$(xdotool search --onlyvisible --pid "$player_pid" 2>/dev/null | head -1)
    [ -n "$window" ] && return
    kill -0 "$player_pid" 2>/dev/null ||
      fail "the player ended before its window appeared; its output: $(cat "$work/player.log")"
    [ $SECONDS -lt $deadline ] ||
      fail "no window appeared in a minute; $(player_state); player output: $(cat "$work/player.log")"
    sleep 0.1
  done
}

# start_player FOLDER [ARGUMENT...]: the player in FOLDER, until its window shows.
start_player() {
  local folder=$1
  shift
  (cd "$folder" && exec env "${player_env[@]}" "$player" "$@") >"$work/player.log" 2>&1 &
  player_pid=$!
  find_window
}

# send_keys COMMAND [OPTION...] KEY...: the xdotool key COMMAND (key, keydown,
# keyup) to the player's window. SDL may replace the window it first showed while
# it starts, so a send that finds its window gone looks for the window again.
send_keys() {
  local command=$1
  shift
  for _ in 1 2 3 4 5; do
    xdotool "$command" --window "$window" "$@" 2>/dev/null && return
    sleep 0.2
    find_window
  done
  fail "xdotool could not send $command $*"
}

# hold KEY SECONDS: KEY down for that long, then up. A press and its release must
# reach the player in different frames to count; the stick's first auto-repeat
# comes 39 frames after the press.
hold() {
  send_keys keydown "$1"
  sleep "$2"
  send_keys keyup "$1"
}

# thread_waits PID: a line "THREAD NANOSECONDS" for each thread of PID, with the
# time it has been ready to run but kept waiting for a processor (schedstat).
thread_waits() {
  local file thread waited
  for file in /proc/"$1"/task/*/schedstat; do
    thread=${file%/schedstat}
    read -r _ waited _ 2>/dev/null <"$file" && echo "${thread##*/} $waited"
  done
}

# await_exit WHAT LOG [SECONDS [STATUS]]: the player, asked to quit by WHAT, must
# end by itself with STATUS (0) within SECONDS (10) of the time the machine gave
# it: the longest wait for a processor of any one of its threads meanwhile does
# not count, so a busy machine does not make a prompt player late (a player that
# hangs still fails, at ten times SECONDS whatever the load). LOG holds its output
# for the message when it does not.
await_exit() {
  local limit=$((${3:-10} * 1000000000)) expected=${4:-0} start held=0 elapsed=0
  start=$(date +%s%N)
  thread_waits "$player_pid" >"$work/waits.start"
  while kill -0 "$player_pid" 2>/dev/null; do
    elapsed=$(($(date +%s%N) - start))
    thread_waits "$player_pid" >"$work/waits.now"
    held=$(awk 'NR == FNR { before[$1] = $2; next }
                $2 - before[$1] > most { most = $2 - before[$1] }
                END { printf "%.0f\n", most }' "$work/waits.start" "$work/waits.now")
    [ $((elapsed - held)) -lt $limit ] && [ $elapsed -lt $((10 * limit)) ] || break
    sleep 0.1
  done
  kill -0 "$player_pid" 2>/dev/null &&
    fail "still running ${3:-10} s after $1 ($((elapsed / 1000000)) ms, $((held / 1000000)) ms of them kept waiting)"
  wait "$player_pid"
  local status=$?
  player_pid=
  [ $status -eq "$expected" ] || fail "exit status $status after $1, not $expected; output: $(cat "$2")"
}

# quit_player: Escape, then the orderly end. Start quits on its release as well, so
# a press and release in one frame count.
quit_player() {
  send_keys key Escape
  await_exit Escape "$work/player.log"
  if [ -n "$pacer_pid" ]; then
    stop_pacer
  fi
}
