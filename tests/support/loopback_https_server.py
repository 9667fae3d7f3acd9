#!/usr/bin/env python3
"""A small HTTPS server on 127.0.0.1 for the tests of network clients.

Usage: loopback_https_server.py <folder> [<address>]

Listens on <address> instead of 127.0.0.1 when one is given (an address the
test put on a device of its own). Makes a self-signed certificate for the
address with openssl in <folder>
(cert.pem, key.pem), listens on a free port and prints "port <n>". Then it
reads commands from standard input, one a line, and answers each with "ok":

  route <path> <status> <delay seconds> <base64 body> [repeat=<n>] [length=no]
        [endless=<pause seconds>] [cut=<bytes>] [reset=yes]
        [header=<base64 "Name: value">]...
                        answer GETs and POSTs of <path>: the body <n> times
                        over, with a Content-Length unless length=no (then
                        the connection closes after the body), and each
                        extra header given; with endless=, the body over and
                        over as the chunks of a chunked reply, the pause
                        between them, until the client goes away; with
                        cut=, the whole body's Content-Length but only its
                        first <bytes> bytes, then the connection closes
                        (with reset=yes, is reset)
  silent <path>         never answer requests of <path> (until "quit")
  hold                  keep every answer back until "release"
  release               send the answers kept back
  quit

Every request is reported on standard output as "request <method> <path>"
(the path with its query) before it is answered. A POST is first reported as
"posted <base64 Content-Type> <base64 body> <base64 JSON>", where the JSON is
the body as Python's json module reads it, written again with sorted keys
and without ASCII escapes ("-" when it is no JSON), so a test compares what
the server understood, not the client's bytes. A route whose path ends in
"?*" answers that path with any query; an exact route comes first. Paths
without a route get 404. The delay passes between the headers and the body, so a client's
transfer time-out can be tried.
"""
import base64
import http.server
import json
import os
import socket
import ssl
import struct
import subprocess
import sys
import threading
import time

folder = sys.argv[1]
address = sys.argv[2] if len(sys.argv) > 2 else "127.0.0.1"
cert = os.path.join(folder, "cert.pem")
key = os.path.join(folder, "key.pem")
subprocess.run(
    ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
     "-days", "2", "-subj", "/CN=" + address, "-addext", "subjectAltName=IP:" + address],
    check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

routes = {}
lock = threading.Lock()
released = threading.Event()
released.set()
stopping = threading.Event()
out_lock = threading.Lock()


def say(line):
    with out_lock:
        sys.stdout.write(line + "\n")
        sys.stdout.flush()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        say("request GET " + self.path)
        self.answer()

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length > 0 else b""
        try:
            understood = json.dumps(json.loads(body.decode("utf-8")), sort_keys=True,
                                    ensure_ascii=False).encode("utf-8")
            understood = base64.b64encode(understood).decode("ascii")
        except ValueError:
            understood = "-"
        content_type = (self.headers.get("Content-Type") or "").encode("utf-8")
        say("posted %s %s %s" % (base64.b64encode(content_type).decode("ascii") or "-",
                                 base64.b64encode(body).decode("ascii") or "-", understood))
        say("request POST " + self.path)
        self.answer()

    def answer(self):
        released.wait()
        with lock:
            route = routes.get(self.path) or routes.get(self.path.split("?", 1)[0] + "?*")
        if route is None:
            route = {"status": 404, "delay": 0.0, "body": b"not here"}
        if route.get("silent"):
            stopping.wait()
            self.close_connection = True
            return
        status, body = route["status"], route["body"]
        repeat = route.get("repeat", 1)
        try:
            self.send_response(status)
            self.send_header("Content-Type", "application/octet-stream")
            for header in route.get("headers", []):
                name, _, value = header.partition(":")
                self.send_header(name.strip(), value.strip())
            # A 204 (like a 304) ends at its headers; a body there would be
            # read as the start of the next answer on the connection.
            if status == 204:
                pass
            elif "endless" in route:
                self.send_header("Transfer-Encoding", "chunked")
            elif route.get("length", True):
                self.send_header("Content-Length", str(len(body) * repeat))
            else:
                self.send_header("Connection", "close")
                self.close_connection = True
            self.end_headers()
            self.wfile.flush()
            if route["delay"] > 0:
                time.sleep(route["delay"])
            if "endless" in route:
                chunk = b"%x\r\n%s\r\n" % (len(body), body)
                while not stopping.is_set():
                    self.wfile.write(chunk)
                    self.wfile.flush()
                    time.sleep(route["endless"])
                self.close_connection = True
                return
            if "cut" in route:
                self.wfile.write((body * repeat)[:route["cut"]])
                self.wfile.flush()
                self.close_connection = True
                if route.get("reset"):
                    # Closing with a zero linger time sends a reset.
                    self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER,
                                               struct.pack("ii", 1, 0))
                    self.connection.close()
                else:
                    self.connection.shutdown(socket.SHUT_RDWR)
                return
            if status not in (204, 304):
                for _ in range(repeat):
                    self.wfile.write(body)
        except OSError:  # the client went away, as a capped client does
            self.close_connection = True

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer((address, 0), Handler)
server.daemon_threads = True
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
say("port %d" % server.server_address[1])

for line in sys.stdin:
    parts = line.split()
    if not parts:
        continue
    if parts[0] == "route":
        body = base64.b64decode(parts[4]) if len(parts) > 4 and parts[4] != "-" else b""
        route = {"status": int(parts[2]), "delay": float(parts[3]), "body": body}
        for option in parts[5:]:
            name, _, value = option.partition("=")
            if name == "repeat":
                route["repeat"] = int(value)
            elif name == "length":
                route["length"] = value != "no"
            elif name == "cut":
                route["cut"] = int(value)
            elif name == "reset":
                route["reset"] = value == "yes"
            elif name == "endless":
                route["endless"] = float(value)
            elif name == "header":
                route.setdefault("headers", []).append(base64.b64decode(value).decode("utf-8"))
        with lock:
            routes[parts[1]] = route
    elif parts[0] == "silent":
        with lock:
            routes[parts[1]] = {"silent": True}
    elif parts[0] == "hold":
        released.clear()
    elif parts[0] == "release":
        released.set()
    elif parts[0] == "quit":
        stopping.set()
        say("ok")
        break
    say("ok")
stopping.set()
server.shutdown()
