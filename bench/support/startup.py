"""Times the app's start-up from outside: from just before its exec to the first frame its window
presents (the window host reports it with LUMEKO_REPORT_FIRST_FRAME set, on the monotonic clock
that time.monotonic reads too). Runs under a display (bench/run gives it a virtual one).

Usage: startup.py RUNS APP [APP ARGUMENTS...]   prints {"runs_ms": [...]} as one JSON line
"""
import json
import os
import queue
import subprocess
import sys
import threading
import time

PREFIX = "first frame presented at "
LIMIT_SECONDS = 30


def first_frame_at(lines, found):
    reported = False
    # Read to the end, so that the app never waits on a full pipe.
    for line in lines:
        if not reported and line.startswith(PREFIX):
            found.put(float(line[len(PREFIX):]))
            reported = True
    if not reported:
        found.put(None)


def first_frame_ms(command):
    env = dict(os.environ, LUMEKO_REPORT_FIRST_FRAME="1")
    start = time.monotonic()
    app = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                           errors="replace")
    found = queue.Queue()
    # The app's standard error is read on a thread of its own.
    threading.Thread(target=first_frame_at, args=(app.stderr, found), daemon=True).start()
    try:
        at = found.get(timeout=LIMIT_SECONDS)
        return None if at is None else (at - start) * 1000
    except queue.Empty:
        return None
    finally:
        app.terminate()
        try:
            app.wait(timeout=10)
        except subprocess.TimeoutExpired:
            app.kill()
            app.wait()


def main():
    runs = int(sys.argv[1])
    times = [first_frame_ms(sys.argv[2:]) for _ in range(runs)]
    print(json.dumps({"runs_ms": [t for t in times if t is not None], "failed": sum(t is None for t in times)}))


main()
