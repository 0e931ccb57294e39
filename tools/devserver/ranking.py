"""The local ranking server: arena score uploads and the three ranking boards.

GET /cgi-bin/sp_btl/add.cgi?u=&a=&c=&t=[&o=&n=&w=&l=&rs=&re=&cidN=&clvN=&cecN=...]
GET /brask/ID.json, /brask_daily/ID.json, /brask_vs/ID.json
GET /ranking/control?now=T&fault=MODE&count=N     (loopback only, with --ranking-control)

Scores are kept per board and period in sqlite3 (--ranking-db, else in memory); periods
follow the game's epochs. Bots (--ranking-bots N) stand beside the real players with a
team from the sample's "chara_master" and a score drawn from their id and the period.
The clock is the system's unless --ranking-now or the control request fixes it.

Faults for the next N downloads (count 0: until the next control request clears them):
500, drop (connection closed), slow, empty (200, no body), 404 (an HTML page), broken
(cut JSON), array (a top-level array), numbers (numbers and null for strings), status1,
four (teams of four), one and three (opponents offered). An upload whose "t" lies more
than --ranking-max-skew seconds from the clock makes that player's answers say status "1"
until an upload with a good clock.

Answers never publish the user id an upload writes with: every entry shows an opaque alias,
the same across restarts of one database. Knowing the id is what lets an upload change an entry,
so the first uploader keeps it. The game sends nothing but its fixed query and never reads an
upload's answer, so the server has no way to hand it a token of its own; the alias is the binding.
Numbers are ASCII decimal digits (an optional "-" first, as the game's printf writes them)
within the range the game writes them from.
"""

import csv
import hashlib
import hmac
import io
import json
import os
import re
import sqlite3
import threading
import time
import urllib.parse

BOARDS = {
    # board: (period length, epoch)
    "brask_daily": (86400, 1436022000),
    "brask": (604800, 1436065200),
    "brask_vs": (604800, 1436324400),
}
DAILY_EPOCH = BOARDS["brask_daily"][1]
FAULTS = ("500", "drop", "slow", "empty", "404", "broken", "array", "numbers", "status1",
          "four", "one", "three")
MAX_NAME = 200
MAX_ID = 128
BOT_NAMES = ["ルナ", "Kai", "ソラ", "Mio", "レン", "Aoi", "ハル", "Yuki", "リク", "Nana"]
INT32 = (-(1 << 31), (1 << 31) - 1)
INT64 = (-(1 << 63), (1 << 63) - 1)
# The game writes "t" from a 64-bit time, every other number from an int.
RANGES = {"t": INT64}
# Digits only: int() alone takes fullwidth digits, "1_000", blanks and a "+".
DECIMAL = re.compile(r"-?[0-9]{1,19}\Z")


def parse_number(text, bounds=INT32):
    """The int that text writes in ASCII decimal, or ValueError outside bounds or for anything else."""
    if not isinstance(text, str) or not DECIMAL.match(text):
        raise ValueError("not a decimal number")
    value = int(text)
    if not bounds[0] <= value <= bounds[1]:
        raise ValueError("out of range")
    return value


def period_start(board, now):
    length, epoch = BOARDS[board]
    return now - (now - epoch) % length  # floored, also before the epoch


def quote(text):
    return urllib.parse.quote(text, safe="-._~")


def load_chara_ids(root):
    """Character ids of the sample's "chara_master" (two header lines, then rows)."""
    path = os.path.join(root or "", "tree", "csv", "chara_master.csv")
    try:
        with open(path, encoding="utf-8") as f:
            rows = list(csv.reader(io.StringIO(f.read())))[2:]
        ids = [int(r[0]) for r in rows if r and r[0].strip().isdigit()]
    except OSError:
        ids = []
    return ids or list(range(1, 13))


class RankingService:
    def __init__(self, db_path=None, bots=0, now=None, max_skew=600, root=None, slow=1.0,
                 control=False):
        self.lock = threading.Lock()
        self.control_enabled = control
        self.db = sqlite3.connect(db_path or ":memory:", check_same_thread=False)
        self.db.executescript("""
            CREATE TABLE IF NOT EXISTS scores (
              board TEXT, period INTEGER, user_id TEXT, score INTEGER, name TEXT,
              win INTEGER, lose INTEGER, team TEXT, updated INTEGER,
              PRIMARY KEY (board, period, user_id));
            CREATE TABLE IF NOT EXISTS players (user_id TEXT PRIMARY KEY, refused INTEGER);
            CREATE TABLE IF NOT EXISTS bots (id INTEGER PRIMARY KEY, name TEXT, team TEXT);
            CREATE TABLE IF NOT EXISTS secret (id INTEGER PRIMARY KEY, key TEXT);
        """)
        row = self.db.execute("SELECT key FROM secret WHERE id = 1").fetchone()
        if row is None:
            row = (os.urandom(32).hex(),)
            self.db.execute("INSERT INTO secret VALUES (1, ?)", row)
        self.secret = bytes.fromhex(row[0])
        if bots and not self.db.execute("SELECT COUNT(*) FROM bots").fetchone()[0]:
            ids = load_chara_ids(root)
            for b in range(1, bots + 1):
                team = [[ids[(b * 3 + k) % len(ids)], 5 + (b + k) % 20, (b + k) % 3]
                        for k in range(5)]
                self.db.execute("INSERT INTO bots VALUES (?, ?, ?)",
                                (b, "%s%d" % (BOT_NAMES[b % len(BOT_NAMES)], b), json.dumps(team)))
        self.db.commit()
        self.now = now
        self.max_skew = max_skew
        self.slow = slow
        self.fault = None
        self.fault_left = 0

    # --- clock and faults -----------------------------------------------------

    def clock(self):
        return int(self.now) if self.now is not None else int(time.time())

    def control(self, query):
        with self.lock:
            if "now" in query:
                value = query["now"][0]
                self.now = None if value == "" else parse_number(value, INT64)
            if "fault" in query:
                fault = query["fault"][0]
                if fault not in FAULTS + ("",):
                    raise ValueError("unknown fault %r" % fault)
                self.fault = fault or None
                self.fault_left = parse_number(query.get("count", ["1"])[0])
            return {"now": str(self.clock()), "fault": self.fault or ""}

    def take_fault(self):
        with self.lock:
            fault = self.fault
            if fault and self.fault_left > 0:
                self.fault_left -= 1
                if self.fault_left == 0:
                    self.fault = None
            return fault

    # --- uploads --------------------------------------------------------------

    def upload(self, query):
        """Stores a score; raises ValueError for a query that is not the game's."""
        single = {k: v[0] for k, v in query.items() if len(v) == 1}
        if len(single) != len(query):
            raise ValueError("repeated parameter")
        board = single.get("a")
        if board not in BOARDS:
            raise ValueError("unknown board")
        keys = ["u", "a", "c", "t"]
        if board == "brask_vs":
            keys += ["o", "n", "w", "l", "rs", "re"]
        members = 0
        while "cid%d" % (members + 1) in single:
            members += 1
        if board != "brask_vs" and members:
            raise ValueError("team on a round board")
        for i in range(1, members + 1):
            keys += ["cid%d" % i, "clv%d" % i, "cec%d" % i]
        if sorted(single) != sorted(keys) or members > 5:
            raise ValueError("parameters %s" % ",".join(sorted(single)))
        numbers = [k for k in keys if k not in ("u", "a", "n")]
        values = {}
        for k in numbers:
            try:
                values[k] = parse_number(single[k], RANGES.get(k, INT32))
            except ValueError as e:
                raise ValueError("%s: %s" % (k, e))
        user = single["u"]
        name = single.get("n", "")
        if not user or len(user.encode("utf-8")) > MAX_ID or len(name.encode("utf-8")) > MAX_NAME:
            raise ValueError("bad user id or name")
        now = self.clock()
        with self.lock:
            refused = abs(values["t"] - now) > self.max_skew
            self.db.execute("INSERT OR REPLACE INTO players VALUES (?, ?)", (user, int(refused)))
            if not refused:
                team = [[values["cid%d" % i], values["clv%d" % i], values["cec%d" % i]]
                        for i in range(1, members + 1)]
                self.db.execute("INSERT OR REPLACE INTO scores VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                (board, period_start(board, now), user, values["c"], name,
                                 values.get("w", 0), values.get("l", 0), json.dumps(team), now))
            self.db.commit()
        return refused

    # --- downloads ------------------------------------------------------------

    def _bot_score(self, board, period, bot):
        digest = hashlib.sha1(("%s/%d/%d" % (board, period, bot)).encode()).digest()
        top = 30 if board == "brask_vs" else 12
        return digest[0] % top + 1

    def alias(self, key):
        """The opaque name an entry is shown by: ("u", user id) or ("b", bot number)."""
        text = ("%s:%s" % key).encode("utf-8")
        return "p" + hmac.new(self.secret, text, hashlib.sha256).hexdigest()[:24]

    def standings(self, board, period):
        """Entries of a period, best first: dicts with key, score, name, win, lose, team (JSON text).

        Bots and players are told apart by their key, so an upload as "bot3" is no bot."""
        rows = []
        for user, score, name, win, lose, team, updated in self.db.execute(
                "SELECT user_id, score, name, win, lose, team, updated FROM scores "
                "WHERE board = ? AND period = ?", (board, period)):
            rows.append({"key": ("u", user), "tie": user, "score": score, "name": name, "win": win,
                         "lose": lose, "team": team, "order": updated})
        for bot, name, team in self.db.execute("SELECT id, name, team FROM bots"):
            score = self._bot_score(board, period, bot)
            rows.append({"key": ("b", bot), "tie": "bot%d" % bot, "score": score, "name": name,
                         "win": score // 3, "lose": bot % 4, "team": team, "order": 0})
        rows.sort(key=lambda r: (-r["score"], r["order"], r["tie"]))
        return rows

    @staticmethod
    def _rank_of(rows, user):
        key = ("u", user)
        for i, row in enumerate(rows):
            if row["key"] == key:
                return i + 1
        return 0

    @staticmethod
    def neighbours(count, at, wanted):
        """Indexes of the wanted entries nearest rank at (1-based; 0: not ranked, then the best),
        the one above before the one below at the same distance."""
        if not at:
            return list(range(min(wanted, count)))
        mine = at - 1
        picked = []
        step = 1
        while len(picked) < wanted and (mine - step >= 0 or mine + step < count):
            for index in (mine - step, mine + step):
                if 0 <= index < count and len(picked) < wanted:
                    picked.append(index)
            step += 1
        return picked

    @staticmethod
    def _members(team, count, numbers):
        out = {}
        for i in range(1, count + 1):
            member = team[i - 1] if i - 1 < len(team) else [0, 0, 0]
            for key, value in zip(("id", "level", "evolution_count"), member):
                out["chara%d_%s" % (i, key)] = value if numbers else str(value)
        return out

    def answer(self, board, user, fault=None):
        """The answer object for user on board, every value a string (unless faulted)."""
        numbers = fault == "numbers"
        text = (lambda v: v) if numbers else str
        with self.lock:
            now = self.clock()
            start = period_start(board, now)
            length = BOARDS[board][0]
            current = self.standings(board, start)
            previous = self.standings(board, start - length)
            refused = self.db.execute("SELECT refused FROM players WHERE user_id = ?",
                                      (user,)).fetchone()
        at = self._rank_of(current, user)
        day = (period_start("brask_daily", now) - DAILY_EPOCH) // 86400 % 7 + 1
        doc = {"status": "1" if fault == "status1" or (refused and refused[0]) else "0",
               "now_rank": text(at),
               "old_rank": text(self._rank_of(previous, user)),
               "week": None if numbers else str(day),
               "top_ranking": [{"count": text(r["score"])} for r in current[:3]]}
        if board != "brask_vs":
            return doc
        count = 4 if fault == "four" else 5
        mine = current[at - 1] if at else None
        doc["user_name"] = quote(mine["name"]) if mine else ""
        doc["win"] = text(mine["win"] if mine else 0)
        doc["lost"] = text(mine["lose"] if mine else 0)
        wanted = {"one": 1, "three": 3}.get(fault, 2)

        def entry(index):
            r = current[index]
            team = json.loads(r["team"])
            out = {"user_name": quote(r["name"]), "win": text(r["win"]), "lost": text(r["lose"]),
                   "user_id": self.alias(r["key"]), "level_total": text(sum(m[1] for m in team))}
            out.update(self._members(team, count, numbers))
            return out

        doc["emeny"] = []
        for index in self.neighbours(len(current), at, wanted):
            enemy = {"rank": text(index + 1)}
            enemy.update(entry(index))
            doc["emeny"].append(enemy)
        doc["ranking"] = []
        for index in range(min(10, len(current))):
            ranked = {"now_rank": text(index + 1), "now_cnt": text(current[index]["score"])}
            ranked.update(entry(index))
            doc["ranking"].append(ranked)
        return doc


def handle_upload(handler, url):
    service = handler.server.ranking
    try:
        refused = service.upload(urllib.parse.parse_qs(url.query, keep_blank_values=True))
    except ValueError as e:
        handler._send(400, ("bad upload: %s\n" % e).encode("utf-8"))
        return
    handler._send(200, json.dumps({"status": "1" if refused else "0"}).encode("utf-8"),
                  "application/json")


def handle_download(handler, url):
    service = handler.server.ranking
    board, _, leaf = url.path.strip("/").partition("/")
    user = urllib.parse.unquote(leaf[:-len(".json")]) if leaf.endswith(".json") else ""
    if board not in BOARDS or not user or "/" in leaf or len(user.encode("utf-8")) > MAX_ID:
        handler._send(404, b"not found\n")
        return
    fault = service.take_fault()
    if fault == "drop":
        handler.close_connection = True
        handler.connection.shutdown(2)
        return
    if fault == "500":
        handler._send(500, b"internal error\n")
        return
    if fault == "404":
        handler._send(404, b"<html><body><h1>404 Not Found</h1></body></html>\n",
                      "text/html; charset=utf-8")
        return
    if fault == "empty":
        handler._send(200, b"", "application/json")
        return
    if fault == "slow":
        time.sleep(service.slow)
    body = json.dumps(service.answer(board, user, fault), ensure_ascii=False).encode("utf-8")
    if fault == "broken":
        body = body[:len(body) // 2]
    elif fault == "array":
        body = b"[" + body + b"]"
    handler._send(200, body, "application/json")


def handle_control(handler, url):
    # Only a server started for tests moves its clock or breaks its answers on request.
    if not handler.server.ranking.control_enabled:
        handler._send(404, b"not found\n")
        return
    if handler.client_address[0] != "127.0.0.1":
        handler._send(403, b"loopback only\n")
        return
    try:
        state = handler.server.ranking.control(urllib.parse.parse_qs(url.query,
                                                                    keep_blank_values=True))
    except ValueError as e:
        handler._send(400, ("bad control: %s\n" % e).encode("utf-8"))
        return
    handler._send(200, json.dumps(state).encode("utf-8"), "application/json")


def handlers():
    """(path prefix, methods, handler) entries for the dev server."""
    return [("/cgi-bin/sp_btl/add.cgi", ("GET",), handle_upload),
            ("/ranking/control", ("GET", "POST"), handle_control)] + \
           [("/%s/" % board, ("GET",), handle_download) for board in BOARDS]


def add_arguments(parser):
    parser.add_argument("--ranking-db", help="sqlite3 file of the ranking server (kept)")
    parser.add_argument("--ranking-bots", type=int, default=0, metavar="N",
                        help="seed N bot players on every board")
    parser.add_argument("--ranking-now", type=int, metavar="T",
                        help="fix the ranking server's clock at Unix time T")
    parser.add_argument("--ranking-max-skew", type=int, default=600, metavar="S",
                        help="refuse players whose upload time is off by more than S seconds")
    parser.add_argument("--ranking-slow", type=float, default=1.0, metavar="S",
                        help="seconds the slow fault waits")
    parser.add_argument("--ranking-control", action="store_true",
                        help="answer /ranking/control (the clock and the faults; for tests)")


def service_from(args):
    return RankingService(args.ranking_db, args.ranking_bots, args.ranking_now,
                          args.ranking_max_skew, args.root, args.ranking_slow, args.ranking_control)
