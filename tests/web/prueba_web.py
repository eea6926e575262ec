#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""`make test-web`: the game of build-web/sitio/ in headless Chromium, served
on localhost, driven over DevTools. One browser profile for the whole run, so
the cases follow a player: first start, moves, reload, questions, sound,
a second tab, export and import. Ends with "N passed, N failed".
usage: prueba_web.py SITIO [CAPTURAS]; MIRLAVOZ_PRUEBAS=regex for some cases only"""
import base64
import functools
import json
import os
import re
import subprocess
import sys
import tempfile
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Fallo, Navegador, esperar  # noqa: E402

SITIO = os.path.abspath(sys.argv[1])
CAPTURAS = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(SITIO, "..", "pruebas"))
RAIZ = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ARCHIVO = "/mirlavoz/datos/Mirlavoz_Doblaje_1.ini"
PLAZO = 60  # seconds; a loaded machine is slow, never wrong

LEER_IDB = """new Promise(function(ok, mal) {
  var r = indexedDB.open('/mirlavoz/datos');
  r.onerror = function() { mal(String(r.error)); };
  r.onsuccess = function() {
    var db = r.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); ok(null); return; }
    var g = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get('%s');
    g.onsuccess = function() {
      db.close();
      var v = g.result;
      if (!v || !v.contents) { ok(null); return; }
      var s = ''; for (var i = 0; i < v.contents.length; i++) s += String.fromCharCode(v.contents[i]);
      ok(btoa(s));
    };
    g.onerror = function() { db.close(); mal(String(g.error)); };
  };
})""" % ARCHIVO


class Juego:
    """The game's page in one tab, seen the way its tests need."""

    def __init__(self, navegador, url):
        self.nav = navegador
        self.url = url
        self.p = navegador.pestana()
        self.p.orden("Page.enable")
        self.p.orden("Runtime.enable")

    def abrir(self):
        self.p.orden("Page.navigate", {"url": self.url})
        self.esperar_juego()

    def empezar(self):
        """A first start: the instructions come up, and Esc closes them."""
        self.abrir()
        self.modal("Instrucciones")
        self.p.tecla("Escape", "Escape", 27)
        self.sin_modal()

    def recargar(self):
        self.p.orden("Page.reload", {"ignoreCache": True})
        self.esperar_juego()

    def esperar_juego(self):
        esperar(lambda: self.p.js("window.mirlavozPagina && window.mirlavozPagina.fase") == "jugando"
                and self.p.js("!!window.mirlavozVista"), PLAZO, "la primera ventana del juego")

    def estado(self):
        return self.p.js("window.mirlavozVista.estado")

    def caja(self, clave):
        c = self.p.js("window.mirlavozVista.cajas[%s]" % json.dumps(clave))
        if not c:
            raise Fallo(f"no se ve {clave}")
        x, y, w, h = map(float, c.split(","))
        # The game's pixels start at its box's corner.
        dx, dy = self.p.js("(function(r){return [r.left, r.top]})"
                           "(document.getElementById('juego').getBoundingClientRect())")
        return dx + x + w / 2, dy + y + h / 2

    def guardado(self):
        """The saved game's bytes in IndexedDB, once every sync asked for has run."""
        esperar(lambda: self.p.js("(function(a){return !a || (!a.enCurso && a.hechos === a.pedidos)})"
                                  "(window.mirlavozAlmacen)"), PLAZO, "el guardado en IndexedDB")
        b = self.p.js(LEER_IDB)
        return base64.b64decode(b) if b else None

    def metricas(self, ancho, alto, dpr=1, movil=False):
        self.p.orden("Emulation.setDeviceMetricsOverride",
                     {"width": ancho, "height": alto, "deviceScaleFactor": dpr, "mobile": movil})

    def escala(self):
        """The page's fit scale: the game's box over the window's own size."""
        return float(self.p.js("window.mirlavozVista.cajas.ventana").split(",")[2]) / self.estado()["tamano"][0]

    def pulsar(self, clave, tacto, veces=1):
        if tacto:
            self.tocar(clave, veces)
        else:
            self.clic(clave, veces)

    def color(self, x, y):
        """The colour the player sees at a page point, from a screenshot."""
        png = self.p.orden("Page.captureScreenshot", {"format": "png"})["data"]
        return self.p.js("""new Promise(function(ok) {
            var i = new Image();
            i.onload = function() {
              var c = document.createElement('canvas'); c.width = i.width; c.height = i.height;
              var g = c.getContext('2d'); g.drawImage(i, 0, 0);
              var r = devicePixelRatio, d = g.getImageData(Math.round(%f * r), Math.round(%f * r), 1, 1).data;
              ok([d[0], d[1], d[2]]);
            };
            i.src = 'data:image/png;base64,%s';
        })""" % (x, y, png))

    def titulo_a_escala(self):
        """The open question's title bar is as tall as the window's scale
        makes it: the band just inside its bottom edge is the bar's colour,
        the band just below it is not (4 pixels of border, 18 of bar)."""
        c = self.p.js("window.mirlavozVista.cajas.modal")
        if not c:
            raise Fallo("no se ve la pregunta")
        x, y, w, h = map(float, c.split(","))
        dx, dy = self.p.js("(function(r){return [r.left, r.top]})"
                           "(document.getElementById('juego').getBoundingClientRect())")
        s = self.escala()
        azul = lambda c: c[2] > c[0] + 40  # noqa: E731
        dentro = self.color(dx + x + w / 2, dy + y + (4 + 15) * s)
        debajo = self.color(dx + x + w / 2, dy + y + (4 + 18 + 4) * s)
        if not azul(dentro) or azul(debajo):
            raise Fallo(f"a la escala {s:.2f} la barra de título no mide 18: {dentro} dentro, {debajo} debajo")

    def clic(self, clave, clics=1):
        x, y = self.caja(clave)
        self.p.raton("mouseMoved", x, y)
        self.p.ordenes([self.p.evento_raton(tipo, x, y, botones, "left", n) for n in range(1, clics + 1)
                        for tipo, botones in (("mousePressed", 1), ("mouseReleased", 0))])

    def tocar(self, clave, toques=1):
        x, y = self.caja(clave)
        self.p.orden("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})
        self.p.ordenes([e for _ in range(toques)
                        for e in (self.p.evento_tacto("touchStart", [(x, y)]), self.p.evento_tacto("touchEnd", []))])
        self.p.orden("Emulation.setTouchEmulationEnabled", {"enabled": False})

    def modal(self, texto):
        return esperar(lambda: texto in self.estado()["modal"] and self.estado(), PLAZO,
                       f"la ventana «{texto}»")

    def sin_modal(self):
        esperar(lambda: self.estado()["modal"] == "", PLAZO, "que se cierre la ventana")

    def arrastrar(self, origen, destino, tacto=False, captura=None):
        (sx, sy), (tx, ty) = self.caja(origen), self.caja(destino)
        antes = self.estado()["asignados"]
        pasos = 12
        puntos = [(sx + (tx - sx) * i / pasos, sy + (ty - sy) * i / pasos) for i in range(pasos + 1)]
        if tacto:
            self.p.orden("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})
            self.p.tacto("touchStart", [puntos[0]])
            mover = lambda x, y: self.p.tacto("touchMove", [(x, y)])  # noqa: E731
        else:
            self.p.raton("mouseMoved", sx, sy)
            self.p.raton("mousePressed", sx, sy, 1, "left")
            mover = lambda x, y: self.p.raton("mouseMoved", x, y, 1, "left")  # noqa: E731
        for x, y in puntos[1:3]:
            mover(x, y)
        esperar(lambda: self.estado()["arrastre"], PLAZO, "que empiece el arrastre")
        for x, y in puntos[3:]:
            mover(x, y)
            if captura and (x, y) == puntos[pasos // 2 + 2]:
                self.p.captura(captura)
        if tacto:
            self.p.tacto("touchEnd", [])
            self.p.orden("Emulation.setTouchEmulationEnabled", {"enabled": False})
        else:
            self.p.raton("mouseReleased", tx, ty, 0, "left")
        return esperar(lambda: (lambda e: e["asignados"] != antes and not e["arrastre"] and e)(self.estado()),
                       PLAZO, f"que {origen} llegue a {destino}")


# Browser windows and the fit scale they give, with the mouse or a finger
# (a touch screen at the pixel ratio of a phone or a tablet), and the three
# sizes whose screenshots show a question answered.
ESCALAS = [
    # name, width, height, pixel ratio, finger, expected scale, screenshot
    ("0.6-dedo", 309, 560, 3, True, 0.6, None),
    ("0.6-raton", 309, 560, 1, False, 0.6, None),
    ("1.0-dedo", 515, 700, 2, True, 1.0, None),
    ("1.0-raton", 515, 700, 1, False, 1.0, None),
    ("1.5-dedo", 773, 1000, 2, True, 1.5, None),
    ("1.5-raton", 773, 1000, 2, False, 1.5, None),
    ("2.0-dedo", 1030, 1300, 1, True, 2.0, None),
    ("2.0-raton", 1030, 1300, 1, False, 2.0, None),
    ("movil-390x844", 390, 844, 3, True, None, "movil-390x844"),
    ("ventana-800x600", 800, 600, 1, False, None, "ventana-800x600"),
    ("pantalla-1920x1080", 1920, 1080, 1, False, None, "pantalla-1920x1080"),
]


def aviso_sin_juego(p, fase, frase, captura):
    """The page shows its own message instead of the game, which never starts."""
    esperar(lambda: p.js("window.mirlavozPagina && window.mirlavozPagina.fase") == fase, PLAZO,
            f"el aviso «{frase}»")
    texto = p.js("document.getElementById('texto').textContent")
    if frase not in texto:
        raise Fallo(f"aviso: {texto!r}")
    if p.js("typeof window.mirlavozModulo") != "undefined":
        raise Fallo(f"el juego arrancó pese al aviso «{frase}»")
    p.captura(os.path.join(CAPTURAS, captura))


def entradas(linea):
    return linea.split(".")


def lineas(datos):
    return datos.decode("ascii").split("\r\n")


class Pruebas:
    def __init__(self, url):
        self.url = url
        self.nav = Navegador(1000, 800)
        self.juego = Juego(self.nav, url)
        self.exportado = None

    def primer_inicio_con_instrucciones_y_esc(self):
        self.juego.abrir()
        e = self.juego.modal("Instrucciones")
        self.juego.p.captura(os.path.join(CAPTURAS, "primer-inicio.png"))
        if self.juego.guardado() is not None:
            raise Fallo("una partida guardada antes de jugar")
        if e["doblador"] != 1 or e["porcentaje"] != 0:
            raise Fallo(f"no empieza en el doblador 1 al 0 %: {e}")
        self.juego.p.tecla("Escape", "Escape", 27)
        self.juego.sin_modal()
        self.juego.p.captura(os.path.join(CAPTURAS, "juego.png"))

    def soltar_con_raton_queda_guardado(self):
        e = self.juego.estado()
        foto = e["fotos"][0]
        e = self.juego.arrastrar("foto:0", "casilla:0", captura=os.path.join(CAPTURAS, "arrastrando.png"))
        if int(entradas(e["asignados"])[0]) != foto:
            raise Fallo(f"la casilla 1 tiene {e['asignados']}, no {foto}")
        guardado = lineas(self.juego.guardado())
        if guardado[0] != e["asignados"]:
            raise Fallo(f"guardado {guardado[0]!r}, en pantalla {e['asignados']!r}")

    def soltar_con_el_dedo_queda_guardado(self):
        foto = self.juego.estado()["fotos"][1]
        e = self.juego.arrastrar("foto:1", "casilla:1", tacto=True)
        if int(entradas(e["asignados"])[1]) != foto:
            raise Fallo(f"la casilla 2 tiene {e['asignados']}, no {foto}")
        if lineas(self.juego.guardado())[0] != e["asignados"]:
            raise Fallo("el guardado no es lo que se ve")

    def recargar_restaura_sin_instrucciones(self):
        antes = self.juego.guardado()
        asignados = self.juego.estado()["asignados"]
        self.juego.recargar()
        e = self.juego.estado()
        if e["modal"]:
            raise Fallo(f"al recargar se abre «{e['modal']}»")
        if e["asignados"] != asignados:
            raise Fallo(f"recargada {e['asignados']!r}, antes {asignados!r}")
        if self.juego.guardado() != antes:
            raise Fallo("la recarga cambió el guardado")

    def quitar_con_doble_clic_y_si(self):
        self.juego.clic("casilla:0", clics=2)
        self.juego.modal("¿")
        self.juego.p.captura(os.path.join(CAPTURAS, "pregunta-quitar.png"))
        self.juego.clic("boton:Sí")
        self.juego.sin_modal()
        e = esperar(lambda: (lambda e: entradas(e["asignados"])[0] == "000" and e)(self.juego.estado()),
                    PLAZO, "que se quite el personaje")
        if lineas(self.juego.guardado())[0] != e["asignados"]:
            raise Fallo("el guardado no refleja la retirada")

    def quitar_con_doble_toque_y_si(self):
        """A double tap asks the removal question, as a double click does."""
        numero = entradas(self.juego.estado()["asignados"])[1]
        if numero == "000":
            raise Fallo("la casilla 2 está vacía")
        self.juego.tocar("casilla:1", toques=2)
        self.juego.modal("¿Quieres quitar a")
        self.juego.tocar("boton:Sí")
        self.juego.sin_modal()
        e = esperar(lambda: (lambda e: entradas(e["asignados"])[1] == "000" and e)(self.juego.estado()),
                    PLAZO, "que se quite el personaje")
        if lineas(self.juego.guardado())[0] != e["asignados"]:
            raise Fallo(f"guardado {lineas(self.juego.guardado())[0]!r}, en pantalla {e['asignados']!r}")

    def escuchar_suena_hasta_el_final(self):
        self.juego.clic("escuchar")
        esperar(lambda: self.juego.p.js("window.mirlavozSonido && window.mirlavozSonido.estado") == "sonando",
                PLAZO, "que suene la frase")
        if self.juego.p.js("window.mirlavozAudio.state") != "running":
            raise Fallo("el AudioContext no está en marcha")
        # The whole line, decoded from its ADPCM: a voice clip lasts 2.6 to 12 s.
        duracion = self.juego.p.js("window.mirlavozSonido.duracion")
        if not 2.6 <= duracion <= 12.2:
            raise Fallo(f"la frase dura {duracion} s")
        esperar(lambda: self.juego.p.js("window.mirlavozSonido.estado") == "terminado", PLAZO,
                "el final de la frase")
        # Press, press again: the second press stops it.
        self.juego.clic("escuchar")
        esperar(lambda: self.juego.p.js("window.mirlavozSonido.estado") in ("sonando", "decodificando"),
                PLAZO, "que vuelva a sonar")
        self.juego.clic("escuchar")
        esperar(lambda: self.juego.p.js("window.mirlavozSonido.estado") == "parado", PLAZO, "que se pare")

    def escuchar_antes_de_que_lleguen_los_sonidos(self):
        """The clips come beside the program once the window is up: a fetch
        that failed, or that brought something else, is asked again by a press
        of "Escuchar", and the press waits for them (nothing sounds meanwhile)
        and then plays."""
        nav = Navegador(1000, 800)
        try:
            j = Juego(nav, self.url)
            j.p.orden("Fetch.enable", {"patterns": [{"urlPattern": "*clips.rcc*"}]})
            vistos = set()

            def pedido():
                for e in list(j.p.eventos):
                    if e.get("method") == "Fetch.requestPaused" and e["params"]["requestId"] not in vistos:
                        vistos.add(e["params"]["requestId"])
                        return e["params"]["requestId"]
                return None

            j.empezar()
            j.p.orden("Fetch.failRequest", {"requestId": esperar(pedido, PLAZO, "el pedido de los sonidos"),
                                            "errorReason": "ConnectionFailed"})
            esperar(lambda: j.p.js("window.mirlavozPagina.clips && window.mirlavozPagina.clips.estado") == "fallo",
                    PLAZO, "el pedido fallido")
            # A page of the server's own instead of the clips: silence, and
            # asked for again at the next press.
            j.clic("escuchar")
            j.p.orden("Fetch.fulfillRequest", {"requestId": esperar(pedido, PLAZO, "el segundo pedido"),
                                               "responseCode": 200,
                                               "body": base64.b64encode(b"<html>mantenimiento</html>").decode()})
            esperar(lambda: j.p.js("window.mirlavozPagina.clips.estado") == "fallo", PLAZO, "lo recibido rechazado")
            j.clic("escuchar")
            tercero = esperar(pedido, PLAZO, "el tercer pedido de los sonidos")
            if j.p.js("window.mirlavozSonido ? window.mirlavozSonido.empezados : 0"):
                raise Fallo("ha sonado antes de llegar los sonidos")
            j.p.orden("Fetch.continueRequest", {"requestId": tercero})
            esperar(lambda: j.p.js("window.mirlavozSonido && window.mirlavozSonido.estado") == "sonando", PLAZO,
                    "que suene la frase al llegar los sonidos")
            j.p.cerrar()
        finally:
            nav.cerrar()

    def segunda_pestana_rechazada(self):
        antes = self.juego.guardado()
        otra, ident = self.nav.nueva_pestana(self.url)
        try:
            otra.orden("Runtime.enable")
            aviso_sin_juego(otra, "otra-pestana", "ya está abierto en otra pestaña", "segunda-pestana.png")
        finally:
            otra.cerrar()
            self.nav.cerrar_pestana(ident)
        if self.juego.guardado() != antes:
            raise Fallo("la segunda pestaña tocó el guardado")

    def enlace_en_pestana_nueva(self):
        antes = {t["id"] for t in self.nav.pestanas()}
        self.juego.clic("enlace:0")
        nueva = esperar(lambda: [t for t in self.nav.pestanas() if t["id"] not in antes], PLAZO,
                        "una pestaña nueva")[0]
        pedidas = self.juego.p.js("window.mirlavozEnlaces || []")
        if not pedidas or not pedidas[-1].startswith("http"):
            raise Fallo(f"enlaces abiertos: {pedidas}")
        self.nav.cerrar_pestana(nueva["id"])
        if self.juego.estado()["modal"]:
            raise Fallo(f"tras abrir el enlace se muestra «{self.juego.estado()['modal']}»")

    def exportar_e_importar_los_mismos_bytes(self):
        carpeta = tempfile.mkdtemp(prefix="mirlavoz-descargas-")
        self.nav.orden_navegador("Browser.setDownloadBehavior",
                                 {"behavior": "allow", "downloadPath": carpeta})
        guardado = self.juego.guardado()
        self.juego.clic("menu:Exportar partida…")
        ruta = os.path.join(carpeta, "Mirlavoz_Doblaje_1.ini")
        esperar(lambda: os.path.exists(ruta) and os.path.getsize(ruta) == len(guardado), PLAZO, "la descarga")
        exportado = open(ruta, "rb").read()
        if exportado != guardado:
            raise Fallo("lo exportado no es lo guardado")
        # Another game, made from the export: dubber 1 gets one more character.
        ls = lineas(exportado)
        fotos = self.juego.estado()["fotos"]
        ls[0] = ".".join(["%03d" % fotos[5]] + entradas(ls[0])[1:])
        otra = "\r\n".join(ls).encode("ascii")
        importar = os.path.join(carpeta, "otra.ini")
        open(importar, "wb").write(otra)
        self._importar(importar)
        esperar(lambda: self.juego.guardado() == otra, PLAZO, "la partida importada en IndexedDB")
        if self.juego.estado()["asignados"] != ls[0]:
            raise Fallo("la ventana no muestra la partida importada")

    def importar_lo_que_no_es_partida_no_toca_nada(self):
        antes = self.juego.guardado()
        for nombre, datos in [("foto.ini", b"\x89PNG\r\n\x1a\n esto no es una partida"), ("vacio.ini", b""),
                              ("cortada.ini", antes[:len(antes) // 2])]:
            ruta = os.path.join(tempfile.mkdtemp(prefix="mirlavoz-"), nombre)
            open(ruta, "wb").write(datos)
            self._importar(ruta)
            self.juego.modal("no es una partida guardada")
            self.juego.clic("boton:Aceptar")
            self.juego.sin_modal()
            if self.juego.guardado() != antes:
                raise Fallo(f"{nombre}, que no es partida, cambió el guardado")

    def _importar(self, ruta):
        p = self.juego.p
        p.orden("Page.setInterceptFileChooserDialog", {"enabled": True})
        visto = len(p.eventos)
        self.juego.clic("menu:Importar partida…")
        ev = esperar(lambda: [e for e in p.eventos[visto:] if e.get("method") == "Page.fileChooserOpened"],
                     PLAZO, "el selector de archivos")[0]
        p.orden("DOM.enable")
        p.orden("DOM.setFileInputFiles", {"files": [ruta], "backendNodeId": ev["params"]["backendNodeId"]})
        p.orden("Page.setInterceptFileChooserDialog", {"enabled": False})

    def completar_un_doblador(self):
        """Every character of one dubber in its slots: it completes, and says so on disk."""
        # The first dubber whose characters all show in the grid's first rows.
        for _ in range(40):
            e = self.juego.estado()
            solucion = [int(n) for n in e["solucion"].split(".")]
            if all(n in e["fotos"] and n not in e["marcas"] for n in solucion):
                break
            d = e["doblador"]
            self.juego.clic("boton:Siguiente >>")
            esperar(lambda: self.juego.estado()["doblador"] != d, PLAZO, "el doblador siguiente")
        else:
            raise Fallo("ningún doblador tiene sus personajes en las primeras filas")
        for casilla, numero in enumerate(solucion):
            self.juego.arrastrar(f"foto:{e['fotos'].index(numero)}", f"casilla:{casilla}")
        e = esperar(lambda: (lambda e: e["porcentaje"] > 0 and e)(self.juego.estado()), PLAZO, "el doblador completo")
        if lineas(self.juego.guardado())[2 * e["doblador"] - 1] != "S":
            raise Fallo("el guardado no marca el doblador como completo")
        if not set(solucion) <= set(e["marcas"]):
            raise Fallo(f"enmarcados {e['marcas']}, completados {solucion}")
        self.juego.p.captura(os.path.join(CAPTURAS, "doblador-completo.png"))

    def reiniciar_tras_dos_arrastres_no_deja_nada(self):
        """Two moves in one visit, then "Reiniciar partida" and "Sí": nothing of
        either move stays, on disk or on screen. A player of its own, so the
        moves are the only ones of the visit."""
        nav = Navegador(1000, 800)
        try:
            jugador = Juego(nav, self.url)
            jugador.empezar()
            jugador.arrastrar("foto:0", "casilla:0")
            e = jugador.arrastrar("foto:1", "casilla:1")
            if lineas(jugador.guardado())[0] != e["asignados"]:
                raise Fallo("el guardado no es lo que se ve")
            antes = e["asignados"]
            jugador.clic("menu:Reiniciar partida")
            jugador.modal("¿Estás seguro de que quieres reiniciar la partida?")
            jugador.clic("boton:Sí")
            jugador.sin_modal()
            esperar(lambda: jugador.estado()["asignados"] != antes, PLAZO, "la partida reiniciada")
            guardado = jugador.guardado()
            e = jugador.estado()
            if set(entradas(e["asignados"])) != {"000"} or e["marcas"] or e["porcentaje"] != 0:
                raise Fallo(f"tras reiniciar: casillas {e['asignados']!r}, enmarcados {e['marcas']}")
            # No save, or a fresh one: every slot empty, no dubber complete.
            if guardado is not None and (any(set(entradas(l)) != {"000"} for l in lineas(guardado)[0:80:2])
                                         or "S" in lineas(guardado)[1:80:2]):
                raise Fallo(f"tras reiniciar queda guardado {lineas(guardado)[:2]}")
            jugador.p.captura(os.path.join(CAPTURAS, "reiniciada.png"))
            jugador.p.cerrar()
        finally:
            nav.cerrar()

    def sin_webassembly_o_webgl_lo_dice_en_espanol(self):
        """A browser without WebAssembly, or without WebGL (taken away before
        the page's script runs), gets the page's own message, and the game
        never starts."""
        casos = [("delete window.WebAssembly;", "le falta WebAssembly", "sin-webassembly.png"),
                 ("HTMLCanvasElement.prototype.getContext = function() { return null; };",
                  "le falta WebGL", "sin-webgl.png")]
        nav = Navegador(1000, 800)
        try:
            for quitar, frase, captura in casos:
                p, ident = nav.nueva_pestana("about:blank")
                p.orden("Page.enable")
                p.orden("Page.addScriptToEvaluateOnNewDocument", {"source": quitar})
                p.orden("Page.navigate", {"url": self.url})
                aviso_sin_juego(p, "error", frase, captura)
                p.cerrar()
                nav.cerrar_pestana(ident)
        finally:
            nav.cerrar()

    def al_cambiar_el_tamano_se_reajusta(self):
        """The browser window is resized, smaller, larger, then smaller than
        the window itself: each time the whole window fits again, drawn with
        a canvas pixel for every page pixel (or for every pixel of the
        window, the most Qt can paint), and a drag lands where the finger or
        the mouse puts it. A player of its own, so the slots are empty."""
        nav = Navegador(1000, 800)
        try:
            jugador = Juego(nav, self.url)
            jugador.empezar()
            ancho_v, alto_v = jugador.estado()["tamano"]
            for casilla, (ancho, alto) in enumerate([(600, 900), (1400, 1000), (400, 700)]):
                jugador.p.orden("Emulation.setDeviceMetricsOverride",
                                {"width": ancho, "height": alto, "deviceScaleFactor": 1, "mobile": False})
                escala = min(ancho / ancho_v, alto / alto_v)

                def ajustada():
                    c = jugador.p.js("""(function() {
                        var c = document.querySelector('#juego canvas'), r = c.getBoundingClientRect();
                        return {x: r.left, y: r.top, w: r.width, h: r.height, pw: c.width}; })()""")
                    # What Qt draws fills the canvas: its scale changed too.
                    v = [float(n) for n in jugador.p.js("window.mirlavozVista.cajas.ventana").split(",")]
                    return (abs(c["w"] - ancho_v * escala) <= 1.5 and abs(v[2] - c["w"]) <= 1.5
                            and abs(c["pw"] - max(c["w"], ancho_v)) <= 1.5 and c)
                c = esperar(ajustada, PLAZO, f"la ventana ajustada a {ancho}x{alto}")
                if c["x"] < -0.5 or c["y"] < -0.5 or c["x"] + c["w"] > ancho + 0.5 or c["y"] + c["h"] > alto + 0.5:
                    raise Fallo(f"a {ancho}x{alto} la ventana no cabe: {c}")
                foto = jugador.estado()["fotos"][casilla]
                e = jugador.arrastrar(f"foto:{casilla}", f"casilla:{casilla}", tacto=casilla == 0)
                if int(entradas(e["asignados"])[casilla]) != foto:
                    raise Fallo(f"a {ancho}x{alto}: casillas {e['asignados']}, no {foto} en {casilla + 1}")
                if lineas(jugador.guardado())[0] != e["asignados"]:
                    raise Fallo("el guardado no es lo que se ve")
                jugador.p.captura(os.path.join(CAPTURAS, f"reajustada-{ancho}x{alto}.png"))
            jugador.p.cerrar()
        finally:
            nav.cerrar()

    def la_carga_muestra_los_bytes_recibidos(self):
        """A slow line, so the download is seen under way: the text gives the
        bytes received so far, and the bar their share."""
        nav = Navegador(1000, 800)
        try:
            p = Juego(nav, self.url).p
            p.orden("Network.enable")
            p.orden("Network.emulateNetworkConditions", {"offline": False, "latency": 0,
                                                         "downloadThroughput": 500_000, "uploadThroughput": -1})
            p.orden("Page.navigate", {"url": self.url})
            leer = ("(function(g){return g && [g.recibidos, g.total, document.getElementById('texto').textContent,"
                    " document.getElementById('lleno').style.width]})(window.mirlavozPagina)")
            n, total, texto, ancho = esperar(lambda: (lambda v: v and v[1] / 10 <= v[0] < v[1] and v)(p.js(leer)), PLAZO,
                                             "la descarga en marcha")
            cifras = re.fullmatch(r"Cargando… (\d+,\d) de (\d+,\d) MB", texto)
            # Megabytes with one decimal, as Spanish writes them.
            if not cifras or any(abs(float(c.replace(",", ".")) - b / 1e6) > 0.05 + 1e-9
                                 for c, b in zip(cifras.groups(), (n, total))):
                raise Fallo(f"recibidos {n} de {total}, el texto dice {texto!r}")
            if ancho != f"{int(100 * n / total + 0.5)}%":
                raise Fallo(f"recibidos {n} de {total}, la barra mide {ancho!r}")
            p.captura(os.path.join(CAPTURAS, "cargando.png"))
            p.cerrar()
        finally:
            nav.cerrar()

    def en_un_movil_cabe_y_es_nitido(self):
        """A phone's viewport: the whole window fits, and the canvas has a
        pixel for every device pixel (crisp at a pixel ratio of 3)."""
        nav = Navegador(390, 844)
        try:
            movil = Juego(nav, self.url)
            movil.p.orden("Emulation.setDeviceMetricsOverride",
                          {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True})
            movil.abrir()
            movil.modal("Instrucciones")
            movil.p.captura(os.path.join(CAPTURAS, "movil-390x844.png"))
            caja = movil.p.js("""(function() {
                var c = document.querySelector('#juego canvas'), r = c.getBoundingClientRect();
                return {x: r.left, y: r.top, w: r.width, h: r.height, pw: c.width, ph: c.height,
                        vw: innerWidth, vh: innerHeight, dpr: devicePixelRatio}; })()""")
            if caja["x"] < -0.5 or caja["y"] < -0.5 or caja["x"] + caja["w"] > caja["vw"] + 0.5 \
                    or caja["y"] + caja["h"] > caja["vh"] + 0.5:
                raise Fallo(f"la ventana no cabe: {caja}")
            if caja["w"] < 0.95 * caja["vw"] and caja["h"] < 0.95 * caja["vh"]:
                raise Fallo(f"la ventana no llena la pantalla: {caja}")
            if abs(caja["pw"] - caja["w"] * caja["dpr"]) > 1.5 or abs(caja["ph"] - caja["h"] * caja["dpr"]) > 1.5:
                raise Fallo(f"el lienzo no tiene un píxel por píxel de pantalla: {caja}")
            # A phone has no Esc: a tap on "Cerrar".
            movil.tocar("boton:Cerrar")
            movil.sin_modal()
            movil.p.captura(os.path.join(CAPTURAS, "movil-390x844-juego.png"))
            movil.p.cerrar()
        finally:
            nav.cerrar()

    def a_escala(self, ancho, alto, dpr, tacto, esperada, captura):
        """A first start and a few moves at one size, every press a click or
        a tap: the instructions closed by "Cerrar", the dubbers' buttons, a
        drag from the grid's last column and row, the removal question
        answered "No" and then "Sí", the restart question answered "No";
        the keyboard still works after a question answered by a press."""
        nav = Navegador(1000, 800)
        try:
            j = Juego(nav, self.url)
            j.metricas(ancho, alto, dpr, movil=tacto)
            j.abrir()
            j.modal("Instrucciones")
            s = j.escala()
            if esperada and abs(s / esperada - 1) > 0.01:
                raise Fallo(f"la escala es {s:.3f}, no {esperada}")
            j.pulsar("boton:Cerrar", tacto)
            j.sin_modal()
            j.pulsar("boton:Siguiente >>", tacto)
            esperar(lambda: j.estado()["doblador"] == 2, PLAZO, "el doblador 2")
            j.pulsar("boton:<< Anterior", tacto)
            esperar(lambda: j.estado()["doblador"] == 1, PLAZO, "el doblador 1 otra vez")
            j.pulsar("escuchar", tacto)
            esperar(lambda: j.p.js("window.mirlavozSonido && window.mirlavozSonido.empezados") == 1, PLAZO,
                    "que suene la frase")
            ultima = len(j.estado()["fotos"]) - 1
            foto = j.estado()["fotos"][ultima]
            e = j.arrastrar(f"foto:{ultima}", "casilla:0", tacto=tacto)
            if int(entradas(e["asignados"])[0]) != foto:
                raise Fallo(f"la casilla 1 tiene {e['asignados']}, no {foto}")
            if lineas(j.guardado())[0] != e["asignados"]:
                raise Fallo("el guardado no es lo que se ve")
            j.pulsar("casilla:0", tacto, 2)
            j.modal("¿Quieres quitar a")
            j.pulsar("boton:No", tacto)
            j.sin_modal()
            if j.estado()["asignados"] != e["asignados"]:
                raise Fallo("«No» quitó el personaje")
            # The keyboard after a press on a question: F1 opens the instructions.
            j.p.tecla("F1", "F1", 112)
            j.modal("Instrucciones")
            j.pulsar("boton:Cerrar", tacto)
            j.sin_modal()
            j.pulsar("casilla:0", tacto, 2)
            j.modal("¿Quieres quitar a")
            j.titulo_a_escala()
            if captura:
                j.p.captura(os.path.join(CAPTURAS, f"{captura}-pregunta.png"))
            j.pulsar("boton:Sí", tacto)
            j.sin_modal()
            e = esperar(lambda: (lambda e: entradas(e["asignados"])[0] == "000" and e)(j.estado()), PLAZO,
                        "que se quite el personaje")
            if lineas(j.guardado())[0] != e["asignados"]:
                raise Fallo("el guardado no refleja la retirada")
            j.pulsar("menu:Reiniciar partida", tacto)
            j.modal("¿Estás seguro de que quieres reiniciar la partida?")
            j.pulsar("boton:No", tacto)
            j.sin_modal()
            if captura:
                j.p.captura(os.path.join(CAPTURAS, f"{captura}-respondida.png"))
            j.p.cerrar()
            return s
        finally:
            nav.cerrar()

    def reajuste_con_una_pregunta_abierta(self):
        """The browser window resized while a question is open, larger and
        then smaller: each time the game and the question fit again, the
        question's title bar at the same scale as the rest, and a tap on
        "Sí" answers it."""
        nav = Navegador(1000, 800)
        try:
            j = Juego(nav, self.url)
            j.metricas(515, 700)
            j.empezar()
            j.arrastrar("foto:0", "casilla:0")
            j.clic("casilla:0", clics=2)
            j.modal("¿Quieres quitar a")
            ancho_v = j.estado()["tamano"][0]
            for ancho, alto in [(1030, 1300), (309, 560)]:
                j.metricas(ancho, alto)
                escala = min(ancho / ancho_v, alto / j.estado()["tamano"][1])
                esperar(lambda: abs(j.escala() / escala - 1) < 0.01, PLAZO, f"el reajuste a {ancho}x{alto}")
                x, y, w, h = map(float, j.p.js("window.mirlavozVista.cajas.modal").split(","))
                v = [float(n) for n in j.p.js("window.mirlavozVista.cajas.ventana").split(",")]
                if x < v[0] or y < v[1] or x + w > v[0] + v[2] + 1 or y + h > v[1] + v[3] + 1:
                    raise Fallo(f"a {ancho}x{alto} la pregunta sale de la ventana: {x, y, w, h} en {v}")
                j.titulo_a_escala()
                j.p.captura(os.path.join(CAPTURAS, f"reajuste-con-pregunta-{ancho}x{alto}.png"))
            j.tocar("boton:Sí")
            j.sin_modal()
            esperar(lambda: entradas(j.estado()["asignados"])[0] == "000", PLAZO, "que se quite el personaje")
            j.p.cerrar()
        finally:
            nav.cerrar()

    def teclas_del_juego_no_del_navegador(self):
        """F1, F10, a lone Alt and Ctrl+N reach the game, and the browser is
        told to leave them (its help, its menu, a new window)."""
        j = self.juego
        j.p.js("""window.mirlavozTeclas = [];
            ['keydown', 'keyup'].forEach(function(t) { window.addEventListener(t, function(e) {
              window.mirlavozTeclas.push(e.type + ' ' + e.key + ' ' + e.defaultPrevented); }); }); 1""")
        casos = [  # key, code, virtual key, modifiers, question or window it opens
            ("F1", "F1", 112, 0, "Instrucciones"),
            ("F10", "F10", 121, 0, None),
            ("Alt", "AltLeft", 18, 1, None),
            ("n", "KeyN", 78, 2, "¿Estás seguro de que quieres reiniciar la partida?"),
        ]
        for clave, codigo, vk, mod, abre in casos:
            j.p.js("window.mirlavozTeclas.length = 0")
            if mod == 2:
                j.p.orden("Input.dispatchKeyEvent", {"type": "rawKeyDown", "key": "Control", "code": "ControlLeft",
                                                     "windowsVirtualKeyCode": 17, "modifiers": 2})
            j.p.tecla(clave, codigo, vk, mod)
            if mod == 2:
                j.p.orden("Input.dispatchKeyEvent", {"type": "keyUp", "key": "Control", "code": "ControlLeft",
                                                     "windowsVirtualKeyCode": 17})
            vistas = j.p.js("window.mirlavozTeclas")
            for tipo in ("keydown", "keyup"):
                if f"{tipo} {clave} true" not in vistas:
                    raise Fallo(f"{clave}: el navegador se queda la tecla ({vistas})")
            if abre:
                j.modal(abre)
                j.clic("boton:Cerrar" if abre == "Instrucciones" else "boton:No")
                j.sin_modal()
            elif clave in ("F10", "Alt"):
                # The menu bar took the key: Esc gives it back.
                j.p.tecla("Escape", "Escape", 27)
        if j.estado()["modal"]:
            raise Fallo(f"queda abierta «{j.estado()['modal']}»")

    def sin_indexeddb_juega_y_lo_dice(self):
        """No IndexedDB, or one that refuses (SecurityError): the game
        starts anyway, says that what is played ends with the tab, and the
        export still gives the game played."""
        casos = [("delete window.indexedDB;", "sin-indexeddb"),
                 ("IDBFactory.prototype.open = function() {"
                  " throw new DOMException('El usuario no lo permite', 'SecurityError'); };", "indexeddb-rechazado")]
        for quitar, nombre in casos:
            nav = Navegador(1000, 800)
            try:
                j = Juego(nav, self.url)
                j.p.orden("Page.addScriptToEvaluateOnNewDocument", {"source": quitar})
                j.abrir()
                j.modal("Instrucciones")
                j.clic("boton:Cerrar")
                j.modal("se perderá al cerrar la pestaña")
                j.p.captura(os.path.join(CAPTURAS, f"{nombre}.png"))
                j.clic("boton:Aceptar")
                j.sin_modal()
                e = j.arrastrar("foto:0", "casilla:0")
                if self._exportar(j)[0] != e["asignados"]:
                    raise Fallo(f"{nombre}: lo exportado no es lo jugado")
                j.p.cerrar()
            finally:
                nav.cerrar()

    def guardado_rechazado_se_dice_una_vez(self):
        """The browser refuses the saves mid-game, at once (a full storage)
        or by undoing them (a refused one): two moves, one message; the
        export holds the last move; once the storage is back, the next move
        is saved with no message."""
        for rechazo in ["QuotaExceededError", "anular"]:
            nav = Navegador(1000, 800)
            try:
                j = Juego(nav, self.url)
                j.empezar()
                j.arrastrar("foto:0", "casilla:0")
                j.guardado()
                j.p.js("""(function() {
                    var poner = IDBObjectStore.prototype.put;
                    IDBObjectStore.prototype.put = function() {
                      if (window.mirlavozRechazo === 'anular') { var r = poner.apply(this, arguments);
                                                                 this.transaction.abort(); return r; }
                      if (window.mirlavozRechazo) throw new DOMException('Sin sitio', window.mirlavozRechazo);
                      return poner.apply(this, arguments);
                    };
                    window.mirlavozRechazo = %s; return 1; })()""" % json.dumps(rechazo))
                j.arrastrar("foto:1", "casilla:1")
                j.modal("No se ha podido guardar la partida.")
                j.p.captura(os.path.join(CAPTURAS, f"guardado-rechazado-{rechazo}.png"))
                errores = j.p.js("window.mirlavozAlmacen.errores")
                j.clic("boton:Aceptar")
                j.sin_modal()
                e = j.arrastrar("foto:2", "casilla:2")
                esperar(lambda: j.p.js("window.mirlavozAlmacen.errores") > errores, PLAZO, "el segundo fallo")
                if self._exportar(j)[0] != e["asignados"]:
                    raise Fallo(f"{rechazo}: lo exportado no es lo jugado")
                if j.estado()["modal"]:
                    raise Fallo(f"{rechazo}: el fallo se dice otra vez: «{j.estado()['modal']}»")
                j.p.js("window.mirlavozRechazo = null; 1")
                e = j.arrastrar("foto:3", "casilla:3")
                if lineas(j.guardado())[0] != e["asignados"]:
                    raise Fallo(f"{rechazo}: con el almacén de vuelta, el guardado no es lo que se ve")
                if j.estado()["modal"]:
                    raise Fallo(f"{rechazo}: con el almacén de vuelta se muestra «{j.estado()['modal']}»")
                j.p.cerrar()
            finally:
                nav.cerrar()

    def datos_del_sitio_borrados_se_guarda_otra_vez(self):
        """The site's data cleared mid-game: the game is copied into a new
        database at once, and the next visit finds it."""
        nav = Navegador(1000, 800)
        try:
            j = Juego(nav, self.url)
            j.empezar()
            e = j.arrastrar("foto:0", "casilla:0")
            j.guardado()
            j.p.orden("Storage.clearDataForOrigin", {"origin": j.p.js("location.origin"), "storageTypes": "indexeddb"})
            esperar(lambda: (lambda b: b and lineas(b)[0] == e["asignados"])(j.guardado()), PLAZO,
                    "la partida copiada otra vez")
            e = j.arrastrar("foto:1", "casilla:1")
            # The next visit, once the move is in the new database (a reload
            # in the middle of the copy is another case: the last move may go).
            esperar(lambda: (lambda b: b and lineas(b)[0] == e["asignados"])(j.guardado()), PLAZO,
                    "la jugada en la base nueva")
            j.recargar()
            if j.estado()["asignados"] != e["asignados"] or j.estado()["modal"]:
                raise Fallo(f"tras recargar: {j.estado()['asignados']!r}, «{j.estado()['modal']}»")
            j.p.cerrar()
        finally:
            nav.cerrar()

    def _exportar(self, j):
        carpeta = tempfile.mkdtemp(prefix="mirlavoz-descargas-")
        j.nav.orden_navegador("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": carpeta})
        j.clic("menu:Exportar partida…")
        ruta = os.path.join(carpeta, "Mirlavoz_Doblaje_1.ini")
        esperar(lambda: os.path.exists(ruta) and os.path.getsize(ruta) > 0, PLAZO, "la descarga")
        return lineas(open(ruta, "rb").read())

    def cerrar(self):
        self.juego.p.cerrar()
        self.nav.cerrar()


def main():
    os.makedirs(CAPTURAS, exist_ok=True)
    servidor = subprocess.Popen([sys.executable, os.path.join(RAIZ, "tools", "web", "serve.py"), SITIO, "0"],
                                stdout=subprocess.PIPE, text=True)
    bien = mal = 0
    try:
        url = re.search(r"http://\S+", servidor.stdout.readline()).group(0) + "?pruebas"
        pruebas = Pruebas(url)
        casos = [(n, getattr(pruebas, n)) for n in [
            "primer_inicio_con_instrucciones_y_esc", "soltar_con_raton_queda_guardado",
            "soltar_con_el_dedo_queda_guardado", "recargar_restaura_sin_instrucciones",
            "quitar_con_doble_clic_y_si", "quitar_con_doble_toque_y_si",
            "escuchar_suena_hasta_el_final", "escuchar_antes_de_que_lleguen_los_sonidos",
            "teclas_del_juego_no_del_navegador",
            "segunda_pestana_rechazada", "enlace_en_pestana_nueva", "exportar_e_importar_los_mismos_bytes",
            "importar_lo_que_no_es_partida_no_toca_nada", "completar_un_doblador",
            "reiniciar_tras_dos_arrastres_no_deja_nada", "al_cambiar_el_tamano_se_reajusta",
            "reajuste_con_una_pregunta_abierta", "en_un_movil_cabe_y_es_nitido",
            "sin_indexeddb_juega_y_lo_dice", "guardado_rechazado_se_dice_una_vez",
            "datos_del_sitio_borrados_se_guarda_otra_vez",
            "sin_webassembly_o_webgl_lo_dice_en_espanol", "la_carga_muestra_los_bytes_recibidos"]]
        casos += [(f"a_escala[{fila[0]}]", functools.partial(pruebas.a_escala, *fila[1:])) for fila in ESCALAS]
        # MIRLAVOZ_PRUEBAS=regex runs only the cases it matches.
        solo = os.environ.get("MIRLAVOZ_PRUEBAS")
        casos = [(n, c) for n, c in casos if not solo or re.search(solo, n)]
        escalas = []
        try:
            for nombre, caso in casos:
                try:
                    r = caso()
                    bien += 1
                    if isinstance(r, float):
                        escalas.append(r)
                    print(f"PASS  {nombre}" + (f" (escala {r:.3f})" if isinstance(r, float) else ""), flush=True)
                except Exception as e:  # noqa: BLE001
                    mal += 1
                    print(f"FAIL  {nombre}: {e}", flush=True)
                    if not isinstance(e, Fallo):
                        traceback.print_exc()
            if escalas:
                print("fit scales played at: " + ", ".join(f"{e:.2f}" for e in sorted(escalas)))
        finally:
            pruebas.cerrar()
    finally:
        servidor.terminate()
        servidor.wait()
    print(f"{bien} passed, {mal} failed")
    return 1 if mal else 0


if __name__ == "__main__":
    sys.exit(main())
