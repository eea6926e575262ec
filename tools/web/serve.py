#!/usr/bin/python3
"""A static server for build-web/sitio/ on localhost: the .wasm with its MIME
type, and the precompressed twins (.br, .gz) where the browser accepts them.
No special headers are needed: the game runs without threads.
usage: serve.py FOLDER PORT"""
import functools
import http.server
import os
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


if __name__ == "__main__":
    carpeta, puerto = sys.argv[1], int(sys.argv[2])
    servidor = Servidor(("127.0.0.1", puerto),
                        functools.partial(Manejador, directory=carpeta))
    print(f"Mirlavoz Doblaje: http://127.0.0.1:{servidor.server_address[1]}/", flush=True)
    servidor.serve_forever()
