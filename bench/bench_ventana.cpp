// Start-up and move costs of the game window.
//
//   bench_ventana            runs everything and prints the figures
//   bench_ventana --juego    (child) shows the game window, reports its first paint
//   bench_ventana --vacia    (child) the same for an empty window with the same menu bar
//
// Start-up is measured from before the child process is started to its report
// of the first painted frame; memory is the child's peak resident set then.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QDropEvent>
#include <QPushButton>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include "arranque.h"
#include "arrastre.h"
#include "controles.h"
#include "frm_main.h"
#include "numberlist.h"
#include "recursos.h"
#include "reproductor.h"
#include "sonido.h"

using namespace mirlavoz;

namespace {

long PicoKb() {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith("VmHWM:"))
            return linea.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Prints "pintado <peak kB>" at the first paint of `w`, then quits.
class AlPintar : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && !mHecho) {
            mHecho = true;
            QMetaObject::invokeMethod(qApp, [] {
                std::printf("pintado %ld\n", PicoKb());
                std::fflush(stdout);
                QApplication::exit(0);
            }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool mHecho = false;
};

int Hijo(int argc, char** argv, bool juego) {
    QApplication app(argc, argv);
    AlPintar alPintar;
    if (!juego) {
        QMainWindow w;
        w.menuBar()->addAction(QStringLiteral("Reiniciar partida"));
        w.menuBar()->addAction(QStringLiteral("Instrucciones"));
        w.resize(515, 560);
        w.installEventFilter(&alPintar);
        w.show();
        return app.exec();
    }
    // As the program starts, with a fresh work folder each time, so that the
    // instructions open over it as on a first run.
    PrepararAplicacion(app);
    auto reproductor = CrearReproductorSdl();
    Sonido sonido(*reproductor, &recursos::Sonido);
    frmMain w(sonido);
    w.installEventFilter(&alPintar);
    Arrancar(w);
    return app.exec();
}

struct Cifras {
    double mediana, maximo;
};
Cifras Resumir(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.back()};
}

void Arranques(const QString& yo) {
    std::vector<double> tiempos[2];
    std::vector<double> picos[2];
    const char* const modos[2] = {"--vacia", "--juego"};
    for (int vez = 0; vez < 12; ++vez) {
        for (int m = 0; m < 2; ++m) {
            QProcess hijo;
            QTemporaryDir cache;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("XDG_CACHE_HOME", cache.path());
            env.insert("XDG_DATA_HOME", cache.path());
            hijo.setProcessEnvironment(env);
            QElapsedTimer reloj;
            reloj.start();
            hijo.start(yo, {modos[m]});
            if (!hijo.waitForFinished(20000)) {
                std::printf("%s: no terminó\n", modos[m]);
                return;
            }
            const double ms = reloj.nsecsElapsed() / 1e6;
            const QList<QByteArray> linea = hijo.readAllStandardOutput().trimmed().split(' ');
            if (linea.value(0) != "pintado") {
                std::printf("%s: sin informe\n", modos[m]);
                return;
            }
            if (vez < 2)
                continue;  // warm the file cache first
            tiempos[m].push_back(ms);
            picos[m].push_back(linea.value(1).toDouble() / 1024.0);
        }
    }
    const Cifras vacia = Resumir(tiempos[0]), juego = Resumir(tiempos[1]);
    const Cifras mv = Resumir(picos[0]), mj = Resumir(picos[1]);
    std::printf("arranque hasta el primer dibujo, %zu veces (ms): vacía mediana %.1f máx %.1f; juego mediana %.1f "
                "máx %.1f; razón %.2f (objetivo <= 1.25)\n",
                tiempos[0].size(), vacia.mediana, vacia.maximo, juego.mediana, juego.maximo,
                juego.mediana / vacia.mediana);
    std::printf("memoria pico (MB): vacía %.1f; juego %.1f; diferencia %.1f (objetivo <= 12)\n", mv.mediana,
                mj.mediana, mj.mediana - mv.mediana);
}

void Jugadas(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(cache.path()));
    recursos::Inicializar();
    auto reproductor = CrearReproductorSdl();
    Sonido sonido(*reproductor, &recursos::Sonido);
    frmMain w(sonido);
    w.fbolNuevaPartida();
    w.show();

    // Every dubber filled with its own characters: drops that ask nothing.
    std::vector<double> tiempos;
    for (int d = 1; d <= kNumDobladores; ++d) {
        const auto solucion = PartirLista(w.juego().Solucion(d));
        for (size_t i = 0; i < solucion.size(); ++i) {
            QWidget* casilla = w.imgRespuesta[i];
            QMimeData datos;
            datos.setData(kMimePersonaje, QByteArray::number(fintValor(solucion[i])));
            QElapsedTimer reloj;
            reloj.start();
            QDragEnterEvent entrar(QPoint(10, 10), Qt::MoveAction, &datos, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(casilla, &entrar);
            QDropEvent soltar(QPointF(10, 10), Qt::MoveAction, &datos, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(casilla, &soltar);
            QCoreApplication::sendPostedEvents();
            w.repaint();
            tiempos.push_back(reloj.nsecsElapsed() / 1e6);
        }
        w.cmdMover[1]->click();
    }
    std::vector<double> paso;
    for (int vez = 0; vez < 130; ++vez) {
        const int v = w.VScroll1->value();
        QElapsedTimer reloj;
        reloj.start();
        w.VScroll1->setValue(v == 14 ? 1 : v + 1);
        w.repaint();
        paso.push_back(reloj.nsecsElapsed() / 1e6);
    }
    std::vector<double> guardar;
    PreguntasVentana preguntas(&w);
    PartidaGuardada partida(preguntas);
    for (int vez = 0; vez < 100; ++vez) {
        QElapsedTimer reloj;
        reloj.start();
        partida.GuardarPartida(w.juego());
        guardar.push_back(reloj.nsecsElapsed() / 1e6);
    }
    const Cifras s = Resumir(tiempos), p = Resumir(paso), g = Resumir(guardar);
    std::printf("soltar con dibujo y guardado, %zu veces (ms): mediana %.3f máx %.3f (objetivo <= 2)\n", tiempos.size(),
                s.mediana, s.maximo);
    std::printf("  de ello, guardar solo, %zu veces (ms): mediana %.3f máx %.3f\n", guardar.size(), g.mediana, g.maximo);
    std::printf("paso de desplazamiento con dibujo, %zu veces (ms): mediana %.3f máx %.3f (objetivo <= 2)\n",
                paso.size(), p.mediana, p.maximo);
    std::printf("porcentaje al final: %d\n", w.juego().fintPorcentaje());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && (QByteArray(argv[1]) == "--juego" || QByteArray(argv[1]) == "--vacia"))
        return Hijo(argc, argv, QByteArray(argv[1]) == "--juego");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Jugadas(argc, argv);
    Arranques(QString::fromLocal8Bit(argv[0]));
    return 0;
}
