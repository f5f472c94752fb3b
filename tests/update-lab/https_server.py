#!/usr/bin/python3
"""Loopback HTTPS file server for the update lab.

usage: https_server.py ROOT CERT KEY
Serves ROOT on 127.0.0.1 at a free port over HTTPS and at another over plain HTTP; prints
"http-port N", then "port N" (HTTPS) once listening, and "GET /path" for each request.
Besides the files:
  /slow/PATH           PATH after a pause, so two downloads can overlap;
  /redirect-http/PATH  a redirect to PATH on the plain-HTTP port, which serves the real file;
  /truncated/PATH      the length of PATH announced, half of it sent, the connection closed;
  /announced-huge/N    a length of N bytes announced, nothing sent;
  /endless/            bytes without end and without a length, until the client hangs up;
  /trickle/PATH        PATH's length announced, then its bytes at about 600 a second.
"""
import functools
import http.server
import os
import ssl
import sys
import threading
import time

SLOW_SECONDS = 1.5


class Handler(http.server.SimpleHTTPRequestHandler):
    http_port = 0

    def do_GET(self):
        print(f"GET {self.path}", flush=True)
        if self.path.startswith("/slow/"):
            time.sleep(SLOW_SECONDS)
        elif self.path.startswith("/redirect-http/"):
            self.send_response(302)
            self.send_header("Location", f"http://127.0.0.1:{self.http_port}/{self.path[len('/redirect-http/'):]}")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        elif self.path.startswith("/truncated/"):
            with open(os.path.join(self.directory, self.path[len("/truncated/"):]), "rb") as f:
                data = f.read()
            self.send_response(200)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data[: len(data) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        elif self.path.startswith("/announced-huge/"):
            self.send_response(200)
            self.send_header("Content-Length", self.path[len("/announced-huge/"):])
            self.end_headers()
            self.close_connection = True
            return
        elif self.path.startswith("/trickle/"):
            with open(os.path.join(self.directory, self.path[len("/trickle/"):]), "rb") as f:
                data = f.read()
            self.send_response(200)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            try:
                for at in range(0, len(data), 60):
                    self.wfile.write(data[at : at + 60])
                    self.wfile.flush()
                    time.sleep(0.1)
            except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
                pass
            self.close_connection = True
            return
        elif self.path.startswith("/endless/"):
            self.send_response(200)
            self.end_headers()
            block = b"\x7fELF" * (64 * 1024)
            try:
                while True:
                    self.wfile.write(block)
            except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
                pass
            self.close_connection = True
            return
        super().do_GET()

    def log_message(self, *args):
        pass


def main():
    root, cert, key = sys.argv[1:4]
    handler = functools.partial(Handler, directory=root)
    plain = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    Handler.http_port = plain.server_address[1]
    threading.Thread(target=plain.serve_forever, daemon=True).start()
    print(f"http-port {Handler.http_port}", flush=True)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(f"port {server.server_address[1]}", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
