#include "RepriseDonnees.h"

#include "LignesCatalogue.h"

#include "Catalogue.h"
#include "UConst.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

#include <cmath>
#include <limits>

namespace tavo::outils {

namespace {

QString lignes(int n)
{
    return n <= 1 ? QStringLiteral("%1 ligne").arg(n) : QStringLiteral("%1 lignes").arg(n);
}

bool refuser(QString *raison, const QString &texte)
{
    if (raison)
        *raison = texte;
    return false;
}

// Shortest decimal text that reads back as the same number.
QString texteNombre(double x)
{
    return QString::number(x, 'g', QLocale::FloatingPointShortest);
}

QString texteHeure(qint64 ms)
{
    const QTime t = QTime::fromMSecsSinceStartOfDay(int(ms));
    return t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
}

// A whole number for an integer field, checked against its range.
bool entierPourChamp(const ChampTable &champ, qint64 n, const QString &ecrit, QVariant &r, QString *raison)
{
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
    return false;
}

bool textePourChamp(const ChampTable &champ, const QString &texte, QVariant &r, QString *raison)
{
    if (champ.longueur > 0 && texte.size() > champ.longueur)
        return refuser(
            raison,
            QStringLiteral("la valeur « %1 » dépasse les %2 caractères du champ").arg(texte).arg(champ.longueur));
    r = texte;
    return true;
}

// Fields of a catalogue table as the conversion needs them: SQLite keeps the
// declared types, the other drivers describe their fields.
bool champsDuCatalogue(const QString &table, QList<ChampTable> &champs, QString *erreur)
{
    champs.clear();
    QSqlDatabase db = tavo::Catalogue::base();
    if (db.driverName() == QLatin1String("QSQLITE")) {
        QSqlQuery q;
        if (!tavo::Catalogue::preparer(
                q, QStringLiteral("PRAGMA table_info(%1)").arg(tavo::Catalogue::identifiant(table)), erreur)
            || !tavo::Catalogue::executer(q, erreur))
            return false;
        while (q.next())
            champs << DecrireChamp(q.value(1).toString(), q.value(2).toString());
        return true;
    }
    const QSqlRecord r = db.record(table);
    for (int i = 0; i < r.count(); ++i) {
        const QSqlField f = r.field(i);
        QString type;
        switch (f.metaType().id()) {
        case QMetaType::Short:
        case QMetaType::UShort:
            type = QStringLiteral("SMALLINT");
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            type = QStringLiteral("INTEGER");
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            type = QStringLiteral("DOUBLE");
            break;
        case QMetaType::QString:
            type = f.length() > 0 ? QStringLiteral("VARCHAR(%1)").arg(f.length()) : QStringLiteral("TEXT");
            break;
        default:
            break; // dates, logical and binary fields take the value as it comes
        }
        champs << DecrireChamp(f.name(), type);
    }
    return true;
}

bool compterLignes(const QString &table, int &n, QString *erreur)
{
    QSqlQuery q;
    if (!tavo::Catalogue::preparer(
            q, QStringLiteral("SELECT count(*) FROM %1").arg(tavo::Catalogue::identifiant(table)), erreur)
        || !tavo::Catalogue::executer(q, erreur))
        return false;
    n = q.next() ? q.value(0).toInt() : 0;
    return true;
}

QString nomFichier(const QString &chemin)
{
    return QDir::toNativeSeparators(chemin);
}

} // namespace

QStringList TablesSuite()
{
    QStringList t
        = {QStringLiteral("HOURDIAT"), QStringLiteral("HOURDIST"), QStringLiteral("TCI"),   QStringLiteral("POLYSTYR"),
           QStringLiteral("ACOUSTIQ"), QStringLiteral("CaractDA"), QStringLiteral("Poutre")};
    t << tavo::TablesParametres();
    t << QStringLiteral("Devis") << QStringLiteral("DPoutrel") << QStringLiteral("DPoutre")
      << QStringLiteral("DPrelint") << QStringLiteral("TmpForme");
    return t;
}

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
            if (v.entier >= champ.minimum && v.entier <= champ.maximum) {
                r = QVariant::fromValue<qlonglong>(v.entier);
                return true;
            }
            return entierPourChamp(champ, v.entier, QString::number(v.entier), r, raison);
        case NatureChamp::Reel:
            r = double(v.entier);
            return true;
        case NatureChamp::Texte:
            return textePourChamp(champ, QString::number(v.entier), r, raison);
        case NatureChamp::Libre:
            r = QVariant::fromValue<qlonglong>(v.entier);
            return true;
        }
        return true;
    case ValeurParadox::Reel:
        if (champ.nature == NatureChamp::Texte)
            return textePourChamp(champ, texteNombre(v.reel), r, raison);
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
        if (champ.nature == NatureChamp::Entier || champ.nature == NatureChamp::Reel)
            return refuser(raison, QStringLiteral("la valeur « %1 » n'est pas un nombre").arg(ecrit));
        return textePourChamp(champ, ecrit, r, raison);
    }
    case ValeurParadox::Octets:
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
            break;
        case BilanTable::Etat::ErreurBase:
            base = true;
            break;
        default:
            entree = true;
            break;
        }
    }
    if (base)
        return 3;
    return entree || interrompue ? 2 : 0;
}

bool RepriseDonnees::examiner(const QString &dossier, QString *erreur)
{
    m_dossier = dossier;
    m_fichiers.clear();
    m_autres.clear();
    const QFileInfo info(dossier);
    if (dossier.trimmed().isEmpty())
        return refuser(erreur, QStringLiteral("Indiquez le dossier des données de l'installation à reprendre."));
    if (!info.exists())
        return refuser(erreur, QStringLiteral("Le dossier « %1 » est introuvable.").arg(nomFichier(dossier)));
    if (!info.isDir())
        return refuser(erreur, QStringLiteral("« %1 » n'est pas un dossier.").arg(nomFichier(dossier)));
    QDir d(dossier);
    if (!info.isReadable())
        return refuser(erreur, QStringLiteral("Le dossier « %1 » ne peut pas être lu.").arg(nomFichier(dossier)));

    // Names of the old installation are matched without regard to case.
    QHash<QString, QStringList> parNom;
    const QStringList entrees = d.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &e : entrees)
        parNom[e.toLower()] << d.filePath(e);

    QSet<QString> connues;
    for (const QString &t : TablesSuite()) {
        Fichiers f;
        f.table = t;
        const QStringList db = parNom.value(t.toLower() + QStringLiteral(".db"));
        const QStringList mb = parNom.value(t.toLower() + QStringLiteral(".mb"));
        if (!db.isEmpty()) {
            f.db = db.first();
            f.doublons = db.mid(1);
        }
        if (!mb.isEmpty())
            f.mb = mb.first();
        connues.insert(t.toLower() + QStringLiteral(".db"));
        m_fichiers << f;
    }
    for (const QString &e : entrees)
        if (e.endsWith(QLatin1String(".db"), Qt::CaseInsensitive) && !connues.contains(e.toLower()))
            m_autres << e;
    if (std::all_of(m_fichiers.cbegin(), m_fichiers.cend(), [](const Fichiers &f) { return f.db.isEmpty(); }))
        return refuser(erreur,
                       QStringLiteral("Le dossier « %1 » ne contient aucune table de la suite "
                                      "(fichiers %2.DB…) : rien n'a été repris.")
                           .arg(nomFichier(dossier), TablesSuite().mid(0, 3).join(QStringLiteral(".DB, "))));
    return true;
}

QList<QPair<QString, int>> RepriseDonnees::tablesNonVides(QString *erreur) const
{
    QList<QPair<QString, int>> res;
    for (const Fichiers &f : m_fichiers) {
        if (f.db.isEmpty())
            continue;
        const QString t = tavo::Catalogue::tableVerifiee(f.table);
        if (t.isEmpty())
            continue;
        int n = 0;
        if (!compterLignes(t, n, erreur))
            return res;
        if (n > 0)
            res << qMakePair(t, n);
    }
    return res;
}

void RepriseDonnees::reprendre(const OptionsReprise &options, BilanReprise &bilan)
{
    bilan = BilanReprise();
    bilan.dossier = m_dossier;
    bilan.autresFichiers = m_autres;
    if (!tavo::Catalogue::estConnecte()) {
        bilan.erreur = tavo::Catalogue::derniereErreur();
        bilan.echec = EchecReprise::Base;
        return;
    }
    bool arret = false;
    for (const Fichiers &f : m_fichiers) {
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
    bilan.interrompue = arret;
}

void RepriseDonnees::reprendreTable(const Fichiers &f, const OptionsReprise &options, BilanTable &b, bool &arret)
{
    if (f.db.isEmpty()) {
        b.etat = BilanTable::Etat::AbsenteDuDossier;
        return;
    }
    const QString table = tavo::Catalogue::tableVerifiee(f.table);
    if (table.isEmpty()) {
        b.etat = BilanTable::Etat::AbsenteDuCatalogue;
        b.message = QStringLiteral("La table n'existe pas dans le catalogue « %1 » : rien n'a été repris.")
                        .arg(tavo::AliasCatalogue);
        return;
    }
    b.table = table;
    auto refuserTable = [&](const QString &m) {
        b.etat = BilanTable::Etat::Refusee;
        b.message = m;
    };
    auto echecBase = [&](const QString &m) {
        b.etat = BilanTable::Etat::ErreurBase;
        b.message = m;
    };
    if (!f.doublons.isEmpty()) {
        QStringList noms{QFileInfo(f.db).fileName()};
        for (const QString &autre : f.doublons)
            noms << QFileInfo(autre).fileName();
        refuserTable(QStringLiteral("Le dossier contient plusieurs fichiers pour cette table (%1) : "
                                    "rien n'a été repris, gardez-en un seul.")
                         .arg(noms.join(QStringLiteral(", "))));
        return;
    }

    QString err;
    if (!compterLignes(table, b.lignesExistantes, &err))
        return echecBase(err);
    if (b.lignesExistantes > 0 && !options.remplacer) {
        b.etat = BilanTable::Etat::LaisseeNonVide;
        return;
    }

    TableParadox px;
    if (!px.ouvrir(f.db, f.mb, tavo::Catalogue::motDePasseTables(), &err))
        return refuserTable(err + QStringLiteral(" Rien n'a été repris de cette table."));

    // Fields matched by name, without regard to case; a field the catalogue
    // table lacks would lose its values: the table is refused then.
    QList<ChampTable> catalogue;
    if (!champsDuCatalogue(table, catalogue, &err))
        return echecBase(err);
    QList<ChampTable> cibles;
    QStringList noms;
    QStringList marques;
    for (const ChampParadox &c : px.champs()) {
        const QString verifie = tavo::Catalogue::champVerifie(table, c.nom);
        const auto it
            = std::find_if(catalogue.cbegin(), catalogue.cend(), [&](const ChampTable &t) { return t.nom == verifie; });
        if (verifie.isEmpty() || it == catalogue.cend()) {
            b.champsAbsents << c.nom;
            continue;
        }
        cibles << *it;
        noms << tavo::Catalogue::identifiant(it->nom);
        marques << QStringLiteral("?");
    }
    if (!b.champsAbsents.isEmpty()) {
        QStringList cites;
        for (const QString &c : b.champsAbsents)
            cites << QStringLiteral("« %1 »").arg(c);
        const bool un = cites.size() == 1;
        return refuserTable(QStringLiteral("%1 %2 du fichier « %3 » %4 pas dans la table « %5 » du catalogue : "
                                           "rien n'a été repris de cette table.")
                                .arg(un ? QStringLiteral("Le champ") : QStringLiteral("Les champs"),
                                     cites.join(QStringLiteral(", ")), nomFichier(f.db),
                                     un ? QStringLiteral("n'existe") : QStringLiteral("n'existent"), table));
    }

    QSqlDatabase db = tavo::Catalogue::base();
    if (!db.transaction())
        return echecBase(tavo::TexteErreurBase(db.lastError()));
    auto annuler = [&](const QString &m, BilanTable::Etat etat) {
        db.rollback();
        b.etat = etat;
        b.message = m;
        b.lignesEcrites = 0;
        b.remplacee = false;
    };

    if (b.lignesExistantes > 0) {
        QSqlQuery vider;
        if (!tavo::Catalogue::preparer(vider, QStringLiteral("DELETE FROM %1").arg(tavo::Catalogue::identifiant(table)),
                                       &err)
            || !tavo::Catalogue::executer(vider, &err))
            return annuler(err, BilanTable::Etat::ErreurBase);
        b.remplacee = true;
    }

    // One statement, prepared once and run again for every row with its values bound.
    QSqlQuery insertion;
    const QString sql
        = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(tavo::Catalogue::identifiant(table), noms.join(QLatin1Char(',')), marques.join(QLatin1Char(',')));
    if (!tavo::Catalogue::preparer(insertion, sql, &err))
        return annuler(err, BilanTable::Etat::ErreurBase);

    // The numbers the calculations read from this table: an empty one would be
    // read as no load or no resistance and let a lighter floor pass.
    const QStringList requis = tavo::ChampsNumeriquesLus(table);
    QList<bool> nombreRequis;
    for (const auto &c : cibles)
        nombreRequis << requis.contains(c.nom, Qt::CaseInsensitive);

    const int total = px.nombreLignes();
    const int pas = std::max(1, options.pas);
    QList<ValeurParadox> valeurs;
    QList<QVariant> converties(cibles.size());
    for (int i = 0; i < total; ++i) {
        if (options.progression && i > 0 && i % pas == 0 && !options.progression(table, i, total)) {
            arret = true;
            return annuler(QStringLiteral("Reprise interrompue : rien n'a été repris de cette table."),
                           BilanTable::Etat::Interrompue);
        }
        if (!px.lireLigne(i, valeurs, &err))
            return annuler(err + QStringLiteral(" Rien n'a été repris de cette table."), BilanTable::Etat::Refusee);
        ++b.lignesLues;

        QString raison;
        qsizetype k = 0;
        for (; k < cibles.size(); ++k) {
            if (!ConvertirValeurParadox(cibles.at(k), valeurs.at(k), converties[k], &raison))
                break;
            if (nombreRequis.at(k) && converties.at(k).isNull()) {
                raison = QStringLiteral("la valeur manque ; les calculs lisent ce champ de la table « %1 » et ont "
                                        "besoin d'un nombre.")
                             .arg(table);
                break;
            }
            if (options.verifierValeur) {
                raison = options.verifierValeur(table, cibles.at(k).nom, converties.at(k));
                if (!raison.isEmpty())
                    break;
            }
        }
        if (k < cibles.size()) {
            ++b.lignesRefusees;
            if (b.refus.size() < options.refusGardes)
                b.refus << RefusLigne{i + 1, cibles.at(k).nom, raison};
            continue;
        }
        for (k = 0; k < cibles.size(); ++k)
            insertion.bindValue(int(k), converties.at(k));
        if (!tavo::Catalogue::executer(insertion, &err))
            return annuler(QStringLiteral("La ligne %1 du fichier est refusée par le catalogue : rien n'a été repris "
                                          "de cette table. %2")
                               .arg(i + 1)
                               .arg(err),
                           BilanTable::Etat::ErreurBase);
        ++b.lignesEcrites;
    }
    insertion.finish();
    if (!db.commit()) {
        err = tavo::TexteErreurBase(db.lastError());
        return annuler(err, BilanTable::Etat::ErreurBase);
    }
    b.etat = BilanTable::Etat::Reprise;
    if (options.progression && !options.progression(table, total, total))
        arret = true;
}

QString TexteTablesNonVides(const QList<QPair<QString, int>> &tables)
{
    QStringList l;
    for (const auto &t : tables)
        l << QStringLiteral("%1 (%2)").arg(t.first, lignes(t.second));
    return l.join(QStringLiteral(", "));
}

QString TexteBilan(const BilanReprise &bilan)
{
    QStringList t;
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
            if (b.lignesRefusees > b.refus.size())
                t << QStringLiteral("    … et %1 autres lignes refusées.").arg(b.lignesRefusees - b.refus.size());
            break;
        }
        case BilanTable::Etat::AbsenteDuDossier:
            absentes << b.table;
            break;
        case BilanTable::Etat::LaisseeNonVide:
            t << QStringLiteral("%1 : laissée telle quelle, la table du catalogue contient déjà %2.")
                     .arg(tete, lignes(b.lignesExistantes));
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
