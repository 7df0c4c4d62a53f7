#include "RequetesJFL.h"

#include "TextesJFL.h"

#include "Catalogue.h"
#include "Formatage.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace tavo::jfl {

namespace {

// The fields of a build-up row, in the order the candidate query reads them:
// the order number, the texts and the topping, the eighteen numbers of the
// engine, then the two fields the query selects on (not read again: every
// candidate holds the values asked for).
constexpr int NombreChampsLus = 22;
constexpr int PremierNombre = 4;
constexpr QLatin1StringView ChampsLigne[NombreChampsLus + 2]
    = {QLatin1StringView("Num_Ordre"),    QLatin1StringView("Entrevous"),
       QLatin1StringView("Ep_Table"),     QLatin1StringView("Poutrelle"),
       QLatin1StringView("G1"),           QLatin1StringView("G2"),
       QLatin1StringView("Hm"),           QLatin1StringView("MRB7"),
       QLatin1StringView("Mra"),          QLatin1StringView("Mfl"),
       QLatin1StringView("Mr_et"),        QLatin1StringView("Vu_mini"),
       QLatin1StringView("Fa"),           QLatin1StringView("M"),
       QLatin1StringView("Fp"),           QLatin1StringView("E"),
       QLatin1StringView("Fbup"),         QLatin1StringView("B"),
       QLatin1StringView("Im"),           QLatin1StringView("Mb"),
       QLatin1StringView("Alpha"),        QLatin1StringView("D"),
       QLatin1StringView("Nb_Poutrelle"), QLatin1StringView("Etais")};

// The family's table in the catalogue's own spelling, or a message.
bool tableFamille(Famille famille, QString &table, QString *erreur)
{
    if (!tavo::Catalogue::estConnecte()) {
        if (erreur)
            *erreur = tavo::Catalogue::derniereErreur().isEmpty() ? QStringLiteral("Le catalogue n'est pas ouvert.")
                                                                  : tavo::Catalogue::derniereErreur();
        return false;
    }
    table = tavo::Catalogue::tableVerifiee(Description(famille).table);
    if (table.isEmpty()) {
        if (erreur)
            *erreur = QStringLiteral("La table « %1 » est absente du catalogue.").arg(Description(famille).table);
        return false;
    }
    return true;
}

QString champ(const char *nom)
{
    return tavo::Catalogue::identifiant(QString::fromLatin1(nom));
}

int entierArrondi(double v)
{
    // Whole centimetres, halves to even as the processor rounds.
    return std::isfinite(v) ? static_cast<int>(std::nearbyint(v)) : 0;
}

} // namespace

const std::array<DescriptionFamille, NombreFamilles> &Familles()
{
    static const std::array<DescriptionFamille, NombreFamilles> familles = {{
        {Famille::AvecTable, QStringLiteral("HOURDIAT"), TextesJFL::FamilleAvecTable, TextesJFL::EnteteAvecTable,
         QStringLiteral("montage type.jpg"), QStringLiteral("montage type 2 POUTRELLES.jpg"),
         QStringLiteral("avec-table")},
        {Famille::SansTable, QStringLiteral("HOURDIST"), TextesJFL::FamilleSansTable, TextesJFL::EnteteSansTable,
         QStringLiteral("montage table partielle.jpg"), QStringLiteral("montage table partielle 2 POUTRELLES.jpg"),
         QStringLiteral("table-partielle")},
        {Famille::TCI, QStringLiteral("TCI"), TextesJFL::FamilleTCI, TextesJFL::EnteteTCI,
         QStringLiteral("Ent TCI.jpg"), QStringLiteral("Ent TCI 2 poutrelles.jpg"), QStringLiteral("tci")},
        {Famille::Polystyrene, QStringLiteral("POLYSTYR"), TextesJFL::FamillePolystyrene, TextesJFL::EntetePolystyrene,
         QStringLiteral("mont polyst découpé.jpg"), QStringLiteral("mont polyst découpé 2 poutrelles.jpg"),
         QStringLiteral("polystyrene")},
        {Famille::Acoustique, QStringLiteral("ACOUSTIQ"), TextesJFL::FamilleAcoustique, TextesJFL::EnteteAcoustique,
         QStringLiteral("montage acoustique.jpg"), QStringLiteral("montage acoustique 2 poutrelles.jpg"),
         QStringLiteral("acoustique")},
    }};
    return familles;
}

const DescriptionFamille &Description(Famille f)
{
    return Familles()[static_cast<int>(f)];
}

// ---- Candidate query ----

bool RequeteMontages::ouvrir(Famille famille, bool etaiement, int nbPoutrelle, const Restriction &conserver,
                             const Restriction &imposer, QString *erreur)
{
    fermer();
    m_erreur.clear();
    QString table;
    if (!tableFamille(famille, table, erreur))
        return false;
    m_lecture = tavo::LectureLigne(table);
    m_etais = etaiement ? 1 : 0;
    m_nbPoutrelle = nbPoutrelle;

    // Only the fields the search reads, named in the table's own spelling: the
    // driver converts every field of every row it delivers.
    const QStringList champsTable = tavo::Catalogue::champs(table);
    QStringList liste;
    for (QLatin1StringView nom : ChampsLigne) {
        const auto trouve = std::find_if(champsTable.cbegin(), champsTable.cend(),
                                         [nom](const QString &c) { return c.compare(nom, Qt::CaseInsensitive) == 0; });
        if (trouve == champsTable.cend()) {
            if (erreur)
                *erreur = QStringLiteral("Le champ « %1 » est absent de la table « %2 ».").arg(nom, table);
            return false;
        }
        if (liste.size() < NombreChampsLus)
            liste << tavo::Catalogue::identifiant(*trouve);
    }

    m_sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                .arg(liste.join(QStringLiteral(", ")), tavo::Catalogue::identifiant(table), champ("Etais"),
                     champ("Nb_Poutrelle"));
    m_valeurs = {m_etais, nbPoutrelle};
    // The keep and impose boxes exclude each other; should both be set, the
    // kept build-up comes first as it always did.
    for (const Restriction *r : {&conserver, &imposer}) {
        if (!r->active)
            continue;
        m_sql += QStringLiteral(" AND %1 = ? AND %2 = ?").arg(champ("Entrevous"), champ("Ep_Table"));
        m_valeurs << r->entrevous << r->epTable;
    }
    // Rows without an order number first, and rows of the same number in the
    // table's own order, on either database.
    m_sql += QStringLiteral(" ORDER BY %1 NULLS FIRST, %2").arg(champ("Num_Ordre"), tavo::Catalogue::ColonneOrdre());

    return m_curseur.ouvrir(m_sql, m_valeurs, erreur);
}

bool RequeteMontages::nombre(int i, double &v)
{
    // A real number, as the catalogue stores these fields, is taken as it is;
    // any other value goes through the reading that explains what is wrong.
    return m_curseur.reel(i, v) || m_lecture.nombre(m_curseur.valeur(i), ChampsLigne[i], v);
}

bool RequeteMontages::suivante(LigneCatalogue &l)
{
    if (!m_curseur.suivante()) {
        m_erreur = m_curseur.erreur();
        return false;
    }
    LigneMontage &m = l.ligne;
    const QVariant numOrdre = m_curseur.valeur(0);
    m_lecture.nouvelleLigne(numOrdre);
    m.numOrdre = numOrdre.toInt();
    l.entrevous = m_curseur.texte(1);
    double *champs[] = {&m.G1, &m.G2, &m.Hm, &m.MRB7, &m.Mra, &m.Mfl, &m.Mr_et, &m.Vu_mini, &m.Fa,
                        &m.M,  &m.Fp, &m.E,  &m.Fbup, &m.B,   &m.Im,  &m.Mb,    &m.Alpha,   &m.D};
    bool ok = nombre(2, m.epTable);
    for (int i = 0; ok && i < NombreChampsLus - PremierNombre; ++i)
        ok = nombre(PremierNombre + i, *champs[i]);
    if (!ok) {
        // A row the calculation cannot read stops the search: read as 0 it
        // would propose a lighter floor.
        m_erreur = m_lecture.erreur();
        fermer();
        return false;
    }
    l.epTable = entierArrondi(m.epTable);
    l.poutrelle = m_curseur.texte(3);
    m.nbPoutrelle = m_nbPoutrelle;
    m.etais = m_etais;
    // The engine reads the joist designation; consecutive rows often share it.
    if (m.poutrelle.empty() || l.poutrelle != m_poutrelle) {
        m_poutrelle = l.poutrelle;
        m.poutrelle = l.poutrelle.toStdString();
    }
    m.entrevous.clear(); // written for the accepted row only (the engine does not read it)
    return true;
}

void RequeteMontages::fermer()
{
    m_curseur.fermer();
}

// ---- Impose list ----

bool RequeteListeMontages(Famille famille, QStringList &items, QString *erreur)
{
    items = {TextesJFL::Aucun};
    QString table;
    if (!tableFamille(famille, table, erreur))
        return false;
    QSqlQuery q(tavo::Catalogue::base());
    q.setForwardOnly(true);
    // Each pair once, by block designation; the toppings of one block in the
    // order the table first holds them, on either database.
    const QString sql = QStringLiteral("SELECT %1, %2 FROM %3 GROUP BY %1, %2 ORDER BY %1 NULLS FIRST, MIN(%4)")
                            .arg(champ("Entrevous"), champ("Ep_Table"), tavo::Catalogue::identifiant(table),
                                 tavo::Catalogue::ColonneOrdre());
    if (!tavo::Catalogue::preparer(q, sql, erreur) || !tavo::Catalogue::executer(q, erreur))
        return false;
    while (q.next())
        items << q.value(0).toString() + QStringLiteral(" + ") + tavo::TexteCourt(q.value(1).toDouble());
    return true;
}

bool LireItemMontage(const QString &item, QString &entrevous, int &epTable, QString *erreur)
{
    const int plus = item.indexOf(QLatin1Char('+'));
    const QString bloc = (plus < 0 ? item : item.left(plus)).trimmed();
    const QString table = plus < 0 ? QString() : item.mid(plus + 1).trimmed();
    bool ok = false;
    const int ep = table.toInt(&ok);
    if (!ok) {
        if (erreur)
            *erreur = QStringLiteral("« %1 » n'est pas une épaisseur de table entière.").arg(table);
        return false;
    }
    entrevous = bloc;
    epTable = ep;
    return true;
}

// ---- Stock ----

double LongueurStock(double L)
{
    const double v = (L + 0.05) * 10.0;
    const double t = std::trunc(v);
    return v - t != 0.0 ? (t + 1.0) / 10.0 : t / 10.0;
}

QString TexteLongueurStock(double L)
{
    return tavo::TexteCourt(LongueurStock(L), QLatin1Char('.'));
}

void StockPoutrelles::Prelire(double L)
{
    const double longueur = LongueurStock(L);
    m_erreurPrelue.clear();
    m_echecPrelu = !lire(longueur, &m_erreurPrelue);
    m_longueurPrelue = longueur;
}

bool StockPoutrelles::PoutrelleEnStock(double L, const QString &poutrelle, bool &enStock, QString *erreur)
{
    enStock = false;
    const double longueur = LongueurStock(L);
    if (!m_lu || longueur != m_longueur) {
        if (m_echecPrelu && longueur == m_longueurPrelue) {
            // The reading made before the walk failed: said now, as if made now.
            m_echecPrelu = false;
            if (erreur)
                *erreur = m_erreurPrelue;
            return false;
        }
        if (!lire(longueur, erreur))
            return false;
    } else if (poutrelle == m_derniere) {
        enStock = m_derniereEnStock;
        return true;
    }
    // A usable joist of that designation, whatever the case it is written in.
    enStock = m_types.contains(poutrelle.toCaseFolded());
    m_derniere = poutrelle;
    m_derniereEnStock = enStock;
    return true;
}

bool StockPoutrelles::lire(double longueur, QString *erreur)
{
    m_lu = false;
    m_types.clear();
    m_derniere.clear();
    if (!m_prepare || !tavo::Catalogue::estConnecte()) {
        if (!tavo::Catalogue::estConnecte()) {
            if (erreur)
                *erreur = tavo::Catalogue::derniereErreur().isEmpty() ? QStringLiteral("Le catalogue n'est pas ouvert.")
                                                                      : tavo::Catalogue::derniereErreur();
            return false;
        }
        const QString table = tavo::Catalogue::tableVerifiee(QStringLiteral("PPOUTREL"));
        if (table.isEmpty()) {
            if (erreur)
                *erreur = QStringLiteral("La table « PPOUTREL » est absente du catalogue.");
            return false;
        }
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 >= ? AND %4 <= ? AND %5 <> 0")
                                .arg(champ("Type"), tavo::Catalogue::identifiant(table), champ("LongMaxiTavo"),
                                     champ("LongMiniTavo"), champ("Utilisable"));
        if (!tavo::Catalogue::preparer(m_q, sql, erreur))
            return false;
        m_q.setForwardOnly(true);
        m_q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        m_prepare = true;
    }
    m_q.bindValue(0, longueur);
    m_q.bindValue(1, longueur);
    if (!tavo::Catalogue::executer(m_q, erreur)) {
        m_prepare = false;
        return false;
    }
    while (m_q.next())
        m_types.insert(m_q.value(0).toString().toCaseFolded());
    if (m_q.lastError().isValid()) {
        if (erreur)
            *erreur = tavo::TexteErreurBase(m_q.lastError());
        m_prepare = false;
        return false;
    }
    m_q.finish();
    m_longueur = longueur;
    m_lu = true;
    return true;
}

// ---- Display of a block designation ----

void SeparerEntrevous(const QString &entrevous, QString &materiau, QString &reste)
{
    reste = entrevous;
    const struct {
        const QString &motif;
        const QString &mot;
    } mots[] = {{TextesJFL::MotBeton, TextesJFL::MotBeton},
                {TextesJFL::MotPolyst, TextesJFL::MotPolystyrene},
                {TextesJFL::MotTCI, TextesJFL::MotTCI}};
    for (const auto &m : mots) {
        const int i = reste.indexOf(m.motif);
        if (i >= 0) {
            reste.remove(i, m.motif.size());
            materiau = m.mot;
        }
    }
}

} // namespace tavo::jfl
