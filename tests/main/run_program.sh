#!/bin/sh
# Runs the game under a throw-away X server and checks how it ends.
#   run_program.sh <Velora9> sigterm <runs>   runs 1 s each, must end with 0 on SIGTERM
#   run_program.sh <Velora9> modeswitch       full screen and window switched and resized meanwhile
#   run_program.sh <Velora9> nodevice         no drawing device: must end by itself with 173
set -u
program=$1
mode=$2
runs=${3:-1}
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not installed"
  exit 77
fi
exec xvfb-run -a -s "-screen 0 1366x768x24" sh -c '
program=$1; mode=$2; runs=$3
log=$(mktemp); trap "rm -f $log" EXIT
# Ends the program (SIGKILL if it hangs) and answers its exit code.
stop() {
  kill -TERM "$1" 2>/dev/null
  n=0
  while kill -0 "$1" 2>/dev/null; do
    n=$((n + 1))
    if [ $n -gt 50 ]; then
      echo "hung after SIGTERM"; kill -KILL "$1"; wait "$1"; return 99
    fi
    sleep 0.1
  done
  wait "$1"
}
case $mode in
  sigterm|modeswitch)
    [ "$mode" = modeswitch ] && export VELORA_SELFTEST=modeswitch && hold=3 || hold=1
    i=0
    while [ $i -lt "$runs" ]; do
      i=$((i + 1))
      "$program" 2>"$log" & pid=$!
      sleep $hold
      if ! kill -0 $pid 2>/dev/null; then
        wait $pid; echo "run $i: ended early with $?"; exit 1
      fi
      stop $pid; rc=$?
      if [ $rc -ne 0 ]; then cat "$log"; echo "run $i: exit code $rc"; exit 1; fi
      if [ "$mode" = modeswitch ]; then
        cat "$log"
        switches=$(sed -n "s/^Velora9: display-mode switches: //p" "$log")
        if [ "${switches:-0}" -lt 4 ]; then echo "only ${switches:-0} display-mode switches"; exit 1; fi
      fi
    done
    echo "$runs run(s) ended cleanly" ;;
  nodevice)
    VELORA_SELFTEST=nodevice "$program" & pid=$!
    n=0
    while kill -0 $pid 2>/dev/null && [ $n -lt 50 ]; do n=$((n + 1)); sleep 0.1; done
    if kill -0 $pid 2>/dev/null; then echo "did not end by itself"; kill -KILL $pid; exit 1; fi
    wait $pid; rc=$?
    if [ $rc -ne 173 ]; then echo "exit code $rc, expected 173"; exit 1; fi
    echo "ended with 173" ;;
esac
' sh "$program" "$mode" "$runs"
