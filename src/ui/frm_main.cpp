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
#include "numberlist.h"
#include "recursos.h"
#include "sonido.h"

namespace mirlavoz {

namespace {
const QColor kRojoClaro(0xFF, 0xC0, 0xC0);
const QColor kVerdeClaro(0xC0, 0xFF, 0xC0);
const QColor kGris(0xC0, 0xC0, 0xC0);
const QColor kBoton(0xE0, 0xE0, 0xE0);

// Outer width 7845 twips less the 4-pixel frame a fixed single border has on
// each side: what stays visible once the marker templates are cut off.
constexpr int kAnchoCliente = 7845 - 2 * 60;
constexpr int kAltoCliente = 8130;

QFont Fuente(const char* familia, qreal puntos, bool negrita) {
    QFont f(QString::fromLatin1(familia));
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}

void Colorear(QLabel* l, QColor color, const QFont& fuente) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    l->setFont(fuente);
}

// A label sized to its text.
QLabel* Etiqueta(QWidget* padre, const QString& texto, QColor color, const QFont& fuente, QPoint donde) {
    auto* l = new EtiquetaFija(QRect(donde, QSize()), Qt::AlignLeft | Qt::AlignTop, padre);
    Colorear(l, color, fuente);
    l->PonerTexto(texto);
    return l;
}

QPushButton* Boton(QWidget* padre, const QString& texto, QRect donde) {
    auto* b = new QPushButton(texto, padre);
    QPalette p = b->palette();
    p.setColor(QPalette::Button, kBoton);
    b->setPalette(p);
    b->setGeometry(donde);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QString Nombre(const std::string& s) { return QString::fromStdString(s); }

// Each change of an accessible name is spoken: change it only when it differs.
void Nombrar(QWidget* w, const QString& nombre) {
    if (w->accessibleName() != nombre)
        w->setAccessibleName(nombre);
}
}  // namespace

frmMain::frmMain(Sonido& sonido, QWidget* padre)
    : QMainWindow(padre, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                             Qt::MSWindowsFixedSizeDialogHint),
      mSonido(sonido),
      mPreguntas(this),
      mPartida(mPreguntas) {
    InstalarAccesibilidad();
    setWindowTitle(QStringLiteral("Mirlavoz Doblaje"));
    mRecoger.setSingleShot(true);
    mRecoger.setInterval(250);
    connect(&mRecoger, &QTimer::timeout, this, [] { DevolverMemoriaLibre(); });
    // The icon is set after the first frame: nothing in that frame shows it.

    mnuReiniciar = menuBar()->addAction(QStringLiteral("Reiniciar partida"));
    mnuHelp = menuBar()->addAction(QStringLiteral("Instrucciones"));
    connect(mnuReiniciar, &QAction::triggered, this, &frmMain::Reiniciar);
    connect(mnuHelp, &QAction::triggered, this, &frmMain::AbrirAyuda);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, &frmMain::AbrirAyuda);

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

    // The panel lies behind everything drawn over it.
    shpDoblador = new Rectangulo(Qt::black, fondo);
    shpDoblador->setGeometry(Twips(30, 480, 7665, 1650));
    shpDoblador->PonerRelleno(kRojoClaro);

    const QFont negrita8 = Fuente("MS Sans Serif", 8.25, true);
    Label1 = new EtiquetaFija(Twips(135, 75, 2985, 390), Qt::AlignLeft | Qt::AlignTop, fondo);
    Colorear(Label1, Qt::white, Fuente("Verdana", 14.25, true));
    Label1->PonerTexto(QStringLiteral("Mirlavoz Doblaje"));
    lblPorcentaje = new EtiquetaFija(Twips(5715, 105, 1965, 390), Qt::AlignRight | Qt::AlignTop, fondo);
    Colorear(lblPorcentaje, QColor(0xFF, 0xFF, 0x80), Fuente("Arial", 11.25, true));
    lblNombre = new EtiquetaFija(QRect(px(150), px(570), 0, 0), Qt::AlignLeft | Qt::AlignTop, fondo);  // sized to its text
    Colorear(lblNombre, Qt::black, negrita8);

    for (int i = 0; i < kMaxRespuestas; ++i) {
        auto* casilla = new CasillaRespuesta(i, fondo);
        casilla->setGeometry(Twips(120 + 1200 * i, 840, 1185, 1185));
        connect(casilla, &CasillaRespuesta::soltado, this, &frmMain::SoltarEn);
        connect(casilla, &CasillaRespuesta::dobleClic, this, &frmMain::QuitarEn);
        imgRespuesta[size_t(i)] = casilla;
    }

    cmdSonido = Boton(fondo, QStringLiteral("Escuchar ..."), Twips(6480, 570, 1125, 345));
    cmdMover[0] = Boton(fondo, QStringLiteral("<< Anterior"), Twips(6480, 1275, 1125, 345));
    cmdMover[1] = Boton(fondo, QStringLiteral("Siguiente >>"), Twips(6480, 1680, 1125, 345));
    connect(cmdSonido, &QPushButton::clicked, this, [this] {
        mSonido.ReproducirSonido(mJuego.DobladorActual());
        Recoger();
    });
    connect(cmdMover[0], &QPushButton::clicked, this, [this] { Mover(-1); });
    connect(cmdMover[1], &QPushButton::clicked, this, [this] { Mover(+1); });

    const QRect marco = Twips(30, 2235, 7680, 4980);
    shpActor = new Rectangulo(kGris, fondo);
    shpActor->setGeometry(marco);
    rejilla = new Rejilla(fondo);
    rejilla->setGeometry(marco);
    rejilla->setMouseTracking(true);
    rejilla->setAccessibleName(QStringLiteral("Personajes"));
    rejilla->installEventFilter(this);
    const QColor caraBoton = palette().color(QPalette::Button);
    for (int i = 0; i < 24; ++i) {
        auto* caja = new CajaRejilla(rejilla);
        caja->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);  // 2 pixels, 75 x 75 inside
        caja->setGeometry(Twips(120 + 1200 * (i % mintColumnas), 2340 + 1200 * (i / mintColumnas), 1185, 1185)
                              .translated(-marco.topLeft()));
        caja->setAutoFillBackground(true);
        QPalette p = caja->palette();
        p.setColor(QPalette::Window, caraBoton);
        caja->setPalette(p);
        auto* imagen = new ImagenArrastrable(caja);
        imagen->setGeometry(2, 2, 75, 75);
        auto* marca = new ImagenArrastrable(caja);
        marca->setGeometry(2, 2, 75, 75);
        imgFoto[size_t(i)] = caja;
        foto[size_t(i)] = imagen;
        Image1[size_t(i)] = marca;
    }
    VScroll1 = new QScrollBar(Qt::Vertical, fondo);
    VScroll1->setGeometry(Twips(7320, 2340, 285, 4785));
    VScroll1->setAccessibleName(QStringLiteral("Desplazar los personajes"));
    // Tracking is on: valueChanged follows the thumb while it is dragged.
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmMain::RefrescarFotos);
    connect(rejilla, &Rejilla::rueda, this, [this](int filas) { VScroll1->setValue(VScroll1->value() + filas); });

    Image2 = new QLabel(fondo);
    Image2->setGeometry(Twips(90, 7305, 750, 750));
    Image2->setPixmap(recursos::Decorativa());
    Image2->setAccessibleName(QStringLiteral("Mirlavoz"));
    Label2 = Etiqueta(fondo, QString::fromUtf8(ajustes::kAutor), Qt::white, negrita8, {px(975), px(7425)});
    Label3 = Etiqueta(fondo, QStringLiteral("Información y sonidos obtenidos de:"), kGris, negrita8,
                      {px(4590), px(7425)});
    const char* const direcciones[] = {ajustes::kEnlaceWebAutor, ajustes::kEnlaceCorreo, ajustes::kEnlaceFuente};
    const int izquierdas[] = {975, 2655, 5970};
    const QColor colores[] = {Qt::white, Qt::white, kGris};
    for (size_t i = 0; i < 3; ++i) {
        auto* enlace = new EtiquetaEnlace(QString::fromUtf8(direcciones[i]), fondo);
        QPalette p = enlace->palette();
        p.setColor(QPalette::WindowText, colores[i]);
        enlace->setPalette(p);
        enlace->setFont(negrita8);
        enlace->Colocar({px(izquierdas[i]), px(7665)});
        enlace->setAccessibleName(enlace->text());
        enlace->setAccessibleDescription(QStringLiteral("Enlace"));
        connect(enlace, &EtiquetaEnlace::encima, this, [this](EtiquetaEnlace* e) {
            QuitarSubrayado();
            e->Subrayar(true);
        });
        connect(enlace, &EtiquetaEnlace::pulsado, this, &frmMain::AbrirEnlace);
        lblLink[i] = enlace;
    }

    abridor = new AbridorEnlaces(this);
    abridor->Registrar();
    connect(abridor, &AbridorEnlaces::terminado, this, [this](const QUrl& url, bool abierto) {
        if (!abierto)
            NoSeAbrio(url);
    });

    OcultarMarcas();
    // The first photo goes into slot 0 until the first dubber is drawn.
    const qreal dpr = devicePixelRatioF();
    imgRespuesta[0]->setPixmap(
        recursos::FotoCasilla(1, qRound(imgRespuesta[0]->contentsRect().width() * dpr), dpr));
}

void frmMain::OcultarMarcas() {
    for (auto* marca : Image1)
        marca->hide();
}

bool frmMain::fbolNuevaPartida() {
    const bool restaurada = mPartida.fbolNuevaPartida(mJuego);
    ConfigurarScroll();
    MostrarDoblador(1, false);
    return restaurada;
}

void frmMain::ConfigurarScroll() {
    const int filas = (kNumPersonajes + mintColumnas - 1) / mintColumnas;
    VScroll1->setMinimum(1);
    VScroll1->setMaximum(filas - mintFilas + 1);
    VScroll1->setSingleStep(1);
    VScroll1->setPageStep(1);
    VScroll1->setEnabled(VScroll1->maximum() != VScroll1->minimum());
    // Max then Min: the second assignment is always a change, so the grid is
    // drawn from its first row even when the bar already stood there. The
    // first one is silent; drawing the last rows only to replace them would
    // double the start-up's photo decoding.
    {
        const QSignalBlocker callado(VScroll1);
        VScroll1->setValue(VScroll1->maximum());
    }
    VScroll1->setValue(VScroll1->minimum());
}

void frmMain::RefrescarFotos() {
    const int v = VScroll1->value();
    const qreal dpr = devicePixelRatioF();
    for (int i = 0; i < 24; ++i) {
        const size_t n = size_t(i);
        const int k = (v - 1) * mintColumnas + i + 1;
        const int estado = k > kNumPersonajes || !mJuego.fbolAsignado(k) ? 0 : mJuego.fbolCompletado(k) ? 2 : 1;
        Caja& caja = mCajas[n];
        if (caja.k == k && caja.marca == estado && caja.dpr == dpr)
            continue;  // already showing exactly this
        const bool otraFoto = caja.k != k || caja.dpr != dpr;
        caja = {k, estado, dpr};
        ImagenArrastrable* marca = Image1[n];
        if (k > kNumPersonajes) {
            imgFoto[n]->hide();
            foto[n]->Tag = -1;
            foto[n]->setToolTip(QString());
            foto[n]->setPixmap(QPixmap());
            foto[n]->ImagenArrastre = QPixmap();
            marca->ImagenArrastre = QPixmap();
            marca->hide();
            continue;
        }
        const QString ayuda = QString::number(k) + QStringLiteral(": ") + Nombre(mJuego.Personaje(k));
        if (otraFoto) {
            imgFoto[n]->show();
            const QPixmap imagen = recursos::Foto(mJuego.fintFoto(k), dpr);
            foto[n]->setPixmap(imagen);
            foto[n]->ImagenArrastre = imagen;
            foto[n]->Tag = k;
            foto[n]->setToolTip(ayuda);
            foto[n]->ArrastreAutomatico = true;
            imgFoto[n]->setAccessibleName(ayuda);
        }
        if (estado) {
            const bool hecho = estado == 2;
            marca->setPixmap(hecho ? recursos::MarcaHecho() : recursos::MarcaUsado());
            marca->ArrastreAutomatico = !hecho;
            marca->Tag = k;
            marca->ImagenArrastre = foto[n]->ImagenArrastre;
            marca->setToolTip(ayuda);
            marca->setAccessibleName(ayuda + (hecho ? QStringLiteral(" (completado)") : QStringLiteral(" (asignado)")));
            marca->show();
        } else {
            marca->hide();
            marca->setToolTip(QString());
            marca->ArrastreAutomatico = false;
            marca->ImagenArrastre = QPixmap();  // or it keeps a photo no longer shown
            marca->Tag = -1;
        }
    }
    // Every move and every scroll ends here.
    Recoger();
}

void frmMain::MostrarDoblador(int pintDoblador, bool pbolSonido) {
    const Sintonia sintonia = mirlavoz::MostrarDoblador(mJuego, pintDoblador, pbolSonido);
    PintarPanel(pintDoblador);
    Sonar(sintonia);
}

void frmMain::Sonar(Sintonia sintonia) {
    if (sintonia != Sintonia::Ninguna) {
        mSonido.PararSonido();
        mSonido.ReproducirSonido(int(sintonia));
    }
}

void frmMain::PintarPanel(int d) {
    const bool completo = mJuego.fbolDobladorCompleto(d);

    shpDoblador->PonerRelleno(completo ? kVerdeClaro : kRojoClaro);
    const QString nombre = Nombre(mJuego.Doblador(d));
    lblNombre->PonerTexto(QString::number(d) + QStringLiteral(".- ") + nombre.toUpper() +
                          (completo ? QStringLiteral(": Completado correctamente!") : QString()));
    Nombrar(shpDoblador, nombre);
    const QString estado = completo ? QStringLiteral("Completado") : QStringLiteral("Incompleto");
    if (shpDoblador->accessibleDescription() != estado)
        shpDoblador->setAccessibleDescription(estado);
    // The buttons keep the focus while the dubber changes: their names say
    // who is on show, so a screen reader speaks the change.
    const QString quien = QStringLiteral("Ahora: %1 de %2, %3%4")
                              .arg(d)
                              .arg(kNumDobladores)
                              .arg(nombre, completo ? QStringLiteral(", completado") : QString());
    Nombrar(cmdSonido, QStringLiteral("Escuchar al doblador. ") + quien);
    Nombrar(cmdMover[0], QStringLiteral("Doblador anterior. ") + quien);
    Nombrar(cmdMover[1], QStringLiteral("Doblador siguiente. ") + quien);

    const int n = mJuego.fintRespuestas(d);
    const auto entradas = PartirLista(mJuego.Asignados(d));
    const qreal dpr = devicePixelRatioF();
    if (dpr != mDprCasillas)
        mEnCasilla.fill(-1);
    mDprCasillas = dpr;
    for (int i = 0; i < kMaxRespuestas; ++i) {
        CasillaRespuesta* casilla = imgRespuesta[size_t(i)];
        casilla->setVisible(i < n);
        const int k = i < n && size_t(i) < entradas.size() ? std::max(0, fintValor(entradas[size_t(i)])) : 0;
        // Each slot keeps its number in its name, and adds its character.
        Nombrar(casilla, k ? QStringLiteral("Casilla %1: %2").arg(i + 1).arg(Nombre(mJuego.Personaje(k)))
                           : QStringLiteral("Casilla %1 vacía").arg(i + 1));
        if (mEnCasilla[size_t(i)] == k)
            continue;  // unchanged: not even repainted
        mEnCasilla[size_t(i)] = k;
        if (k == 0) {
            casilla->setPixmap(QPixmap());
            casilla->setToolTip(QString());
            continue;
        }
        // The sharper photo, scaled once to the slot's own pixels.
        const int lado = qRound(casilla->contentsRect().width() * dpr);
        casilla->setPixmap(recursos::FotoCasilla(mJuego.fintFoto(k), lado, dpr));
        casilla->setToolTip(Nombre(mJuego.Personaje(k)));
    }

    lblPorcentaje->PonerTexto(QStringLiteral("Completado: %1%").arg(mJuego.fintPorcentaje()));
}

void frmMain::SoltarEn(int i, int k) {
    if (!Soltar(mJuego, i, k, mPreguntas))
        return;
    const int d = mJuego.DobladorActual();
    const Sintonia sintonia = mirlavoz::MostrarDoblador(mJuego, d, true);
    // The disk is the slowest part of a move: it starts before the redraw.
    mPartida.GuardarSinEsperar(mJuego);
    PintarPanel(d);
    RefrescarFotos();
    // The jingle after the save: the move is on disk whatever the sound does.
    if (sintonia != Sintonia::Ninguna) {
        mPartida.EsperarGuardado();
        Sonar(sintonia);
    }
}

void frmMain::QuitarEn(int i) {
    if (!Quitar(mJuego, i, mPreguntas))
        return;
    const int d = mJuego.DobladorActual();
    mirlavoz::MostrarDoblador(mJuego, d, false);  // never a jingle after a removal
    mPartida.GuardarSinEsperar(mJuego);
    PintarPanel(d);
    RefrescarFotos();
}

void frmMain::Mover(int direccion) {
    mSonido.PararSonido();
    MostrarDoblador(fintVecino(mJuego.DobladorActual(), direccion), false);
}

void frmMain::Reiniciar() {
    if (!mPartida.Reiniciar(mJuego))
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
    for (auto* enlace : lblLink)
        enlace->Subrayar(false);
}

void frmMain::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!mPrimerCuadro && windowHandle())
        windowHandle()->installEventFilter(this);
}

void frmMain::TrasPrimerCuadro() { setWindowIcon(recursos::Icono()); }

bool frmMain::eventFilter(QObject* objeto, QEvent* e) {
    // The first expose paints and flushes the whole window before it returns;
    // what is queued from here runs once that frame is on screen.
    if (!mPrimerCuadro && objeto == windowHandle() && e->type() == QEvent::Expose && windowHandle()->isExposed()) {
        mPrimerCuadro = true;
        windowHandle()->removeEventFilter(this);
        QMetaObject::invokeMethod(this, &frmMain::TrasPrimerCuadro, Qt::QueuedConnection);
    }
    if (e->type() == QEvent::MouseMove && (objeto == centralWidget() || objeto == rejilla))
        QuitarSubrayado();
    return QMainWindow::eventFilter(objeto, e);
}

void frmMain::closeEvent(QCloseEvent* e) {
    mSonido.PararSonido();
    // The last move is on disk before the game ends, and a failure is told.
    mPartida.EsperarGuardado();
    e->accept();
}

}  // namespace mirlavoz
