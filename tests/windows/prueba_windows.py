#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""`make test-windows` (after `make windows`): the package checked as built,
the game's tests cross-built and run under Wine, Qt's GPU probe under a Wine
trace, then the real game installed, played, listened to and uninstalled
under Wine in a private Xvfb. Ends with "N passed, N failed".
usage: prueba_windows.py; JOBS for the cross-build, MIRLAVOZ_PULSEAUDIO_RAIZ
for Debian's PulseAudio unpacked (else the one on PATH)"""
import json
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

RAIZ = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SALIDA = os.path.join(RAIZ, "build-windows")
PLAZO = 60  # seconds; a loaded machine is slow, never wrong


def cmd(*args, **kw):
    """A command's run, its output as text; never raises on a failing exit."""
    kw.setdefault("stdout", subprocess.PIPE)
    kw.setdefault("stderr", subprocess.DEVNULL)
    return subprocess.run(list(args), text=True, errors="replace", **kw)


def esperar(condicion, plazo=PLAZO, paso=0.1):
    """Polls CONDICION until it holds; False at the deadline."""
    limite = time.monotonic() + plazo
    while True:
        try:
            if condicion():
                return True
        except (OSError, ValueError, subprocess.SubprocessError):
            pass
        if time.monotonic() >= limite:
            return False
        time.sleep(paso)


class Entorno:
    """A private Xvfb, private Wine prefixes and a private PulseAudio daemon,
    all under one temporary folder, ended with it. Nothing of the person
    running the tests is read or written: Wine links the prefix's user
    folders to $HOME, and the XDG folders are private too."""

    def __init__(self):
        self.tmp = tempfile.mkdtemp(prefix="mirlavoz-wine.", dir="/tmp")
        self.procesos = []
        self.prefijos = []
        env = os.environ
        for d in ("home", "run", "cache", "config", "data"):
            os.makedirs(os.path.join(self.tmp, d))
        os.chmod(os.path.join(self.tmp, "run"), 0o700)
        env.update(HOME=self.ruta("home"), XDG_RUNTIME_DIR=self.ruta("run"), XDG_CACHE_HOME=self.ruta("cache"),
                   XDG_CONFIG_HOME=self.ruta("config"), XDG_DATA_HOME=self.ruta("data"), WINEDEBUG="-all",
                   # No Mono or Gecko prompts, and no launchers in the desktop's menus.
                   WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d",
                   # No sound server unless a test starts its own.
                   PULSE_SERVER="unix:" + self.ruta("sin-servidor"))
        for v in ("WINEPATH", "WINEARCH"):
            env.pop(v, None)

    def ruta(self, *partes):
        return os.path.join(self.tmp, *partes)

    def fondo(self, args, **kw):
        p = subprocess.Popen(args, **kw)
        self.procesos.append(p)
        return p

    def terminar(self):
        for p in self.procesos:
            if p.poll() is None:
                p.terminate()
        for prefijo in self.prefijos:
            cmd("wineserver", "-k", env=dict(os.environ, WINEPREFIX=prefijo))
        for p in self.procesos:
            try:
                p.wait(timeout=20)
            except subprocess.TimeoutExpired:
                p.kill()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def xvfb(self):
        """An X server of this run's own, its number as the X server picks it."""
        lee, escribe = os.pipe()
        self.fondo(["Xvfb", "-displayfd", str(escribe), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                   pass_fds=(escribe,), stdout=subprocess.DEVNULL, stderr=open(self.ruta("xvfb.log"), "w"))
        os.close(escribe)
        with os.fdopen(lee) as f:
            numero = f.readline().strip()
        if not numero:
            raise SystemExit("Xvfb did not start: " + open(self.ruta("xvfb.log")).read())
        os.environ["DISPLAY"] = ":" + numero

    def prefijo(self, nombre):
        """A fresh 64-bit Wine prefix, made the current one. Wine's own fonts
        are copied in (it never loads them from /usr/share/wine/fonts), and the
        fonts the game names stand in as they do on Windows: Arial and MS Sans
        Serif as Liberation Sans, Verdana as DejaVu Sans."""
        prefijo = self.ruta("prefijo-" + nombre)
        os.environ["WINEPREFIX"] = prefijo
        self.prefijos.append(prefijo)
        with open(self.ruta(f"wineboot-{nombre}.log"), "w") as log:
            if subprocess.run(["wineboot", "-i"], stdout=log, stderr=log).returncode != 0:
                raise SystemExit("wineboot failed")
        cmd("wineserver", "-w")
        fuentes = "/usr/share/wine/fonts"
        for f in os.listdir(fuentes):
            if f.endswith(".ttf"):
                shutil.copy(os.path.join(fuentes, f), os.path.join(prefijo, "drive_c/windows/Fonts"))
        claves = [("HKCU\\Software\\Wine\\Fonts\\Replacements", n, "REG_SZ", v) for n, v in
                  (("Arial", "Liberation Sans"), ("MS Sans Serif", "Liberation Sans"), ("Verdana", "DejaVu Sans"))]
        # Smoothed text, as Windows draws it (ClearType): Wine's default draws
        # unsmoothed, and small capitals lose strokes ("nstrucciones").
        claves += [("HKCU\\Control Panel\\Desktop", "FontSmoothing", "REG_SZ", "2"),
                   ("HKCU\\Control Panel\\Desktop", "FontSmoothingType", "REG_DWORD", "2")]
        for clave, nombre_valor, tipo, valor in claves:
            if cmd("wine", "reg", "add", clave, "/v", nombre_valor, "/t", tipo, "/d", valor, "/f").returncode:
                raise SystemExit("wine reg add failed")

    def ruta_windows(self, variable):
        """The Unix path of a Windows environment folder."""
        w = cmd("wine", "cmd", "/c", "echo", f"%{variable}%").stdout.replace("\r", "").strip()
        return cmd("winepath", "-u", w).stdout.strip()

    def pulse(self):
        """A private PulseAudio daemon with one null sink, kept running by a
        silent stream (an idle sink delays a new stream), its monitor recorded
        into monitor.raw as 48 kHz mono s16le. The daemon is Debian's,
        unpacked by the Makefile and never installed (an installed one starts
        in every desktop session); without it, the one on PATH."""
        carpeta = self.ruta("pulse")
        os.makedirs(carpeta, mode=0o700)
        raiz = os.environ.get("MIRLAVOZ_PULSEAUDIO_RAIZ", "")
        orden, env = ["pulseaudio"], dict(os.environ)
        if raiz and os.access(os.path.join(raiz, "usr/bin/pulseaudio"), os.X_OK):
            lib = os.path.join(raiz, "usr/lib")
            modulos = sorted(os.path.join(lib, d, "modules") for d in os.listdir(lib) if d.startswith("pulse-"))[0]
            privadas = [os.path.join(lib, d, "pulseaudio") for d in sorted(os.listdir(lib))
                        if os.path.isdir(os.path.join(lib, d, "pulseaudio"))]
            env["LD_LIBRARY_PATH"] = ":".join(privadas + [modulos])
            orden = [os.path.join(raiz, "usr/bin/pulseaudio"), "--dl-search-path=" + modulos]
        socket = os.path.join(carpeta, "native")
        self.pid_pulse = self.fondo(orden + [
            "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--realtime=no",
            "--high-priority=no", "--log-target=stderr", "--log-level=error",
            "-L", f"module-native-protocol-unix socket={socket} auth-anonymous=1",
            "-L", "module-null-sink sink_name=mirlavoz rate=48000 channels=1 channel_map=mono"],
            env=env, stderr=open(self.ruta("pulse.log"), "w")).pid
        os.environ["PULSE_SERVER"] = "unix:" + socket
        if not esperar(lambda: cmd("pactl", "info").returncode == 0):
            raise SystemExit("PulseAudio failed: " + open(self.ruta("pulse.log")).read())
        formato = ["--raw", "--format=s16le", "--rate=48000", "--channels=1"]
        self.fondo(["pacat", "-d", "mirlavoz", "--latency-msec=20"] + formato, stdin=subprocess.DEVNULL)
        self.monitor = self.ruta("monitor.raw")
        self.fondo(["parec", "-d", "mirlavoz.monitor", "--latency-msec=5"] + formato, stdout=open(self.monitor, "wb"))
        if not esperar(lambda: os.path.getsize(self.monitor) > 0):
            raise SystemExit("the null sink's monitor records nothing")

    def grabado(self):
        """Bytes recorded so far: the monitor's sample clock, 96 bytes a millisecond."""
        return os.path.getsize(self.monitor)


class Cuenta:
    def __init__(self):
        self.bien = self.mal = 0

    def __call__(self, nombre, resultado):
        if resultado:
            self.bien += 1
            print("ok      " + nombre, flush=True)
        else:
            self.mal += 1
            print("FALLO   " + nombre, flush=True)
        return resultado

    def de_script(self, args, nombre):
        """A checking script's own "ok"/"FALLO" lines, counted here."""
        salida = cmd(*args, stderr=subprocess.STDOUT).stdout
        print(salida, end="", flush=True)
        lineas = salida.splitlines()
        self.bien += sum(1 for l in lineas if l.startswith("ok "))
        self.mal += sum(1 for l in lineas if l.startswith("FALLO "))
        if not any(l.startswith("ok ") for l in lineas):
            self(nombre + " ran", False)


def paquete(c, e, carpeta, deps, version, casa_real):
    # The import check, under a Spanish locale of our own (objdump then says
    # "Nombre DLL:"): it passes on the folder and fails on a copy lacking a DLL.
    locale = e.ruta("locale")
    os.makedirs(locale)
    cmd("localedef", "-i", "es_ES", "-f", "UTF-8", os.path.join(locale, "es_ES.UTF-8"))
    espanol = dict(os.environ, LOCPATH=locale, LANG="es_ES.UTF-8")
    espanol.pop("LC_ALL", None)
    objdump = cmd("x86_64-w64-mingw32-objdump", "-p", os.path.join(carpeta, "Qt6Core.dll"), env=espanol).stdout
    c("the locale speaks Spanish", "Nombre DLL:" in objdump)
    comprobar_dlls = ["sh", "tools/windows/comprobar-dlls.sh"]
    c("import check passes on the package (es_ES)",
      subprocess.run(comprobar_dlls + [carpeta], env=espanol).returncode == 0)
    incompleta = e.ruta("incompleta")
    for falta in ("Qt6Core.dll", "Qt6Widgets.dll", "libstdc++-6.dll", "libgcc_s_seh-1.dll",
                  "libwinpthread-1.dll", "SDL2.dll", "platforms/qwindows.dll"):
        shutil.rmtree(incompleta, ignore_errors=True)
        shutil.copytree(carpeta, incompleta)
        os.remove(os.path.join(incompleta, falta))
        c(f"import check fails without {falta} (es_ES)",
          subprocess.run(comprobar_dlls + [incompleta], env=espanol, stderr=subprocess.DEVNULL).returncode != 0)
    shutil.rmtree(incompleta)

    archivos = sorted(os.path.relpath(os.path.join(d, f), carpeta) for d, _, fs in os.walk(carpeta) for f in fs)

    def sin_rutas():
        """No path of the machine that built it, in any file shipped."""
        for f in archivos:
            datos = open(os.path.join(carpeta, f), "rb").read()
            for ruta in (RAIZ, casa_real, deps):
                if ruta.encode() in datos:
                    print(f"{f} names {ruta}", file=sys.stderr)
                    return False
        return True
    c("no builder path in the package", sin_rutas())

    def solo_crlf():
        """Text files with CRLF line ends only."""
        for f in archivos:
            if f.endswith(".txt"):
                datos = open(os.path.join(carpeta, f), "rb").read()
                if datos.count(b"\n") == 0 or datos.count(b"\n") != datos.count(b"\r\n"):
                    print(f"{f}: not CRLF", file=sys.stderr)
                    return False
        return True
    c("text files have CRLF line ends", solo_crlf())
    leeme = os.path.join(carpeta, "LEEME.txt")
    c("the README ships as LEEME.txt", os.path.isfile(leeme) and os.path.getsize(leeme) > 0)
    c.de_script(["python3", "tests/windows/paquete.py", carpeta, deps, version], "package checks")
    c.de_script(["python3", "tests/windows/licencias_casos.py"], "licence check cases")


def ruta_de_wine(e, *rutas):
    return ";".join(cmd("winepath", "-w", r).stdout.strip() for r in rutas)


def pruebas_qt(c, e, deps, jobs):
    """The test executables, under Wine on the offscreen platform."""
    print("[windows] Cross-building the tests", flush=True)
    with open(e.ruta("pruebas-build.log"), "w") as log:
        construidas = subprocess.run(["nice", "cmake", "--build", os.path.join(SALIDA, "cmake"), "-j", str(jobs)],
                                     stdout=log, stderr=subprocess.STDOUT).returncode == 0
    if not construidas:
        print("".join(open(e.ruta("pruebas-build.log")).readlines()[-40:]))
        c("tests cross-build", False)
        return
    e.prefijo("pruebas")
    # The DLLs come from where they were built; Qt finds its plugins and
    # translations from the folder of Qt6Core.dll.
    env = dict(os.environ, MIRLAVOZ_TMP=e.tmp, MIRLAVOZ_PREFIJO=os.environ["WINEPREFIX"],
               WINEPATH=ruta_de_wine(e, f"{deps}/qt/bin", f"{deps}/sdl2/bin",
                                     "/usr/lib/gcc/x86_64-w64-mingw32/12-posix", "/usr/x86_64-w64-mingw32/lib"))
    cmd("wineserver", "-k")
    print("[windows] Running the tests under Wine", flush=True)
    junit = e.ruta("ctest.xml")
    # Wine serialises much inside its one server: fewer jobs than cores.
    with open(e.ruta("ctest.log"), "w") as log:
        subprocess.run(["ctest", "--test-dir", os.path.join(SALIDA, "cmake"), "--output-on-failure", "-j", "4",
                        "--output-junit", junit], env=env, stdout=log, stderr=subprocess.STDOUT)
    cmd("wineserver", "-k")
    try:
        casos = ET.parse(junit).getroot().iter("testcase")
    except (OSError, ET.ParseError):
        casos = []
    nombres = []
    for caso in casos:
        nombres.append(caso.get("name"))
        c(f"{caso.get('name')} (Wine)", caso.get("status") == "run" and caso.find("failure") is None)
    if not nombres:
        c("ctest ran", False)
    # The work folder's contract must have run here, not only on Linux.
    if "tst_carpeta" not in nombres:
        c("tst_carpeta ran under Wine", False)
    log = open(e.ruta("ctest.log"), errors="replace").read().splitlines()
    for i, linea in enumerate(log):
        if linea.startswith("FAIL!") or linea.startswith("no log"):
            print("\n".join(log[i:i + 5]))


def sonda_gpu(c, e, deps):
    """Qt's windows plugin asks Direct3D 9 for the GPU before placing an
    OpenGL window, to move it to a screen that GPU drives; any other window is
    placed without it. A program of one window of each kind, placed where it
    asks."""
    sonda = os.path.join(SALIDA, "sonda")
    print("[windows] Cross-building tests/windows/sonda", flush=True)
    with open(e.ruta("sonda-build.log"), "w") as log:
        hecha = subprocess.run([
            "cmake", "-G", "Ninja", "-S", "tests/windows/sonda", "-B", sonda,
            f"-DCMAKE_TOOLCHAIN_FILE={RAIZ}/tools/windows/mingw-w64.cmake", f"-DMIRLAVOZ_WINDOWS_DEPS={deps}",
            "-DQT_HOST_PATH=/usr", "-DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake",
            "-DCMAKE_BUILD_TYPE=Release"], stdout=log, stderr=subprocess.STDOUT).returncode == 0 and \
            subprocess.run(["cmake", "--build", sonda], stdout=log, stderr=subprocess.STDOUT).returncode == 0
    if not hecha:
        print("".join(open(e.ruta("sonda-build.log")).readlines()[-40:]))
        c("tests/windows/sonda cross-builds", False)
        return
    e.prefijo("sonda")
    env = dict(os.environ, WINEDEBUG="trace+d3d9", WINEPATH=ruta_de_wine(
        e, f"{deps}/qt/bin", "/usr/lib/gcc/x86_64-w64-mingw32/12-posix", "/usr/x86_64-w64-mingw32/lib"))
    for tipo, veces in (("raster", 0), ("opengl", 1)):
        r = cmd("wine", os.path.join(sonda, "sonda-gpu.exe"), tipo, env=env, stderr=subprocess.PIPE)
        # Wine's d3d9 traces each call once with its argument.
        llamadas = r.stderr.count("trace:d3d9:Direct3DCreate9 sdk_version")
        c(f"{tipo} window: Direct3DCreate9 called {veces} times", llamadas == veces)
        c(f"{tipo} window placed where it asked",
          f"{tipo} 100 80 320 200" in r.stdout.replace("\r", "").splitlines())
    cmd("wineserver", "-k")


class Juego:
    """The installed game under Wine: its window, and the origin of its client
    area (515 x 542 logical pixels under the menu bar), whatever frame Wine
    draws around it."""

    def __init__(self, e, destino):
        self.e = e
        self.destino = destino
        self.proceso = None

    def arrancar(self, winedebug="-all"):
        log = open(self.e.ruta("juego.log"), "w")
        self.proceso = self.e.fondo(["wine", "./mirlavoz-doblaje.exe"], cwd=self.destino, stdout=log,
                                    stderr=subprocess.STDOUT, env=dict(os.environ, WINEDEBUG=winedebug))
        self.ventana = ventana("^Mirlavoz Doblaje$", plazo=PLAZO)
        if not self.ventana:
            return False
        g = dict(l.split("=", 1) for l in cmd("xdotool", "getwindowgeometry", "--shell", self.ventana)
                 .stdout.split())
        self.x, self.y, self.ancho, self.alto = (int(g[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        borde = (self.ancho - 515) // 2
        self.ox = self.x + borde
        self.oy = self.y + self.alto - borde - 542
        return True

    def cerrar(self):
        cmd("timeout", "20", "xdotool", "windowfocus", "--sync", self.ventana, "key", "alt+F4")
        if esperar(lambda: self.proceso.poll() is not None, 30):
            return True
        self.proceso.kill()
        cmd("wineserver", "-k")
        return False

    def casilla_png(self, destino):
        """Slot 0 of the dubber panel, from a screenshot."""
        pantalla = self.e.ruta("pantalla.png")
        return cmd("import", "-window", "root", pantalla).returncode == 0 and cmd(
            "convert", pantalla, "-crop", f"79x79+{self.ox + 8}+{self.oy + 56}", "+repage", destino).returncode == 0

    def casilla_distinta_de(self, referencia):
        """None when no screenshot could be taken, else whether slot 0 differs."""
        ahora = self.e.ruta("ahora.png")
        if not self.casilla_png(ahora):
            return None
        r = cmd("compare", "-metric", "AE", "-fuzz", "2%", ahora, referencia, "null:", stderr=subprocess.STDOUT)
        return r.stdout.split()[0] != "0"

    def pintada(self):
        """The window is painted: the slot's frame is no longer the screen's black."""
        antes = self.e.ruta("antes.png")
        return self.casilla_png(antes) and cmd(
            "convert", antes, "-format", "%[fx:maxima.r+maxima.g+maxima.b]", "info:").stdout.strip() != "0"


def ventana(nombre, plazo):
    r = cmd("timeout", str(plazo), "xdotool", "search", "--sync", "--onlyvisible", "--name", nombre)
    return (r.stdout.split() or [""])[0]


def visibles(nombre):
    return cmd("xdotool", "search", "--onlyvisible", "--name", nombre).stdout.split()


def wine_rc(*args, **kw):
    return subprocess.run(["wine", *args], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw).returncode


def mismos_archivos(carpeta, destino):
    """Every file of the portable folder, byte for byte, and nothing else but
    the uninstaller."""
    if not os.path.isdir(destino):
        return False

    def lista(raiz):
        return sorted(os.path.relpath(os.path.join(d, f), raiz) for d, _, fs in os.walk(raiz) for f in fs)
    esperados, instalados = lista(carpeta), lista(destino)
    if "uninstall.exe" not in instalados:
        return False
    instalados.remove("uninstall.exe")
    if esperados != instalados:
        print("installed files differ:", sorted(set(esperados) ^ set(instalados)), file=sys.stderr)
        return False
    for f in esperados:
        if open(os.path.join(carpeta, f), "rb").read() != open(os.path.join(destino, f), "rb").read():
            print("differs: " + f, file=sys.stderr)
            return False
    return True


def registro(clave, valor, contiene):
    r = cmd("wine", "reg", "query", clave, "/v", valor)
    return r.returncode == 0 and contiene in r.stdout.replace("\r", "")


def desinstalar(e, clave):
    """As "Add or remove programs" does: the registered quiet command line.
    The uninstaller copies itself away and returns at once: wait for Wine to
    end. reg query prints in the console's code page ("ñ" as one byte of
    CP850); an export is UTF-16, with backslashes and quotes escaped."""
    exportada = e.ruta("clave.reg")
    if os.path.exists(exportada):
        os.remove(exportada)
    if wine_rc("reg", "export", clave, cmd("winepath", "-w", exportada).stdout.strip(), "/y"):
        return False
    texto = open(exportada, "rb").read().decode("utf-16-le", errors="replace").replace("\r", "")
    m = re.search(r'^"QuietUninstallString"="(.*)"$', texto, re.M)
    if not m:
        return False
    orden = m.group(1).replace('\\"', '"').replace("\\\\", "\\")
    wine_rc(*shlex.split(orden))
    cmd("timeout", "60", "wineserver", "-w")
    return True


def juego_instalado(c, e, carpeta, instalador, proyecto):
    e.prefijo("juego")
    e.pulse()
    # What the end of the run stops is the daemon itself, not a shell around it.
    try:
        comm = open(f"/proc/{e.pid_pulse}/comm").read().strip()
    except OSError:
        comm = ""
    c("the PulseAudio pid kept is the daemon's", comm == "pulseaudio")
    local = e.ruta_windows("LOCALAPPDATA")
    destino = os.path.join(local, "Programs/Mirlavoz Doblaje")
    datos = os.path.join(local, "Mirlavoz")
    partida = os.path.join(datos, "Mirlavoz_Doblaje_1.ini")
    menu = os.path.join(e.ruta_windows("APPDATA"), "Microsoft/Windows/Start Menu/Programs/Mirlavoz Doblaje.lnk")
    clave = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\MirlavozDoblaje"

    c("installer /S exits 0", wine_rc(instalador, "/S") == 0)
    c("installed files are the portable folder's", mismos_archivos(carpeta, destino))
    c("Start-menu entry", os.path.isfile(menu))
    c("Add or remove programs: name", registro(clave, "DisplayName", "Mirlavoz Doblaje"))
    c("Add or remove programs: uninstaller", registro(clave, "UninstallString", 'uninstall.exe" /CurrentUser'))
    c("Add or remove programs: icon", registro(clave, "DisplayIcon", 'mirlavoz-doblaje.exe",0'))
    c("Add or remove programs: about link", registro(clave, "URLInfoAbout", proyecto["web_autor"]))
    c("Add or remove programs: help link", registro(clave, "HelpLink", proyecto["repositorio"]))

    # An install of the other kind is refused while this one stands: no
    # second entry, no second folder.
    c("all-users install over a per-user one is refused", wine_rc(instalador, "/S", "/AllUsers") == 2)
    c("refused install leaves Program Files alone",
      not os.path.exists(os.path.join(e.ruta_windows("ProgramW6432"), "Mirlavoz Doblaje")))

    j = Juego(e, destino)
    # The first start under a trace of Direct3D 9: the game's window is a
    # raster one, placed without asking for the GPU.
    c("game starts from the installed folder", j.arrancar(winedebug="trace+d3d9"))
    if not j.ventana:
        return
    shutil.copy(e.ruta("juego.log"), os.path.join(SALIDA, "wine-traza-d3d9.txt"))
    # Placed as the game places itself, without the GPU's say: centred across
    # the one screen (1024 x 768) and wholly on it.
    c("game window centred across the screen and wholly on it",
      abs(j.x + j.ancho // 2 - 512) <= 1 and j.x >= 0 and j.y >= 0 and j.x + j.ancho <= 1024
      and j.y + j.alto <= 768)
    c("game start: Direct3DCreate9 called 0 times", "Direct3DCreate9" not in open(e.ruta("juego.log")).read())
    cmd("import", "-window", "root", os.path.join(SALIDA, "wine-inicio.png"))
    # No saved game yet: the instructions open over the game; Esc closes them.
    ayuda = ventana("^Instrucciones$", plazo=30)
    c("first start opens the instructions", bool(ayuda))
    if ayuda:
        cmd("timeout", "20", "xdotool", "windowfocus", "--sync", ayuda, "key", "Escape")
    c("instructions close", esperar(lambda: not visibles("^Instrucciones$"), 30))
    c("window painted", esperar(j.pintada, 30))
    vacia = e.ruta("vacia.png")
    shutil.copy(e.ruta("antes.png"), vacia)

    # A real drag: the first photo of the grid (character 1) onto slot 0 of dubber 1.
    cmd("xdotool", "mousemove", "--sync", str(j.ox + 47), str(j.oy + 195), "mousedown", "1")
    for paso in range(1, 11):
        cmd("xdotool", "mousemove", "--sync", str(j.ox + 47), str(j.oy + 195 - paso * 10))
    cmd("xdotool", "mouseup", "1")
    esperada = subprocess.run(["python3", "tests/windows/partida_esperada.py", "src/game/catalogo.txt", "1", "0", "1"],
                              stdout=subprocess.PIPE).stdout
    c("saved game appears in %LOCALAPPDATA%\\Mirlavoz", esperar(lambda: os.path.getsize(partida) > 0, 30))
    c("saved game has the move, byte for byte",
      esperar(lambda: open(partida, "rb").read() == esperada, 10))
    c("slot shows the dropped photo", esperar(lambda: j.casilla_distinta_de(vacia), 30))
    puesta = e.ruta("puesta.png")
    shutil.copy(e.ruta("ahora.png"), puesta)
    cmd("import", "-window", "root", os.path.join(SALIDA, "wine-jugada.png"))

    # The launcher clicked again and again while the game runs: eight later
    # starts at once each get their own answer and end at once with 0, and
    # the running window stays the only one.
    otras = [e.fondo(["timeout", "60", "wine", "./mirlavoz-doblaje.exe"], cwd=destino,
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) for _ in range(8)]
    c("eight later starts at once all end", esperar(lambda: all(p.poll() is not None for p in otras), 90))
    for i, p in enumerate(otras, 1):
        c(f"later start {i} ends with 0", p.poll() == 0)
    c("still one game window", len(visibles("^Mirlavoz Doblaje$")) == 1)
    c("no call or answer left in the data folder",
      not any("aviso" in f or "respuesta" in f for f in os.listdir(datos)))
    # The lock beside the saved game: Qt's lock file, a few lines while the
    # game runs (its pid first), gone once it closes.
    cerrojo = os.path.join(datos, "Mirlavoz_Doblaje_1.lock")
    try:
        primera = open(cerrojo, "rb").readline().decode(errors="replace").strip()
    except OSError:
        primera = ""
    c("lock file holds a pid while the game runs", primera.isdigit())
    c("game closes", j.cerrar())
    c("lock file goes when the game closes", not os.path.exists(cerrojo))

    # Restarted, the game restores the move: the slot looks as it did.
    c("game starts again", j.arrancar())
    if not j.ventana:
        return
    c("move restored on restart", esperar(lambda: j.casilla_distinta_de(puesta) is False, 30))
    c("no instructions when a game was restored", not visibles("^Instrucciones$"))

    # "Escuchar ..." right after start-up: dubber 1's clip, heard whole.
    desde = e.grabado()
    cmd("xdotool", "mousemove", "--sync", str(j.ox + 469), str(j.oy + 49), "click", "1")
    clip = os.path.join(RAIZ, "assets/clips/101.wav")
    largo_ms = int(float(cmd("soxi", "-D", clip).stdout) * 1000 + 2000)
    esperar(lambda: e.grabado() >= desde + largo_ms * 96, 60)
    oido = cmd("python3", "tests/windows/oir.py", e.monitor, str(desde), clip).stdout.split()
    retardo, oidos, del_clip = (float(v) for v in (oido + ["-1", "0", "0"])[:3])
    print(f"        press to first sound {retardo:g} ms; heard {oidos:g} ms of the clip's {del_clip:g} ms")
    # Whole: nothing of the clip's own sound lost (resampling and the floor
    # blur its ends by a few milliseconds), and not stretched by gaps or a
    # second play.
    c("first press after start-up heard whole", retardo >= 0 and del_clip - 20 <= oidos <= del_clip + 100)
    shutil.copy(e.monitor, os.path.join(SALIDA, "wine-monitor.raw"))
    cmd("import", "-window", "root", os.path.join(SALIDA, "wine-escuchar.png"))
    # Installing over the running game asks to close it first; silently, it stops.
    c("install over the running game stops", wine_rc(instalador, "/S") == 3)
    c("the running game's files are left as they were", mismos_archivos(carpeta, destino))
    final = open(partida, "rb").read()
    c("game closes again", j.cerrar())

    desinstalar(e, clave)
    c("uninstall removes the installed folder", not os.path.exists(destino))
    c("uninstall removes the Start-menu entry", not os.path.exists(menu))
    c("uninstall removes the Add or remove programs entry", wine_rc("reg", "query", clave) != 0)
    c("uninstall leaves the saved game as it was", open(partida, "rb").read() == final)

    carpetas_elegidas(c, e, instalador, clave)

    # For all users: Program Files, HKLM, and the same clean uninstall.
    wine_rc(instalador, "/S", "/AllUsers")
    todos = os.path.join(e.ruta_windows("ProgramW6432"), "Mirlavoz Doblaje")
    clave_todos = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\MirlavozDoblaje"
    c("all users: installed in Program Files", os.path.isfile(os.path.join(todos, "mirlavoz-doblaje.exe")))
    c("all users: HKLM entry", registro(clave_todos, "UninstallString", "AllUsers"))
    c("all users: common Start-menu entry", os.path.isfile(os.path.join(
        e.ruta_windows("ProgramData"), "Microsoft/Windows/Start Menu/Programs/Mirlavoz Doblaje.lnk")))
    desinstalar(e, clave_todos)
    c("all users: uninstall removes the folder", not os.path.exists(todos))


def carpetas_elegidas(c, e, instalador, clave):
    """A folder of the player's choosing, under folders the install makes:
    its uninstall removes those again when nothing else is in them, and never
    a folder that was there before. Each case: the folder given under C:\\, a
    file there before, a file the player adds after installing, a file that
    must be left, a folder that must go."""
    unidad_c = cmd("winepath", "-u", "C:\\").stdout.strip()
    instalador_w = cmd("winepath", "-w", instalador).stdout.strip()
    # "ñ" goes to and from Wine as UTF-8.
    antes_lc = os.environ.get("LC_ALL")
    os.environ["LC_ALL"] = "C.UTF-8"
    casos = [("Juegos de Niños\\Mirlavoz Doblaje", None, None, None, None),
             ("Mis juegos\\Nuevos\\Mirlavoz Doblaje", "Mis juegos/otro.txt", None, "Mis juegos/otro.txt",
              "Mis juegos/Nuevos"),
             ("Juegos2\\Mirlavoz Doblaje", None, "Juegos2/notas.txt", "Juegos2/notas.txt", None)]
    for carpeta_w, antes, despues, quedan, fuera in casos:
        carpeta_u = os.path.join(unidad_c, carpeta_w.replace("\\", "/"))
        primera = carpeta_w.split("\\")[0]
        if antes:
            os.makedirs(os.path.dirname(os.path.join(unidad_c, antes)), exist_ok=True)
            open(os.path.join(unidad_c, antes), "w").write("antes\n")
        # /D= must come last and unquoted: through cmd.
        wine_rc("cmd", "/c", f"{instalador_w} /S /D=C:\\{carpeta_w}")
        c(f"install into C:\\{carpeta_w}", os.path.isfile(os.path.join(carpeta_u, "mirlavoz-doblaje.exe")))
        if despues:
            open(os.path.join(unidad_c, despues), "w").write("después\n")
        desinstalar(e, clave)
        c(f"uninstall from C:\\{carpeta_w} removes its folder", not os.path.exists(carpeta_u))
        if quedan:
            c(f"uninstall from C:\\{carpeta_w} leaves {quedan}", os.path.isfile(os.path.join(unidad_c, quedan)))
        else:
            c(f"uninstall from C:\\{carpeta_w} removes the folders it made",
              not os.path.exists(os.path.join(unidad_c, primera)))
        if fuera:
            c(f"uninstall from C:\\{carpeta_w} removes {fuera}", not os.path.exists(os.path.join(unidad_c, fuera)))
        shutil.rmtree(os.path.join(unidad_c, primera), ignore_errors=True)
    if antes_lc is None:
        del os.environ["LC_ALL"]
    else:
        os.environ["LC_ALL"] = antes_lc


def main():
    os.chdir(RAIZ)
    # Before the environment points the XDG folders elsewhere: Qt and SDL2
    # are in the cache of whoever runs the tests.
    deps = cmd("sh", "tools/windows/build-deps.sh").stdout.strip()
    if not deps or not os.path.isfile(os.path.join(deps, ".completo")):
        raise SystemExit("run make windows first")
    # The builder's own home, which nothing shipped may name.
    casa_real = os.environ["HOME"]
    with open(os.path.join(SALIDA, "cmake", "proyecto-windows.json"), encoding="utf-8") as f:
        proyecto = json.load(f)
    version = proyecto["version"]
    carpeta = os.path.join(SALIDA, f"mirlavoz-doblaje-{version}")
    instalador = os.path.join(SALIDA, f"mirlavoz-doblaje-{version}-setup.exe")
    jobs = int(os.environ.get("JOBS", "8"))

    e = Entorno()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(130))
    c = Cuenta()
    try:
        e.xvfb()
        paquete(c, e, carpeta, deps, version, casa_real)
        pruebas_qt(c, e, deps, jobs)
        sonda_gpu(c, e, deps)
        juego_instalado(c, e, carpeta, instalador, proyecto)
    except KeyboardInterrupt:
        sys.exit(130)
    finally:
        e.terminar()
    print(f"{c.bien} passed, {c.mal} failed")
    sys.exit(0 if c.mal == 0 else 1)


if __name__ == "__main__":
    main()
