"""The ranking server inside the dev server: uploads, the three boards, periods, faults, state."""

import http.client
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import urllib.parse

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SERVER = os.path.join(ROOT, "tools", "devserver", "devserver.py")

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
        cls.server = RankingServer(cls.tmp, "--ranking-bots", "12", "--ranking-now", str(NOW))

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
