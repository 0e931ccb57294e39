#!/usr/bin/env python3
"""A returning start of the headless program, launch to the first "scene:" line and to "Main",
next to `java -version` (the Java VM the program starts in-process), interleaved in one run.

Usage: bench/startup.py [--build DIR] [--runs N]

It serves the sample set with the dev server, plays one install to home (terms, download,
opening, tutorial draw; then the due login bonus), then times returning starts. The last line is
the ratio of the medians. Log lines of the program on the way are timed too, to show where the
time goes, and starts without the kept database key beside them, to show what keeping it saves.
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The first run to home, from the list the formation scenario test plays, without its screenshots.
FIRST_RUN_STEPS = os.path.join(ROOT, "tests", "scenario", "first-run.steps")


def first_run():
    with open(FIRST_RUN_STEPS) as file:
        steps = [line.strip() for line in file]
    return "".join(step + "\n" for step in steps if step and not step.startswith("screenshot "))


# The second start has the login bonus due; with the server's date fixed, the later ones do not.
CLAIM = """wait 3
tap-node ResManage[0]/btnClaim
wait 3
"""

# Log lines (stderr) whose arrival marks a stage of the start.
STAGES = ("JniHelper: Java VM started", "CREATE TABLES AND INSERT DATA DONE")


def start_server(sample):
    server = subprocess.Popen(
        [sys.executable, "-u", os.path.join(ROOT, "tools/devserver/devserver.py"), "--port", "0", "--root", sample],
        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    for line in server.stdout:
        if line.startswith("PORT "):
            # Keep draining so the server never blocks on a full pipe.
            threading.Thread(target=lambda: [None for _ in server.stdout], daemon=True).start()
            return server, int(line.split()[1])
    raise SystemExit("startup: the dev server did not start")


def run(program, args, script=None, folder=None):
    """Runs the program; returns {what: seconds from launch} and the lines it printed."""
    command = [program, "--headless"] + args
    if script is not None:
        path = os.path.join(folder, "steps.script")
        with open(path, "w") as file:
            file.write(script)
        command += ["--script", path]
    marks = {}
    lines = []
    begun = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def watch_errors():
        for line in process.stderr:
            for stage in STAGES:
                if stage in line and stage not in marks:
                    marks[stage] = time.perf_counter() - begun

    errors = threading.Thread(target=watch_errors, daemon=True)
    errors.start()
    for line in process.stdout:
        now = time.perf_counter() - begun
        line = line.strip()
        lines.append(line)
        if line.startswith("scene: "):
            marks.setdefault("first scene", now)
            if line == "scene: Main":
                marks.setdefault("Main", now)
    process.wait()
    errors.join()
    marks["exit"] = time.perf_counter() - begun
    return marks, lines


def time_java():
    begun = time.perf_counter()
    subprocess.run(["java", "-version"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - begun


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    # The build this script sits beside, as scripts/run and scripts/test name it.
    parser.add_argument("--build", default=os.environ.get("BRIGHTMOOR_BUILD_DIR") or os.path.join(ROOT, "build"))
    parser.add_argument("--runs", type=int, default=9)
    options = parser.parse_args()
    program = os.path.join(options.build, "brightmoor")
    sample = os.path.join(options.build, "sample")
    if not os.path.isfile(os.path.join(sample, "version.json")):
        subprocess.run([sys.executable, os.path.join(ROOT, "sample/generate.py"), "--out", sample], check=True,
                       stdout=subprocess.DEVNULL)

    server, port = start_server(sample)
    folder = tempfile.mkdtemp(prefix="bench-startup-")
    try:
        base = "http://127.0.0.1:%d" % port
        config = os.path.join(folder, "config.json")
        with open(config, "w") as file:
            json.dump({"resource_server": base + "/", "terms_server": base, "ad_server": base,
                       "ranking_server": base}, file)
        writable = os.path.join(folder, "writable") + "/"
        os.makedirs(writable)
        args = ["--writable", writable, "--config", config]
        for script in (first_run(), CLAIM):
            marks, lines = run(program, args, script, folder)
            if "Main" not in marks:
                raise SystemExit("startup: the install did not reach home: %s" % lines)

        returning = args + ["--seconds", "8"]
        starts = []
        derived = []
        javas = []
        kept_key = os.path.join(writable, "passphrase.key")
        for _ in range(options.runs):
            for marks_of in (starts, derived):
                # Without the kept key a start derives it again, as every start once did.
                if marks_of is derived:
                    os.remove(kept_key)
                marks, lines = run(program, returning)
                if "Main" not in marks:
                    raise SystemExit("startup: a returning start did not reach home: %s" % lines)
                marks_of.append(marks)
            javas.append(time_java())
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(folder, ignore_errors=True)

    def median(what, of=starts):
        return statistics.median(marks[what] for marks in of if what in marks)

    java = statistics.median(javas)
    print("java -version: %.3f s" % java)
    for what in STAGES + ("first scene", "Main", "exit"):
        if any(what in marks for marks in starts):
            print("returning start, %s: %.3f s" % (what, median(what)))
    print("returning start deriving the key again, Main: %.3f s" % median("Main", derived))
    print("returning start to the first scene over java -version: %.2fx" % (median("first scene") / java))
    print("returning start to Main over java -version: %.2fx (%.3f s / %.3f s), goal <= 2x"
          % (median("Main") / java, median("Main"), java))


if __name__ == "__main__":
    main()
