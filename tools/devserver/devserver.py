#!/usr/bin/env python3
"""Local resource and terms/banner server for development and tests (loopback only).

    python3 tools/devserver/devserver.py --root DIR [--port P] [--appver N] [--live-date]
                                         [--version-body TEXT] [--fail-after N]

POST /version.php?a=brask_android  -> DIR/version.json with string members
GET  /brask_android/NAME.zip       -> the resource archives
GET  /apps/...                     -> terms page, help pages and banners
GET  /cgi-bin/sp_btl/add.cgi, /brask*/ID.json -> the ranking server (ranking.py)

--version-body answers the version request with TEXT as it is (an empty answer, broken
JSON, members of other types); --fail-after cuts every archive after N bytes of its body
and drops the connection, as a transfer that breaks off half-way.

Prints "PORT <n>" first, then one line per request. Handlers are chosen by path
prefix (HANDLERS), so more services can be added beside these.
"""

import argparse
import http.server
import json
import os
import posixpath
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ranking  # noqa: E402

APP = "brask_android"

CONTENT_TYPES = {".json": "application/json", ".zip": "application/zip",
                 ".html": "text/html; charset=utf-8", ".png": "image/png"}


def resolve(root, url_path):
    """The file under root for a URL path, or None when the path leaves root or is odd.

    Rejects "..", absolute parts, backslashes and NUL bytes instead of normalising them.
    """
    path = urllib.parse.unquote(url_path)
    if "\0" in path or "\\" in path:
        return None
    parts = [p for p in path.split("/") if p not in ("", ".")]
    if not parts or any(p == ".." for p in parts):
        return None
    full = os.path.realpath(os.path.join(root, *parts))
    real_root = os.path.realpath(root)
    if os.path.commonpath([full, real_root]) != real_root:
        return None
    return full


def today_stamp():
    """The start of the current UTC day in Unix seconds: the game grants one login bonus per
    new date value, so a live date changes once a day as the real server's does."""
    return int(time.time()) // 86400 * 86400


def version_answer(root, appver=None, live_date=False):
    """The version answer: the file's members as JSON strings, "date" filled in when missing."""
    with open(os.path.join(root, "version.json"), "rb") as f:
        doc = json.loads(f.read().decode("utf-8"))
    if not isinstance(doc, dict):
        raise ValueError("version.json is not an object")
    answer = {"version": str(doc.get("version", "")),
              "appver": str(doc.get("appver", "1")),
              "resource": [str(r) for r in doc.get("resource", [])]}
    date = doc.get("date")
    answer["date"] = str(today_stamp()) if live_date or date in (None, "") else str(date)
    if appver is not None:
        answer["appver"] = str(appver)
    return json.dumps(answer).encode("utf-8")


class DevHandler(http.server.BaseHTTPRequestHandler):
    server_version = "BrightmoorDev/1"
    protocol_version = "HTTP/1.1"
    # A client that connects and then sends nothing, or stops reading, frees its thread.
    timeout = 10

    def log_message(self, fmt, *args):
        # A reader that went away (a test that only wanted the port) must not stop the serving.
        try:
            sys.stdout.write("%s\n" % (fmt % args))
            sys.stdout.flush()
        except (BrokenPipeError, ValueError, OSError):
            pass

    def _send(self, status, body, content_type="text/plain; charset=utf-8"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def _dispatch(self, method):
        url = urllib.parse.urlsplit(self.path)
        for prefix, methods, handler in HANDLERS:
            if url.path == prefix or (prefix.endswith("/") and url.path.startswith(prefix)):
                if method not in methods:
                    self._send(405, b"method not allowed\n")
                    return
                handler(self, url)
                return
        self._send(404, b"not found\n")

    def do_GET(self):
        self._dispatch("GET")

    def do_HEAD(self):
        self._dispatch("GET")

    def do_POST(self):
        # The game sends an empty body; read whatever came so the connection stays usable.
        length = self.headers.get("Content-Length")
        try:
            remaining = int(length) if length else 0
        except ValueError:
            self._send(400, b"bad content length\n")
            return
        if remaining < 0 or remaining > 1 << 20:
            self._send(400, b"bad content length\n")
            return
        if remaining:
            self.rfile.read(remaining)
        self._dispatch("POST")

    # --- handlers -----------------------------------------------------------

    def handle_version(self, url):
        query = urllib.parse.parse_qs(url.query)
        if query.get("a") != [APP]:
            self._send(404, b"unknown application\n")
            return
        if self.server.version_body is not None:
            self._send(200, self.server.version_body.encode("utf-8"), CONTENT_TYPES[".json"])
            return
        try:
            body = version_answer(self.server.root, self.server.appver, self.server.live_date)
        except (OSError, ValueError) as e:
            self.log_message("version.json unusable: %s", e)
            self._send(500, b"version unavailable\n")
            return
        self._send(200, body, CONTENT_TYPES[".json"])

    def handle_file(self, url):
        full = resolve(self.server.root, url.path)
        if full is None:
            self._send(403, b"forbidden\n")
            return
        if not os.path.isfile(full):
            self._send(404, b"not found\n")
            return
        with open(full, "rb") as f:
            body = f.read()
        ext = posixpath.splitext(full)[1].lower()
        cut = self.server.fail_after
        if ext == ".zip" and cut is not None and cut < len(body):
            # The promised length stays whole, so the client sees a short transfer.
            self.send_response(200)
            self.send_header("Content-Type", CONTENT_TYPES[".zip"])
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if self.command != "HEAD":
                self.wfile.write(body[:cut])
                self.wfile.flush()
            self.close_connection = True
            return
        self._send(200, body, CONTENT_TYPES.get(ext, "application/octet-stream"))


# Path prefix (a trailing "/" matches everything below it) -> allowed methods, handler.
HANDLERS = [
    ("/version.php", ("POST", "GET"), DevHandler.handle_version),
    ("/%s/" % APP, ("GET",), DevHandler.handle_file),
    ("/apps/", ("GET",), DevHandler.handle_file),
] + ranking.handlers()


class DevServer(http.server.ThreadingHTTPServer):
    daemon_threads = True
    # Many clients connecting at once wait in the queue instead of being retried after a pause.
    request_queue_size = 128

    def __init__(self, port, root, appver=None, live_date=False, version_body=None, fail_after=None):
        super().__init__(("127.0.0.1", port), DevHandler)
        self.root = os.path.abspath(root)
        self.appver = appver
        self.live_date = live_date
        self.version_body = version_body
        self.fail_after = fail_after


def main(argv=None):
    parser = argparse.ArgumentParser(description="Brightmoor local resource server")
    parser.add_argument("--port", type=int, default=8080, help="port, 0 picks a free one")
    parser.add_argument("--root", required=True, help="folder written by sample/generate.py")
    parser.add_argument("--appver", type=int, help="answer this application version")
    parser.add_argument("--live-date", action="store_true",
                        help="answer the start of the current UTC day as the server date")
    parser.add_argument("--version-body", help="answer the version request with this text as it is")
    parser.add_argument("--fail-after", type=int, metavar="N",
                        help="cut every archive after N bytes and drop the connection")
    ranking.add_arguments(parser)
    args = parser.parse_args(argv)
    if not os.path.isdir(args.root):
        parser.error("no such folder: %s" % args.root)
    if args.fail_after is not None and args.fail_after < 0:
        parser.error("--fail-after needs a number of bytes, 0 or more")
    server = DevServer(args.port, args.root, args.appver, args.live_date, args.version_body,
                       args.fail_after)
    server.ranking = ranking.service_from(args)
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
