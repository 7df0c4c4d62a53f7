#include "Catalogue.h"

#include "DossierConfig.h"
#include "Formatage.h"
#include "MoteurConfig.h"
#include "ReglagesOutils.h"
#include "UConst.h"

#include <QCoreApplication>
#include <QDir>
#include <QDateTime>
#include <QDirIterator>
#include <QHash>
#include <QSet>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QUrl>

#include "Messages.h"

#include <libpq-fe.h>
#if TAVO_LECTURE_SQLITE_DIRECTE
#include <sqlite3.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/vfs.h>
#endif

#include <algorithm>
#include <optional>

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
    bool lectureSeule = false;
    QString secret;               // kept for the session only
    bool serveur = false;         // the alias names a PostgreSQL database
    QString nomServeur;           // "database (host:port)" for the messages
    bool perdue = false;          // the server stopped answering: reconnect before the next query
    bool retablir = false;        // the server could not be reached again: try at each use until it answers
    QString definition;           // server: a statement that changes the tables, run unprepared
    QHash<QString, QString> noms; // server: table and field names in lower case -> the server's spelling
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
                                           QRegularExpression::MultilineOption
                                               | QRegularExpression::CaseInsensitiveOption);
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

bool estServeur(const QSqlDatabase &db)
{
    return db.driverName() == QLatin1String("QPSQL");
}

// Words of the statements that are never names of the catalogue.
bool motSql(const QString &mot)
{
    static const QSet<QString> mots = {
        QStringLiteral("select"),  QStringLiteral("from"),     QStringLiteral("where"),     QStringLiteral("and"),
        QStringLiteral("or"),      QStringLiteral("not"),      QStringLiteral("null"),      QStringLiteral("order"),
        QStringLiteral("by"),      QStringLiteral("asc"),      QStringLiteral("desc"),      QStringLiteral("limit"),
        QStringLiteral("offset"),  QStringLiteral("distinct"), QStringLiteral("as"),        QStringLiteral("in"),
        QStringLiteral("is"),      QStringLiteral("set"),      QStringLiteral("values"),    QStringLiteral("into"),
        QStringLiteral("insert"),  QStringLiteral("update"),   QStringLiteral("delete"),    QStringLiteral("like"),
        QStringLiteral("between"), QStringLiteral("join"),     QStringLiteral("on"),        QStringLiteral("group"),
        QStringLiteral("having"),  QStringLiteral("case"),     QStringLiteral("when"),      QStringLiteral("then"),
        QStringLiteral("else"),    QStringLiteral("end"),      QStringLiteral("returning"), QStringLiteral("create"),
        QStringLiteral("table"),   QStringLiteral("drop"),     QStringLiteral("alter"),     QStringLiteral("exists"),
        QStringLiteral("if"),      QStringLiteral("union"),    QStringLiteral("all"),       QStringLiteral("left"),
        QStringLiteral("inner"),   QStringLiteral("outer"),    QStringLiteral("true"),      QStringLiteral("false"),
        QStringLiteral("primary"), QStringLiteral("key"),      QStringLiteral("default"),   QStringLiteral("with"),
        QStringLiteral("for"),     QStringLiteral("begin"),    QStringLiteral("commit"),    QStringLiteral("rollback")};
    return mots.contains(mot.toLower());
}

void chargerNoms(const QSqlDatabase &db)
{
    etat().noms.clear();
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT table_name, column_name FROM information_schema.columns "
                               "WHERE table_schema = current_schema()")))
        return;
    while (q.next()) {
        for (int i = 0; i < 2; ++i) {
            const QString n = q.value(i).toString();
            etat().noms.insert(n.toLower(), n);
        }
    }
}

// A statement as written for the embedded catalogue, where names are not
// case-sensitive, with every name of the catalogue written as the server stores
// it (quoted): "FROM Devis WHERE numerodevis = ?" reaches "Devis"."NumeroDevis".
// Texts between single quotes, function names and the words of SQL are left
// as they are.
QString nomsDuServeur(const QString &sql)
{
    const QHash<QString, QString> &noms = etat().noms;
    QString res;
    res.reserve(sql.size() + 16);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    QString motPrecedent;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == '\'') {
            qsizetype j = i + 1;
            while (j < n) {
                if (sql.at(j) == '\'') {
                    if (j + 1 < n && sql.at(j + 1) == '\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            res += sql.mid(i, j + 1 - i);
            i = j + 1;
        } else if (c == '"') {
            qsizetype j = sql.indexOf('"', i + 1);
            if (j < 0)
                j = n;
            const QString nom = sql.mid(i + 1, j - i - 1);
            const auto it = noms.constFind(nom.toLower());
            res += it != noms.constEnd() ? Catalogue::identifiant(it.value()) : sql.mid(i, j + 1 - i);
            i = j + 1;
        } else if (c.isLetter() || c == '_') {
            qsizetype j = i + 1;
            while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == '_'))
                ++j;
            const QString mot = sql.mid(i, j - i);
            qsizetype k = j;
            while (k < n && sql.at(k).isSpace())
                ++k;
            // "INSERT INTO T (…)", "ON T (…)": a table, not a function.
            const bool apresTable = motPrecedent.compare(QLatin1String("into"), Qt::CaseInsensitive) == 0
                || motPrecedent.compare(QLatin1String("on"), Qt::CaseInsensitive) == 0
                || motPrecedent.compare(QLatin1String("table"), Qt::CaseInsensitive) == 0;
            const bool fonction = k < n && sql.at(k) == '(' && !apresTable;
            motPrecedent = mot;
            const bool qualifie = i > 0 && sql.at(i - 1) == '.';
            const auto it = noms.constFind(mot.toLower());
            if (!fonction && !qualifie && it != noms.constEnd() && !motSql(mot))
                res += Catalogue::identifiant(it.value());
            else
                res += mot;
            i = j;
        } else if (c.isDigit()) {
            qsizetype j = i + 1;
            while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == '.' || sql.at(j) == '_'))
                ++j;
            res += sql.mid(i, j - i);
            i = j;
        } else {
            res += c;
            ++i;
        }
    }
    return res;
}

// The program's connection to the server is lost (server stopped, network cut,
// connection ended by the server).
bool connexionServeurPerdue()
{
    if (!etat().serveur || !QSqlDatabase::contains(AliasCatalogue))
        return false;
    const QSqlDatabase db = QSqlDatabase::database(AliasCatalogue, false);
    if (!db.isOpen() || !db.driver())
        return true;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || !Catalogue::estConnexionServeur(h))
        return false;
    PGconn *c = *static_cast<PGconn *const *>(h.constData());
    return !c || PQstatus(c) == CONNECTION_BAD;
}

// A server that stopped answering earlier in the session: the program kept
// running; the next use of the catalogue opens the connection again (and
// again, until the server answers).
void retablirServeur()
{
    if (etat().retablir || (etat().serveur && (etat().perdue || connexionServeurPerdue())))
        Catalogue::ConnecterCatalogue();
}

bool appliquerUnite(QSqlDatabase &db, const UniteSchema &u, QString *erreur)
{
    QSqlQuery q(db);
    const bool serveur = estServeur(db);
    if (serveur)
        chargerNoms(db);
    for (const QString &instr : instructions(u.sql)) {
        const bool ok = q.exec(Catalogue::adapterInstruction(instr, db));
        if (ok && serveur && instr.trimmed().startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive))
            chargerNoms(db); // the next statements name the new table as the server stores it
        if (!ok) {
            if (erreur)
                *erreur = QStringLiteral("Création du catalogue (%1) : %2").arg(u.nom, TexteErreurBase(q.lastError()));
            return false;
        }
    }
    q.prepare(QStringLiteral("INSERT INTO \"%1\" (Unite) VALUES (?)").arg(TableSchema));
    q.addBindValue(u.nom);
    if (!q.exec()) {
        if (erreur)
            *erreur = QStringLiteral("Création du catalogue (%1) : %2").arg(u.nom, TexteErreurBase(q.lastError()));
        return false;
    }
    return true;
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

// A server's five-character state code (SQLSTATE); SQLite's codes are numbers
// of at most four digits.
QString etatSql(const QSqlError &e)
{
    const QString c = e.nativeErrorCode().trimmed();
    return c.size() == 5 ? c.toUpper() : QString();
}

int codeDe(const QSqlError &e)
{
    if (!etatSql(e).isEmpty())
        return -1;
    bool ok = false;
    const int c = e.nativeErrorCode().toInt(&ok);
    return ok ? c : -1;
}

QString texteDe(const QSqlError &e)
{
    QString t = e.databaseText();
    if (t.isEmpty())
        t = e.text();
    if (!e.driverText().isEmpty() && !t.contains(e.driverText()))
        t = e.driverText() + QStringLiteral(" : ") + t;
    return t.trimmed();
}

// The cause of a failed opening, as a sentence to follow "n'est pas un
// catalogue lisible : ".
QString causeOuverture(const QSqlError &e)
{
    return TexteCauseBase(codeDe(e), texteDe(e));
}

// A missing catalogue, or an empty file left by an interrupted copy or
// creation, is rebuilt (in the default folder only).
bool aRecreer(const QString &f)
{
    const QFileInfo i(f);
    return !i.exists() || (i.isFile() && i.size() == 0);
}

// Writable for this user, and not marked read-only for everyone: an office
// that removes every write bit of its price base means it to be read only,
// whoever opens it.
bool ecrivable(const QFileInfo &i)
{
    const QFile::Permissions ecriture = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return i.isWritable() && (i.permissions() & ecriture);
}

bool processusVivant(qint64 pid)
{
#ifdef Q_OS_LINUX
    return QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
#else
    Q_UNUSED(pid);
    return true;
#endif
}

// Files of a first creation that a killed program left behind
// ("catalogue.sqlite.creation-<pid>" and its journals). A creation still
// running (its program alive, or a file younger than an hour where that
// cannot be told) is left alone.
void nettoyerCreationsAbandonnees(const QString &dossier)
{
    const QString prefixe = Catalogue::NomFichier() + QStringLiteral(".creation-");
    const QFileInfoList restes = QDir(dossier).entryInfoList({prefixe + '*'}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &r : restes) {
        const QString suite = r.fileName().mid(prefixe.size());
        qsizetype n = 0;
        while (n < suite.size() && suite.at(n).isDigit())
            ++n;
        bool ok = false;
        const qint64 pid = suite.left(n).toLongLong(&ok);
        if (ok && pid == QCoreApplication::applicationPid())
            continue;
        const bool vieux = r.lastModified().secsTo(QDateTime::currentDateTime()) > 3600;
        if (!ok || !processusVivant(pid) || vieux)
            QFile::remove(r.absoluteFilePath());
    }
}

// Opens the catalogue file and reads its list of tables; the cause in French
// when it cannot. `immuable`: a read-only catalogue whose folder does not let
// SQLite keep its shared-memory file beside it is read as it stands.
bool ouvrirBase(QSqlDatabase &db, const QString &f, bool lectureSeule, bool immuable, QString &cause)
{
    db.close();
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000");
    if (lectureSeule)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    if (immuable) {
        options += QStringLiteral(";QSQLITE_OPEN_URI");
        QUrl url = QUrl::fromLocalFile(f);
        url.setQuery(QStringLiteral("immutable=1"));
        db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    } else {
        db.setDatabaseName(f);
    }
    db.setConnectOptions(options);
    if (!db.open()) {
        cause = causeOuverture(db.lastError());
        return false;
    }
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        cause = causeOuverture(q.lastError());
        q = QSqlQuery();
        db.close();
        return false;
    }
    return true;
}

// The server an alias names, as its parameters give it.
struct ParametresServeur {
    QString hote;
    int port = 0; // 0: the client library's default
    QString nomBase;
    QString utilisateur;
    QString ssl;
    QString description; // "« base » (serveur hôte, port p)" for the messages
};

// Reads and checks the parameters of a server alias; false with a French
// message naming what to correct.
bool lireParametresServeur(const MoteurConfig &moteur, const QString &alias, ParametresServeur &p, QString *erreur)
{
    const auto param = [&moteur, &alias](const char *cle) {
        return moteur.parametreAlias(alias, QString::fromLatin1(cle)).trimmed();
    };
    p.hote = param("SERVER NAME");
    const QString port = param("PORT");
    p.nomBase = param("DATABASE NAME");
    p.utilisateur = param("USER NAME");
    p.ssl = param("SSL MODE");
    const auto refus = [erreur](const QString &m) {
        if (erreur)
            *erreur = m;
        return false;
    };
    if (p.nomBase.isEmpty())
        return refus(QStringLiteral("L'alias « %1 » désigne un serveur PostgreSQL mais ne donne pas sa base : ajoutez "
                                    "la ligne « DATABASE NAME= » suivie du nom de la base dans « %2 ».")
                         .arg(alias, QDir::toNativeSeparators(FichierMoteurLu())));
    p.port = 0;
    if (!port.isEmpty()) {
        bool ok = false;
        p.port = port.toInt(&ok);
        if (!ok || p.port <= 0 || p.port > 65535)
            return refus(QStringLiteral("Le port « %1 » de l'alias « %2 » n'est pas un numéro de port (1 à 65535).")
                             .arg(port, alias));
    }
    static const QStringList modesSsl
        = {QStringLiteral("disable"), QStringLiteral("allow"),     QStringLiteral("prefer"),
           QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
    if (!p.ssl.isEmpty() && !modesSsl.contains(p.ssl.toLower()))
        return refus(QStringLiteral("Le mode SSL « %1 » de l'alias « %2 » n'est pas connu (%3).")
                         .arg(p.ssl, alias, modesSsl.join(QStringLiteral(", "))));
    p.description = QStringLiteral("« %1 » (serveur %2%3)")
                        .arg(p.nomBase, p.hote.isEmpty() ? QStringLiteral("local") : p.hote,
                             p.port > 0 ? QStringLiteral(", port %1").arg(p.port) : QString());
    return true;
}

// Gives a server connection its parameters. The password is never in
// moteur.ini: the client library finds it as every PostgreSQL tool does
// (~/.pgpass, PGPASSFILE, PGPASSWORD).
void reglerConnexionServeur(QSqlDatabase &db, const ParametresServeur &p)
{
    db.setHostName(p.hote);
    db.setPort(p.port > 0 ? p.port : -1);
    db.setDatabaseName(p.nomBase);
    db.setUserName(p.utilisateur);
    db.setPassword(QString());
    QStringList options{QStringLiteral("connect_timeout=5"),
                        QStringLiteral("application_name=tavo-%1")
                            .arg(QCoreApplication::applicationName().isEmpty() ? QStringLiteral("outils")
                                                                               : QCoreApplication::applicationName())};
    options.last().remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_=-]")));
    if (!p.ssl.isEmpty())
        options << QStringLiteral("sslmode=") + p.ssl.toLower();
    db.setConnectOptions(options.join(';'));
}

QString TexteInjoignable(const QString &description, const QSqlError &e, const QString &utilisateur)
{
    return QStringLiteral("La base de données %1 n'est pas joignable : %2\nVérifiez que le serveur est "
                          "démarré, que ce poste peut le joindre et que l'utilisateur « %3 » y a accès "
                          "(mot de passe dans le fichier ~/.pgpass).")
        .arg(description, texteDe(e), utilisateur.isEmpty() ? QStringLiteral("du poste") : utilisateur);
}

// The alias names a database on a PostgreSQL server, shared by the
// workstations of an office.
bool connecterServeur(const MoteurConfig &moteur)
{
    ParametresServeur p;
    QString err;
    if (!lireParametresServeur(moteur, AliasCatalogue, p, &err))
        return echec(err);

    if (QSqlDatabase::contains(AliasCatalogue)
        && QSqlDatabase::database(AliasCatalogue, false).driverName() != QLatin1String("QPSQL"))
        QSqlDatabase::removeDatabase(AliasCatalogue);
    QSqlDatabase db = QSqlDatabase::contains(AliasCatalogue)
        ? QSqlDatabase::database(AliasCatalogue, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), AliasCatalogue);
    if (!db.isValid())
        return echec(QStringLiteral("Le pilote PostgreSQL de Qt est absent (paquet libqt6sql6-psql) : le catalogue "
                                    "« %1 » ne peut pas être ouvert.")
                         .arg(AliasCatalogue));
    reglerConnexionServeur(db, p);
    etat().nomServeur = p.description;
    if (!db.open()) {
        etat().retablir = true;
        return echec(TexteInjoignable(etat().nomServeur, db.lastError(), p.utilisateur));
    }
    if (!Catalogue::completerSchema(db, &err)) {
        db.close();
        return echec(err);
    }
    etat().serveur = true;
    etat().fichier.clear();
    etat().lectureSeule = false;
    etat().secret = LireReglage(GroupeCatalogue, CleMotDePasse, MotDePasseParDefaut);
    etat().motDePasse = true;
    return true;
}

// The catalogue's folder is on a network file system (NFS, SMB/CIFS).
bool surPartageReseau(const QString &dossier)
{
#ifdef Q_OS_LINUX
    struct statfs info {};
    if (statfs(QFile::encodeName(dossier).constData(), &info) != 0)
        return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0x6969UL:     // NFS
    case 0x517BUL:     // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
        return true;
    default:
        return false;
    }
#else
    Q_UNUSED(dossier);
    return false;
#endif
}

// Said once per program: several workstations writing one SQLite file through
// a network share may damage it.
void avertirPartageReseau(const QString &dossier)
{
    static bool dit = false;
    if (dit || !surPartageReseau(dossier))
        return;
    dit = true;
    MessageAvertissement(QStringLiteral("Le catalogue « %1 » est sur un partage réseau : ce n'est pas sûr quand "
                                        "plusieurs postes l'utilisent en même temps (le fichier peut être "
                                        "endommagé).\nPour plusieurs postes, placez le catalogue sur un serveur "
                                        "PostgreSQL (voir la section « Plusieurs postes » du fichier README).")
                             .arg(QDir::toNativeSeparators(dossier)));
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
    const QString fichierMoteur = FichierMoteurLu();
    const auto present = [&fichierMoteur] {
        const QFileInfo info(fichierMoteur);
        return info.exists() || info.isSymLink();
    };
    bool moteurPresent = present();
    // A first configuration is written under the configuration's lock, held
    // from this reading on: a configuration utility writing its aliases at the
    // same moment is never overwritten by the default alias.
    std::optional<VerrouMoteur> verrou;
    if (!moteurPresent) {
        verrou.emplace(fichierMoteur);
        if (!verrou->acquis())
            return echec(verrou->erreur());
        moteurPresent = present();
    }
    if (!moteur.charger(fichierMoteur, &err))
        return echec(err);

    if (!moteurPresent) {
        // First connection on this machine: the embedded default catalogue and
        // its alias. A configuration that exists is the user's: it is never
        // completed nor rewritten here.
        const QString dossier = DossierParDefaut();
        if (!QDir().mkpath(dossier))
            return echec(QStringLiteral("Le dossier du catalogue « %1 » ne peut pas être créé.")
                             .arg(QDir::toNativeSeparators(dossier)));
        nettoyerCreationsAbandonnees(dossier);
        const QString f = dossier + '/' + NomFichier();
        if (aRecreer(f) && !creerCatalogueDemo(f, &err))
            return echec(err);
        moteur.definirParametreAlias(AliasCatalogue, QStringLiteral("DEFAULT DRIVER"), QStringLiteral("PARADOX"));
        moteur.definirParametreAlias(AliasCatalogue, QStringLiteral("PATH"), QDir::toNativeSeparators(dossier));
        if (moteur.parametreDriver(QStringLiteral("PARADOX"), QStringLiteral("NET DIR")).isEmpty())
            moteur.definirParametreDriver(QStringLiteral("PARADOX"), QStringLiteral("NET DIR"),
                                          QDir::toNativeSeparators(DossierDonnees()));
        if (!moteur.enregistrer(fichierMoteur, &err))
            return echec(err);
    } else if (!moteur.aliasExiste(AliasCatalogue)) {
        return echec(QStringLiteral("La configuration du moteur de base de données « %1 » ne déclare pas l'alias "
                                    "« %2 » : le catalogue ne peut pas être ouvert.\n"
                                    "Ajoutez à ce fichier la section « [ALIAS %2] » avec les lignes "
                                    "« DEFAULT DRIVER=PARADOX » et « PATH= » suivi du dossier du catalogue (ou "
                                    "demandez-le à la personne qui a installé les outils) ; le fichier n'a pas été "
                                    "modifié.")
                         .arg(QDir::toNativeSeparators(fichierMoteur), AliasCatalogue));
    }

    const QString pilote = moteur.parametreAlias(AliasCatalogue, QStringLiteral("DEFAULT DRIVER"));
    if (pilote.compare(QStringLiteral("POSTGRESQL"), Qt::CaseInsensitive) == 0)
        return connecterServeur(moteur);
    if (QSqlDatabase::contains(AliasCatalogue)
        && QSqlDatabase::database(AliasCatalogue, false).driverName() != QLatin1String("QSQLITE"))
        QSqlDatabase::removeDatabase(AliasCatalogue);
    if (pilote.compare(QStringLiteral("PARADOX"), Qt::CaseInsensitive) != 0)
        return echec(QStringLiteral("Le pilote « %1 » de l'alias « %2 » n'est pas pris en charge.")
                         .arg(pilote.isEmpty() ? QStringLiteral("(aucun)") : pilote, AliasCatalogue));
    const QString dossier = QDir::fromNativeSeparators(moteur.parametreAlias(AliasCatalogue, QStringLiteral("PATH")));
    const bool parDefaut = !dossier.isEmpty() && memeDossier(dossier, DossierParDefaut());
    if (parDefaut)
        QDir().mkpath(dossier); // the default catalogue is rebuilt where it belongs
    if (dossier.isEmpty() || !QFileInfo(dossier).isDir())
        return echec(QStringLiteral("Le dossier du catalogue « %1 » (alias « %2 ») n'existe pas.")
                         .arg(QDir::toNativeSeparators(dossier), AliasCatalogue));
    const QString f = dossier + '/' + NomFichier();
    if (parDefaut)
        nettoyerCreationsAbandonnees(dossier);
    if (QFileInfo(f).isDir())
        return echec(QStringLiteral("Le catalogue « %1 » ne peut pas être ouvert : c'est un dossier, pas un fichier.\n"
                                    "Renommez ou déplacez ce dossier, ou corrigez le dossier de l'alias « %2 ».")
                         .arg(QDir::toNativeSeparators(f), AliasCatalogue));
    if (aRecreer(f)) {
        // The default catalogue is rebuilt when the user removed it (or an
        // interrupted copy left it empty); any other folder may be a share that
        // is not mounted: never create there.
        if (!parDefaut) {
            if (QFileInfo::exists(f))
                return echec(QStringLiteral("Le catalogue « %1 » est vide (0 octet) : ce n'est pas un catalogue "
                                            "utilisable.\nRemplacez-le par une copie de sauvegarde du catalogue.")
                                 .arg(QDir::toNativeSeparators(f)));
            return echec(QStringLiteral("Le catalogue « %1 » est introuvable.").arg(QDir::toNativeSeparators(f)));
        }
        if (!creerCatalogueDemo(f, &err))
            return echec(err);
    }
    const QFileInfo info(f);
    if (!info.isReadable())
        return echec(QStringLiteral("Le catalogue « %1 » ne peut pas être lu : vous n'avez pas le droit de lire ce "
                                    "fichier.\nDemandez ce droit à la personne qui gère le catalogue.")
                         .arg(QDir::toNativeSeparators(f)));

    // A catalogue shared read-only (file or folder) is how an office protects
    // its price base: the calculations only read, so it is opened read-only;
    // whatever tries to write is told so.
    const bool lectureSeule = !ecrivable(info) || !ecrivable(QFileInfo(dossier));

    QSqlDatabase db = QSqlDatabase::contains(AliasCatalogue)
        ? QSqlDatabase::database(AliasCatalogue, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), AliasCatalogue);
    if (!db.isValid())
        return echec(QStringLiteral("Le pilote SQLite de Qt est absent : le catalogue ne peut pas être ouvert."));
    QString cause;
    if (!ouvrirBase(db, f, lectureSeule, false, cause)
        && !(lectureSeule && ouvrirBase(db, f, lectureSeule, true, cause)))
        return echec(QStringLiteral("Le fichier « %1 » n'est pas un catalogue lisible : %2")
                         .arg(QDir::toNativeSeparators(f), cause));
    if (!lectureSeule) {
        reglerJournal(db);
        if (!completerSchema(db, &err)) {
            db.close();
            return echec(err);
        }
    }
    etat().fichier = f;
    etat().lectureSeule = lectureSeule;
    avertirPartageReseau(dossier);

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
    etat().lectureSeule = false;
    etat().motDePasse = false;
    etat().secret.clear();
    etat().serveur = false;
    etat().perdue = false;
    etat().retablir = false;
    etat().noms.clear();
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

bool Catalogue::lectureSeule()
{
    return estConnecte() && etat().lectureSeule;
}

bool Catalogue::motDePasseEnregistre()
{
    return etat().motDePasse;
}

QString Catalogue::motDePasseTables()
{
    return etat().motDePasse ? etat().secret : QString();
}

bool Catalogue::serveur()
{
    return estConnecte() && etat().serveur;
}

bool Catalogue::debuterEcriture(QString *erreur)
{
    if (!estConnecte()) {
        if (erreur)
            *erreur = derniereErreur();
        return false;
    }
    QSqlDatabase db = base();
    if (etat().serveur) {
        if (!db.transaction()) {
            if (erreur)
                *erreur = TexteErreurBase(db.lastError());
            return false;
        }
        QSqlQuery verrou(db);
        if (!verrou.exec(QStringLiteral("SELECT pg_advisory_xact_lock(815274)"))) {
            if (erreur)
                *erreur = TexteErreurBase(verrou.lastError());
            db.rollback();
            return false;
        }
        return true;
    }
    // Another program saving a long quote holds the lock: each try waits for
    // the connection's busy time, a few tries in all.
    QSqlQuery q(db);
    bool ok = false;
    for (int essai = 0; essai < 6; ++essai) {
        ok = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (ok || CauseErreurBase(q.lastError()) != CauseBase::Occupee)
            break;
    }
    if (!ok && erreur)
        *erreur = TexteErreurBase(q.lastError());
    return ok;
}

bool Catalogue::validerEcriture(QString *erreur)
{
    QSqlDatabase db = base();
    if (etat().serveur) {
        if (db.commit())
            return true;
        if (erreur)
            *erreur = TexteErreurBase(db.lastError());
        return false;
    }
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("COMMIT")))
        return true;
    if (erreur)
        *erreur = TexteErreurBase(q.lastError());
    return false;
}

void Catalogue::annulerEcriture()
{
    QSqlDatabase db = base();
    if (etat().serveur) {
        db.rollback();
        return;
    }
    QSqlQuery q(db);
    q.exec(QStringLiteral("ROLLBACK"));
}

sqlite3 *Catalogue::connexionSqlite()
{
#if TAVO_LECTURE_SQLITE_DIRECTE
    if (serveur() || !estConnecte())
        return nullptr;
    const QSqlDatabase db = base();
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    sqlite3 *connexion = *static_cast<sqlite3 *const *>(h.constData());
    // The library the driver runs on names itself as the one linked here
    // (asked once per connection).
    static sqlite3 *verifiee = nullptr;
    static bool memeBibliotheque = false;
    if (connexion && connexion != verifiee) {
        QSqlQuery q(db);
        memeBibliotheque = q.exec(QStringLiteral("SELECT sqlite_source_id()")) && q.next()
            && q.value(0).toString() == QString::fromLatin1(sqlite3_sourceid());
        verifiee = connexion;
    }
    return memeBibliotheque ? connexion : nullptr;
#else
    return nullptr;
#endif
}

bool Catalogue::estConnexionServeur(const QVariant &poignee)
{
    // The driver names the type by libpq's structure ("pg_conn*"), not by
    // its typedef.
    return qstrcmp(poignee.typeName(), "pg_conn*") == 0 || qstrcmp(poignee.typeName(), "PGconn*") == 0;
}

bool Catalogue::instructionPrete(const QString &sql, QString &instruction, QString *erreur)
{
    // A server that stopped answering earlier in the session: the program
    // kept running; its next query opens the connection again.
    if (etat().retablir || (etat().serveur && (etat().perdue || connexionServeurPerdue())))
        retablirServeur();
    if (!estConnecte()) {
        if (erreur)
            *erreur = derniereErreur();
        return false;
    }
    instruction = sql;
    if (etat().serveur) {
        if (etat().noms.isEmpty())
            chargerNoms(base());
        instruction = nomsDuServeur(sql);
    }
    return true;
}

bool Catalogue::preparer(QSqlQuery &q, const QString &sql, QString *erreur)
{
    // The query given back first: a connection opened again replaces the one
    // it was made on.
    if (etat().retablir || (etat().serveur && (etat().perdue || connexionServeurPerdue())))
        q = QSqlQuery();
    QString instruction;
    if (!instructionPrete(sql, instruction, erreur))
        return false;
    // The caller's reading settings (forward only, precision of numbers) are
    // kept: a search that walks thousands of rows once asks not to keep them.
    const bool avantSeulement = q.isForwardOnly();
    const QSql::NumericalPrecisionPolicy precision = q.numericalPrecisionPolicy();
    q = QSqlQuery(base());
    q.setForwardOnly(avantSeulement);
    q.setNumericalPrecisionPolicy(precision);
    etat().definition.clear();
    static const QRegularExpression ddl(QStringLiteral("^\\s*(CREATE|DROP|ALTER)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (etat().serveur && ddl.match(instruction).hasMatch()) {
        // The server prepares only queries and changes of rows: a change of
        // the tables runs as it is (it has no bound values).
        etat().definition = instruction;
        return true;
    }
    if (!q.prepare(instruction)) {
        if (connexionServeurPerdue() || CauseErreurBase(q.lastError()) == CauseBase::Injoignable)
            etat().perdue = true;
        if (erreur)
            *erreur = TexteErreurBase(q.lastError());
        return false;
    }
    return true;
}

bool Catalogue::executer(QSqlQuery &q, QString *erreur)
{
    if (etat().serveur && !etat().definition.isEmpty() && q.lastQuery().isEmpty()) {
        const QString instruction = etat().definition;
        etat().definition.clear();
        etat().noms.clear(); // names read again at the next statement
        if (!q.exec(instruction)) {
            if (connexionServeurPerdue())
                etat().perdue = true;
            if (erreur)
                *erreur = TexteErreurBase(q.lastError());
            return false;
        }
        return true;
    }
    if (!q.exec()) {
        if (connexionServeurPerdue() || CauseErreurBase(q.lastError()) == CauseBase::Injoignable)
            etat().perdue = true;
        if (erreur)
            *erreur = TexteErreurBase(q.lastError());
        return false;
    }
    return true;
}

QStringList Catalogue::tables()
{
    QStringList l;
    retablirServeur();
    if (!estConnecte())
        return l;
    QStringList brutes = base().tables(QSql::Tables);
    if (brutes.isEmpty() && etat().serveur && connexionServeurPerdue()) {
        // The server stopped since the last query: the list failed, not the catalogue.
        etat().perdue = true;
        retablirServeur();
        if (!estConnecte())
            return l;
        brutes = base().tables(QSql::Tables);
    }
    for (const QString &t : std::as_const(brutes))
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
        if (r.fieldName(i).compare(champ, Qt::CaseInsensitive) == 0
            && !(etat().serveur && r.fieldName(i) == ColonneOrdre()))
            return r.fieldName(i);
    return QString();
}

QStringList Catalogue::champs(const QString &table)
{
    QStringList l;
    const QString t = tableVerifiee(table);
    if (t.isEmpty())
        return l;
    const QSqlRecord r = base().record(t);
    for (int i = 0; i < r.count(); ++i)
        if (!(etat().serveur && r.fieldName(i) == ColonneOrdre()))
            l << r.fieldName(i);
    return l;
}

QList<QPair<QString, QString>> Catalogue::typesChamps(const QString &table, QString *erreur)
{
    QList<QPair<QString, QString>> types;
    const QString t = tableVerifiee(table);
    if (t.isEmpty()) {
        if (erreur)
            *erreur = estConnecte() ? QStringLiteral("La table « %1 » est absente du catalogue.").arg(table)
                                    : derniereErreur();
        return types;
    }
    QSqlQuery q;
    const QString sql = etat().serveur
        ? QStringLiteral(
            "SELECT column_name, upper(data_type), character_maximum_length FROM information_schema.columns "
            "WHERE table_schema = current_schema() AND table_name = ? ORDER BY ordinal_position")
        : QStringLiteral("SELECT name, type, NULL FROM pragma_table_info(?)");
    if (!preparer(q, sql, erreur))
        return types;
    q.addBindValue(t);
    if (!executer(q, erreur))
        return types;
    while (q.next()) {
        const QString nom = q.value(0).toString();
        if (etat().serveur && nom == ColonneOrdre())
            continue;
        QString type = q.value(1).toString();
        if (type == QLatin1String("CHARACTER VARYING"))
            type = q.value(2).isNull() ? QStringLiteral("VARCHAR")
                                       : QStringLiteral("VARCHAR(%1)").arg(q.value(2).toInt());
        types << qMakePair(nom, type);
    }
    return types;
}

QString Catalogue::RetourRang()
{
    return etat().serveur ? QStringLiteral(" RETURNING %1").arg(ColonneOrdre()) : QString();
}

qint64 Catalogue::rangInsere(QSqlQuery &q)
{
    if (etat().serveur)
        return q.next() ? q.value(0).toLongLong() : 0;
    return q.lastInsertId().toLongLong();
}

QString Catalogue::adapterInstruction(const QString &sql, const QSqlDatabase &db)
{
    if (!estServeur(db))
        return sql;
    static const QRegularExpression creation(QStringLiteral("^\\s*CREATE\\s+TABLE\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    // The tables keep the spelling of the scripts (the server would fold an
    // unquoted name to lower case).
    static const QRegularExpression nomTable(
        QStringLiteral("^(\\s*(?:CREATE\\s+TABLE|INSERT\\s+INTO)\\s+)([A-Za-z_][A-Za-z0-9_]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QString avecNom = sql;
    const auto m = nomTable.match(sql);
    if (m.hasMatch())
        avecNom = m.captured(1) + identifiant(m.captured(2)) + sql.mid(m.capturedEnd(2));
    // A search index that ends with the order number also lists, on the
    // server, the rows without one first and the rows of one number in the
    // order they were written, as the searches walk them ("ORDER BY Num_Ordre
    // NULLS FIRST, rowid"): the server then reads the candidates in the index
    // instead of sorting them all. SQLite's index gives that order by itself.
    static const QRegularExpression indexOrdre(
        QStringLiteral("^(\\s*CREATE\\s+INDEX\\b.*\"Num_Ordre\")\\s*\\)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    if (const auto i = indexOrdre.match(avecNom); i.hasMatch())
        avecNom = i.captured(1) + QStringLiteral(" NULLS FIRST, %1)").arg(ColonneOrdre());
    if (!creation.match(sql).hasMatch())
        return nomsDuServeur(avecNom);
    // The catalogue's types as the server names them; a table of the suite
    // also receives the hidden column that keeps its rows in the order they
    // were written (the order the programs walk a table in).
    QString s = avecNom;
    static const QRegularExpression dbl(QStringLiteral("\\bDOUBLE\\b(?!\\s+PRECISION)"),
                                        QRegularExpression::CaseInsensitiveOption);
    s.replace(dbl, QStringLiteral("DOUBLE PRECISION"));
    // A table keyed by an integer ("Num_Ordre" INTEGER PRIMARY KEY) keeps its
    // rows in key order in the embedded catalogue, whatever the order they were
    // written in: there the key is the row's own number. On the server the
    // hidden column is that key too, so that both walk such a table alike.
    static const QRegularExpression cleEntiere(
        QStringLiteral("(\"[^\"]+\"|\\b[A-Za-z_][A-Za-z0-9_]*)\\s+INTEGER\\s+PRIMARY\\s+KEY\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const auto cle = cleEntiere.match(s);
    const QString colonne = cle.hasMatch()
        ? QStringLiteral("%1 BIGINT GENERATED ALWAYS AS (%2) STORED").arg(ColonneOrdre(), cle.captured(1))
        : QStringLiteral("%1 BIGSERIAL").arg(ColonneOrdre());
    const qsizetype fin = s.lastIndexOf(')');
    if (fin > 0 && !s.contains(QStringLiteral("\"%1\"").arg(TableSchema)))
        s.insert(fin, QStringLiteral(",\n  ") + colonne);
    return s;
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
                              .arg(QDir::toNativeSeparators(fichier), TexteErreurBase(db.lastError()));
        } else {
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("CREATE TABLE \"%1\" (Unite VARCHAR(60) PRIMARY KEY)").arg(TableSchema));
            if (!ok && erreur)
                *erreur = QStringLiteral("Le catalogue « %1 » ne peut pas être créé : %2")
                              .arg(QDir::toNativeSeparators(fichier), TexteErreurBase(q.lastError()));
            if (ok)
                ok = completerSchema(db, erreur);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(nomConnexion);
    if (ok) {
        // Another program may have created it meanwhile: keep the first one
        // (an empty file is no catalogue: it is replaced).
        if (QFileInfo(fichier).isFile() && QFileInfo(fichier).size() == 0)
            QFile::remove(fichier);
        if (QFileInfo::exists(fichier))
            QFile::remove(tmp);
        else if (!QFile::rename(tmp, fichier)) {
            QFile::remove(tmp);
            if (erreur)
                *erreur = QStringLiteral("Le catalogue « %1 » ne peut pas être créé.")
                              .arg(QDir::toNativeSeparators(fichier));
            return false;
        }
    } else {
        QFile::remove(tmp);
    }
    return ok;
}

namespace {

// The build-up tables' search indexes that a server catalogue received before
// they listed the rows in the walks' order are made again, so that the
// searches read their candidates in the index instead of sorting them. Run in
// the completion's transaction; a failure (a role that may not change the
// tables) keeps the former index, with which the searches are only slower.
void mettreAJourIndexOrdre(QSqlDatabase &db)
{
    // The index statements of the schema units, with their index names (the
    // units are part of the program: read once).
    static const QList<QPair<QString, QString>> index = [] {
        static const QRegularExpression creationIndex(QStringLiteral("^\\s*CREATE\\s+INDEX\\s+\"([^\"]+)\""),
                                                      QRegularExpression::CaseInsensitiveOption);
        QList<QPair<QString, QString>> l;
        for (const UniteSchema &u : unitesSchema())
            for (const QString &instr : instructions(u.sql))
                if (const auto m = creationIndex.match(instr); m.hasMatch())
                    l.append({m.captured(1), instr});
        return l;
    }();
    bool nomsLus = false;
    for (const auto &[nom, instr] : index) {
        QSqlQuery q(db);
        q.prepare(
            QStringLiteral("SELECT indexdef FROM pg_indexes WHERE indexname = ? AND schemaname = current_schema()"));
        q.addBindValue(nom);
        if (!q.exec() || !q.next() || q.value(0).toString().contains(QLatin1String("NULLS FIRST")))
            continue;
        q.finish();
        if (!nomsLus) {
            chargerNoms(db); // the statement names its table as the server stores it
            nomsLus = true;
        }
        const QString adaptee = Catalogue::adapterInstruction(instr, db);
        if (!adaptee.contains(QLatin1String("NULLS FIRST")))
            continue;
        const bool refait = q.exec(QStringLiteral("SAVEPOINT index_ordre"))
            && q.exec(QStringLiteral("DROP INDEX %1").arg(Catalogue::identifiant(nom))) && q.exec(adaptee);
        q.exec(refait ? QStringLiteral("RELEASE SAVEPOINT index_ordre")
                      : QStringLiteral("ROLLBACK TO SAVEPOINT index_ordre"));
    }
    if (nomsLus)
        etat().noms.clear(); // read again for the catalogue's own connection
}

} // namespace

bool Catalogue::completerSchema(QSqlDatabase &db, QString *erreur)
{
    // On a server, several workstations may connect at once to a new or older
    // database: the whole completion is one transaction, and one program at a
    // time does it (the others then find it done).
    const bool serveur = estServeur(db);
    const auto echecBase = [&](const QSqlError &e) {
        if (erreur)
            *erreur = TexteErreurBase(e);
        if (serveur)
            db.rollback();
        return false;
    };
    if (serveur) {
        if (!db.transaction())
            return echecBase(db.lastError());
        QSqlQuery verrou(db);
        if (!verrou.exec(QStringLiteral("SELECT pg_advisory_xact_lock(815273)")))
            return echecBase(verrou.lastError());
    }
    const QStringList presentes = db.tables(QSql::Tables);
    if (!tableDans(presentes, TableSchema)) {
        // A catalogue of the installation: never altered. An empty database
        // on a server is the suite's own: it receives every table.
        if (!serveur)
            return true;
        if (!presentes.isEmpty())
            return db.commit() || echecBase(db.lastError());
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("CREATE TABLE \"%1\" (Unite VARCHAR(60) PRIMARY KEY)").arg(TableSchema)))
            return echecBase(q.lastError());
    }
    auto echecSchema = [&](const QSqlError &e) {
        if (erreur)
            *erreur = QStringLiteral("La table interne « %1 » du catalogue « %2 » est endommagée : %3")
                          .arg(TableSchema, QDir::toNativeSeparators(db.databaseName()), TexteErreurBase(e));
        db.rollback();
        return false;
    };
    QSet<QString> faites;
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT Unite FROM \"%1\"").arg(TableSchema)))
            return echecSchema(q.lastError());
        while (q.next())
            faites.insert(q.value(0).toString());
    }
    for (const UniteSchema &u : unitesSchema()) {
        if (faites.contains(u.nom))
            continue;
        if (!serveur && !db.transaction()) {
            if (erreur)
                *erreur = TexteErreurBase(db.lastError());
            return false;
        }
        bool ok;
        const bool dejaLa
            = std::any_of(u.tables.begin(), u.tables.end(), [&](const QString &t) { return tableDans(presentes, t); });
        if (dejaLa) {
            // Tables brought by the user: keep them as they are.
            QSqlQuery q(db);
            q.prepare(QStringLiteral("INSERT INTO \"%1\" (Unite) VALUES (?)").arg(TableSchema));
            q.addBindValue(u.nom);
            ok = q.exec();
            if (!ok)
                return echecSchema(q.lastError());
        } else {
            ok = appliquerUnite(db, u, erreur);
        }
        if (!ok) {
            db.rollback();
            return false;
        }
        if (!serveur && !db.commit()) {
            if (erreur)
                *erreur = TexteErreurBase(db.lastError());
            return false;
        }
    }
    if (serveur)
        mettreAJourIndexOrdre(db);
    if (serveur && !db.commit())
        return echecBase(db.lastError());
    return true;
}

Catalogue::OuvertureAlias Catalogue::OuvrirAlias(const QString &alias, const QString &nomConnexion, bool ecriture,
                                                 QString *description, QString *erreur)
{
    const auto refus = [erreur](OuvertureAlias r, const QString &m) {
        if (erreur)
            *erreur = m;
        return r;
    };
    MoteurConfig moteur;
    QString err;
    const QString fichierMoteur = FichierMoteurLu();
    if (!moteur.charger(fichierMoteur, &err))
        return refus(OuvertureAlias::BaseRefusee, err);
    QString nomAlias;
    for (const QString &a : moteur.aliases())
        if (a.compare(alias.trimmed(), Qt::CaseInsensitive) == 0)
            nomAlias = a;
    if (nomAlias.isEmpty())
        return refus(OuvertureAlias::AliasRefuse,
                     QStringLiteral("L'alias « %1 » n'est pas déclaré dans la configuration du moteur de base de "
                                    "données « %2 » (alias déclarés : %3).")
                         .arg(alias, QDir::toNativeSeparators(fichierMoteur),
                              moteur.aliases().isEmpty() ? QStringLiteral("aucun")
                                                         : moteur.aliases().join(QStringLiteral(", "))));
    if (QSqlDatabase::contains(nomConnexion))
        QSqlDatabase::removeDatabase(nomConnexion);
    const QString pilote = moteur.parametreAlias(nomAlias, QStringLiteral("DEFAULT DRIVER")).trimmed();
    if (pilote.compare(QStringLiteral("POSTGRESQL"), Qt::CaseInsensitive) == 0) {
        ParametresServeur p;
        if (!lireParametresServeur(moteur, nomAlias, p, &err))
            return refus(OuvertureAlias::AliasRefuse, err);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nomConnexion);
        if (!db.isValid())
            return refus(OuvertureAlias::BaseRefusee,
                         QStringLiteral("Le pilote PostgreSQL de Qt est absent (paquet libqt6sql6-psql) : l'alias "
                                        "« %1 » ne peut pas être ouvert.")
                             .arg(nomAlias));
        reglerConnexionServeur(db, p);
        if (description)
            *description = p.description;
        if (!db.open())
            return refus(OuvertureAlias::BaseRefusee, TexteInjoignable(p.description, db.lastError(), p.utilisateur));
        return OuvertureAlias::Ouverte;
    }
    if (pilote.compare(QStringLiteral("PARADOX"), Qt::CaseInsensitive) != 0)
        return refus(OuvertureAlias::AliasRefuse,
                     QStringLiteral("Le pilote « %1 » de l'alias « %2 » n'est pas pris en charge.")
                         .arg(pilote.isEmpty() ? QStringLiteral("(aucun)") : pilote, nomAlias));
    const QString dossier = QDir::fromNativeSeparators(moteur.parametreAlias(nomAlias, QStringLiteral("PATH")));
    const bool parDefaut = !dossier.isEmpty() && memeDossier(dossier, DossierParDefaut());
    if (parDefaut)
        QDir().mkpath(dossier);
    if (dossier.isEmpty() || !QFileInfo(dossier).isDir())
        return refus(OuvertureAlias::AliasRefuse,
                     QStringLiteral("Le dossier du catalogue « %1 » (alias « %2 ») "
                                    "n'existe pas.")
                         .arg(QDir::toNativeSeparators(dossier), nomAlias));
    const QString f = dossier + '/' + NomFichier();
    if (description)
        *description = QStringLiteral("« %1 »").arg(QDir::toNativeSeparators(f));
    if (QFileInfo(f).isDir())
        return refus(OuvertureAlias::BaseRefusee,
                     QStringLiteral("Le catalogue « %1 » ne peut pas être ouvert : c'est un dossier, pas un fichier.")
                         .arg(QDir::toNativeSeparators(f)));
    if (aRecreer(f)) {
        if (parDefaut) {
            nettoyerCreationsAbandonnees(dossier);
            if (!creerCatalogueDemo(f, &err))
                return refus(OuvertureAlias::BaseRefusee, err);
        } else if (!ecriture) {
            return refus(OuvertureAlias::BaseRefusee,
                         QFileInfo::exists(f)
                             ? QStringLiteral("Le catalogue « %1 » est vide (0 octet) : ce n'est pas un catalogue "
                                              "utilisable.")
                                   .arg(QDir::toNativeSeparators(f))
                             : QStringLiteral("Le catalogue « %1 » est introuvable.").arg(QDir::toNativeSeparators(f)));
        }
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomConnexion);
    if (!db.isValid())
        return refus(OuvertureAlias::BaseRefusee,
                     QStringLiteral("Le pilote SQLite de Qt est absent : le catalogue ne peut pas être ouvert."));
    QString cause;
    if (!ouvrirBase(db, f, !ecriture, false, cause) && !(!ecriture && ouvrirBase(db, f, true, true, cause)))
        return refus(OuvertureAlias::BaseRefusee,
                     QStringLiteral("Le fichier « %1 » n'est pas un catalogue lisible : %2")
                         .arg(QDir::toNativeSeparators(f), cause));
    if (ecriture)
        reglerJournal(db);
    return OuvertureAlias::Ouverte;
}

bool Catalogue::creerTableSuite(QSqlDatabase &db, const QString &table, QString *nom, QString *erreur)
{
    static const QRegularExpression creation(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+\"?([A-Za-z_][A-Za-z0-9_]*)"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression index(
        QStringLiteral("^(\\s*CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+(?:\"[^\"]*\"|[A-Za-z0-9_]+)\\s+ON\\s+)\"?"
                       "([A-Za-z_][A-Za-z0-9_]*)\"?"),
        QRegularExpression::CaseInsensitiveOption);
    if (erreur)
        erreur->clear();
    for (const UniteSchema &u : unitesSchema()) {
        if (!tableDans(u.tables, table))
            continue;
        QSqlQuery q(db);
        bool trouvee = false;
        for (const QString &instr : instructions(u.sql)) {
            QString sql;
            const auto c = creation.match(instr);
            const auto i = index.match(instr);
            if (c.hasMatch() && c.captured(1).compare(table, Qt::CaseInsensitive) == 0) {
                sql = adapterInstruction(instr, db);
                trouvee = true;
                if (nom)
                    *nom = c.captured(1);
            } else if (trouvee && i.hasMatch() && i.captured(2).compare(table, Qt::CaseInsensitive) == 0) {
                // The table named as it was created (the server keeps the case).
                sql = adapterInstruction(i.captured(1) + identifiant(i.captured(2)) + instr.mid(i.capturedEnd(0)), db);
            } else {
                continue;
            }
            if (!q.exec(sql)) {
                if (erreur)
                    *erreur = QStringLiteral("La table « %1 » ne peut pas être créée : %2")
                                  .arg(table, TexteErreurBase(q.lastError()));
                return false;
            }
        }
        if (trouvee)
            return true;
    }
    return false;
}

bool Catalogue::marquerCatalogueSuite(QSqlDatabase &db, QString *erreur)
{
    const QStringList presentes = db.tables(QSql::Tables);
    if (tableDans(presentes, TableSchema))
        return true;
    const auto echecBase = [&](const QSqlError &e) {
        if (erreur)
            *erreur = TexteErreurBase(e);
        db.rollback();
        return false;
    };
    if (!db.transaction())
        return echecBase(db.lastError());
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("CREATE TABLE \"%1\" (Unite VARCHAR(60) PRIMARY KEY)").arg(TableSchema)))
        return echecBase(q.lastError());
    for (const UniteSchema &u : unitesSchema()) {
        if (!std::any_of(u.tables.begin(), u.tables.end(), [&](const QString &t) { return tableDans(presentes, t); }))
            continue;
        q.prepare(QStringLiteral("INSERT INTO \"%1\" (Unite) VALUES (?)").arg(TableSchema));
        q.addBindValue(u.nom);
        if (!q.exec())
            return echecBase(q.lastError());
    }
    return db.commit() || echecBase(db.lastError());
}

QStringList Catalogue::tablesDe(const QSqlDatabase &db)
{
    QStringList l;
    for (const QString &t : db.tables(QSql::Tables))
        if (t.compare(TableSchema, Qt::CaseInsensitive) != 0 && !t.startsWith(QStringLiteral("sqlite_")))
            l << t;
    return l;
}

namespace {

CauseBase CauseEtatSql(const QString &etat)
{
    if (etat.startsWith(QLatin1String("08")) || etat == QLatin1String("57P01") || etat == QLatin1String("57P02")
        || etat == QLatin1String("57P03") || etat == QLatin1String("28000") || etat == QLatin1String("28P01")
        || etat == QLatin1String("3D000"))
        return CauseBase::Injoignable;
    if (etat.startsWith(QLatin1String("23")))
        return CauseBase::Contrainte;
    if (etat == QLatin1String("40001") || etat == QLatin1String("40P01") || etat == QLatin1String("55P03")
        || etat == QLatin1String("57014"))
        return CauseBase::Occupee;
    if (etat == QLatin1String("25006") || etat == QLatin1String("42501"))
        return CauseBase::LectureSeule;
    if (etat == QLatin1String("53100"))
        return CauseBase::DisquePlein;
    if (etat == QLatin1String("XX001") || etat == QLatin1String("XX002"))
        return CauseBase::Endommagee;
    if (etat.startsWith(QLatin1String("58")))
        return CauseBase::Disque;
    return CauseBase::Autre;
}

} // namespace

CauseBase CauseErreurBase(int codeNatif, const QString &texte)
{
    switch (codeNatif >= 0 ? (codeNatif & 0xFF) : -1) {
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return CauseBase::Occupee;
    case 8: // SQLITE_READONLY
        return CauseBase::LectureSeule;
    case 26: // SQLITE_NOTADB
        return CauseBase::PasUneBase;
    case 11: // SQLITE_CORRUPT
        return CauseBase::Endommagee;
    case 14: // SQLITE_CANTOPEN
    case 3:  // SQLITE_PERM
    case 23: // SQLITE_AUTH
        return CauseBase::Inaccessible;
    case 19: // SQLITE_CONSTRAINT
        return CauseBase::Contrainte;
    case 13: // SQLITE_FULL
        return CauseBase::DisquePlein;
    case 10: // SQLITE_IOERR
        return CauseBase::Disque;
    default:
        break;
    }
    // Drivers that give no code: the text tells.
    const QString t = texte.toLower();
    if (t.contains(QLatin1String("database is locked")) || t.contains(QLatin1String("database table is locked")))
        return CauseBase::Occupee;
    if (t.contains(QLatin1String("readonly database")) || t.contains(QLatin1String("read-only")))
        return CauseBase::LectureSeule;
    if (t.contains(QLatin1String("file is not a database")))
        return CauseBase::PasUneBase;
    if (t.contains(QLatin1String("malformed")))
        return CauseBase::Endommagee;
    if (t.contains(QLatin1String("unable to open database")))
        return CauseBase::Inaccessible;
    if (t.contains(QLatin1String("constraint failed")))
        return CauseBase::Contrainte;
    if (t.contains(QLatin1String("database or disk is full")))
        return CauseBase::DisquePlein;
    if (t.contains(QLatin1String("disk i/o error")))
        return CauseBase::Disque;
    // The PostgreSQL client's own texts when the server does not answer.
    if (t.contains(QLatin1String("server closed the connection"))
        || t.contains(QLatin1String("no connection to the server")) || t.contains(QLatin1String("could not connect"))
        || t.contains(QLatin1String("connection refused")) || t.contains(QLatin1String("terminating connection"))
        || t.contains(QLatin1String("connection to server")))
        return CauseBase::Injoignable;
    if (t.contains(QLatin1String("duplicate key value")))
        return CauseBase::Contrainte;
    return CauseBase::Autre;
}

namespace {

QString texteDeCause(CauseBase cause, const QString &texte)
{
    switch (cause) {
    case CauseBase::Occupee:
        return QStringLiteral("le catalogue est occupé par un autre programme (une importation ou une modification "
                              "en cours) et ne s'est pas libéré à temps. Attendez que ce programme ait fini, puis "
                              "recommencez.");
    case CauseBase::LectureSeule:
        return QStringLiteral(
            "le catalogue est en lecture seule (son fichier ou son dossier est protégé en écriture) : "
            "il ne peut pas être modifié. Demandez le droit d'y écrire à la personne qui gère le "
            "catalogue, ou faites la modification depuis un poste qui a ce droit.");
    case CauseBase::PasUneBase:
        return QStringLiteral("ce fichier n'est pas une base de données (il est endommagé, ou ce n'est pas le "
                              "catalogue). Remplacez-le par une copie de sauvegarde du catalogue.");
    case CauseBase::Endommagee:
        return QStringLiteral("le catalogue est endommagé. Remplacez-le par une copie de sauvegarde du catalogue.");
    case CauseBase::Inaccessible:
        return QStringLiteral("le fichier du catalogue ne peut pas être ouvert (il manque, vous n'avez pas le droit de "
                              "le lire, ou un dossier porte son nom). Vérifiez le dossier du catalogue et vos droits "
                              "d'accès.");
    case CauseBase::Contrainte: {
        static const QRegularExpression unique(QStringLiteral("UNIQUE constraint failed: ([^ ]+)"));
        const auto m = unique.match(texte);
        if (m.hasMatch() || texte.contains(QLatin1String("PRIMARY KEY")))
            return QStringLiteral("une ligne de la table a déjà cette valeur dans %1, qui doit être unique. "
                                  "Corrigez la valeur en double ou retirez la ligne déjà présente.")
                .arg(m.hasMatch() ? QStringLiteral("« %1 »").arg(Abreger(m.captured(1))) : QStringLiteral("sa clé"));
        static const QRegularExpression nonNul(QStringLiteral("NOT NULL constraint failed: ([^ ]+)"));
        const auto n = nonNul.match(texte);
        if (n.hasMatch())
            return QStringLiteral("le champ « %1 » doit être rempli. Donnez-lui une valeur.")
                .arg(Abreger(n.captured(1)));
        return QStringLiteral("la table refuse cet enregistrement (%1). Corrigez la valeur refusée.")
            .arg(Abreger(texte, 120));
    }
    case CauseBase::Injoignable:
        return QStringLiteral("le serveur de la base de données ne répond pas (serveur arrêté, réseau coupé ou accès "
                              "refusé). Vérifiez que le serveur est démarré et que ce poste peut le joindre, puis "
                              "recommencez.");
    case CauseBase::DisquePlein:
        return QStringLiteral("le disque du catalogue est plein. Libérez de la place, puis recommencez.");
    case CauseBase::Disque:
        return QStringLiteral("le disque n'a pas pu lire ou écrire le catalogue (disque ou partage réseau en défaut). "
                              "Vérifiez le disque ou la connexion au partage, puis recommencez.");
    case CauseBase::Autre:
        break;
    }
    return texte.trimmed();
}

} // namespace

QString TexteCauseBase(int codeNatif, const QString &texte)
{
    return texteDeCause(CauseErreurBase(codeNatif, texte), texte);
}

QString TexteErreurBase(const QSqlError &e)
{
    const QString t = texteDe(e);
    const CauseBase cause = connexionServeurPerdue() ? CauseBase::Injoignable : CauseErreurBase(e);
    if (cause == CauseBase::Injoignable)
        return QStringLiteral(
                   "La base de données %1 n'est pas joignable : le serveur ne répond pas (serveur arrêté, "
                   "réseau coupé ou accès refusé).\nVérifiez que le serveur est démarré et que ce poste peut "
                   "le joindre, puis recommencez : rien n'a été enregistré à moitié.")
            .arg(etat().nomServeur.isEmpty() ? QStringLiteral("« %1 »").arg(AliasCatalogue) : etat().nomServeur);
    return QStringLiteral("Erreur de la base de données : %1").arg(texteDeCause(cause, t));
}

CauseBase CauseErreurBase(const QSqlError &e)
{
    const QString etat = etatSql(e);
    if (!etat.isEmpty()) {
        const CauseBase c = CauseEtatSql(etat);
        if (c != CauseBase::Autre)
            return c;
    }
    return CauseErreurBase(codeDe(e), texteDe(e));
}

QString Catalogue::MessageLectureSeule()
{
    return QStringLiteral("Le catalogue « %1 » est en lecture seule (son fichier ou son dossier est protégé en "
                          "écriture) : il ne peut pas être modifié.\nDemandez le droit d'y écrire à la personne qui "
                          "gère le catalogue, ou faites la modification depuis un poste qui a ce droit.")
        .arg(QDir::toNativeSeparators(etat().fichier));
}

QStringList TablesParametres()
{
    return {QStringLiteral("PPOUTREL"), QStringLiteral("PENTBET"), QStringLiteral("PENTPOL"),
            QStringLiteral("PENTAUT"),  QStringLiteral("PPOUTRE"), QStringLiteral("PPRELINT"),
            QStringLiteral("PTRANSP"),  QStringLiteral("PTAXES"),  QStringLiteral("PSOCIETE")};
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
    retablirServeur();
    if (!Catalogue::estConnecte()) {
        if (erreur)
            *erreur = Catalogue::derniereErreur();
        return false;
    }
    const QString t = Catalogue::tableVerifiee(table);
    if (t.isEmpty()) {
        if (erreur)
            *erreur = Catalogue::estConnecte() ? QStringLiteral("La table « %1 » est absente du catalogue.").arg(table)
                                               : Catalogue::derniereErreur();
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
                             QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY rowid")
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
