/*
 * Opens one Paradox table for the takeover. VerifierEntete checks the raw header before pxlib sees
 * the file. ouvrir then maps the .DB into memory, hands pxlib a read-only stream over that
 * mapping, checks the password key, maps the optional .MB file, and records each field's kind and
 * byte offset in the record. lireLigne has pxlib fetch a record into a buffer reused for every
 * row, slices it at those offsets and turns each field into a typed ValeurParadox: texts go
 * through DecoderPageDeCode, and memo and blob values come from the mapped .MB through lireBlob
 * rather than through pxlib. fermer releases everything; it runs before each open and on every
 * refusal in ouvrir, so the object can be reopened.
 */
#include "TableParadox.h"
#include "LigneCommande.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

// pxlib's header declares its C functions without C linkage.
extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iconv.h>

namespace tavo::outils {

namespace {

// Header of a Paradox table file (little-endian), as far as the checks need it.
constexpr int EnteteMinimale = 0x58;
// Byte offsets of the header fields VerifierEntete reads. All of them, including the four bytes
// read at PositionNombreLignes, lie below EnteteMinimale, so a header of that many bytes holds
// them all.
constexpr int PositionTailleLigne = 0x00;
constexpr int PositionTailleEntete = 0x02;
constexpr int PositionTypeFichier = 0x04;
constexpr int PositionTailleBloc = 0x05;
constexpr int PositionNombreLignes = 0x06;
constexpr int PositionBlocsFichier = 0x0C;
constexpr int PositionNombreChamps = 0x21;

// Little-endian 16-bit value at i, low byte first: bytes 34 12 give 0x1234. The caller keeps i + 1
// inside b.
quint16 mot(const QByteArray &b, int i)
{
    return quint16(quint8(b.at(i))) | quint16(quint8(b.at(i + 1))) << 8;
}

// Little-endian 32-bit value built from two words, the one at i being the low half: bytes 78 56 34
// 12 give 0x12345678.
quint32 double_mot(const QByteArray &b, int i)
{
    return quint32(mot(b, i)) | quint32(mot(b, i + 2)) << 16;
}

// Characters 0x80 to 0x9F of Windows-1252; 0 where the page defines none.
constexpr char16_t Windows1252[32]
    = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
       0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
       0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Several pxlib codes share one kind: both memo codes give Memo, and the four binary codes give
// Binaire. Any code not listed gives Inconnu, which ouvrir refuses.
TypeParadox typeDe(char code)
{
    switch (code) {
    case pxfAlpha:
        return TypeParadox::Alpha;
    case pxfDate:
        return TypeParadox::Date;
    case pxfShort:
        return TypeParadox::Court;
    case pxfLong:
        return TypeParadox::Long;
    case pxfCurrency:
        return TypeParadox::Monnaie;
    case pxfNumber:
        return TypeParadox::Nombre;
    case pxfLogical:
        return TypeParadox::Logique;
    case pxfMemoBLOb:
    case pxfFmtMemoBLOb:
        return TypeParadox::Memo;
    case pxfBLOb:
    case pxfOLE:
    case pxfGraphic:
    case pxfBytes:
        return TypeParadox::Binaire;
    case pxfTime:
        return TypeParadox::Heure;
    case pxfTimestamp:
        return TypeParadox::Horodatage;
    case pxfAutoInc:
        return TypeParadox::AutoIncrement;
    case pxfBCD:
        return TypeParadox::Bcd;
    default:
        return TypeParadox::Inconnu;
    }
}

// pxlib reports its errors through this handler; the last one is kept for
// the message of the operation that failed.
void gestionnaireErreurs(pxdoc_t *, int niveau, const char *message, void *donnees)
{
    // Warnings are dropped, and nothing is kept when no string was passed. Otherwise each error
    // overwrites the previous one, so the string holds the last.
    if (niveau == PX_Warning || !donnees)
        return;
    *static_cast<QString *>(donnees) = QString::fromLocal8Bit(message);
}

// Key that a Paradox table protected with this password carries in its header:
// pxlib derives it when it writes a protected table, so a scratch table is
// written once per password to learn it.
bool clePourMotDePasse(const QString &motDePasse, quint32 &cle)
{
    // This cache is shared by every table opened during the program, so the scratch table is
    // written at most once for each password that succeeds.
    static QHash<QString, quint32> connues;
    const auto it = connues.constFind(motDePasse);
    if (it != connues.constEnd()) {
        cle = *it;
        return true;
    }
    // The scratch table lives in a temporary directory that is removed when `dossier` leaves
    // scope, after the document has been closed and deleted.
    QTemporaryDir dossier;
    if (!dossier.isValid())
        return false;
    QString erreur;
    // Errors from this scratch document land in a local string that is never reported; the caller
    // only learns success or failure.
    pxdoc_t *doc = PX_new3(gestionnaireErreurs, nullptr, nullptr, nullptr, &erreur);
    if (!doc)
        return false;
    // A single two-byte short field is enough for pxlib to create the table.
    auto *champ = static_cast<pxfield_t *>(std::malloc(sizeof(pxfield_t)));
    champ->px_fname = strdup("C");
    champ->px_ftype = pxfShort;
    champ->px_flen = 2;
    champ->px_fdc = 0;
    bool ok = PX_create_file(doc, champ, 1, QFile::encodeName(dossier.filePath(QStringLiteral("c.db"))).constData(),
                             pxfFileTypNonIndexDB)
        == 0;
    if (ok) {
        const QByteArray mp = motDePasse.toLatin1();
        // Setting the password makes pxlib derive the header's encryption key. The key is read
        // back at once, before the file is closed.
        ok = PX_set_parameter(doc, "password", mp.constData()) == 0;
        if (ok)
            cle = quint32(doc->px_head->px_encryption);
        PX_close(doc);
    }
    PX_delete(doc);
    // Only a successful derivation is cached, so a failed password is tried again on the next
    // call.
    if (ok)
        connues.insert(motDePasse, cle);
    return ok;
}

} // namespace

// Inconnu leaves the switch and falls through to the common fallback name.
QString NomTypeParadox(TypeParadox type)
{
    switch (type) {
    case TypeParadox::Alpha:
        return QStringLiteral("alphanumérique");
    case TypeParadox::Date:
        return QStringLiteral("date");
    case TypeParadox::Court:
        return QStringLiteral("entier court");
    case TypeParadox::Long:
        return QStringLiteral("entier long");
    case TypeParadox::Monnaie:
        return QStringLiteral("monétaire");
    case TypeParadox::Nombre:
        return QStringLiteral("numérique");
    case TypeParadox::Logique:
        return QStringLiteral("logique");
    case TypeParadox::Memo:
        return QStringLiteral("mémo");
    case TypeParadox::Binaire:
        return QStringLiteral("binaire");
    case TypeParadox::Heure:
        return QStringLiteral("heure");
    case TypeParadox::Horodatage:
        return QStringLiteral("date et heure");
    case TypeParadox::AutoIncrement:
        return QStringLiteral("auto-incrément");
    case TypeParadox::Bcd:
        return QStringLiteral("décimal (BCD)");
    case TypeParadox::Inconnu:
        break;
    }
    return QStringLiteral("inconnu");
}

// The fast path writes straight into a QString sized n. ASCII bytes map to themselves. Under page
// 1252, bytes from 0xA0 keep their value as the code point (E9 gives é), and bytes 0x80 to 0x9F go
// through the table, where an empty slot gives U+FFFD. Under any other page, the first non-ASCII
// byte abandons the fast path and the whole input is decoded again from the start.
QString DecoderPageDeCode(const char *octets, qsizetype n, int pageDeCode)
{
    // Sized up front because on this path every byte yields exactly one UTF-16 unit, so the buffer
    // never has to grow.
    QString texte(n, Qt::Uninitialized);
    char16_t *sortie = reinterpret_cast<char16_t *>(texte.data());
    bool simple = true;
    for (qsizetype i = 0; i < n; ++i) {
        const quint8 c = quint8(octets[i]);
        if (c < 0x80) {
            sortie[i] = c;
            continue;
        }
        if (pageDeCode != 1252) {
            simple = false;
            break;
        }
        if (c >= 0xA0)
            sortie[i] = c;
        else
            sortie[i] = Windows1252[c - 0x80] ? Windows1252[c - 0x80] : u'\uFFFD';
    }
    // simple is still true here when every byte was ASCII or the page is 1252.
    if (simple)
        return texte;

    // The DOS code pages of older installations, through the system's converter.
    // One converter per code page, kept for the life of the program.
    static QHash<int, iconv_t> convertisseurs;
    // Converters are opened on first use under the name CP followed by the page number, for
    // example CP850 for page 850. A failed open is cached too, so an unknown page is not retried.
    auto it = convertisseurs.find(pageDeCode);
    if (it == convertisseurs.end())
        it = convertisseurs.insert(
            pageDeCode, iconv_open("UTF-16LE", QByteArray("CP" + QByteArray::number(pageDeCode)).constData()));
    iconv_t conv = *it;
    // When the system has no converter for this page, the bytes are decoded as 1252 instead. That
    // recursive call always takes the fast path and returns.
    if (conv == iconv_t(-1))
        return DecoderPageDeCode(octets, n, 1252);
    QString resultat;
    resultat.reserve(n);
    // Bytes are converted one at a time, one character each. A byte that fails, or that leaves the
    // two-byte output unfilled, becomes U+FFFD, and the converter's state is reset so the next
    // byte starts clean.
    for (qsizetype i = 0; i < n; ++i) {
        char entree = octets[i];
        char16_t caractere = 0;
        char *pe = &entree;
        char *ps = reinterpret_cast<char *>(&caractere);
        size_t ne = 1, ns = sizeof caractere;
        if (iconv(conv, &pe, &ne, &ps, &ns) == size_t(-1) || ns != 0) {
            caractere = u'\uFFFD';
            iconv(conv, nullptr, nullptr, nullptr, nullptr);
        }
        resultat += QChar(caractere);
    }
    return resultat;
}

// Each mapping is released before its QFile is closed, and pxlib's stream is closed before the
// mapping it reads; fermer keeps that order.
struct TableParadox::Prive {
    pxdoc_t *doc = nullptr;
    QString erreurPx;
    // One record, resized in ouvrir to the sum of the field lengths and reused for every row, so
    // lireLigne copies each value out of it.
    QByteArray ligne;
    // Byte offset of each field in the record, in the same order as m_champs.
    QList<int> positions;
    QList<bool> octetsBruts; // bytes fields: kept in the record itself
    QFile fichier;
    uchar *contenu = nullptr; // the table file, mapped
    FILE *flux = nullptr;     // pxlib's stream over it
    QFile memo;
    const uchar *mb = nullptr; // the memo file, mapped
    qint64 tailleMb = 0;
};

// A memo or binary value: its first bytes sit in the record, followed by where
// the whole value lies in the .MB file (offset with the slot number in its low
// byte, length, modification number). A value no longer than the record's
// part lies there whole. The .MB file is read here rather than by pxlib, whose
// reader of that file fails on the files its own writer makes.
bool TableParadox::lireBlob(const char *donnee, int longueur, QByteArray &blob, QString *raison) const
{
    // The last ten bytes of the field form the pointer: a 4-byte position, a 4-byte length, then
    // the modification number. The tete bytes before them are the record's copy of the value's
    // start. For a 20-byte memo field tete is 10, so a value of up to 10 bytes is taken from the
    // record itself.
    const int tete = longueur - 10;
    auto le32
        = [](const uchar *p) { return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24; };
    const auto *pointeur = reinterpret_cast<const uchar *>(donnee + tete);
    const quint32 position = le32(pointeur);
    const quint32 taille = le32(pointeur + 4);
    // A zero length is an empty value, whatever the position holds.
    if (taille == 0) {
        blob.clear();
        return true;
    }
    if (tete >= 0 && taille <= quint32(tete)) {
        blob = QByteArray(donnee, qsizetype(taille));
        return true;
    }
    if (!d->mb) {
        if (raison)
            *raison
                = QStringLiteral("valeur mémo de %1 octets, mais le fichier .MB de la table est absent").arg(taille);
        return false;
    }
    // The low byte of the position is the slot and the rest is the block's offset in the .MB:
    // position 0x00001203 means slot 3 of the block at 0x1200.
    const quint32 slot = position & 0xFF;
    const qint64 bloc = position & 0xFFFFFF00u;
    qint64 debut = -1;
    // A block is read only if its first 12 bytes lie in the file. Slot 0xFF with block type 2 is a
    // value with a block of its own, whose data follows a 9-byte head. Type 3 holds several
    // values: slot s has its entry at 12 + 5·s, whose first byte gives the data's offset in
    // 16-byte units. Slot 3 with entry byte 5 puts the data at block + 80. Any other case leaves
    // debut at -1.
    if (bloc + 12 <= d->tailleMb) {
        const uchar type = d->mb[bloc];
        if (slot == 0xFF && type == 2)
            debut = bloc + 9;
        else if (slot < 64 && type == 3 && bloc + 12 + slot * 5 + 5 <= d->tailleMb)
            debut = bloc + 16 * qint64(d->mb[bloc + 12 + slot * 5]);
    }
    // A block that cannot be located and data that runs past the end of the file are both refused
    // with the same message.
    if (debut < 0 || debut + qint64(taille) > d->tailleMb) {
        if (raison)
            *raison = QStringLiteral("valeur mémo introuvable dans le fichier .MB");
        return false;
    }
    blob = QByteArray(reinterpret_cast<const char *>(d->mb + debut), qsizetype(taille));
    return true;
}

TableParadox::TableParadox() : d(std::make_unique<Prive>()) {}

TableParadox::~TableParadox()
{
    fermer();
}

// Every step tests or resets its own pointer, so a second call, or a call on a table that was
// never opened, finds nothing left to release. Clearing the fields and the row count makes
// champs() and nombreLignes() read empty after a failed open.
void TableParadox::fermer()
{
    if (d->doc) {
        PX_close(d->doc);
        PX_delete(d->doc);
        d->doc = nullptr;
    }
    if (d->flux)
        std::fclose(d->flux);
    d->flux = nullptr;
    if (d->contenu)
        d->fichier.unmap(d->contenu);
    d->contenu = nullptr;
    d->fichier.close();
    if (d->mb)
        d->memo.unmap(const_cast<uchar *>(d->mb));
    d->mb = nullptr;
    d->tailleMb = 0;
    d->memo.close();
    d->positions.clear();
    d->octetsBruts.clear();
    m_champs.clear();
    m_nombreLignes = 0;
}

// Checks run from cheapest to costliest: empty file, too short for a header, then header fields
// out of range. These include a file type that is neither indexed nor plain, a block size other
// than 1, 2, 3, 4, 8, 16 or 32 KB, no fields or more than 255, a zero record size, and a header
// below the minimum. Two size checks follow. Only the first error is reported.
bool TableParadox::VerifierEntete(const QByteArray &entete, qint64 taille, QString *raison)
{
    auto refuser = [&](const QString &r) {
        if (raison)
            *raison = r;
        return false;
    };
    if (taille == 0)
        return refuser(QStringLiteral("le fichier est vide"));
    if (entete.size() < EnteteMinimale)
        return refuser(QStringLiteral("le fichier est trop court pour une table Paradox (%1 octets)").arg(taille));
    const int tailleLigne = mot(entete, PositionTailleLigne);
    const int tailleEntete = mot(entete, PositionTailleEntete);
    const int typeFichier = quint8(entete.at(PositionTypeFichier));
    const int tailleBloc = quint8(entete.at(PositionTailleBloc));
    const int nombreChamps = mot(entete, PositionNombreChamps);
    const bool blocConnu = tailleBloc == 1 || tailleBloc == 2 || tailleBloc == 3 || tailleBloc == 4 || tailleBloc == 8
        || tailleBloc == 16 || tailleBloc == 32;
    if ((typeFichier != pxfFileTypIndexDB && typeFichier != pxfFileTypNonIndexDB) || !blocConnu || tailleLigne == 0
        || nombreChamps == 0 || nombreChamps > 255 || tailleEntete < EnteteMinimale)
        return refuser(QStringLiteral("ce n'est pas une table Paradox"));
    // The header plus the announced blocks must fit in the file. A 2048-byte header with 10 blocks
    // of 2 KB expects 2048 + 10·2048 = 22528 bytes; anything shorter is a copy cut short.
    const qint64 attendu = qint64(tailleEntete) + qint64(mot(entete, PositionBlocsFichier)) * tailleBloc * 1024;
    if (taille < attendu)
        return refuser(QStringLiteral("le fichier est tronqué (%1 octets au lieu des %2 annoncés par son en-tête)")
                           .arg(taille)
                           .arg(attendu));
    // Each block gives 6 bytes to its own bookkeeping, and the total is divided by the record
    // size: 10 blocks of 2 KB with 100-byte records give 10·2042/100 = 204 rows. A header that
    // announces more rows than that is refused.
    const qint64 capacite = qint64(mot(entete, PositionBlocsFichier)) * (tailleBloc * 1024 - 6) / tailleLigne;
    if (qint64(double_mot(entete, PositionNombreLignes)) > capacite)
        return refuser(QStringLiteral("son en-tête annonce plus de lignes que ses blocs n'en contiennent"));
    return true;
}

bool TableParadox::ouvrir(const QString &chemin, const QString &memo, const QString &motDePasse, QString *erreur)
{
    fermer();
    m_chemin = chemin;
    const QString nom = QDir::toNativeSeparators(chemin);
    // Every refusal closes whatever was already opened, so a failed ouvrir leaves the object as
    // empty as after fermer.
    auto refuser = [&](const QString &r) {
        if (erreur)
            *erreur = QStringLiteral("Le fichier « %1 » %2.").arg(nom, r);
        fermer();
        return false;
    };

    {
        // The header check uses its own scoped QFile and only the first 0x800 bytes, so a refused
        // file never reaches pxlib.
        QFile f(chemin);
        if (!f.open(QIODevice::ReadOnly))
            return refuser(QStringLiteral("ne peut pas être lu : %1").arg(TexteErreurFichier(f)));
        QString raison;
        if (!VerifierEntete(f.read(0x800), f.size(), &raison))
            return refuser(QStringLiteral("est refusé : %1").arg(raison));
    }

    d->erreurPx.clear();
    d->doc = PX_new3(gestionnaireErreurs, nullptr, nullptr, nullptr, &d->erreurPx);
    if (!d->doc)
        return refuser(QStringLiteral("ne peut pas être lu (mémoire insuffisante)"));
    PX_set_parameter(d->doc, "warning", "false");
    // pxlib reads the file through a stream over the file mapped in memory:
    // it fetches every record with its own seeks and reads, which the file
    // system would otherwise answer one system call at a time.
    d->fichier.setFileName(chemin);
    if (!d->fichier.open(QIODevice::ReadOnly))
        return refuser(QStringLiteral("ne peut pas être lu : %1").arg(TexteErreurFichier(d->fichier)));
    // When mapping fails, contenu stays null and no stream is made; the next check then refuses
    // the file as out of memory.
    d->contenu = d->fichier.map(0, d->fichier.size());
    if (d->contenu)
        d->flux = fmemopen(d->contenu, size_t(d->fichier.size()), "r");
    if (!d->flux)
        return refuser(QStringLiteral("ne peut pas être lu (mémoire insuffisante)"));
    if (PX_open_fp(d->doc, d->flux) < 0)
        return refuser(QStringLiteral("n'est pas une table Paradox lisible (%1)").arg(d->erreurPx));

    const pxhead_t *entete = d->doc->px_head;
    // A header with no DOS code page falls back to 1252.
    m_pageDeCode = entete->px_doscodepage > 0 ? entete->px_doscodepage : 1252;
    m_chiffree = entete->px_encryption != 0;
    // An encrypted table must carry exactly the key that the given password produces. No password,
    // a key that cannot be derived, or a different key all give the same refusal.
    if (m_chiffree) {
        quint32 cle = 0;
        if (motDePasse.isEmpty() || !clePourMotDePasse(motDePasse, cle) || quint32(entete->px_encryption) != cle)
            return refuser(QStringLiteral("est protégé par un mot de passe autre que celui des tables du catalogue"));
    }
    // The memo file is optional. An empty one opens but is not mapped, so lireBlob later reports
    // it as absent for any value stored there.
    if (!memo.isEmpty()) {
        d->memo.setFileName(memo);
        if (!d->memo.open(QIODevice::ReadOnly))
            return refuser(QStringLiteral("a un fichier mémo « %1 » illisible (%2)")
                               .arg(QDir::toNativeSeparators(memo), TexteErreurFichier(d->memo)));
        d->tailleMb = d->memo.size();
        d->mb = d->tailleMb > 0 ? d->memo.map(0, d->tailleMb) : nullptr;
        if (d->tailleMb > 0 && !d->mb)
            return refuser(QStringLiteral("a un fichier mémo « %1 » illisible").arg(QDir::toNativeSeparators(memo)));
    }

    // Offsets add up the field lengths: fields of 2, 15 and 8 bytes start at 0, 2 and 17, and the
    // record is 25 bytes. octetsBruts marks bytes fields, whose value sits whole in the record.
    const int n = PX_get_num_fields(d->doc);
    int position = 0;
    for (int i = 0; i < n; ++i) {
        const pxfield_t *f = PX_get_field(d->doc, i);
        ChampParadox c;
        c.nom = DecoderPageDeCode(f->px_fname, qsizetype(std::strlen(f->px_fname)), m_pageDeCode);
        c.type = typeDe(f->px_ftype);
        c.longueur = f->px_flen;
        c.decimales = f->px_fdc;
        if (c.type == TypeParadox::Inconnu)
            return refuser(QStringLiteral("a un champ « %1 » d'un type inconnu (%2)").arg(c.nom).arg(int(f->px_ftype)));
        d->positions << position;
        d->octetsBruts << (f->px_ftype == pxfBytes);
        position += f->px_flen;
        m_champs << c;
    }
    // The summed lengths must equal pxlib's record size, or the offsets would slice records at the
    // wrong places.
    if (position != PX_get_recordsize(d->doc))
        return refuser(
            QStringLiteral("n'est pas une table Paradox lisible (champs et taille des lignes ne concordent pas)"));
    m_nombreLignes = PX_get_num_records(d->doc);
    d->ligne.resize(position);
    return true;
}

// pxlib fetches record i into the shared buffer, and each field is then decoded at its offset. A
// row fails only when pxlib cannot return the record, a getter reports an error, or a memo cannot
// be found. The message numbers rows from 1.
bool TableParadox::lireLigne(int i, QList<ValeurParadox> &valeurs, QString *erreur)
{
    auto refuser = [&](const QString &r) {
        if (erreur)
            *erreur = QStringLiteral("Le fichier « %1 » est endommagé : la ligne %2 ne peut pas être lue (%3).")
                          .arg(QDir::toNativeSeparators(m_chemin))
                          .arg(i + 1)
                          .arg(r);
        return false;
    };
    // Without an open table the count is 0, so every i is refused as outside the table.
    if (!d->doc || i < 0 || i >= m_nombreLignes)
        return refuser(QStringLiteral("hors de la table"));
    d->erreurPx.clear();
    char *ligne = d->ligne.data();
    if (!PX_get_record(d->doc, i, ligne))
        return refuser(d->erreurPx.isEmpty() ? QStringLiteral("enregistrement introuvable") : d->erreurPx);

    // valeurs is resized, not cleared. Each value's sorte is reset to Nulle, but its other members
    // keep what a previous row left in them.
    valeurs.resize(m_champs.size());
    for (qsizetype k = 0; k < m_champs.size(); ++k) {
        const ChampParadox &c = m_champs.at(k);
        char *donnee = ligne + d->positions.at(k);
        ValeurParadox &v = valeurs[k];
        v.sorte = ValeurParadox::Nulle;
        // An empty value of any kind is a field left at zero bytes (pxlib
        // itself reads some of them as numbers).
        if (std::all_of(donnee, donnee + c.longueur, [](char o) { return o == 0; }))
            continue;
        switch (c.type) {
        case TypeParadox::Alpha: {
            // Alpha text ends at the first zero byte or at the field's length, whichever comes
            // first.
            const qsizetype n = qsizetype(strnlen(donnee, size_t(c.longueur)));
            if (n > 0) {
                v.sorte = ValeurParadox::Texte;
                v.texte = DecoderPageDeCode(donnee, n, m_pageDeCode);
            }
            break;
        }
        case TypeParadox::Court: {
            short s = 0;
            // pxlib's getters return a negative number on error, zero for a value they treat as
            // empty, which stays Nulle, and a positive number for a value.
            const int r = PX_get_data_short(d->doc, donnee, c.longueur, &s);
            if (r < 0)
                return refuser(d->erreurPx);
            if (r > 0) {
                v.sorte = ValeurParadox::Entier;
                v.entier = s;
            }
            break;
        }
        case TypeParadox::Long:
        case TypeParadox::AutoIncrement:
        case TypeParadox::Date:
        case TypeParadox::Heure: {
            long l = 0;
            const int r = PX_get_data_long(d->doc, donnee, c.longueur, &l);
            if (r < 0)
                return refuser(d->erreurPx);
            if (r == 0)
                break;
            if (c.type == TypeParadox::Date) {
                // Days from 1 January of year 1 (day 1).
                v.sorte = ValeurParadox::Date;
                v.date = QDate::fromJulianDay(qint64(l) + 1721425);
            } else if (c.type == TypeParadox::Heure) {
                v.sorte = ValeurParadox::Heure;
                v.entier = l;
            } else {
                v.sorte = ValeurParadox::Entier;
                v.entier = l;
            }
            break;
        }
        case TypeParadox::Nombre:
        case TypeParadox::Monnaie:
        case TypeParadox::Horodatage: {
            double x = 0;
            const int r = PX_get_data_double(d->doc, donnee, c.longueur, &x);
            if (r < 0)
                return refuser(d->erreurPx);
            if (r == 0)
                break;
            if (c.type == TypeParadox::Horodatage) {
                // Milliseconds from the start of day 1, as the date fields count days.
                const double jours = std::floor(x / 86400000.0);
                v.sorte = ValeurParadox::Horodatage;
                v.date = QDate::fromJulianDay(qint64(jours) + 1721425);
                v.ms = qint64(std::llround(x - jours * 86400000.0));
            } else {
                v.sorte = ValeurParadox::Reel;
                v.reel = x;
            }
            break;
        }
        case TypeParadox::Logique: {
            char b = 0;
            const int r = PX_get_data_byte(d->doc, donnee, c.longueur, &b);
            if (r < 0)
                return refuser(d->erreurPx);
            if (r > 0) {
                v.sorte = ValeurParadox::Logique;
                v.entier = b ? 1 : 0;
            }
            break;
        }
        case TypeParadox::Bcd: {
            char *texte = nullptr;
            // The BCD text is allocated by pxlib and returned through the document's own free
            // function, whether or not a value was kept.
            const int r = PX_get_data_bcd(d->doc, reinterpret_cast<unsigned char *>(donnee), c.decimales, &texte);
            if (r < 0)
                return refuser(d->erreurPx);
            if (r > 0 && texte) {
                v.sorte = ValeurParadox::Decimal;
                v.texte = QString::fromLatin1(texte);
            }
            if (texte)
                d->doc->free(d->doc, texte);
            break;
        }
        case TypeParadox::Memo:
        case TypeParadox::Binaire: {
            // Bytes fields are stored whole in the record. BLOb, OLE and graphic fields go through
            // lireBlob, like memos.
            if (c.type == TypeParadox::Binaire && d->octetsBruts.at(k)) {
                v.sorte = ValeurParadox::Octets;
                v.octets = QByteArray(donnee, c.longueur);
                break;
            }
            QByteArray blob;
            QString raison;
            if (!lireBlob(donnee, c.longueur, blob, &raison))
                return refuser(raison);
            if (c.type == TypeParadox::Memo) {
                // A memo may end with the terminating zero of its text.
                const qsizetype n = qsizetype(strnlen(blob.constData(), size_t(blob.size())));
                if (n > 0) {
                    v.sorte = ValeurParadox::Texte;
                    v.texte = DecoderPageDeCode(blob.constData(), n, m_pageDeCode);
                }
            } else if (!blob.isEmpty()) {
                v.sorte = ValeurParadox::Octets;
                v.octets = blob;
            }
            break;
        }
        case TypeParadox::Inconnu:
            break;
        }
    }
    return true;
}

} // namespace tavo::outils
