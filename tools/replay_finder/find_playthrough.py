#!/usr/bin/env python3
"""Finds a playthrough of a level for velora_replay: the heroine holds right from
the first frame and jumps where she would stop at a wall or come to harm. Greedy:
at each fault it backs up and tries a jump a few frames earlier (held for the
longest rise, then shorter), keeps the first that carries her past the fault, and
goes on from there. Writes the script as OUT.txt; its OUT.expected (state,
expect-state) is written by hand, and the replay test stores its checksum.

Where something holds her back (the prince's balloon on the last rooftop level lets
her run only a little ahead of it), --waits gives frames to let go of right before
a jump: she stands, the balloon floats on, then she runs and jumps at once.

  find_playthrough.py --replay build/bin/velora_replay --state 19 \
      --expect-state 20 --out tests/replays/level01 --title "Level 1, the farm"
"""
import argparse
import os
import re
import subprocess
import sys

TRACE = re.compile(r"^frame (\d+) state (\d+) girl (\d+) at (-?[\d.]+),(-?[\d.]+) state (\d+) "
                   r"gauge (-?[\d.]+) lives (\d+) coins (\d+)")
HARM_STATES = {10, 11, 12, 14, 15, 16}
STUCK_FRAMES = 40          # no progress for this long: she is at a wall
HOLDS = (20, 10, 5)        # frames the jump is held, longest rise first
BACKUPS = (0, 3, 6, 9, 12, 16, 20, 25, 30, 36, 44)  # frames to back up from the take-off


class Run:
    def __init__(self, frames, reached, text):
        self.frames = frames  # list of (frame, x, y, girlState, gauge, lives)
        self.reached = reached
        self.text = text


class FaultWatch:
    """The first fault as the trace comes in: harm (counted from the last frame
    she stood on the ground) or no progress for STUCK_FRAMES."""
    def __init__(self, start_gauge, start_lives, waits=()):
        self.start_gauge, self.start_lives = start_gauge, start_lives
        self.best_x, self.best_at, self.grounded_at = -1e9, 0, 0
        self.waits = waits  # (first, last) frames she stands on purpose
        self.found = None

    def add(self, frame, x, y, state, gauge, lives):
        if self.found is not None:
            return self.found
        if self.start_gauge is None:
            if state == 0 and frame == 0:
                return None
            self.start_gauge, self.start_lives = gauge, lives
        if state in HARM_STATES or gauge < self.start_gauge or lives < self.start_lives:
            self.found = (self.grounded_at, self.best_x)
        elif any(first <= frame <= last for first, last in self.waits):
            self.best_at = frame
        elif x > self.best_x + 1:
            self.best_x, self.best_at = x, frame
        elif frame - self.best_at > STUCK_FRAMES:
            self.found = (self.best_at, self.best_x)
        if state in (2, 3):
            self.grounded_at = frame
        return self.found


def play(args, jumps, limit, start=(None, None)):
    """Plays until the exit, the first fault or the limit; the program is stopped
    at the fault, since nothing after it is used."""
    script = script_text(jumps, "")
    path = "/tmp/velora_finder_%d_%d.txt" % (args.state, os.getpid())
    with open(path, "w") as f:
        f.write(script)
    cmd = [args.replay, "--state", str(args.state), "--script", path, "--trace", "1",
           "--expect-state", str(args.expect_state), "--frames", str(limit), "--no-draw"]
    p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    watch = FaultWatch(*start, [(j[0], j[0] + j[3]) for j in jumps if j[3]])
    frames = []
    reached = False
    for line in p.stdout:
        m = TRACE.match(line)
        if m:
            if int(m[2]) == args.expect_state:
                reached = True
                break
            rec = (int(m[1]), float(m[4]), float(m[5]), int(m[6]), float(m[7]), int(m[8]))
            frames.append(rec)
            if watch.add(*rec) is not None:
                break
        elif line.startswith("reached state"):
            reached = True
            break
    p.kill()
    p.wait()
    p.stdout.close()
    run = Run(frames, reached, "")
    run.fault = None if reached else watch.found
    run.start = (watch.start_gauge, watch.start_lives)
    return run


def script_text(jumps, title):
    lines = []
    if title:
        lines.append("# " + title)
    lines.append("0 right down")
    for at, hold, note, wait in jumps:
        if wait:
            lines.append("%d right up  # waits %d frames" % (at, wait))
            at += wait
            lines.append("%d right down" % at)
        lines.append("%d jump down%s" % (at, ("  # " + note) if note else ""))
        lines.append("%d jump up" % (at + hold))
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--replay", required=True)
    parser.add_argument("--state", type=int, required=True)
    parser.add_argument("--expect-state", type=int, required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--title", default="")
    parser.add_argument("--max-frames", type=int, default=9000)
    parser.add_argument("--budget", type=int, default=400, help="runs to try at most")
    parser.add_argument("--waits", default="0",
                        help="comma-separated frames to stand before a jump, tried in order")
    args = parser.parse_args()

    limit = args.max_frames
    waits = [int(w) for w in args.waits.split(",")]
    run = play(args, [], limit)
    if not run.frames:
        sys.exit("no trace from velora_replay")
    start = run.start
    budget = [args.budget]

    def solve(jumps, run):
        """Depth first: the first jump that carries her past each fault, backing up
        to the jump before when none does."""
        if not run.reached and run.fault is None:
            run = play(args, jumps, limit, start)
        if run.reached:
            return jumps
        f = run.fault
        if f is None:
            sys.exit("ran %d frames without a fault or the exit" % len(run.frames))
        at, x = f
        # A new jump may cut the one before short: a quick second hop off a block.
        floor = jumps[-1][0] + jumps[-1][3] + 4 if jumps else 1
        for back in BACKUPS:
            jf = at - back
            if jf < floor:
                break
            before = jumps
            if jumps:
                last_at, last_hold, last_note, last_wait = jumps[-1]
                if jf < last_at + last_wait + last_hold + 2:
                    before = jumps[:-1] + [(last_at, jf - 2 - last_at - last_wait, last_note, last_wait)]
            for wait in waits:
                for hold in HOLDS:
                    if budget[0] <= 0:
                        sys.exit("out of tries at frame %d x %.0f (script so far: %s)" % (at, x, jumps))
                    budget[0] -= 1
                    trial = before + [(jf, hold, "at x %d" % x, wait)]
                    r = play(args, trial, min(limit, at + wait + 250), start)
                    g = r.fault
                    if r.reached or g is None or g[1] > x + 8:
                        print("%sjump at %d held %d after %d (fault at x %.0f)" % ("  " * len(jumps), jf, hold, wait, x),
                              flush=True)
                        done = solve(trial, r)
                        if done is not None:
                            return done
        print("%sback: nothing carries her past x %.0f at frame %d" % ("  " * len(jumps), x, at), flush=True)
        return None

    jumps = solve([], run)
    if jumps is None:
        sys.exit("no playthrough found")
    print("reached state %d" % args.expect_state)
    with open(args.out + ".txt", "w") as f:
        f.write(script_text(jumps, args.title))


if __name__ == "__main__":
    main()
