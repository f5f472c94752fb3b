#!/usr/bin/python3
"""Loopback HTTPS file server for the update lab.

usage: https_server.py ROOT CERT KEY
Serves ROOT on 127.0.0.1 at a free port, prints "port N" once listening and "GET /path" for each
request. Files under /slow/ are answered after a pause, so two downloads can overlap.
"""
import functools
import http.server
import ssl
import sys
import time

SLOW_SECONDS = 1.5


class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        print(f"GET {self.path}", flush=True)
        if self.path.startswith("/slow/"):
            time.sleep(SLOW_SECONDS)
        super().do_GET()

    def log_message(self, *args):
        pass


def main():
    root, cert, key = sys.argv[1:4]
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=root))
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(f"port {server.server_address[1]}", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
