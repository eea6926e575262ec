#!/usr/bin/env python3
"""The game through the real accessibility bus (AT-SPI), as a screen reader
sees it: answer slots named with their number and their character and of one
role, the grid a list of pictures, and a press of "Siguiente >>" heard as a
new name of the focused button. Prints what a screen reader is told.

Run inside a session bus with an X display: accesibilidad.sh does both.
Usage: accesibilidad.py GAME
"""
import os
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402

# Slots per dubber, for a saved game of the right shape.
CUENTAS = [4, 3, 4, 2, 5, 3, 2, 2, 2, 2, 3, 2, 2, 3, 4, 3, 3, 2, 3, 3,
           2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 2, 2, 3, 3, 3]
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


def descendientes(obj):
    for i in range(obj.childCount):
        hijo = obj.getChildAtIndex(i)
        if hijo is None:
            continue
        yield hijo
        yield from descendientes(hijo)


def main():
    juego = sys.argv[1]
    tmp = tempfile.mkdtemp(prefix="mirlavoz-accesibilidad.")
    # Dubber 1 with character 5 in its second slot: a restored game, so the
    # instructions do not open, and one filled slot beside empty ones.
    carpeta = os.path.join(tmp, "cache", "Mirlavoz")
    os.makedirs(carpeta, mode=0o700)
    lineas = []
    for d, n in enumerate(CUENTAS, 1):
        lista = ["000"] * n
        if d == 1:
            lista[1] = "005"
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
            if o.getRole() != pyatspi.ROLE_IMAGE:
                falla(f"'{o.name}' tiene el papel {o.getRoleName()}")
        lista = por_nombre.get("Personajes")
        if lista is None or lista.getRole() != pyatspi.ROLE_LIST:
            falla("la rejilla no es una lista llamada 'Personajes'")
        else:
            cajas = [lista.getChildAtIndex(i) for i in range(lista.childCount)]
            cajas = [c for c in cajas if c is not None and c.getRole() == pyatspi.ROLE_LIST_ITEM]
            print(f"Rejilla: lista con {len(cajas)} elementos; el primero: '{cajas[0].name if cajas else ''}'")
            if len(cajas) != 24:
                falla(f"la rejilla tiene {len(cajas)} elementos de lista, no 24")
            quinto = [c.name for c in cajas if c.name.startswith("5: ")]
            esperado = "Casilla 2: " + (quinto[0][3:] if quinto else "?")
            if esperado not in [o.name for o in casillas]:
                falla(f"no hay casilla '{esperado}'")
        if "Casilla 1 vacía" not in [o.name for o in casillas]:
            falla("no hay casilla 'Casilla 1 vacía'")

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
            eventos.append((e.type, e.source.name, e.source.getRoleName(), e.detail1))

        pyatspi.Registry.registerEventListener(anotar, "object:state-changed:focused",
                                               "object:property-change:accessible-name")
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
    finally:
        proceso.terminate()
        proceso.wait(PLAZO)
        subprocess.run(["rm", "-rf", tmp], check=False)


if __name__ == "__main__":
    main()
    sys.exit(1 if fallos else 0)
