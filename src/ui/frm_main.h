#pragma once

// The game window: the dubber panel on top, the character grid below, the
// credits strip at the bottom. It owns the game and asks it for every rule.

#include <QMainWindow>
#include <QTimer>

#include <array>

#include "juego.h"
#include "partida.h"
#include "preguntas_ventana.h"

class QLabel;
class QPushButton;
class QScrollBar;
class QAction;
class QUrl;

namespace mirlavoz {

class AbridorEnlaces;
class CajaRejilla;
class CasillaRespuesta;
class EtiquetaEnlace;
class EtiquetaFija;
class ImagenArrastrable;
class Rectangulo;
class Rejilla;
class Sonido;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(Sonido& sonido, QWidget* padre = nullptr);

    // Fresh slot lists, the restore, the grid from its first row and dubber 1
    // without sound. True when a saved game was restored.
    bool fbolNuevaPartida();
    void MostrarDoblador(int pintDoblador, bool pbolSonido);
    void RefrescarFotos();
    void ConfigurarScroll();
    void AbrirAyuda();

    const Juego& juego() const { return mJuego; }
    // Moves are saved on a writer thread; this waits for the last one and
    // tells a failure now. False when it failed.
    bool EsperarGuardado() { return mPartida.EsperarGuardado(); }

    // Controls, by the names the game's description gives them.
    EtiquetaFija* Label1;
    EtiquetaFija* lblPorcentaje;
    Rectangulo* shpDoblador;
    EtiquetaFija* lblNombre;
    std::array<CasillaRespuesta*, kMaxRespuestas> imgRespuesta;
    QPushButton* cmdSonido;
    std::array<QPushButton*, 2> cmdMover;
    Rectangulo* shpActor;
    Rejilla* rejilla;
    std::array<CajaRejilla*, 24> imgFoto;       // the boxes
    std::array<ImagenArrastrable*, 24> foto;    // the photo in each box
    std::array<ImagenArrastrable*, 24> Image1;  // the frame over it
    QScrollBar* VScroll1;
    QLabel* Image2;
    QLabel* Label2;
    QLabel* Label3;
    std::array<EtiquetaEnlace*, 3> lblLink;
    QAction* mnuReiniciar;
    QAction* mnuHelp;
    AbridorEnlaces* abridor;  // opens the links and tells how it went

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void PintarPanel(int d);  // the panel as the game stands, for dubber d
    void Sonar(Sintonia sintonia);
    void SoltarEn(int i, int k);
    void QuitarEn(int i);
    void Mover(int direccion);
    void Reiniciar();
    void AbrirEnlace(const QString& direccion);
    void NoSeAbrio(const QUrl& url);
    void QuitarSubrayado();
    void OcultarMarcas();
    // What the first frame does not need, once it is on screen.
    void TrasPrimerCuadro();
    // The free heap goes back to the system a moment after the last change.
    void Recoger() { mRecoger.start(); }

    Sonido& mSonido;
    Juego mJuego;
    PreguntasVentana mPreguntas;
    PartidaGuardada mPartida;
    // What each grid box and answer slot shows now, so that a redraw touches
    // only what changed and a move repaints little more than its own slot.
    struct Caja {
        int k = 0;        // displayed number, 0 before the first refresh
        int marca = -1;   // 0 none, 1 red, 2 green
        qreal dpr = 0;
    };
    std::array<Caja, 24> mCajas;
    std::array<int, kMaxRespuestas> mEnCasilla{-1, -1, -1, -1, -1};  // displayed number, 0 empty
    qreal mDprCasillas = 0;
    bool mPrimerCuadro = false;
    QTimer mRecoger;
    static constexpr int mintColumnas = 6;
    static constexpr int mintFilas = 4;
};

}  // namespace mirlavoz
