#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A static server for build-web/sitio/: the .wasm with its MIME type, and
the precompressed twins (.br, .gz) where the browser accepts them. No special
headers are needed: the game runs without threads. On localhost unless HOST
says otherwise (a phone on the same network: 0.0.0.0).
usage: serve.py FOLDER PORT [HOST]"""
import functools
import http.server
import ipaddress
import os
import socket
import sys


class Manejador(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json"}

    def send_head(self):
        ruta = self.translate_path(self.path)
        acepta = self.headers.get("Accept-Encoding", "")
        for cod, ext in (("br", ".br"), ("gzip", ".gz")):
            if cod in acepta and os.path.isfile(ruta + ext):
                f = open(ruta + ext, "rb")
                self.send_response(200)
                self.send_header("Content-Type", self.guess_type(ruta))
                self.send_header("Content-Encoding", cod)
                self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
                self.send_header("Vary", "Accept-Encoding")
                self.end_headers()
                return f
        return super().send_head()

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *a):
        pass


class Servidor(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A tab closed in the middle of the download is no fault of the server's.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


def direcciones_locales():
    """This machine's addresses a phone on the same network might reach."""
    try:
        todas = {i[4][0] for i in socket.getaddrinfo(socket.gethostname(), None, socket.AF_INET)}
    except OSError:
        todas = set()
    # The address of the default route (a datagram socket's connect sends nothing).
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.connect(("192.0.2.1", 9))
            todas.add(s.getsockname()[0])
    except OSError:
        pass
    return sorted(a for a in todas if not ipaddress.ip_address(a).is_loopback)


if __name__ == "__main__":
    carpeta, puerto = sys.argv[1], int(sys.argv[2])
    anfitrion = sys.argv[3] if len(sys.argv) > 3 and sys.argv[3] else "127.0.0.1"
    servidor = Servidor((anfitrion, puerto), functools.partial(Manejador, directory=carpeta))
    puerto = servidor.server_address[1]
    if ipaddress.ip_address(anfitrion).is_loopback:
        print(f"Mirlavoz Doblaje: http://127.0.0.1:{puerto}/", flush=True)
    else:
        print(f"WARNING: serving {carpeta} to every machine that can reach {anfitrion} on port {puerto},"
              " without encryption. Use it only on a network you trust, and stop it (Ctrl+C) when done.",
              file=sys.stderr, flush=True)
        for a in direcciones_locales() or ["<this machine's address>"]:
            print(f"Mirlavoz Doblaje: http://{a}:{puerto}/", flush=True)
    servidor.serve_forever()
