// SPDX-License-Identifier: GPL-3.0-or-later
// The start of the game: where its window goes on the screen.

#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "arranque.h"
#include "frm_main.h"
#include "reproductor_falso.h"
#include "sonido.h"
#include "ventana_prueba.h"
#include "wav.h"

#if defined(Q_OS_WIN)
#include <windows.h>
#endif

using namespace mirlavoz;
using test::Centrada;
using test::GuardarCompletos;

class TstArranque : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void posicionInicial_data();
    void posicionInicial();
    void escalaQueCabe_data();
    void escalaQueCabe();
    void colocacion();

private:
    std::unique_ptr<QTemporaryDir> mCache;
    std::unique_ptr<test::ReproductorFalso> mReproductor;
    std::unique_ptr<Sonido> mSonido;
};

void TstArranque::initTestCase() {
    // The game's fonts and texts, as the program sets them up.
    PrepararAplicacion(*qobject_cast<QApplication*>(QCoreApplication::instance()));
}

void TstArranque::init() {
    mCache = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CACHE_HOME", QFile::encodeName(mCache->path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(mCache->path()));
    mReproductor = std::make_unique<test::ReproductorFalso>();
    mSonido = std::make_unique<Sonido>(*mReproductor, [](int) { return test::Wav8(QByteArray(800, char(0x80)), 8000); });
}

void TstArranque::cleanup() {
    mSonido.reset();
    mReproductor.reset();
}

void TstArranque::posicionInicial_data() {
    QTest::addColumn<QSize>("marco");
    QTest::addColumn<QRect>("zona");
    QTest::addColumn<QPoint>("donde");
    QTest::newRow("cabe, centrada") << QSize(525, 590) << QRect(0, 0, 1280, 1024) << QPoint(377, 217);
    QTest::newRow("zona desplazada") << QSize(525, 590) << QRect(1280, 30, 1280, 994) << QPoint(1657, 232);
    // A 1280 x 1024 screen at scale factor 2 is 640 x 512 for the window.
    QTest::newRow("alta de mas: arriba") << QSize(525, 590) << QRect(0, 0, 640, 512) << QPoint(57, 0);
    QTest::newRow("ancha de mas: a la izquierda") << QSize(700, 400) << QRect(0, 20, 640, 492) << QPoint(0, 66);
    QTest::newRow("no cabe: esquina") << QSize(900, 900) << QRect(10, 20, 640, 492) << QPoint(10, 20);
    QTest::newRow("justa") << QSize(640, 512) << QRect(0, 0, 640, 512) << QPoint(0, 0);
}

void TstArranque::posicionInicial() {
    QFETCH(QSize, marco);
    QFETCH(QRect, zona);
    QFETCH(QPoint, donde);
    QCOMPARE(mirlavoz::PosicionInicial(marco, zona), donde);
}

void TstArranque::escalaQueCabe_data() {
    QTest::addColumn<QSize>("ventana");  // logical pixels, frame left out
    QTest::addColumn<QRect>("zona");     // available area, logical pixels
    QTest::addColumn<double>("global");  // the scale factor asked for
    QTest::addColumn<double>("dpr");     // the screen's pixel ratio at that factor
    QTest::addColumn<double>("escala");  // the one to draw at, 0 for as asked
    QTest::newRow("cabe") << QSize(515, 563) << QRect(0, 0, 1280, 1000) << 1.0 << 1.0 << 0.0;
    QTest::newRow("justa") << QSize(515, 563) << QRect(0, 0, 531, 603) << 1.0 << 1.0 << 0.0;
    // 1280 x 1024 at factor 2 is 640 x 512: the height decides.
    QTest::newRow("factor 2 en 1280 x 1024") << QSize(515, 563) << QRect(0, 0, 640, 512) << 2.0 << 2.0 << 1.747;
    QTest::newRow("factor 2 en 1920 x 1080 con panel") << QSize(515, 563) << QRect(0, 20, 960, 520) << 2.0 << 2.0
                                                       << 1.776;
    // A 1366 x 768 screen at the system's 150 %, no factor asked for.
    QTest::newRow("sistema al 150 % en 1366 x 768") << QSize(515, 563) << QRect(0, 0, 910, 485) << 1.0 << 1.5 << 0.79;
    QTest::newRow("la anchura decide") << QSize(515, 563) << QRect(0, 0, 400, 2000) << 1.0 << 2.0 << 0.745;
    // Smaller than one screen pixel each: as small as Qt paints, or as it is.
    QTest::newRow("1024 x 600 al 100 %") << QSize(515, 563) << QRect(0, 0, 1024, 570) << 1.0 << 1.0 << 0.0;
    QTest::newRow("1024 x 600 al 125 %") << QSize(515, 563) << QRect(0, 0, 819, 456) << 1.0 << 1.25 << 0.8;
    QTest::newRow("factor 2 en 1024 x 600") << QSize(515, 563) << QRect(0, 0, 512, 285) << 2.0 << 2.0 << 1.0;
    QTest::newRow("sin pantalla") << QSize(515, 563) << QRect() << 2.0 << 2.0 << 0.0;
}

// The scale at which the window and its frame fit the screen, when the one
// asked for does not, and never below one screen pixel per logical pixel.
void TstArranque::escalaQueCabe() {
    QFETCH(QSize, ventana);
    QFETCH(QRect, zona);
    QFETCH(double, global);
    QFETCH(double, dpr);
    QFETCH(double, escala);
    const double vista = mirlavoz::EscalaQueCabe(ventana, zona, global, dpr);
    QVERIFY2(qAbs(vista - escala) < 1e-9, qPrintable(QString::number(vista)));
    if (escala > 0) {
        QVERIFY(escala * dpr / global >= 1 - 1e-9);
        // At that scale the window and a frame fit, in the desktop's pixels,
        // unless it is already as small as it can be drawn.
        if (escala * dpr / global > 1 + 1e-9) {
            QVERIFY(ventana.height() * escala + 40 <= zona.height() * global);
            QVERIFY(ventana.width() * escala + 16 <= zona.width() * global);
        }
    }
}

void TstArranque::colocacion() {
#if defined(Q_OS_WIN)
    // Wine reports a frame a pixel narrower than the window inside it.
    if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version"))
        QSKIP("Wine's frame metrics");
#endif
    GuardarCompletos(1);  // a restored game: no instructions over the window
    PreguntasVentana preguntas(nullptr);
    PartidaGuardada partida(preguntas);
    frmMain v(*mSonido, partida, preguntas);
    Arrancar(v);
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    const QRect zona = v.screen()->availableGeometry();
    const QRect marco = v.frameGeometry();
    QVERIFY(v.menuBar()->isVisible());
    QVERIFY(marco.contains(v.menuBar()->mapTo(&v, QPoint()) + v.geometry().topLeft()));
    qInfo() << "pantalla" << zona << "ventana" << marco << "escala" << v.devicePixelRatioF();
    if (marco.width() <= zona.width() && marco.height() <= zona.height()) {
        QVERIFY(zona.contains(marco));
        QVERIFY(Centrada(marco, zona));
    } else {
        QVERIFY(zona.contains(marco.topLeft()));
        QVERIFY(marco.left() == zona.left() || marco.top() == zona.top());
    }
}

QTEST_MAIN(TstArranque)
#include "tst_arranque.moc"
