/*
 * Reads and writes quotes (header, span lines, beam lines, shapes, outlines) and the price
 * parameter tables on Catalogue's connection, with parameterised statements built from fixed field
 * lists. Each field list (champsEntete, champsTravee, champsForme, Description(genre).champs())
 * fixes a column order that the valeurs* builders and the Charger* readers must follow index for
 * index. TransactionDevis nests through one depth counter shared by every instance: the outermost
 * one starts a write through Catalogue and inner ones become savepoints, so InsererEntete works
 * alone or inside EnregistrerNouveauDevis. CacheRequetes and LecteurProduits keep prepared
 * statements keyed by text to run them again, while LireTarif loads every price table at once.
 */
#include "BaseDevis.h"

#include "Catalogue.h"
#include "PrixDevis.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>

namespace tavo::chiffrage {

namespace {

// The zone a price field of the transport forfaits stands for: "Prix_Zone3" is
// the price for "Zone 3", as the zone list names it; empty for another field.
QString zoneDuChamp(const QString &nom)
{
    // Any field containing "Zone" counts. The first five characters are dropped as the "Prix_"
    // prefix, and a space goes after the fourth remaining one: "Prix_Zone3" → "Zone3" → "Zone 3".
    // TarifTransport removes that space again to find the column.
    if (!nom.contains(QStringLiteral("Zone")))
        return QString();
    QString z = nom.mid(5);
    if (z.size() >= 4)
        z.insert(4, QLatin1Char(' '));
    return z;
}

// Depth of the TransactionDevis instances open at this moment, shared by all of them. At 0 the
// next one starts the outer write instead of a savepoint.
int &profondeurTransactions()
{
    static int p = 0;
    return p;
}

bool executerDirect(const QString &sql, QString *erreur)
{
    // Runs a statement with no bound values on the catalogue's connection. The SAVEPOINT commands
    // use it, and its error text comes from TexteErreurBase.
    QSqlQuery q(Catalogue::base());
    if (!q.exec(sql)) {
        if (erreur)
            *erreur = TexteErreurBase(q.lastError());
        return false;
    }
    return true;
}

bool requete(QSqlQuery &q, const QString &sql, const QVariantList &valeurs, QString *erreur)
{
    // Values are bound by position in list order, so they must follow the "?" marks of sql
    // exactly.
    if (!Catalogue::preparer(q, sql, erreur))
        return false;
    for (const QVariant &v : valeurs)
        q.addBindValue(v);
    return Catalogue::executer(q, erreur);
}

bool executer(const QString &sql, const QVariantList &valeurs, QString *erreur)
{
    // The query is local, so a SELECT's rows cannot be read through this helper; only success or
    // failure comes back.
    QSqlQuery q;
    return requete(q, sql, valeurs, erreur);
}

// A statement through the study's cache when there is one, else prepared here.
struct Execution {
    // locale serves the uncached case. q points at it by default and at the cache's query
    // otherwise. The destructor finishes only a cached query, which releases its result while the
    // statement stays prepared for the next call. A null q, left by a failed cache run, is
    // skipped.
    QSqlQuery locale;
    QSqlQuery *q = &locale;
    bool cachee = false;
    ~Execution()
    {
        if (cachee && q)
            q->finish();
    }
};

bool lancer(CacheRequetes *cache, Execution &x, const QString &sql, const QVariantList &valeurs, QString *erreur)
{
    // Without a cache the statement is prepared in x.locale. With one, x.q ends null when the
    // cache could not run it.
    if (!cache)
        return requete(x.locale, sql, valeurs, erreur);
    x.cachee = true;
    x.q = cache->executer(sql, valeurs, erreur);
    return x.q != nullptr;
}

double nombre(const QSqlQuery &q, int i)
{
    const QVariant v = q.value(i);
    // NULL and non-numeric values both read as 0, so an empty price or quantity never fails a
    // load.
    if (v.isNull())
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0;
}

int entier(const QSqlQuery &q, int i)
{
    // Rounded to the nearest integer, with halves going away from zero: 2.5 gives 3 and -2.5 gives
    // -3.
    return int(std::lround(nombre(q, i)));
}

QString texte(const QSqlQuery &q, int i)
{
    const QVariant v = q.value(i);
    // NULL reads as an empty string.
    return v.isNull() ? QString() : v.toString();
}

QString listeChamps(const QStringList &champs)
{
    // Each name passes through Catalogue::identifiant before the join, so {"A", "B"} gives
    // identifiant(A), identifiant(B).
    QStringList l;
    for (const QString &c : champs)
        l << Catalogue::identifiant(c);
    return l.join(QStringLiteral(", "));
}

QString marques(qsizetype n)
{
    // marques(3) gives "?, ?, ?", and 0 gives an empty string.
    QStringList l;
    for (qsizetype i = 0; i < n; ++i)
        l << QStringLiteral("?");
    return l.join(QStringLiteral(", "));
}

QString affectations(const QStringList &champs)
{
    // One "identifiant = ?" per field, separated by commas, for an UPDATE's SET clause. The bound
    // values must follow the same order.
    QStringList l;
    for (const QString &c : champs)
        l << Catalogue::identifiant(c) + QStringLiteral(" = ?");
    return l.join(QStringLiteral(", "));
}

const QStringList &champsEntete()
{
    // Column order of a quote header. valeursEntete lists its values and ChargerEntete reads
    // indices 0 to 13 in this same order. MettreAJourEntete relies on NumeroDevis being first.
    static const QStringList c{
        QStringLiteral("NumeroDevis"), QStringLiteral("Chantier"),    QStringLiteral("Lieu"),
        QStringLiteral("Entreprise"),  QStringLiteral("TonnageReel"), QStringLiteral("TranspForfait"),
        QStringLiteral("Forfait"),     QStringLiteral("Zone"),        QStringLiteral("PrixTonneTransp"),
        QStringLiteral("TotalTransp"), QStringLiteral("MontantTPF"),  QStringLiteral("TotalHT"),
        QStringLiteral("MontantTVA"),  QStringLiteral("TotalTTC")};
    return c;
}

QVariantList valeursEntete(const EnteteDevis &e)
{
    return {e.NumeroDevis, e.Chantier,        e.Lieu,        e.Entreprise, e.TonnageReel, e.TranspForfait, e.Forfait,
            e.Zone,        e.PrixTonneTransp, e.TotalTransp, e.MontantTPF, e.TotalHT,     e.MontantTVA,    e.TotalTTC};
}

const QStringList &champsTravee()
{
    // 18 columns of a span line. valeursTravee matches them index for index, and so does
    // ChargerTravees, which reads the family at index 17.
    static const QStringList c{
        QStringLiteral("NumeroDevis"),     QStringLiteral("NumeroLigne"),   QStringLiteral("NomTravee"),
        QStringLiteral("Surface"),         QStringLiteral("TypePoutrelle"), QStringLiteral("PuPoutrelle"),
        QStringLiteral("RemisePoutrelle"), QStringLiteral("TypeEntrevous"), QStringLiteral("PuEntrevous"),
        QStringLiteral("RemiseEntrevous"), QStringLiteral("Jumelee"),       QStringLiteral("EntrevousBeton"),
        QStringLiteral("PrixUnitaire"),    QStringLiteral("PrixHT"),        QStringLiteral("PoidsM2"),
        QStringLiteral("PoidsTravee"),     QStringLiteral("PrixEntrevous"), QStringLiteral("FamilleEntrevous")};
    return c;
}

QVariantList valeursTravee(const LigneTravee &l)
{
    // The family is stored as its integer value. ChargerTravees maps 1 and 2 back and reads any
    // other value as Beton.
    return {
        l.NumeroDevis,     l.NumeroLigne,   l.NomTravee,   l.Surface,         l.TypePoutrelle, l.PuPoutrelle,
        l.RemisePoutrelle, l.TypeEntrevous, l.PuEntrevous, l.RemiseEntrevous, l.Jumelee,       l.EntrevousBeton,
        l.PrixUnitaire,    l.PrixHT,        l.PoidsM2,     l.PoidsTravee,     l.PrixEntrevous, int(l.FamilleEntrevous)};
}

QVariantList valeursLigne(const LigneLineaireDevis &l)
{
    // 12 values in the order of Description(genre).champs(), the same list that ChargerLignes and
    // ecrireLigneTable use for that table.
    return {l.NumeroDevis, l.NumeroLigne, l.Longueur, l.Nombre, l.LongueurTotale, l.Type,
            l.Pu,          l.Remise,      l.PuHT,     l.PrixHT, l.PoidsUnitaire,  l.Poids};
}

const QStringList &champsForme()
{
    // Shape columns. Their key fields are NumDevis, NumLigne and NumForme, spelled differently
    // from the other quote tables.
    static const QStringList c{QStringLiteral("NumDevis"), QStringLiteral("NumLigne"), QStringLiteral("NumForme"),
                               QStringLiteral("Forme"),    QStringLiteral("L1"),       QStringLiteral("L2"),
                               QStringLiteral("L3"),       QStringLiteral("L4"),       QStringLiteral("Surface")};
    return c;
}

bool enteteExiste(const QString &numero, bool &existe, QString *erreur)
{
    QSqlQuery q;
    if (!requete(q, QStringLiteral("SELECT COUNT(*) FROM Devis WHERE \"NumeroDevis\" = ?"), {numero}, erreur))
        return false;
    // A missing row or a count of zero gives false. The return value only tells whether the query
    // ran.
    existe = q.next() && q.value(0).toLongLong() > 0;
    return true;
}

QString surHuitChiffres(qint64 n)
{
    // Left-padded with zeros to at least eight digits: 42 gives "00000042". A longer number keeps
    // all its digits.
    return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
}

// The catalogue's own spelling of a table and of one of its fields (t, c),
// or false with the reason: the field is missing, or the catalogue is closed.
bool tableEtChamp(const QString &table, const QString &champ, QString &t, QString &c, QString *erreur)
{
    // An unknown table leaves t empty, which also leaves c empty, so both cases end in the same
    // error branch.
    t = Catalogue::tableVerifiee(table);
    c = t.isEmpty() ? QString() : Catalogue::champVerifie(t, champ);
    if (!c.isEmpty())
        return true;
    if (erreur)
        *erreur = Catalogue::estConnecte()
            ? QStringLiteral("Le champ « %1 » de la table « %2 » est absent du catalogue.").arg(champ, table)
            : Catalogue::derniereErreur();
    return false;
}

} // namespace

// ---------------------------------------------------------------- saves

TransactionDevis::TransactionDevis()
{
    // Without a connection no transaction opens and the depth is left alone. ouverte then reports
    // the catalogue's last error.
    if (!Catalogue::estConnecte()) {
        m_erreur = Catalogue::derniereErreur();
        return;
    }
    int &p = profondeurTransactions();
    // Level = depth + 1. The outermost transaction is level 1 and starts the write through
    // Catalogue. A transaction opened inside it gets level 2 and the statement "SAVEPOINT devis2".
    m_niveau = p + 1;
    bool ok;
    if (p == 0) {
        ok = Catalogue::debuterEcriture(&m_erreur);
    } else {
        ok = executerDirect(QStringLiteral("SAVEPOINT devis%1").arg(m_niveau), &m_erreur);
    }
    // The depth grows only when the start succeeded, so a failed open has nothing to undo later.
    if (ok) {
        m_ouverte = true;
        ++p;
    }
}

TransactionDevis::~TransactionDevis()
{
    // Anything neither validated nor cancelled is rolled back here, so an early return in a caller
    // undoes its writes.
    annuler();
}

bool TransactionDevis::ouverte(QString *erreur) const
{
    if (!m_ouverte && erreur)
        *erreur = m_erreur;
    return m_ouverte;
}

bool TransactionDevis::valider(QString *erreur)
{
    if (!m_ouverte || m_finie) {
        if (erreur)
            *erreur = m_erreur.isEmpty() ? QStringLiteral("Aucun enregistrement en cours.") : m_erreur;
        return false;
    }
    bool ok;
    // Level 1 commits the whole write. An inner level only releases its savepoint, so its changes
    // still depend on the outer transaction.
    if (m_niveau == 1) {
        ok = Catalogue::validerEcriture(erreur);
    } else {
        ok = executerDirect(QStringLiteral("RELEASE SAVEPOINT devis%1").arg(m_niveau), erreur);
    }
    if (!ok)
        return false; // still open: the destructor drops it
    m_finie = true;
    // The depth counter is shared, so transactions must end in the reverse order of their opening
    // for the levels to stay right.
    --profondeurTransactions();
    return true;
}

void TransactionDevis::annuler()
{
    if (!m_ouverte || m_finie)
        return;
    if (m_niveau == 1) {
        Catalogue::annulerEcriture();
    } else {
        // Rolling back to the savepoint undoes the inner changes, and releasing it then removes
        // the savepoint itself. Errors are ignored here because this also runs from the
        // destructor.
        executerDirect(QStringLiteral("ROLLBACK TO SAVEPOINT devis%1").arg(m_niveau), nullptr);
        executerDirect(QStringLiteral("RELEASE SAVEPOINT devis%1").arg(m_niveau), nullptr);
    }
    m_finie = true;
    --profondeurTransactions();
}

// ---------------------------------------------------------------- numbering and lookups

QString NumeroDevisSuivant(const QDate &aujourdhui)
{
    qint64 base = 0;
    bool lu = false;
    QSqlQuery q;
    QString err;
    // The result is the highest stored number plus one, e.g. "00001234" gives "00001235". A failed
    // query, an empty table or a number that does not parse falls back to the yyMMdd digits of
    // aujourdhui followed by "00", so the first quote of that day ends in 01.
    if (requete(q, QStringLiteral("SELECT MAX(\"NumeroDevis\") AS NUMERO FROM Devis"), {}, &err) && q.next()
        && !q.value(0).isNull())
        base = q.value(0).toString().trimmed().toLongLong(&lu);
    if (!lu)
        base = (aujourdhui.toString(QStringLiteral("yyMMdd")) + QStringLiteral("00")).toLongLong();
    return surHuitChiffres(base + 1);
}

double LireTaux(const QString &code, QString *erreur)
{
    QSqlRecord r;
    if (!LireLigneParametre(QStringLiteral("PTAXES"), QStringLiteral("Taxes"), code, r, erreur))
        return 0;
    return NombreDe(r, QStringLiteral("Taux"));
}

QStringList RemplirListe(const QString &table, const QString &champ, QString *erreur)
{
    // The first entry, from TexteAucune(), is always present, even when the table or field is
    // missing or the query fails.
    QStringList liste{TexteAucune()};
    QString t, c;
    if (!tableEtChamp(table, champ, t, c, erreur))
        return liste;
    QSqlQuery q;
    // In the order the table keeps its rows, the same on every catalogue.
    if (!requete(q,
                 QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                     .arg(Catalogue::identifiant(c), Catalogue::identifiant(t)),
                 {}, erreur))
        return liste;
    while (q.next())
        liste << texte(q, 0);
    return liste;
}

QStringList RemplirZones(QString *erreur)
{
    QStringList zones{TexteAucun()};
    // Zone names come from the column names of PTRANSP, not from its rows. The first entry, from
    // TexteAucun(), is always present.
    const QString t = Catalogue::tableVerifiee(QStringLiteral("PTRANSP"));
    if (t.isEmpty()) {
        if (erreur)
            *erreur = Catalogue::estConnecte() ? QStringLiteral("La table « PTRANSP » est absente du catalogue.")
                                               : Catalogue::derniereErreur();
        return zones;
    }
    const QSqlRecord r = Catalogue::base().record(t);
    for (int i = 0; i < r.count(); ++i)
        if (const QString z = zoneDuChamp(r.fieldName(i)); !z.isEmpty())
            zones << z;
    return zones;
}

bool TarifTransport(const QString &forfait, const QString &zone, double &prix, QString *erreur)
{
    prix = 0;
    QString suffixe = zone;
    // Inverse of zoneDuChamp: "Zone 3" loses the character at index 4 and becomes "Zone3", so the
    // column looked for is "Prix_Zone3".
    suffixe.remove(4, 1);
    const QString t = Catalogue::tableVerifiee(QStringLiteral("PTRANSP"));
    if (t.isEmpty()) {
        if (erreur)
            *erreur = Catalogue::estConnecte() ? QStringLiteral("La table « PTRANSP » est absente du catalogue.")
                                               : Catalogue::derniereErreur();
        return false;
    }
    // The column is one of the zone fields of the table itself, never a text
    // pasted into the statement.
    const QString colonne = Catalogue::champVerifie(t, QStringLiteral("Prix_") + suffixe);
    const QString designation = Catalogue::champVerifie(t, QStringLiteral("Designation"));
    if (colonne.isEmpty() || !colonne.contains(QStringLiteral("Zone")) || designation.isEmpty())
        return true; // an unknown zone prices nothing
    QSqlQuery q;
    if (!requete(
            q,
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid")
                .arg(Catalogue::identifiant(colonne), Catalogue::identifiant(t), Catalogue::identifiant(designation)),
            {forfait}, erreur))
        return false;
    // Only the first matching row in table order is read. No match leaves prix at 0 and still
    // returns true.
    if (q.next())
        prix = nombre(q, 0);
    return true;
}

// ---------------------------------------------------------------- reading

bool ChargerEntete(const QString &numero, EnteteDevis &e, bool &trouve, QString *erreur)
{
    // When no header has this number, trouve stays false and the function returns true. It returns
    // false only when the query fails.
    trouve = false;
    QSqlQuery q;
    if (!requete(q, QStringLiteral("SELECT %1 FROM Devis WHERE \"NumeroDevis\" = ?").arg(listeChamps(champsEntete())),
                 {numero}, erreur))
        return false;
    if (!q.next())
        return true;
    trouve = true;
    // e is reset first, so fields not read keep their default values.
    e = EnteteDevis();
    e.NumeroDevis = texte(q, 0);
    e.Chantier = texte(q, 1);
    e.Lieu = texte(q, 2);
    e.Entreprise = texte(q, 3);
    e.TonnageReel = nombre(q, 4);
    e.TranspForfait = entier(q, 5);
    e.Forfait = texte(q, 6);
    e.Zone = texte(q, 7);
    e.PrixTonneTransp = nombre(q, 8);
    e.TotalTransp = nombre(q, 9);
    e.MontantTPF = nombre(q, 10);
    e.TotalHT = nombre(q, 11);
    e.MontantTVA = nombre(q, 12);
    e.TotalTTC = nombre(q, 13);
    return true;
}

bool ChargerTravees(const QString &numero, QList<LigneTravee> &lignes, QString *erreur)
{
    lignes.clear();
    QSqlQuery q;
    if (!requete(q,
                 QStringLiteral("SELECT %1 FROM DPoutrel WHERE \"NumeroDevis\" = ? ORDER BY \"NumeroLigne\"")
                     .arg(listeChamps(champsTravee())),
                 {numero}, erreur))
        return false;
    while (q.next()) {
        LigneTravee l;
        l.NumeroDevis = texte(q, 0);
        l.NumeroLigne = entier(q, 1);
        l.NomTravee = texte(q, 2);
        l.Surface = nombre(q, 3);
        l.TypePoutrelle = texte(q, 4);
        l.PuPoutrelle = nombre(q, 5);
        l.RemisePoutrelle = nombre(q, 6);
        l.TypeEntrevous = texte(q, 7);
        l.PuEntrevous = nombre(q, 8);
        l.RemiseEntrevous = nombre(q, 9);
        l.Jumelee = entier(q, 10);
        l.EntrevousBeton = entier(q, 11);
        l.PrixUnitaire = nombre(q, 12);
        l.PrixHT = nombre(q, 13);
        l.PoidsM2 = nombre(q, 14);
        l.PoidsTravee = nombre(q, 15);
        l.PrixEntrevous = nombre(q, 16);
        // Lines stored before the family was recorded: the concrete flag tells
        // concrete from the rest; polystyrene is the usual other family.
        const int f = q.value(17).isNull() ? (l.EntrevousBeton != 0 ? 0 : 1) : entier(q, 17);
        // 1 maps to Polystyrene, 2 to Autre, and 0 or any other value to Beton.
        l.FamilleEntrevous = f == 1 ? Famille::Polystyrene : f == 2 ? Famille::Autre : Famille::Beton;
        lignes << l;
    }
    return true;
}

bool ChargerLignes(Lineaire genre, const QString &numero, QList<LigneLineaireDevis> &lignes, QString *erreur)
{
    lignes.clear();
    const DescriptionLineaire &d = Description(genre);
    QSqlQuery q;
    if (!requete(q,
                 QStringLiteral("SELECT %1 FROM %2 WHERE \"NumeroDevis\" = ? ORDER BY \"NumeroLigne\"")
                     .arg(listeChamps(d.champs()), d.table),
                 {numero}, erreur))
        return false;
    while (q.next()) {
        LigneLineaireDevis l;
        l.NumeroDevis = texte(q, 0);
        l.NumeroLigne = entier(q, 1);
        l.Longueur = nombre(q, 2);
        l.Nombre = entier(q, 3);
        l.LongueurTotale = nombre(q, 4);
        l.Type = texte(q, 5);
        l.Pu = nombre(q, 6);
        l.Remise = nombre(q, 7);
        l.PuHT = nombre(q, 8);
        l.PrixHT = nombre(q, 9);
        l.PoidsUnitaire = nombre(q, 10);
        l.Poids = nombre(q, 11);
        lignes << l;
    }
    return true;
}

bool ChargerFormes(const QString &numero, int numLigne, QList<FormeTravee> &formes, QString *erreur)
{
    formes.clear();
    QSqlQuery q;
    QString sql = QStringLiteral("SELECT %1 FROM TmpForme WHERE \"NumDevis\" = ?").arg(listeChamps(champsForme()));
    QVariantList valeurs{numero};
    // A numLigne of 0 or less loads the shapes of every line of the quote, ordered by line and
    // then by shape number.
    if (numLigne > 0) {
        sql += QStringLiteral(" AND \"NumLigne\" = ?");
        valeurs << numLigne;
    }
    sql += QStringLiteral(" ORDER BY \"NumLigne\", \"NumForme\"");
    if (!requete(q, sql, valeurs, erreur))
        return false;
    while (q.next()) {
        FormeTravee f;
        f.NumDevis = texte(q, 0);
        f.NumLigne = entier(q, 1);
        f.NumForme = entier(q, 2);
        f.Forme = texte(q, 3);
        for (int i = 0; i < 4; ++i)
            f.L[i] = texte(q, 4 + i);
        f.Surface = nombre(q, 8);
        formes << f;
    }
    return true;
}

bool ChargerContours(const QString &numero, int numLigne, QList<ContourDeTravee> &contours, QString *erreur)
{
    contours.clear();
    QString sql = QStringLiteral("SELECT \"NumeroLigne\", \"Contour\" FROM DContour WHERE \"NumeroDevis\" = ?");
    QVariantList v{numero};
    // Same rule as ChargerFormes: a numLigne of 0 or less takes every line.
    if (numLigne > 0) {
        sql += QStringLiteral(" AND \"NumeroLigne\" = ?");
        v << numLigne;
    }
    sql += QStringLiteral(" ORDER BY \"NumeroLigne\"");
    QSqlQuery q;
    if (!requete(q, sql, v, erreur))
        return false;
    while (q.next()) {
        ContourDeTravee c;
        // NumeroDevis comes from the argument, not from the row.
        c.NumeroDevis = numero;
        c.NumeroLigne = entier(q, 0);
        c.Contour = texte(q, 1);
        contours << c;
    }
    return true;
}

bool EcrireContour(const ContourDeTravee &c, QString *erreur)
{
    // The outline is replaced by a delete followed by an insert. An empty Contour only deletes, so
    // the same call also clears an outline.
    if (!executer(QStringLiteral("DELETE FROM DContour WHERE \"NumeroDevis\" = ? AND \"NumeroLigne\" = ?"),
                  {c.NumeroDevis, c.NumeroLigne}, erreur))
        return false;
    return c.Contour.isEmpty()
        || executer(
               QStringLiteral("INSERT INTO DContour (\"NumeroDevis\", \"NumeroLigne\", \"Contour\") VALUES (?, ?, ?)"),
               {c.NumeroDevis, c.NumeroLigne, c.Contour}, erreur);
}

bool ListeDevis(QList<EnteteDevis> &entetes, QString *erreur)
{
    entetes.clear();
    QSqlQuery q;
    if (!requete(q,
                 QStringLiteral("SELECT \"NumeroDevis\", \"Chantier\", \"Lieu\", \"Entreprise\" FROM Devis"
                                " ORDER BY \"NumeroDevis\""),
                 {}, erreur))
        return false;
    while (q.next()) {
        EnteteDevis e;
        // Only the four listing fields are read. The amounts of each header stay at their
        // defaults.
        e.NumeroDevis = texte(q, 0);
        e.Chantier = texte(q, 1);
        e.Lieu = texte(q, 2);
        e.Entreprise = texte(q, 3);
        entetes << e;
    }
    return true;
}

// ---------------------------------------------------------------- writing

bool InsererEntete(EnteteDevis &e, QString *erreur)
{
    // The statement is built once; only the bound number changes between attempts.
    const QString sql = QStringLiteral("INSERT INTO Devis (%1) VALUES (%2)")
                            .arg(listeChamps(champsEntete()), marques(champsEntete().size()));
    // Another program may take the number between its choice and this save:
    // the table refuses a second quote with the same number, and the quote
    // then takes the next free number.
    for (int essai = 0; essai < 1000; ++essai) {
        QString refus;
        {
            // Each attempt runs in its own TransactionDevis, which becomes a savepoint when a
            // caller already opened one. Leaving the block without validating rolls the failed
            // insert back before the number is checked.
            TransactionDevis t;
            if (!t.ouverte(erreur))
                return false;
            if (executer(sql, valeursEntete(e), &refus))
                return t.valider(erreur);
        }
        bool pris = false;
        // A refused insert whose number is not in the table failed for another reason, and that
        // refusal text is returned.
        if (!enteteExiste(e.NumeroDevis, pris, erreur))
            return false;
        if (!pris) {
            if (erreur)
                *erreur = refus;
            return false;
        }
        const qint64 actuel = e.NumeroDevis.toLongLong();
        const qint64 suivant = NumeroDevisSuivant().toLongLong();
        // The next attempt takes the larger of this number + 1 and the table's next number. For
        // example, if 00001234 is taken and the highest stored is 00001240, the next try is
        // 00001241. At most 1000 attempts are made.
        e.NumeroDevis = surHuitChiffres(std::max(actuel + 1, suivant));
    }
    if (erreur)
        *erreur = QStringLiteral("Aucun numéro de devis libre n'a été trouvé.");
    return false;
}

bool MettreAJourEntete(const EnteteDevis &e, QString *erreur, CacheRequetes *cache)
{
    // NumeroDevis is removed from both the fields and the values, then appended as the WHERE
    // value, so an update never changes the number itself.
    QStringList champs = champsEntete();
    champs.removeFirst();
    QVariantList valeurs = valeursEntete(e);
    valeurs.removeFirst();
    valeurs << e.NumeroDevis;
    Execution x;
    return lancer(cache, x, QStringLiteral("UPDATE Devis SET %1 WHERE \"NumeroDevis\" = ?").arg(affectations(champs)),
                  valeurs, erreur);
}

namespace {
bool ecrireLigneTable(const QString &table, const QStringList &champs, const QVariantList &valeurs,
                      const QString &numero, int ancienNumero, QString *erreur, CacheRequetes *cache)
{
    Execution x;
    // An ancienNumero of 0 means a new line and gives an INSERT. Otherwise the row stored under
    // ancienNumero is updated. Because the values include NumeroLigne, the same statement can move
    // the line to a new number.
    if (ancienNumero == 0)
        return lancer(
            cache, x,
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, listeChamps(champs), marques(champs.size())),
            valeurs, erreur);
    QVariantList v = valeurs;
    v << numero << ancienNumero;
    return lancer(cache, x,
                  QStringLiteral("UPDATE %1 SET %2 WHERE \"NumeroDevis\" = ? AND \"NumeroLigne\" = ?")
                      .arg(table, affectations(champs)),
                  v, erreur);
}
} // namespace

bool EcrireTravee(const LigneTravee &l, int ancienNumero, QString *erreur, CacheRequetes *cache)
{
    return ecrireLigneTable(QStringLiteral("DPoutrel"), champsTravee(), valeursTravee(l), l.NumeroDevis, ancienNumero,
                            erreur, cache);
}

bool EcrireLigne(Lineaire genre, const LigneLineaireDevis &l, int ancienNumero, QString *erreur, CacheRequetes *cache)
{
    const DescriptionLineaire &d = Description(genre);
    return ecrireLigneTable(d.table, d.champs(), valeursLigne(l), l.NumeroDevis, ancienNumero, erreur, cache);
}

bool EcrireForme(const FormeTravee &f, bool nouvelle, QString *erreur)
{
    const QVariantList valeurs{f.NumDevis, f.NumLigne, f.NumForme, f.Forme, f.L[0], f.L[1], f.L[2], f.L[3], f.Surface};
    if (nouvelle)
        return executer(QStringLiteral("INSERT INTO TmpForme (%1) VALUES (%2)")
                            .arg(listeChamps(champsForme()), marques(champsForme().size())),
                        valeurs, erreur);
    // The update finds the row by the shape's own three numbers, so it changes a shape's content
    // but not its key.
    QVariantList v = valeurs;
    v << f.NumDevis << f.NumLigne << f.NumForme;
    return executer(
        QStringLiteral("UPDATE TmpForme SET %1 WHERE \"NumDevis\" = ? AND \"NumLigne\" = ? AND \"NumForme\" = ?")
            .arg(affectations(champsForme())),
        v, erreur);
}

bool SupprimerForme(const QString &numero, int numLigne, int numForme, QString *erreur)
{
    return executer(
        QStringLiteral("DELETE FROM TmpForme WHERE \"NumDevis\" = ? AND \"NumLigne\" = ? AND \"NumForme\" = ?"),
        {numero, numLigne, numForme}, erreur);
}

bool SupprimerFormesTravee(const QString &numero, int numLigne, QString *erreur)
{
    return executer(QStringLiteral("DELETE FROM TmpForme WHERE \"NumDevis\" = ? AND \"NumLigne\" = ?"),
                    {numero, numLigne}, erreur);
}

bool SupprimerLignesDevis(const QString &numero, QString *erreur)
{
    // Deletes the quote's rows table by table and stops at the first failure, leaving the later
    // tables as they were. The header itself is left for SupprimerEntete.
    return executer(QStringLiteral("DELETE FROM DPoutrel WHERE \"NumeroDevis\" = ?"), {numero}, erreur)
        && executer(QStringLiteral("DELETE FROM DPoutre WHERE \"NumeroDevis\" = ?"), {numero}, erreur)
        && executer(QStringLiteral("DELETE FROM DPrelint WHERE \"NumeroDevis\" = ?"), {numero}, erreur)
        && executer(QStringLiteral("DELETE FROM TmpForme WHERE \"NumDevis\" = ?"), {numero}, erreur)
        && executer(QStringLiteral("DELETE FROM DContour WHERE \"NumeroDevis\" = ?"), {numero}, erreur);
}

bool SupprimerEntete(const QString &numero, QString *erreur)
{
    return executer(QStringLiteral("DELETE FROM Devis WHERE \"NumeroDevis\" = ?"), {numero}, erreur);
}

namespace {
bool estTableTravees(const QString &table)
{
    // Only DPoutrel, the span lines, has outlines in DContour tied to its line numbers.
    return table.compare(QLatin1String("DPoutrel"), Qt::CaseInsensitive) == 0;
}

bool tableDeLignes(const QString &table)
{
    // The accepted names, compared without case. Only these reach the statements of SupprimerLigne
    // and RenumeroterLignes, where the table name is inserted as written.
    for (const QString &t : {QStringLiteral("DPoutrel"), QStringLiteral("DPoutre"), QStringLiteral("DPrelint")})
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Moves the rows numbered above k down by one, in increasing order so that a
// number is always free when a row takes it.
bool decaler(const QString &table, const QString &cleDevis, const QString &champ, const QString &filtre,
             const QVariantList &valeursFiltre, int k, QString *erreur)
{
    QSqlQuery q;
    // The bound values are the quote key's value and those of filtre, then k. filtre is raw SQL
    // text that carries its own "?" marks.
    QVariantList v = valeursFiltre;
    v << k;
    if (!requete(q,
                 QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %3 = ?%4 AND %1 > ? ORDER BY %1")
                     .arg(Catalogue::identifiant(champ), table, Catalogue::identifiant(cleDevis), filtre),
                 v, erreur))
        return false;
    QList<int> numeros;
    while (q.next())
        numeros << entier(q, 0);
    // The numbers are copied and the SELECT's result is released before any UPDATE touches the
    // same table.
    q.finish();
    for (int n : numeros) {
        // Example with k = 2 and rows 3, 4, 5: 3 becomes 2, then 4 becomes 3, then 5 becomes 4.
        // DISTINCT makes each number move only once, even when several rows share it, as the
        // shapes of one line do.
        QVariantList w{n - 1};
        // The binding order matches the statement: the new number, then the filter values, then
        // the current number.
        w << valeursFiltre << n;
        if (!executer(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?%4 AND %2 = ?")
                          .arg(table, Catalogue::identifiant(champ), Catalogue::identifiant(cleDevis), filtre),
                      w, erreur))
            return false;
    }
    return true;
}
} // namespace

// Deletes line k only. Closing the gap it leaves is the job of RenumeroterLignes.
bool SupprimerLigne(const QString &table, const QString &numero, int k, QString *erreur)
{
    if (!tableDeLignes(table)) {
        if (erreur)
            *erreur = QStringLiteral("« %1 » n'est pas une table de lignes de devis.").arg(table);
        return false;
    }
    // A span's outline goes with it.
    return executer(QStringLiteral("DELETE FROM %1 WHERE \"NumeroDevis\" = ? AND \"NumeroLigne\" = ?").arg(table),
                    {numero, k}, erreur)
        && (!estTableTravees(table)
            || executer(QStringLiteral("DELETE FROM DContour WHERE \"NumeroDevis\" = ? AND \"NumeroLigne\" = ?"),
                        {numero, k}, erreur));
}

bool RenumeroterLignes(const QString &table, const QString &numero, int k, QString *erreur)
{
    if (!tableDeLignes(table)) {
        if (erreur)
            *erreur = QStringLiteral("« %1 » n'est pas une table de lignes de devis.").arg(table);
        return false;
    }
    // Every line above k moves down by one in the line table. For span lines DContour moves too,
    // so outlines keep following their spans.
    return decaler(table, QStringLiteral("NumeroDevis"), QStringLiteral("NumeroLigne"), QString(), {numero}, k, erreur)
        && (!estTableTravees(table)
            || decaler(QStringLiteral("DContour"), QStringLiteral("NumeroDevis"), QStringLiteral("NumeroLigne"),
                       QString(), {numero}, k, erreur));
}

bool RenumeroterFormes(const QString &numero, int numLigne, int k, QString *erreur)
{
    // Within one span line, shape numbers above k move down by one.
    return decaler(QStringLiteral("TmpForme"), QStringLiteral("NumDevis"), QStringLiteral("NumForme"),
                   QStringLiteral(" AND \"NumLigne\" = ?"), {numero, numLigne}, k, erreur);
}

bool RenumeroterFormesDesTravees(const QString &numero, int k, QString *erreur)
{
    // Across the whole quote, shapes whose line number is above k move to the line before, to
    // follow a span removed at k.
    return decaler(QStringLiteral("TmpForme"), QStringLiteral("NumDevis"), QStringLiteral("NumLigne"), QString(),
                   {numero}, k, erreur);
}

bool TotalFormes(const QString &numero, int numLigne, double &total, QString *erreur)
{
    // Sum of the shape surfaces of one line. NULLs count as 0, and a line with no shapes gives 0.
    total = 0;
    QSqlQuery q;
    if (!requete(q,
                 QStringLiteral("SELECT \"Surface\" FROM TmpForme WHERE \"NumDevis\" = ? AND \"NumLigne\" = ?"
                                " ORDER BY \"NumForme\""),
                 {numero, numLigne}, erreur))
        return false;
    while (q.next())
        total += nombre(q, 0);
    return true;
}

// ---------------------------------------------------------------- prepared statements

QSqlQuery *CacheRequetes::executer(const QString &sql, const QVariantList &valeurs, QString *erreur)
{
    // Statements are cached by their SQL text. A failed run drops the cached statement, and the
    // loop prepares it again for one more try. A second failure returns nullptr. On success the
    // pointer refers to the query kept in m_requetes.
    for (int essai = 0; essai < 2; ++essai) {
        auto it = m_requetes.find(sql);
        if (it == m_requetes.end()) {
            QSqlQuery q;
            if (!Catalogue::preparer(q, sql, erreur))
                return nullptr;
            it = m_requetes.insert(sql, q);
        }
        QSqlQuery &q = it.value();
        // Values are added by position on each run, following the "?" order of sql.
        for (const QVariant &v : valeurs)
            q.addBindValue(v);
        if (Catalogue::executer(q, erreur))
            return &q;
        // A statement of a connection closed meanwhile: prepared again once.
        m_requetes.erase(it);
    }
    return nullptr;
}

// ---------------------------------------------------------------- parameter rows

bool LecteurProduits::lire(const QString &table, const QString &champ, const QString &valeur, QSqlRecord &ligne,
                           QString *erreur)
{
    ligne = QSqlRecord();
    // The cache key is the table and field in upper case, so "ptaxes"/"taxes" and "PTAXES"/"Taxes"
    // share one statement.
    const QString cle = table.toUpper() + QLatin1Char('|') + champ.toUpper();
    auto it = m_requetes.find(cle);
    if (it == m_requetes.end()) {
        // Only tables listed by TablesParametres can be read here. The check runs only when no
        // statement is cached yet for the key.
        if (!TablesParametres().contains(table.toUpper())) {
            if (erreur)
                *erreur = QStringLiteral("« %1 » n'est pas une table de paramètres.").arg(table);
            return false;
        }
        QString t, c;
        if (!tableEtChamp(table, champ, t, c, erreur))
            return false;
        QSqlQuery q;
        if (!Catalogue::preparer(q,
                                 QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY rowid")
                                     .arg(Catalogue::identifiant(t), Catalogue::identifiant(c)),
                                 erreur))
            return false;
        it = m_requetes.insert(cle, q);
    }
    QSqlQuery &q = it.value();
    q.addBindValue(valeur);
    if (!Catalogue::executer(q, erreur)) {
        // A statement that failed is dropped, so the next call prepares it again.
        m_requetes.erase(it);
        return false;
    }
    // Only the first matching row in table order is kept. No match leaves ligne empty and still
    // returns true.
    if (q.next())
        ligne = q.record();
    // Finishing releases the result so the same prepared statement can run again on the next call.
    q.finish();
    return true;
}

// ---------------------------------------------------------------- the price base at once

namespace {
// Every row of a parameter table, in table order: one statement.
bool lignesParametre(const QString &table, QList<QSqlRecord> &lignes, QString *erreur)
{
    lignes.clear();
    const QString t = Catalogue::tableVerifiee(table);
    if (t.isEmpty()) {
        if (erreur)
            *erreur = Catalogue::estConnecte() ? QStringLiteral("La table « %1 » est absente du catalogue.").arg(table)
                                               : Catalogue::derniereErreur();
        return false;
    }
    QSqlQuery q;
    if (!requete(q, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(Catalogue::identifiant(t)), {}, erreur))
        return false;
    while (q.next())
        lignes << q.record();
    return true;
}
} // namespace

bool LireTarif(Tarif &tarif, QString *erreur)
{
    // tarif is reset first. A failure partway returns false, with tarif holding only the tables
    // read up to that point.
    tarif = Tarif();
    QList<QSqlRecord> lignes;
    auto cle = [](const QSqlRecord &r, const char *champ) { return TexteDe(r, QString::fromLatin1(champ)); };
    if (!lignesParametre(QStringLiteral("PPOUTREL"), lignes, erreur))
        return false;
    // A row without its designation is no product: a lookup never finds it.
    for (const QSqlRecord &r : lignes)
        if (!cle(r, "Type").isEmpty() && !tarif.poutrelles.contains(cle(r, "Type")))
            tarif.poutrelles.insert(cle(r, "Type"),
                                    {NombreDe(r, QStringLiteral("Prix")), NombreDe(r, QStringLiteral("Remise")),
                                     NombreDe(r, QStringLiteral("Poids"))});
    // One table per entrevous family, stored in tarif.entrevous[int(f)]. As for beams, the first
    // row with a given designation wins over later duplicates.
    for (Famille f : {Famille::Beton, Famille::Polystyrene, Famille::Autre}) {
        if (!lignesParametre(TableFamille(f), lignes, erreur))
            return false;
        for (const QSqlRecord &r : lignes)
            if (!cle(r, "Designation").isEmpty() && !tarif.entrevous[int(f)].contains(cle(r, "Designation")))
                tarif.entrevous[int(f)].insert(
                    cle(r, "Designation"),
                    {NombreDe(r, QStringLiteral("Prix")), NombreDe(r, QStringLiteral("Remise")),
                     NombreDe(r, QStringLiteral("DaN")), NombreDe(r, QStringLiteral("Largeur")),
                     NombreDe(r, QStringLiteral("Coupe"))});
    }
    // Beams and prelintels, each read from its Description's product table and stored by int(g).
    for (Lineaire g : {Lineaire::Poutre, Lineaire::Prelinteau}) {
        if (!lignesParametre(Description(g).tableProduits, lignes, erreur))
            return false;
        for (const QSqlRecord &r : lignes)
            if (!cle(r, "Type").isEmpty() && !tarif.lineaires[int(g)].contains(cle(r, "Type")))
                tarif.lineaires[int(g)].insert(cle(r, "Type"),
                                               {NombreDe(r, QStringLiteral("Prix")),
                                                NombreDe(r, QStringLiteral("Remise")),
                                                NombreDe(r, QStringLiteral("Poids"))});
    }
    if (!lignesParametre(QStringLiteral("PTRANSP"), lignes, erreur))
        return false;
    for (const QSqlRecord &r : lignes) {
        const QString forfait = cle(r, "Designation");
        if (forfait.isEmpty() || tarif.forfaits.contains(forfait))
            continue;
        // Each PTRANSP row becomes a forfait whose zones are keyed the way the zone list names
        // them: field Prix_Zone3 gives the key "Zone 3".
        QHash<QString, double> zones;
        for (int i = 0; i < r.count(); ++i)
            if (const QString z = zoneDuChamp(r.fieldName(i)); !z.isEmpty())
                zones.insert(z, NombreDe(r, r.fieldName(i)));
        tarif.forfaits.insert(forfait, zones);
    }
    if (!lignesParametre(QStringLiteral("PTAXES"), lignes, erreur))
        return false;
    // Only the first TVA row and the first TPF row count. A missing one leaves the rate at the
    // value Tarif() starts with.
    bool tva = false, tpf = false;
    for (const QSqlRecord &r : lignes) {
        const QString code = cle(r, "Taxes");
        if (code == QStringLiteral("TVA") && !tva) {
            tarif.TVA = NombreDe(r, QStringLiteral("Taux"));
            tva = true;
        } else if (code == QStringLiteral("TPF") && !tpf) {
            tarif.TPF = NombreDe(r, QStringLiteral("Taux"));
            tpf = true;
        }
    }
    return true;
}

// ---------------------------------------------------------------- a whole quote

bool ChargerDevis(const QString &numero, Devis &devis, bool &trouve, QString *erreur)
{
    // Without a header, trouve is false and nothing else is read. Otherwise any failing part
    // returns false and leaves devis partly filled.
    devis = Devis();
    if (!ChargerEntete(numero, devis.entete, trouve, erreur))
        return false;
    if (!trouve)
        return true;
    // Beams go to lignes[0] and prelintels to lignes[1]. Shapes and outlines of every line are
    // read by passing numLigne 0.
    return ChargerTravees(numero, devis.travees, erreur)
        && ChargerLignes(Lineaire::Poutre, numero, devis.lignes[0], erreur)
        && ChargerLignes(Lineaire::Prelinteau, numero, devis.lignes[1], erreur)
        && ChargerFormes(numero, 0, devis.formes, erreur) && ChargerContours(numero, 0, devis.contours, erreur);
}

namespace {
// One statement prepared once and run for every row.
class Lot {
public:
    // Runs one prepared statement many times. Values are bound by index, so each call must supply
    // every placeholder.
    bool preparer(const QString &sql, QString *erreur) { return Catalogue::preparer(m_q, sql, erreur); }
    bool executer(const QVariantList &valeurs, QString *erreur)
    {
        for (int i = 0; i < valeurs.size(); ++i)
            m_q.bindValue(i, valeurs[i]);
        const bool ok = Catalogue::executer(m_q, erreur);
        // finish releases this run's result before the next binding and run.
        m_q.finish();
        return ok;
    }

private:
    QSqlQuery m_q;
};

// The lines and shapes of a quote written with one statement per table.
bool ecrireLignes(const Devis &d, bool nouvelles, QString *erreur)
{
    // Builds the INSERT for a new quote, or an UPDATE whose WHERE clause cle takes the quote
    // number and line number appended after the values.
    auto lot = [&](const QString &table, const QStringList &champs, const QString &cle, Lot &l) {
        const QString sql = nouvelles
            ? QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, listeChamps(champs), marques(champs.size()))
            : QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, affectations(champs), cle);
        return l.preparer(sql, erreur);
    };
    const QString cleLigne = QStringLiteral("\"NumeroDevis\" = ? AND \"NumeroLigne\" = ?");
    Lot travees;
    // An empty list prepares no statement.
    if (!d.travees.isEmpty()) {
        if (!lot(QStringLiteral("DPoutrel"), champsTravee(), cleLigne, travees))
            return false;
        for (const LigneTravee &l : d.travees) {
            QVariantList v = valeursTravee(l);
            // In update mode the two key values follow the SET values, matching the two marks of
            // cleLigne.
            if (!nouvelles)
                v << l.NumeroDevis << l.NumeroLigne;
            if (!travees.executer(v, erreur))
                return false;
        }
    }
    for (Lineaire g : {Lineaire::Poutre, Lineaire::Prelinteau}) {
        const QList<LigneLineaireDevis> &lignes = d.lignes[int(g)];
        if (lignes.isEmpty())
            continue;
        Lot l;
        if (!lot(Description(g).table, Description(g).champs(), cleLigne, l))
            return false;
        for (const LigneLineaireDevis &ligne : lignes) {
            QVariantList v = valeursLigne(ligne);
            if (!nouvelles)
                v << ligne.NumeroDevis << ligne.NumeroLigne;
            if (!l.executer(v, erreur))
                return false;
        }
    }
    // Shapes keep their place: only a new quote writes them.
    if (nouvelles && !d.formes.isEmpty()) {
        Lot f;
        if (!f.preparer(QStringLiteral("INSERT INTO TmpForme (%1) VALUES (%2)")
                            .arg(listeChamps(champsForme()), marques(champsForme().size())),
                        erreur))
            return false;
        for (const FormeTravee &s : d.formes)
            if (!f.executer({s.NumDevis, s.NumLigne, s.NumForme, s.Forme, s.L[0], s.L[1], s.L[2], s.L[3], s.Surface},
                            erreur))
                return false;
    }
    // So do the outlines: the lines of a stored quote keep their numbers.
    if (nouvelles && !d.contours.isEmpty()) {
        Lot c;
        if (!c.preparer(QStringLiteral("INSERT INTO DContour (\"NumeroDevis\", \"NumeroLigne\", \"Contour\") "
                                       "VALUES (?, ?, ?)"),
                        erreur))
            return false;
        for (const ContourDeTravee &k : d.contours)
            if (!c.executer({k.NumeroDevis, k.NumeroLigne, k.Contour}, erreur))
                return false;
    }
    return true;
}
} // namespace

bool EnregistrerNouveauDevis(Devis &devis, QString *erreur)
{
    // This is the outer transaction, and InsererEntete's own becomes a savepoint inside it. Any
    // failure below leaves the destructor to roll back the header and all lines together.
    TransactionDevis t;
    if (!t.ouverte(erreur))
        return false;
    EnteteDevis e = devis.entete;
    if (!InsererEntete(e, erreur))
        return false;
    // The header may have been stored under a different number than the one given. devis.numeroter
    // therefore receives the number actually used, before the lines are written.
    devis.numeroter(e.NumeroDevis);
    return ecrireLignes(devis, true, erreur) && t.valider(erreur);
}

bool RemplacerDevis(const Devis &devis, QString *erreur)
{
    TransactionDevis t;
    // Header first, then lines, in one transaction. The chain stops at the first failure, and the
    // destructor rolls back whatever was written.
    return t.ouverte(erreur) && MettreAJourEntete(devis.entete, erreur) && ecrireLignes(devis, false, erreur)
        && t.valider(erreur);
}

} // namespace tavo::chiffrage
