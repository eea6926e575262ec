#include "frm_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QUrl>
#include <QWindow>

#include "ajustes.h"
#include "controles.h"
#include "enlaces.h"
#include "frm_help.h"
#include "geometria.h"
#include "jugadas.h"
#include "memoria.h"
#include "panel_doblador.h"
#include "partida.h"
#include "recursos.h"
#include "rejilla.h"
#include "sonido.h"

namespace mirlavoz {

namespace {
const QColor kGris(0xC0, 0xC0, 0xC0);

// Outer width 7845 twips less the 4-pixel frame a fixed single border has on
// each side: what stays visible once the marker templates are cut off.
constexpr int kAnchoCliente = 7845 - 2 * 60;
constexpr int kAltoCliente = 8130;

const QFont& Negrita8() {
    static const QFont f = Fuente("MS Sans Serif", 8.25, true);
    return f;
}

// A label sized to its text.
QLabel* Etiqueta(QWidget* padre, const QString& texto, QColor color, QPoint donde) {
    auto* l = new EtiquetaFija(QRect(donde, QSize()), Qt::AlignLeft | Qt::AlignTop, padre);
    Colorear(l, color, Negrita8());
    l->PonerTexto(texto);
    return l;
}
}  // namespace

frmMain::frmMain(Sonido& sonido, QWidget* padre)
    : QMainWindow(padre, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                             Qt::MSWindowsFixedSizeDialogHint),
      mSonido(sonido),
      mPreguntas(this),
      mPartida(std::make_unique<PartidaGuardada>(mPreguntas)) {
    InstalarAccesibilidad();
    setWindowTitle(QStringLiteral("Mirlavoz Doblaje"));
    mRecoger.setSingleShot(true);
    mRecoger.setInterval(250);
    connect(&mRecoger, &QTimer::timeout, this, [] { DevolverMemoriaLibre(); });
    // The icon is set after the first frame: nothing in that frame shows it.

    CrearMenu();
    QWidget* fondo = CrearFondo();
    // The panel first: the percentage in the header reaches over its top edge.
    CrearPanel(fondo);
    CrearCabecera(fondo);
    CrearRejilla(fondo);
    CrearCreditos(fondo);
    CrearEnlaces(fondo);

    mRejilla->OcultarMarcas();
    mPanel->MostrarPrimeraFoto();
}

frmMain::~frmMain() = default;

void frmMain::CrearMenu() {
    mReiniciar = menuBar()->addAction(QStringLiteral("Reiniciar partida"));
    mHelp = menuBar()->addAction(QStringLiteral("Instrucciones"));
    connect(mReiniciar, &QAction::triggered, this, &frmMain::Reiniciar);
    connect(mHelp, &QAction::triggered, this, &frmMain::AbrirAyuda);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, &frmMain::AbrirAyuda);
}

QWidget* frmMain::CrearFondo() {
    auto* fondo = new QWidget(this);
    fondo->setFixedSize(px(kAnchoCliente), px(kAltoCliente));
    fondo->setAutoFillBackground(true);
    QPalette negro = fondo->palette();
    negro.setColor(QPalette::Window, Qt::black);
    fondo->setPalette(negro);
    fondo->setMouseTracking(true);
    fondo->installEventFilter(this);
    setCentralWidget(fondo);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    return fondo;
}

void frmMain::CrearPanel(QWidget* fondo) {
    mPanel = new PanelDoblador(mJuego, Twips(30, 480, 7665, 1650), fondo);
    mPanel->installEventFilter(this);
    connect(mPanel, &PanelDoblador::soltado, this, &frmMain::SoltarEn);
    connect(mPanel, &PanelDoblador::dobleClic, this, &frmMain::QuitarEn);
    connect(mPanel, &PanelDoblador::escuchar, this, [this] {
        mSonido.ReproducirSonido(mJuego.DobladorActual());
        Recoger();
    });
    connect(mPanel, &PanelDoblador::mover, this, &frmMain::Mover);
}

void frmMain::CrearCabecera(QWidget* fondo) {
    mLabel1 = new EtiquetaFija(Twips(135, 75, 2985, 390), Qt::AlignLeft | Qt::AlignTop, fondo);
    Colorear(mLabel1, Qt::white, Fuente("Verdana", 14.25, true));
    mLabel1->PonerTexto(QStringLiteral("Mirlavoz Doblaje"));
    mPorcentaje = new EtiquetaFija(Twips(5715, 105, 1965, 390), Qt::AlignRight | Qt::AlignTop, fondo);
    Colorear(mPorcentaje, QColor(0xFF, 0xFF, 0x80), Fuente("Arial", 11.25, true));
}

void frmMain::CrearRejilla(QWidget* fondo) {
    mRejilla = new RejillaPersonajes(mJuego, Twips(30, 2235, 7680, 4980), fondo);
    mRejilla->rejilla()->installEventFilter(this);
    // Every move and every scroll ends with a refresh.
    connect(mRejilla, &RejillaPersonajes::refrescada, this, &frmMain::Recoger);
}

void frmMain::CrearCreditos(QWidget* fondo) {
    mImage2 = new QLabel(fondo);
    mImage2->setGeometry(Twips(90, 7305, 750, 750));
    mImage2->setPixmap(recursos::Decorativa());
    mImage2->setAccessibleName(QStringLiteral("Mirlavoz"));
    mLabel2 = Etiqueta(fondo, QString::fromUtf8(ajustes::kAutor), Qt::white, {px(975), px(7425)});
    mLabel3 = Etiqueta(fondo, QStringLiteral("Información y sonidos obtenidos de:"), kGris, {px(4590), px(7425)});
}

void frmMain::CrearEnlaces(QWidget* fondo) {
    const char* const direcciones[] = {ajustes::kEnlaceWebAutor, ajustes::kEnlaceCorreo, ajustes::kEnlaceFuente};
    const int izquierdas[] = {975, 2655, 5970};
    const QColor colores[] = {Qt::white, Qt::white, kGris};
    for (size_t i = 0; i < 3; ++i) {
        auto* enlace = new EtiquetaEnlace(QString::fromUtf8(direcciones[i]), fondo);
        QPalette p = enlace->palette();
        p.setColor(QPalette::WindowText, colores[i]);
        enlace->setPalette(p);
        enlace->setFont(Negrita8());
        enlace->Colocar({px(izquierdas[i]), px(7665)});
        enlace->setAccessibleName(enlace->text());
        enlace->setAccessibleDescription(QStringLiteral("Enlace"));
        connect(enlace, &EtiquetaEnlace::encima, this, [this](EtiquetaEnlace* e) {
            QuitarSubrayado();
            e->Subrayar(true);
        });
        connect(enlace, &EtiquetaEnlace::pulsado, this, &frmMain::AbrirEnlace);
        mLinks[i] = enlace;
    }

    mAbridor = new AbridorEnlaces(this);
    mAbridor->Registrar();
    connect(mAbridor, &AbridorEnlaces::terminado, this, [this](const QUrl& url, bool abierto) {
        if (!abierto)
            NoSeAbrio(url);
    });
}

Rectangulo* frmMain::shpDoblador() const { return mPanel->shpDoblador(); }
EtiquetaFija* frmMain::lblNombre() const { return mPanel->lblNombre(); }
CasillaRespuesta* frmMain::imgRespuesta(int i) const { return mPanel->imgRespuesta(i); }
QPushButton* frmMain::cmdSonido() const { return mPanel->cmdSonido(); }
QPushButton* frmMain::cmdMover(int i) const { return mPanel->cmdMover(i); }
Rectangulo* frmMain::shpActor() const { return mRejilla->shpActor(); }
Rejilla* frmMain::rejilla() const { return mRejilla->rejilla(); }
CajaRejilla* frmMain::imgFoto(int i) const { return mRejilla->imgFoto(i); }
ImagenArrastrable* frmMain::foto(int i) const { return mRejilla->foto(i); }
ImagenArrastrable* frmMain::Image1(int i) const { return mRejilla->Image1(i); }
QScrollBar* frmMain::VScroll1() const { return mRejilla->VScroll1(); }

bool frmMain::EsperarGuardado() { return mPartida->EsperarGuardado(); }

bool frmMain::fbolNuevaPartida() {
    const bool restaurada = mPartida->fbolNuevaPartida(mJuego);
    ConfigurarScroll();
    MostrarDoblador(1, false);
    return restaurada;
}

void frmMain::ConfigurarScroll() { mRejilla->ConfigurarScroll(); }

void frmMain::RefrescarFotos() { mRejilla->RefrescarFotos(); }

void frmMain::MostrarDoblador(int pintDoblador, bool pbolSonido) {
    const Sintonia sintonia = mirlavoz::MostrarDoblador(mJuego, pintDoblador, pbolSonido);
    PintarDoblador(pintDoblador);
    Sonar(sintonia);
}

void frmMain::Sonar(Sintonia sintonia) {
    if (sintonia != Sintonia::Ninguna) {
        mSonido.PararSonido();
        mSonido.ReproducirSonido(int(sintonia));
    }
}

void frmMain::PintarDoblador(int d) {
    mPanel->PintarPanel(d);
    mPorcentaje->PonerTexto(QStringLiteral("Completado: %1%").arg(mJuego.Porcentaje()));
}

void frmMain::SoltarEn(int i, int k) {
    if (!Soltar(mJuego, i, k, mPreguntas))
        return;
    const int d = mJuego.DobladorActual();
    const Sintonia sintonia = mirlavoz::MostrarDoblador(mJuego, d, true);
    // The disk is the slowest part of a move: it starts before the redraw.
    mPartida->GuardarSinEsperar(mJuego);
    PintarDoblador(d);
    RefrescarFotos();
    // The jingle after the save: the move is on disk whatever the sound does.
    if (sintonia != Sintonia::Ninguna) {
        mPartida->EsperarGuardado();
        Sonar(sintonia);
    }
}

void frmMain::QuitarEn(int i) {
    if (!Quitar(mJuego, i, mPreguntas))
        return;
    const int d = mJuego.DobladorActual();
    mirlavoz::MostrarDoblador(mJuego, d, false);  // never a jingle after a removal
    mPartida->GuardarSinEsperar(mJuego);
    PintarDoblador(d);
    RefrescarFotos();
}

void frmMain::Mover(int direccion) {
    mSonido.PararSonido();
    MostrarDoblador(Vecino(mJuego.DobladorActual(), direccion), false);
}

void frmMain::Reiniciar() {
    if (!mPartida->Reiniciar(mJuego))
        return;
    ConfigurarScroll();
    MostrarDoblador(1, false);
}

void frmMain::AbrirAyuda() {
    {
        frmHelp ayuda(this);
        ayuda.exec();
    }
    Recoger();
}

void frmMain::AbrirEnlace(const QString& direccion) {
    const QUrl url(direccion, QUrl::StrictMode);
    if (!url.isValid() || !EsquemaDeEnlace(url.scheme()))
        return;
    if (!QDesktopServices::openUrl(url))
        NoSeAbrio(url);
}

void frmMain::NoSeAbrio(const QUrl& url) {
    // Nothing could open it: show the address so the player can copy it.
    AvisarSinEsperar(this, QStringLiteral("No se ha podido abrir la dirección:\n%1").arg(url.toString()));
}

void frmMain::QuitarSubrayado() {
    for (auto* enlace : mLinks)
        enlace->Subrayar(false);
}

void frmMain::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!mPrimerCuadro && windowHandle())
        windowHandle()->installEventFilter(this);
}

void frmMain::TrasPrimerCuadro() {
    setWindowIcon(recursos::Icono());
    emit primerCuadro();
}

bool frmMain::eventFilter(QObject* objeto, QEvent* e) {
    // The first expose paints and flushes the whole window before it returns;
    // what is queued from here runs once that frame is on screen.
    if (!mPrimerCuadro && objeto == windowHandle() && e->type() == QEvent::Expose && windowHandle()->isExposed()) {
        mPrimerCuadro = true;
        windowHandle()->removeEventFilter(this);
        QMetaObject::invokeMethod(this, &frmMain::TrasPrimerCuadro, Qt::QueuedConnection);
    }
    if (e->type() == QEvent::MouseMove && (objeto == centralWidget() || objeto == mPanel || objeto == rejilla()))
        QuitarSubrayado();
    return QMainWindow::eventFilter(objeto, e);
}

void frmMain::closeEvent(QCloseEvent* e) {
    mSonido.PararSonido();
    // The last move is on disk before the game ends, and a failure is told.
    mPartida->EsperarGuardado();
    e->accept();
}

}  // namespace mirlavoz
