#!/bin/sh
# Runs the game under a throw-away X server and checks how it ends. HOME and the
# XDG folders point into a temporary folder, so the real ones are never touched.
# Every run stops at a frame the program counts (VELORA_STOP_FRAME: it sends itself the
# SIGTERM a user's stop would), and waits are for lines the program prints, never for
# a time; ctest's timeout is the only guard against a hang.
#   run_program.sh <Velora9> sigterm <runs>   60 frames each, must end with 0 on SIGTERM
#   run_program.sh <Velora9> modeswitch       180 frames, full screen and window switched and resized meanwhile
#   run_program.sh <Velora9> opengles2        asked for opengles2: one line refusing it, then runs as usual
#   run_program.sh <Velora9> nodevice         no drawing device: must end by itself with 173
#   run_program.sh <Velora9> debugscreen 1 <screenshot_check> <golden.png>
#                                             a screenshot of the debug screen's header at frame 120,
#                                             then 0 on SIGTERM with each service's shut-down line in order
#   run_program.sh <Velora9> nowm             no window manager (as under every run here): one line
#                                             saying the game stays in its window, which keeps its size
#   run_program.sh <Velora9> engineview 1 <engine_view_check>
#                                             started with VELORA_ENGINE_VIEW=1: a screenshot at frame 120
#                                             shows the engine view, then 0 on SIGTERM
#   run_program.sh <Velora9> german           the language value 1031: the German voice block (727)
#   run_program.sh <Velora9> nodata           the program alone without data/resources/: a clear message
#   run_program.sh <Velora9> savefiles 1 <save_fixture>
#                                             one start per kind of save file (valid, longer, shorter,
#                                             wrong checksum, FIFO, folder, stale temporaries, unreadable
#                                             when not root): the start-up line, then "Clear Save Data"
#                                             chosen with xdotool, and what became of the file
set -u
program=$1
mode=$2
runs=${3:-1}
checker=${4:-}
golden=${5:-}
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not installed"
  exit 77
fi
if [ "$mode" = savefiles ] && ! command -v xdotool >/dev/null 2>&1; then
  echo "xdotool not installed"
  exit 77
fi
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/home" "$root/config" "$root/data" "$root/etc"
export HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" XDG_CONFIG_DIRS="$root/etc"
# A failed check must not wait for a click on its message box.
export VELORA_NO_DIALOGS=1
xvfb-run -a -s "-screen 0 1366x768x24" bash -c '
program=$1; mode=$2; runs=$3; checker=$4; golden=$5; root=$6
log=$root/log
# Ends the program as a user would and answers its exit code.
stop() {
  kill -TERM "$1" 2>/dev/null
  wait "$1"
}
# Waits until FILE holds a line with TEXT, written by process PID; fails when PID
# ends first. Reads as the lines come, so it waits for the line, not for a time.
wait_line_of() {
  grep -q -m 1 -F -- "$3" < <(tail -n +1 -f --pid="$2" "$1")
}
wait_line() { wait_line_of "$log" "$pid" "$1"; }
# Fails unless the program presented at least this many frames before it ended.
ran_frames() {
  frames=$(sed -n "s/^Main loop: \([0-9]*\) frames$/\1/p" "$log")
  [ "${frames:-0}" -ge "$1" ] || { echo "ended after ${frames:-0} frames, before frame $1"; cat "$log"; return 1; }
}
# Fails unless the log holds these lines in this order.
in_order() {
  last=0
  for line in "$@"; do
    at=$(grep -n -F -x "$line" "$log" | head -n 1 | cut -d: -f1)
    if [ -z "$at" ]; then echo "missing from the debug output: $line"; cat "$log"; return 1; fi
    if [ "$at" -le "$last" ]; then echo "out of order: $line"; cat "$log"; return 1; fi
    last=$at
  done
}
case $mode in
  sigterm|modeswitch)
    [ "$mode" = modeswitch ] && export VELORA_SELFTEST=modeswitch && frames=180 || frames=60
    i=0
    while [ $i -lt "$runs" ]; do
      i=$((i + 1))
      VELORA_STOP_FRAME=$frames "$program" 2>"$log"; rc=$?
      if [ $rc -ne 0 ]; then cat "$log"; echo "run $i: exit code $rc"; exit 1; fi
      ran_frames $frames || exit 1
      if [ "$mode" = modeswitch ]; then
        cat "$log"
        switches=$(sed -n "s/^Velora9: display-mode switches: //p" "$log")
        if [ "${switches:-0}" -lt 4 ]; then echo "only ${switches:-0} display-mode switches"; exit 1; fi
      fi
    done
    echo "$runs run(s) ended cleanly" ;;
  opengles2)
    VELORA_RENDER_DRIVER=opengles2 VELORA_STOP_FRAME=60 "$program" 2>"$log"; rc=$?
    if [ $rc -ne 0 ]; then cat "$log"; echo "exit code $rc"; exit 1; fi
    ran_frames 60 || exit 1
    lines=$(grep -c "^Renderer: VELORA_RENDER_DRIVER=opengles2 is not a driver we draw with; drawing with " "$log")
    if [ "$lines" -ne 1 ]; then echo "expected one line refusing opengles2, found $lines"; cat "$log"; exit 1; fi
    echo "opengles2 refused" ;;
  nodevice)
    VELORA_SELFTEST=nodevice "$program" 2>"$log"; rc=$?
    if [ $rc -ne 173 ]; then echo "exit code $rc, expected 173"; cat "$log"; exit 1; fi
    in_order "FontManager: shutdown" "Sound: shutdown" "Input: shutdown" "FileManager: shutdown" || exit 1
    echo "ended with 173" ;;
  debugscreen)
    shot=$root/debugscreen.png
    # Frame 120: two seconds of frames, long after the 30-frame fade in, however slow the machine.
    VELORA_SCREENSHOT=$shot VELORA_SCREENSHOT_FRAME=120 VELORA_STOP_FRAME=120 "$program" 2>"$log"; rc=$?
    if [ $rc -ne 0 ]; then cat "$log"; echo "exit code $rc"; exit 1; fi
    ran_frames 120 || exit 1
    if [ ! -f "$shot" ]; then echo "no screenshot was written"; cat "$log"; exit 1; fi
    "$checker" "$shot" "$golden" || { cat "$log"; exit 1; }
    in_order "Renderer: first frame presented" "Renderer: shutdown" "FontManager: shutdown" "Sound: shutdown" \
             "Input: shutdown" "FileManager: shutdown" || exit 1
    echo "debug screen shown; services stopped in order" ;;
  nowm)
    VELORA_STOP_FRAME=30 "$program" 2>"$log"; rc=$?
    if [ $rc -ne 0 ]; then cat "$log"; echo "exit code $rc"; exit 1; fi
    ran_frames 30 || exit 1
    lines=$(grep -c -F -x "Window: no window manager runs, so the game stays in its window" "$log")
    if [ "$lines" -ne 1 ]; then echo "expected the line once, found $lines"; cat "$log"; exit 1; fi
    echo "stayed in its window" ;;
  refusedfullscreen)
    # The helper claims the screen as a window manager and honours nothing.
    # Made first, so the wait below reads it from its start whenever the helper opens it.
    : >"$root/wm.log"
    "$checker" hold >>"$root/wm.log" & wm=$!
    wait_line_of "$root/wm.log" $wm holding || { echo "the stand-in window manager did not start"; exit 1; }
    shot=$root/refused.png
    : >"$log"
    VELORA_SCREENSHOT=$shot VELORA_SCREENSHOT_FRAME=120 "$program" 2>>"$log" & pid=$!
    if ! wait_line "Screenshot: "; then wait $pid; echo "ended early with $?"; cat "$log"; kill $wm; exit 1; fi
    "$checker" compare "$shot"; shown=$?
    stop $pid; rc=$?
    kill $wm 2>/dev/null
    if [ $rc -ne 0 ]; then cat "$log"; echo "exit code $rc"; exit 1; fi
    if [ $shown -ne 0 ]; then cat "$log"; echo "the window does not show the whole frame"; exit 1; fi
    echo "whole picture shown in the window" ;;
  engineview)
    shot=$root/engineview.png
    VELORA_ENGINE_VIEW=1 VELORA_SCREENSHOT=$shot VELORA_SCREENSHOT_FRAME=120 VELORA_STOP_FRAME=120 "$program" 2>"$log"; rc=$?
    if [ $rc -ne 0 ]; then cat "$log"; echo "exit code $rc"; exit 1; fi
    ran_frames 120 || exit 1
    if [ ! -f "$shot" ]; then echo "no screenshot was written"; cat "$log"; exit 1; fi
    [ -n "${VELORA_KEEP_SCREENSHOT:-}" ] && cp "$shot" "$VELORA_KEEP_SCREENSHOT"
    "$checker" "$shot" || { cat "$log"; exit 1; }
    echo "engine view shown" ;;
  german)
    mkdir -p "$XDG_CONFIG_HOME/Zendrik"
    printf "[General]\nlanguage=1031\n" >"$XDG_CONFIG_HOME/Zendrik/VeloraZolt.conf"
    LANG=de_DE.UTF-8 LANGUAGE=de VELORA_STOP_FRAME=60 "$program" 2>"$log"; rc=$?
    if [ $rc -ne 0 ]; then cat "$log"; echo "exit code $rc"; exit 1; fi
    in_order "Language: German (index 3, voice block 727)" || exit 1
    echo "German chosen" ;;
  nodata)
    mkdir -p "$root/alone"
    cp "$program" "$root/alone/"
    "$root/alone/$(basename "$program")" 2>"$log"; rc=$?
    cat "$log"
    if [ $rc -eq 0 ] || [ $rc -ge 128 ]; then echo "exit code $rc: expected a plain failure, not success or a signal"; exit 1; fi
    grep -q -F "data folder is missing: $root/alone/data/resources" "$log" || { echo "the message does not name the missing folder"; exit 1; }
    echo "stopped with a clear message" ;;
  savefiles)
    fixture=$checker
    dir=$XDG_DATA_HOME/VeloraQ4
    save=$dir/savedata.dat
    kept=$save.damaged
    # The debug screen opens on its first group, whose first entry is "Clear Save
    # Data": Space opens the group, the next Space chooses it. Keys go one at a time,
    # fifteen frames apart, until the program shows it acted (a key may land while a
    # frame is held up, and one more Space after the choice only opens the group
    # again); bounded.
    clear_save_data() {
      wid=$(xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
      xdotool windowfocus --sync "$wid"
      n=0
      until done_yet; do
        n=$((n + 1))
        if [ $n -gt 50 ]; then echo "$kind: the program never acted on the keys"; cat "$log"; return 1; fi
        xdotool key space
        wait_frames 15 || return 1
      done
    }
    # Waits until the program has presented n more frames: SIGUSR2 makes it print its
    # frame count at the end of its next frame.
    wait_frames() {
      target=""
      while :; do
        from=$(($(wc -l <"$log") + 1))
        kill -USR2 $pid
        report=$(grep -m 1 "^Main loop: frame " < <(tail -n +$from -f --pid=$pid "$log")) || return 1
        at=${report#Main loop: frame }; at=${at%%,*}
        [ -n "$target" ] || target=$((at + $1))
        [ "$at" -ge "$target" ] && return 0
      done
    }
    done_yet() {
      case $kind in
        valid|stale) ! cmp -s "$save" "$root/before" ;;
        longer|shorter|checksum) grep -q -F -- "kept as $kept" "$log" ;;
        *) grep -q -F -- "progress not saved: $save cannot be read" "$log" ;;
      esac
    }
    entries() { ls -A "$dir" | tr "\n" " "; }
    fail() { echo "$kind: $1"; cat "$log"; kill -KILL $pid 2>/dev/null; exit 1; }
    kinds="valid longer shorter checksum fifo folder stale"
    [ "$(id -u)" -ne 0 ] && kinds="$kinds unreadable"
    for kind in $kinds; do
      rm -rf "$dir" "$root/before"
      mkdir -p "$dir"
      line=""
      case $kind in
        valid|longer|shorter|checksum) "$fixture" "$save" $kind || exit 1 ;;
        fifo) mkfifo "$save"; line="$save cannot be read (a FIFO, not a regular file)" ;;
        folder) mkdir "$save"; line="$save cannot be read (a folder, not a regular file)" ;;
        unreadable) "$fixture" "$save" valid; line="$save cannot be read (Permission denied)" ;;
        stale)
          "$fixture" "$save" valid
          echo cut >"$save.Ab12Cd"; touch -d "2 hours ago" "$save.Ab12Cd"
          echo writing >"$save.Fresh1"
          line="removed 1 unfinished save file(s) of an earlier run in $dir" ;;
      esac
      [ $kind = longer ] && line="$save is longer than 480 bytes; its first 480 bytes are read"
      [ $kind = shorter ] && line="$save is shorter than 480 bytes (479)"
      [ -f "$save" ] && cp "$save" "$root/before"
      [ $kind = unreadable ] && chmod 000 "$save"
      # Emptied here: the program opens it only once it has started.
      : >"$log"
      "$program" 2>>"$log" & pid=$!
      # A FIFO or a folder where the save should be must not hold up the first frame.
      wait_line "Renderer: first frame presented" || fail "no first frame"
      if [ -n "$line" ]; then
        [ "$(grep -c -F -- "$line" "$log")" -eq 1 ] || fail "expected once: $line"
      elif grep -q "^SaveData:" "$log"; then
        fail "said something about a good save"
      fi
      clear_save_data || fail "nothing happened"
      stop $pid; rc=$?
      [ $rc -eq 0 ] || fail "exit code $rc"
      case $kind in
        valid) [ "$(entries)" = "savedata.dat " ] || fail "left $(entries)" ;;
        stale) [ "$(entries)" = "savedata.dat savedata.dat.Fresh1 " ] || fail "left $(entries)" ;;
        longer|shorter|checksum)
          cmp -s "$kept" "$root/before" || fail "the kept copy is not the old file"
          [ "$(wc -c <"$save")" -eq 480 ] || fail "the new save is not 480 bytes"
          [ "$(entries)" = "savedata.dat savedata.dat.damaged " ] || fail "left $(entries)" ;;
        fifo) [ -p "$save" ] && [ "$(entries)" = "savedata.dat " ] || fail "the FIFO was touched: $(entries)" ;;
        folder) [ -d "$save" ] && [ "$(entries)" = "savedata.dat " ] || fail "the folder was touched: $(entries)" ;;
        unreadable)
          chmod 600 "$save"
          cmp -s "$save" "$root/before" && [ "$(entries)" = "savedata.dat " ] || fail "the unreadable save was touched" ;;
      esac
      echo "$kind: as expected"
    done ;;
  *) echo "unknown mode $mode"; exit 2 ;;
esac
' sh "$program" "$mode" "$runs" "$checker" "$golden" "$root"
