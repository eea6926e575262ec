// SPDX-License-Identifier: GPL-3.0-or-later
#include "frm_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QUrl>
#include <QWindow>

#include <algorithm>

#include "accesibilidad.h"
#include "ajustes.h"
#include "barra_menu.h"
#include "controles.h"
#include "enlaces.h"
#include "frm_help.h"
#include "geometria.h"
#include "memoria.h"
#include "panel_doblador.h"
#include "portavoz.h"
#include "preguntas_ventana.h"
#include "recursos.h"
#include "rejilla.h"

namespace mirlavoz {

namespace {
const QColor kGris(0xC0, 0xC0, 0xC0);

// Outer width 7845 twips less the 4-pixel frame a fixed single border has on
// each side: what stays visible once the marker templates are cut off.
constexpr int kAnchoCliente = 7845 - 2 * 60;
// In twips like the width, and without the menu bar, which Tamano adds. At 15 twips to a pixel the
// area is 515 by 542.
constexpr int kAltoCliente = 8130;

// Built on the first call and then shared. A font made during static initialisation would come
// before the application object that Qt needs for fonts.
const QFont& Negrita8() {
    static const QFont f = Fuente("MS Sans Serif", 8.25, true);
    return f;
}

// A label sized to its text.
QLabel* Etiqueta(QWidget* padre, const QString& texto, QColor color, QPoint donde) {
    // The place starts with an empty size; EtiquetaFija grows it to the right and downwards from
    // the corner at donde, which stays put.
    auto* l = new EtiquetaFija(QRect(donde, QSize()), Qt::AlignLeft | Qt::AlignTop, padre);
    Colorear(l, color, Negrita8());
    l->PonerTexto(texto);
    return l;
}
}  // namespace

frmMain::frmMain(Sonido& sonido, PartidaGuardada& partida, PreguntasVentana& preguntas, QWidget* padre)
    : QMainWindow(padre, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                             Qt::MSWindowsFixedSizeDialogHint),
      mMesa(sonido, partida, preguntas),
      mJuego(mMesa.juego()) {
    preguntas.Sobre(this);
    InstalarAccesibilidad();
    setWindowTitle(QStringLiteral("Mirlavoz Doblaje"));
    mRecoger.setSingleShot(true);
    mRecoger.setInterval(250);
    connect(&mRecoger, &QTimer::timeout, this, [] { DevolverMemoriaLibre(); });
    // The icon is set after the first frame: nothing in that frame shows it.

    CrearMenu();
    QWidget* fondo = CrearFondo();
    QWidget* aviso = CrearAviso(fondo);
    aviso->setObjectName(QStringLiteral("aviso"));  // where the announcements come from
    mPortavoz = new Portavoz(*this, aviso);
    // The panel first: the percentage in the header reaches over its top edge.
    CrearPanel(fondo);
    CrearCabecera(fondo);
    CrearRejilla(fondo);
    CrearCreditos(fondo);
    CrearEnlaces(fondo);

    mRejilla->OcultarMarcas();
    mPanel->MostrarPrimeraFoto();

    connect(&mMesa, &Mesa::colocado, mPanel->fila(), &FilaCasillas::Olvidar);
    connect(&mMesa, &Mesa::pintar, this, &frmMain::PintarDoblador);
    connect(&mMesa, &Mesa::refrescar, this, &frmMain::RefrescarFotos);
    connect(&mMesa, &Mesa::decir, mPortavoz, &Portavoz::Decir);

    // One filter for the whole window: the first frame, the lone Alt, the
    // links' underline, the focus frames a mouse press hides.
    qApp->installEventFilter(this);
}

frmMain::~frmMain() = default;

// Gives the window's inner size without needing a built window, by measuring a throwaway menu bar.
// It has to stay in step with the fixed size set in CrearFondo.
QSize frmMain::Tamano() {
    // The bar's height depends on the font alone, not on its captions.
    QMenuBar barra;
    barra.addAction(QStringLiteral("Reiniciar partida"));
    return {px(kAnchoCliente), px(kAltoCliente) + barra.sizeHint().height()};
}

void frmMain::CrearMenu() {
    setMenuBar(new BarraMenu(this));
    QAction* reiniciar = menuBar()->addAction(QStringLiteral("Reiniciar partida"));
    QAction* ayuda = menuBar()->addAction(QStringLiteral("Instrucciones"));
    reiniciar->setObjectName(QStringLiteral("mnuReiniciar"));
    ayuda->setObjectName(QStringLiteral("mnuHelp"));
    // Shortcuts, not mnemonics: a mnemonic would underline a letter of the
    // captions.
    reiniciar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    ayuda->setShortcut(QKeySequence(Qt::Key_F1));
    connect(reiniciar, &QAction::triggered, this, &frmMain::Reiniciar);
    connect(ayuda, &QAction::triggered, this, &frmMain::AbrirAyuda);
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, &frmMain::AbrirMenu);
    // Where the player stands, at any moment; no screen reader takes F2.
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(f2, &QShortcut::activated, this, &frmMain::AnunciarEstado);
}

// A toggle, shared by F10 and the lone Alt: calling it twice for one key press would open the mode
// and close it again.
void frmMain::AbrirMenu() {
    auto* barra = static_cast<BarraMenu*>(menuBar());
    barra->Activar(!barra->Activa());
}

QWidget* frmMain::CrearFondo() {
    auto* fondo = new QWidget(this);
    fondo->setFixedSize(px(kAnchoCliente), px(kAltoCliente));
    fondo->setAutoFillBackground(true);
    QPalette negro = fondo->palette();
    negro.setColor(QPalette::Window, Qt::black);
    fondo->setPalette(negro);
    fondo->setMouseTracking(true);
    setCentralWidget(fondo);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    return fondo;
}

void frmMain::CrearPanel(QWidget* fondo) {
    mPanel = new PanelDoblador(mJuego, Twips(30, 480, 7665, 1650), fondo);
    connect(mPanel, &PanelDoblador::soltado, this, &frmMain::SoltarEn);
    connect(mPanel, &PanelDoblador::dobleClic, &mMesa, &Mesa::Quitar);
    connect(mPanel, &PanelDoblador::escuchar, this, [this] {
        mMesa.Escuchar();
        Recoger();
    });
    connect(mPanel, &PanelDoblador::pasar, this, &frmMain::Pasar);
    connect(mPanel->fila(), &FilaCasillas::cancelado, this, &frmMain::Cancelar);
    connect(mPanel->fila(), &FilaCasillas::avisar, mPortavoz, &Portavoz::Decir);
}

void frmMain::CrearCabecera(QWidget* fondo) {
    auto* titulo = new EtiquetaFija(Twips(135, 75, 2985, 390), Qt::AlignLeft | Qt::AlignTop, fondo);
    titulo->setObjectName(QStringLiteral("Label1"));
    Colorear(titulo, Qt::white, Fuente("Verdana", 14.25, true));
    titulo->PonerTexto(QStringLiteral("Mirlavoz Doblaje"));
    mPorcentaje = new EtiquetaFija(Twips(5715, 105, 1965, 390), Qt::AlignRight | Qt::AlignTop, fondo);
    mPorcentaje->setObjectName(QStringLiteral("lblPorcentaje"));
    Colorear(mPorcentaje, QColor(0xFF, 0xFF, 0x80), Fuente("Arial", 11.25, true));
}

void frmMain::CrearRejilla(QWidget* fondo) {
    mRejilla = new RejillaPersonajes(mJuego, Twips(30, 2235, 7680, 4980), fondo);
    // Every move and every scroll ends with a refresh.
    connect(mRejilla, &RejillaPersonajes::refrescada, this, &frmMain::Recoger);
    connect(mRejilla, &RejillaPersonajes::cogido, this, &frmMain::Coger);
    connect(mRejilla, &RejillaPersonajes::rechazado, this, [this](int k) {
        mPortavoz->Decir(QStringLiteral("%1 no se puede mover: su doblador está completo")
                             .arg(QString::fromStdString(mJuego.Personaje(k))));
    });
    connect(mRejilla, &RejillaPersonajes::cancelar, this, [this] {
        if (const int k = mPanel->fila()->Llevado()) {
            mPanel->fila()->Olvidar();
            Cancelar(k);
        } else {
            mPortavoz->Decir(QStringLiteral("No llevas ningún personaje"));
        }
    });
    connect(mRejilla, &RejillaPersonajes::avisar, mPortavoz, &Portavoz::Decir);
}

void frmMain::CrearCreditos(QWidget* fondo) {
    auto* imagen = new QLabel(fondo);
    imagen->setObjectName(QStringLiteral("Image2"));
    imagen->setGeometry(Twips(90, 7305, 750, 750));
    imagen->setPixmap(recursos::Decorativa());
    imagen->setAccessibleName(QStringLiteral("Mirlavoz"));
    Etiqueta(fondo, QString::fromUtf8(ajustes::kAutor), Qt::white, {px(975), px(7425)})
        ->setObjectName(QStringLiteral("Label2"));
    Etiqueta(fondo, QStringLiteral("Información y sonidos obtenidos de:"), kGris, {px(4590), px(7425)})
        ->setObjectName(QStringLiteral("Label3"));
}

void frmMain::CrearEnlaces(QWidget* fondo) {
    const char* const direcciones[] = {ajustes::kEnlaceWebAutor, ajustes::kEnlaceCorreo, ajustes::kEnlaceFuente};
    const int izquierdas[] = {975, 2655, 5970};
    const QColor colores[] = {Qt::white, Qt::white, kGris};
    for (size_t i = 0; i < 3; ++i) {
        auto* enlace = new EtiquetaEnlace(QString::fromUtf8(direcciones[i]), fondo);
        enlace->setObjectName(QStringLiteral("lblLink%1").arg(i));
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

    auto* abridor = new AbridorEnlaces(this);  // opens the links and tells how it went
    abridor->setObjectName(QStringLiteral("abridor"));
    abridor->Registrar();
    connect(abridor, &AbridorEnlaces::terminado, this, [this](const QUrl& url, bool abierto) {
        if (!abierto)
            NoSeAbrio(url);
    });
}

bool frmMain::fbolNuevaPartida() {
    const bool restaurada = mMesa.NuevaPartida();
    ConfigurarScroll();
    MostrarDoblador(1, false);
    return restaurada;
}

void frmMain::ConfigurarScroll() { mRejilla->ConfigurarScroll(); }

void frmMain::RefrescarFotos() { mRejilla->RefrescarFotos(); }

void frmMain::MostrarDoblador(int pintDoblador, bool pbolSonido) { mMesa.Mostrar(pintDoblador, pbolSonido); }

void frmMain::PintarDoblador(int d) {
    mPanel->PintarPanel(d);
    mPorcentaje->PonerTexto(TextoPorcentaje(mJuego));
}

void frmMain::SoltarEn(int i, int k) {
    FilaCasillas* fila = mPanel->fila();
    // A drop of another character ends whatever the keys carried; a refused
    // drop of the carried one keeps it.
    const bool llevado = fila->Llevado() == k;
    if (!llevado)
        fila->Olvidar();
    if (!mMesa.Soltar(i, k) && llevado)
        mPortavoz->Decir(
            QStringLiteral("Sigues llevando a %1: elige una casilla").arg(QString::fromStdString(mJuego.Personaje(k))));
}

void frmMain::Coger(int k, const QPixmap& foto) {
    FilaCasillas* fila = mPanel->fila();
    fila->Llevar(k, foto, QString::fromStdString(mJuego.Personaje(k)));
    // To the first empty slot, where a new character most likely goes.
    for (int i = 0; i < fila->Visibles(); ++i)
        if (!mJuego.Ocupante(mJuego.DobladorActual(), i)) {
            fila->Enfocar(i);
            break;
        }
    fila->setFocus(Qt::OtherFocusReason);
    mPortavoz->Decir(
        QStringLiteral("Llevas a %1: elige una casilla").arg(QString::fromStdString(mJuego.Personaje(k))));
}

void frmMain::Cancelar(int k) {
    mRejilla->Enfocar(k);
    mRejilla->rejilla()->setFocus(Qt::OtherFocusReason);
    mPortavoz->Decir(QStringLiteral("Has dejado a %1").arg(QString::fromStdString(mJuego.Personaje(k))));
}

void frmMain::Pasar(int direccion) {
    mMesa.Callar();
    MostrarDoblador(Vecino(mJuego.DobladorActual(), direccion), false);
    // The focus stays on the button: a screen reader hears the change here.
    mPortavoz->Decir(TextoDoblador(false));
}

QString frmMain::TextoDoblador(bool todo) const {
    const QString texto = mirlavoz::TextoDoblador(mJuego, todo);
    const QString llevado = mPanel->fila()->TextoLlevado();
    return llevado.isEmpty() ? texto : texto + QStringLiteral(". ") + llevado;
}

void frmMain::AnunciarEstado() { mPortavoz->Decir(TextoDoblador(true)); }

void frmMain::Reiniciar() {
    if (!mMesa.Reiniciar())
        return;
    mPanel->fila()->Olvidar();
    ConfigurarScroll();
    MostrarDoblador(1, false);
    mPortavoz->Decir(QStringLiteral("Partida nueva. ") + mPorcentaje->text());
}

void frmMain::AbrirAyuda() {
    {
        // The inner block destroys the dialog before the keyboard goes back to this window and the
        // memory release is asked for, so the dialog's own memory can be part of it.
        frmHelp ayuda(this);
        ayuda.exec();
    }
    DevolverTeclado(this);
    Recoger();
}

void frmMain::AbrirEnlace(const QString& direccion) {
    // Strict mode makes a malformed address invalid instead of repairing it. Such an address, or
    // one with a scheme other than http, https or mailto, is dropped without a message.
    const QUrl url(direccion, QUrl::StrictMode);
    if (!url.isValid() || !EsquemaDeEnlace(url.scheme()))
        return;
    // False is an immediate failure. With the schemes taken over, true says only that the link was
    // handed on, and a later failure reaches NoSeAbrio through terminado.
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

bool frmMain::focusNextPrevChild(bool siguiente) {
    // Tab: the three buttons, the slot row, the grid, and round again.
    const QWidget* const vuelta[] = {mPanel->cmdSonido(), mPanel->cmdMover(0), mPanel->cmdMover(1), mPanel->fila(),
                                     mRejilla->rejilla()};
    const int n = int(std::size(vuelta));
    const auto* donde = std::find(std::begin(vuelta), std::end(vuelta), focusWidget());
    int i = donde == std::end(vuelta) ? (siguiente ? n - 1 : 0) : int(donde - std::begin(vuelta));
    for (int paso = 0; paso < n; ++paso) {
        i = (i + (siguiente ? 1 : n - 1)) % n;
        QWidget* w = const_cast<QWidget*>(vuelta[i]);
        if (w->isVisible() && w->isEnabled()) {
            w->setFocus(siguiente ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return QMainWindow::focusNextPrevChild(siguiente);
}

// Runs once, from the event queue, so loading the icon and whatever is connected to primerCuadro
// do not delay the first frame.
void frmMain::TrasPrimerCuadro() {
    setWindowIcon(recursos::Icono());
    emit primerCuadro();
}

bool frmMain::eventFilter(QObject* objeto, QEvent* e) {
    // The first expose paints and flushes the whole window before it returns;
    // what is queued from here runs once that frame is on screen.
    if (!mPrimerCuadro && e->type() == QEvent::Expose && objeto == windowHandle() && windowHandle()->isExposed()) {
        mPrimerCuadro = true;
        QMetaObject::invokeMethod(this, &frmMain::TrasPrimerCuadro, Qt::QueuedConnection);
    }
    if (e->type() == QEvent::MouseMove &&
        (objeto == centralWidget() || objeto == mPanel || objeto == mPanel->fila() || objeto == mRejilla->rejilla()))
        QuitarSubrayado();
    // A lone Alt, pressed and released with no other key between, is F10.
    if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && objeto->isWidgetType() &&
        static_cast<QWidget*>(objeto)->window() == this) {
        const auto* tecla = static_cast<QKeyEvent*>(e);
        if (e->type() == QEvent::KeyPress)
            mAltSolo = tecla->key() == Qt::Key_Alt && !tecla->isAutoRepeat();
        else if (tecla->key() == Qt::Key_Alt && mAltSolo) {
            mAltSolo = false;
            AbrirMenu();
        }
    }
    if (objeto == this && e->type() == QEvent::WindowUnblocked)
        mPortavoz->CajaCerrada();
    if (objeto == this && e->type() == QEvent::WindowActivate)
        mPortavoz->VentanaActiva();
    if (e->type() == QEvent::MouseButtonPress || (objeto == this && e->type() == QEvent::WindowDeactivate))
        mAltSolo = false;  // Alt+Tab to another window is no lone Alt
    if (e->type() == QEvent::MouseButtonPress && testAttribute(Qt::WA_KeyboardFocusChange) && objeto->isWidgetType() &&
        static_cast<QWidget*>(objeto)->window() == this) {
        setAttribute(Qt::WA_KeyboardFocusChange, false);
        mPanel->fila()->Actualizar();
        mRejilla->PonerMarco();
    }
    return QMainWindow::eventFilter(objeto, e);
}

void frmMain::closeEvent(QCloseEvent* e) {
    mMesa.Callar();
    // The last move is on disk before the game ends, and a failure is told.
    mMesa.EsperarGuardado();
    e->accept();
}

}  // namespace mirlavoz
