#include "Catalogue.h"

#include "DossierConfig.h"
#include "Formatage.h"
#include "MoteurConfig.h"
#include "ReglagesOutils.h"
#include "UConst.h"

#include <QCoreApplication>
#include <QDir>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDirIterator>
#include <QHash>
#include <QSet>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlResult>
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
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#ifdef Q_OS_UNIX
#include <sys/socket.h>
#endif

namespace tavo {

namespace {

const QString TableSchema = QStringLiteral("TavoSchema");
// The catalogue's own bookkeeping beside TavoSchema: its schema version and
// the history of its prices. Neither is a table of the catalogue's content:
// the lists, the copy and the import leave them out.
const QString TableVersion = QStringLiteral("TavoVersion");
const QString TableHistorique = QStringLiteral("HistoriquePrix");

bool tableInterne(const QString &t)
{
    return t.compare(TableSchema, Qt::CaseInsensitive) == 0 || t.compare(TableVersion, Qt::CaseInsensitive) == 0
        || t.compare(TableHistorique, Qt::CaseInsensitive) == 0 || t.startsWith(QLatin1String("sqlite_"));
}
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
    int version = -1;             // schema version of the catalogue open (-1: not one the suite made)
    bool ecritureOuverte = false; // a save's transaction (debuterEcriture) is open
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
    AttenteBornee attente(db);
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

int versionDe(const QSqlDatabase &db, const QStringList &presentes);

// The schema version of the catalogue just opened, for the writers' check.
void lireVersionOuverte(const QSqlDatabase &db)
{
    AttenteBornee attente(db);
    etat().version = versionDe(db, db.tables(QSql::Tables));
}

// A statement that writes (rows or tables).
bool instructionEcrit(const QString &sql)
{
    static const QRegularExpression ecriture(
        QStringLiteral("^\\s*(INSERT|UPDATE|DELETE|REPLACE|CREATE|DROP|ALTER|TRUNCATE|COPY)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return ecriture.match(sql).hasMatch();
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

// A server connection cut by the program's bounded wait.
struct Gel {
    QString serveur;
    int secondes = 0;
};

// The driver's own words, kept as a detail after the French sentence (for
// the person who manages the database).
QString avecDetail(const QString &phrase, const QString &texte)
{
    const QString t = texte.trimmed();
    if (t.isEmpty())
        return phrase;
    return phrase + QStringLiteral("\nDétail : ") + Abreger(t, 300);
}

// The watch over the program's waits on servers: one thread that cuts the
// connection of a statement left without answer beyond its bound (the
// socket is shut down, never closed: the client library then sees a server
// that went away, and says so to the waiting statement).
class Guetteur {
public:
    static Guetteur &instance()
    {
        static Guetteur g;
        return g;
    }
    quint64 armer(int socket, int millisecondes, const QString &serveur, int secondes)
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_gel = Gel();
        const quint64 jeton = ++m_suivant;
        const auto echeance = std::chrono::steady_clock::now() + std::chrono::milliseconds(millisecondes);
        m_gardes[jeton] = Garde{socket, echeance, serveur, secondes, false, true};
        // The watch wakes at its nearest bound anyway: woken only for a nearer one.
        if (echeance < m_prochaine)
            m_cv.notify_all();
        return jeton;
    }
    void desarmer(quint64 jeton)
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_gardes.erase(jeton);
    }
    // A wait of a walk over many rows, started again for the next row or
    // put aside while the program works between two rows.
    void reporter(quint64 jeton, int millisecondes)
    {
        std::lock_guard<std::mutex> l(m_mutex);
        const auto it = m_gardes.find(jeton);
        if (it == m_gardes.end())
            return;
        m_gel = Gel();
        it->second.echeance = std::chrono::steady_clock::now() + std::chrono::milliseconds(millisecondes);
        it->second.active = true;
        if (it->second.echeance < m_prochaine)
            m_cv.notify_all();
    }
    void suspendre(quint64 jeton)
    {
        std::lock_guard<std::mutex> l(m_mutex);
        const auto it = m_gardes.find(jeton);
        if (it != m_gardes.end())
            it->second.active = false;
    }
    Gel gel()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_gel;
    }

private:
    struct Garde {
        int socket = -1;
        std::chrono::steady_clock::time_point echeance;
        QString serveur;
        int secondes = 0;
        bool coupee = false;
        bool active = true;
    };
    Guetteur() : m_fil([this] { veiller(); }) {}
    ~Guetteur()
    {
        {
            std::lock_guard<std::mutex> l(m_mutex);
            m_fin = true;
        }
        m_cv.notify_all();
        m_fil.join();
    }
    void veiller()
    {
        std::unique_lock<std::mutex> l(m_mutex);
        while (!m_fin) {
            const auto maintenant = std::chrono::steady_clock::now();
            auto prochaine = std::chrono::steady_clock::time_point::max();
            for (auto &[jeton, g] : m_gardes) {
                if (g.coupee || !g.active)
                    continue;
                if (g.echeance <= maintenant) {
#ifdef Q_OS_UNIX
                    ::shutdown(g.socket, SHUT_RDWR);
#endif
                    g.coupee = true;
                    m_gel = Gel{g.serveur, g.secondes};
                } else {
                    prochaine = std::min(prochaine, g.echeance);
                }
            }
            m_prochaine = prochaine;
            if (prochaine == std::chrono::steady_clock::time_point::max())
                m_cv.wait(l);
            else
                m_cv.wait_until(l, prochaine);
        }
    }
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::map<quint64, Garde> m_gardes;
    quint64 m_suivant = 0;
    bool m_fin = false;
    Gel m_gel;
    std::chrono::steady_clock::time_point m_prochaine = std::chrono::steady_clock::time_point::min();
    std::thread m_fil;
};

QString texteGel(const Gel &g)
{
    return QStringLiteral("Le serveur %1 ne répond pas : il n'a pas répondu en %2 s (serveur bloqué ou surchargé, "
                          "réseau coupé).\nVérifiez que le serveur fonctionne et que ce poste peut le joindre, puis "
                          "recommencez : rien n'a été enregistré à moitié.")
        .arg(g.serveur)
        .arg(g.secondes);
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
    QString ssl;               // libpq's sslmode, lower case ("SSL MODE=")
    QString autorite;          // the certificate authority's file, absolute ("SSL CA=")
    QString description;       // "« base » (serveur hôte, port p)" for the messages
    QString serveur;           // "« hôte » (port p, base « base »)" for a server that does not answer
    int delaiConnexion = 10;   // seconds a connection may take ("CONNECT TIMEOUT=")
    int delaiInstruction = 60; // seconds a statement may take ("STATEMENT TIMEOUT=")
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
    p.ssl = param("SSL MODE").toLower();
    const QString autorite = param("SSL CA");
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
    // Bounded waits: a server that does not answer (stopped, frozen, cut off)
    // is reported instead of being waited on for ever.
    const auto delai = [&](const char *cle, int defaut, int mini, int maxi, int &valeur) {
        const QString texte = param(cle);
        valeur = defaut;
        if (texte.isEmpty())
            return true;
        bool ok = false;
        valeur = texte.toInt(&ok);
        if (ok && valeur >= mini && valeur <= maxi)
            return true;
        return refus(QStringLiteral("Le délai « %1=%2 » de l'alias « %3 » n'est pas un nombre de secondes de %4 à %5 "
                                    "(dans « %6 »).")
                         .arg(QString::fromLatin1(cle), texte, alias)
                         .arg(mini)
                         .arg(maxi)
                         .arg(QDir::toNativeSeparators(FichierMoteurLu())));
    };
    if (!delai("CONNECT TIMEOUT", 10, 2, 3600, p.delaiConnexion)
        || !delai("STATEMENT TIMEOUT", 60, 1, 86400, p.delaiInstruction))
        return false;
    static const QStringList modesSsl
        = {QStringLiteral("disable"), QStringLiteral("allow"),     QStringLiteral("prefer"),
           QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
    if (!p.ssl.isEmpty() && !modesSsl.contains(p.ssl))
        return refus(QStringLiteral("Le mode SSL « %1 » de l'alias « %2 » n'est pas connu (%3).")
                         .arg(param("SSL MODE"), alias, modesSsl.join(QStringLiteral(", "))));
    // The authority that signed the server's certificate: a path relative to
    // the configuration's folder, so that an office ships the two together.
    // Named but absent, it is said here: the client library would otherwise
    // fall back on the user's own file, or on no check at all.
    p.autorite.clear();
    if (!autorite.isEmpty()) {
        const QString dossier = QFileInfo(FichierMoteurLu()).absolutePath();
        const QString chemin
            = QDir::cleanPath(QDir(dossier).absoluteFilePath(QDir::fromNativeSeparators(autorite).replace(
                QRegularExpression(QStringLiteral("^~(?=/|$)")), QDir::homePath())));
        const QFileInfo fi(chemin);
        QString raison;
        if (!fi.exists())
            raison = QStringLiteral("n'existe pas");
        else if (!fi.isFile())
            raison = QStringLiteral("n'est pas un fichier");
        else if (!fi.isReadable())
            raison = QStringLiteral("ne peut pas être lu (vous n'avez pas le droit de le lire)");
        else if (chemin.contains(QLatin1Char(';')))
            raison = QStringLiteral("porte un « ; » dans son chemin, que le pilote PostgreSQL ne sait pas transmettre");
        if (!raison.isEmpty())
            return refus(
                QStringLiteral("Le fichier de l'autorité de certification « %1 » (ligne « SSL CA= » de l'alias "
                               "« %2 » dans « %3 ») %4 : la connexion chiffrée au serveur ne peut pas être "
                               "vérifiée.\nCorrigez ce chemin, ou copiez à cet endroit le certificat de "
                               "l'autorité que vous a remis la personne qui gère le serveur.")
                    .arg(QDir::toNativeSeparators(chemin), alias, QDir::toNativeSeparators(FichierMoteurLu()), raison));
        p.autorite = chemin;
        // An authority given is meant to be checked: without a mode, the
        // server's certificate and its name both are.
        if (p.ssl.isEmpty())
            p.ssl = QStringLiteral("verify-full");
    }
    p.description = QStringLiteral("« %1 » (serveur %2%3)")
                        .arg(p.nomBase, p.hote.isEmpty() ? QStringLiteral("local") : p.hote,
                             p.port > 0 ? QStringLiteral(", port %1").arg(p.port) : QString());
    p.serveur = QStringLiteral("« %1 » (%2base « %3 »)")
                    .arg(p.hote.isEmpty() ? QStringLiteral("local") : p.hote,
                         p.port > 0 ? QStringLiteral("port %1, ").arg(p.port) : QString(), p.nomBase);
    return true;
}

// The server driver's own notes, in English, on a connection already lost
// ("Unable to free statement…", "QPSQLDriver::rollbackTransaction: Database
// not open"): the catalogue layer has said what happened in French, so they
// do not reach the user on top of it. Every other message goes on as before.
QtMessageHandler &gestionnairePrecedent()
{
    static QtMessageHandler g = nullptr;
    return g;
}

void filtrerNotesDuPilote(QtMsgType type, const QMessageLogContext &contexte, const QString &message)
{
    static const QStringList notes = {QStringLiteral("Unable to free statement"), QStringLiteral("QPSQLDriver::"),
                                      QStringLiteral("QPSQLResult::")};
    if (type == QtWarningMsg
        && std::any_of(notes.cbegin(), notes.cend(), [&](const QString &n) { return message.startsWith(n); }))
        return;
    if (gestionnairePrecedent())
        gestionnairePrecedent()(type, contexte, message);
}

void installerFiltreDuPilote()
{
    static bool installe = false;
    if (installe)
        return;
    installe = true;
    gestionnairePrecedent() = qInstallMessageHandler(filtrerNotesDuPilote);
}

// The bound of each server connection of the program, by connection name.
struct BorneConnexion {
    QString serveur;
    int secondes = 60;
};
QHash<QString, BorneConnexion> &bornes()
{
    static QHash<QString, BorneConnexion> b;
    return b;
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
    QStringList options{QStringLiteral("application_name=tavo-%1")
                            .arg(QCoreApplication::applicationName().isEmpty() ? QStringLiteral("outils")
                                                                               : QCoreApplication::applicationName())};
    options.last().remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_=-]")));
    // The connection's wait is the client library's; a statement's is the
    // server's own (statement_timeout) and, for a server that cannot even
    // count (frozen), the program's bounded wait. Keepalives tell a network
    // cut on an idle connection.
    options << QStringLiteral("connect_timeout=%1").arg(p.delaiConnexion)
            << QStringLiteral("options='-c statement_timeout=%1'").arg(qint64(p.delaiInstruction) * 1000)
            << QStringLiteral("keepalives=1") << QStringLiteral("keepalives_idle=30")
            << QStringLiteral("keepalives_interval=10") << QStringLiteral("keepalives_count=3");
    bornes().insert(db.connectionName(), BorneConnexion{p.serveur, p.delaiInstruction});
    installerFiltreDuPilote();
    if (!p.ssl.isEmpty())
        options << QStringLiteral("sslmode=") + p.ssl;
    // Quoted as the client library reads a value: blanks and quotes of a
    // folder name kept.
    if (!p.autorite.isEmpty())
        options << QStringLiteral("sslrootcert='%1'")
                       .arg(QString(p.autorite)
                                .replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
                                .replace(QLatin1Char('\''), QStringLiteral("\\'")));
    db.setConnectOptions(options.join(';'));
}

// A connection to a server, its wait bounded by the alias's connection time.
// `delaiEcoule`: it failed for not having come within that time.
bool ouvrirServeur(QSqlDatabase &db, const ParametresServeur &p, bool &delaiEcoule)
{
    QElapsedTimer t;
    t.start();
    const bool ok = db.open();
    // The client library's message is in the user's language: the time it
    // took tells a server that did not answer.
    delaiEcoule = !ok && t.elapsed() >= qint64(p.delaiConnexion) * 1000 - 250;
    return ok;
}

// A connection the encryption's checks refused, from the client library's
// words (English, or French in a French session): the server's certificate
// made for another name, signed by another authority, or no authority to
// check it with. Empty for any other failure.
QString texteRefusChiffrement(const ParametresServeur &p, const QString &t)
{
    const QString nomServeur = p.hote.isEmpty() ? QStringLiteral("local") : p.hote;
    const QString ligneMoteur = QDir::toNativeSeparators(FichierMoteurLu());
    // server certificate for "a" (and 2 other names) does not match host name "b"
    // le certificat serveur pour « a » ne correspond pas au nom d'hôte « b »
    static const QRegularExpression nom(
        QStringLiteral("(?:server certificate for|certificat serveur pour)\\s*[\"«]\\s*([^\"»]*?)\\s*[\"»]"
                       ".*?(?:does not match host name|ne correspond pas au nom d'hôte)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    if (const auto m = nom.match(t); m.hasMatch())
        return QStringLiteral("Le certificat du serveur (établi pour « %1 ») ne correspond pas au nom « %2 » sous "
                              "lequel ce poste le joint : la connexion est refusée, car rien ne garantit que ce "
                              "serveur soit celui de l'agence.\nDonnez à la ligne « SERVER NAME= » de l'alias dans "
                              "« %3 » le nom que porte le certificat, ou demandez à la personne qui gère le serveur "
                              "un certificat établi pour ce nom.")
            .arg(m.captured(1), nomServeur, ligneMoteur);
    if (t.contains(QLatin1String("certificate verify failed"), Qt::CaseInsensitive))
        return QStringLiteral("Le certificat du serveur « %1 » n'est pas signé par l'autorité de certification %2 (ou "
                              "il n'est plus valable) : la connexion est refusée, car rien ne garantit que ce serveur "
                              "soit celui de l'agence.\nVérifiez la ligne « SSL CA= » de l'alias dans « %3 » : elle "
                              "doit nommer le certificat de l'autorité qui a signé celui du serveur.")
            .arg(nomServeur,
                 p.autorite.isEmpty() ? QStringLiteral("connue de ce poste (~/.postgresql/root.crt)")
                                      : QStringLiteral("« %1 »").arg(QDir::toNativeSeparators(p.autorite)),
                 ligneMoteur);
    // root certificate file "…" does not exist / le fichier de certificat racine « … » n'existe pas
    static const QRegularExpression racine(
        QStringLiteral("(?:root certificate file|certificat racine)\\s*[\"«]\\s*([^\"»]*?)\\s*[\"»]"),
        QRegularExpression::CaseInsensitiveOption);
    if (const auto m = racine.match(t); m.hasMatch())
        return QStringLiteral("Le mode SSL « %1 » de l'alias vérifie le certificat du serveur « %2 », mais le fichier "
                              "de l'autorité de certification « %3 » n'existe pas ou ne peut pas être lu.\nAjoutez à "
                              "l'alias dans « %4 » la ligne « SSL CA= » suivie du chemin du certificat de l'autorité "
                              "que vous a remis la personne qui gère le serveur.")
            .arg(p.ssl, nomServeur, QDir::toNativeSeparators(m.captured(1)), ligneMoteur);
    if (t.contains(QLatin1String("does not support SSL"), Qt::CaseInsensitive)
        || t.contains(QLatin1String("ne supporte pas SSL"), Qt::CaseInsensitive))
        return QStringLiteral("Le serveur %1 n'accepte pas les connexions chiffrées, que l'alias exige (mode SSL "
                              "« %2 » dans « %3 »).\nDemandez à la personne qui gère le serveur d'y activer le "
                              "chiffrement (ssl = on), ou changez ce mode.")
            .arg(p.serveur, p.ssl, ligneMoteur);
    return QString();
}

QString TexteInjoignable(const ParametresServeur &p, const QSqlError &e, bool delaiEcoule)
{
    const QString t = texteDe(e);
    if (delaiEcoule || t.contains(QLatin1String("timeout expired"), Qt::CaseInsensitive))
        return avecDetail(QStringLiteral("Le serveur %1 ne répond pas : la connexion n'a pas abouti en %2 s (serveur "
                                         "bloqué ou surchargé, réseau coupé).\nVérifiez que le serveur fonctionne et "
                                         "que ce poste peut le joindre, puis recommencez.")
                              .arg(p.serveur)
                              .arg(p.delaiConnexion),
                          t);
    if (const QString tls = texteRefusChiffrement(p, t); !tls.isEmpty())
        return avecDetail(tls, t);
    QString cause = QStringLiteral("le serveur ne répond pas ou refuse la connexion");
    const QString etat = etatSql(e);
    if (etat == QLatin1String("28P01") || etat == QLatin1String("28000")
        || t.contains(QLatin1String("password authentication failed"), Qt::CaseInsensitive)
        || t.contains(QLatin1String("no password supplied"), Qt::CaseInsensitive))
        cause = QStringLiteral("le serveur refuse l'utilisateur ou son mot de passe");
    else if (etat == QLatin1String("3D000") || t.contains(QLatin1String("does not exist")))
        cause = QStringLiteral("le serveur n'a pas cette base de données (ou cet utilisateur)");
    else if (t.contains(QLatin1String("Connection refused"), Qt::CaseInsensitive))
        cause = QStringLiteral("aucun serveur n'écoute à cette adresse (serveur arrêté, mauvais port)");
    else if (t.contains(QLatin1String("could not translate host name"), Qt::CaseInsensitive))
        cause = QStringLiteral("le nom du serveur est inconnu de ce poste");
    return avecDetail(
        QStringLiteral("La base de données %1 n'est pas joignable : %2.\nVérifiez que le serveur est "
                       "démarré, que ce poste peut le joindre et que l'utilisateur « %3 » y a accès "
                       "(mot de passe dans le fichier ~/.pgpass).")
            .arg(p.description, cause, p.utilisateur.isEmpty() ? QStringLiteral("du poste") : p.utilisateur),
        t);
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
#ifdef Q_OS_WIN
        // The Qt built for Windows comes without its PostgreSQL driver yet.
        return echec(QStringLiteral("Le pilote PostgreSQL de Qt n'est pas livré avec les Outils TAVO pour Windows : "
                                    "le catalogue « %1 » sur un serveur ne peut pas être ouvert de ce poste. "
                                    "Nommez dans l'alias un dossier de ce poste (catalogue SQLite).")
                         .arg(AliasCatalogue));
#else
        return echec(QStringLiteral("Le pilote PostgreSQL de Qt est absent (paquet libqt6sql6-psql) : le catalogue "
                                    "« %1 » ne peut pas être ouvert.")
                         .arg(AliasCatalogue));
#endif
    reglerConnexionServeur(db, p);
    etat().nomServeur = p.description;
    bool delaiEcoule = false;
    if (!ouvrirServeur(db, p, delaiEcoule)) {
        etat().retablir = true;
        return echec(TexteInjoignable(p, db.lastError(), delaiEcoule));
    }
    bool complet;
    {
        AttenteBornee attente(db);
        complet = Catalogue::completerSchema(db, &err);
    }
    if (!complet) {
        db.close();
        return echec(err);
    }
    lireVersionOuverte(db);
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
    lireVersionOuverte(db);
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
    etat().version = -1;
    etat().ecritureOuverte = false;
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

int Catalogue::versionCatalogue()
{
    return estConnecte() ? etat().version : -1;
}

QString Catalogue::MessageVersion()
{
    const int version = versionCatalogue();
    if (version < 0 || version == VersionSchema())
        return QString();
    const QString quoi = etat().serveur
        ? QStringLiteral("Le catalogue %1").arg(etat().nomServeur)
        : QStringLiteral("Le catalogue « %1 »").arg(QDir::toNativeSeparators(etat().fichier));
    const QString constat
        = QStringLiteral("%1 est à la version %2 de son schéma, et les outils de ce poste attendent la version %3 : "
                         "ce poste peut le lire, mais il n'y écrit rien.\n")
              .arg(quoi)
              .arg(version)
              .arg(VersionSchema());
    if (version < VersionSchema())
        return constat
            + (etat().serveur ? QStringLiteral("Faites mettre à jour le serveur avec preparer-serveur.sh (section « "
                                               "Plusieurs postes » du README), puis recommencez.")
                              : QStringLiteral("Ouvrez-le une fois en écriture avec les outils de ce poste pour le "
                                               "mettre à jour, puis recommencez."));
    return constat
        + QStringLiteral("Installez sur ce poste la version des outils qui a préparé ce catalogue (schéma %1), puis "
                         "recommencez.")
              .arg(version);
}

bool Catalogue::debuterEcriture(QString *erreur)
{
    if (!estConnecte()) {
        if (erreur)
            *erreur = derniereErreur();
        return false;
    }
    QSqlDatabase db = base();
    AttenteBornee attente(db);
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
        etat().ecritureOuverte = true;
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
    etat().ecritureOuverte = ok;
    return ok;
}

bool Catalogue::validerEcriture(QString *erreur)
{
    // A catalogue of another schema version keeps nothing: a save's
    // statements may run (a quote priced and dropped is only read), its end
    // is refused.
    if (const QString refus = MessageVersion(); etat().ecritureOuverte && !refus.isEmpty()) {
        annulerEcriture();
        if (erreur)
            *erreur = refus;
        return false;
    }
    etat().ecritureOuverte = false;
    QSqlDatabase db = base();
    AttenteBornee attente(db);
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
    etat().ecritureOuverte = false;
    QSqlDatabase db = base();
    AttenteBornee attente(db);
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

bool Catalogue::connexionPerdue(const QSqlDatabase &db)
{
    if (!estServeur(db))
        return false;
    if (!db.isOpen() || !db.driver())
        return true;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || !estConnexionServeur(h))
        return false;
    PGconn *c = *static_cast<PGconn *const *>(h.constData());
    return !c || PQstatus(c) == CONNECTION_BAD;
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
    // A statement that writes outside a save's transaction is refused at
    // once; within one, the save's end is (validerEcriture).
    if (!etat().ecritureOuverte && instructionEcrit(sql)) {
        if (const QString refus = MessageVersion(); !refus.isEmpty()) {
            if (erreur)
                *erreur = refus;
            return false;
        }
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
    bool prete;
    {
        AttenteBornee attente(base());
        prete = q.prepare(instruction);
    }
    if (!prete) {
        if (connexionServeurPerdue() || CauseErreurBase(q.lastError()) == CauseBase::Injoignable)
            etat().perdue = true;
        if (erreur)
            *erreur = TexteErreurRequete(q);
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
        bool fait;
        {
            AttenteBornee attente(base());
            fait = q.exec(instruction);
        }
        if (!fait) {
            if (connexionServeurPerdue())
                etat().perdue = true;
            if (erreur)
                *erreur = TexteErreurRequete(q);
            return false;
        }
        return true;
    }
    bool fait;
    {
        AttenteBornee attente(base());
        fait = q.exec();
    }
    if (!fait) {
        if (connexionServeurPerdue() || CauseErreurBase(q.lastError()) == CauseBase::Injoignable)
            etat().perdue = true;
        if (erreur)
            *erreur = TexteErreurRequete(q);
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
    const auto lire = [] {
        AttenteBornee attente(base());
        return base().tables(QSql::Tables);
    };
    QStringList brutes = lire();
    if (brutes.isEmpty() && etat().serveur && connexionServeurPerdue()) {
        // The server stopped since the last query: the list failed, not the catalogue.
        etat().perdue = true;
        retablirServeur();
        if (!estConnecte())
            return l;
        brutes = lire();
    }
    for (const QString &t : std::as_const(brutes))
        if (!tableInterne(t))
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
    AttenteBornee attente(base());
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
    AttenteBornee attente(base());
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

// --- Schema version and price history ---------------------------------------

// The schema version of a catalogue: the one its table TavoVersion records;
// 1 for a catalogue the suite made before it recorded one; -1 for a database
// the suite did not make (an installation's own tables), which is never
// checked.
int versionDe(const QSqlDatabase &db, const QStringList &presentes)
{
    if (!tableDans(presentes, TableSchema))
        return -1;
    if (!tableDans(presentes, TableVersion))
        return 1;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT max(\"Version\") FROM \"%1\"").arg(TableVersion)) || !q.next() || q.isNull(0))
        return 1;
    return q.value(0).toInt();
}

// The server's part of the schema (history of the prices kept by the server,
// schema version), the very script the server's preparation runs.
bool installerObjetsServeur(QSqlDatabase &db, QString *erreur)
{
    QFile f(QStringLiteral(":/catalogue-serveur/schema-serveur.sql"));
    const QByteArray script = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    PGconn *c
        = h.isValid() && Catalogue::estConnexionServeur(h) ? *static_cast<PGconn *const *>(h.constData()) : nullptr;
    if (script.isEmpty() || !c) {
        if (erreur)
            *erreur = QStringLiteral("Le schéma du serveur manque à ce programme : le catalogue ne peut pas être "
                                     "créé. Réinstallez les outils.");
        return false;
    }
    // Several statements with their functions' bodies: the client library
    // runs the script as it is, in the caller's transaction.
    AttenteBornee attente(db);
    PGresult *r = PQexec(c, script.constData());
    const ExecStatusType etatScript = PQresultStatus(r);
    const bool ok = etatScript == PGRES_COMMAND_OK || etatScript == PGRES_TUPLES_OK;
    if (!ok && erreur) {
        const char *code = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        const QSqlError e(QString(), QString::fromUtf8(PQresultErrorMessage(r)), QSqlError::StatementError,
                          QString::fromLatin1(code ? code : ""));
        *erreur
            = QStringLiteral("Le catalogue ne peut pas recevoir l'historique des prix : %1").arg(TexteErreurBase(e));
    }
    PQclear(r);
    return ok;
}

// The price tables and the field that names their product.
struct TablePrix {
    const char *table;
    const char *produit;
};
constexpr TablePrix TablesPrix[]
    = {{"PPOUTREL", "Type"}, {"PENTBET", "Designation"}, {"PENTPOL", "Designation"}, {"PENTAUT", "Designation"},
       {"PPOUTRE", "Type"},  {"PPRELINT", "Type"},       {"PTRANSP", "Designation"}, {"PTAXES", "Taxes"}};

// A price or a discount: "Prix", "Prix_Zone3", "Remise", "Taux".
bool champDePrix(const QString &champ)
{
    return champ.startsWith(QLatin1String("Prix"), Qt::CaseInsensitive)
        || champ.startsWith(QLatin1String("Remise"), Qt::CaseInsensitive)
        || champ.startsWith(QLatin1String("Taux"), Qt::CaseInsensitive);
}

QString litteral(const QString &texte)
{
    return '\'' + QString(texte).replace('\'', QStringLiteral("''")) + '\'';
}

// The embedded catalogue's history of the prices: the same table as the
// server's, filled by SQLite's own triggers (so a change made with another
// SQLite client is recorded too), one trigger per field and kind of change,
// made for the fields it lacks (a transport zone added later included). The
// embedded catalogue is one workstation's own: the role recorded is "local".
// Runs in the caller's transaction.
bool installerHistoriqueSqlite(QSqlDatabase &db, const QStringList &presentes, QString *erreur)
{
    QStringList instructionsAFaire;
    if (!tableDans(presentes, TableHistorique))
        instructionsAFaire
            << QStringLiteral("CREATE TABLE \"%1\" (\"NomTable\" VARCHAR(30) NOT NULL, \"Produit\" VARCHAR(100), "
                              "\"Champ\" VARCHAR(60) NOT NULL, \"AncienneValeur\" DOUBLE, \"NouvelleValeur\" DOUBLE, "
                              "\"Role\" VARCHAR(63) NOT NULL, \"DateHeure\" VARCHAR(19) NOT NULL)")
                   .arg(TableHistorique)
            << QStringLiteral("CREATE INDEX \"%1_Date\" ON \"%1\" (\"DateHeure\")").arg(TableHistorique);
    QSet<QString> existants;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'")))
        while (q.next())
            existants.insert(q.value(0).toString().toLower());
    for (const TablePrix &tp : TablesPrix) {
        QString table;
        for (const QString &t : presentes)
            if (t.compare(QLatin1String(tp.table), Qt::CaseInsensitive) == 0)
                table = t;
        if (table.isEmpty())
            continue;
        QStringList champs;
        q.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
        q.addBindValue(table);
        if (q.exec())
            while (q.next())
                champs << q.value(0).toString();
        const QString produit = champs.contains(QLatin1String(tp.produit))
            ? Catalogue::identifiant(QLatin1String(tp.produit))
            : QString();
        for (const QString &champ : std::as_const(champs)) {
            if (!champDePrix(champ))
                continue;
            const QString c = Catalogue::identifiant(champ);
            struct Sorte {
                const char *nom, *quand, *condition, *ligne, *avant, *apres;
            };
            static constexpr Sorte sortes[]
                = {{"maj", "UPDATE OF %1", "OLD.%1 IS NOT NEW.%1", "NEW", "OLD.%1", "NEW.%1"},
                   {"ajout", "INSERT", "NEW.%1 IS NOT NULL", "NEW", "NULL", "NEW.%1"},
                   {"retrait", "DELETE", "OLD.%1 IS NOT NULL", "OLD", "OLD.%1", "NULL"}};
            for (const Sorte &s : sortes) {
                const QString nom
                    = QStringLiteral("%1_%2_%3_%4").arg(TableHistorique, table, champ, QLatin1String(s.nom));
                if (existants.contains(nom.toLower()))
                    continue;
                const QString ligneProduit = produit.isEmpty()
                    ? QStringLiteral("NULL")
                    : QStringLiteral("substr(%1.%2, 1, 100)").arg(QLatin1String(s.ligne), produit);
                // The field's name where the kind of change names it.
                const auto avecChamp
                    = [&c](const char *modele) { return QString::fromLatin1(modele).replace(QStringLiteral("%1"), c); };
                instructionsAFaire << QStringLiteral(
                                          "CREATE TRIGGER %1 AFTER %2 ON %3 WHEN %4 BEGIN INSERT INTO \"%5\" "
                                          "(\"NomTable\", \"Produit\", \"Champ\", \"AncienneValeur\", "
                                          "\"NouvelleValeur\", \"Role\", \"DateHeure\") VALUES (")
                                          .arg(Catalogue::identifiant(nom), avecChamp(s.quand),
                                               Catalogue::identifiant(table), avecChamp(s.condition), TableHistorique)
                        + QStringList{litteral(table),
                                      ligneProduit,
                                      litteral(champ),
                                      avecChamp(s.avant),
                                      avecChamp(s.apres),
                                      QStringLiteral("'local'"),
                                      QStringLiteral("datetime('now', 'localtime')")}
                              .join(QStringLiteral(", "))
                        + QStringLiteral("); END");
            }
        }
    }
    for (const QString &instr : std::as_const(instructionsAFaire)) {
        if (!q.exec(instr)) {
            if (erreur)
                *erreur = QStringLiteral("Le catalogue « %1 » ne peut pas recevoir l'historique des prix : %2")
                              .arg(QDir::toNativeSeparators(db.databaseName()), TexteErreurBase(q.lastError()));
            return false;
        }
    }
    return true;
}

bool ecrireVersion(QSqlDatabase &db, const QStringList &presentes, QString *erreur)
{
    QSqlQuery q(db);
    const bool ok = (tableDans(presentes, TableVersion)
                     || q.exec(QStringLiteral("CREATE TABLE \"%1\" (\"Version\" INTEGER NOT NULL)").arg(TableVersion)))
        && q.exec(QStringLiteral("DELETE FROM \"%1\"").arg(TableVersion))
        && q.exec(QStringLiteral("INSERT INTO \"%1\" (\"Version\") VALUES (%2)")
                      .arg(TableVersion)
                      .arg(Catalogue::VersionSchema()));
    if (!ok && erreur)
        *erreur = TexteErreurBase(q.lastError());
    return ok;
}

// A catalogue becomes the suite's: its price history and its version.
bool installerSuiviCatalogue(QSqlDatabase &db, QString *erreur)
{
    if (estServeur(db))
        return installerObjetsServeur(db, erreur);
    const QStringList presentes = db.tables(QSql::Tables);
    return installerHistoriqueSqlite(db, presentes, erreur) && ecrireVersion(db, presentes, erreur);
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
    bool creation = false;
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
        creation = true;
    } else {
        // A server of another schema version is brought up to date by the
        // server's preparation (roles, rights and history in one transaction),
        // never by a workstation; a catalogue of a newer suite is left as it
        // is. Either is read as it stands, and nothing is written to it.
        const int version = versionDe(db, presentes);
        if (serveur && version != VersionSchema())
            return db.commit() || echecBase(db.lastError());
        if (!serveur && version > VersionSchema())
            return true;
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
    if (serveur && creation && !installerObjetsServeur(db, erreur)) {
        db.rollback();
        return false;
    }
    if (serveur && !db.commit())
        return echecBase(db.lastError());
    if (!serveur) {
        // Every connection makes the triggers of the price fields the
        // catalogue has gained (a transport zone added by the user).
        const QStringList tables = db.tables(QSql::Tables);
        QString err;
        bool ok = db.transaction();
        ok = ok && installerHistoriqueSqlite(db, tables, &err)
            && (versionDe(db, tables) == VersionSchema() || ecrireVersion(db, tables, &err));
        if (!ok || !db.commit()) {
            if (erreur)
                *erreur = err.isEmpty() ? TexteErreurBase(db.lastError()) : err;
            db.rollback();
            return false;
        }
    }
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
        bool delaiEcoule = false;
        if (!ouvrirServeur(db, p, delaiEcoule))
            return refus(OuvertureAlias::BaseRefusee, TexteInjoignable(p, db.lastError(), delaiEcoule));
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

bool Catalogue::marquerCatalogueSuite(QSqlDatabase &db, QString *erreur, bool transactionPropre)
{
    const QStringList presentes = db.tables(QSql::Tables);
    if (tableDans(presentes, TableSchema))
        return true;
    const auto echecBase = [&](const QSqlError &e) {
        if (erreur)
            *erreur = TexteErreurBase(e);
        if (transactionPropre)
            db.rollback();
        return false;
    };
    if (transactionPropre && !db.transaction())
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
    if (!installerSuiviCatalogue(db, erreur)) {
        if (transactionPropre)
            db.rollback();
        return false;
    }
    return !transactionPropre || db.commit() || echecBase(db.lastError());
}

QStringList Catalogue::tablesDe(const QSqlDatabase &db)
{
    QStringList l;
    for (const QString &t : db.tables(QSql::Tables))
        if (!tableInterne(t))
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
    if (etat == QLatin1String("25006"))
        return CauseBase::LectureSeule;
    if (etat == QLatin1String("42501"))
        return CauseBase::Droit;
    if (etat == QLatin1String("53300"))
        return CauseBase::Injoignable;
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
        || t.contains(QLatin1String("connection to server"))
        // The same in French (the client library speaks the user's language).
        || t.contains(QLatin1String("le serveur a fermé la connexion"))
        || t.contains(QLatin1String("pas de connexion au serveur"))
        || t.contains(QLatin1String("la connexion au serveur")) || t.contains(QLatin1String("connexion refusée")))
        return CauseBase::Injoignable;
    if (t.contains(QLatin1String("duplicate key value")))
        return CauseBase::Contrainte;
    return CauseBase::Autre;
}

namespace {

// What is known of the statement a database refused: its table, the field
// and value at fault, and the server's own words (state code, detail).
struct ContexteErreur {
    QString table;
    QString champ;
    QString valeur;
    QString etat;      // the server's state code (SQLSTATE), empty on SQLite
    QString cles;      // "\"NumeroDevis\"" from a duplicate key's detail
    int longueur = -1; // the width a value exceeded
    QString operation; // what the statement does, for a right the server refuses ("modifier")
};

// A right the server refuses: the table it names ("permission denied for
// table PPOUTREL") when the statement did not tell, and what the statement
// asked, as the sentence names it.
void completerDroit(ContexteErreur &c, const QString &instruction, const QString &texte)
{
    static const QRegularExpression objet(
        QStringLiteral("permission denied for (?:table|relation|sequence|view) \"?([^\"\\s]+)"));
    if (const auto m = objet.match(texte); m.hasMatch() && c.table.isEmpty())
        c.table = m.captured(1);
    if (!c.table.isEmpty() && etat().noms.contains(c.table.toLower()))
        c.table = etat().noms.value(c.table.toLower());
    static const QRegularExpression verbe(QStringLiteral("^\\s*([A-Za-z]+)"));
    const QString v = verbe.match(instruction).captured(1).toUpper();
    if (v == QLatin1String("SELECT"))
        c.operation = QStringLiteral("lire");
    else if (v == QLatin1String("CREATE") || v == QLatin1String("DROP") || v == QLatin1String("ALTER"))
        c.operation = QStringLiteral("changer la structure de");
    else if (!v.isEmpty())
        c.operation = QStringLiteral("modifier");
}

QString deLaTable(const ContexteErreur &c)
{
    return c.table.isEmpty() ? QString() : QStringLiteral(" de la table « %1 »").arg(c.table);
}

QString leChamp(const ContexteErreur &c, const QString &sinon)
{
    return c.champ.isEmpty() ? sinon : QStringLiteral("le champ « %1 »").arg(c.champ);
}

// A server's refusal by its state code, in French; empty for a code that is
// not one of these (the cause then speaks for it).
QString phraseEtatSql(const ContexteErreur &c)
{
    const QString &e = c.etat;
    if (e == QLatin1String("22001")) {
        QString l = QStringLiteral("la valeur%1 est trop longue pour %2%3")
                        .arg(c.valeur.isEmpty() ? QString() : QStringLiteral(" « %1 »").arg(Abreger(c.valeur)),
                             leChamp(c, QStringLiteral("son champ")), deLaTable(c));
        if (c.longueur > 0)
            l += QStringLiteral(" (au plus %1 caractères)").arg(c.longueur);
        return l + QStringLiteral(". Raccourcissez-la.");
    }
    if (e == QLatin1String("22003"))
        return QStringLiteral("un nombre dépasse les limites de %1%2. Corrigez la valeur.")
            .arg(leChamp(c, QStringLiteral("son champ")), deLaTable(c));
    if (e == QLatin1String("22P02") || e == QLatin1String("22007") || e == QLatin1String("22008"))
        return QStringLiteral("une valeur n'a pas la forme attendue par %1%2 (un nombre, une date…). Corrigez la "
                              "valeur.")
            .arg(leChamp(c, QStringLiteral("son champ")), deLaTable(c));
    if (e == QLatin1String("42P01"))
        return QStringLiteral("la table%1 n'existe pas dans la base de données.")
            .arg(c.table.isEmpty() ? QString() : QStringLiteral(" « %1 »").arg(c.table));
    if (e == QLatin1String("42703"))
        return QStringLiteral("un champ demandé n'existe pas%1.")
            .arg(c.table.isEmpty() ? QString() : QStringLiteral(" dans la table « %1 »").arg(c.table));
    if (e == QLatin1String("57014"))
        return QStringLiteral("le serveur a interrompu l'opération au bout du délai permis (réglage « STATEMENT "
                              "TIMEOUT= » de l'alias dans moteur.ini) : elle attendait peut-être la fin d'une "
                              "modification faite sur un autre poste, ou le serveur est très chargé. Recommencez "
                              "dans un moment, ou allongez ce délai.");
    if (e == QLatin1String("53300"))
        return QStringLiteral("le serveur refuse une connexion de plus (trop de connexions ouvertes). Fermez des "
                              "programmes de la suite sur les autres postes, puis recommencez.");
    if (e == QLatin1String("25006"))
        return QStringLiteral("le serveur n'accepte que la lecture (serveur de secours ou en lecture seule) : rien "
                              "ne peut y être modifié.");
    if (e == QLatin1String("53100"))
        return QStringLiteral("le disque du serveur est plein. Demandez à la personne qui gère le serveur de libérer "
                              "de la place.");
    return QString();
}

QString texteDeCause(CauseBase cause, const QString &texte, const ContexteErreur &c = {})
{
    if (const QString p = phraseEtatSql(c); !p.isEmpty())
        return p;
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
    case CauseBase::Droit: {
        // The server's rights: a workstation reads the catalogue and writes
        // its quotes; products and prices are the manager's.
        const QString utilisateur = Catalogue::base().userName();
        const QString qui = utilisateur.isEmpty() ? QStringLiteral("le poste")
                                                  : QStringLiteral("le poste (utilisateur « %1 »)").arg(utilisateur);
        if (c.operation.isEmpty())
            return QStringLiteral("vous n'avez pas le droit de faire cette opération sur la table%1 (le serveur la "
                                  "refuse à votre utilisateur). Demandez ce droit à la personne qui gère le serveur.")
                .arg(c.table.isEmpty() ? QString() : QStringLiteral(" « %1 »").arg(c.table));
        return QStringLiteral("%1 n'a pas le droit de %2 %3 : le serveur ne donne ce droit qu'au gérant du "
                              "catalogue. Faites cette opération avec l'utilisateur gérant, ou demandez ce droit à "
                              "la personne qui gère le serveur.")
            .arg(qui, c.operation,
                 c.table.isEmpty() ? QStringLiteral("ce catalogue") : QStringLiteral("la table « %1 »").arg(c.table));
    }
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
        // SQLite names the field ("UNIQUE constraint failed: T.F"); a server
        // gives the state code and, in its detail, the key's fields.
        static const QRegularExpression unique(QStringLiteral("UNIQUE constraint failed: ([^ ]+)"));
        const auto m = unique.match(texte);
        if (c.etat == QLatin1String("23505") || m.hasMatch() || texte.contains(QLatin1String("PRIMARY KEY"))) {
            QString ou = QStringLiteral("sa clé");
            if (m.hasMatch())
                ou = QStringLiteral("« %1 »").arg(Abreger(m.captured(1)));
            else if (!c.cles.isEmpty())
                ou = QStringLiteral("« %1 »").arg(Abreger(QString(c.cles).remove('"')));
            return QStringLiteral("une ligne%1 a déjà cette valeur dans %2, qui doit être unique. Corrigez la valeur "
                                  "en double ou retirez la ligne déjà présente.")
                .arg(c.table.isEmpty() ? QStringLiteral(" de la table") : deLaTable(c), ou);
        }
        static const QRegularExpression nonNul(QStringLiteral("NOT NULL constraint failed: ([^ ]+)"));
        const auto n = nonNul.match(texte);
        if (n.hasMatch())
            return QStringLiteral("le champ « %1 » doit être rempli. Donnez-lui une valeur.")
                .arg(Abreger(n.captured(1)));
        if (c.etat == QLatin1String("23502"))
            return QStringLiteral("%1%2 doit être rempli. Donnez-lui une valeur.")
                .arg(c.champ.isEmpty() ? QStringLiteral("un champ obligatoire")
                                       : QStringLiteral("le champ « %1 »").arg(c.champ),
                     deLaTable(c));
        return QStringLiteral("la table%1 refuse cet enregistrement (une valeur ne respecte pas ses règles). "
                              "Corrigez la valeur refusée.")
            .arg(c.table.isEmpty() ? QString() : QStringLiteral(" « %1 »").arg(c.table));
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
    return QStringLiteral("la base de données a refusé l'opération%1.")
        .arg(c.table.isEmpty() ? QString() : QStringLiteral(" sur la table « %1 »").arg(c.table));
}

QString texteErreurContexte(const QSqlError &e, const ContexteErreur &c)
{
    const QString t = texteDe(e);
    const CauseBase cause = connexionServeurPerdue() ? CauseBase::Injoignable : CauseErreurBase(e);
    if (cause == CauseBase::Injoignable) {
        if (const Gel g = Guetteur::instance().gel(); !g.serveur.isEmpty())
            return texteGel(g);
        return avecDetail(
            QStringLiteral("La base de données %1 n'est pas joignable : le serveur ne répond pas (serveur arrêté, "
                           "réseau coupé ou accès refusé).\nVérifiez que le serveur est démarré et que ce poste peut "
                           "le joindre, puis recommencez : rien n'a été enregistré à moitié.")
                .arg(etat().nomServeur.isEmpty() ? QStringLiteral("« %1 »").arg(AliasCatalogue) : etat().nomServeur),
            t);
    }
    const QString phrase = QStringLiteral("Erreur de la base de données : %1").arg(texteDeCause(cause, t, c));
    // The known causes of SQLite say all; the rest keep the driver's words.
    return c.etat.isEmpty() && cause != CauseBase::Autre ? phrase : avecDetail(phrase, t);
}

} // namespace

QString TexteCauseBase(int codeNatif, const QString &texte)
{
    const CauseBase cause = CauseErreurBase(codeNatif, texte);
    const QString p = texteDeCause(cause, texte);
    return cause == CauseBase::Autre ? avecDetail(p, texte) : p;
}

QString TexteErreurBase(const QSqlError &e)
{
    ContexteErreur c;
    c.etat = etatSql(e);
    static const QRegularExpression cles(QStringLiteral("\\(([^()]*)\\)=\\("));
    if (const auto m = cles.match(e.databaseText()); m.hasMatch())
        c.cles = m.captured(1);
    // Rows sent in bulk (COPY) are written into the table: the right refused
    // is the right to change it.
    if (c.etat == QLatin1String("42501"))
        completerDroit(c, e.driverText() == QLatin1String("COPY") ? e.driverText() : QString(), e.databaseText());
    return texteErreurContexte(e, c);
}

QString TexteErreurRequete(const QSqlQuery &q)
{
    const QSqlError e = q.lastError();
    ContexteErreur c;
    c.etat = etatSql(e);
    static const QRegularExpression cles(QStringLiteral("\\(([^()]*)\\)=\\("));
    if (const auto m = cles.match(e.databaseText()); m.hasMatch())
        c.cles = m.captured(1);
    // The table the statement writes or reads, and the fields its values go to.
    const QString sql = q.lastQuery();
    static const QRegularExpression table(
        QStringLiteral("\\b(?:INTO|UPDATE|FROM)\\s+(?:\"((?:[^\"]|\"\")+)\"|([A-Za-z_][A-Za-z0-9_]*))"),
        QRegularExpression::CaseInsensitiveOption);
    if (const auto m = table.match(sql); m.hasMatch())
        c.table = m.captured(1).isEmpty() ? m.captured(2)
                                          : m.captured(1).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    if (!c.table.isEmpty() && etat().noms.contains(c.table.toLower()))
        c.table = etat().noms.value(c.table.toLower());
    QStringList champs;
    static const QRegularExpression insertion(QStringLiteral("^\\s*INSERT\\s+INTO\\s+\\S+\\s*\\(([^)]*)\\)"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression affectation(QStringLiteral("(\"[^\"]+\"|[A-Za-z_][A-Za-z0-9_]*)\\s*=\\s*\\?"));
    if (const auto m = insertion.match(sql); m.hasMatch()) {
        for (const QString &n : m.captured(1).split(','))
            champs << n.trimmed().remove('"');
    } else {
        auto it = affectation.globalMatch(sql);
        while (it.hasNext())
            champs << it.next().captured(1).remove('"');
    }
    const QVariantList valeurs = q.boundValues();
    static const QRegularExpression largeur(QStringLiteral("\\((\\d+)\\)"));
    if (c.etat == QLatin1String("22001")) {
        if (const auto m = largeur.match(e.databaseText()); m.hasMatch())
            c.longueur = m.captured(1).toInt();
        for (int i = 0; i < valeurs.size() && i < champs.size(); ++i) {
            const QVariant &v = valeurs.at(i);
            if (v.typeId() == QMetaType::QString && c.longueur > 0 && v.toString().size() > c.longueur) {
                c.champ = champs.at(i);
                c.valeur = v.toString();
                break;
            }
        }
    }
    if (c.etat == QLatin1String("42501"))
        completerDroit(c, sql, e.databaseText());
    // A server names the field of a required value (and its table) itself.
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
    if (h.isValid() && (qstrcmp(h.typeName(), "pg_result*") == 0 || qstrcmp(h.typeName(), "PGresult*") == 0)) {
        const PGresult *r = *static_cast<PGresult *const *>(h.constData());
        if (r) {
            if (const char *t = PQresultErrorField(r, PG_DIAG_TABLE_NAME); t && *t)
                c.table = QString::fromUtf8(t);
            if (const char *f = PQresultErrorField(r, PG_DIAG_COLUMN_NAME); f && *f)
                c.champ = QString::fromUtf8(f);
        }
    }
    return texteErreurContexte(e, c);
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

AttenteBornee::AttenteBornee(const QSqlDatabase &db)
{
    if (db.driverName() != QLatin1String("QPSQL") || !db.isOpen() || !db.driver())
        return;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || !Catalogue::estConnexionServeur(h))
        return;
    PGconn *c = *static_cast<PGconn *const *>(h.constData());
    if (!c || PQstatus(c) != CONNECTION_OK)
        return;
    m_socket = PQsocket(c);
    const BorneConnexion b = bornes().value(db.connectionName(), BorneConnexion{db.hostName(), 60});
    m_serveur = b.serveur;
    m_secondes = b.secondes;
    // The server's own statement time ends a long statement first; the
    // program's watch is for a server that cannot answer at all.
    m_millisecondes = b.secondes * 1000 + 2000;
    relancer();
}

AttenteBornee::~AttenteBornee()
{
    if (m_jeton)
        Guetteur::instance().desarmer(m_jeton);
}

void AttenteBornee::relancer()
{
    if (m_socket < 0)
        return;
    if (m_jeton)
        Guetteur::instance().reporter(m_jeton, m_millisecondes);
    else
        m_jeton = Guetteur::instance().armer(m_socket, m_millisecondes, m_serveur, m_secondes);
}

void AttenteBornee::suspendre()
{
    if (m_jeton)
        Guetteur::instance().suspendre(m_jeton);
}

QString TexteServeurGele()
{
    const Gel g = Guetteur::instance().gel();
    return g.serveur.isEmpty() ? QString() : texteGel(g);
}

} // namespace tavo
