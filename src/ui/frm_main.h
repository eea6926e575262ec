// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The game window: the dubber panel on top, the character grid below, the
// credits strip at the bottom. Its moves go through the table (mesa.h), which
// holds the game and asks it for every rule.

#include <QMainWindow>
#include <QTimer>

#include <array>

#include "mesa.h"

class QUrl;

namespace mirlavoz {

class EtiquetaEnlace;
class EtiquetaFija;
class PanelDoblador;
class PartidaGuardada;
class Portavoz;
class PreguntasVentana;
class RejillaPersonajes;
class Sonido;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // The saved game and the questions are the caller's, as the sound is; the
    // questions open over this window from now on.
    frmMain(Sonido& sonido, PartidaGuardada& partida, PreguntasVentana& preguntas, QWidget* padre = nullptr);
    ~frmMain() override;

    // The window's size, menu bar included and frame left out, in logical
    // pixels with the application's fonts: known before any window exists.
    static QSize Tamano();

    // Fresh slot lists, the restore, the grid from its first row and dubber 1
    // without sound. True when a saved game was restored.
    bool fbolNuevaPartida();
    void MostrarDoblador(int pintDoblador, bool pbolSonido);
    void RefrescarFotos();
    void ConfigurarScroll();
    void AbrirAyuda();

    const Juego& juego() const { return mMesa.juego(); }

    // The controls carry the names the game's description gives them as
    // object names ("cmdSonido", "imgRespuesta0", "lblLink2", ...).

signals:
    // Once, when the first frame is on screen: what it does not need can
    // start then.
    void primerCuadro();

protected:
    void closeEvent(QCloseEvent* e) override;
    // Installed on the application: it sees every widget's events once.
    bool eventFilter(QObject* objeto, QEvent* e) override;
    bool focusNextPrevChild(bool siguiente) override;

private:
    void CrearMenu();
    QWidget* CrearFondo();
    void CrearCabecera(QWidget* fondo);
    void CrearPanel(QWidget* fondo);
    void CrearRejilla(QWidget* fondo);
    void CrearCreditos(QWidget* fondo);
    void CrearEnlaces(QWidget* fondo);

    void PintarDoblador(int d);  // the panel and the percentage as the game stands
    void SoltarEn(int i, int k);
    void Pasar(int direccion);
    // The keyboard's pick-up from the grid, and its end without a drop.
    void Coger(int k, const QPixmap& foto);
    void Cancelar(int k);
    void AbrirMenu();
    // The dubber on show: "2 de 40: name, 3 casillas, 1 llena", and what the
    // keys carry. With `todo`, also whether it is complete and the percentage.
    QString TextoDoblador(bool todo) const;
    void AnunciarEstado();
    void Reiniciar();
    void AbrirEnlace(const QString& direccion);
    void NoSeAbrio(const QUrl& url);
    void QuitarSubrayado();
    // What the first frame does not need, once it is on screen.
    void TrasPrimerCuadro();
    // The free heap goes back to the system a moment after the last change.
    void Recoger() { mRecoger.start(); }

    Mesa mMesa;
    const Juego& mJuego;
    PanelDoblador* mPanel = nullptr;
    RejillaPersonajes* mRejilla = nullptr;
    EtiquetaFija* mPorcentaje = nullptr;
    std::array<EtiquetaEnlace*, 3> mLinks{};
    Portavoz* mPortavoz = nullptr;  // the screen reader's announcements
    bool mPrimerCuadro = false;
    bool mAltSolo = false;
    QTimer mRecoger;
};

}  // namespace mirlavoz
