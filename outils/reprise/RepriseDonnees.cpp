/*
 * Takes over the tables of an existing installation. examiner matches the folder's .DB and .MB
 * files to the suite's tables by name regardless of case, tablesNonVides counts what the catalogue
 * already holds, and reprendre writes each table in its own transaction. Each table goes through
 * examinerTable (catalogue side), ouvrirTable (file opened, fields matched, INSERT built) and
 * ecrireTable (rows converted by ConvertirValeurParadox and inserted). The quote tables are held
 * back and written last, together in one transaction, each line checked against the quote numbers
 * just written. examiner must run first, since the other calls read m_fichiers and m_autres;
 * TexteBilan turns the resulting BilanReprise into the French summary.
 */
#include "RepriseDonnees.h"
#include "LigneCommande.h"

#include "LignesCatalogue.h"

#include "Catalogue.h"
#include "UConst.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace tavo::outils {

namespace {

// Singular for 0 and 1, as French does: lignes(0) gives "0 ligne", lignes(2) gives "2 lignes".
QString lignes(int n)
{
    return n <= 1 ? QStringLiteral("%1 ligne").arg(n) : QStringLiteral("%1 lignes").arg(n);
}

// Fills the reason only when one is asked for and always returns false, so each refusal is a
// single return statement.
bool refuser(QString *raison, const QString &texte)
{
    if (raison)
        *raison = texte;
    return false;
}

// Shortest decimal text that reads back as the same number.
QString texteNombre(double x)
{
    // FloatingPointShortest keeps 0.1 as "0.1" instead of the long expansion of the double.
    return QString::number(x, 'g', QLocale::FloatingPointShortest);
}

QString texteHeure(qint64 ms)
{
    // ms counts from midnight, and milliseconds are written only when not zero: 37230000 gives
    // 10:20:30, 37230500 gives 10:20:30.500.
    const QTime t = QTime::fromMSecsSinceStartOfDay(int(ms));
    return t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
}

// A whole number for an integer field, checked against its range.
bool entierPourChamp(const ChampTable &champ, qint64 n, const QString &ecrit, QVariant &r, QString *raison)
{
    // Both bounds are inclusive; ecrit is the value as the file wrote it, quoted in the reason.
    if (n < champ.minimum || n > champ.maximum)
        return refuser(raison,
                       QStringLiteral("la valeur « %1 » dépasse les limites du champ (de %2 à %3)")
                           .arg(ecrit)
                           .arg(champ.minimum)
                           .arg(champ.maximum));
    r = QVariant::fromValue<qlonglong>(n);
    return true;
}

bool reelPourChamp(const ChampTable &champ, double x, const QString &ecrit, QVariant &r, QString *raison)
{
    if (!std::isfinite(x))
        return refuser(raison, QStringLiteral("la valeur « %1 » n'est pas un nombre fini").arg(ecrit));
    switch (champ.nature) {
    case NatureChamp::Entier:
        // A count kept in a number field of the old table: only whole values fit.
        if (x != std::trunc(x) || std::fabs(x) >= 9.2e18)
            return refuser(raison, QStringLiteral("la valeur « %1 » n'est pas un nombre entier").arg(ecrit));
        return entierPourChamp(champ, qint64(x), ecrit, r, raison);
    case NatureChamp::Reel:
    case NatureChamp::Libre:
        r = x;
        return true;
    case NatureChamp::Texte:
        break;
    }
    // Each caller in this file sends a text field to textePourChamp first, so the Texte case here
    // only ends in false.
    return false;
}

bool textePourChamp(const ChampTable &champ, const QString &texte, QVariant &r, QString *raison)
{
    // A length of 0 means unlimited; size() counts UTF-16 units of the QString.
    if (champ.longueur > 0 && texte.size() > champ.longueur)
        return refuser(
            raison,
            QStringLiteral("la valeur « %1 » dépasse les %2 caractères du champ").arg(texte).arg(champ.longueur));
    r = texte;
    return true;
}

// Fields of a catalogue table as the conversion needs them: their declared
// types, as the catalogue gives them for either database.
bool champsDuCatalogue(const QString &table, QList<ChampTable> &champs, QString *erreur)
{
    champs.clear();
    QString err;
    const auto types = tavo::Catalogue::typesChamps(table, &err);
    // An empty list without an error is accepted; ouvrirTable then finds none of the file's fields
    // and refuses the table.
    if (types.isEmpty() && !err.isEmpty()) {
        if (erreur)
            *erreur = err;
        return false;
    }
    for (const auto &t : types)
        champs << DecrireChamp(t.first, t.second);
    return true;
}

bool compterLignes(const QString &table, int &n, QString *erreur)
{
    QSqlQuery q;
    if (!tavo::Catalogue::preparer(
            q, QStringLiteral("SELECT count(*) FROM %1").arg(tavo::Catalogue::identifiant(table)), erreur)
        || !tavo::Catalogue::executer(q, erreur))
        return false;
    // No row back is read as an empty table.
    n = q.next() ? q.value(0).toInt() : 0;
    return true;
}

QString nomFichier(const QString &chemin)
{
    // Paths are shown with the platform's separators, backslashes on Windows.
    return QDir::toNativeSeparators(chemin);
}

} // namespace

QStringList TablesSuite()
{
    // This order is the order of m_fichiers, and so of the summary; the quote tables come last
    // here and are in any case written after all the others by reprendre.
    QStringList t
        = {QStringLiteral("HOURDIAT"), QStringLiteral("HOURDIST"), QStringLiteral("TCI"),   QStringLiteral("POLYSTYR"),
           QStringLiteral("ACOUSTIQ"), QStringLiteral("CaractDA"), QStringLiteral("Poutre")};
    t << tavo::TablesParametres();
    t << QStringLiteral("Devis") << QStringLiteral("DPoutrel") << QStringLiteral("DPoutre")
      << QStringLiteral("DPrelint") << QStringLiteral("TmpForme");
    return t;
}

// A null value gives true with a null QVariant; whether a field may stay empty is decided later by
// ecrireTable through nombreRequis.
bool ConvertirValeurParadox(const ChampTable &champ, const ValeurParadox &v, QVariant &r, QString *raison)
{
    r = QVariant();
    switch (v.sorte) {
    case ValeurParadox::Nulle:
        return true;
    case ValeurParadox::Entier:
    case ValeurParadox::Logique:
        switch (champ.nature) {
        case NatureChamp::Entier:
            // The in-range case is handled inline, so no text of the number is built for every
            // row.
            if (v.entier >= champ.minimum && v.entier <= champ.maximum) {
                r = QVariant::fromValue<qlonglong>(v.entier);
                return true;
            }
            return entierPourChamp(champ, v.entier, QString::number(v.entier), r, raison);
        case NatureChamp::Reel:
            // A whole value goes into a decimal field as a double.
            r = double(v.entier);
            return true;
        case NatureChamp::Texte:
            return textePourChamp(champ, QString::number(v.entier), r, raison);
        case NatureChamp::Libre:
            // A logical value stays one: a server's logical column takes no
            // number (an embedded catalogue stores it as 1 or 0 all the same).
            r = v.sorte == ValeurParadox::Logique ? QVariant(v.entier != 0) : QVariant::fromValue<qlonglong>(v.entier);
            return true;
        }
        return true;
    case ValeurParadox::Reel:
        if (champ.nature == NatureChamp::Texte)
            return textePourChamp(champ, texteNombre(v.reel), r, raison);
        // A finite double for a decimal or untyped field is stored directly. An infinite value or
        // NaN falls through to reelPourChamp, which refuses it, and an integer field gets the
        // whole-number check there.
        if ((champ.nature == NatureChamp::Reel || champ.nature == NatureChamp::Libre) && std::isfinite(v.reel)) {
            r = v.reel; // the common case, without writing the number out
            return true;
        }
        return reelPourChamp(champ, v.reel, texteNombre(v.reel), r, raison);
    case ValeurParadox::Decimal: {
        // The digits as the BCD field holds them: "+" and leading zeros dropped.
        QString ecrit = v.texte.trimmed();
        if (ecrit.startsWith(QLatin1Char('+')))
            ecrit.remove(0, 1);
        bool ok = false;
        const double x = ecrit.toDouble(&ok);
        if (!ok)
            return refuser(raison, QStringLiteral("la valeur décimale « %1 » est illisible").arg(v.texte));
        if (champ.nature == NatureChamp::Texte)
            return textePourChamp(champ, texteNombre(x), r, raison);
        return reelPourChamp(champ, x, texteNombre(x), r, raison);
    }
    case ValeurParadox::Texte: {
        ValeurChamp c;
        // Texts follow the rules of ConvertirValeur, shared with the text-file import: an empty
        // one stores a null field.
        if (!ConvertirValeur(champ, v.texte, c, raison))
            return false;
        r = c.variant();
        return true;
    }
    case ValeurParadox::Date:
    case ValeurParadox::Heure:
    case ValeurParadox::Horodatage: {
        // Dates and times are written as ISO text (2024-02-29, 10:20:30,
        // 2024-02-29 10:20:30), which both drivers read back as such.
        QString ecrit;
        if (v.sorte == ValeurParadox::Date)
            ecrit = v.date.toString(Qt::ISODate);
        else if (v.sorte == ValeurParadox::Heure)
            ecrit = texteHeure(v.entier);
        else
            ecrit = v.date.toString(Qt::ISODate) + QLatin1Char(' ') + texteHeure(v.ms);
        // A date or time never goes into a number field; a text or untyped field takes the ISO
        // text, within its length.
        if (champ.nature == NatureChamp::Entier || champ.nature == NatureChamp::Reel)
            return refuser(raison, QStringLiteral("la valeur « %1 » n'est pas un nombre").arg(ecrit));
        return textePourChamp(champ, ecrit, r, raison);
    }
    case ValeurParadox::Octets:
        // Binary data goes only into a field without a declared type, stored as the QByteArray
        // itself.
        if (champ.nature != NatureChamp::Libre)
            return refuser(
                raison,
                QStringLiteral("une valeur binaire de %1 octets ne peut pas aller dans ce champ").arg(v.octets.size()));
        r = v.octets;
        return true;
    }
    return true;
}

int BilanReprise::tablesReprises() const
{
    int n = 0;
    // The comparison adds 1 for each table taken over and 0 otherwise.
    for (const BilanTable &t : tables)
        n += t.etat == BilanTable::Etat::Reprise;
    return n;
}

int BilanReprise::lignesEcrites() const
{
    int n = 0;
    for (const BilanTable &t : tables)
        n += t.lignesEcrites;
    return n;
}

// Returns 3 when the run failed on the catalogue or any table hit a database error. Otherwise it
// returns 2 when anything was refused, left alone or interrupted, and 0 when nothing was. A table
// absent from the folder or emptied with its quotes does not count against success; a table taken
// over with refused rows does.
int BilanReprise::codeSortie() const
{
    bool entree = echec == EchecReprise::Entree;
    bool base = echec == EchecReprise::Base;
    for (const BilanTable &t : tables) {
        switch (t.etat) {
        case BilanTable::Etat::Reprise:
            entree = entree || t.lignesRefusees > 0;
            break;
        case BilanTable::Etat::AbsenteDuDossier:
        case BilanTable::Etat::Videe:
            break;
        case BilanTable::Etat::ErreurBase:
            base = true;
            break;
        // Every other state, such as left non-empty, refused, interrupted, absent from the
        // catalogue or not handled, counts as an input failure.
        default:
            entree = true;
            break;
        }
    }
    // A database error outranks everything else: a run with both a refused file and a database
    // error exits 3.
    if (base)
        return 3;
    return entree || interrompue ? 2 : 0;
}

bool RepriseDonnees::examiner(const QString &dossier, QString *erreur)
{
    // The state is reset first, so a second call never keeps files from an earlier folder, even
    // when this one is refused.
    m_dossier = dossier;
    m_fichiers.clear();
    m_autres.clear();
    const QFileInfo info(dossier);
    if (dossier.trimmed().isEmpty())
        return refuser(erreur, QStringLiteral("Indiquez le dossier des données de l'installation à reprendre."));
    if (!info.exists())
        return refuser(erreur,
                       CauseNomIllisible(dossier).isEmpty()
                           ? QStringLiteral("Le dossier « %1 » est introuvable.").arg(nomFichier(dossier))
                           : QStringLiteral("Le dossier « %1 » est introuvable : %2.")
                                 .arg(nomFichier(dossier), CauseNomIllisible(dossier)));
    if (!info.isDir())
        return refuser(erreur, QStringLiteral("« %1 » n'est pas un dossier.").arg(nomFichier(dossier)));
    QDir d(dossier);
    if (!info.isReadable())
        return refuser(erreur, QStringLiteral("Le dossier « %1 » ne peut pas être lu.").arg(nomFichier(dossier)));

    // Names of the old installation are matched without regard to case.
    QHash<QString, QStringList> parNom;
    // Hidden files are included, and every entry is grouped under its lower-case name, so
    // "Devis.DB" and "DEVIS.db" land in the same list.
    const QStringList entrees = d.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &e : entrees)
        parNom[e.toLower()] << d.filePath(e);

    QSet<QString> connues;
    for (const QString &t : TablesSuite()) {
        Fichiers f;
        f.table = t;
        const QStringList db = parNom.value(t.toLower() + QStringLiteral(".db"));
        const QStringList mb = parNom.value(t.toLower() + QStringLiteral(".mb"));
        // The first file in name order is used and any other spelling goes to doublons, which
        // makes examinerTable refuse the table.
        if (!db.isEmpty()) {
            f.db = db.first();
            f.doublons = db.mid(1);
        }
        // Only the first memo file of a name is used.
        if (!mb.isEmpty())
            f.mb = mb.first();
        // m_autres ends up with only the .DB files that match no table of the suite; memo files
        // are never listed there.
        connues.insert(t.toLower() + QStringLiteral(".db"));
        m_fichiers << f;
    }
    for (const QString &e : entrees)
        if (e.endsWith(QLatin1String(".db"), Qt::CaseInsensitive) && !connues.contains(e.toLower()))
            m_autres << e;
    // The folder is refused only when no table of the suite has a .DB file. The message cites the
    // first three names: joining with ".DB, " then appending ".DB…" gives "HOURDIAT.DB,
    // HOURDIST.DB, TCI.DB…".
    if (std::all_of(m_fichiers.cbegin(), m_fichiers.cend(), [](const Fichiers &f) { return f.db.isEmpty(); }))
        return refuser(erreur,
                       QStringLiteral("Le dossier « %1 » ne contient aucune table de la suite "
                                      "(fichiers %2.DB…) : rien n'a été repris.")
                           .arg(nomFichier(dossier), TablesSuite().mid(0, 3).join(QStringLiteral(".DB, "))));
    return true;
}

namespace {

// The quote tables: a header table and the tables of its lines, which name
// their quote by number. They are taken over together, in one transaction:
// lines never outlive the quotes they belong to.
const QString TableDevis = QStringLiteral("Devis");

bool estTableDevis(const QString &table)
{
    // Compared without regard to case, as the folder's file names are.
    static const QStringList groupe = {QStringLiteral("Devis"), QStringLiteral("DPoutrel"), QStringLiteral("DPoutre"),
                                       QStringLiteral("DPrelint"), QStringLiteral("TmpForme")};
    return groupe.contains(table, Qt::CaseInsensitive);
}

// The field by which a line names its quote.
QString champNumeroDevis(const QString &table)
{
    // TmpForme names its field NumDevis and the other line tables NumeroDevis; Devis itself also
    // uses NumeroDevis, the column whose values are collected as the known quote numbers.
    return table.compare(QLatin1String("TmpForme"), Qt::CaseInsensitive) == 0 ? QStringLiteral("NumDevis")
                                                                              : QStringLiteral("NumeroDevis");
}

} // namespace

// A table ready to be written: its file open, its fields matched.
struct RepriseDonnees::Preparation {
    QString table; // the catalogue's spelling
    // The open file whose rows ecrireTable reads; it lives as long as the Preparation.
    TableParadox px;
    // Catalogue fields in the order of the file's fields, so index k matches the k-th value of
    // every row read.
    QList<ChampTable> cibles;
    QString insertion;
    // Parallel to cibles: true where the calculations need a number, so a null value there is
    // refused.
    QList<bool> nombreRequis;
    // Stays -1 outside the quote tables; ouvrirTable refuses a quote table whose file lacks the
    // field.
    int colonneDevis = -1; // the quote number among the fields (quote tables)
};

QList<QPair<QString, int>> RepriseDonnees::tablesNonVides(QString *erreur) const
{
    QList<QPair<QString, int>> res;
    // With the folder's quotes, the lines of the catalogue's quotes go too,
    // whether the folder has lines of its own or not.
    const bool avecDevis = std::any_of(m_fichiers.cbegin(), m_fichiers.cend(), [](const Fichiers &f) {
        return f.table.compare(TableDevis, Qt::CaseInsensitive) == 0 && !f.db.isEmpty();
    });
    for (const Fichiers &f : m_fichiers) {
        if (f.db.isEmpty() && !(avecDevis && estTableDevis(f.table)))
            continue;
        // Tables unknown to the catalogue are skipped here; the takeover reports them as absent
        // from the catalogue.
        const QString t = tavo::Catalogue::tableVerifiee(f.table);
        if (t.isEmpty())
            continue;
        int n = 0;
        // On a counting error, the list gathered so far is returned and erreur holds the cause.
        if (!compterLignes(t, n, erreur))
            return res;
        if (n > 0)
            res << qMakePair(t, n);
    }
    return res;
}

void RepriseDonnees::reprendre(const OptionsReprise &options, BilanReprise &bilan)
{
    // The summary starts fresh, so a reused BilanReprise keeps nothing from an earlier run.
    bilan = BilanReprise();
    bilan.dossier = m_dossier;
    bilan.autresFichiers = m_autres;
    if (!tavo::Catalogue::estConnecte()) {
        bilan.erreur = tavo::Catalogue::derniereErreur();
        bilan.echec = EchecReprise::Base;
        return;
    }
    // Set when the progress callback asks to stop; every later table is then marked NonTraitee
    // instead of being attempted.
    bool arret = false;
    QList<const Fichiers *> devis;
    for (const Fichiers &f : m_fichiers) {
        // Quote tables are collected in m_fichiers order and written after every other table.
        if (estTableDevis(f.table)) {
            devis << &f;
            continue;
        }
        BilanTable b;
        b.table = f.table;
        b.fichier = f.db;
        b.memo = f.mb;
        if (arret)
            b.etat = BilanTable::Etat::NonTraitee;
        else
            reprendreTable(f, options, b, arret);
        bilan.tables << b;
    }
    QList<BilanTable> bilans;
    for (const Fichiers *f : devis) {
        BilanTable b;
        b.table = f->table;
        b.fichier = f->db;
        b.memo = f->mb;
        // AbsenteDuDossier is only the starting state; reprendreDevis overwrites it for each table
        // it handles and leaves it on tables without a file that it does not empty.
        b.etat = arret ? BilanTable::Etat::NonTraitee : BilanTable::Etat::AbsenteDuDossier;
        bilans << b;
    }
    // Once interrupted, the group is skipped and every quote table stays NonTraitee.
    if (!arret && !devis.isEmpty())
        reprendreDevis(devis, options, bilans, arret);
    bilan.tables << bilans;
    bilan.interrompue = arret;
}

bool RepriseDonnees::examinerTable(const Fichiers &f, BilanTable &b)
{
    // tableVerifiee gives the catalogue's spelling, or an empty text when the catalogue has no
    // such table; that spelling then replaces the suite's in the summary.
    const QString table = tavo::Catalogue::tableVerifiee(f.table);
    if (table.isEmpty()) {
        b.etat = BilanTable::Etat::AbsenteDuCatalogue;
        b.message = QStringLiteral("La table n'existe pas dans le catalogue « %1 » : rien n'a été repris.")
                        .arg(tavo::AliasCatalogue);
        return false;
    }
    b.table = table;
    // Files with the same name in different case make the table ambiguous, so it is refused rather
    // than one file picked.
    if (!f.doublons.isEmpty()) {
        QStringList noms{QFileInfo(f.db).fileName()};
        for (const QString &autre : f.doublons)
            noms << QFileInfo(autre).fileName();
        b.etat = BilanTable::Etat::Refusee;
        b.message = QStringLiteral("Le dossier contient plusieurs fichiers pour cette table (%1) : "
                                   "rien n'a été repris, gardez-en un seul.")
                        .arg(noms.join(QStringLiteral(", ")));
        return false;
    }
    QString err;
    // The count decides later between replacing the rows, with a DELETE first, and leaving the
    // table alone.
    if (!compterLignes(table, b.lignesExistantes, &err)) {
        b.etat = BilanTable::Etat::ErreurBase;
        b.message = err;
        return false;
    }
    return true;
}

bool RepriseDonnees::ouvrirTable(const Fichiers &f, BilanTable &b, Preparation &p)
{
    const QString &table = b.table;
    p.table = table;
    const auto refuserTable = [&](const QString &m) {
        b.etat = BilanTable::Etat::Refusee;
        b.message = m;
        return false;
    };
    QString err;
    if (!p.px.ouvrir(f.db, f.mb, tavo::Catalogue::motDePasseTables(), &err))
        return refuserTable(err + QStringLiteral(" Rien n'a été repris de cette table."));

    // Fields matched by name, without regard to case; a field the catalogue
    // table lacks would lose its values: the table is refused then.
    QList<ChampTable> catalogue;
    if (!champsDuCatalogue(table, catalogue, &err)) {
        b.etat = BilanTable::Etat::ErreurBase;
        b.message = err;
        return false;
    }
    QStringList noms;
    QStringList marques;
    // Each field of the file is mapped by champVerifie, then described by exact name from the
    // catalogue's list. A field missing on either side is collected, so every missing name is
    // cited in one message.
    for (const ChampParadox &c : p.px.champs()) {
        const QString verifie = tavo::Catalogue::champVerifie(table, c.nom);
        const auto it
            = std::find_if(catalogue.cbegin(), catalogue.cend(), [&](const ChampTable &t) { return t.nom == verifie; });
        if (verifie.isEmpty() || it == catalogue.cend()) {
            b.champsAbsents << c.nom;
            continue;
        }
        p.cibles << *it;
        noms << tavo::Catalogue::identifiant(it->nom);
        marques << QStringLiteral("?");
    }
    if (!b.champsAbsents.isEmpty()) {
        QStringList cites;
        for (const QString &c : b.champsAbsents)
            cites << QStringLiteral("« %1 »").arg(c);
        // The message agrees in number: "Le champ « A » … n'existe pas" for one field, "Les champs
        // « A », « B » … n'existent pas" for several.
        const bool un = cites.size() == 1;
        return refuserTable(QStringLiteral("%1 %2 du fichier « %3 » %4 pas dans la table « %5 » du catalogue : "
                                           "rien n'a été repris de cette table.")
                                .arg(un ? QStringLiteral("Le champ") : QStringLiteral("Les champs"),
                                     cites.join(QStringLiteral(", ")), nomFichier(f.db),
                                     un ? QStringLiteral("n'existe") : QStringLiteral("n'existent"), table));
    }
    if (estTableDevis(table)) {
        const QString numero = champNumeroDevis(table);
        // Matched without regard to case; if several fields matched, the last one wins.
        for (qsizetype k = 0; k < p.cibles.size(); ++k)
            if (p.cibles.at(k).nom.compare(numero, Qt::CaseInsensitive) == 0)
                p.colonneDevis = int(k);
        if (p.colonneDevis < 0)
            return refuserTable(QStringLiteral("Le fichier « %1 » n'a pas le champ « %2 » qui rattache chaque ligne à "
                                               "son devis : rien n'a été repris de cette table.")
                                    .arg(nomFichier(f.db), numero));
    }
    // One statement, prepared once and run again for every row with its values bound.
    p.insertion
        = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(tavo::Catalogue::identifiant(table), noms.join(QLatin1Char(',')), marques.join(QLatin1Char(',')));
    // The numbers the calculations read from this table: an empty one would be
    // read as no load or no resistance and let a lighter floor pass.
    const QStringList requis = tavo::ChampsNumeriquesLus(table);
    // Matched without regard to case against the catalogue's field names.
    for (const auto &c : std::as_const(p.cibles))
        p.nombreRequis << requis.contains(c.nom, Qt::CaseInsensitive);
    return true;
}

bool RepriseDonnees::ecrireTable(Preparation &p, const OptionsReprise &options, BilanTable &b, bool &arret,
                                 const QSet<QString> *devis, QSet<QString> *numeros)
{
    const QString &table = p.table;
    // Every failure resets the written count and the replaced flag, because the caller then rolls
    // the transaction back and nothing of the table remains.
    const auto echouer = [&](const QString &m, BilanTable::Etat etat) {
        b.etat = etat;
        b.message = m;
        b.lignesEcrites = 0;
        b.remplacee = false;
        return false;
    };
    QString err;
    // Replacing means deleting every row inside the caller's transaction, so a later failure rolls
    // the deletion back too.
    if (b.lignesExistantes > 0) {
        QSqlQuery vider;
        if (!tavo::Catalogue::preparer(vider, QStringLiteral("DELETE FROM %1").arg(tavo::Catalogue::identifiant(table)),
                                       &err)
            || !tavo::Catalogue::executer(vider, &err))
            return echouer(err, BilanTable::Etat::ErreurBase);
        b.remplacee = true;
    }
    QSqlQuery insertion;
    if (!tavo::Catalogue::preparer(insertion, p.insertion, &err))
        return echouer(err, BilanTable::Etat::ErreurBase);

    const QList<ChampTable> &cibles = p.cibles;
    const int total = p.px.nombreLignes();
    // A step of 0 or less is read as 1, which avoids a modulo by zero.
    const int pas = std::max(1, options.pas);
    QList<ValeurParadox> valeurs;
    // One slot per field, reused from row to row; each conversion overwrites its slot, nulls
    // included.
    QList<QVariant> converties(cibles.size());
    for (int i = 0; i < total; ++i) {
        // Progress is reported before rows pas, 2·pas and so on, never at row 0. A false answer
        // stops the whole run, not just this table.
        if (options.progression && i > 0 && i % pas == 0 && !options.progression(table, i, total)) {
            arret = true;
            return echouer(QStringLiteral("Reprise interrompue : rien n'a été repris de cette table."),
                           BilanTable::Etat::Interrompue);
        }
        // An unreadable row refuses the whole table, whereas a value refused by its field only
        // skips its own row.
        if (!p.px.lireLigne(i, valeurs, &err))
            return echouer(err + QStringLiteral(" Rien n'a été repris de cette table."), BilanTable::Etat::Refusee);
        ++b.lignesLues;

        QString raison;
        qsizetype k = 0;
        // Values are converted in field order and the first failure stops the row; k then names
        // the field cited in the report.
        for (; k < cibles.size(); ++k) {
            if (!ConvertirValeurParadox(cibles.at(k), valeurs.at(k), converties[k], &raison))
                break;
            // A null becomes a refusal only in the fields the calculations read; other fields may
            // stay empty.
            if (p.nombreRequis.at(k) && converties.at(k).isNull()) {
                raison = QStringLiteral("la valeur manque ; les calculs lisent ce champ de la table « %1 » et ont "
                                        "besoin d'un nombre.")
                             .arg(table);
                break;
            }
            // A line whose quote the folder does not have would belong to no quote.
            if (devis && k == p.colonneDevis && !devis->contains(converties.at(k).toString())) {
                raison = QStringLiteral("le devis « %1 » n'est pas dans la table « %2 » reprise du dossier : cette "
                                        "ligne n'appartiendrait à aucun devis")
                             .arg(converties.at(k).toString(), TableDevis);
                break;
            }
            // An optional hook of the options may veto any converted value; a non-empty text it
            // returns is the reason.
            if (options.verifierValeur) {
                raison = options.verifierValeur(table, cibles.at(k).nom, converties.at(k));
                if (!raison.isEmpty())
                    break;
            }
        }
        if (k < cibles.size()) {
            ++b.lignesRefusees;
            // Every refused row is counted, but only the first refusGardes are kept with their
            // reason. Row numbers count from 1, and TexteBilan adds one line for the rest.
            if (b.refus.size() < options.refusGardes)
                b.refus << RefusLigne{i + 1, cibles.at(k).nom, raison};
            continue;
        }
        // Binding is positional: index k fills the k-th "?" of the INSERT built in ouvrirTable, in
        // the order of cibles.
        for (k = 0; k < cibles.size(); ++k)
            insertion.bindValue(int(k), converties.at(k));
        if (!tavo::Catalogue::executer(insertion, &err))
            return echouer(QStringLiteral("La ligne %1 du fichier est refusée par le catalogue : rien n'a été repris "
                                          "de cette table. %2")
                               .arg(i + 1)
                               .arg(err),
                           BilanTable::Etat::ErreurBase);
        // Header rows, which get numeros but no devis, add their quote number only after their
        // insert succeeds, so a refused header never vouches for its lines.
        if (numeros && p.colonneDevis >= 0)
            numeros->insert(converties.at(p.colonneDevis).toString());
        ++b.lignesEcrites;
    }
    // Releases the statement's pending state before the caller commits.
    insertion.finish();
    return true;
}

void RepriseDonnees::reprendreTable(const Fichiers &f, const OptionsReprise &options, BilanTable &b, bool &arret)
{
    // Without a .DB file the table is neither written nor emptied.
    if (f.db.isEmpty()) {
        b.etat = BilanTable::Etat::AbsenteDuDossier;
        return;
    }
    if (!examinerTable(f, b))
        return;
    // A table that holds rows is touched only with remplacer; otherwise it is reported and its
    // file is not even opened.
    if (b.lignesExistantes > 0 && !options.remplacer) {
        b.etat = BilanTable::Etat::LaisseeNonVide;
        return;
    }
    Preparation p;
    if (!ouvrirTable(f, b, p))
        return;
    // Each table comes across in one transaction: whole or not at all.
    QSqlDatabase db = tavo::Catalogue::base();
    if (!db.transaction()) {
        b.etat = BilanTable::Etat::ErreurBase;
        b.message = tavo::TexteErreurBase(db.lastError());
        return;
    }
    // On failure ecrireTable has already set the state and message; the rollback undoes the DELETE
    // and every row inserted.
    if (!ecrireTable(p, options, b, arret, nullptr, nullptr)) {
        db.rollback();
        return;
    }
    // A failed commit undoes the counts ecrireTable set, as nothing was kept.
    if (!db.commit()) {
        b.etat = BilanTable::Etat::ErreurBase;
        b.message = tavo::TexteErreurBase(db.lastError());
        b.lignesEcrites = 0;
        b.remplacee = false;
        db.rollback();
        return;
    }
    b.etat = BilanTable::Etat::Reprise;
    // A last call with faites equal to total fills the bar; a false answer stops only the tables
    // after this one.
    const int total = p.px.nombreLignes();
    if (options.progression && !options.progression(b.table, total, total))
        arret = true;
}

void RepriseDonnees::reprendreDevis(const QList<const Fichiers *> &groupe, const OptionsReprise &options,
                                    QList<BilanTable> &bilans, bool &arret)
{
    // The header table first: the lines are checked against its quotes.
    qsizetype iDevis = -1;
    // The Devis table is looked up in the group; without it, nothing below is done.
    for (qsizetype i = 0; i < groupe.size(); ++i)
        if (groupe.at(i)->table.compare(TableDevis, Qt::CaseInsensitive) == 0)
            iDevis = i;
    if (iDevis < 0)
        return;
    // Whether the folder has the header file decides everything below: without it, no line table
    // can come across.
    const bool avecFichier = !groupe.at(iDevis)->db.isEmpty();
    const auto aFichier = [&](qsizetype i) { return !groupe.at(i)->db.isEmpty(); };

    // Every table of the group but `fautive` is left unwritten for its sake.
    const auto refuserGroupe = [&](qsizetype fautive) {
        for (qsizetype i = 0; i < groupe.size(); ++i) {
            BilanTable &b = bilans[i];
            b.lignesEcrites = 0;
            b.lignesRefusees = 0;
            b.refus.clear();
            b.remplacee = false;
            // The faulty table keeps its own state and message, and a table without a file is left
            // as it is unless it had been emptied.
            if (i == fautive || (!aFichier(i) && b.etat != BilanTable::Etat::Videe))
                continue;
            // An emptied table's deletion is rolled back with the rest, so it goes back to absent
            // from the folder.
            if (!aFichier(i))
                b.etat = BilanTable::Etat::AbsenteDuDossier;
            else {
                // An interruption spreads as Interrompue and any other failure as Refusee, so the
                // summary tells why the whole group failed.
                b.etat = bilans.at(fautive).etat == BilanTable::Etat::Interrompue ? BilanTable::Etat::Interrompue
                                                                                  : BilanTable::Etat::Refusee;
                b.message = QStringLiteral("Rien n'a été repris de cette table : les tables des devis sont reprises "
                                           "ensemble et « %1 » ne l'a pas été.")
                                .arg(bilans.at(fautive).table);
            }
        }
    };

    if (!avecFichier) {
        // Lines without their quotes would belong to no quote of the catalogue.
        for (qsizetype i = 0; i < groupe.size(); ++i) {
            // Line tables without a file stay AbsenteDuDossier, and the catalogue is not touched
            // at all.
            if (i == iDevis || !aFichier(i))
                continue;
            bilans[i].etat = BilanTable::Etat::Refusee;
            bilans[i].message = QStringLiteral("Les lignes de devis ne sont reprises qu'avec leurs devis : le dossier "
                                               "n'a pas de fichier %1.DB, rien n'a été repris de cette table.")
                                    .arg(TableDevis.toUpper());
        }
        return;
    }

    // The catalogue's side of every table of the group: the tables without a
    // file are emptied with the quotes they complete.
    for (qsizetype i = 0; i < groupe.size(); ++i) {
        BilanTable &b = bilans[i];
        if (aFichier(i)) {
            if (!examinerTable(*groupe.at(i), b)) {
                refuserGroupe(i);
                return;
            }
        } else if (const QString t = tavo::Catalogue::tableVerifiee(groupe.at(i)->table); !t.isEmpty()) {
            b.table = t;
            QString err;
            if (!compterLignes(t, b.lignesExistantes, &err)) {
                b.etat = BilanTable::Etat::ErreurBase;
                b.message = err;
                refuserGroupe(i);
                return;
            }
        }
    }
    QList<QPair<QString, int>> pleines;
    for (const BilanTable &b : std::as_const(bilans))
        if (b.lignesExistantes > 0)
            pleines << qMakePair(b.table, b.lignesExistantes);
    // Without remplacer, one full table holds back the whole group, even tables that are empty in
    // the catalogue and whose file could come across.
    if (!pleines.isEmpty() && !options.remplacer) {
        for (qsizetype i = 0; i < groupe.size(); ++i) {
            BilanTable &b = bilans[i];
            // Tables with neither a file nor rows stay AbsenteDuDossier. The others are marked as
            // left alone, and those that were themselves empty get a message naming the full
            // tables.
            if (!aFichier(i) && b.lignesExistantes == 0)
                continue;
            b.etat = BilanTable::Etat::LaisseeNonVide;
            if (b.lignesExistantes == 0)
                b.message = QStringLiteral("laissée telle quelle : les tables des devis sont reprises ensemble et "
                                           "celles du catalogue contiennent déjà des lignes (%1).")
                                .arg(TexteTablesNonVides(pleines));
        }
        return;
    }

    // One Preparation per table with a file, kept by index, with null for tables without a file.
    // Every file is opened and checked before the transaction, so a bad field anywhere refuses the
    // group before any write.
    std::vector<std::unique_ptr<Preparation>> preparations(groupe.size());
    for (qsizetype i = 0; i < groupe.size(); ++i) {
        if (!aFichier(i))
            continue;
        preparations[i] = std::make_unique<Preparation>();
        // bilans is indexed like groupe, so bilans[i] receives the state ouvrirTable sets for that
        // table.
        if (!ouvrirTable(*groupe.at(i), bilans[i], *preparations[i])) {
            refuserGroupe(i);
            return;
        }
    }

    QSqlDatabase db = tavo::Catalogue::base();
    if (!db.transaction()) {
        bilans[iDevis].etat = BilanTable::Etat::ErreurBase;
        bilans[iDevis].message = tavo::TexteErreurBase(db.lastError());
        refuserGroupe(iDevis);
        return;
    }
    QSet<QString> numeros;
    // Devis is written first whatever its place in the group, so numeros holds every quote number
    // before any line table is checked against it.
    QList<qsizetype> ordre{iDevis};
    for (qsizetype i = 0; i < groupe.size(); ++i)
        if (i != iDevis)
            ordre << i;
    for (qsizetype i : std::as_const(ordre)) {
        BilanTable &b = bilans[i];
        if (preparations[i]) {
            const bool entete = i == iDevis;
            // The header table fills numeros, while the line tables check their rows against it.
            if (!ecrireTable(*preparations[i], options, b, arret, entete ? nullptr : &numeros,
                             entete ? &numeros : nullptr)) {
                db.rollback();
                refuserGroupe(i);
                return;
            }
            // Set as soon as the table is written; refuserGroupe overrides it if a later table of
            // the group fails.
            b.etat = BilanTable::Etat::Reprise;
        } else if (b.lignesExistantes > 0) {
            QSqlQuery vider;
            QString err;
            if (!tavo::Catalogue::preparer(
                    vider, QStringLiteral("DELETE FROM %1").arg(tavo::Catalogue::identifiant(b.table)), &err)
                || !tavo::Catalogue::executer(vider, &err)) {
                db.rollback();
                b.etat = BilanTable::Etat::ErreurBase;
                b.message = err;
                refuserGroupe(i);
                return;
            }
            b.etat = BilanTable::Etat::Videe;
            b.remplacee = true;
        }
    }
    // A failed commit keeps nothing of the group: Devis carries the database error, and the other
    // tables are reported as refused or as absent.
    if (!db.commit()) {
        bilans[iDevis].etat = BilanTable::Etat::ErreurBase;
        bilans[iDevis].message = tavo::TexteErreurBase(db.lastError());
        db.rollback();
        refuserGroupe(iDevis);
        for (BilanTable &b : bilans)
            if (b.etat == BilanTable::Etat::Videe)
                b.etat = BilanTable::Etat::AbsenteDuDossier;
        return;
    }
    // Progress is reported only after the commit, one full bar per table written; a false answer
    // marks the run as interrupted, which makes codeSortie return 2.
    if (options.progression) {
        for (qsizetype i = 0; i < groupe.size(); ++i) {
            if (!preparations[i])
                continue;
            const int total = preparations[i]->px.nombreLignes();
            if (!options.progression(bilans.at(i).table, total, total))
                arret = true;
        }
    }
}

QString TexteTablesNonVides(const QList<QPair<QString, int>> &tables)
{
    QStringList l;
    // {("TCI", 3), ("Devis", 1)} gives "TCI (3 lignes), Devis (1 ligne)".
    for (const auto &t : tables)
        l << QStringLiteral("%1 (%2)").arg(t.first, lignes(t.second));
    return l.join(QStringLiteral(", "));
}

QString TexteBilan(const BilanReprise &bilan)
{
    QStringList t;
    // The opening line agrees in number: one table and one row give "… : 1 table reprise, 1 ligne
    // enregistrée dans le catalogue."
    t << QStringLiteral("Reprise des données du dossier « %1 » : %2 reprise%3, %4 enregistrée%5 dans le catalogue.")
             .arg(nomFichier(bilan.dossier))
             .arg(bilan.tablesReprises() <= 1 ? QStringLiteral("%1 table").arg(bilan.tablesReprises())
                                              : QStringLiteral("%1 tables").arg(bilan.tablesReprises()),
                  bilan.tablesReprises() > 1 ? QStringLiteral("s") : QString(), lignes(bilan.lignesEcrites()),
                  bilan.lignesEcrites() > 1 ? QStringLiteral("s") : QString());
    if (!bilan.erreur.isEmpty())
        t << bilan.erreur;
    QStringList absentes;
    for (const BilanTable &b : bilan.tables) {
        const QString tete = b.fichier.isEmpty()
            ? QStringLiteral("« %1 »").arg(b.table)
            : QStringLiteral("« %1 » (%2)").arg(b.table, QFileInfo(b.fichier).fileName());
        switch (b.etat) {
        case BilanTable::Etat::Reprise: {
            // With 120 rows read, 118 written and 2 refused, this gives "« TCI » (TCI.DB) : 120
            // lignes lues, 118 enregistrées, 2 refusées :", followed by the kept refusals.
            QString l = QStringLiteral("%1 : %2 lue%3, %4 enregistrée%5")
                            .arg(tete, lignes(b.lignesLues), b.lignesLues > 1 ? QStringLiteral("s") : QString())
                            .arg(b.lignesEcrites)
                            .arg(b.lignesEcrites > 1 ? QStringLiteral("s") : QString());
            if (b.lignesRefusees > 0)
                l += QStringLiteral(", %1 refusée%2")
                         .arg(b.lignesRefusees)
                         .arg(b.lignesRefusees > 1 ? QStringLiteral("s") : QString());
            if (b.remplacee)
                l += QStringLiteral(" (à la place des %1 qu'elle contenait)").arg(lignes(b.lignesExistantes));
            l += b.lignesRefusees > 0 ? QStringLiteral(" :") : QStringLiteral(".");
            t << l;
            for (const RefusLigne &r : b.refus)
                t << QStringLiteral("    ligne %1, champ « %2 » : %3.").arg(r.ligne).arg(r.champ, r.raison);
            // Refusals beyond those kept share one line: 150 refused with 100 kept adds "… et 50
            // autres lignes refusées."
            if (b.lignesRefusees > b.refus.size())
                t << QStringLiteral("    … et %1 autres lignes refusées.").arg(b.lignesRefusees - b.refus.size());
            break;
        }
        // Tables absent from the folder are gathered into one closing line instead of one line
        // each.
        case BilanTable::Etat::AbsenteDuDossier:
            absentes << b.table;
            break;
        case BilanTable::Etat::LaisseeNonVide:
            if (!b.message.isEmpty())
                t << QStringLiteral("%1 : %2").arg(tete, b.message);
            else
                t << QStringLiteral("%1 : laissée telle quelle, la table du catalogue contient déjà %2.")
                         .arg(tete, lignes(b.lignesExistantes));
            break;
        case BilanTable::Etat::Videe:
            t << QStringLiteral("%1 : %2 retirée%3 avec les devis remplacés, le dossier n'ayant pas de lignes pour "
                                "cette table.")
                     .arg(tete, lignes(b.lignesExistantes), b.lignesExistantes > 1 ? QStringLiteral("s") : QString());
            break;
        case BilanTable::Etat::AbsenteDuCatalogue:
        case BilanTable::Etat::Refusee:
        case BilanTable::Etat::ErreurBase:
        case BilanTable::Etat::Interrompue:
            t << QStringLiteral("%1 : %2").arg(tete, b.message);
            break;
        case BilanTable::Etat::NonTraitee:
            t << QStringLiteral("%1 : non traitée, la reprise a été interrompue.").arg(tete);
            break;
        }
    }
    if (!absentes.isEmpty())
        t << QStringLiteral("Tables sans fichier dans le dossier, laissées telles quelles dans le catalogue : %1.")
                 .arg(absentes.join(QStringLiteral(", ")));
    if (!bilan.autresFichiers.isEmpty())
        t << QStringLiteral("Tables du dossier que la suite ne connaît pas, laissées de côté : %1.")
                 .arg(bilan.autresFichiers.join(QStringLiteral(", ")));
    return t.join(QLatin1Char('\n'));
}

} // namespace tavo::outils
