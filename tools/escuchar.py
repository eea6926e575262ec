#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Listens to the clips as far as a machine can.

1. Every base voice (voces.txt, no shading) says one common sentence; per voice:
   median F0, a formant scale relative to the others, tempo, and whether it is
   whispered, and per pair the time-aligned cepstral distance (MFCC + DTW).
   Shown for reference: what counts is how the clips sound (4).
2. The clips made afresh from voces.txt and pistas.txt must equal the ones in
   the folder (which also tells where each line lies in them).
3. Every clip: format, no clipping, voice at once, 2.6-12 s, at most 165 words
   a minute, and the melody (F0 standard deviation) of each line.
4. The clips as heard: per clip the median F0 of its voiced frames, its formant
   scale and colour; every one of the 780 pairs must lie at a distance D of 1
   or more (PASO_* are one unit each). No line may sound more than 3 dB under
   its neighbours. Also how far each line's pitch strays from its clip's.
Exits 1 on any fault.

    escuchar.py [carpeta]
"""
import os
import sys

try:
    import numpy as np
except ImportError:
    # Debian's numpy belongs to Debian's python3; one earlier on PATH may lack it.
    if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

import subprocess
import tempfile
from multiprocessing import Pool

AQUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, AQUI)
import voces  # noqa: E402

FRASE = "Hoy hace un día estupendo para ir a la playa con mis amigos."
TASA = 8000         # what the checks measure at (speech below 4 kHz)
# The clips as voces.py writes them: channels, bits, rate, encoding (soxi).
FORMATO = ("1", "4", str(voces.TASA), "MS ADPCM")
PASO = 0.005        # log-frequency grid step of the long-term spectra
MIN_ST, MIN_FORMANTES, MIN_TEMPO = 2.0, 1.06, 1.30
MAX_DUR, MIN_DUR, MAX_PPM = 12.0, 2.6, 165.0
# As heard: one step of each is one unit of distance between two clips.
PASO_ST, PASO_FORMANTES, PASO_COLOR = 1.5, 1.05, 2.0
MIN_D = 1.0
MAX_MAS_SUAVE = 3.0  # dB a line may sound under its neighbours in the clip
HILOS = min(4, os.cpu_count() or 1)


def sox_crudo(ruta, *salida, efectos=()):
    """The clip's samples as sox writes them raw with the given output options."""
    return subprocess.run(["sox", "-R", "-V1", ruta, "-t", "raw", *salida, "-", *efectos], capture_output=True,
                          check=True).stdout


def oido(ruta):
    """The clip at TASA, the rate these checks measure at."""
    x = sox_crudo(ruta, "-e", "floating-point", "-b", "32", "-c", "1", efectos=("rate", "-v", str(TASA)))
    return np.frombuffer(x, np.float32).astype(float)


def leer(ruta):
    """The clip at TASA; its format as the file holds it (channels, bits, rate,
    encoding); and its own samples, 16-bit."""
    formato = tuple(subprocess.run(["soxi", f"-{k}", ruta], capture_output=True, text=True, check=True).stdout.strip()
                    for k in "cbre")
    propio = np.frombuffer(sox_crudo(ruta, "-e", "signed-integer", "-b", "16", "-c", "1"), np.int16)
    return oido(ruta), formato, propio


def marcos(x, largo, salto):
    n = 1 + max(0, (len(x) - largo) // salto)
    return x[np.arange(largo)[None, :] + salto * np.arange(n)[:, None]]


def pista_f0(x, fmin=55, fmax=480):
    """YIN-style F0 per 10 ms frame (nan where unvoiced) and which frames carry sound."""
    salto, largo = TASA // 100, int(0.03 * TASA)
    tmax, tmin = int(TASA / fmin) + 1, int(TASA / fmax)
    m = marcos(np.concatenate([x, np.zeros(largo + tmax)]), largo + tmax, salto)
    energia = np.sqrt((m[:, :largo] ** 2).mean(1))
    sonido = energia > 0.05 * np.percentile(energia, 95)
    nfft = 1 << int(np.ceil(np.log2(2 * (largo + tmax))))
    cruz = np.fft.irfft(np.conj(np.fft.rfft(m[:, :largo], nfft)) * np.fft.rfft(m, nfft), nfft)[:, :tmax]
    acum = np.cumsum(np.concatenate([np.zeros((len(m), 1)), m ** 2], 1), 1)
    dif = acum[:, largo][:, None] + (acum[:, largo:largo + tmax] - acum[:, :tmax]) - 2 * cruz
    norm = np.ones_like(dif)
    norm[:, 1:] = dif[:, 1:] / (np.cumsum(dif[:, 1:], 1) / np.arange(1, tmax) + 1e-12)
    f0 = np.full(len(m), np.nan)
    aperiodico = norm[:, tmin:tmax - 1].min(1)
    for i in np.nonzero(sonido)[0]:
        fila = norm[i]
        bajo = np.nonzero(fila[tmin:tmax - 1] < 0.3)[0]
        if len(bajo):
            t = bajo[0] + tmin
            while t + 2 < tmax and fila[t + 1] < fila[t]:
                t += 1
            # Band-passed speech (radio) dips first at a harmonic's period: the true one is far deeper.
            hondo = int(np.argmin(fila[tmin:tmax - 1])) + tmin
            if fila[hondo] < 0.6 * fila[t]:
                t = hondo
        elif aperiodico[i] < 0.5:  # a shaky voice (flutter, creak): its deepest dip
            t = int(np.argmin(fila[tmin:tmax - 1])) + tmin
        else:
            continue
        while t + 2 < tmax and fila[t + 1] < fila[t]:
            t += 1
        a, b, c = fila[t - 1], fila[t], fila[t + 1]
        f0[i] = TASA / (t + (np.clip(0.5 * (a - c) / (a - 2 * b + c), -1, 1) if a - 2 * b + c > 0 else 0))
    # A lone frame an octave off is a tracking slip, not melody.
    st = 12 * np.log2(f0)
    for i in range(1, len(st) - 1):
        vecinos = st[max(0, i - 3):i + 4]
        vecinos = vecinos[~np.isnan(vecinos)]
        if not np.isnan(st[i]) and len(vecinos) >= 3 and abs(st[i] - np.median(vecinos)) > 7:
            f0[i] = np.nan
    return f0, sonido, aperiodico


def espectro_largo(x, f0):
    """Cepstrally smoothed long-term log spectrum of the voiced frames, on a log-frequency grid."""
    salto, largo, nfft = TASA // 100, int(0.032 * TASA), 512
    m = marcos(x, largo, salto) * np.hanning(largo)
    n = min(len(m), len(f0))
    m = m[:n][~np.isnan(f0[:n])]
    if not len(m):
        m = marcos(x, largo, salto) * np.hanning(largo)
    c = np.fft.irfft(np.log((np.abs(np.fft.rfft(m, nfft)) ** 2).mean(0) + 1e-10))
    corte = int(0.0025 * TASA)  # keeps the envelope, drops harmonics of F0 below 400 Hz
    c[corte:len(c) - corte + 1] = 0
    liso = np.fft.rfft(c).real
    rejilla = np.exp(np.arange(np.log(250), np.log(3600), PASO))
    return np.interp(rejilla, np.arange(len(liso)) * TASA / nfft, liso)


def razon_formantes(a, b, maximo=0.3):
    """How many times higher b's formants are than a's: the log-frequency shift
    that best lines up the two spectra (each detrended, so tilt does not count)."""
    k = int(maximo / PASO)
    mejor, mejor_d = -2.0, 0
    for d in range(-k, k + 1):
        u, v = (a[d:], b[:len(b) - d]) if d >= 0 else (a[:d], b[-d:])
        eje = np.arange(len(u))
        u = u - np.polyval(np.polyfit(eje, u, 1), eje)
        v = v - np.polyval(np.polyfit(eje, v, 1), eje)
        r = (u * v).sum() / np.sqrt((u * u).sum() * (v * v).sum())
        if r > mejor:
            mejor, mejor_d = r, d
    return float(np.exp(-mejor_d * PASO))


def mfcc(x):
    salto, largo, nfft, bandas = TASA // 100, int(0.025 * TASA), 256, 24
    y = np.append(x[0], x[1:] - 0.97 * x[:-1])
    m = marcos(y, largo, salto)
    energia = (m ** 2).sum(1)
    m = m[energia > 0.01 * np.percentile(energia, 95)] * np.hamming(largo)
    p = np.abs(np.fft.rfft(m, nfft)) ** 2
    mel = lambda f: 2595 * np.log10(1 + f / 700)
    puntos = 700 * (10 ** (np.linspace(mel(60), mel(3800), bandas + 2) / 2595) - 1)
    fr = np.arange(nfft // 2 + 1) * TASA / nfft
    filtros = np.zeros((bandas, len(fr)))
    for i in range(bandas):
        izq, cen, der = puntos[i:i + 3]
        filtros[i] = np.clip(np.minimum((fr - izq) / (cen - izq), (der - fr) / (der - cen)), 0, None)
    lm = np.log(p @ filtros.T + 1e-8)
    n = np.arange(bandas)
    dct = np.cos(np.pi * np.arange(1, 13)[:, None] * (n + 0.5)[None, :] / bandas) * np.sqrt(2 / bandas)
    return lm @ dct.T


def dtw(a, b):
    """Average frame distance along the best alignment (symmetric steps, diagonal weighs 2)."""
    c = np.sqrt(((a[:, None, :] - b[None, :, :]) ** 2).sum(2))
    n, m = c.shape
    acum = np.full((n + 1, m + 1), np.inf)
    acum[0, 0] = 0
    for k in range(2, n + m + 1):  # one anti-diagonal at a time
        i = np.arange(max(1, k - m), min(n, k - 1) + 1)
        j = k - i
        coste = c[i - 1, j - 1]
        acum[i, j] = np.minimum(np.minimum(acum[i - 1, j] + coste, acum[i, j - 1] + coste),
                                acum[i - 1, j - 1] + 2 * coste)
    return float(acum[n, m] / (n + m))


def rasgos(args):
    """The figures of one base-voice recording."""
    id_, ruta = args
    x = oido(ruta)
    f0, sonido, aperiodico = pista_f0(x)
    sonoros = ~np.isnan(f0)
    return id_, {
        "f0": float(np.median(f0[sonoros])) if sonoros.any() else 0.0,
        # Whispered speech has sound but hardly a periodic frame.
        "susurro": bool(np.percentile(aperiodico[sonido], 25) > 0.5),
        "duracion": len(x) / TASA,
        "espectro": espectro_largo(x, f0),
        "mfcc": mfcc(x),
    }


def par(args):
    a, b, ra, rb = args
    st = abs(12 * np.log2(ra["f0"] / rb["f0"])) if ra["f0"] and rb["f0"] and not (ra["susurro"] or rb["susurro"]) else 0.0
    fm = razon_formantes(ra["espectro"], rb["espectro"])
    tempo = max(ra["duracion"], rb["duracion"]) / min(ra["duracion"], rb["duracion"])
    razones = []
    if st >= MIN_ST:
        razones.append("tono")
    if max(fm, 1 / fm) >= MIN_FORMANTES:
        razones.append("formantes")
    if ra["susurro"] != rb["susurro"]:
        razones.append("susurro")
    if tempo >= MIN_TEMPO:
        razones.append("tempo")
    return {"a": a, "b": b, "st": st, "formantes": fm, "tempo": tempo,
            "distancia": dtw(ra["mfcc"], rb["mfcc"]), "razones": razones}


def comparar(rutas, hilos=HILOS):
    """rutas: id -> recording of the common sentence. Returns (per-voice figures, pairs)."""
    with Pool(hilos) as grupo:
        r = dict(grupo.map(rasgos, sorted(rutas.items())))
        ids = sorted(r)
        pares = grupo.map(par, [(a, b, r[a], r[b]) for i, a in enumerate(ids) for b in ids[i + 1:]],
                          chunksize=8)
    # Each voice's formant scale relative to all: least squares over the pairwise log ratios.
    indice = {v: k for k, v in enumerate(ids)}
    filas, lados = [], []
    for p in pares:
        fila = np.zeros(len(ids))
        fila[indice[p["b"]]], fila[indice[p["a"]]] = 1, -1
        filas.append(fila)
        lados.append(np.log(p["formantes"]))
    filas.append(np.ones(len(ids)))
    lados.append(0.0)
    escala = np.exp(np.linalg.lstsq(np.array(filas), np.array(lados), rcond=None)[0])
    for v in ids:
        r[v]["escala"] = float(escala[indice[v]])
    return r, pares


def margen(p):
    """How far a pair clears the rule: above 1, apart."""
    if "susurro" in p["razones"]:
        return float("inf")
    return max(p["st"] / MIN_ST, abs(np.log(p["formantes"])) / np.log(MIN_FORMANTES),
               np.log(p["tempo"]) / np.log(MIN_TEMPO))


def informe_pares(r, pares, titulo):
    """Prints the pair table; returns how many pairs are not apart."""
    d = np.array([p["distancia"] for p in pares])
    print(f"== {titulo}: {len(r)} voces, {len(pares)} pares")
    print("voz  F0(Hz)  formantes  dur(s)  susurro")
    for v in sorted(r):
        x = r[v]
        print(f"{v:3d}  {x['f0']:6.1f}  {x['escala']:9.3f}  {x['duracion']:6.2f}  {'sí' if x['susurro'] else ''}")
    print(f"distancia MFCC+DTW: mínima {d.min():.2f}, percentil 10 {np.percentile(d, 10):.2f}, "
          f"mediana {np.median(d):.2f}")
    print("los cinco pares más cercanos:")
    print("  par      dist  Δtono(st)  formantes  tempo  separados por")
    for p in sorted(pares, key=lambda p: p["distancia"])[:5]:
        print(f"  {p['a']:2d}/{p['b']:2d}  {p['distancia']:6.2f}  {p['st']:9.2f}  {max(p['formantes'], 1 / p['formantes']):9.3f}"
              f"  {p['tempo']:5.2f}  {', '.join(p['razones']) or '-'}")
    print("los cinco pares más justos (margen: la razón más holgada entre valor y mínimo):")
    for p in sorted(pares, key=margen)[:5]:
        print(f"  {p['a']:2d}/{p['b']:2d}  margen {margen(p):4.2f}  Δtono {p['st']:.2f} st, formantes "
              f"{max(p['formantes'], 1 / p['formantes']):.3f}, tempo {p['tempo']:.2f}")
    juntos = [p for p in pares if not p["razones"]]
    for p in juntos:
        print(f"NO SE DISTINGUEN: {p['a']} y {p['b']} (Δtono {p['st']:.2f} st, formantes "
              f"{max(p['formantes'], 1 / p['formantes']):.3f}, tempo {p['tempo']:.2f}, dist {p['distancia']:.2f})")
    print(f"pares separados: {len(pares) - len(juntos)} de {len(pares)}")
    return len(juntos)


def color(espectro):
    """The voice's colour as one figure: how much stronger (dB) its 1-3.6 kHz band is
    than its 250-1000 Hz band, over the voiced frames."""
    rejilla = np.exp(np.arange(np.log(250), np.log(3600), PASO))[:len(espectro)]
    db = 10 / np.log(10) * espectro
    return float(db[rejilla >= 1000].mean() - db[rejilla < 1000].mean())


def rasgos_oidos(args):
    """A whole clip as a listener hears it: median F0 (st) over its voiced frames,
    their long-term spectrum and colour, and each line's median F0."""
    id_, ruta, tramos = args
    x = oido(ruta)
    f0, _, _ = pista_f0(x)
    sonoros = ~np.isnan(f0)
    esp = espectro_largo(x, f0)
    lineas, niveles = [], []
    for a, b in tramos:
        t = f0[int(a * 100):int(b * 100)]
        t = t[~np.isnan(t)]
        lineas.append(float(12 * np.log2(np.median(t))) if len(t) >= 20 else float("nan"))
        # Loudness of the line where it sounds: the RMS of its louder half of 10 ms frames.
        m = marcos(x[int(a * TASA):int(b * TASA)], TASA // 100, TASA // 100)
        e = np.sort((m ** 2).mean(1))[len(m) // 2:]
        niveles.append(float(10 * np.log10(e.mean() + 1e-12)))
    return id_, {"st": float(12 * np.log2(np.median(f0[sonoros]))), "espectro": esp, "color": color(esp),
                 "lineas": lineas, "niveles": niveles}


def _razon(args):
    a, b, ea, eb = args
    return a, b, razon_formantes(ea, eb)


def como_se_oyen(rutas, tramos, hilos=HILOS):
    """rutas: dubber -> clip. Per clip: F0, formant scale (relative to all, least squares
    over the pairwise shifts), colour; and D for every pair."""
    with Pool(hilos) as grupo:
        r = dict(grupo.map(rasgos_oidos, [(d, rutas[d], tramos.get(d, [])) for d in sorted(rutas)]))
        ids = sorted(r)
        razones = grupo.map(_razon, [(a, b, r[a]["espectro"], r[b]["espectro"])
                                     for i, a in enumerate(ids) for b in ids[i + 1:]], chunksize=8)
    indice = {v: k for k, v in enumerate(ids)}
    filas, lados = [], []
    for a, b, fm in razones:
        fila = np.zeros(len(ids))
        fila[indice[b]], fila[indice[a]] = 1, -1
        filas.append(fila)
        lados.append(np.log(fm))
    filas.append(np.ones(len(ids)))
    lados.append(0.0)
    escala = np.linalg.lstsq(np.array(filas), np.array(lados), rcond=None)[0]
    for v in ids:
        r[v]["escala"] = float(np.exp(escala[indice[v]]))
    pares = []
    for i, a in enumerate(ids):
        for b in ids[i + 1:]:
            dst = abs(r[a]["st"] - r[b]["st"])
            dfm = abs(np.log(r[a]["escala"] / r[b]["escala"])) / np.log(PASO_FORMANTES)
            dco = abs(r[a]["color"] - r[b]["color"])
            pares.append({"a": a, "b": b, "st": dst, "fm": dfm, "color": dco,
                          "D": float(np.sqrt((dst / PASO_ST) ** 2 + dfm ** 2 + (dco / PASO_COLOR) ** 2))})
    return r, pares


def informe_oidos(r, pares):
    """Prints the as-heard table; returns how many faults (pairs under MIN_D, voices that wander)."""
    faltas = 0
    print(f"== los clips como se oyen: {len(r)} clips, {len(pares)} pares; "
          f"D = √((ΔF0/{PASO_ST} st)² + (Δformantes/{(PASO_FORMANTES - 1) * 100:.0f} %)² + (Δcolor/{PASO_COLOR:.0f} dB)²)")
    cercano = {}
    for p in pares:
        if (p["a"] % 2) == (p["b"] % 2):  # odd ids are women, even ids men
            for v in (p["a"], p["b"]):
                cercano[v] = min(cercano.get(v, np.inf), p["D"])
    print("clip  F0(st)  F0(Hz)  formantes  color(dB)  D al más cercano de su sexo  mayor desvío de una frase (D)")
    for v in sorted(r):
        x = r[v]
        desvios = [abs(l - x["st"]) / PASO_ST for l in x["lineas"] if not np.isnan(l)]
        desvio = max(desvios) if desvios else 0.0
        marca = ""
        if desvio > cercano[v] / 2:
            marca = "  (más de la mitad)"
        print(f"{v + 100}  {x['st']:6.2f}  {2 ** (x['st'] / 12):6.1f}  {x['escala']:9.3f}  {x['color']:9.2f}  "
              f"{cercano[v]:6.2f}  {desvio:6.2f}{marca}")
    for v in sorted(r):
        n = r[v]["niveles"]
        for i, nivel in enumerate(n):
            vecinos = [n[j] for j in (i - 1, i + 1) if 0 <= j < len(n)]
            if vecinos and nivel < np.mean(vecinos) - MAX_MAS_SUAVE:
                print(f"FALTA {v + 100}.wav: la frase {i + 1} suena {np.mean(vecinos) - nivel:.1f} dB más baja "
                      f"que sus vecinas; como mucho {MAX_MAS_SUAVE:.0f}")
                faltas += 1
    suaves = [np.mean([x["niveles"][j] for j in (i - 1, i + 1) if 0 <= j < len(x["niveles"])]) - x["niveles"][i]
              for x in r.values() for i in range(len(x["niveles"])) if len(x["niveles"]) > 1]
    if suaves:
        print(f"nivel de cada frase frente a sus vecinas: la más baja, {max(suaves):.1f} dB por debajo "
              f"(como mucho {MAX_MAS_SUAVE:.0f})")
    ds = np.array([p["D"] for p in pares])
    print(f"D: mínima {ds.min():.2f}, percentil 10 {np.percentile(ds, 10):.2f}, mediana {np.median(ds):.2f}")
    print("los cinco pares más cercanos:")
    print("  par        D  ΔF0(st)  Δformantes(pasos de 5 %)  Δcolor(dB)")
    for p in sorted(pares, key=lambda p: p["D"])[:5]:
        print(f"  {p['a'] + 100}/{p['b'] + 100}  {p['D']:5.2f}  {p['st']:7.2f}  {p['fm']:8.2f}  {p['color']:10.2f}")
    for p in pares:
        if p["D"] < MIN_D:
            print(f"SUENAN IGUAL: {p['a'] + 100} y {p['b'] + 100} (D {p['D']:.2f}; mínimo {MIN_D})")
            faltas += 1
    return faltas


def desviacion_tono(x):
    """F0 standard deviation in semitones over the voiced frames (nan if under 0.3 s voiced),
    without and with the frames over an octave from the line's median: mostly tracking
    slips (noise, echo), though espeak's deepest final falls go there too."""
    f0, _, _ = pista_f0(x)
    st = 12 * np.log2(f0[~np.isnan(f0)])
    if len(st) < 30:
        return float("nan"), float("nan")
    cerca = st[np.abs(st - np.median(st)) <= 12]
    return float(np.std(cerca)), float(np.std(st))


def revisar_clip(args):
    """Faults and figures of one voice clip; listado gives where each line lies."""
    ruta, listado = args
    problemas = []
    x, formato, propio = leer(ruta)
    if formato != FORMATO:
        return [f"formato {', '.join(formato)}; debe ser {', '.join(FORMATO)}"], 0, 0, []
    recortes = int(np.count_nonzero((propio == 32767) | (propio == -32768)))
    if recortes:
        problemas.append(f"recorta: {recortes} muestras en el extremo")
    fuertes = np.nonzero(np.abs(propio.astype(int)) >= 2048)[0]
    if not len(fuertes) or fuertes[0] > voces.TASA // 10:
        problemas.append("la voz no empieza en seguida")
    dur = len(x) / TASA
    if not MIN_DUR <= dur <= MAX_DUR:
        problemas.append(f"dura {dur:.2f} s; debe durar entre {MIN_DUR} y {MAX_DUR} s")
    ppm = sum(voces.palabras(fr) for _n, _m, fr, _a, _b in listado) * 60 / dur
    if ppm > MAX_PPM:
        problemas.append(f"{ppm:.0f} palabras por minuto; como mucho {MAX_PPM:.0f}")
    lineas = [(n, m, desviacion_tono(x[int(a * TASA):int(b * TASA)])) for n, m, _fr, a, b in listado]
    return problemas, dur, ppm, lineas


def main():
    carpeta = sys.argv[1] if len(sys.argv) > 1 else os.path.join(AQUI, "..", "assets", "clips")
    faltas = 0
    lista = voces.leer_voces()
    pistas, repartos = voces.leer_pistas(), voces.leer_repartos()
    with tempfile.TemporaryDirectory() as tmp:
        for sub in ("base", "clips", "t1", "t2"):
            os.mkdir(os.path.join(tmp, sub))
        # The common sentence in every base voice: "neutro" is the voice as it is.
        voces.clips(os.path.join(tmp, "base"), lista, {d: [(0, "neutro", FRASE)] for d in lista},
                    os.path.join(tmp, "t1"), ajustar=False)
        r, pares = comparar({d: os.path.join(tmp, "base", f"{d + 100}.wav") for d in lista})
        # Shown, not required: what counts is how the clips sound (D below), not the base voices.
        informe_pares(r, pares, "voces base diciendo «" + FRASE + "»")
        # The clips made afresh: they must equal the committed ones, and say where each line lies.
        otra = os.path.join(tmp, "clips")
        listados = {d: l for d, (l, _r) in
                    voces.clips(otra, lista, voces.guiones(pistas, repartos), os.path.join(tmp, "t2")).items()}
        distintos = []
        for d in sorted(listados):
            ruta = os.path.join(carpeta, f"{d + 100}.wav")
            if not os.path.exists(ruta):
                print(f"FALTA {d + 100}.wav")
                return 1
            with open(ruta, "rb") as f1, open(os.path.join(otra, f"{d + 100}.wav"), "rb") as f2:
                if f1.read() != f2.read():
                    distintos.append(d + 100)
    if distintos:
        print(f"NO COINCIDEN con voces.txt y pistas.txt (vuelve a generarlos): {distintos}")
        faltas += len(distintos)

    with Pool(HILOS) as grupo:
        revisiones = grupo.map(revisar_clip, [(os.path.join(carpeta, f"{d + 100}.wav"), listados[d])
                                              for d in sorted(listados)])
    print("== clips")
    print("clip  frases  dur(s)  pal/min  DE tono por frase (st)")
    por_matiz, todas = {}, []
    for d, (problemas, dur, ppm, lineas) in zip(sorted(listados), revisiones):
        de = " ".join(f"{m[:4]}:{s[0]:.1f}" for _n, m, s in lineas)
        print(f"{d + 100}  {len(lineas):6d}  {dur:6.2f}  {ppm:7.0f}  {de}")
        for p in problemas:
            print(f"FALTA {d + 100}.wav: {p}")
        faltas += len(problemas)
        for _n, m, s in lineas:
            if not np.isnan(s[0]):
                por_matiz.setdefault(m, []).append(s[0])
                if m not in ("robot", "susurro"):
                    todas.append(s)
    if revisiones:
        durs = [r[1] for r in revisiones]
        ppms = [r[2] for r in revisiones]
        print(f"duración {min(durs):.2f}-{max(durs):.2f} s; palabras por minuto {min(ppms):.0f}-{max(ppms):.0f} "
              f"(todas juntas {sum(r[2] * r[1] for r in revisiones) / sum(durs):.0f})")
    if todas:
        todas = np.array(todas)
        print(f"DE del tono por frase (sin robot ni susurro, {len(todas)} frases): mediana {np.median(todas[:, 0]):.2f} st, "
              f"percentiles 10-90 {np.percentile(todas[:, 0], 10):.2f}-{np.percentile(todas[:, 0], 90):.2f}; "
              f"con las tramas a más de una octava, mediana {np.median(todas[:, 1]):.2f} st")
    print("   por matiz: " + ", ".join(f"{m} {np.median(v):.2f} ({len(v)})" for m, v in sorted(por_matiz.items())))
    r, pares = como_se_oyen({d: os.path.join(carpeta, f"{d + 100}.wav") for d in sorted(listados)},
                            {d: [(a, b) for *_x, a, b in listados[d]] for d in listados})
    faltas += informe_oidos(r, pares)
    print("sin problemas" if not faltas else f"{faltas} problemas")
    return 1 if faltas else 0


if __name__ == "__main__":
    sys.exit(main())
