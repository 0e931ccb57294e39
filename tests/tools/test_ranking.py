"""The ranking server inside the dev server: uploads, the three boards, periods, faults, state."""

import http.client
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import unittest
import urllib.parse

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SERVER = os.path.join(ROOT, "tools", "devserver", "devserver.py")
sys.path.insert(0, os.path.dirname(SERVER))
import ranking  # noqa: E402

WEEKLY_EPOCH = 1436065200
WEEK = 604800
# Inside a weekly and a PVP period, well after the epochs.
NOW = WEEKLY_EPOCH + 400 * WEEK + 5000


class RankingServer:
    def __init__(self, tmp, *args):
        self.proc = subprocess.Popen([sys.executable, SERVER, "--port", "0", "--root", tmp] + list(args),
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        first = self.proc.stdout.readline().split()
        if len(first) != 2 or first[0] != "PORT":
            self.proc.kill()
            raise RuntimeError("no port: %r" % first)
        self.port = int(first[1])

    def stop(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)
        self.proc.stdout.close()

    def get(self, path):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        try:
            conn.request("GET", path)
            resp = conn.getresponse()
            return resp.status, resp.read()
        finally:
            conn.close()

    def answer(self, board, user):
        status, body = self.get("/%s/%s.json" % (board, urllib.parse.quote(user, safe="")))
        assert status == 200, (status, body)
        return json.loads(body)

    def upload(self, user, board, score, t=NOW, extra=""):
        return self.get("/cgi-bin/sp_btl/add.cgi?u=%s&a=%s&c=%d&t=%d%s"
                        % (urllib.parse.quote(user, safe=""), board, score, t, extra))

    def control(self, **query):
        return self.get("/ranking/control?" + urllib.parse.urlencode(query))


PVP_EXTRA = "&o=1&n=a%20b%26c&w=3&l=1&rs=1&re=10&cid1=3&clv1=4&cec1=1&cid2=5&clv2=6&cec2=0"


def strings_only(test, value):
    if isinstance(value, dict):
        for v in value.values():
            strings_only(test, v)
    elif isinstance(value, list):
        for v in value:
            strings_only(test, v)
    else:
        test.assertIsInstance(value, str)


class Boards(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="brightmoor-ranking-")
        cls.server = RankingServer(cls.tmp, "--ranking-bots", "12", "--ranking-now", str(NOW),
                                  "--ranking-control")

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def setUp(self):
        self.server.control(now=str(NOW), fault="")

    def test_uploads_rank_the_player_with_every_value_a_string(self):
        self.assertEqual(self.server.upload("weekly-a", "brask", 99)[0], 200)
        doc = self.server.answer("brask", "weekly-a")
        strings_only(self, doc)
        self.assertEqual(doc["status"], "0")
        self.assertEqual(doc["now_rank"], "1")
        self.assertEqual(doc["old_rank"], "0")
        self.assertIn(doc["week"], [str(d) for d in range(1, 8)])
        self.assertEqual(doc["top_ranking"][0], {"count": "99"})
        self.assertEqual(len(doc["top_ranking"]), 3)

    def test_the_pvp_board_names_the_player_neighbours_and_top_ten(self):
        self.assertEqual(self.server.upload("pvp-a", "brask_vs", 15, extra=PVP_EXTRA)[0], 200)
        doc = self.server.answer("brask_vs", "pvp-a")
        strings_only(self, doc)
        self.assertEqual(doc["user_name"], "a%20b%26c")
        self.assertEqual((doc["win"], doc["lost"]), ("3", "1"))
        self.assertEqual(len(doc["emeny"]), 2)
        rank = int(doc["now_rank"])
        for enemy in doc["emeny"]:
            self.assertNotEqual(enemy["user_id"], "pvp-a")
            self.assertLessEqual(abs(int(enemy["rank"]) - rank), 2)
            self.assertIn("chara5_evolution_count", enemy)
        self.assertEqual(len(doc["ranking"]), 10)
        self.assertEqual([e["now_rank"] for e in doc["ranking"]], [str(i) for i in range(1, 11)])
        mine = [e for e in doc["ranking"] if e["user_id"] == "pvp-a"]
        if mine:  # a member the team lacks reads "0"
            self.assertEqual(mine[0]["chara3_id"], "0")
            self.assertEqual(mine[0]["chara1_id"], "3")

    def test_the_previous_period_gives_the_old_rank(self):
        self.server.control(now=str(NOW - WEEK))
        self.server.upload("old-a", "brask", 500, t=NOW - WEEK)
        self.server.control(now=str(NOW))
        doc = self.server.answer("brask", "old-a")
        self.assertEqual((doc["now_rank"], doc["old_rank"]), ("0", "1"))

    def test_queries_that_are_not_the_games_are_refused(self):
        for extra in ("", "&x=1", "&c=2"):
            path = "/cgi-bin/sp_btl/add.cgi?u=q&a=brask&c=1&t=%d%s" % (NOW, extra)
            if extra == "":
                path = "/cgi-bin/sp_btl/add.cgi?u=q&a=brask&c=1"
            self.assertEqual(self.server.get(path)[0], 400, path)
        self.assertEqual(self.server.upload("q", "brask_vs", 1)[0], 400)  # no PVP parameters
        self.assertEqual(self.server.upload("q", "nope", 1)[0], 400)
        self.assertEqual(self.server.upload("q", "brask", 1, extra="&cid1=1&clv1=1&cec1=0")[0], 400)
        self.assertEqual(self.server.get("/brask/.json")[0], 404)

    def test_a_user_id_with_a_slash_and_a_blank_is_one_player(self):
        self.assertEqual(self.server.upload("a/b c", "brask_daily", 40)[0], 200)
        self.assertEqual(self.server.answer("brask_daily", "a/b c")["now_rank"], "1")
        self.assertEqual(self.server.get("/brask_daily/a/b%20c.json")[0], 404)

    def test_a_skewed_clock_is_refused_until_a_good_upload(self):
        self.server.upload("skew", "brask", 5, t=NOW + 3600)
        self.assertEqual(self.server.answer("brask", "skew")["status"], "1")
        self.server.upload("skew", "brask", 5)
        self.assertEqual(self.server.answer("brask", "skew")["status"], "0")

    def test_faults_shape_the_next_answer_only(self):
        cases = {
            "500": lambda s, b: self.assertEqual(s, 500),
            "404": lambda s, b: (self.assertEqual(s, 404), self.assertIn(b"<html>", b)),
            "empty": lambda s, b: (self.assertEqual(s, 200), self.assertEqual(b, b"")),
            "broken": lambda s, b: self.assertRaises(ValueError, json.loads, b),
            "array": lambda s, b: self.assertIsInstance(json.loads(b), list),
            "numbers": lambda s, b: (self.assertIsInstance(json.loads(b)["now_rank"], int),
                                     self.assertIsNone(json.loads(b)["week"])),
            "status1": lambda s, b: self.assertEqual(json.loads(b)["status"], "1"),
            "slow": lambda s, b: self.assertEqual(json.loads(b)["status"], "0"),
        }
        for fault, check in cases.items():
            with self.subTest(fault=fault):
                self.server.control(fault=fault, count="1")
                status, body = self.server.get("/brask/f.json")
                check(status, body)
                self.assertEqual(self.server.get("/brask/f.json")[0], 200)

    def test_pvp_faults_change_the_teams_and_the_opponents(self):
        for fault, enemies in (("one", 1), ("three", 3), ("four", 2)):
            with self.subTest(fault=fault):
                self.server.control(fault=fault)
                doc = self.server.answer("brask_vs", "pvp-b")
                self.assertEqual(len(doc["emeny"]), enemies)
                self.assertEqual("chara5_id" in doc["emeny"][0], fault != "four")

    def test_a_dropped_connection_answers_nothing(self):
        self.server.control(fault="drop")
        with self.assertRaises((http.client.HTTPException, ConnectionError)):
            self.server.get("/brask/d.json")


class Aliases(unittest.TestCase):
    """Answers name entries by an alias; knowing an alias gives no hold on the entry."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="brightmoor-ranking-alias-")
        cls.server = RankingServer(cls.tmp, "--ranking-bots", "3", "--ranking-now", str(NOW))

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def entry(self, doc, name):
        found = [e for e in doc["ranking"] if e["user_name"] == name]
        self.assertEqual(len(found), 1, doc["ranking"])
        return found[0]

    def test_answers_publish_an_alias_and_an_upload_under_it_is_another_player(self):
        victim = "victim-install-0001"
        team = "&o=1&n=%s&w=%d&l=0&rs=1&re=10&cid1=3&clv1=4&cec1=1"
        self.assertEqual(self.server.upload(victim, "brask_vs", 40, extra=team % ("victim", 9))[0], 200)
        doc = self.server.answer("brask_vs", "someone-else")
        published = self.entry(doc, "victim")["user_id"]
        self.assertNotIn(victim, json.dumps(doc))
        self.assertNotEqual(published, victim)
        # The same alias in every answer, whoever asks.
        self.assertEqual(self.entry(self.server.answer("brask_vs", victim), "victim")["user_id"], published)

        # An upload with the published alias (and a skewed clock that would mark it refused)
        # writes a player of its own: the victim's entry and status stay.
        self.assertEqual(self.server.upload(published, "brask_vs", 1, extra=team % ("mallory", 0))[0], 200)
        self.server.upload(published, "brask_vs", 1, t=NOW + 7200, extra=team % ("mallory", 0))
        doc = self.server.answer("brask_vs", victim)
        self.assertEqual(doc["status"], "0")
        self.assertEqual((doc["user_name"], doc["win"]), ("victim", "9"))
        mine = self.entry(doc, "victim")
        self.assertEqual((mine["now_cnt"], mine["user_id"]), ("40", published))
        self.assertEqual(self.server.answer("brask_vs", published)["status"], "1")

    def test_an_upload_as_a_bot_name_does_not_replace_the_bot(self):
        before = [e["user_id"] for e in self.server.answer("brask_vs", "nobody")["ranking"]]
        self.assertGreaterEqual(len(before), 3)
        self.assertEqual(self.server.upload("bot1", "brask_vs", 1000,
                                            extra="&o=1&n=impostor&w=0&l=0&rs=1&re=10")[0], 200)
        after = self.server.answer("brask_vs", "nobody")["ranking"]
        ids = [e["user_id"] for e in after]
        self.assertEqual(len(ids), len(set(ids)), "every entry has its own alias")
        self.assertEqual(after[0]["user_name"], "impostor")
        self.assertEqual(sorted(ids), sorted(before + [after[0]["user_id"]]), "every bot is still ranked")


class Neighbours(unittest.TestCase):
    def test_the_nearest_ranks_with_the_one_above_first(self):
        cases = [
            # (entries, the player's rank, wanted, indexes offered)
            (10, 5, 2, [3, 5]),
            (10, 1, 2, [1, 2]),
            (10, 10, 2, [8, 7]),
            (10, 5, 3, [3, 5, 2]),
            (10, 0, 2, [0, 1]),
            (1, 1, 2, []),
            (2, 2, 3, [0]),
            (0, 0, 2, []),
            (100000, 50000, 1, [49998]),
        ]
        for count, at, wanted, expected in cases:
            with self.subTest(count=count, at=at, wanted=wanted):
                self.assertEqual(ranking.RankingService.neighbours(count, at, wanted), expected)

    def test_a_large_board_offers_the_ranks_beside_the_player(self):
        service = ranking.RankingService(bots=2000, now=NOW)
        board = service.standings("brask_vs", ranking.period_start("brask_vs", NOW))
        self.assertEqual(len(board), 2000)
        service.upload({"u": ["me"], "a": ["brask_vs"], "c": [str(board[1000]["score"])], "t": [str(NOW)],
                        "o": ["1"], "n": ["me"], "w": ["0"], "l": ["0"], "rs": ["1"], "re": ["10"]})
        doc = service.answer("brask_vs", "me")
        rank = int(doc["now_rank"])
        self.assertGreater(rank, 1)
        self.assertEqual([int(e["rank"]) for e in doc["emeny"]], [rank - 1, rank + 1])


class Numbers(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="brightmoor-ranking-numbers-")
        cls.server = RankingServer(cls.tmp, "--ranking-now", str(NOW))

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def upload(self, score, t=str(NOW)):
        return self.server.get("/cgi-bin/sp_btl/add.cgi?u=n&a=brask&c=%s&t=%s"
                               % (urllib.parse.quote(score, safe=""), urllib.parse.quote(t, safe="")))[0]

    def test_only_ascii_decimal_numbers_in_range_are_taken(self):
        refused = ["\uff11\uff12", "1_000", " 1", "1 ", "+1", "", "0x10", "1e3", "\u0661",
                   str(1 << 31), str(-(1 << 31) - 1), str(1 << 63), "9" * 40, "1" * 5000]
        for score in refused:
            with self.subTest(score=score[:20]):
                self.assertEqual(self.upload(score), 400)
        for t in (str(1 << 63), "\uff11", "-" + "9" * 25):
            with self.subTest(t=t[:20]):
                self.assertEqual(self.upload("5", t), 400)
        for score in ("0", "-5", str((1 << 31) - 1)):
            with self.subTest(score=score):
                self.assertEqual(self.upload(score), 200)
                self.assertEqual(self.server.answer("brask", "n")["top_ranking"][0]["count"], score)
        # The server answers on after every refusal.
        self.assertEqual(self.upload("77"), 200)
        self.assertEqual(self.server.answer("brask", "n")["now_rank"], "1")


class Control(unittest.TestCase):
    def test_the_control_endpoint_answers_only_with_its_flag(self):
        tmp = tempfile.mkdtemp(prefix="brightmoor-ranking-control-")
        try:
            for flag, status in (([], 404), (["--ranking-control"], 200)):
                with self.subTest(flag=flag):
                    server = RankingServer(tmp, "--ranking-now", str(NOW), *flag)
                    try:
                        self.assertEqual(server.control(now=str(NOW + WEEK), fault="500")[0], status)
                        self.assertEqual(server.control(now="\uff11")[0], 400 if flag else 404)
                        server.upload("c", "brask", 3, t=NOW + WEEK if flag else NOW)
                        got = server.get("/brask/c.json")
                        self.assertEqual(got[0], 500 if flag else 200)
                    finally:
                        server.stop()
        finally:
            shutil.rmtree(tmp, ignore_errors=True)


class Connections(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="brightmoor-ranking-conn-")
        cls.server = RankingServer(cls.tmp, "--ranking-now", str(NOW), "--ranking-bots", "5")

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def test_a_silent_connection_is_closed_by_the_server(self):
        with socket.create_connection(("127.0.0.1", self.server.port)) as silent:
            silent.settimeout(120)
            self.assertEqual(silent.recv(1), b"", "the server hung up on a client that sent nothing")
        self.assertEqual(self.server.get("/brask/after.json")[0], 200)

    def test_two_hundred_clients_at_once_all_connect_and_are_answered(self):
        # Connected first, all together, before any request: a queue of 5 would leave most of
        # them waiting for the kernel's retry.
        sockets = []
        try:
            for _ in range(200):
                sockets.append(socket.create_connection(("127.0.0.1", self.server.port), timeout=60))
            statuses = []
            lock = threading.Lock()

            def ask(sock, i):
                sock.sendall(("GET /brask/c%d.json HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n" % i)
                             .encode())
                data = b""
                while True:
                    chunk = sock.recv(65536)
                    if not chunk:
                        break
                    data += chunk
                with lock:
                    statuses.append(data.split(b" ", 2)[1] if data else b"")

            threads = [threading.Thread(target=ask, args=(s, i)) for i, s in enumerate(sockets)]
            for t in threads:
                t.start()
            for t in threads:
                t.join()
            self.assertEqual(statuses, [b"200"] * 200)
        finally:
            for s in sockets:
                s.close()
        backlog = listen_backlog(self.server.port)
        if backlog is None:
            self.skipTest("no ss to read the listen queue with")
        self.assertGreater(backlog, 5)


def listen_backlog(port):
    """The listen queue length of a listening port as the kernel reports it (ss), or None."""
    try:
        out = subprocess.run(["ss", "-ltnH", "sport = :%d" % port], capture_output=True, text=True,
                             timeout=10).stdout
    except (OSError, subprocess.SubprocessError):
        return None
    for line in out.splitlines():
        fields = line.split()
        if len(fields) >= 3 and fields[0] == "LISTEN":
            return int(fields[2])
    return None


class KeptState(unittest.TestCase):
    def test_scores_survive_a_restart_of_the_server(self):
        tmp = tempfile.mkdtemp(prefix="brightmoor-ranking-db-")
        try:
            db = os.path.join(tmp, "ranking.sqlite")
            args = ("--ranking-db", db, "--ranking-now", str(NOW), "--ranking-bots", "3")
            first = RankingServer(tmp, *args)
            try:
                first.upload("kept", "brask", 77)
                before = first.answer("brask", "kept")
            finally:
                first.stop()
            second = RankingServer(tmp, *args)
            try:
                after = second.answer("brask", "kept")
            finally:
                second.stop()
            self.assertEqual(after, before)
            self.assertEqual(after["now_rank"], "1")
        finally:
            shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    unittest.main()
