"""The dev server on an ephemeral loopback port: version answer, files, refusals."""

import http.client
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SERVER = os.path.join(ROOT, "tools", "devserver", "devserver.py")


class DevServerProcess(unittest.TestCase):
    extra_args = []
    version_doc = {"version": "abc123", "appver": 1, "date": "1700000000",
                   "resource": ["csv", "ui"]}

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="brightmoor-devserver-")
        cls.root = os.path.join(cls.tmp, "root")
        os.makedirs(os.path.join(cls.root, "brask_android"))
        os.makedirs(os.path.join(cls.root, "apps", "brask_android"))
        with open(os.path.join(cls.root, "version.json"), "w") as f:
            json.dump(cls.version_doc, f)
        cls.zip_bytes = b"PK\x05\x06" + b"\0" * 18
        with open(os.path.join(cls.root, "brask_android", "csv.zip"), "wb") as f:
            f.write(cls.zip_bytes)
        with open(os.path.join(cls.root, "apps", "brask_android", "kiyaku.html"), "wb") as f:
            f.write("<p>利用規約</p>".encode("utf-8"))
        # A file beside the root that must never be served.
        with open(os.path.join(cls.tmp, "secret.txt"), "wb") as f:
            f.write(b"outside")
        cls.proc = subprocess.Popen(
            [sys.executable, SERVER, "--port", "0", "--root", cls.root] + cls.extra_args,
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        first = cls.proc.stdout.readline().split()
        if len(first) != 2 or first[0] != "PORT":
            cls.proc.kill()
            raise RuntimeError("server did not announce its port: %r" % first)
        cls.port = int(first[1])

    @classmethod
    def tearDownClass(cls):
        cls.proc.terminate()
        cls.proc.wait(timeout=10)
        cls.proc.stdout.close()
        cls.proc.stderr.close()
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def request(self, method, path, body=None):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        try:
            conn.request(method, path, body=body)
            resp = conn.getresponse()
            return resp.status, resp.read()
        finally:
            conn.close()


class VersionAndFiles(DevServerProcess):
    def test_version_post_answers_string_members(self):
        status, body = self.request("POST", "/version.php?a=brask_android", body=b"")
        self.assertEqual(status, 200)
        doc = json.loads(body)
        self.assertEqual(doc["version"], "abc123")
        self.assertEqual(doc["appver"], "1")  # a number in the file becomes a string
        self.assertEqual(doc["date"], "1700000000")
        self.assertEqual(doc["resource"], ["csv", "ui"])

    def test_version_for_another_application_is_not_found(self):
        for path in ("/version.php?a=brask_ios", "/version.php"):
            status, _ = self.request("POST", path, body=b"")
            self.assertEqual(status, 404, path)

    def test_files_are_served_from_the_root(self):
        status, body = self.request("GET", "/brask_android/csv.zip")
        self.assertEqual((status, body), (200, self.zip_bytes))
        status, body = self.request("GET", "/apps/brask_android/kiyaku.html")
        self.assertEqual(status, 200)
        self.assertIn("利用規約", body.decode("utf-8"))

    def test_missing_files_are_not_found(self):
        for path in ("/brask_android/nothing.zip", "/apps/copperlantern/banner_news.png",
                     "/elsewhere/csv.zip", "/"):
            status, _ = self.request("GET", path)
            self.assertEqual(status, 404, path)

    def test_paths_outside_the_root_are_refused(self):
        for path in ("/brask_android/../../secret.txt", "/apps/%2e%2e/%2e%2e/secret.txt",
                     "/apps/..%2f..%2fsecret.txt", "/apps/%2Fetc%2Fpasswd",
                     "/apps/..\\..\\secret.txt", "/apps/x%00.png"):
            status, body = self.request("GET", path)
            self.assertIn(status, (403, 404), path)
            self.assertNotIn(b"outside", body, path)
            self.assertNotIn(b"root:", body, path)

    def test_wrong_method_is_refused(self):
        status, _ = self.request("POST", "/brask_android/csv.zip", body=b"")
        self.assertEqual(status, 405)


class AppverAndLiveDate(DevServerProcess):
    extra_args = ["--appver", "2", "--live-date"]
    version_doc = {"version": "v", "appver": "1", "resource": []}

    def test_options_override_the_file(self):
        status, body = self.request("POST", "/version.php?a=brask_android", body=b"")
        self.assertEqual(status, 200)
        doc = json.loads(body)
        self.assertEqual(doc["appver"], "2")
        self.assertTrue(doc["date"].isdigit())
        self.assertGreater(int(doc["date"]), 1700000000)

    def test_the_live_date_is_the_start_of_the_day(self):
        # One value a whole day long: every start of that day judges the same login-bonus date.
        before = int(time.time()) // 86400 * 86400
        status, body = self.request("POST", "/version.php?a=brask_android", body=b"")
        after = time.time()
        self.assertEqual(status, 200)
        date = int(json.loads(body)["date"])
        self.assertEqual(date % 86400, 0)
        self.assertGreaterEqual(date, before)
        self.assertLessEqual(date, after)


class BrokenVersionFile(DevServerProcess):
    version_doc = ["not", "an", "object"]

    def test_unusable_version_file_is_a_server_error(self):
        status, _ = self.request("POST", "/version.php?a=brask_android", body=b"")
        self.assertEqual(status, 500)
        # The server keeps answering afterwards.
        status, _ = self.request("GET", "/brask_android/csv.zip")
        self.assertEqual(status, 200)


class VersionBodyAsGiven(DevServerProcess):
    extra_args = ["--version-body", '{"version": "v", "appver": 2}']

    def test_the_given_body_replaces_the_answer(self):
        status, body = self.request("POST", "/version.php?a=brask_android", body=b"")
        self.assertEqual((status, body), (200, b'{"version": "v", "appver": 2}'))


class EmptyVersionBody(DevServerProcess):
    extra_args = ["--version-body", ""]

    def test_an_empty_body_is_answered(self):
        status, body = self.request("POST", "/version.php?a=brask_android", body=b"")
        self.assertEqual((status, body), (200, b""))


class ArchivesCutShort(DevServerProcess):
    extra_args = ["--fail-after", "5"]

    def test_archives_stop_after_the_given_bytes(self):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        try:
            conn.request("GET", "/brask_android/csv.zip")
            resp = conn.getresponse()
            self.assertEqual(resp.status, 200)
            self.assertEqual(resp.getheader("Content-Length"), str(len(self.zip_bytes)))
            with self.assertRaises(http.client.IncompleteRead) as cut:
                resp.read()
            self.assertEqual(cut.exception.partial, self.zip_bytes[:5])
        finally:
            conn.close()
        # Other files are whole.
        status, body = self.request("GET", "/apps/brask_android/kiyaku.html")
        self.assertEqual(status, 200)
        self.assertIn("利用規約", body.decode("utf-8"))


if __name__ == "__main__":
    unittest.main()
