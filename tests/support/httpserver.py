#!/usr/bin/env python3
"""A small HTTP server for tests, on 127.0.0.1.

Prints "PORT <n>" as its first line once it listens (use --port 0 for an ephemeral port).
Paths:
  /status/NNN          answers status NNN with the body "status NNN"
  /drop                closes the connection without an answer
  /truncated?bytes=N   announces N bytes, sends half of them, then closes
  /slow?seconds=N      waits N seconds (fractions allowed), then answers 200 "slow"
  /endless             answers 200 with no declared size and a body that never ends
  /declared?bytes=N    announces N bytes and sends at most 64 KiB of them, then closes
  /trickle?bytes=N&interval=S
                       announces N bytes and sends one every S seconds
  /echo                answers 200 with the request body (any method); header
                       X-Request-Method holds the method
  /headers             answers 200 with the request headers, one "Name: value" a line
  anything else        a file under --root (404 when missing or outside the root)
The server stops when its standard input reaches end of file, so it never outlives its test.
"""
import argparse
import os
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = "."

    def log_message(self, fmt, *args):
        sys.stderr.write("httpserver: " + (fmt % args) + "\n")

    def answer(self, status, body=b"", headers=None):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        for name, value in (headers or {}).items():
            self.send_header(name, value)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def handle_any(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        path = urllib.parse.unquote(url.path)
        body = self.read_body()

        if path.startswith("/status/"):
            try:
                code = int(path[len("/status/"):])
            except ValueError:
                code = 400
            self.answer(code, ("status %d" % code).encode())
        elif path == "/drop":
            self.close_connection = True
            self.connection.shutdown(2)
        elif path == "/truncated":
            total = int(query.get("bytes", ["1000"])[0])
            self.send_response(200)
            self.send_header("Content-Length", str(total))
            self.end_headers()
            self.wfile.write(b"x" * (total // 2))
            self.wfile.flush()
            self.close_connection = True
            self.connection.shutdown(2)
        elif path == "/endless":
            self.send_response(200)
            self.send_header("Connection", "close")
            self.end_headers()
            self.close_connection = True
            chunk = b"e" * 65536
            try:
                while True:
                    self.wfile.write(chunk)
            except OSError:
                pass
        elif path == "/declared":
            total = int(query.get("bytes", ["1000"])[0])
            self.send_response(200)
            self.send_header("Content-Length", str(total))
            self.end_headers()
            self.close_connection = True
            try:
                self.wfile.write(b"d" * min(total, 65536))
            except OSError:
                pass
        elif path == "/trickle":
            total = int(query.get("bytes", ["10"])[0])
            interval = float(query.get("interval", ["1"])[0])
            self.close_connection = True
            self.send_response(200)
            self.send_header("Content-Length", str(total))
            self.end_headers()
            try:
                for _ in range(total):
                    self.wfile.write(b"t")
                    self.wfile.flush()
                    time.sleep(interval)
            except OSError:
                pass
        elif path == "/slow":
            time.sleep(float(query.get("seconds", ["1"])[0]))
            self.answer(200, b"slow")
        elif path == "/echo":
            self.answer(200, body, {"X-Request-Method": self.command})
        elif path == "/headers":
            lines = "".join("%s: %s\n" % (k, v) for k, v in self.headers.items())
            self.answer(200, lines.encode())
        else:
            self.serve_file(path)

    def serve_file(self, path):
        root = os.path.realpath(self.root)
        target = os.path.realpath(os.path.join(root, path.lstrip("/")))
        if os.path.commonpath([root, target]) != root or not os.path.isfile(target):
            self.answer(404, b"not found")
            return
        with open(target, "rb") as f:
            data = f.read()
        self.answer(200, data, {"Content-Type": "application/octet-stream"})

    do_GET = do_POST = do_PUT = do_DELETE = do_HEAD = handle_any


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=".", help="folder whose files are served")
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()

    Handler.root = args.root
    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    print("PORT %d" % server.server_address[1], flush=True)

    def watch_stdin():
        while sys.stdin.buffer.read(4096):
            pass
        os._exit(0)

    threading.Thread(target=watch_stdin, daemon=True).start()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
