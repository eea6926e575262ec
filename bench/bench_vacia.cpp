// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up benchmark's yardstick: an empty main window with the game's
// two-item menu bar and client area, centred like the game, and nothing else.
//
// With --jugada (Linux), the yardstick of a move as well: the least a drop
// can do in this window. A picture at the grid's first box is dragged with
// its image, as the game drags a photo, onto a box where the game's third
// answer slot is; the drop repaints that box and hands a save of the game's
// size to a writer thread, which writes it over the spare file, syncs it,
// swaps it with the saved file and syncs the folder.

#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>

#include "geometria.h"

#if defined(Q_OS_LINUX)
#include <QDrag>
#include <QDragEnterEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "guardar_encima.h"

namespace {

constexpr char kMime[] = "application/x-mirlavoz-suelo";

class Escritor {
public:
    explicit Escritor(const QByteArray& carpeta) : mCarpeta(::open(carpeta.constData(), O_RDONLY | O_DIRECTORY)) {
        mHilo = std::thread([this] { Bucle(); });
    }
    ~Escritor() {
        {
            std::lock_guard l(mMutex);
            mFin = true;
        }
        mCambio.notify_one();
        mHilo.join();
        if (mCarpeta >= 0)
            ::close(mCarpeta);
    }
    void Guardar(const QByteArray& datos) {
        {
            std::lock_guard l(mMutex);
            mPendiente = datos;
        }
        mCambio.notify_one();
    }

private:
    void Bucle() {
        std::unique_lock l(mMutex);
        for (;;) {
            mCambio.wait(l, [this] { return mFin || !mPendiente.isEmpty(); });
            if (mFin)
                return;
            const QByteArray datos = std::exchange(mPendiente, {});
            l.unlock();
            if (GuardarEncima(mCarpeta, ".suelo~", "Mirlavoz_Doblaje_1.ini", datos.constData(), size_t(datos.size())))
                ::fsync(mCarpeta);
            l.lock();
        }
    }
    int mCarpeta;
    std::mutex mMutex;
    std::condition_variable mCambio;
    QByteArray mPendiente;
    bool mFin = false;
    std::thread mHilo;
};

class Fuente : public QLabel {
public:
    using QLabel::QLabel;
    QPixmap imagen;

protected:
    void mousePressEvent(QMouseEvent* e) override { mInicio = e->position().toPoint(); }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!(e->buttons() & Qt::LeftButton) ||
            (e->position().toPoint() - mInicio).manhattanLength() < QApplication::startDragDistance())
            return;
        auto* drag = new QDrag(this);
        auto* datos = new QMimeData;
        datos->setData(kMime, "1");
        drag->setMimeData(datos);
        drag->setPixmap(imagen);
        drag->setHotSpot(mInicio);
        drag->exec(Qt::MoveAction);
    }

private:
    QPoint mInicio;
};

class Destino : public QLabel {
public:
    Destino(QWidget* padre, Escritor& escritor, const QByteArray& partida)
        : QLabel(padre), mEscritor(escritor), mPartida(partida) {
        setAcceptDrops(true);
        setAutoFillBackground(true);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* e) override { e->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent* e) override { e->acceptProposedAction(); }
    void dropEvent(QDropEvent* e) override {
        if (!e->mimeData()->hasFormat(kMime))
            return;
        e->acceptProposedAction();
        // As the game: the move's work once the drag has finished.
        QMetaObject::invokeMethod(
            this,
            [this] {
                mVez = !mVez;
                mPartida[0] = mVez ? '1' : '0';
                mEscritor.Guardar(mPartida);
                QPalette p = palette();
                p.setColor(QPalette::Window, mVez ? Qt::darkGreen : Qt::darkRed);
                setPalette(p);
            },
            Qt::QueuedConnection);
    }

private:
    Escritor& mEscritor;
    QByteArray mPartida;
    bool mVez = false;
};

}  // namespace
#endif

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow ventana;
    ventana.setWindowTitle(QStringLiteral("Mirlavoz Doblaje"));
    ventana.menuBar()->addAction(QStringLiteral("Reiniciar partida"));
    ventana.menuBar()->addAction(QStringLiteral("Instrucciones"));
    auto* fondo = new QWidget(&ventana);
    fondo->setFixedSize(mirlavoz::px(7845 - 2 * 60), mirlavoz::px(8130));
    ventana.setCentralWidget(fondo);
#if defined(Q_OS_LINUX)
    std::unique_ptr<Escritor> escritor;
    if (argc > 1 && qstrcmp(argv[1], "--jugada") == 0) {
        const QByteArray datos = qgetenv("XDG_DATA_HOME") + "/Mirlavoz";
        QFile partida(QFile::decodeName(datos) + "/Mirlavoz_Doblaje_1.ini");
        const QByteArray bytes = partida.open(QIODevice::ReadOnly) ? partida.readAll() : QByteArray(600, '0');
        escritor = std::make_unique<Escritor>(datos);
        auto* fuente = new Fuente(fondo);
        fuente->setGeometry(mirlavoz::Twips(120, 2340, 1185, 1185));
        QPixmap imagen(fuente->size());
        imagen.fill(Qt::darkBlue);
        fuente->setPixmap(imagen);
        fuente->imagen = imagen;
        auto* destino = new Destino(fondo, *escritor, bytes);
        destino->setGeometry(mirlavoz::Twips(120 + 3 * 1200, 840, 1185, 1185));
    }
#endif
    ventana.layout()->setSizeConstraint(QLayout::SetFixedSize);
    ventana.adjustSize();
    ventana.move(ventana.screen()->availableGeometry().center() - ventana.rect().center());
    ventana.show();
    return app.exec();
}
