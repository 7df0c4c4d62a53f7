#include "Catalogue.h"

#include "DossierConfig.h"
#include "MoteurConfig.h"
#include "ReglagesOutils.h"
#include "UConst.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>

#include <algorithm>

namespace tavo {

namespace {

const QString TableSchema = QStringLiteral("TavoSchema");
const QString CleMotDePasse = QStringLiteral("MotDePasseTables");
const QString GroupeCatalogue = QStringLiteral("Catalogue");
// Default of the table password setting; the catalogue tables of the suite's
// installations have always used it.
const QString MotDePasseParDefaut = QStringLiteral("KX815273");

struct Etat {
    QString erreur;
    QString fichier;
    bool motDePasse = false;
    QString secret; // kept for the session only
};

Etat &etat()
{
    static Etat e;
    return e;
}

struct UniteSchema {
    QString nom;
    QStringList tables;
    QString sql;
};

// The schema units embedded in the programs, in name order. Each unit is a SQL
// script whose first line "-- tables: A, B" names the tables it creates.
QList<UniteSchema> unitesSchema()
{
    QList<UniteSchema> unites;
    QDirIterator it(QStringLiteral(":/catalogue"), {QStringLiteral("*.sql")}, QDir::Files);
    while (it.hasNext()) {
        const QString chemin = it.next();
        QFile f(chemin);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        UniteSchema u;
        u.nom = QFileInfo(chemin).completeBaseName();
        u.sql = QString::fromUtf8(f.readAll());
        static const QRegularExpression re(QStringLiteral("^--\\s*tables\\s*:\\s*(.*)$"),
                                           QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
        const auto m = re.match(u.sql);
        if (m.hasMatch())
            for (const QString &t : m.captured(1).split(',', Qt::SkipEmptyParts))
                u.tables << t.trimmed();
        unites << u;
    }
    std::sort(unites.begin(), unites.end(), [](const UniteSchema &a, const UniteSchema &b) { return a.nom < b.nom; });
    return unites;
}

// Splits a script into statements at the semicolons outside quotes; lines
// starting with "--" are comments.
QStringList instructions(const QString &script)
{
    QStringList res;
    QString courante;
    QChar guillemet;
    const QStringList lignes = script.split('\n');
    for (const QString &ligne : lignes) {
        if (guillemet.isNull() && ligne.trimmed().startsWith(QStringLiteral("--")))
            continue;
        for (QChar c : ligne) {
            if (!guillemet.isNull()) {
                if (c == guillemet)
                    guillemet = QChar();
            } else if (c == '\'' || c == '"') {
                guillemet = c;
            } else if (c == ';') {
                if (!courante.trimmed().isEmpty())
                    res << courante.trimmed();
                courante.clear();
                continue;
            }
            courante += c;
        }
        courante += '\n';
    }
    if (!courante.trimmed().isEmpty())
        res << courante.trimmed();
    return res;
}

bool tableDans(const QStringList &tables, const QString &nom)
{
    return std::any_of(tables.begin(), tables.end(),
                       [&](const QString &t) { return t.compare(nom, Qt::CaseInsensitive) == 0; });
}

bool appliquerUnite(QSqlDatabase &db, const UniteSchema &u, QString *erreur)
{
    QSqlQuery q(db);
    for (const QString &instr : instructions(u.sql)) {
        if (!q.exec(instr)) {
            if (erreur)
                *erreur = QStringLiteral("Création du catalogue (%1) : %2").arg(u.nom, q.lastError().text());
            return false;
        }
    }
    q.prepare(QStringLiteral("INSERT INTO \"%1\" (Unite) VALUES (?)").arg(TableSchema));
    q.addBindValue(u.nom);
    if (!q.exec()) {
        if (erreur)
            *erreur = q.lastError().text();
        return false;
    }
    return true;
}

void ouvrirOptions(QSqlDatabase &db)
{
    // Several programs of the suite may use the catalogue at once.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
}

void reglerJournal(QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
}

bool memeDossier(const QString &a, const QString &b)
{
    return QDir::cleanPath(QDir(a).absolutePath()) == QDir::cleanPath(QDir(b).absolutePath());
}

bool echec(const QString &message)
{
    etat().erreur = message;
    return false;
}

} // namespace

QString Catalogue::DossierParDefaut()
{
    return DossierDonnees() + QStringLiteral("/DataOutils");
}

bool Catalogue::ConnecterCatalogue()
{
    Deconnecter();
    etat().erreur.clear();

    MoteurConfig moteur;
    QString err;
    const QString fichierMoteur = FichierMoteur();
    if (!moteur.charger(fichierMoteur, &err))
        return echec(err);

    if (!moteur.aliasExiste(AliasCatalogue)) {
        // First connection on this machine: the embedded default catalogue.
        const QString dossier = DossierParDefaut();
        if (!QDir().mkpath(dossier))
            return echec(QStringLiteral("Le dossier du catalogue « %1 » ne peut pas être créé.").arg(dossier));
        const QString f = dossier + '/' + NomFichier();
        if (!QFileInfo::exists(f) && !creerCatalogueDemo(f, &err))
            return echec(err);
        moteur.definirParametreAlias(AliasCatalogue, QStringLiteral("DEFAULT DRIVER"), QStringLiteral("PARADOX"));
        moteur.definirParametreAlias(AliasCatalogue, QStringLiteral("PATH"), QDir::toNativeSeparators(dossier));
        if (moteur.parametreDriver(QStringLiteral("PARADOX"), QStringLiteral("NET DIR")).isEmpty())
            moteur.definirParametreDriver(QStringLiteral("PARADOX"), QStringLiteral("NET DIR"),
                                          QDir::toNativeSeparators(DossierDonnees()));
        if (!moteur.enregistrer(fichierMoteur, &err))
            return echec(err);
    }

    const QString pilote = moteur.parametreAlias(AliasCatalogue, QStringLiteral("DEFAULT DRIVER"));
    if (pilote.compare(QStringLiteral("PARADOX"), Qt::CaseInsensitive) != 0)
        return echec(QStringLiteral("Le pilote « %1 » de l'alias « %2 » n'est pas pris en charge.")
                         .arg(pilote.isEmpty() ? QStringLiteral("(aucun)") : pilote, AliasCatalogue));
    const QString dossier = QDir::fromNativeSeparators(moteur.parametreAlias(AliasCatalogue, QStringLiteral("PATH")));
    if (dossier.isEmpty() || !QFileInfo(dossier).isDir())
        return echec(QStringLiteral("Le dossier du catalogue « %1 » (alias « %2 ») n'existe pas.")
                         .arg(QDir::toNativeSeparators(dossier), AliasCatalogue));
    const QString f = dossier + '/' + NomFichier();
    if (!QFileInfo::exists(f)) {
        // The default catalogue is rebuilt when the user removed it; any other
        // folder may be a share that is not mounted: never create there.
        if (!memeDossier(dossier, DossierParDefaut()))
            return echec(QStringLiteral("Le catalogue « %1 » est introuvable.").arg(QDir::toNativeSeparators(f)));
        if (!creerCatalogueDemo(f, &err))
            return echec(err);
    }

    QSqlDatabase db = QSqlDatabase::contains(AliasCatalogue)
        ? QSqlDatabase::database(AliasCatalogue, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), AliasCatalogue);
    if (!db.isValid())
        return echec(QStringLiteral("Le pilote SQLite de Qt est absent : le catalogue ne peut pas être ouvert."));
    db.setDatabaseName(f);
    ouvrirOptions(db);
    if (!db.open())
        return echec(QStringLiteral("Le catalogue « %1 » ne peut pas être ouvert : %2")
                         .arg(QDir::toNativeSeparators(f), db.lastError().text()));
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            db.close();
            return echec(QStringLiteral("Le fichier « %1 » n'est pas un catalogue lisible : %2")
                             .arg(QDir::toNativeSeparators(f), q.lastError().text()));
        }
    }
    reglerJournal(db);
    if (!completerSchema(db, &err)) {
        db.close();
        return echec(err);
    }
    etat().fichier = f;

    // Register the table password with the session. SQLite tables carry no
    // password, so nothing checks it here; it is kept for the session only and
    // never written to a log or shown.
    etat().secret = LireReglage(GroupeCatalogue, CleMotDePasse, MotDePasseParDefaut);
    etat().motDePasse = true;
    return true;
}

void Catalogue::Deconnecter()
{
    if (QSqlDatabase::contains(AliasCatalogue)) {
        QSqlDatabase db = QSqlDatabase::database(AliasCatalogue, false);
        db.close();
    }
    etat().fichier.clear();
    etat().motDePasse = false;
    etat().secret.clear();
}

bool Catalogue::estConnecte()
{
    return QSqlDatabase::contains(AliasCatalogue) && QSqlDatabase::database(AliasCatalogue, false).isOpen();
}

QSqlDatabase Catalogue::base()
{
    if (!QSqlDatabase::contains(AliasCatalogue))
        return QSqlDatabase();
    return QSqlDatabase::database(AliasCatalogue, false);
}

QString Catalogue::derniereErreur()
{
    if (etat().erreur.isEmpty() && !estConnecte())
        return QStringLiteral("Le catalogue « %1 » n'est pas ouvert.").arg(AliasCatalogue);
    return etat().erreur;
}

QString Catalogue::fichier()
{
    return etat().fichier;
}

bool Catalogue::motDePasseEnregistre()
{
    return etat().motDePasse;
}

QString Catalogue::motDePasseTables()
{
    return etat().motDePasse ? etat().secret : QString();
}

bool Catalogue::preparer(QSqlQuery &q, const QString &sql, QString *erreur)
{
    if (!estConnecte()) {
        if (erreur)
            *erreur = derniereErreur();
        return false;
    }
    q = QSqlQuery(base());
    if (!q.prepare(sql)) {
        if (erreur)
            *erreur = TexteErreurBase(q.lastError());
        return false;
    }
    return true;
}

bool Catalogue::executer(QSqlQuery &q, QString *erreur)
{
    if (!q.exec()) {
        if (erreur)
            *erreur = TexteErreurBase(q.lastError());
        return false;
    }
    return true;
}

QStringList Catalogue::tables()
{
    QStringList l;
    if (!estConnecte())
        return l;
    for (const QString &t : base().tables(QSql::Tables))
        if (t.compare(TableSchema, Qt::CaseInsensitive) != 0 && !t.startsWith(QStringLiteral("sqlite_")))
            l << t;
    return l;
}

QString Catalogue::tableVerifiee(const QString &nom)
{
    for (const QString &t : tables())
        if (t.compare(nom.trimmed(), Qt::CaseInsensitive) == 0)
            return t;
    return QString();
}

QString Catalogue::champVerifie(const QString &table, const QString &champ)
{
    const QString t = tableVerifiee(table);
    if (t.isEmpty())
        return QString();
    const QSqlRecord r = base().record(t);
    for (int i = 0; i < r.count(); ++i)
        if (r.fieldName(i).compare(champ, Qt::CaseInsensitive) == 0)
            return r.fieldName(i);
    return QString();
}

QString Catalogue::identifiant(const QString &nom)
{
    QString n = nom;
    n.replace('"', QStringLiteral("\"\""));
    return '"' + n + '"';
}

bool Catalogue::creerCatalogueDemo(const QString &fichier, QString *erreur)
{
    const QString tmp = fichier + QStringLiteral(".creation-%1").arg(QCoreApplication::applicationPid());
    QFile::remove(tmp);
    const QString nomConnexion = QStringLiteral("TavoCreationCatalogue");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomConnexion);
        db.setDatabaseName(tmp);
        if (!db.open()) {
            if (erreur)
                *erreur = QStringLiteral("Le catalogue « %1 » ne peut pas être créé : %2")
                              .arg(QDir::toNativeSeparators(fichier), db.lastError().text());
        } else {
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("CREATE TABLE \"%1\" (Unite VARCHAR(60) PRIMARY KEY)").arg(TableSchema));
            if (!ok && erreur)
                *erreur = q.lastError().text();
            if (ok)
                ok = completerSchema(db, erreur);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(nomConnexion);
    if (ok) {
        // Another program may have created it meanwhile: keep the first one.
        if (QFileInfo::exists(fichier))
            QFile::remove(tmp);
        else if (!QFile::rename(tmp, fichier)) {
            QFile::remove(tmp);
            if (erreur)
                *erreur = QStringLiteral("Le catalogue « %1 » ne peut pas être créé.").arg(QDir::toNativeSeparators(fichier));
            return false;
        }
    } else {
        QFile::remove(tmp);
    }
    return ok;
}

bool Catalogue::completerSchema(QSqlDatabase &db, QString *erreur)
{
    const QStringList presentes = db.tables(QSql::Tables);
    if (!tableDans(presentes, TableSchema))
        return true; // a catalogue of the installation: never altered
    QSet<QString> faites;
    {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT Unite FROM \"%1\"").arg(TableSchema)))
            while (q.next())
                faites.insert(q.value(0).toString());
    }
    for (const UniteSchema &u : unitesSchema()) {
        if (faites.contains(u.nom))
            continue;
        if (!db.transaction()) {
            if (erreur)
                *erreur = db.lastError().text();
            return false;
        }
        bool ok;
        const bool dejaLa = std::any_of(u.tables.begin(), u.tables.end(),
                                        [&](const QString &t) { return tableDans(presentes, t); });
        if (dejaLa) {
            // Tables brought by the user: keep them as they are.
            QSqlQuery q(db);
            q.prepare(QStringLiteral("INSERT INTO \"%1\" (Unite) VALUES (?)").arg(TableSchema));
            q.addBindValue(u.nom);
            ok = q.exec();
        } else {
            ok = appliquerUnite(db, u, erreur);
        }
        if (!ok) {
            db.rollback();
            return false;
        }
        if (!db.commit()) {
            if (erreur)
                *erreur = db.lastError().text();
            return false;
        }
    }
    return true;
}

QString TexteErreurBase(const QSqlError &e)
{
    QString t = e.databaseText();
    if (t.isEmpty())
        t = e.text();
    if (!e.driverText().isEmpty() && !t.contains(e.driverText()))
        t = e.driverText() + QStringLiteral(" : ") + t;
    return QStringLiteral("Erreur de la base de données : %1").arg(t.trimmed());
}

QStringList TablesParametres()
{
    return {QStringLiteral("PPOUTREL"), QStringLiteral("PENTBET"), QStringLiteral("PENTPOL"),
            QStringLiteral("PENTAUT"), QStringLiteral("PPOUTRE"), QStringLiteral("PPRELINT"),
            QStringLiteral("PTRANSP"), QStringLiteral("PTAXES"), QStringLiteral("PSOCIETE")};
}

bool LireLigneParametre(const QString &table, const QString &champ, const QString &valeur, QSqlRecord &ligne,
                        QString *erreur)
{
    ligne = QSqlRecord();
    if (!tableDans(TablesParametres(), table)) {
        if (erreur)
            *erreur = QStringLiteral("« %1 » n'est pas une table de paramètres.").arg(table);
        return false;
    }
    if (!Catalogue::estConnecte()) {
        if (erreur)
            *erreur = Catalogue::derniereErreur();
        return false;
    }
    const QString t = Catalogue::tableVerifiee(table);
    if (t.isEmpty()) {
        if (erreur)
            *erreur = QStringLiteral("La table « %1 » est absente du catalogue.").arg(table);
        return false;
    }
    const QString c = Catalogue::champVerifie(t, champ);
    if (c.isEmpty()) {
        if (erreur)
            *erreur = QStringLiteral("Le champ « %1 » est absent de la table « %2 ».").arg(champ, t);
        return false;
    }
    QSqlQuery q;
    if (!Catalogue::preparer(q,
                             QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                                 .arg(Catalogue::identifiant(t), Catalogue::identifiant(c)),
                             erreur))
        return false;
    q.addBindValue(valeur);
    if (!Catalogue::executer(q, erreur))
        return false;
    if (q.next())
        ligne = q.record();
    return true;
}

double NombreDe(const QSqlRecord &ligne, const QString &champ)
{
    const int i = ligne.indexOf(champ);
    if (i < 0 || ligne.isNull(i))
        return 0;
    bool ok = false;
    const double v = ligne.value(i).toDouble(&ok);
    return ok ? v : 0;
}

QString TexteDe(const QSqlRecord &ligne, const QString &champ)
{
    const int i = ligne.indexOf(champ);
    if (i < 0 || ligne.isNull(i))
        return QString();
    return ligne.value(i).toString();
}

} // namespace tavo
