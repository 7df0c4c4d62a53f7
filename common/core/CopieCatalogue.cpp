#include "CopieCatalogue.h"

#include "Catalogue.h"
#include "EnvoiServeur.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

namespace tavo {

namespace {

const QString ConnexionSource = QStringLiteral("TavoCopieSource");
const QString ConnexionDestination = QStringLiteral("TavoCopieDestination");

// Rows sent to a server destination at once (see EnvoiServeur).
constexpr int LignesParEnvoi = 2000;

QString lignes(int n)
{
    return n <= 1 ? QStringLiteral("%1 ligne").arg(n) : QStringLiteral("%1 lignes").arg(n);
}

bool serveur(const QSqlDatabase &db)
{
    return db.driverName() == QLatin1String("QPSQL");
}

// The error of a database of the copy, as the user reads it: a server that
// stops answering is named.
QString texteErreur(const QSqlError &e, const QString &base, bool perdue = false)
{
    perdue = perdue || CauseErreurBase(e) == CauseBase::Injoignable;
    if (perdue && !TexteServeurGele().isEmpty())
        return TexteServeurGele();
    if (perdue)
        return QStringLiteral("La base de données %1 n'est pas joignable : le serveur ne répond pas (serveur arrêté, "
                              "réseau coupé ou accès refusé).\nVérifiez que le serveur est démarré et que ce poste "
                              "peut le joindre, puis recommencez.")
            .arg(base);
    return TexteErreurBase(e);
}

// A savepoint of the copy's one transaction: a table refused is taken back
// alone, the tables already copied stay in the transaction.
bool pointDeReprise(QSqlDatabase &db, const char *ordre)
{
    QSqlQuery q(db);
    return q.exec(QString::fromLatin1(ordre));
}

// Fields of a table in their order, the server's hidden ordering column left out.
QStringList champsDe(const QSqlDatabase &db, const QString &table)
{
    QStringList l;
    const QSqlRecord r = db.record(table);
    for (int i = 0; i < r.count(); ++i)
        if (!(serveur(db) && r.fieldName(i) == Catalogue::ColonneOrdre()))
            l << r.fieldName(i);
    return l;
}

bool aColonneOrdre(const QSqlDatabase &db, const QString &table)
{
    return !serveur(db) || db.record(table).indexOf(Catalogue::ColonneOrdre()) >= 0;
}

// Two aliases that name the same database: a copy onto itself would empty it.
bool memeBase(const QSqlDatabase &a, const QSqlDatabase &b)
{
    if (serveur(a) != serveur(b))
        return false;
    if (!serveur(a)) {
        const QString fa = QFileInfo(a.databaseName()).canonicalFilePath();
        return !fa.isEmpty() && fa == QFileInfo(b.databaseName()).canonicalFilePath();
    }
    // The source's own session seen from the destination: same server, same database.
    QSqlQuery qa(a);
    if (!qa.exec(QStringLiteral("SELECT pid, backend_start::text, current_database() FROM pg_stat_activity "
                                "WHERE pid = pg_backend_pid()"))
        || !qa.next())
        return false;
    QSqlQuery qb(b);
    qb.prepare(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ? AND backend_start::text = ? "
                              "AND datname = ? AND datname = current_database()"));
    qb.addBindValue(qa.value(0));
    qb.addBindValue(qa.value(1));
    qb.addBindValue(qa.value(2));
    return qb.exec() && qb.next() && qb.value(0).toInt() > 0;
}

struct Plan {
    QString source;
    QString destination; // empty: to create
    QStringList champsSource;
    QStringList champsDestination;
};

enum class Resultat {
    Copiee,
    Refusee,    // the user's to settle (a table the suite does not declare, a row refused): code 2
    Echec,      // a database failed: code 3
    Injoignable // a server stopped answering: the other tables would fail the same way
};

// One table, inside the copy's transaction under a savepoint of its own:
// created when missing, emptied when replaced, then its rows in the source's
// order. A table refused is taken back to its savepoint; a database that fails
// ends the whole copy (the caller takes the transaction back).
Resultat copierTable(QSqlDatabase &src, QSqlDatabase &dst, const Plan &p, BilanCopieTable &b, const BilanCopie &bilan)
{
    const auto echec = [&](const QSqlError &e, const QString &base) {
        const bool perdue = Catalogue::connexionPerdue(base == bilan.baseSource ? src : dst);
        b.erreur = texteErreur(e, base, perdue);
        b.lignesEcrites = 0;
        return perdue || CauseErreurBase(e) == CauseBase::Injoignable ? Resultat::Injoignable : Resultat::Echec;
    };
    const auto refus = [&] {
        pointDeReprise(dst, "ROLLBACK TO SAVEPOINT copie_table");
        b.creee = false;
        b.lignesEcrites = 0;
        return Resultat::Refusee;
    };
    // Each side's waits are bounded: a server that freezes half-way ends the
    // copy with its name instead of holding it for ever.
    AttenteBornee attenteSource(src);
    AttenteBornee attenteDestination(dst);
    {
        QSqlQuery q(dst);
        if (!q.exec(QStringLiteral("SAVEPOINT copie_table")))
            return echec(q.lastError(), bilan.baseDestination);
    }
    QString cible = p.destination;
    QStringList champsCible = p.champsDestination;
    if (cible.isEmpty()) {
        QString err;
        if (!Catalogue::creerTableSuite(dst, p.source, &cible, &err)) {
            if (!err.isEmpty()) {
                b.erreur = err;
                return Resultat::Echec;
            }
            b.erreur = QStringLiteral("La table « %1 » n'est pas une table de la suite et la destination ne l'a pas : "
                                      "elle n'est pas copiée.")
                           .arg(b.table);
            return refus();
        }
        b.creee = true;
        champsCible = champsDe(dst, cible);
    }
    QSqlQuery q(dst);
    if (b.lignesExistantes > 0 && !q.exec(QStringLiteral("DELETE FROM %1").arg(Catalogue::identifiant(cible))))
        return echec(q.lastError(), bilan.baseDestination);

    // Each source field goes to the destination field of the same name.
    QStringList noms, marques, nomsCible;
    for (const QString &c : p.champsSource) {
        for (const QString &d : champsCible) {
            if (d.compare(c, Qt::CaseInsensitive) == 0) {
                noms << Catalogue::identifiant(d);
                nomsCible << d;
                marques << QStringLiteral("?");
                break;
            }
        }
    }
    if (noms.size() != p.champsSource.size()) {
        // A table created as the suite declares it, lacking fields the source has.
        QStringList absents;
        for (const QString &c : p.champsSource)
            if (!champsCible.contains(c, Qt::CaseInsensitive))
                absents << c;
        b.erreur = QStringLiteral("La table « %1 » de la suite n'a pas le%2 champ%2 %3 : elle n'est pas copiée.")
                       .arg(cible, absents.size() > 1 ? QStringLiteral("s") : QString(),
                            QStringLiteral("« %1 »").arg(absents.join(QStringLiteral(" », « "))));
        return refus();
    }
    QStringList lus;
    for (const QString &c : p.champsSource)
        lus << Catalogue::identifiant(c);
    QSqlQuery lecture(src);
    lecture.setForwardOnly(true);
    const QString ordre
        = aColonneOrdre(src, p.source) ? QStringLiteral(" ORDER BY %1").arg(Catalogue::ColonneOrdre()) : QString();
    if (!lecture.exec(QStringLiteral("SELECT %1 FROM %2%3")
                          .arg(lus.join(QStringLiteral(", ")), Catalogue::identifiant(p.source), ordre)))
        return echec(lecture.lastError(), bilan.baseSource);
    if (!q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(Catalogue::identifiant(cible), noms.join(QStringLiteral(", ")),
                            marques.join(QStringLiteral(", ")))))
        return echec(q.lastError(), bilan.baseDestination);
    const int n = int(p.champsSource.size());
    const auto refusLigne = [&](int numero) {
        b.erreur = QStringLiteral("La ligne %1 de la table « %2 » est refusée par la destination : %3")
                       .arg(numero)
                       .arg(p.source, TexteErreurRequete(q));
        return refus();
    };

    // A server receives the rows in batches; a batch it refuses is written
    // again one row at a time, which names the row at fault as when every row
    // went alone (the table is then taken back whole, as ever).
    const bool enBloc = EnvoiServeur::possible(dst);
    EnvoiServeur envoi;
    QList<QVariantList> lot; // the batch's rows, for writing them again
    if (enBloc)
        envoi.preparer(dst, EnvoiServeur::Instruction(cible, nomsCible), QStringLiteral("copie_envoi"));
    const auto envoyer = [&]() -> std::optional<Resultat> {
        if (lot.isEmpty())
            return std::nullopt;
        QSqlError e;
        if (envoi.envoyer(&e)) {
            b.lignesEcrites += int(lot.size());
            lot.clear();
            return std::nullopt;
        }
        // The batch is taken back to its savepoint; its rows one at a time
        // name the one refused.
        if (CauseErreurBase(e) == CauseBase::Injoignable || Catalogue::connexionPerdue(dst))
            return echec(e, bilan.baseDestination);
        const int premiere = b.lignesLues - int(lot.size()) + 1;
        for (qsizetype k = 0; k < lot.size(); ++k) {
            for (int i = 0; i < n; ++i)
                q.bindValue(i, lot.at(k).at(i));
            if (!q.exec()) {
                if (CauseErreurBase(q.lastError()) == CauseBase::Injoignable || Catalogue::connexionPerdue(dst))
                    return echec(q.lastError(), bilan.baseDestination);
                return refusLigne(premiere + int(k));
            }
        }
        b.lignesEcrites += int(lot.size());
        lot.clear();
        return std::nullopt;
    };

    for (;;) {
        attenteSource.relancer();
        if (!lecture.next())
            break;
        attenteDestination.relancer();
        ++b.lignesLues;
        if (enBloc) {
            QVariantList valeurs;
            valeurs.reserve(n);
            for (int i = 0; i < n; ++i) {
                valeurs << lecture.value(i);
                envoi.ajouter(valeurs.last());
            }
            envoi.finLigne();
            lot << valeurs;
            if (lot.size() >= LignesParEnvoi) {
                if (const auto r = envoyer())
                    return *r;
            }
            continue;
        }
        for (int i = 0; i < n; ++i)
            q.bindValue(i, lecture.value(i));
        if (!q.exec()) {
            const QSqlError e = q.lastError();
            if (CauseErreurBase(e) == CauseBase::Injoignable || Catalogue::connexionPerdue(dst))
                return echec(e, bilan.baseDestination);
            return refusLigne(b.lignesLues);
        }
        ++b.lignesEcrites;
    }
    if (lecture.lastError().isValid())
        return echec(lecture.lastError(), bilan.baseSource);
    if (const auto r = envoyer())
        return *r;
    QSqlQuery fin(dst);
    if (!fin.exec(QStringLiteral("RELEASE SAVEPOINT copie_table")))
        return echec(fin.lastError(), bilan.baseDestination);
    b.copiee = true;
    return Resultat::Copiee;
}

void copier(const OptionsCopie &options, BilanCopie &bilan)
{
    QString err;
    using O = Catalogue::OuvertureAlias;
    const O s = Catalogue::OuvrirAlias(bilan.source, ConnexionSource, false, &bilan.baseSource, &err);
    if (s != O::Ouverte) {
        bilan.erreur = QStringLiteral("Source : %1").arg(err);
        bilan.code = s == O::AliasRefuse ? 2 : 3;
        return;
    }
    const O d = Catalogue::OuvrirAlias(bilan.destination, ConnexionDestination, true, &bilan.baseDestination, &err);
    if (d != O::Ouverte) {
        bilan.erreur = QStringLiteral("Destination : %1").arg(err);
        bilan.code = d == O::AliasRefuse ? 2 : 3;
        return;
    }
    QSqlDatabase src = QSqlDatabase::database(ConnexionSource, false);
    QSqlDatabase dst = QSqlDatabase::database(ConnexionDestination, false);
    if (memeBase(src, dst)) {
        bilan.erreur = QStringLiteral("Les alias « %1 » et « %2 » désignent la même base de données %3 : il n'y a "
                                      "rien à copier.")
                           .arg(bilan.source, bilan.destination, bilan.baseSource);
        bilan.code = 2;
        return;
    }

    // What each table needs, before anything is written.
    const QStringList tablesDestination = Catalogue::tablesDe(dst);
    const bool destinationVide = tablesDestination.isEmpty();
    QHash<QString, QString> destination;
    for (const QString &t : tablesDestination)
        destination.insert(t.toLower(), t);
    QStringList tablesSource = Catalogue::tablesDe(src);
    tablesSource.sort(Qt::CaseInsensitive);
    QList<Plan> plans;
    for (const QString &t : tablesSource) {
        BilanCopieTable b;
        b.table = t;
        Plan p;
        p.source = t;
        p.champsSource = champsDe(src, t);
        p.destination = destination.value(t.toLower());
        if (!p.destination.isEmpty()) {
            p.champsDestination = champsDe(dst, p.destination);
            QStringList absents;
            for (const QString &c : p.champsSource)
                if (!p.champsDestination.contains(c, Qt::CaseInsensitive))
                    absents << c;
            if (!absents.isEmpty())
                b.erreur = QStringLiteral("La table « %1 » de la destination n'a pas le%2 champ%2 %3 : elle n'est "
                                          "pas copiée.")
                               .arg(p.destination, absents.size() > 1 ? QStringLiteral("s") : QString(),
                                    QStringLiteral("« %1 »").arg(absents.join(QStringLiteral(" », « "))));
            AttenteBornee attente(dst);
            QSqlQuery q(dst);
            if (!q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(Catalogue::identifiant(p.destination)))
                || !q.next()) {
                bilan.erreur = texteErreur(q.lastError(), bilan.baseDestination);
                bilan.code = 3;
                return;
            }
            b.lignesExistantes = q.value(0).toInt();
            if (b.lignesExistantes > 0 && b.erreur.isEmpty())
                bilan.nonVides << qMakePair(p.destination, b.lignesExistantes);
        }
        bilan.tables << b;
        plans << p;
    }
    if (!bilan.nonVides.isEmpty() && !options.remplacer) {
        QStringList l;
        for (const auto &t : std::as_const(bilan.nonVides))
            l << QStringLiteral("%1 (%2)").arg(t.first, lignes(t.second));
        bilan.erreur = QStringLiteral("Ces tables de la destination « %1 » contiennent déjà des lignes : %2.\nRien "
                                      "n'a été copié. Relancez avec --remplacer pour les remplacer par celles de "
                                      "« %3 ».")
                           .arg(bilan.destination, l.join(QStringLiteral(", ")), bilan.source);
        bilan.code = 2;
        for (BilanCopieTable &b : bilan.tables)
            b.lignesExistantes = 0;
        return;
    }

    // The source is read in one snapshot: every table as it was at the start.
    if (src.transaction() && serveur(src)) {
        QSqlQuery q(src);
        q.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ READ ONLY"));
    }
    // Every table in one transaction of the destination: a copy cut short
    // (program killed, server stopped, disk full) leaves the destination as
    // it was, never a catalogue that looks complete with tables missing.
    const auto abandon = [&](const QString &erreur) {
        if (!Catalogue::connexionPerdue(dst)) // a server that went has taken the transaction back itself
            dst.rollback();
        for (BilanCopieTable &b : bilan.tables) {
            b.copiee = false;
            b.lignesEcrites = 0;
        }
        bilan.erreur = erreur
            + QStringLiteral("\nRien n'a été écrit dans la destination « %1 » : relancez la copie "
                             "une fois la cause corrigée.")
                  .arg(bilan.destination);
        bilan.code = 3;
    };
    bool debut;
    {
        AttenteBornee attente(dst);
        debut = dst.transaction();
    }
    if (!debut) {
        abandon(texteErreur(dst.lastError(), bilan.baseDestination));
        src.rollback();
        return;
    }
    for (int i = 0; i < plans.size(); ++i) {
        BilanCopieTable &b = bilan.tables[i];
        if (!b.erreur.isEmpty()) {
            bilan.code = qMax(bilan.code, 2);
            continue;
        }
        const Resultat r = copierTable(src, dst, plans.at(i), b, bilan);
        if (r == Resultat::Refusee) {
            bilan.code = qMax(bilan.code, 2);
        } else if (r != Resultat::Copiee) {
            const QString erreur = QStringLiteral("« %1 » : %2").arg(b.table, b.erreur);
            b.erreur.clear();
            src.rollback();
            return abandon(erreur);
        }
    }
    src.rollback();
    if (destinationVide && bilan.tablesCopiees() > 0 && !Catalogue::marquerCatalogueSuite(dst, &err, false))
        return abandon(err);
    AttenteBornee attenteFin(dst);
    if (!dst.commit())
        return abandon(texteErreur(dst.lastError(), bilan.baseDestination));
}

} // namespace

int BilanCopie::tablesCopiees() const
{
    int n = 0;
    for (const BilanCopieTable &t : tables)
        n += t.copiee ? 1 : 0;
    return n;
}

int BilanCopie::lignesEcrites() const
{
    int n = 0;
    for (const BilanCopieTable &t : tables)
        n += t.copiee ? t.lignesEcrites : 0;
    return n;
}

void CopierCatalogue(const QString &source, const QString &destination, const OptionsCopie &options, BilanCopie &bilan)
{
    bilan = BilanCopie();
    bilan.source = source.trimmed();
    bilan.destination = destination.trimmed();
    if (bilan.source.compare(bilan.destination, Qt::CaseInsensitive) == 0) {
        bilan.erreur = QStringLiteral("La source et la destination sont le même alias « %1 » : il n'y a rien à "
                                      "copier.")
                           .arg(bilan.source);
        bilan.code = 2;
        return;
    }
    copier(options, bilan);
    for (const QString &c : {ConnexionSource, ConnexionDestination}) {
        if (QSqlDatabase::contains(c)) {
            QSqlDatabase::database(c, false).close();
            QSqlDatabase::removeDatabase(c);
        }
    }
}

QString TexteBilanCopie(const BilanCopie &bilan)
{
    QStringList t;
    if (bilan.code == 0 || bilan.tablesCopiees() > 0)
        t << QStringLiteral("Copie du catalogue « %1 » vers « %2 » : %3 copiée%4, %5 écrite%6.")
                 .arg(bilan.source, bilan.destination,
                      bilan.tablesCopiees() <= 1 ? QStringLiteral("%1 table").arg(bilan.tablesCopiees())
                                                 : QStringLiteral("%1 tables").arg(bilan.tablesCopiees()),
                      bilan.tablesCopiees() > 1 ? QStringLiteral("s") : QString(), lignes(bilan.lignesEcrites()),
                      bilan.lignesEcrites() > 1 ? QStringLiteral("s") : QString());
    for (const BilanCopieTable &b : bilan.tables) {
        if (b.copiee) {
            QString l = QStringLiteral("« %1 » : %2 lue%3, %4 écrite%5")
                            .arg(b.table, lignes(b.lignesLues), b.lignesLues > 1 ? QStringLiteral("s") : QString())
                            .arg(b.lignesEcrites)
                            .arg(b.lignesEcrites > 1 ? QStringLiteral("s") : QString());
            if (b.creee)
                l += QStringLiteral(" (table créée)");
            else if (b.lignesExistantes > 0)
                l += QStringLiteral(" (%1 remplacée%2)")
                         .arg(lignes(b.lignesExistantes), b.lignesExistantes > 1 ? QStringLiteral("s") : QString());
            t << l;
        } else if (!b.erreur.isEmpty() && b.erreur != bilan.erreur) {
            t << QStringLiteral("« %1 » : non copiée. %2").arg(b.table, b.erreur);
        }
    }
    return t.join('\n');
}

} // namespace tavo
