#!/usr/bin/env python3
"""Listens to the clips as far as a machine can: sox stat figures per clip,
a rough median pitch, and a pairwise check that no two voices share settings."""
import os
import statistics
import subprocess
import sys
import wave

aqui = os.path.dirname(os.path.abspath(__file__))
clips = sys.argv[1] if len(sys.argv) > 1 else os.path.join(aqui, "..", "assets", "clips")


def tono_mediano(muestras, tasa):
    """Median F0 of the voiced frames, by normalised autocorrelation."""
    marco, salto = 256, tasa // 20
    minimo, maximo = tasa // 500, tasa // 70
    tonos = []
    for inicio in range(0, len(muestras) - marco - maximo, salto):
        x = muestras[inicio:inicio + marco + maximo]
        energia = sum(v * v for v in x[:marco])
        if energia < marco * 64:  # silence or breath
            continue
        corr = []
        for r in range(minimo, maximo):
            c = sum(x[i] * x[i + r] for i in range(marco))
            e2 = sum(x[i + r] * x[i + r] for i in range(marco))
            corr.append(c / ((energia * e2) ** 0.5 + 1e-9))
        mejor = max(corr)
        if mejor < 0.6:
            continue
        # The first peak nearly as high as the best: multiples of the period score as well.
        for k in range(1, len(corr) - 1):
            if corr[k] >= 0.85 * mejor and corr[k] >= corr[k - 1] and corr[k] >= corr[k + 1]:
                tonos.append(tasa / (k + minimo))
                break
    return statistics.median(tonos) if tonos else 0.0


def ajustes():
    filas = {}
    with open(os.path.join(aqui, "voces.txt"), encoding="utf-8") as f:
        for linea in f:
            if linea.startswith("#") or not linea.strip():
                continue
            id_, voz, tono, vel, efectos, _ = linea.rstrip("\n").split("|", 5)
            filas[int(id_)] = (voz, int(tono), int(vel), efectos)
    return filas


def main():
    filas = ajustes()
    print("clip  voz                tono vel  efectos                          dur(s)  pico   recortes  F0(Hz)")
    f0 = {}
    for id_ in range(1, 43):
        ruta = os.path.join(clips, f"{id_ + 100}.wav")
        with wave.open(ruta) as w:
            tasa, datos = w.getframerate(), w.readframes(w.getnframes())
        muestras = [b - 128 for b in datos]
        recortes = sum(1 for b in datos if b in (0, 255))
        stat = subprocess.run(["sox", ruta, "-n", "stat"], capture_output=True, text=True).stderr
        valores = dict(l.split(":", 1) for l in stat.splitlines() if ":" in l)
        dur = float(valores["Length (seconds)"])
        pico = max(abs(float(valores["Maximum amplitude"])), abs(float(valores["Minimum amplitude"])))
        voz, tono, vel, efectos = filas.get(id_, ("(jingle)", 0, 0, ""))
        f0[id_] = tono_mediano(muestras, tasa) if id_ <= 40 else 0.0
        print(f"{id_:4d}  {voz:18s} {tono:4d} {vel:4d}  {efectos[:32]:32s} {dur:6.3f}  {pico:5.3f}  {recortes:8d}  {f0[id_]:6.0f}")
    # Two actors never share the exact settings; same variant needs a clear pitch gap.
    problemas = 0
    ids = sorted(filas)
    for i, a in enumerate(ids):
        for b in ids[i + 1:]:
            va, vb = filas[a], filas[b]
            if va == vb:
                print(f"MISMOS AJUSTES: {a} y {b}")
                problemas += 1
            elif va[0].split("+")[1] == vb[0].split("+")[1] and abs(f0[a] - f0[b]) < 25 and va[3] == vb[3]:
                print(f"PARECIDOS: {a} y {b} (variante {va[0]}, F0 {f0[a]:.0f} y {f0[b]:.0f})")
                problemas += 1
    mujeres = [f0[i] for i in ids if i % 2]
    hombres = [f0[i] for i in ids if not i % 2]
    print(f"F0 mediana mujeres {statistics.median(mujeres):.0f} Hz, hombres {statistics.median(hombres):.0f} Hz")
    for i, a in enumerate(ids):
        for b in ids[i + 1:]:
            if filas[a][0].split("+")[1] == filas[b][0].split("+")[1]:
                print(f"misma variante {filas[a][0].split('+')[1]}: {a} ({filas[a][0]}, -p {filas[a][1]}, "
                      f"{filas[a][3] or 'sin efectos'}, F0 {f0[a]:.0f}) y {b} ({filas[b][0]}, -p {filas[b][1]}, "
                      f"{filas[b][3] or 'sin efectos'}, F0 {f0[b]:.0f})")
    print("sin problemas" if not problemas else f"{problemas} problemas")
    return 1 if problemas else 0


sys.exit(main())
