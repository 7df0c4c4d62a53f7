#pragma once
// Reading of the semicolon-separated text files that the design office exports
// from its spreadsheets to refresh a catalogue table.
//
// One record per line, values separated by ";", texts possibly between double
// quotes. The files come from French desktops: Windows-1252 or UTF-8 (with or
// without a byte-order mark), decimal comma, Windows or Unix line ends.
// Nothing here touches the catalogue: the rules of the format are kept apart
// so that the window, the command line and the tests share them. Files run to
// hundreds of thousands of lines, so lines and values are read in place
// (views on the decoded text) rather than copied.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <limits>

namespace tavo::outils {

enum class Codage { Utf8, Utf8AvecBom, Windows1252 };
// "UTF-8", "UTF-8 avec BOM", "Windows-1252".
QString NomCodage(Codage codage);

// A source file decoded, with where each of its lines lies.
struct TexteSource {
    Codage codage = Codage::Utf8;
    QString texte;
    struct Plage {
        qsizetype debut = 0;
        qsizetype fin = 0; // line end ("\r\n" or "\n") excluded
    };
    QList<Plage> plages;

    int nombreLignes() const { return int(plages.size()); }
    QStringView ligne(int i) const
    {
        return QStringView(texte).sliced(plages.at(i).debut, plages.at(i).fin - plages.at(i).debut);
    }
    QStringList lignes() const;
};

// Decodes the bytes of a file. The encoding is recognised on the whole file:
// a UTF-8 byte-order mark, or valid UTF-8 throughout, reads as UTF-8; a file
// whose accented letters are single bytes reads as Windows-1252. A file in
// UTF-16, a binary file, or a file mixing both encodings is refused with a
// French message naming the line. `fichier` names the file in the messages.
bool DecoderSource(const QByteArray &octets, const QString &fichier, TexteSource &source, QString *erreur);
// Reads and decodes a file; false with a French message (missing, unreadable,
// other encoding).
bool LireFichierSource(const QString &chemin, TexteSource &source, QString *erreur);

// Character given to the bytes that Windows-1252 leaves undefined: a value
// holding it is refused when it is stored.
inline constexpr char16_t CaractereIllisible = u'\uFFFD';

// Values of one line, by position. ";" separates the values, except between
// double quotes (a spreadsheet quotes the texts that hold a separator); every
// double quote is then removed from the values. A line ending with ";" has an
// empty last value; an empty line has one empty value.
struct ValeursLigne {
    QList<QStringView> valeurs;
    QList<QString> sansGuillemets; // storage of the values that had quotes
};
void DecouperLigne(QStringView ligne, ValeursLigne &resultat);
QStringList DecouperLigne(const QString &ligne);

// Second chance given to a value its field refuses as it stands: every space
// removed (the thin and non-breaking spaces that spreadsheets put between
// thousands included); at positions 4 and 5 (joists per rib and propping in
// the build-up tables) only the first character is kept, so that "1.0" reads 1.
QString NettoyerChamp(QStringView valeur, int position);

// The number a value means once its blanks are dropped (the thousands blanks
// of a spreadsheet): "12 980" 12980, " 1,5 " 1.5, "1.0" 1. False when it is no
// number. A cleaned value is stored only when it means the same number.
bool LireNombreSansBlancs(QStringView valeur, double &x);

// How a field of the destination table reads a value.
enum class NatureChamp {
    Entier, // whole number within the field's range
    Reel,   // decimal number, comma or point
    Texte,  // text, within the field's length when it has one
    Libre   // field without a declared type: the text as it stands
};

struct ChampTable {
    QString nom;
    QString typeDeclare;
    NatureChamp nature = NatureChamp::Libre;
    int longueur = 0;   // texts: maximum number of characters, 0 when unlimited
    qint64 minimum = 0; // whole numbers: accepted range
    qint64 maximum = 0;
    // Decimal numbers: accepted range (any finite number unless the table's
    // field says more, BornerChamp).
    double reelMinimum = -std::numeric_limits<double>::max();
    double reelMaximum = std::numeric_limits<double>::max();
};

// Field described from its declared type ("SMALLINT", "DOUBLE", "VARCHAR(15)"…).
ChampTable DecrireChamp(const QString &nom, const QString &typeDeclare);
// The range of a number field of the catalogue: every number of the suite's
// tables is a dimension, a load, a resistance, a price, a rate or a count, so
// none is below 0 and none beyond ValeurCatalogueMaxi; counts of joists and
// wires are at least 1, rates and discounts at most 100 %. Order and line
// numbers (Num_Ordre, NumeroLigne…) keep their field's whole range.
void BornerChamp(ChampTable &champ);

// Largest source file read: far above the longest catalogue export, small
// enough to be read at once (a device or a file of gigabytes is refused
// before it fills the memory).
inline constexpr qint64 TailleSourceMaxi = 64 * 1024 * 1024;

// A value ready to be stored.
struct ValeurChamp {
    enum Sorte { Vide, Entier, Reel, Texte } sorte = Vide;
    qint64 entier = 0;
    double reel = 0;
    QStringView texte; // a view on the line: valid while the line is
    QVariant variant() const;
};

// Converts a value for its field. An empty value stores an empty field (null).
// False, with the reason in French ("la valeur « x » n'est pas un nombre entier"),
// when the field refuses the value.
bool ConvertirValeur(const ChampTable &champ, QStringView valeur, ValeurChamp &resultat, QString *raison);

} // namespace tavo::outils
