#pragma once
// Reading of one Paradox table file (NAME.DB, with its memo file NAME.MB when
// there is one) of an existing installation, through pxlib.
//
// The file is checked before pxlib sees it: a file that is not a Paradox
// table, or whose blocks stop before the end its header announces (a copy
// cut short), is refused with a French message naming the file. Values come
// out typed as the file stores them; texts are decoded from the table's code
// page (Windows-1252 as a rule) to Unicode; an empty Paradox value is a null.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <memory>

namespace tavo::outils {

// Kinds of Paradox fields, as the file declares them.
enum class TypeParadox {
    Alpha,
    Date,
    Court,   // short integer
    Long,    // long integer
    Monnaie, // money
    Nombre,  // number
    Logique,
    Memo,    // memo and formatted memo, kept in the .MB file
    Binaire, // BLOb, OLE, graphic and bytes
    Heure,
    Horodatage, // timestamp
    AutoIncrement,
    Bcd,
    Inconnu
};
// French name of a kind ("alphanumérique", "date"…), for the messages.
QString NomTypeParadox(TypeParadox type);

struct ChampParadox {
    QString nom;
    TypeParadox type = TypeParadox::Inconnu;
    int longueur = 0;  // bytes in the record
    int decimales = 0; // BCD fields
};

// One value of a record.
struct ValeurParadox {
    enum Sorte { Nulle, Entier, Reel, Decimal, Texte, Octets, Date, Heure, Horodatage, Logique } sorte = Nulle;
    qint64 entier = 0; // Entier; Logique (0 or 1); Heure (milliseconds since midnight)
    double reel = 0;   // Reel
    QString texte;     // Texte; Decimal (digits, "." and sign as the BCD field holds them)
    QByteArray octets; // Octets
    QDate date;        // Date, Horodatage
    qint64 ms = 0;     // Horodatage: milliseconds since midnight
};

class TableParadox {
public:
    TableParadox();
    ~TableParadox();
    TableParadox(const TableParadox &) = delete;
    TableParadox &operator=(const TableParadox &) = delete;

    // Opens the file. `memo` is the memo file or empty. `motDePasse` is the
    // catalogue's table password: an encrypted table opens only when it was
    // protected with that password. False with a French message naming the file.
    bool ouvrir(const QString &chemin, const QString &memo, const QString &motDePasse, QString *erreur);
    void fermer();

    const QList<ChampParadox> &champs() const { return m_champs; }
    int nombreLignes() const { return m_nombreLignes; }
    int pageDeCode() const { return m_pageDeCode; }
    bool chiffree() const { return m_chiffree; }
    QString chemin() const { return m_chemin; }

    // Reads record i (from 0) into `valeurs`, one per field. False with a
    // French message when the record cannot be read (damaged file). A text
    // holding a byte the code page leaves undefined keeps U+FFFD in its place.
    bool lireLigne(int i, QList<ValeurParadox> &valeurs, QString *erreur);

    // Checks the header of a file without pxlib; false with the reason
    // (not a Paradox table, cut short). `taille` is the size of the file.
    static bool VerifierEntete(const QByteArray &entete, qint64 taille, QString *raison);

private:
    bool lireBlob(const char *donnee, int longueur, QByteArray &blob, QString *raison) const;

    struct Prive;
    std::unique_ptr<Prive> d;
    QList<ChampParadox> m_champs;
    int m_nombreLignes = 0;
    int m_pageDeCode = 1252;
    bool m_chiffree = false;
    QString m_chemin;
};

// Decodes bytes of a code page (1252 and the DOS pages known to the system);
// a byte the page leaves undefined becomes U+FFFD.
QString DecoderPageDeCode(const char *octets, qsizetype n, int pageDeCode);

} // namespace tavo::outils
