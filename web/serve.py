#!/usr/bin/env python3
"""Serves the web build's page on 127.0.0.1 only: the Brotli or gzip copies to browsers that accept them,
with the types a browser wants for WebAssembly, and revalidation so a reload is a warm start.

    web/serve.py [--port N] [--port-file FILE] DIR

--port 0 picks a free port; the port in use is printed (and written to --port-file when given).
"""
import argparse
import email.utils
import http.server
import os
import socketserver
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".webmanifest": "application/manifest+json",
    ".ico": "image/x-icon",
}


def accepted_encodings(header):
    """The content codings an Accept-Encoding header accepts (those without q=0)."""
    accepted = set()
    for part in header.split(","):
        fields = [f.strip() for f in part.split(";")]
        if not fields[0]:
            continue
        q = 1.0
        for f in fields[1:]:
            if f.startswith("q="):
                try:
                    q = float(f[2:])
                except ValueError:
                    q = 0.0
        if q > 0:
            accepted.add(fields[0].lower())
    return accepted


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        if os.environ.get("BRICKLOFT_SERVE_LOG"):
            super().log_message(format, *args)

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        root = os.path.realpath(self.directory)
        real = os.path.realpath(path)
        # Only files inside the site, and only the kinds the page is made of.
        ext = os.path.splitext(real)[1]
        if not real.startswith(root + os.sep) or ext not in TYPES or not os.path.isfile(real):
            self.send_error(404, "Not found")
            return None
        send, encoding = real, None
        accepted = accepted_encodings(self.headers.get("Accept-Encoding", ""))
        for coding, suffix in (("br", ".br"), ("gzip", ".gz")):
            if coding in accepted and os.path.isfile(real + suffix):
                send, encoding = real + suffix, coding
                break
        stat = os.stat(send)
        tag = '"%x-%x%s"' % (int(stat.st_mtime_ns), stat.st_size, "-" + encoding if encoding else "")
        if self.headers.get("If-None-Match") == tag:
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return None
        f = open(send, "rb")
        self.send_response(200)
        self.send_header("Content-Type", TYPES[ext])
        self.send_header("Content-Length", str(stat.st_size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        # Kept, but asked about again on every visit: a new build is seen at once.
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return f


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser(description="Serve the web build on 127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--port-file")
    parser.add_argument("dir")
    options = parser.parse_args()
    directory = os.path.realpath(options.dir)
    if not os.path.isfile(os.path.join(directory, "index.html")):
        sys.exit("serve: no index.html in %s (run scripts/web first)" % directory)

    def handler(*args, **kwargs):
        return Handler(*args, directory=directory, **kwargs)

    with Server(("127.0.0.1", options.port), handler) as server:
        port = server.server_address[1]
        if options.port_file:
            with open(options.port_file + ".tmp", "w") as f:
                f.write("%d\n" % port)
            os.replace(options.port_file + ".tmp", options.port_file)
        print("serving %s on http://127.0.0.1:%d/" % (directory, port), flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
