/*
 * Support code shared by the test programs: it resets the configuration folder, points
 * moteur.ini's catalogue alias at the suite's PostgreSQL server, runs SQL on that server or
 * through the Catalogue, lists widget geometry, and runs a throwaway server. The server's port,
 * user and database come from the TAVO_TEST_* environment variables, and a failure while setting
 * up the server aborts the process. ViderConfiguration is the usual entry point: it wipes the
 * folder and, when TAVO_TEST_PG_BASE is set, copies that database from a template filled once per
 * process and rewrites moteur.ini for it. ServeurJetable runs each command in a new bash that
 * sources the suite's script, with DOSSIER set and an arreter function defined.
 */
#include "TestSupport.h"
#include <QDateTime>
#include <QProcess>
#include <QWidget>

#include "Catalogue.h"
#include "DossierConfig.h"
#include "MoteurConfig.h"
#include "ReglagesOutils.h"
#include "UConst.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <cstdlib>

namespace tavo::test {

namespace {

// Process-wide flag: the template database is built only on the first call to RecreerBaseServeur.
bool g_modelePret = false;

// Prints the failed step and the server's text, then aborts; it never returns.
void echecServeur(const QString &quoi, const QString &erreur)
{
    std::fprintf(stderr, "Serveur d'essai : %s : %s\n", qPrintable(quoi), qPrintable(erreur));
    std::abort();
}

} // namespace

QString BaseServeurEssai()
{
    return qEnvironmentVariable("TAVO_TEST_PG_BASE");
}

void EcrireMoteurServeur(const QString &base)
{
    MoteurConfig m;
    m.definirParametreAlias(AliasCatalogue, QStringLiteral("DEFAULT DRIVER"), QStringLiteral("POSTGRESQL"));
    m.definirParametreAlias(AliasCatalogue, QStringLiteral("SERVER NAME"), QStringLiteral("127.0.0.1"));
    m.definirParametreAlias(AliasCatalogue, QStringLiteral("PORT"), qEnvironmentVariable("TAVO_TEST_PG_PORT"));
    m.definirParametreAlias(AliasCatalogue, QStringLiteral("DATABASE NAME"), base);
    m.definirParametreAlias(AliasCatalogue, QStringLiteral("USER NAME"), qEnvironmentVariable("TAVO_TEST_PG_USER"));
    QString err;
    if (!m.enregistrer(FichierMoteur(), &err))
        echecServeur(QStringLiteral("moteur.ini"), err);
}

void RecreerBaseServeur(const QString &base)
{
    // A demonstration catalogue filled once per test program, then copied by
    // the server for each test function: every function starts from the same
    // rows, as with a fresh embedded catalogue.
    const QString modele = base + QStringLiteral("_modele");
    QString err;
    if (!g_modelePret) {
        // WITH (FORCE) drops the database even while other sessions are still connected to it.
        if (!ExecuterSurServeur(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(modele), &err)
            || !ExecuterSurServeur(QStringLiteral("CREATE DATABASE \"%1\"").arg(modele), &err))
            echecServeur(modele, err);
        // Connecting the tools' catalogue once to the new, empty template fills it. The connection
        // is then closed and its QSqlDatabase entry removed, because PostgreSQL will not copy a
        // template that has an open session.
        EcrireMoteurServeur(modele);
        if (!Catalogue::ConnecterCatalogue())
            echecServeur(modele, Catalogue::derniereErreur());
        Catalogue::Deconnecter();
        QSqlDatabase::removeDatabase(AliasCatalogue);
        g_modelePret = true;
    }
    // Each call drops the working database and copies it from the template, so it starts with the
    // template's rows.
    if (!ExecuterSurServeur(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(base), &err)
        || !ExecuterSurServeur(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE \"%2\"").arg(base, modele), &err))
        echecServeur(base, err);
}

void CreerBaseServeurVide(const QString &base)
{
    QString err;
    if (!ExecuterSurServeur(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(base), &err)
        || !ExecuterSurServeur(QStringLiteral("CREATE DATABASE \"%1\"").arg(base), &err))
        echecServeur(base, err);
}

// The folder must be named and must contain "test", because it is deleted recursively. The
// catalogue is disconnected before its files go away.
void ViderConfiguration()
{
    const QString dossier = qEnvironmentVariable("TAVO_CONFIG_DIR");
    if (dossier.isEmpty() || !dossier.contains(QStringLiteral("test"))) {
        std::fprintf(stderr, "TAVO_CONFIG_DIR must name a test folder\n");
        std::abort();
    }
    Catalogue::Deconnecter();
    EffacerRacineOutils();
    UtiliserDispositionPortane(false);
    QDir(dossier).removeRecursively();
    QDir().mkpath(dossier);
    const QString base = BaseServeurEssai();
    if (!base.isEmpty()) {
        if (qEnvironmentVariableIsEmpty("TAVO_TEST_PG_PORT")) {
            std::fprintf(stderr, "Pas de serveur PostgreSQL d'essai (lancez ./test.sh) : essai sauté.\n");
            // The process exits with status 77, together with a message saying the test is
            // skipped.
            std::exit(77);
        }
        // On the first call, RecreerBaseServeur writes moteur.ini for the template, so moteur.ini
        // is written again afterwards to point the alias at the working database.
        RecreerBaseServeur(base);
        EcrireMoteurServeur(base);
    }
}

// Returns one line per child widget, skipping children that are windows themselves, with the
// position mapped to fenetre. For example, a button named ok at 10,20 of size 80x24 gives
// "QPushButton ok : 10,20 80x24".
QStringList Dispositions(const QWidget *fenetre)
{
    QStringList d;
    for (const QWidget *w : fenetre->findChildren<QWidget *>()) {
        if (w->isWindow())
            continue;
        const QRect r(w->mapTo(fenetre, QPoint()), w->size());
        d << QStringLiteral("%1 %2 : %3,%4 %5x%6")
                 .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                 .arg(r.x())
                 .arg(r.y())
                 .arg(r.width())
                 .arg(r.height());
    }
    return d;
}

QString DossierProgrammes()
{
    const QString d = qEnvironmentVariable("TAVO_BIN_DIR");
    return d.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../bin") : d;
}

// Connects to the "postgres" database, so that DROP and CREATE DATABASE can target any other
// database. The inner scope destroys the query and the handle before removeDatabase, and the query
// is also reset before close.
bool ExecuterSurServeur(const QString &sql, QString *erreur)
{
    const QString nom = QStringLiteral("TavoEssaiServeur");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nom);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(qEnvironmentVariableIntValue("TAVO_TEST_PG_PORT"));
        db.setUserName(qEnvironmentVariable("TAVO_TEST_PG_USER"));
        db.setDatabaseName(QStringLiteral("postgres"));
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(sql);
            if (!ok && erreur)
                *erreur = q.lastError().text();
            q = QSqlQuery();
            db.close();
        } else if (erreur) {
            *erreur = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(nom);
    return ok;
}

// The statement is adapted to the catalogue's backend, and the values are bound positionally in
// list order. Any failure ends the test program with qFatal.
QSqlQuery RequeteCatalogue(const QString &sql, const QVariantList &valeurs)
{
    QSqlQuery q;
    QString err;
    if (!tavo::Catalogue::preparer(q, tavo::Catalogue::adapterInstruction(sql, tavo::Catalogue::base()), &err))
        qFatal("%s : %s", qPrintable(sql), qPrintable(err));
    for (const QVariant &v : valeurs)
        q.addBindValue(v);
    if (!tavo::Catalogue::executer(q, &err))
        qFatal("%s : %s", qPrintable(sql), qPrintable(err));
    return q;
}

// Same steps as RequeteCatalogue, but a failure is logged and returns false instead of ending the
// program.
bool ExecuterCatalogue(const QString &sql, const QVariantList &valeurs)
{
    QSqlQuery q;
    QString err;
    if (!tavo::Catalogue::preparer(q, tavo::Catalogue::adapterInstruction(sql, tavo::Catalogue::base()), &err)) {
        qWarning("%s", qPrintable(err));
        return false;
    }
    for (const QVariant &v : valeurs)
        q.addBindValue(v);
    if (!tavo::Catalogue::executer(q, &err)) {
        qWarning("%s", qPrintable(err));
        return false;
    }
    return true;
}

// The table name goes through tableVerifiee, and each column name goes through identifiant. Each
// row comes back as a list in column order, with the rows ordered by rowid.
QList<QVariantList> LignesTable(const QString &table)
{
    const QString t = tavo::Catalogue::tableVerifiee(table);
    QStringList champs;
    for (const QString &c : tavo::Catalogue::champs(t))
        champs << tavo::Catalogue::identifiant(c);
    QSqlQuery q = RequeteCatalogue(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                       .arg(champs.join(QLatin1Char(',')), tavo::Catalogue::identifiant(t)));
    QList<QVariantList> res;
    while (q.next()) {
        QVariantList l;
        for (int i = 0; i < champs.size(); ++i)
            l << q.value(i);
        res << l;
    }
    return res;
}

int CompterLignes(const QString &table)
{
    QSqlQuery q = RequeteCatalogue(QStringLiteral("SELECT count(*) FROM %1")
                                       .arg(tavo::Catalogue::identifiant(tavo::Catalogue::tableVerifiee(table))));
    // Returns -1 when the count query gives no row.
    return q.next() ? q.value(0).toInt() : -1;
}


// The folder name combines the process id with the current time in milliseconds, so several
// servers in one process get different folders. m_port stays empty if the server did not start.
ServeurJetable::ServeurJetable()
    : m_dossier(QDir::temp().filePath(QStringLiteral("tavo-serveur-jetable-%1-%2")
                                          .arg(QCoreApplication::applicationPid())
                                          .arg(QDateTime::currentMSecsSinceEpoch())))
{
    QDir().mkpath(m_dossier);
    m_port = bash(QStringLiteral("demarrer_serveur_essai \"$DOSSIER\" >/dev/null && echo \"$TAVO_TEST_PG_PORT\""))
                 .trimmed();
}

// A server that was started first gets CONT, so that processes stopped by signaler can take the
// immediate shutdown. The folder is then deleted.
ServeurJetable::~ServeurJetable()
{
    if (!m_port.isEmpty())
        signaler(QStringLiteral("CONT"));
    bash(QStringLiteral("arreter; rm -rf \"$DOSSIER\""));
}

// Returns whether the shell ended with status 0, which is the status of its last command, the
// arreter stop.
bool ServeurJetable::arreter()
{
    bash(QStringLiteral("arreter"));
    return m_ok;
}

bool ServeurJetable::demarrer()
{
    return bash(QStringLiteral("_serveur_essai_cmd \"$(_serveur_essai_bin)/pg_ctl\" -D \"$DOSSIER/donnees\" -l "
                               "\"$DOSSIER/serveur.log\" -w -t 30 -o \"-p %1 -c listen_addresses=127.0.0.1 -c "
                               "unix_socket_directories= -c fsync=off\" start >/dev/null && echo oui")
                    .arg(m_port))
               .trimmed()
        == QLatin1String("oui");
}

void ServeurJetable::signaler(const QString &signal)
{
    // Takes the postmaster's process id from the first line of postmaster.pid, signals its child
    // processes, then the postmaster itself.
    bash(QStringLiteral("p=$(head -n 1 \"$DOSSIER/donnees/postmaster.pid\") && pkill -%1 -P \"$p\"; kill -%1 \"$p\"")
             .arg(signal));
}

QString ServeurJetable::bash(const QString &commande)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DOSSIER"), m_dossier);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("bash"),
            {QStringLiteral("-c"),
             QStringLiteral("source \"%1/scripts/serveur-essai.sh\"; arreter() { _serveur_essai_cmd "
                            "\"$(_serveur_essai_bin)/pg_ctl\" -D \"$DOSSIER/donnees\" -m immediate -w stop "
                            ">/dev/null 2>&1; }; %2")
                 .arg(QStringLiteral(TAVO_SOURCES), commande)});
    p.waitForFinished(120000);
    // Every command records its exit status in m_ok, which arreter then reports.
    m_ok = p.exitCode() == 0;
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace tavo::test
