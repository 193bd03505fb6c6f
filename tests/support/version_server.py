#!/usr/bin/env python3
"""A small web server on 127.0.0.1 for the update-check tests.

Usage: version_server.py ROOT [--lifetime SECONDS] [--tls CERT KEY]

Binds to a port that the system chooses, prints it on a line of its own and serves until it is
killed or its lifetime (60 s by default) runs out. A path names a file under ROOT; a path that
ends in "/" names the file "index" in that folder. Every body is sent byte for byte.
  /stream/PATH        the file without a Content-Length (the body ends when the connection closes)
  /redirect-http/PATH a redirect to http://127.0.0.1:PORT/PATH
  /redirect-same/PATH a redirect to PATH on this server in its own scheme (https with --tls)
  /hold/NAME          reads the request and sends nothing; closes the connection when the
                      server's lifetime runs out
  /seen               what the server saw, a line each, in order: "received PATH" when a request
                      came in, "finished PATH" when its answer was sent or its connection closed
                      without one (the /seen requests themselves are left out). It answers once
                      the request of every connection made before its own has been read, so what
                      a client sent before asking /seen is in the list however slowly the server
                      runs.
A path with no file answers 404 with a body that names a later installer, so that a client that
keeps error bodies would be caught.
"""
import argparse
import http.server
import os
import ssl
import sys
import threading
import urllib.parse

NOT_FOUND_BODY = b"<html>\r\nNot found: Tillora_3_setup_20991231.exe\r\n"


class RecordingServer(http.server.ThreadingHTTPServer):
    """The threading server, keeping what it saw and the order in which it accepted connections."""

    def __init__(self, *args):
        super().__init__(*args)
        self.changed = threading.Condition()
        self.accepted = 0  # connections accepted so far; each gets the next number
        self.numbers = {}  # connection -> its number, until its handler takes it
        self.unread = set()  # numbers of the connections whose request is not read yet
        self.seen = []
        self.ending = threading.Event()

    def process_request(self, request, client_address):
        # Runs in the accepting thread, so the numbers follow the order of the connections.
        with self.changed:
            self.accepted += 1
            self.numbers[request] = self.accepted
            self.unread.add(self.accepted)
        super().process_request(request, client_address)

    def number_of(self, request):
        with self.changed:
            return self.numbers.pop(request)

    def request_read(self, number):
        with self.changed:
            self.unread.discard(number)
            self.changed.notify_all()

    def record(self, line):
        with self.changed:
            self.seen.append(line)

    def seen_before(self, number):
        with self.changed:
            self.changed.wait_for(
                lambda: self.ending.is_set() or all(n > number for n in self.unread))
            return "".join(line + "\r\n" for line in self.seen).encode()

    def end(self):
        with self.changed:
            self.ending.set()
            self.changed.notify_all()
        self.shutdown()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("--lifetime", type=float, default=60.0)
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    args = parser.parse_args()
    root = os.path.realpath(args.root)
    own_scheme = "https" if args.tls else "http"

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.0"

        def log_message(self, *unused):
            pass

        def setup(self):
            super().setup()
            self.number = self.server.number_of(self.request)
            self.recorded_path = None

        def finish(self):
            # A connection that sent no request counts as read once it ends.
            self.server.request_read(self.number)
            try:
                super().finish()
            finally:
                if self.recorded_path is not None:
                    self.server.record("finished " + self.recorded_path)

        def file_for(self, path):
            if path.endswith("/"):
                path += "index"
            full = os.path.realpath(os.path.join(root, path.lstrip("/")))
            if not full.startswith(root + os.sep) or not os.path.isfile(full):
                return None
            return full

        def send_body(self, status, body, with_length=True):
            self.send_response(status)
            self.send_header("Content-Type", "text/html")
            if with_length:
                self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def redirect(self, scheme, path):
            port = self.server.server_address[1]
            self.send_response(302)
            self.send_header("Location", "%s://127.0.0.1:%d/%s" % (scheme, port, path))
            self.send_header("Content-Length", "0")
            self.end_headers()

        def do_GET(self):
            self.server.request_read(self.number)
            path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
            if path == "/seen":
                self.send_body(200, self.server.seen_before(self.number))
                return
            self.recorded_path = self.path
            self.server.record("received " + self.path)
            for prefix, scheme in (("/redirect-http/", "http"), ("/redirect-same/", own_scheme)):
                if path.startswith(prefix):
                    self.redirect(scheme, path[len(prefix):])
                    return
            if path.startswith("/hold/"):
                self.server.ending.wait()
                return
            stream = path.startswith("/stream/")
            if stream:
                path = path[len("/stream"):]
            full = self.file_for(path)
            if full is None:
                self.send_body(404, NOT_FOUND_BODY)
                return
            with open(full, "rb") as f:
                self.send_body(200, f.read(), with_length=not stream)

    server = RecordingServer(("127.0.0.1", 0), Handler)
    if args.tls:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.tls[0], args.tls[1])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    threading.Timer(args.lifetime, server.end).start()
    server.serve_forever()
    server.server_close()
    os._exit(0)


if __name__ == "__main__":
    sys.exit(main())
