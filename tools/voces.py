#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Synthesises the 40 voice clips and the two jingles into assets/clips/.

Dubber d's clip (100 + d) says one line per character it voices, taken from
tools/pistas.txt, in the dubber's own base voice (tools/voces.txt) shaded for
each character (matiz), in a fixed shuffled order with short pauses.
Deterministic: espeak-ng has no randomness, sox runs repeatable (-R) and the
order comes from a seeded shuffle.

    voces.py [carpeta] [--listado]   (--listado: when each line starts and ends)
"""
import os
import random
import re
import subprocess
import sys
import tempfile
import wave
from concurrent.futures import ThreadPoolExecutor

import catalogo

AQUI = os.path.dirname(os.path.abspath(__file__))
RAIZ = os.path.dirname(AQUI)
TASA = 16000       # a recogniser hears 16 kHz far better than 8 kHz
PAUSA = 0.40         # between two lines
COLA = 0.10          # after the last line
PISO = 30            # lowest espeak "pitch" base a shading may reach, Hz
# espeak's Klatt synthesiser: clearer consonants than its default one, which a
# recogniser hears far better.
SINTESIS = "klatt 6\n"
RAPIDEZ_MAXIMA = 1.10  # the most a clip may speed its voice up by
HOLGURA = 3          # words a minute a clip may miss its voice's pace by
SUJECION = 0.8       # semitones a line's median pitch may stray from its clip's
SOX = ["sox", "-R", "-V1"]
MUESTRAS = ["-e", "signed-integer", "-b", "16"]  # each line normalised below full scale, so no clipping
# espeak's pause after a "." or "!" inside a line would rival the pause between
# lines: hold every inner silence to 0.22 s (espeak's silence is digital zero).
PAUSAS_DENTRO = ["silence", "-l", "1", "0.02", "0.1%", "-1", "0.22", "0.1%"]
# Trims silence at both ends so each line starts and stops on its voice.
RECORTE = ["silence", "1", "0.02", "0.5%", "reverse", "silence", "1", "0.02", "0.5%", "reverse"]

# Shading per character type: semitones, melody width (x the base voice's),
# speed factor, level in dB, extra variant lines, sox effects (at 22050 Hz).
# A dubber keeps its own voice in every part: a shading leaves its pitch and
# formants where they are and plays with pace, loudness and melody; effects
# stay light, so that a speech recogniser still hears every word
# (tools/oir.py checks it).
MATICES = {
    "neutro":  (0.0, 1.00, 1.00, 0, "", []),
    "solemne": (0.0, 0.90, 0.92, 0, "", []),
    "vivo":    (0.0, 1.35, 1.04, 0, "", []),
    "agudo":   (0.0, 1.25, 1.00, 0, "", []),
    "grave":   (0.0, 0.85, 0.95, 0, "", []),
    # Slow and a little softer. espeak's flutter and a wobble in loudness made
    # an old voice, but the recogniser lost its words.
    "anciano": (0.0, 1.00, 0.90, -1, "", []),
    # Reverb and echo cost the words too: an echoing voice is just slower.
    "eco":     (0.0, 1.00, 0.95, 0, "", []),
    # Flat melody: a machine's voice, every word kept.
    "robot":   (0.0, 0.00, 0.95, 0, "flutter 0\n", []),
    # Soft and narrow rather than whispered (a recogniser loses espeak's whisper).
    "susurro": (0.0, 0.80, 0.95, -3, "", []),
    # A handset: the telephone band, no distortion.
    "radio":   (0.0, 1.10, 1.00, 0, "", ["sinc", "300-3400"]),
}

# A voice's colour beyond its size: strength (height %) and bandwidth (width %)
# of formants 0-8, and espeak's tone curve for voiced sounds.
COLORES = {
    "llana":     ((100,) * 9, (100,) * 9, ""),
    "oscura":    ((100, 120, 105, 75, 55, 45, 100, 60, 60), (110,) * 9, "tone 600 220 1200 150 2000 80\n"),
    "brillante": ((100, 85, 100, 125, 140, 140, 120, 130, 130), (90,) * 9, "tone 600 140 1200 150 2000 160\n"),
    "velada":    ((100, 100, 95, 90, 85, 80, 80, 60, 60), (125,) * 9, "breath 12 12 10 8 4 2\n"),
    "nasal":     ((160, 100, 110, 110, 100, 100, 100, 100, 100), (65,) * 9, ""),
}


# espeak's Klatt synthesiser leaves formant strengths and tone aside: the
# colour also goes on as a treble shelf, so that it is heard (dB at 1.5 kHz).
REALCE = {"oscura": -8, "velada": -3, "llana": 0, "nasal": 2, "brillante": 7}


def leer_filas(ruta):
    """Non-comment, non-blank lines split at '|'."""
    with open(ruta, encoding="utf-8") as f:
        for linea in f:
            linea = linea.strip()
            if linea and not linea.startswith("#"):
                yield [c.strip() for c in linea.split("|")]


def leer_voces(ruta=os.path.join(AQUI, "voces.txt")):
    """id -> dict(tono=(base, tope) Hz, formantes=%, color, velocidad=words a minute, timbre=variant lines)."""
    voces = {}
    for campos in leer_filas(ruta):
        id_, tono, formantes, color, velocidad, timbre = campos
        if color not in COLORES:
            raise SystemExit(f"voces.txt: voz {id_}: color desconocido «{color}»")
        base, tope = (int(v) for v in tono.split())
        voces[int(id_)] = {"tono": (base, tope), "formantes": int(formantes), "color": color,
                           "velocidad": int(velocidad),
                           "timbre": "".join(t.strip() + "\n" for t in timbre.split(";") if t.strip())}
    return voces


def leer_pistas(ruta=os.path.join(AQUI, "pistas.txt")):
    """foto -> (matiz, frase)."""
    pistas = {}
    for campos in leer_filas(ruta):
        foto, matiz, _rasgos, _enlace, frase = campos
        if matiz not in MATICES:
            raise SystemExit(f"pistas.txt: foto {foto}: matiz desconocido «{matiz}»")
        pistas[int(foto)] = (matiz, frase)
    return pistas


def leer_repartos():
    """dubber -> its photo numbers, from the catalogue's data file."""
    return dict(enumerate(catalogo.leer().soluciones(), 1))


def orden(d, fotos):
    """The lines' order in the clip: shuffled, seeded by the dubber, never the photo order."""
    fotos = sorted(fotos)
    azar = random.Random(d)
    r = list(fotos)
    while r == fotos and len(r) > 1:
        azar.shuffle(r)
    return r


def palabras(frase):
    """Words as the content test counts them: runs of letters or digits."""
    return len(re.findall(r"[^\W_]+", frase))


def variante(voz, matiz, nombre, ajuste=0.0):
    """espeak-ng variant file text: the base voice with a character's shading,
    its pitch moved by ajuste semitones."""
    semitonos, ancho, _vel, _nivel, extra, _efectos = MATICES[matiz]
    semitonos += ajuste
    base, tope = voz["tono"]
    # Keep the voice's middle (about base + 0.8 of its span) where the shading puts it,
    # and scale the span for a wider or flatter melody.
    medio = (base + 0.8 * (tope - base)) * 2 ** (semitonos / 12)
    razon = 1 + (tope / base - 1) * ancho
    nueva_base = medio / (1 + 0.8 * (razon - 1))
    nuevo_tope = nueva_base * razon if ancho > 0 else nueva_base * 1.03
    if nueva_base < PISO:  # espeak's floor sits ~9 Hz under it: keep final falls voiced
        nueva_base = PISO
        nuevo_tope = PISO + (medio - PISO) / 0.8
    f = voz["formantes"]
    alturas, anchos, curva = COLORES[voz["color"]]
    formantes = "".join(f"formant {i} {f} {alturas[i]} {anchos[i]}\n" for i in range(9))
    return (f"language variant\nname {nombre}\n"
            f"{SINTESIS}pitch {round(nueva_base)} {round(nuevo_tope)}\n{formantes}{curva}{voz['timbre']}{extra}")


class Espeak:
    """A private espeak-ng data folder: the system's data by links, plus our variants."""

    def __init__(self, tmp):
        salida = subprocess.run(["espeak-ng", "--version"], capture_output=True, text=True, check=True).stdout
        sistema = re.search(r"Data at:\s*(\S+)", salida).group(1)
        self.raiz = tmp
        datos = os.path.join(tmp, "espeak-ng-data")
        os.makedirs(os.path.join(datos, "voices", "!v"))
        for nombre in os.listdir(sistema):
            if nombre != "voices":
                os.symlink(os.path.join(sistema, nombre), os.path.join(datos, nombre))
        self.variantes = os.path.join(datos, "voices", "!v")

    def decir(self, texto, voz, matiz, velocidad, salida, nombre, ajuste=0.0):
        ruta = os.path.join(self.variantes, nombre)
        with open(ruta, "w", encoding="utf-8") as f:
            f.write(variante(voz, matiz, nombre, ajuste))
        # The line goes in on stdin, so no line can pass for an option.
        subprocess.run(["espeak-ng", f"--path={self.raiz}", "-v", f"es+{nombre}", "-s", str(velocidad),
                        "-w", salida, "--stdin"], input=texto.encode("utf-8"), check=True)
        # espeak-ng stops finding variants once its folder holds a couple of
        # hundred: only the lines being spoken keep theirs.
        os.remove(ruta)


def linea_a(espeak, tmp, voz, matiz, frase, ritmo, salida, nombre, ajuste=0.0):
    """One line in the dubber's shaded voice: 16-bit WAV at TASA, trimmed."""
    _st, _ancho, factor, nivel, _extra, efectos = MATICES[matiz]
    crudo = os.path.join(tmp, nombre + ".crudo.wav")
    espeak.decir(frase, voz, matiz, max(80, round(voz["velocidad"] * factor * ritmo)), crudo, nombre, ajuste)
    realce = ["treble", str(REALCE[voz["color"]]), "1500"] if REALCE[voz["color"]] else []
    subprocess.run(SOX + [crudo, "-c", "1", "-r", str(TASA), *MUESTRAS, salida, *PAUSAS_DENTRO, *realce, *efectos, *RECORTE,
                          "rate", str(TASA), "gain", "-n", str(-3 + nivel)], check=True)
    os.remove(crudo)


def arrancar(ruta, umbral=0.04, margen=0.05):
    """Drops all but margen seconds before the first sample over umbral of full scale:
    a soft "s" must not hold back a clip's first word."""
    with wave.open(ruta) as w:
        params, datos = w.getparams(), w.readframes(w.getnframes())
    muestras = memoryview(datos).cast("h")
    limite = int(umbral * 32768)
    primera = next((i for i, v in enumerate(muestras) if abs(v) >= limite), 0)
    desde = max(0, primera - int(margen * TASA))
    if desde:
        with wave.open(ruta, "wb") as w:
            w.setparams(params)
            w.writeframes(datos[2 * desde:])


def recorta(ruta):
    """True when a sample of the file, decoded, sits at full scale."""
    from escuchar import sox_crudo
    crudo = sox_crudo(ruta, "-e", "signed-integer", "-b", "16", "-c", "1")
    return any(v in (32767, -32768) for v in memoryview(crudo).cast("h"))


def duracion(ruta):
    with wave.open(ruta) as w:
        return w.getnframes() / w.getframerate()


def clips(carpeta, voces, guiones, tmp, ajustar=True, hilos=min(4, os.cpu_count() or 1)):
    """guiones: d -> [(clave, matiz, frase)] in order. Writes carpeta/(100 + d).wav and
    returns d -> ([(clave, matiz, frase, inicio, fin)], speed factor). With ajustar,
    each clip's speed is nudged until it says its voice's words a minute, give or take."""
    espeak = Espeak(os.path.join(tmp, "datos"))
    pausa = os.path.join(tmp, "pausa.wav")
    subprocess.run(SOX + ["-n", "-c", "1", "-r", str(TASA), *MUESTRAS, pausa, "trim", "0", str(PAUSA)], check=True)

    # The pitch tracker of the listening checks (numpy), loaded here, before any thread.
    from escuchar import oido, pista_f0

    def tono(ruta):
        """Median F0 of a line in semitones, None if too little of it is voiced."""
        import numpy as np
        f0, _, _ = pista_f0(oido(ruta))
        f0 = f0[~np.isnan(f0)]
        return float(12 * np.log2(np.median(f0))) if len(f0) >= 20 else None

    def clip(d):
        ritmo = 1.0
        cuantas = sum(palabras(frase) for _c, _m, frase in guiones[d])
        ajustes = [0.0] * len(guiones[d])

        def pasada(ritmo):
            partes, listado, t = [], [], 0.0
            for i, (clave, matiz, frase) in enumerate(guiones[d]):
                ruta = os.path.join(tmp, f"l{d:02d}-{i}.wav")
                linea_a(espeak, tmp, voces[d], matiz, frase, ritmo, ruta, f"d{d:02d}-{i}", ajustes[i])
                if not i:
                    arrancar(ruta)
                if i:
                    partes.append(pausa)
                    t += PAUSA
                dur = duracion(ruta)
                listado.append((clave, matiz, frase, t, t + dur))
                partes.append(ruta)
                t += dur
            return partes, listado, t

        for vuelta in range(4):
            partes, listado, t = pasada(ritmo)
            ppm = cuantas * 60 / (t + COLA)
            objetivo = voces[d]["velocidad"]
            # The last round's speed is the one rendered: no new factor after it.
            if not ajustar or abs(ppm - objetivo) <= HOLGURA or vuelta == 3:
                break
            # Pauses do not scale with espeak's speed, so aim a little past the goal.
            # Never much faster than the voice's own speed: slow is heard, rushed is not.
            nuevo = min(RAPIDEZ_MAXIMA, max(0.7, ritmo * (objetivo / ppm) ** 1.15))
            if nuevo == ritmo:
                break
            ritmo = nuevo
        # One voice in every line: espeak lifts an exclamation or a question well
        # above the voice's own pitch, so a line that strays from the clip's
        # median by more than SUJECION is said again, moved back onto it.
        tonos = [tono(ruta) for ruta in partes[::2]]
        medidos = sorted(x for x in tonos if x is not None)
        if medidos:
            centro = medidos[len(medidos) // 2] if len(medidos) % 2 else sum(medidos[len(medidos) // 2 - 1:][:2]) / 2
            for i, x in enumerate(tonos):
                if x is not None and abs(x - centro) > SUJECION:
                    ajustes[i] = centro - x
            if any(ajustes):
                partes, listado, t = pasada(ritmo)
        # Microsoft ADPCM: 4 bits a sample, so 16 kHz takes the room 8-bit 8 kHz
        # took, and SDL reads it as it is. Its steps overshoot a sharp attack:
        # a clip that would touch full scale is made a little softer.
        destino = os.path.join(carpeta, f"{d + 100}.wav")
        for nivel in (-3.0, -3.5, -4.0, -4.5, -5.0, -6.0):
            subprocess.run(SOX + partes + ["-c", "1", "-r", str(TASA), "-e", "ms-adpcm", destino,
                                           "gain", "-n", str(nivel), "pad", "0", str(COLA)], check=True)
            if not recorta(destino):
                break
        return d, (listado, ritmo)

    with ThreadPoolExecutor(hilos) as grupo:
        return dict(grupo.map(clip, sorted(guiones)))


def guiones(pistas, repartos):
    """d -> its lines in clip order, as (foto, matiz, frase)."""
    r = {}
    for d, fotos in sorted(repartos.items()):
        faltan = [n for n in fotos if n not in pistas]
        if faltan:
            raise SystemExit(f"pistas.txt: falta la frase de la foto {faltan[0]} (doblador {d})")
        r[d] = [(n, *pistas[n]) for n in orden(d, fotos)]
    return r


def jingles(carpeta, tmp):
    """The two jingles, with the same sox steps as ever, so their bytes never change."""
    def sox(*args):
        subprocess.run(SOX + [str(a) for a in args], check=True)
    j = lambda nombre: os.path.join(tmp, nombre)
    # 141: a bright rising arpeggio for a completed dubber, 0.65 s at 11025 Hz.
    for n, f in enumerate((1046.5, 1318.5, 1568.0)):
        sox("-r", 11025, "-c", 2, "-n", "-c", 1, j(f"a{n}.wav"), "synth", 0.09, "square", f, "sine", f,
            "remix", "-", "fade", 0, 0.09, 0.03)
    sox("-r", 11025, "-c", 3, "-n", "-c", 1, j("a3.wav"), "synth", 0.38, "square", 2093, "sine", 1568,
        "sine", 2637, "remix", "-", "fade", 0, 0.38, 0.3)
    sox(*[j(f"a{n}.wav") for n in range(4)], "-r", 11025, "-c", 1, "-b", 8, "-e", "unsigned-integer",
        os.path.join(carpeta, "141.wav"), "lowpass", 4000, "gain", "-n", -3, "trim", 0, 0.65)
    # 142: a fanfare for the whole game, 1.4 s at 8000 Hz.
    for n, f in enumerate(("392.0", "523.25", "659.25", "523.25", "659.25")):
        sox("-r", 8000, "-c", 2, "-n", "-c", 1, j(f"b{n}.wav"), "synth", 0.13, "sawtooth", f, "square", f,
            "remix", "-", "fade", 0.005, 0.13, 0.03)
    sox("-r", 8000, "-c", 4, "-n", "-c", 1, j("b5.wav"), "synth", 0.75, "sawtooth", 523.25, "sawtooth", 659.25,
        "sawtooth", 783.99, "square", 1046.5, "remix", "-", "tremolo", 6, 20, "fade", 0.01, 0.75, 0.35)
    sox(*[j(f"b{n}.wav") for n in range(6)], "-r", 8000, "-c", 1, "-b", 8, "-e", "unsigned-integer",
        os.path.join(carpeta, "142.wav"), "lowpass", 3000, "gain", "-n", -3, "trim", 0, 1.4)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    carpeta = args[0] if args else os.path.join(RAIZ, "assets", "clips")
    os.makedirs(carpeta, exist_ok=True)
    voces, pistas, repartos = leer_voces(), leer_pistas(), leer_repartos()
    with tempfile.TemporaryDirectory() as tmp:
        listados = clips(carpeta, voces, guiones(pistas, repartos), tmp)
        jingles(carpeta, tmp)
    for d, (listado, ritmo) in sorted(listados.items()):
        total = listado[-1][4] + COLA
        n_pal = sum(palabras(fr) for _n, _m, fr, _a, _b in listado)
        print(f"{d + 100}.wav: {len(listado)} frases, {total:.2f} s, {n_pal * 60 / total:.0f} palabras/min, "
              f"velocidad x{ritmo:.2f}")
        if "--listado" in sys.argv:
            for n, matiz, frase, a, b in listado:
                print(f"    {a:5.2f}-{b:5.2f}  foto {n:3d}  {matiz:8s} {frase}")


if __name__ == "__main__":
    main()
