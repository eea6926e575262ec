// SPDX-License-Identifier: GPL-3.0-or-later
// The clue table's rules. Words are compared without case or accents, and a
// plural matches its singular, so that "hermanos" ties to "hermano" but
// "revisora" never to "revisor".
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

#include "catalogo.h"
#include "comprobar.h"

namespace mirlavoz::comprobar {
namespace {

constexpr double kPalabrasPorMinuto = 165;

// Decomposing first splits an accented letter into base letter and mark, and the mark is then
// dropped: "Capitán" becomes "capitan". The same step turns ñ into n.
QString Normal(const QString& palabra) {
    QString s;
    for (const QChar c : palabra.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing) s += c.toLower();
    return s;
}

bool Vacia(const QString& p) {
    static const QSet<QString> kVacias = {QStringLiteral("el"), QStringLiteral("la"), QStringLiteral("los"),
                                          QStringLiteral("las"), QStringLiteral("de"), QStringLiteral("del"),
                                          QStringLiteral("en"), QStringLiteral("a"), QStringLiteral("y")};
    return kVacias.contains(p);
}

// The split runs before Normal, and a separate combining accent counts as a separator, so the text
// needs precomposed letters. Fillers stay in, which the spoken-word count relies on.
QStringList Palabras(const QString& texto) {
    static const QRegularExpression kSeparador(QStringLiteral("[^\\p{L}\\p{N}]+"));
    QStringList r;
    for (const QString& p : texto.split(kSeparador, Qt::SkipEmptyParts)) r << Normal(p);
    return r;
}

QStringList Llenas(const QString& texto) {
    QStringList r = Palabras(texto);
    r.removeIf(Vacia);
    return r;
}

// The same word, or one the plural of the other.
bool Iguales(const QString& a, const QString& b) {
    // Just a final "s" or "es" is allowed for, so "flor" meets "flores" but "luz" does not meet
    // "luces". Both arguments must be normalised.
    return a == b || a + QLatin1Char('s') == b || b + QLatin1Char('s') == a || a + QStringLiteral("es") == b ||
           b + QStringLiteral("es") == a;
}

// Also words of one family ("cocino", "cocinero"): long enough and sharing
// all but their last two letters.
bool Parientes(const QString& a, const QString& b) {
    if (Iguales(a, b)) return true;
    const qsizetype corta = std::min(a.size(), b.size());
    if (corta < 5) return false;
    qsizetype comun = 0;
    while (comun < corta && a[comun] == b[comun]) ++comun;
    // For "cocino" and "cocinero" the shorter has 6 letters, the limit is max(5, 4) = 5, and
    // "cocin" just reaches it. A shorter word of 10 letters needs 8 in common.
    return comun >= std::max<qsizetype>(5, corta - 2);
}

bool Contiene(const QStringList& palabras, const QString& p, bool (*igual)(const QString&, const QString&)) {
    return std::any_of(palabras.begin(), palabras.end(), [&](const QString& w) { return igual(p, w); });
}

// Records sit at photo number minus one. ficha starts with name and show words and gains the
// traits in Leer; doblador stays 0 if no dubber's solution lists the character.
struct Personaje {
    QString nombre;        // "Name (Show)"
    QStringList delNombre, ficha;  // name words; name, show and trait words
    int doblador = 0;
};

struct Pista {
    // fila is the line number in the table, from 1, counting comments and blank lines, so a fault
    // can be looked up in an editor.
    int foto = 0, fila = 0;
    QStringList enlace, frase;  // normalised words
    QString texto;
};

QList<Personaje> Catalogo() {
    QList<Personaje> r(kNumPersonajes);
    for (int n = 1; n <= kNumPersonajes; ++n) {
        Personaje& p = r[n - 1];
        p.nombre = QString::fromUtf8(kPersonajesEscritos[n - 1]);
        p.delNombre = Llenas(p.nombre.section(QLatin1Char('('), 0, 0));
        p.ficha = Llenas(p.nombre);
    }
    // solucion holds photo numbers joined by dots. toInt gives 0 for a piece that is no number,
    // and the range test drops it; a number listed by two dubbers goes to the later one.
    for (int d = 1; d <= kNumDobladores; ++d)
        for (const QString& f : QString::fromLatin1(kDobladoresEscritos[d - 1].solucion).split(QLatin1Char('.')))
            if (const int n = f.toInt(); n >= 1 && n <= kNumPersonajes) r[n - 1].doblador = d;
    return r;
}

QString Quien(const QList<Personaje>& cat, int foto) {
    const Personaje& p = cat[foto - 1];
    return QStringLiteral("%1 %2, del doblador %3").arg(foto).arg(p.nombre).arg(p.doblador);
}

// Reads the rows; traits go into the characters' records.
QList<Pista> Leer(const QByteArray& tabla, QList<Personaje>& cat, QStringList& p) {
    QList<Pista> pistas;
    const QStringList lineas = QString::fromUtf8(tabla).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const QString linea = lineas[i].trimmed();
        if (linea.isEmpty() || linea.startsWith(QLatin1Char('#'))) continue;
        const QStringList campos = linea.split(QLatin1Char('|'));
        bool numero = false;
        const int foto = campos.value(0).toInt(&numero);
        // The field count is tested first, so campos[1] is read only when it exists. A "|" inside
        // the sentence makes a sixth field and fails the row.
        if (campos.size() != 5 || !numero || foto < 1 || foto > kNumPersonajes || campos[1].trimmed().isEmpty()) {
            p << QStringLiteral("fila %1: debe ser foto|matiz|rasgos|enlace|frase, con una foto de 1 a %2")
                     .arg(i + 1).arg(kNumPersonajes);
            continue;
        }
        Pista pista{foto, int(i + 1), Llenas(campos[3]), Palabras(campos[4]), campos[4].trimmed()};
        // The row is kept in spite of the fault. With no ties, the all_of in Pistas holds for
        // every other character, so it is reported against each of them too.
        if (pista.enlace.isEmpty() || pista.frase.isEmpty())
            p << QStringLiteral("fila %1: le falta la frase o las palabras de enlace").arg(i + 1);
        cat[foto - 1].ficha << Llenas(campos[2]);
        pistas << pista;
    }
    return pistas;
}

}  // namespace

QStringList Pistas(const QByteArray& tabla) {
    QStringList p;
    QList<Personaje> cat = Catalogo();
    // The whole table is read before the checks start, since testing ties against other characters
    // needs their traits, which Leer adds to cat.
    const QList<Pista> pistas = Leer(tabla, cat, p);

    // One line per character, so one per slot of every dubber.
    QList<int> cuantas(kNumPersonajes + 1, 0);
    for (const Pista& x : pistas) ++cuantas[x.foto];
    for (int d = 1; d <= kNumDobladores; ++d) {
        int personajes = 0, frases = 0;
        for (int n = 1; n <= kNumPersonajes; ++n)
            if (cat[n - 1].doblador == d) ++personajes, frases += cuantas[n];
        if (frases != personajes)
            p << QStringLiteral("el doblador %1 (%2) tiene %3 para %4 personajes")
                     .arg(d).arg(QString::fromUtf8(kDobladoresEscritos[d - 1].nombre))
                     .arg(frases == 1 ? QStringLiteral("1 frase") : QStringLiteral("%1 frases").arg(frases))
                     .arg(personajes);
    }
    // Two lines for one character and none for another of the same dubber balance out in the
    // totals above; this count finds them.
    for (int n = 1; n <= kNumPersonajes; ++n)
        if (cuantas[n] != 1) p << QStringLiteral("%1 tiene %2 frases; debe tener una").arg(Quien(cat, n)).arg(cuantas[n]);

    for (const Pista& x : pistas) {
        const Personaje& suyo = cat[x.foto - 1];
        const QString fila = QStringLiteral("fila %1 (%2)").arg(x.fila).arg(Quien(cat, x.foto));
        for (const QString& e : x.enlace) {
            if (!Contiene(x.frase, e, Iguales)) p << QStringLiteral("%1: «%2» no está en la frase").arg(fila, e);
            if (!Contiene(suyo.ficha, e, Iguales))
                p << QStringLiteral("%1: «%2» no es de su nombre, su serie ni sus rasgos").arg(fila, e);
        }
        // Together the ties must leave the player one character.
        for (int n = 1; n <= kNumPersonajes; ++n) {
            if (n == x.foto) continue;
            const Personaje& otro = cat[n - 1];
            const bool encaja = std::all_of(x.enlace.begin(), x.enlace.end(),
                                            [&](const QString& e) { return Contiene(otro.ficha, e, Iguales); });
            if (encaja)
                p << QStringLiteral("%1: sus palabras de enlace (%2) también encajan con %3%4")
                         .arg(fila, x.enlace.join(QStringLiteral(", ")), Quien(cat, n),
                              otro.doblador == suyo.doblador ? QStringLiteral(", el mismo") : QString());
        }
        const QStringList dichas = [&] {
            QStringList r;
            for (const QString& w : suyo.delNombre)
                if (Contiene(x.frase, w, Iguales)) r << w;
            return r;
        }();
        // Part of the name may be said: "reina" alone passes for Reina Escarcha, both words
        // together do not.
        if (dichas.size() == suyo.delNombre.size())
            p << QStringLiteral("%1: dice el nombre del personaje").arg(fila);
        // A word of another character's name points at that one, unless it is
        // also a word of this character's own.
        for (const QString& w : x.frase) {
            // frase still holds fillers, so they are skipped here. Parientes is used on both
            // sides: "maquina" points at a Maquinista, but is let through if it resembles a word
            // on this character's own card.
            if (Vacia(w) || Contiene(suyo.ficha, w, Parientes)) continue;
            for (int n = 1; n <= kNumPersonajes; ++n)
                if (n != x.foto && Contiene(cat[n - 1].delNombre, w, Parientes))
                    p << QStringLiteral("%1: «%2» nombra a %3").arg(fila, w, Quien(cat, n));
        }
    }
    // Two characters with the same ties cannot be told apart.
    for (qsizetype i = 0; i < pistas.size(); ++i)
        for (qsizetype j = i + 1; j < pistas.size(); ++j) {
            // Sorted copies make "mapache, gorra" equal to "gorra, mapache". Where the ties lie
            // wholly on either card, the loop above has already reported the pair; this also finds
            // pairs where they do not.
            QStringList a = pistas[i].enlace, b = pistas[j].enlace;
            a.sort();
            b.sort();
            if (a == b && pistas[i].foto != pistas[j].foto)
                p << QStringLiteral("%1 y %2 tienen las mismas palabras de enlace (%3)")
                         .arg(Quien(cat, pistas[i].foto), Quien(cat, pistas[j].foto), a.join(QStringLiteral(", ")));
        }
    return p;
}

QList<int> PalabrasPorDoblador(const QByteArray& tabla) {
    // Faults in the rows are dropped here because Pistas reports them. Index 0 gathers the words
    // of characters without a dubber.
    QStringList nada;
    QList<Personaje> cat = Catalogo();
    QList<int> palabras(kNumDobladores + 1, 0);
    for (const Pista& x : Leer(tabla, cat, nada))
        palabras[cat[x.foto - 1].doblador] += int(x.frase.size());
    return palabras;
}

QStringList Ritmo(int palabras, double segundos) {
    // Also catches the negative length Duracion gives for bytes that are no WAVE, and keeps the
    // division below from zero.
    if (segundos <= 0) return {QStringLiteral("no dura nada")};
    const double ritmo = palabras * 60.0 / segundos;
    // 33 words in 12 s make exactly 165 and pass; the small margin keeps rounding from failing
    // such a case. 34 words make 170.
    if (ritmo > kPalabrasPorMinuto + 1e-9)
        return {QStringLiteral("dice %1 palabras en %2 s: %3 por minuto; deben ser como mucho 165")
                    .arg(palabras).arg(segundos, 0, 'f', 2).arg(ritmo, 0, 'f', 0)};
    return {};
}

}  // namespace mirlavoz::comprobar
