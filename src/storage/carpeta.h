// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The work folders: the player's data folder, which holds the saved game, and
// the cache folder, which holds the extracted clips. Every file operation
// goes through a CarpetaTrabajo, which opens its folder once and checks it.
// The POSIX half checks the open descriptor and then works relative to it:
// nobody can redirect a read or a write through a link, nor swap the folder
// between check and use. The Windows half works by path inside the user's
// own profile; the browser's inside the page's own storage.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace mirlavoz {

// Appends "/" unless the path ends in one; with pbolQuitarBarra, drops a
// trailing "/" instead. A backslash counts as a separator too.
QString fstrBarra(const QString& pstrPath, bool pbolQuitarBarra);

enum class Lugar {
    Datos,    // the saved game: nothing empties it
    Cache,    // the extracted clips
    Antiguo,  // where the first release kept the saved game
};

// The folder of lugar ending in "/", created (mode 0700) when missing. Empty
// when there is no safe folder: it could not be made, or it is not a real
// directory of this user's.
QString fstrCarpeta(Lugar lugar = Lugar::Cache);

class CarpetaTrabajo {
public:
    explicit CarpetaTrabajo(Lugar lugar);
    ~CarpetaTrabajo();
    CarpetaTrabajo(const CarpetaTrabajo&) = delete;
    CarpetaTrabajo& operator=(const CarpetaTrabajo&) = delete;

    // Opens the folder, creating it when missing; a folder already open at the
    // same place is kept. A folder of ours with a looser mode than 0700 is put
    // back to 0700 and whatever we did not write in it is removed.
    bool Abrir();
    // The folder as the player sees it, ending in "/"; empty when not open.
    QString Ruta() const;
    // A path by which code that opens files by name (SDL reading a clip, in
    // this process) reaches nombre in this very folder, even when someone
    // has moved the folder since.
    QString RutaInterna(const QString& nombre) const;

    enum class Lectura {
        NoHay,     // nothing stands at the name
        Leida,     // a regular file of ours, read
        Ajena,     // something we did not write: removed, never opened
        Ilegible,  // a file of ours that cannot be read
        Ocupada,   // something we did not write that cannot be removed (a folder with things in it)
    };
    // Reads at most maximo bytes of the file nombre.
    Lectura Leer(const QString& nombre, qint64 maximo, QByteArray& datos);
    // Replaces nombre atomically: the name always holds the old bytes or the
    // new ones. With duradero, on the disk before it returns true, and the
    // bytes replaced stay in a hidden spare file beside it, which the next
    // durable write writes over.
    bool Escribir(const QString& nombre, const QByteArray& datos, bool duradero);
    // True when nothing is left at nombre (an empty folder there goes too).
    bool Borrar(const QString& nombre);
    // Renames de to a, replacing what was at a.
    bool Renombrar(const QString& de, const QString& a);
    // Renames de to a only where nothing stands at a.
    bool RenombrarSinPisar(const QString& de, const QString& a);
    // Sets de aside as a, replacing what was at a; when a cannot be freed,
    // as the first of a.1, a.2... where nothing stands. Never over anything
    // but a: the bytes set aside before stay.
    bool Apartar(const QString& de, const QString& a);
    // True when otra is this very folder, however its path reaches it.
    bool Misma(const CarpetaTrabajo& otra) const;
    // Moves nombre from otra into this folder, bytes unchanged, unless this
    // folder has something at that name already. True when it was moved.
    bool Traer(CarpetaTrabajo& otra, const QString& nombre);
    // Removes the temporary files an interrupted write of ours left behind.
    void BorrarRestos();
    // One game per folder: opens the folder if need be, and true while this
    // process holds its lock; true too when there is no folder. On Unix the
    // lock is a file of its own in the folder, which no other user can open;
    // it is taken before anything in the folder is touched but its mode (a
    // folder of ours open to others is closed first), and from then
    // on every CarpetaTrabajo of the process that opens the data folder
    // again (someone removed it) locks the new one first, or does not open
    // it: another game has it; a folder made anew gets at once the saved
    // game this process last read or wrote. A game that ends, crashed or
    // not, releases it.
    // When it is another game's, the folder stays open for RutaInterna()
    // alone, through which a later start calls that game: it writes nothing.
    bool TomarCerrojo();
    // Unix: the process no longer guards the data folder.
    static void LiberarCerrojo();
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    // After TomarCerrojo() found the lock taken: the name of the other user
    // whose program holds it; empty when nobody can tell whose it is; none
    // when it is this user's (another game). Unless it is this user's, the
    // process then never opens the data folder.
    static std::optional<QString> CerrojoAjeno();
    // The guarded folder's lock file gone (a clean-up removed it): made
    // again and locked, unless a later start got there first.
    static void RenovarCerrojo();
    // The folder's descriptor, for the calls that take one; -1 when not open.
    int Descriptor() const;
#endif

    // Tests only: runs once the folder has been opened and checked, before
    // its first use, with the folder's path.
    static void PonerEnganche(std::function<void(const QString&)> enganche);

private:
    struct Privado;
    std::unique_ptr<Privado> d;
};

}  // namespace mirlavoz
