// SPDX-License-Identifier: GPL-3.0-or-later
#include "reproductor_web.h"

#include "en_pcm.h"

#include <QFile>

#include <emscripten.h>

namespace mirlavoz {

namespace {

// The page's state, window.mirlavozSonido, is what the page's tests read:
// estado is "decodificando", "sonando", "parado" or "terminado".
EM_JS(int, mirlavoz_sonido_empezar, (const unsigned char* p, int n), {
    var s = window.mirlavozSonido || (window.mirlavozSonido = {estado: "parado", empezados: 0, terminados: 0, turno: 0});
    var Contexto = window.AudioContext || window.webkitAudioContext;
    if (!Contexto) return 0;
    var ctx = window.mirlavozAudio || (window.mirlavozAudio = new Contexto());
    var turno = ++s.turno;
    var bytes = HEAPU8.slice(p, p + n);
    s.estado = "decodificando";
    s.empezados++;
    var sonar = function(buf) {
        // A first start takes turno 1; a stop during its decoding makes it 2, and the decoded clip
        // is dropped here.
        if (turno !== s.turno) return;  // stopped while decoding
        var fuente = ctx.createBufferSource();
        fuente.buffer = buf;
        fuente.connect(ctx.destination);
        fuente.onended = function() {
            // Stopping a source also fires onended; by then turno has moved on, so a stopped clip
            // isn't counted among the finished ones.
            if (turno !== s.turno || s.estado !== "sonando") return;
            s.estado = "terminado";
            s.terminados++;
            s.fuente = null;
        };
        s.fuente = fuente;
        s.duracion = buf.duration;
        s.estado = "sonando";
        s.contexto = ctx.state;
        fuente.start();
    };
    var fallo = function() { if (turno === s.turno) s.estado = "parado"; };
    var decodificar = function() { ctx.decodeAudioData(bytes.buffer, sonar, fallo); };
    if (ctx.state === "suspended") ctx.resume().then(decodificar, decodificar); else decodificar();
    return 1;
});

// Raising turno is what cancels a clip still being decoded, which has no source to stop yet. A
// clip that ended by itself keeps "terminado".
EM_JS(void, mirlavoz_sonido_parar, (), {
    var s = window.mirlavozSonido;
    if (!s) return;
    s.turno++;
    if (s.fuente) { try { s.fuente.stop(); } catch (e) {} s.fuente = null; }
    if (s.estado === "sonando" || s.estado === "decodificando") s.estado = "parado";
});

EM_JS(int, mirlavoz_sonido_sonando, (), {
    var s = window.mirlavozSonido;
    return s && (s.estado === "sonando" || s.estado === "decodificando") ? 1 : 0;
});

class ReproductorWeb final : public Reproductor {
public:
    bool Reproducir(const QString& ruta) override {
        if (Sonando())
            return false;
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        // Browsers decode PCM WAV, not all of them ADPCM; a damaged file is not played.
        const QByteArray datos = EnPcm(f.readAll());
        if (datos.isEmpty())
            return false;
        return mirlavoz_sonido_empezar(reinterpret_cast<const unsigned char*>(datos.constData()), int(datos.size())) != 0;
    }
    void Parar() override { mirlavoz_sonido_parar(); }
    bool Sonando() const override { return mirlavoz_sonido_sonando() != 0; }
};

}  // namespace

std::unique_ptr<Reproductor> CrearReproductorWeb() { return std::make_unique<ReproductorWeb>(); }

}  // namespace mirlavoz
