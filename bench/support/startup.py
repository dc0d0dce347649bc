"""Times the app's start-up from outside: from just before its exec to the first frame its window
presents (the window host reports it with LUMEKO_REPORT_FIRST_FRAME set, on the monotonic clock
that time.monotonic reads too). Runs under a display (bench/run gives it a virtual one).

Usage: startup.py RUNS APP [APP ARGUMENTS...]   prints {"runs_ms": [...]} as one JSON line
"""
import json
import os
import select
import subprocess
import sys
import time

PREFIX = "first frame presented at "
LIMIT_SECONDS = 30


def first_frame_ms(command):
    env = dict(os.environ, LUMEKO_REPORT_FIRST_FRAME="1")
    start = time.monotonic()
    app = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    try:
        while time.monotonic() - start < LIMIT_SECONDS:
            ready, _, _ = select.select([app.stderr], [], [], 1.0)
            if not ready:
                continue
            line = app.stderr.readline()
            if not line:
                return None
            if line.startswith(PREFIX):
                return (float(line[len(PREFIX):]) - start) * 1000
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
