"""A forecast service for the tests: HTTPS on a loopback port.

Usage: forecast_server.py CERT KEY

Prints "port N" once it listens. For every request it first prints
"request <path and query>", then reads one line of JSON from standard input
telling it how to answer:
  {"status": 200, "body": "..."}          that status and body
  {"status": 200, "repeat": ["x", 2000000]} the text repeated, sent in pieces
  {"hang": true}                           never answer
The test ends the process.
"""

import http.server
import json
import socketserver
import ssl
import sys
import threading

answers_lock = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        with answers_lock:
            print("request " + self.path, flush=True)
            line = sys.stdin.readline()
        if not line:
            return
        answer = json.loads(line)
        if answer.get("hang"):
            threading.Event().wait()
            return
        status = answer.get("status", 200)
        if "repeat" in answer:
            text, count = answer["repeat"]
            piece = text.encode("utf-8") * 65536
            total = len(text.encode("utf-8")) * count
            self.send_response(status)
            self.send_header("Content-Type", "application/json")
            if not answer.get("chunked"):
                self.send_header("Content-Length", str(total))
            self.send_header("Connection", "close")
            self.end_headers()
            sent = 0
            try:
                while sent < total:
                    chunk = piece[: total - sent]
                    self.wfile.write(chunk)
                    sent += len(chunk)
            except OSError:
                pass
            self.close_connection = True
            return
        body = answer.get("body", "").encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if status not in (204, 304):
            self.wfile.write(body)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    cert, key = sys.argv[1], sys.argv[2]
    server = Server(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("port %d" % server.server_address[1], flush=True)
    # Standard input is read by the handlers; the process lives until the
    # test closes it or ends the process.
    threading.Event().wait()


if __name__ == "__main__":
    main()
