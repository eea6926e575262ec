#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The game through the real accessibility bus (AT-SPI), as a screen reader
sees it: answer slots, list items named with their place, the count and
their character, the grid a list of all 102 characters with their state, a
hit test at a photo finding it by its tooltip's text, a press of
"Siguiente >>" announced and heard as a new name of the focused button, and
the announcements of a pick-up, a Tab away and back with the character
carried, a keyboard drop, a removal, a completion, the status key and a
restart. Prints what a screen reader is told.

Run inside a session bus with an X display: accesibilidad.sh does both.
Usage: accesibilidad.py GAME CATALOGUE (src/game/catalogo.txt, for the
slot counts and the display order)
"""
import os
import re
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "tools"))
import catalogo  # noqa: E402

PLAZO = 60  # seconds: generous, for a loaded machine

fallos = []


def falla(texto):
    print("FALLO:", texto, file=sys.stderr)
    fallos.append(texto)


def esperar(condicion, que):
    """Runs the event loop until the condition holds; False after PLAZO."""
    contexto = GLib.MainContext.default()
    fin = time.monotonic() + PLAZO
    while not condicion():
        if time.monotonic() > fin:
            falla("no llegó: " + que)
            return False
        if not contexto.iteration(False):
            time.sleep(0.02)
    return True


def soluciones(c):
    """Displayed numbers of each dubber's characters: the catalogue numbers
    them dubber by dubber, and the display order shuffles them."""
    lugar = c.lugares()
    return [[lugar[f] for f in fotos] for fotos in c.soluciones()]


def descendientes(obj):
    for i in range(obj.childCount):
        hijo = obj.getChildAtIndex(i)
        if hijo is None:
            continue
        yield hijo
        yield from descendientes(hijo)


def main():
    juego = sys.argv[1]
    # The saved game's shape, slots per dubber, comes from the catalogue too.
    cat = catalogo.leer(sys.argv[2])
    sol = soluciones(cat)
    tmp = tempfile.mkdtemp(prefix="mirlavoz-accesibilidad.")
    # Dubber 1 with character 5 in its second slot: a restored game, so the
    # instructions do not open, and one filled slot beside empty ones.
    # Dubber 2 with its first character in place, to be completed by keys.
    carpeta = os.path.join(tmp, "cache", "Mirlavoz")
    os.makedirs(carpeta, mode=0o700)
    if 5 in sol[1]:
        falla("el personaje 5 es del doblador 2: la partida de prueba no vale")
    lineas = []
    for d, n in enumerate(cat.huecos(), 1):
        lista = ["000"] * n
        if d == 1:
            lista[1] = "005"
        if d == 2:
            lista[0] = "%03d" % sol[1][0]
        lineas += [".".join(lista), ""]
    with open(os.path.join(carpeta, "Mirlavoz_Doblaje_1.ini"), "wb") as f:
        f.write("".join(l + "\r\n" for l in lineas).encode("ascii"))

    escritorio = pyatspi.Registry.getDesktop(0)  # starts the accessibility bus
    entorno = dict(os.environ, XDG_CACHE_HOME=os.path.join(tmp, "cache"), XDG_DATA_HOME=os.path.join(tmp, "datos"),
                   HOME=tmp, SDL_AUDIODRIVER="dummy", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_QPA_PLATFORM="xcb")  # a real window on this display, whatever the caller's platform
    proceso = subprocess.Popen([juego], env=entorno)
    try:
        app = []

        def aparecio():
            app[:] = [a for a in escritorio if a is not None and a.name == "Mirlavoz Doblaje"
                      and any(v.name == "Mirlavoz Doblaje" for v in a)]
            return bool(app)

        if not esperar(aparecio, "la ventana del juego en el bus"):
            return
        objetos = list(descendientes(app[0]))
        por_nombre = {}
        for o in objetos:
            por_nombre.setdefault(o.name, o)

        casillas = [o for o in objetos if o.name.startswith("Casilla ") and o.getState().contains(pyatspi.STATE_SHOWING)]
        print("Casillas:", "; ".join(f"{o.name} ({o.getRoleName()})" for o in casillas))
        if len(casillas) != 4:
            falla(f"{len(casillas)} casillas visibles, no 4")
        for o in casillas:
            if o.getRole() != pyatspi.ROLE_LIST_ITEM:
                falla(f"'{o.name}' tiene el papel {o.getRoleName()}")
        lista = por_nombre.get("Personajes")
        if lista is None or lista.getRole() != pyatspi.ROLE_LIST:
            falla("la rejilla no es una lista llamada 'Personajes'")
        else:
            cajas = [lista.getChildAtIndex(i) for i in range(lista.childCount)]
            cajas = [c for c in cajas if c is not None and c.getRole() == pyatspi.ROLE_LIST_ITEM]
            print(f"Rejilla: lista con {len(cajas)} elementos; el primero: '{cajas[0].name if cajas else ''}'")
            if len(cajas) != 102:
                falla(f"la rejilla tiene {len(cajas)} elementos de lista, no 102")
            for n, c in enumerate(cajas, 1):
                estado = "asignado" if n in (5, sol[1][0]) else "libre"
                if not c.name.startswith(f"{n}: ") or c.description != estado:
                    falla(f"elemento {n} de la rejilla: '{c.name}', '{c.description}'")
            for n in (5, 12, 102):
                if n <= len(cajas):
                    print(f"  elemento {n}: '{cajas[n - 1].name}' ({cajas[n - 1].getRoleName()}), "
                          f"'{cajas[n - 1].description}'")
            quinto = [c.name for c in cajas if c.name.startswith("5: ")]
            esperado = "Casilla 2 de 4: " + (quinto[0][3:] if quinto else "?")
            if esperado not in [o.name for o in casillas]:
                falla(f"no hay casilla '{esperado}'")
            # What a screen reader's mouse review asks: the object at a
            # photo's place, from the window down, is that photo.
            ventana = [v for v in app[0] if v.name == "Mirlavoz Doblaje"][0]
            for n in (1, 7, 24):
                caja = cajas[n - 1].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                x, y = caja.x + caja.width // 2, caja.y + caja.height // 2
                hallado, o = None, ventana
                while o is not None:
                    hallado, o = o, o.queryComponent().getAccessibleAtPoint(x, y, pyatspi.DESKTOP_COORDS)
                    if o is not None and o == hallado:
                        break
                print(f"En el punto ({x}, {y}) de la foto {n}: '{hallado.name}' ({hallado.getRoleName()})")
                if hallado.name != cajas[n - 1].name:
                    falla(f"en la foto {n} se halla '{hallado.name}', no '{cajas[n - 1].name}'")
        if "Casilla 1 de 4, vacía" not in [o.name for o in casillas]:
            falla("no hay casilla 'Casilla 1 de 4, vacía'")
        # The announcements' source is not a line of the screen reader's review.
        for o in objetos:
            estado = o.getState()
            if o.getRole() == pyatspi.ROLE_NOTIFICATION and estado.contains(pyatspi.STATE_SHOWING) \
                    and estado.contains(pyatspi.STATE_VISIBLE):
                falla(f"la notificación '{o.name}' está a la vista")

        botones = [o for o in objetos if o.getRole() == pyatspi.ROLE_PUSH_BUTTON and o.name.startswith("Doblador siguiente")]
        if not botones:
            falla("no hay botón 'Doblador siguiente'")
            return
        boton = botones[0]
        antes = boton.name
        # The panel is a group named after the dubber on show.
        doblador = antes.split(" de 40, ", 1)[-1]
        panel = por_nombre.get(doblador)
        print(f"Panel: '{doblador}' ({panel.getRoleName() if panel else 'no está'})")
        if panel is None or panel.getRole() != pyatspi.ROLE_PANEL:
            falla(f"el panel del doblador no es un grupo llamado '{doblador}'")
        eventos = []

        def anotar(e):
            # An announcement carries its text; the others are read off their
            # source, unless it is gone already (a closed question's buttons).
            try:
                texto = e.any_data if e.type.startswith("object:announcement") else e.source.name
                eventos.append((e.type, texto, e.source.getRoleName(), e.detail1))
            except GLib.GError:
                pass

        pyatspi.Registry.registerEventListener(anotar, "object:state-changed:focused",
                                               "object:property-change:accessible-name",
                                               "object:state-changed:showing", "object:announcement")
        # A keyboard user: the window active, the focus on the button, then a
        # press. (No window manager here activates the window on its own.)
        subprocess.run(["xdotool", "search", "--name", "^Mirlavoz Doblaje$", "windowfocus", "--sync"],
                       check=False, timeout=PLAZO)
        boton.queryComponent().grabFocus()
        esperar(lambda: any(t.startswith("object:state-changed:focused") and n == antes and d == 1
                            for t, n, _, d in eventos), "el foco en el botón")
        print(f"Con el foco en el botón: '{antes}', {boton.getRoleName()}")
        accion = boton.queryAction()
        pulsar = [i for i in range(accion.nActions) if accion.getName(i) in ("Press", "press", "click")]
        accion.doAction(pulsar[0] if pulsar else 0)
        def cambios():
            return [n for t, n, r, _ in eventos if t.startswith("object:property-change:accessible-name")
                    and r == "push button" and n.startswith("Doblador siguiente")]

        if esperar(lambda: cambios(), "el nuevo nombre del botón"):
            print(f"Tras pulsar 'Siguiente >>', cambia el nombre del botón con el foco: '{cambios()[0]}'")
            if not cambios()[0].startswith("Doblador siguiente. Ahora: 2 de 40, "):
                falla(f"nombre tras pulsar: '{cambios()[0]}'")
        # The change is announced too: Orca 43 cannot use the rename.
        if esperar(lambda: anuncios(eventos), "el anuncio del cambio de doblador"):
            segundo = cambios()[0].split(" de 40, ", 1)[-1] if cambios() else "?"
            print(f"Anuncio del cambio de doblador: '{anuncios(eventos)[0]}'")
            if anuncios(eventos)[0] != f"2 de 40: {segundo}, 3 casillas, 1 llena":
                falla(f"anuncio del cambio de doblador: '{anuncios(eventos)[0]}'")
        if lista is not None and len(cajas) == 102:
            jugar_con_teclas(cajas, sol[1], eventos, boton)
    finally:
        proceso.terminate()
        proceso.wait(PLAZO)
        subprocess.run(["rm", "-rf", tmp], check=False)


def anuncios(eventos):
    """What a screen reader announces: a notification shown, with its name
    (or Qt's own announcement events, where Qt has them)."""
    return [n for t, n, r, d in eventos
            if (t.startswith("object:state-changed:showing") and r == "notification" and d == 1)
            or t.startswith("object:announcement")]


def tecla(*teclas):
    subprocess.run(["xdotool", "key", "--delay", "50", *teclas], check=True, timeout=PLAZO)


def jugar_con_teclas(cajas, sol2, eventos, boton):
    """Dubber 2 is on show with its first character in place: its second is
    dropped by the keyboard on slot 2, taken out with Delete (the question
    answered with Return), dropped again, and the third completes it. Each
    key waits for what the one before it announced, as a listener would."""
    def nombre(k):
        return cajas[k - 1].name.split(": ", 1)[1]

    def oir(teclas, que):
        # A name read when its event arrives: the announcement as it is heard.
        antes = len(anuncios(eventos))
        tecla(*teclas)
        if esperar(lambda: len(anuncios(eventos)) > antes, que):
            return anuncios(eventos)[antes]
        return ""

    def soltar(k, casilla, tab=False):
        inicio = len(eventos)
        cajas[k - 1].queryComponent().grabFocus()
        esperar(lambda: any(t.startswith("object:state-changed:focused") and n == cajas[k - 1].name and d == 1
                            for t, n, _, d in eventos[inicio:]), f"el foco en '{cajas[k - 1].name}'")
        cogido = oir(["space"], "el anuncio de coger")
        if cogido != f"Llevas a {nombre(k)}: elige una casilla":
            falla(f"anuncio al coger: '{cogido}'")
        if tab:
            # Away to the grid and back: the focused slot still says so.
            desde = len(eventos)
            tecla("Tab", "shift+Tab")
            llevas = f". Llevas a {nombre(k)}"

            def vuelta():
                # The focused items since the Tab: a character, then a slot.
                focos = [n for t, n, r, d in eventos[desde:] if t.startswith("object:state-changed:focused")
                         and d == 1 and r == "list item"]
                fuera = [i for i, n in enumerate(focos) if not n.startswith("Casilla ")]
                return [n for n in focos[fuera[0]:] if n.startswith("Casilla ")] if fuera else []
            if esperar(lambda: len(vuelta()) >= 1, "el foco de vuelta en una casilla"):
                print(f"Tras Tab y Mayús+Tab con un personaje cogido: '{vuelta()[-1]}'")
                if not vuelta()[-1].endswith(llevas):
                    falla(f"de vuelta en las casillas: '{vuelta()[-1]}'")
        return inicio, oir([str(casilla)], "el anuncio de soltar")

    inicio, soltado = soltar(sol2[1], 2, tab=True)
    print("Una jugada con el teclado (foco en el personaje, Espacio, 2 para la casilla 2), tal como llega:")
    for t, n, r, d in eventos[inicio:]:
        print(f"  {t} {d}: '{n}' ({r})")
    if soltado != f"{nombre(sol2[1])} en la casilla 2":
        falla(f"anuncio al soltar: '{soltado}'")

    def preguntado(pulsar, contestar, que):
        """The announcement after a key whose question is answered by another."""
        antes = len(anuncios(eventos))
        tecla(pulsar)
        pregunta = []
        if esperar(lambda: bool(ventanas("^Mirlavoz$", pregunta)), "la pregunta de " + que):
            tecla(contestar)
        if esperar(lambda: len(anuncios(eventos)) > antes, "el anuncio de " + que):
            return anuncios(eventos)[antes]
        return None

    # The question opens over the game; Return answers its default, Yes.
    quitado = preguntado("Delete", "Return", "quitar")
    if quitado is not None:
        print(f"Al quitar con Supr (y Sí con Intro): '{quitado}'")
        if quitado != "Casilla 2 de 3, vacía":
            falla(f"anuncio al quitar: '{quitado}'")
        # The slot says its place and the count.
        foco = [n for t, n, r, d in eventos if t.startswith("object:state-changed:focused") and d == 1
                and r == "list item"]
        if not foco or not foco[-1].startswith("Casilla 2 de 3"):
            falla(f"la casilla con el foco: '{foco[-1] if foco else ''}'")

    soltar(sol2[1], 2)
    _, completo = soltar(sol2[2], 3)
    print(f"Al completar: '{completo}'")
    if not re.fullmatch(r".+: Completado correctamente! Completado: 3%", completo):
        falla(f"anuncio al completar: '{completo}'")
    if cajas[sol2[2] - 1].description != "completado":
        falla(f"tras completar, '{cajas[sol2[2] - 1].name}' es '{cajas[sol2[2] - 1].description}'")

    estado = oir(["F2"], "el anuncio de la tecla de estado")
    print(f"F2: '{estado}'")
    if not re.fullmatch(r"Doblador 2 de 40: .+, 3 casillas, 3 llenas, completado\. Completado: 3%", estado):
        falla(f"anuncio de F2: '{estado}'")

    # A restart, answered Yes (the question's default is No).
    reiniciada = preguntado("ctrl+n", "alt+s", "reiniciar")
    if reiniciada is not None:
        print(f"Al reiniciar: '{reiniciada}'")
        if reiniciada != "Partida nueva. Completado: 0%":
            falla(f"anuncio al reiniciar: '{reiniciada}'")

    # Through dubbers 2, 3 and 4 (3, 4 and 2 slots) to 5 (5): what is on show
    # in the slot row, as a screen reader's review reads it, is dubber 5's.
    accion = boton.queryAction()
    for d in (2, 3, 4, 5):
        antes = len(anuncios(eventos))
        accion.doAction(0)
        esperar(lambda: len(anuncios(eventos)) > antes and anuncios(eventos)[antes].startswith(f"{d} de 40: "),
                f"el anuncio del doblador {d}")
    fila = pyatspi.findDescendant(boton.parent, lambda o: o is not None and o.name == "Casillas")
    vistas = []
    for i in range(fila.childCount if fila else 0):
        o = fila.getChildAtIndex(i)
        estado = o.getState()
        if estado.contains(pyatspi.STATE_SHOWING) and estado.contains(pyatspi.STATE_VISIBLE):
            vistas.append(o.name)
    print("Casillas a la vista en el doblador 5:", "; ".join(vistas))
    if vistas != [f"Casilla {i} de 5, vacía" for i in range(1, 6)]:
        falla(f"casillas a la vista en el doblador 5: {vistas}")


def ventanas(nombre, salida):
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", nombre], capture_output=True, text=True)
    salida[:] = r.stdout.split()
    return salida


if __name__ == "__main__":
    main()
    sys.exit(1 if fallos else 0)
