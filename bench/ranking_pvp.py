#!/usr/bin/env python3
"""The PVP ranking answer of the local ranking server on a full board, over HTTP.

Usage: bench/ranking_pvp.py [--players N] [--runs R]

Fills a ranking database with N players on the current PVP period (default 100,000) and one
with a tenth of them, starts the dev server on each and times the PVP download of a player in
the middle of the board, interleaved in one run. The last line gives the median at N players as
a share of the game's 30 s read timeout, and the cost of ten times the players: about 10 for a
board that grows as n log n, about 100 for one that grows as n squared.
"""

import argparse
import http.client
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SERVER = os.path.join(ROOT, "tools", "devserver", "devserver.py")
sys.path.insert(0, os.path.dirname(SERVER))
import ranking  # noqa: E402

NOW = 1436324400 + 400 * 604800 + 5000
CLIENT_TIMEOUT = 30.0  # the engine's HTTP read timeout, which the arena keeps


def fill(path, players):
    service = ranking.RankingService(path, now=NOW)
    period = ranking.period_start("brask_vs", NOW)
    team = json.dumps([[3, 10, 1], [5, 12, 0], [7, 9, 2], [9, 20, 1], [11, 15, 0]])
    service.db.executemany(
        "INSERT INTO scores VALUES ('brask_vs', ?, ?, ?, ?, ?, ?, ?, ?)",
        ((period, "player-%06d" % i, (i * 7919) % 5000, "name%d" % i, i % 50, i % 30, team, NOW - i)
         for i in range(players)))
    service.db.commit()
    service.db.close()
    return "player-%06d" % (players // 2)


class Server:
    def __init__(self, root, db):
        self.proc = subprocess.Popen([sys.executable, SERVER, "--port", "0", "--root", root,
                                      "--ranking-db", db, "--ranking-now", str(NOW)],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.port = int(self.proc.stdout.readline().split()[1])

    def answer(self, user):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=CLIENT_TIMEOUT)
        try:
            start = time.perf_counter()
            conn.request("GET", "/brask_vs/%s.json" % user)
            resp = conn.getresponse()
            body = resp.read()
            took = time.perf_counter() - start
        finally:
            conn.close()
        doc = json.loads(body)
        if resp.status != 200 or len(doc["emeny"]) != 2 or doc["now_rank"] == "0":
            raise RuntimeError("unexpected answer %s %r" % (resp.status, body[:200]))
        return took

    def stop(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)
        self.proc.stdout.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--players", type=int, default=100000)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    tmp = tempfile.mkdtemp(prefix="brightmoor-bench-ranking-")
    servers = []
    try:
        sizes = (args.players // 10, args.players)
        for size in sizes:
            db = os.path.join(tmp, "ranking-%d.sqlite" % size)
            user = fill(db, size)
            servers.append((size, user, Server(tmp, db)))
        times = {size: [] for size in sizes}
        for _ in range(args.runs):
            for size, user, server in servers:
                times[size].append(server.answer(user))
        for size in sizes:
            print("%7d players: median %.3f s, best %.3f s" % (size, statistics.median(times[size]),
                                                              min(times[size])))
        small, large = (statistics.median(times[s]) for s in sizes)
        print("pvp answer at %d players: %.3f of the client's %.0f s timeout; ten times the players cost %.1fx"
              % (args.players, large / CLIENT_TIMEOUT, CLIENT_TIMEOUT, large / small))
    finally:
        for _, _, server in servers:
            server.stop()
        shutil.rmtree(tmp, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
