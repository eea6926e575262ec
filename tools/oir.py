#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A speech recogniser hears every voice clip: each line's tie words (enlace in
tools/pistas.txt) must be in its clip's transcript, accents and case aside.

The recogniser is openai/whisper-small, loaded by name from the model hub at a
fixed revision and run here in plain numpy (greedy decoding, one BLAS thread
per process), so the table comes out the same on every machine. Needs numpy
and huggingface_hub (tools/oir-requisitos.txt); `make content` installs them
into a virtual environment under the build folder.

    oir.py [carpeta] [--tabla ARCHIVO.md] [--hilos N] [--lineas] [--modelo NOMBRE]

--lineas also transcribes every line alone (cut where tools/voces.py puts it),
--tabla writes the table as markdown. --modelo openai/whisper-medium lets a
second, larger ear hear the clips (3 GB, about four times slower); the check
of `make content` is whisper-small's. Exits 1 when a tie word is not heard.
"""
import os

# One thread per process, before numpy loads its BLAS: the same sums in the same order.
for _v in ("OPENBLAS_NUM_THREADS", "OMP_NUM_THREADS", "MKL_NUM_THREADS"):
    os.environ[_v] = "1"

import json
import re
import struct
import subprocess
import sys
import unicodedata
from multiprocessing import Pool

import numpy as np

AQUI = os.path.dirname(os.path.abspath(__file__))
RAIZ = os.path.dirname(AQUI)
sys.path.insert(0, AQUI)
import voces  # noqa: E402

# Each model at a fixed revision, so that its table is the same on every machine.
REVISIONES = {
    "openai/whisper-small": "973afd24965f72e36ca33b3055d56a652f456b4d",
    "openai/whisper-medium": "abdf7c39ab9d0397620ccaea8974cc764cd0953e",
}
MODELO = "openai/whisper-small"
ARCHIVOS = ("model.safetensors", "vocab.json", "added_tokens.json", "generation_config.json")
TASA = 16000
N_FFT, SALTO, N_MEL, MUESTRAS_30S = 400, 160, 80, 30 * 16000
FIN, INICIO, TRANSCRIBIR, SIN_TIEMPOS = 50257, 50258, 50359, 50363
MAX_FICHAS = 200


def descargar():
    """The model's files, by name and revision, into the user's hub cache."""
    from huggingface_hub import hf_hub_download
    return {a: hf_hub_download(MODELO, a, revision=REVISIONES[MODELO]) for a in ARCHIVOS}


def leer_safetensors(ruta):
    """name -> float32 array mapped from the file (read-only, shared between processes)."""
    with open(ruta, "rb") as f:
        n = struct.unpack("<Q", f.read(8))[0]
        cabecera = json.loads(f.read(n))
    datos = np.memmap(ruta, dtype=np.uint8, mode="r", offset=8 + n)
    pesos = {}
    for nombre, t in cabecera.items():
        if nombre == "__metadata__":
            continue
        if t["dtype"] != "F32":
            raise SystemExit(f"{ruta}: {nombre} es {t['dtype']}, se esperaba F32")
        a, b = t["data_offsets"]
        pesos[nombre] = datos[a:b].view(np.float32).reshape(t["shape"])
    return pesos


def filtros_mel():
    """Slaney-style mel filter bank (the recogniser's own front end), 80 x 201."""
    def hz_a_mel(f):
        f = np.asarray(f, float)
        lineal = f / (200.0 / 3)
        return np.where(f >= 1000, 15 + np.log(np.maximum(f, 1e-10) / 1000) / (np.log(6.4) / 27), lineal)

    def mel_a_hz(m):
        m = np.asarray(m, float)
        return np.where(m >= 15, 1000 * np.exp((np.log(6.4) / 27) * (m - 15)), m * 200.0 / 3)

    frec = np.linspace(0, TASA / 2, N_FFT // 2 + 1)
    puntos = mel_a_hz(np.linspace(hz_a_mel(0), hz_a_mel(TASA / 2), N_MEL + 2))
    dif = np.diff(puntos)
    rampas = puntos[:, None] - frec[None, :]
    bajada = -rampas[:-2] / dif[:-1, None]
    subida = rampas[2:] / dif[1:, None]
    f = np.maximum(0, np.minimum(bajada, subida))
    return f * (2.0 / (puntos[2:N_MEL + 2] - puntos[:N_MEL]))[:, None]


def log_mel(audio, filtros):
    """80 x 3000 log-mel frames of 30 s (the audio padded with silence)."""
    x = np.zeros(MUESTRAS_30S, np.float64)
    x[:min(len(audio), MUESTRAS_30S)] = audio[:MUESTRAS_30S]
    x = np.pad(x, N_FFT // 2, mode="reflect")
    ventana = 0.5 - 0.5 * np.cos(2 * np.pi * np.arange(N_FFT) / N_FFT)
    n = 1 + (len(x) - N_FFT) // SALTO
    marcos = x[np.arange(N_FFT)[None, :] + SALTO * np.arange(n)[:, None]] * ventana
    potencia = np.abs(np.fft.rfft(marcos, axis=1)) ** 2
    mel = filtros @ potencia[:-1].T
    lm = np.log10(np.maximum(mel, 1e-10))
    lm = np.maximum(lm, lm.max() - 8.0)
    return ((lm + 4.0) / 4.0).astype(np.float32)


def erf(x):
    # Abramowitz and Stegun 7.1.26: |error| < 1.5e-7, far under float32 noise here.
    s = np.sign(x)
    a = np.abs(x)
    t = 1 / (1 + 0.3275911 * a)
    y = 1 - (((((1.061405429 * t - 1.453152027) * t) + 1.421413741) * t - 0.284496736) * t + 0.254829592) * t * np.exp(-a * a)
    return s * y


def gelu(x):
    return (0.5 * x * (1 + erf(x / np.float32(np.sqrt(2))))).astype(np.float32)


def norma(x, p, nombre):
    m = x.mean(-1, keepdims=True)
    v = ((x - m) ** 2).mean(-1, keepdims=True)
    return (x - m) / np.sqrt(v + 1e-5) * p[nombre + ".weight"] + p[nombre + ".bias"]


def lineal(x, p, nombre):
    y = x @ p[nombre + ".weight"].T
    b = p.get(nombre + ".bias")
    return y + b if b is not None else y


def softmax(x):
    x = x - x.max(-1, keepdims=True)
    e = np.exp(x)
    return e / e.sum(-1, keepdims=True)


class Whisper:
    def __init__(self, archivos):
        self.p = leer_safetensors(archivos["model.safetensors"])
        with open(archivos["vocab.json"], encoding="utf-8") as f:
            vocab = json.load(f)
        with open(archivos["added_tokens.json"], encoding="utf-8") as f:
            especiales = json.load(f)
        with open(archivos["generation_config.json"], encoding="utf-8") as f:
            gen = json.load(f)
        self.fichas = {i: t for t, i in vocab.items()}
        self.especiales = {i: t for t, i in especiales.items()}
        self.espanol = gen["lang_to_id"]["<|es|>"]
        self.suprimir = np.array(gen["suppress_tokens"], int)
        self.suprimir_al_empezar = np.array(gen["begin_suppress_tokens"], int)
        self.capas = 1 + max(int(k.split(".")[3]) for k in self.p if k.startswith("model.encoder.layers."))
        # Whisper's attention heads are 64 wide at every size.
        self.cabezas = self.p["model.encoder.embed_positions.weight"].shape[1] // 64
        self.filtros = filtros_mel()
        # GPT-2's byte-level alphabet, backwards: token characters to bytes.
        imprimibles = list(range(ord("!"), ord("~") + 1)) + list(range(ord("¡"), ord("¬") + 1)) + \
            list(range(ord("®"), ord("ÿ") + 1))
        cs, n = list(imprimibles), 0
        for b in range(256):
            if b not in imprimibles:
                imprimibles.append(b)
                cs.append(256 + n)
                n += 1
        self.a_byte = {chr(c): b for b, c in zip(imprimibles, cs)}

    def atencion(self, x, nombre, kv=None, cache=None):
        """Multi-head attention; kv: the encoder's states (cross), cache: the decoder's own keys/values."""
        p, h = self.p, self.cabezas
        d = x.shape[-1] // h
        q = lineal(x, p, nombre + ".q_proj") * np.float32(d ** -0.5)
        if kv is not None:
            k, v = kv
        else:
            k, v = lineal(x, p, nombre + ".k_proj"), lineal(x, p, nombre + ".v_proj")
            if cache is not None:
                if cache.get(nombre) is not None:
                    k = np.concatenate([cache[nombre][0], k])
                    v = np.concatenate([cache[nombre][1], v])
                cache[nombre] = (k, v)
        qh = q.reshape(len(q), h, d).transpose(1, 0, 2)
        kh = k.reshape(len(k), h, d).transpose(1, 0, 2)
        vh = v.reshape(len(v), h, d).transpose(1, 0, 2)
        pesos = qh @ kh.transpose(0, 2, 1)
        if cache is not None and len(q) > 1:  # causal mask over the prompt
            n0 = len(k) - len(q)
            mascara = np.triu(np.ones((len(q), len(k)), bool), 1 + n0)
            pesos = np.where(mascara, -np.inf, pesos)
        o = (softmax(pesos) @ vh).transpose(1, 0, 2).reshape(len(q), h * d)
        return lineal(o, p, nombre + ".out_proj")

    def codificar(self, mel):
        p = self.p
        def conv(x, nombre, paso):
            w, b = p[nombre + ".weight"], p[nombre + ".bias"]
            xp = np.pad(x, ((0, 0), (1, 1)))
            n = (xp.shape[1] - 3) // paso + 1
            cols = np.stack([xp[:, k:k + paso * (n - 1) + 1:paso] for k in range(3)], 0)  # 3 x C x n
            return gelu(np.einsum("ock,kcn->on", w, cols, optimize=True) + b[:, None])
        x = conv(conv(mel, "model.encoder.conv1", 1), "model.encoder.conv2", 2).T
        x = x + p["model.encoder.embed_positions.weight"][:len(x)]
        for i in range(self.capas):
            c = f"model.encoder.layers.{i}"
            x = x + self.atencion(norma(x, p, c + ".self_attn_layer_norm"), c + ".self_attn")
            x = x + lineal(gelu(lineal(norma(x, p, c + ".final_layer_norm"), p, c + ".fc1")), p, c + ".fc2")
        return norma(x, p, "model.encoder.layer_norm").astype(np.float32)

    def decodificar(self, estados):
        p = self.p
        cruz = {}
        for i in range(self.capas):
            c = f"model.decoder.layers.{i}.encoder_attn"
            cruz[c] = (lineal(estados, p, c + ".k_proj"), lineal(estados, p, c + ".v_proj"))
        fichas = [INICIO, self.espanol, TRANSCRIBIR, SIN_TIEMPOS]
        cache, nuevas, entrada = {}, [], list(fichas)
        emb = p["model.decoder.embed_tokens.weight"]
        for _ in range(MAX_FICHAS):
            pos = len(fichas) - len(entrada)
            x = emb[entrada] + p["model.decoder.embed_positions.weight"][pos:pos + len(entrada)]
            for i in range(self.capas):
                c = f"model.decoder.layers.{i}"
                x = x + self.atencion(norma(x, p, c + ".self_attn_layer_norm"), c + ".self_attn", cache=cache)
                x = x + self.atencion(norma(x, p, c + ".encoder_attn_layer_norm"), c + ".encoder_attn",
                                      kv=cruz[c + ".encoder_attn"])
                x = x + lineal(gelu(lineal(norma(x, p, c + ".final_layer_norm"), p, c + ".fc1")), p, c + ".fc2")
            logits = norma(x[-1:], p, "model.decoder.layer_norm")[0] @ emb.T
            logits[self.suprimir] = -np.inf
            logits[FIN + 1:] = -np.inf  # no timestamps, no other task
            if not nuevas:
                logits[self.suprimir_al_empezar] = -np.inf
            f = int(np.argmax(logits))
            if f == FIN:
                break
            nuevas.append(f)
            fichas.append(f)
            entrada = [f]
        return nuevas

    def texto(self, fichas):
        b = bytearray()
        for f in fichas:
            if f in self.fichas:
                b.extend(self.a_byte[c] for c in self.fichas[f])
        return b.decode("utf-8", errors="replace").strip()

    def transcribir(self, audio):
        return self.texto(self.decodificar(self.codificar(log_mel(audio, self.filtros))))


def audio_16k(ruta, desde=None, hasta=None):
    """The clip (or a stretch of it) as the recogniser takes it: 16 kHz float samples."""
    corte = ["trim", str(desde), f"={hasta}"] if desde is not None else []
    crudo = subprocess.run(["sox", "-R", "-V1", ruta, "-t", "raw", "-e", "floating-point", "-b", "32", "-c", "1",
                            "-", *corte, "rate", "-v", str(TASA)], capture_output=True, check=True).stdout
    return np.frombuffer(crudo, np.float32).astype(np.float64)


def normalizar(texto):
    """Words without accents or case; ñ and ü count as n and u."""
    sin = "".join(c for c in unicodedata.normalize("NFD", texto.lower()) if unicodedata.category(c) != "Mn")
    return re.findall(r"[a-z0-9]+", sin)


def alinear(ref, hip):
    """Word-level edit alignment: per reference word, whether it was matched, and
    the errors (substitutions, deletions, insertions) charged to each reference word."""
    n, m = len(ref), len(hip)
    c = np.zeros((n + 1, m + 1), int)
    c[:, 0] = np.arange(n + 1)
    c[0, :] = np.arange(m + 1)
    for i in range(1, n + 1):
        for j in range(1, m + 1):
            c[i, j] = min(c[i - 1, j] + 1, c[i, j - 1] + 1, c[i - 1, j - 1] + (ref[i - 1] != hip[j - 1]))
    errores = [0] * n
    i, j = n, m
    while i or j:
        if i and j and c[i, j] == c[i - 1, j - 1] + (ref[i - 1] != hip[j - 1]):
            errores[i - 1] += ref[i - 1] != hip[j - 1]
            i, j = i - 1, j - 1
        elif i and c[i, j] == c[i - 1, j] + 1:
            errores[i - 1] += 1
            i -= 1
        else:  # an inserted word goes to the reference word before it (or the first)
            errores[max(0, i - 1)] += 1
            j -= 1
    return errores


def leer_enlaces(ruta=os.path.join(AQUI, "pistas.txt")):
    """foto -> its tie words, normalised."""
    return {int(c[0]): [w for e in c[3].split(",") for w in normalizar(e)] for c in voces.leer_filas(ruta)}


_modelo = None


def _trabajo(args):
    global _modelo
    archivos, ruta, tramos = args
    if _modelo is None:
        _modelo = Whisper(archivos)
    clip = _modelo.transcribir(audio_16k(ruta))
    lineas = [_modelo.transcribir(audio_16k(ruta, a, b)) for a, b in tramos]
    return clip, lineas


def oir(carpeta, guiones, hilos=4, tramos=None):
    """d -> (transcript of its clip, [transcript of each line alone] when tramos gives where lines lie)."""
    archivos = descargar()
    trabajos = [(archivos, os.path.join(carpeta, f"{d + 100}.wav"), (tramos or {}).get(d, []))
                for d in sorted(guiones)]
    with Pool(hilos) as grupo:
        return dict(zip(sorted(guiones), grupo.map(_trabajo, trabajos, chunksize=1)))


def tabla(guiones, enlaces, oido):
    """Rows per line and the totals: (rows, lines fully heard, lines, median WER, missed)."""
    filas, oidas, wers, faltan = [], 0, [], []
    for d in sorted(guiones):
        texto, _lineas = oido[d]
        hip = normalizar(texto)
        palabras_clip = set(hip)
        refs = [normalizar(frase) for _f, _m, frase in guiones[d]]
        errores = alinear([w for r in refs for w in r], hip)
        k = 0
        for (foto, matiz, frase), ref in zip(guiones[d], refs):
            err = sum(errores[k:k + len(ref)])
            k += len(ref)
            wer = err / max(1, len(ref))
            oidos = [w for w in enlaces[foto] if w in palabras_clip]
            perdidos = [w for w in enlaces[foto] if w not in palabras_clip]
            oidas += not perdidos
            wers.append(wer)
            if perdidos:
                faltan.append((d + 100, foto, perdidos))
            filas.append((d + 100, foto, matiz, frase, oidos, perdidos, wer))
    return filas, oidas, len(wers), float(np.median(wers)) if wers else 0.0, faltan


def markdown(guiones, oido, filas, oidas, total, mediana):
    s = ["# Lo que oye el reconocedor", "",
         f"Cada clip de `assets/clips/` transcrito por `{MODELO}` (revisión `{REVISIONES[MODELO][:12]}`, en español, "
         "decodificación voraz) con `tools/oir.py`. Una línea está oída cuando todas sus palabras de enlace "
         "(`enlace` en `tools/pistas.txt`) aparecen en la transcripción de su clip, sin contar tildes ni "
         "mayúsculas. WER: errores de palabra de la línea frente a la transcripción alineada.", "",
         f"**Líneas con todas sus palabras de enlace oídas: {oidas} de {total}. WER mediana: {mediana:.2f}.**", "",
         "| clip | foto | matiz | frase | enlace oído | enlace perdido | WER |",
         "| --- | --- | --- | --- | --- | --- | --- |"]
    for clip, foto, matiz, frase, oidos, perdidos, wer in filas:
        s.append(f"| {clip} | {foto} | {matiz} | {frase} | {', '.join(oidos)} | {', '.join(perdidos)} | {wer:.2f} |")
    s += ["", "## Transcripciones", ""]
    for d in sorted(guiones):
        s.append(f"- **{d + 100}**: {oido[d][0]}")
    return "\n".join(s) + "\n"


def main():
    args = sys.argv[1:]
    def opcion(nombre, defecto=None):
        if nombre in args:
            i = args.index(nombre)
            valor = args[i + 1]
            del args[i:i + 2]
            return valor
        return defecto
    global MODELO
    MODELO = opcion("--modelo", MODELO)
    if MODELO not in REVISIONES:
        raise SystemExit(f"--modelo: uno de {', '.join(REVISIONES)}")
    destino = opcion("--tabla")
    hilos = int(opcion("--hilos", "4"))
    por_linea = "--lineas" in args
    args = [a for a in args if not a.startswith("--")]
    carpeta = args[0] if args else os.path.join(RAIZ, "assets", "clips")
    gs = voces.guiones(voces.leer_pistas(), voces.leer_repartos())
    enlaces = leer_enlaces()
    tramos = None
    if por_linea:
        import tempfile
        with tempfile.TemporaryDirectory() as tmp:
            listados = voces.clips(tmp, voces.leer_voces(), gs, tmp, hilos=hilos)
        tramos = {d: [(a, b) for *_x, a, b in l] for d, (l, _r) in listados.items()}
    oido = oir(carpeta, gs, hilos, tramos)
    filas, oidas, total, mediana, faltan = tabla(gs, enlaces, oido)
    print(f"{'clip':4s} {'foto':>4s} {'matiz':8s} {'WER':>5s}  enlace")
    for clip, foto, matiz, frase, oidos, perdidos, wer in filas:
        marca = "  ".join([", ".join(oidos)] + ([f"NO OÍDO: {', '.join(perdidos)}"] if perdidos else []))
        print(f"{clip:4d} {foto:4d} {matiz:8s} {wer:5.2f}  {marca}")
        if por_linea:
            d = clip - 100
            i = [g[0] for g in gs[d]].index(foto)
            print(f"           sola: {oido[d][1][i]}")
    for d in sorted(gs):
        print(f"{d + 100}: {oido[d][0]}")
    print(f"líneas con todo su enlace oído: {oidas} de {total}; WER mediana {mediana:.2f}")
    if destino:
        with open(destino, "w", encoding="utf-8") as f:
            f.write(markdown(gs, oido, filas, oidas, total, mediana))
    for clip, foto, perdidos in faltan:
        print(f"FALTA {clip}.wav: foto {foto}: no se oye «{', '.join(perdidos)}»")
    return 1 if faltan else 0


if __name__ == "__main__":
    sys.exit(main())
