#!/usr/bin/python3
"""`make test-web`: the game of build-web/sitio/ in headless Chromium, served
on localhost, driven over DevTools. One browser profile for the whole run, so
the cases follow a player: first start, moves, reload, questions, sound,
a second tab, export and import. Ends with "N passed, N failed".
usage: prueba_web.py SITIO [CAPTURAS]"""
import base64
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

    def clic(self, clave, clics=1):
        x, y = self.caja(clave)
        self.p.raton("mouseMoved", x, y)
        for n in range(1, clics + 1):
            self.p.raton("mousePressed", x, y, 1, "left", n)
            self.p.raton("mouseReleased", x, y, 0, "left", n)

    def tocar(self, clave, toques=1):
        x, y = self.caja(clave)
        self.p.orden("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})
        for _ in range(toques):
            self.p.tacto("touchStart", [(x, y)])
            self.p.tacto("touchEnd", [])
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
        esperar(lambda: self.juego.p.js("window.mirlavozSonido.estado") == "terminado", PLAZO,
                "el final de la frase")
        # Press, press again: the second press stops it.
        self.juego.clic("escuchar")
        esperar(lambda: self.juego.p.js("window.mirlavozSonido.estado") in ("sonando", "decodificando"),
                PLAZO, "que vuelva a sonar")
        self.juego.clic("escuchar")
        esperar(lambda: self.juego.p.js("window.mirlavozSonido.estado") == "parado", PLAZO, "que se pare")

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
        ruta = os.path.join(tempfile.mkdtemp(prefix="mirlavoz-"), "foto.ini")
        open(ruta, "wb").write(b"\x89PNG\r\n\x1a\n esto no es una partida")
        self._importar(ruta)
        self.juego.modal("no es una partida guardada")
        self.juego.clic("boton:Aceptar")
        self.juego.sin_modal()
        if self.juego.guardado() != antes:
            raise Fallo("un archivo que no es partida cambió el guardado")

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
            movil.p.tecla("Escape", "Escape", 27)
            movil.sin_modal()
            movil.p.captura(os.path.join(CAPTURAS, "movil-390x844-juego.png"))
            movil.p.cerrar()
        finally:
            nav.cerrar()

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
        try:
            for nombre in ["primer_inicio_con_instrucciones_y_esc", "soltar_con_raton_queda_guardado",
                           "soltar_con_el_dedo_queda_guardado", "recargar_restaura_sin_instrucciones",
                           "quitar_con_doble_clic_y_si", "quitar_con_doble_toque_y_si",
                           "escuchar_suena_hasta_el_final",
                           "segunda_pestana_rechazada", "enlace_en_pestana_nueva", "exportar_e_importar_los_mismos_bytes",
                           "importar_lo_que_no_es_partida_no_toca_nada", "completar_un_doblador",
                           "reiniciar_tras_dos_arrastres_no_deja_nada", "al_cambiar_el_tamano_se_reajusta",
                           "en_un_movil_cabe_y_es_nitido", "sin_webassembly_o_webgl_lo_dice_en_espanol",
                           "la_carga_muestra_los_bytes_recibidos"]:
                try:
                    getattr(pruebas, nombre)()
                    bien += 1
                    print(f"PASS  {nombre}", flush=True)
                except Exception as e:  # noqa: BLE001
                    mal += 1
                    print(f"FAIL  {nombre}: {e}", flush=True)
                    if not isinstance(e, Fallo):
                        traceback.print_exc()
        finally:
            pruebas.cerrar()
    finally:
        servidor.terminate()
        servidor.wait()
    print(f"{bien} passed, {mal} failed")
    return 1 if mal else 0


if __name__ == "__main__":
    sys.exit(main())
