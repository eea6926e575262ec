# SPDX-License-Identifier: GPL-3.0-or-later
"""A small Chrome DevTools Protocol client for headless Chromium over a
websocket (python3-websocket). Commands and events are read on a thread, so a
page that is busy never blocks the driver; every wait has a deadline."""
import base64
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket


class Fallo(Exception):
    pass


def esperar(condicion, plazo, que):
    """Polls condicion() until it gives a true value, for at most plazo seconds."""
    fin = time.monotonic() + plazo
    while True:
        valor = condicion()
        if valor:
            return valor
        if time.monotonic() > fin:
            raise Fallo(f"no llegó a tiempo: {que}")
        time.sleep(0.02)  # polling interval, not a wait for anything


class Pestana:
    def __init__(self, ws_url):
        self.ws = websocket.create_connection(ws_url, suppress_origin=True)
        self.cerrojo = threading.Lock()
        self.siguiente = 0
        self.respuestas = {}
        self.eventos = []
        threading.Thread(target=self._leer, daemon=True).start()

    def _leer(self):
        while True:
            try:
                m = json.loads(self.ws.recv())
            except Exception:
                return
            if "id" in m:
                self.respuestas[m["id"]] = m
            else:
                self.eventos.append(m)

    def orden(self, metodo, params=None, plazo=20):
        return self.ordenes([(metodo, params)], plazo)[0]

    def ordenes(self, lista, plazo=20):
        """Commands sent one after the other without waiting for each answer
        (a double click's presses reach the page as close together as a
        player's do, however slow the answers come back); then their results."""
        ids = []
        with self.cerrojo:
            for metodo, params in lista:
                self.siguiente += 1
                ids.append((self.siguiente, metodo))
                self.ws.send(json.dumps({"id": self.siguiente, "method": metodo, "params": params or {}}))
        resultados = []
        for i, metodo in ids:
            m = esperar(lambda: self.respuestas.pop(i, None), plazo, metodo)  # noqa: B023
            if "error" in m:
                raise Fallo(f"{metodo}: {m['error']}")
            resultados.append(m.get("result", {}))
        return resultados

    def js(self, expresion, plazo=20):
        r = self.orden("Runtime.evaluate", {"expression": expresion, "returnByValue": True,
                                            "awaitPromise": True}, plazo)
        if "exceptionDetails" in r:
            raise Fallo(f"JavaScript: {expresion[:80]}: {r['exceptionDetails'].get('text')}")
        return r.get("result", {}).get("value")

    def captura(self, ruta):
        r = self.orden("Page.captureScreenshot", {"format": "png"})
        with open(ruta, "wb") as f:
            f.write(base64.b64decode(r["data"]))

    @staticmethod
    def evento_raton(tipo, x, y, botones=0, boton="none", clics=1):
        return ("Input.dispatchMouseEvent", {"type": tipo, "x": x, "y": y, "button": boton,
                                             "buttons": botones, "clickCount": clics})

    @staticmethod
    def evento_tacto(tipo, puntos):
        return ("Input.dispatchTouchEvent", {"type": tipo, "touchPoints": [{"x": x, "y": y} for x, y in puntos]})

    def raton(self, *args, **kw):
        self.orden(*self.evento_raton(*args, **kw))

    def tacto(self, tipo, puntos):
        self.orden(*self.evento_tacto(tipo, puntos))

    def tecla(self, clave, codigo, vk, modificadores=0):
        """A key pressed and let go; modificadores as DevTools counts them
        (Alt 1, Ctrl 2, Meta 4, Shift 8), already held."""
        for tipo in ("keyDown", "keyUp"):
            self.orden("Input.dispatchKeyEvent", {"type": tipo, "key": clave, "code": codigo,
                                                  "windowsVirtualKeyCode": vk, "modifiers": modificadores})

    def cerrar(self):
        try:
            self.ws.close()
        except Exception:
            pass


class Navegador:
    """Chromium, headless, in a profile of its own that goes with it: the one
    MIRLAVOZ_CHROMIUM names (`make test-web` unpacks Debian's), or the
    chromium on PATH."""

    def __init__(self, ancho=1000, alto=800, mas=()):
        programa = os.environ.get("MIRLAVOZ_CHROMIUM") or shutil.which("chromium")
        if not programa or not os.access(programa, os.X_OK):
            raise RuntimeError("No encuentro Chromium: pon su ruta en MIRLAVOZ_CHROMIUM")
        self.perfil = tempfile.mkdtemp(prefix="mirlavoz-web-perfil-")
        args = [programa, *mas, "--headless=new", "--disable-gpu", "--enable-unsafe-swiftshader",
                "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--mute-audio",
                "--autoplay-policy=user-gesture-required",
                f"--user-data-dir={self.perfil}", "--remote-debugging-port=0",
                f"--window-size={ancho},{alto}", "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self.proceso = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        puerto_archivo = os.path.join(self.perfil, "DevToolsActivePort")
        esperar(lambda: os.path.exists(puerto_archivo) and open(puerto_archivo).read().strip(), 30,
                "el puerto de DevTools de Chromium")
        self.puerto = int(open(puerto_archivo).read().split()[0])

    def _lista(self):
        return json.load(urllib.request.urlopen(f"http://127.0.0.1:{self.puerto}/json"))

    def pestanas(self):
        return [t for t in self._lista() if t["type"] == "page"]

    def pestana(self):
        t = esperar(lambda: [t for t in self._lista() if t["type"] == "page"], 20, "una pestaña")[0]
        return Pestana(t["webSocketDebuggerUrl"])

    def nueva_pestana(self, url):
        req = urllib.request.Request(f"http://127.0.0.1:{self.puerto}/json/new?{url}", method="PUT")
        t = json.load(urllib.request.urlopen(req))
        return Pestana(t["webSocketDebuggerUrl"]), t["id"]

    def orden_navegador(self, metodo, params):
        # One session for the browser itself, kept open: what it sets (where
        # downloads go) lasts only as long as the session.
        if not hasattr(self, "sesion"):
            info = json.load(urllib.request.urlopen(f"http://127.0.0.1:{self.puerto}/json/version"))
            self.sesion = Pestana(info["webSocketDebuggerUrl"])
        return self.sesion.orden(metodo, params)

    def cerrar_pestana(self, ident):
        urllib.request.urlopen(f"http://127.0.0.1:{self.puerto}/json/close/{ident}")

    def cerrar(self):
        if hasattr(self, "sesion"):
            self.sesion.cerrar()
        self.proceso.terminate()
        try:
            self.proceso.wait(10)
        except subprocess.TimeoutExpired:
            self.proceso.kill()
            self.proceso.wait()
        shutil.rmtree(self.perfil, ignore_errors=True)
