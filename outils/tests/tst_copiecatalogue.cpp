// Outils --copier-catalogue on the built program: an office's catalogue moved
// onto a server and back, its rows and their order kept, a destination that
// holds rows left alone unless replacing is asked, refused aliases, a copy
// cut short that leaves the destination as it was.
#include "Catalogue.h"
#include "DossierConfig.h"
#include "MoteurConfig.h"
#include "TestSupport.h"
#include "UConst.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Sortie {
    int code = -1;
    QString sortie;
    QString erreurs;
};

void demarrerCopie(QProcess &p, const QStringList &arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(tavo::test::DossierProgrammes() + QStringLiteral("/Outils"),
            QStringList{QStringLiteral("--copier-catalogue")} + arguments);
}

Sortie fin(QProcess &p)
{
    if (!p.waitForFinished(120000))
        qFatal("Outils ne répond pas");
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

Sortie copier(const QStringList &arguments)
{
    QProcess p;
    demarrerCopie(p, arguments);
    return fin(p);
}

bool serveurEssai()
{
    return !qEnvironmentVariableIsEmpty("TAVO_TEST_PG_PORT");
}

void declarer(const QString &alias, const QList<QPair<QString, QString>> &parametres)
{
    tavo::MoteurConfig m;
    QVERIFY(m.charger(tavo::FichierMoteur()));
    for (const auto &p : parametres)
        m.definirParametreAlias(alias, p.first, p.second);
    QVERIFY(m.enregistrer(tavo::FichierMoteur()));
}

void declarerServeur(const QString &alias, const QString &base, const QString &port)
{
    declarer(alias,
             {{QStringLiteral("DEFAULT DRIVER"), QStringLiteral("POSTGRESQL")},
              {QStringLiteral("SERVER NAME"), QStringLiteral("127.0.0.1")},
              {QStringLiteral("PORT"), port},
              {QStringLiteral("DATABASE NAME"), base},
              {QStringLiteral("USER NAME"), qEnvironmentVariable("TAVO_TEST_PG_USER")}});
}

// A value as both drivers give it back.
QString texte(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("<nul>");
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(v.toDouble(), 'g', 17);
    default:
        return v.toString();
    }
}

// Every table of an alias, its rows in the order the programs walk them.
QMap<QString, QStringList> contenu(const QString &alias)
{
    QMap<QString, QStringList> res;
    const QString nom = QStringLiteral("EssaiLecture");
    {
        QString err;
        if (tavo::Catalogue::OuvrirAlias(alias, nom, false, nullptr, &err) != tavo::Catalogue::OuvertureAlias::Ouverte)
            qFatal("%s", qPrintable(err));
        QSqlDatabase db = QSqlDatabase::database(nom, false);
        for (const QString &t : tavo::Catalogue::tablesDe(db)) {
            const QSqlRecord r = db.record(t);
            QStringList champs;
            for (int i = 0; i < r.count(); ++i)
                if (r.fieldName(i) != tavo::Catalogue::ColonneOrdre())
                    champs << tavo::Catalogue::identifiant(r.fieldName(i));
            champs.sort(Qt::CaseInsensitive);
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                            .arg(champs.join(QStringLiteral(", ")), tavo::Catalogue::identifiant(t))))
                qFatal("%s", qPrintable(q.lastError().text()));
            QStringList lignes;
            while (q.next()) {
                QStringList l;
                for (int i = 0; i < champs.size(); ++i)
                    l << texte(q.value(i));
                lignes << l.join('|');
            }
            res.insert(t.toUpper(), lignes);
        }
    }
    QSqlDatabase::removeDatabase(nom);
    return res;
}

// A statement on an alias's own database.
void executer(const QString &alias, const QString &sql)
{
    const QString nom = QStringLiteral("EssaiEcriture");
    {
        QString err;
        QVERIFY2(tavo::Catalogue::OuvrirAlias(alias, nom, true, nullptr, &err)
                     == tavo::Catalogue::OuvertureAlias::Ouverte,
                 qPrintable(err));
        QSqlQuery q(QSqlDatabase::database(nom, false));
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    }
    QSqlDatabase::removeDatabase(nom);
}

// A connection of the test's own on a server alias, holding a lock in its
// transaction until it is destroyed.
class Verrou {
public:
    Verrou(const QString &alias, const QString &table, const QString &mode)
    {
        QString err;
        if (tavo::Catalogue::OuvrirAlias(alias, m_nom, true, nullptr, &err) != tavo::Catalogue::OuvertureAlias::Ouverte)
            qFatal("%s", qPrintable(err));
        QSqlDatabase db = QSqlDatabase::database(m_nom, false);
        QSqlQuery q(db);
        if (!db.transaction()
            || !q.exec(QStringLiteral("LOCK TABLE %1 IN %2 MODE").arg(tavo::Catalogue::identifiant(table), mode)))
            qFatal("%s", qPrintable(q.lastError().text()));
    }
    ~Verrou()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_nom, false);
            db.rollback();
            db.close();
        }
        QSqlDatabase::removeDatabase(m_nom);
    }
    // The server process of another program's session waiting for this lock
    // (0 when none came within the time given).
    qint64 attendreBloque(int millisecondes)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < millisecondes) {
            QSqlQuery q(QSqlDatabase::database(m_nom, false));
            // Each look at the server's sessions afresh, not as the transaction first saw them.
            if (q.exec(QStringLiteral("SELECT pg_stat_clear_snapshot()"))
                && q.exec(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND "
                                         "pid <> pg_backend_pid()"))
                && q.next())
                return q.value(0).toLongLong();
            QTest::qWait(50);
        }
        return 0;
    }

private:
    const QString m_nom = QStringLiteral("EssaiVerrou");
};

// The tables of an alias that hold rows (a destination left empty has none,
// whether its file is empty or holds no table).
QStringList tablesRemplies(const QString &alias)
{
    QStringList res;
    const QString nom = QStringLiteral("EssaiRemplies");
    {
        QString err;
        if (tavo::Catalogue::OuvrirAlias(alias, nom, true, nullptr, &err) != tavo::Catalogue::OuvertureAlias::Ouverte)
            qFatal("%s", qPrintable(err));
        QSqlDatabase db = QSqlDatabase::database(nom, false);
        for (const QString &t : tavo::Catalogue::tablesDe(db)) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(tavo::Catalogue::identifiant(t))) && q.next()
                && q.value(0).toInt() > 0)
                res << t;
        }
    }
    QSqlDatabase::removeDatabase(nom);
    return res;
}

} // namespace

class TestCopieCatalogue : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;

private slots:
    void init()
    {
        tavo::test::ViderConfiguration();
        // The workstation's own catalogue ("DataOutils", the demonstration
        // catalogue) and an empty folder for a second one.
        QVERIFY(tavo::Catalogue::ConnecterCatalogue());
        tavo::Catalogue::Deconnecter();
        QDir(m_dossier.filePath(QStringLiteral("copie"))).removeRecursively();
        QVERIFY(QDir().mkpath(m_dossier.filePath(QStringLiteral("copie"))));
        declarer(QStringLiteral("Copie"),
                 {{QStringLiteral("DEFAULT DRIVER"), QStringLiteral("PARADOX")},
                  {QStringLiteral("PATH"), m_dossier.filePath(QStringLiteral("copie"))}});
    }

    // The office's catalogue onto an empty server database, then back into a
    // new file: every table and every row, in the order the programs walk them.
    void versLeServeurEtRetour()
    {
        if (!serveurEssai())
            QSKIP("pas de serveur PostgreSQL d'essai (./test.sh en démarre un)");
        const QString base = QStringLiteral("tavo_outils_copie_catalogue");
        tavo::test::CreerBaseServeurVide(base);
        declarerServeur(QStringLiteral("Serveur"), base, qEnvironmentVariable("TAVO_TEST_PG_PORT"));
        // The workstation's rows in an order of their own: a joist moved to
        // the end of its table.
        executer(QStringLiteral("DataOutils"), QStringLiteral("UPDATE PPOUTREL SET rowid = 1000 WHERE rowid = 2"));
        const auto local = contenu(QStringLiteral("DataOutils"));

        Sortie s = copier({QStringLiteral("DataOutils"), QStringLiteral("Serveur")});
        QVERIFY2(s.code == 0, qPrintable(s.erreurs));
        QVERIFY2(s.sortie.contains(QStringLiteral("« PPOUTREL » : %1 lignes lues, %1 écrites (table créée)")
                                       .arg(local.value(QStringLiteral("PPOUTREL")).size())),
                 qPrintable(s.sortie));
        QCOMPARE(contenu(QStringLiteral("Serveur")), local);

        // On the server, a changed row moves within the table's storage: the
        // copy still follows the table's order.
        executer(QStringLiteral("Serveur"),
                 QStringLiteral("UPDATE \"PPOUTREL\" SET \"Prix\" = 99.125 WHERE rowid = (SELECT min(rowid) FROM "
                                "\"PPOUTREL\")"));
        const auto serveur = contenu(QStringLiteral("Serveur"));
        QVERIFY(serveur != local);
        s = copier({QStringLiteral("Serveur"), QStringLiteral("Copie")});
        QVERIFY2(s.code == 0, qPrintable(s.erreurs));
        QCOMPARE(contenu(QStringLiteral("Copie")), serveur);

        // The programs then work on the server as on any catalogue of the
        // suite: nothing added at their connection.
        declarerServeur(tavo::AliasCatalogue, base, qEnvironmentVariable("TAVO_TEST_PG_PORT"));
        QVERIFY2(tavo::Catalogue::ConnecterCatalogue(), qPrintable(tavo::Catalogue::derniereErreur()));
        tavo::Catalogue::Deconnecter();
        QCOMPARE(contenu(QStringLiteral("Serveur")), serveur);
    }

    // Thousands of rows onto a server go in batches: texts that the server's
    // bulk format would read otherwise (a tab, a line end, backslashes, "\N")
    // and numbers come across as they are; a row the server refuses several
    // batches in is named by its place, its table is not copied and the
    // others are.
    void lignesNombreusesVersLeServeur()
    {
        if (!serveurEssai())
            QSKIP("pas de serveur PostgreSQL d'essai (./test.sh en démarre un)");
        const QString base = QStringLiteral("tavo_outils_copie_nombreuses");
        tavo::test::CreerBaseServeurVide(base);
        declarerServeur(QStringLiteral("Serveur"), base, qEnvironmentVariable("TAVO_TEST_PG_PORT"));
        executer(QStringLiteral("DataOutils"),
                 QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4500) "
                                "INSERT INTO PPOUTREL (Type, Prix, Remise, Poids, Utilisable, Commentaire) "
                                "SELECT 'T' || i, i * 0.1, CASE WHEN i % 7 = 0 THEN NULL ELSE 1.0 / i END, "
                                "-1e-300 * i, i % 2, 'a' || char(9) || 'b' || char(10) || '\\N \\ c:\\n' || "
                                "char(13) || ' é ' || i FROM n"));
        const auto local = contenu(QStringLiteral("DataOutils"));
        QCOMPARE(local.value(QStringLiteral("PPOUTREL")).size(), 4508);
        Sortie s = copier({QStringLiteral("DataOutils"), QStringLiteral("Serveur")});
        QVERIFY2(s.code == 0, qPrintable(s.erreurs));
        QCOMPARE(contenu(QStringLiteral("Serveur")), local);

        // The 4 321st row, too long for its field on the server.
        executer(QStringLiteral("DataOutils"),
                 QStringLiteral("UPDATE PPOUTREL SET Type = 'TROP LONG POUR DIX' WHERE Type = 'T4313'"));
        executer(QStringLiteral("DataOutils"), QStringLiteral("UPDATE PTAXES SET Taux = 7.5"));
        s = copier({QStringLiteral("DataOutils"), QStringLiteral("Serveur"), QStringLiteral("--remplacer")});
        QCOMPARE(s.code, 2);
        QVERIFY2(s.sortie.contains(QStringLiteral("« PPOUTREL » : non copiée. La ligne 4321 de la table « PPOUTREL » "
                                                  "est refusée par la destination : ")),
                 qPrintable(s.sortie));
        QVERIFY2(s.sortie.contains(QStringLiteral("TROP LONG POUR DIX")), qPrintable(s.sortie));
        auto attendu = contenu(QStringLiteral("DataOutils"));
        attendu.insert(QStringLiteral("PPOUTREL"), local.value(QStringLiteral("PPOUTREL")));
        QCOMPARE(contenu(QStringLiteral("Serveur")), attendu);
    }

    // A destination that holds rows: nothing written unless replacing is asked.
    void destinationNonVide()
    {
        Sortie s = copier({QStringLiteral("DataOutils"), QStringLiteral("Copie")});
        QVERIFY2(s.code == 0, qPrintable(s.erreurs));
        const auto premiere = contenu(QStringLiteral("Copie"));
        executer(QStringLiteral("DataOutils"), QStringLiteral("UPDATE PTAXES SET Taux = 7.5"));
        executer(QStringLiteral("DataOutils"), QStringLiteral("DELETE FROM PENTPOL"));

        s = copier({QStringLiteral("DataOutils"), QStringLiteral("Copie")});
        QCOMPARE(s.code, 2);
        QVERIFY2(s.erreurs.contains(QStringLiteral("contiennent déjà des lignes : "))
                     && s.erreurs.contains(
                         QStringLiteral("PTAXES (%1 lignes)").arg(premiere.value(QStringLiteral("PTAXES")).size()))
                     && s.erreurs.contains(QStringLiteral("Relancez avec --remplacer")),
                 qPrintable(s.erreurs));
        QCOMPARE(contenu(QStringLiteral("Copie")), premiere);

        s = copier({QStringLiteral("DataOutils"), QStringLiteral("Copie"), QStringLiteral("--remplacer")});
        QVERIFY2(s.code == 0, qPrintable(s.erreurs));
        QVERIFY2(s.sortie.contains(QStringLiteral("« PTAXES » : %1 lignes lues, %1 écrites (%1 lignes remplacées)")
                                       .arg(premiere.value(QStringLiteral("PTAXES")).size())),
                 qPrintable(s.sortie));
        QCOMPARE(contenu(QStringLiteral("Copie")), contenu(QStringLiteral("DataOutils")));
    }

    // A source table with a field the suite's table lacks: that table is
    // refused whole, the others come across.
    void champEnTrop()
    {
        executer(QStringLiteral("DataOutils"), QStringLiteral("ALTER TABLE PTAXES ADD COLUMN Note VARCHAR(10)"));
        const Sortie s = copier({QStringLiteral("DataOutils"), QStringLiteral("Copie")});
        QCOMPARE(s.code, 2);
        QVERIFY2(s.sortie.contains(QStringLiteral("« PTAXES » : non copiée. La table « PTAXES » de la suite n'a pas le "
                                                  "champ « Note »")),
                 qPrintable(s.sortie));
        auto local = contenu(QStringLiteral("DataOutils"));
        const auto copie = contenu(QStringLiteral("Copie"));
        QVERIFY(!copie.contains(QStringLiteral("PTAXES")));
        local.remove(QStringLiteral("PTAXES"));
        QCOMPARE(copie, local);
    }

    // A copy cut short half-way, its program killed (onto a file) or its
    // server session ended (onto a server), leaves the destination as it
    // was: never a catalogue that looks complete with tables missing, nor
    // one half replaced; the copy done again then comes across whole.
    void copieInterrompue()
    {
        if (!serveurEssai())
            QSKIP("pas de serveur PostgreSQL d'essai (./test.sh en démarre un)");
        const QString base = QStringLiteral("tavo_outils_copie_interrompue");
        tavo::test::CreerBaseServeurVide(base);
        declarerServeur(QStringLiteral("Serveur"), base, qEnvironmentVariable("TAVO_TEST_PG_PORT"));
        Sortie s = copier({QStringLiteral("DataOutils"), QStringLiteral("Serveur")});
        QVERIFY2(s.code == 0, qPrintable(s.erreurs));
        const auto serveur = contenu(QStringLiteral("Serveur"));

        // From the server onto a new file: the program is killed while it
        // waits for a table the copy reads after many others (the tables go
        // in name order).
        {
            Verrou verrou(QStringLiteral("Serveur"), QStringLiteral("PPOUTREL"), QStringLiteral("ACCESS EXCLUSIVE"));
            QProcess p;
            demarrerCopie(p, {QStringLiteral("Serveur"), QStringLiteral("Copie")});
            QVERIFY(verrou.attendreBloque(60000) > 0);
            p.kill();
            QCOMPARE(fin(p).code, -1);
        }
        QCOMPARE(tablesRemplies(QStringLiteral("Copie")), QStringList());
        s = copier({QStringLiteral("Serveur"), QStringLiteral("Copie")});
        QVERIFY2(s.code == 0, qPrintable(s.erreurs));
        QCOMPARE(contenu(QStringLiteral("Copie")), serveur);

        // Onto the server, replacing: its session ends (as when the server
        // stops) while a table after PENTBET waits; PENTBET, already written
        // in the copy's transaction, keeps its former rows.
        executer(QStringLiteral("DataOutils"), QStringLiteral("UPDATE PENTBET SET Prix = Prix + 1"));
        executer(QStringLiteral("DataOutils"), QStringLiteral("UPDATE PTAXES SET Taux = 7.5"));
        {
            Verrou verrou(QStringLiteral("Serveur"), QStringLiteral("PPOUTREL"), QStringLiteral("SHARE"));
            QProcess p;
            demarrerCopie(p, {QStringLiteral("DataOutils"), QStringLiteral("Serveur"), QStringLiteral("--remplacer")});
            const qint64 session = verrou.attendreBloque(60000);
            QVERIFY(session > 0);
            QVERIFY(QSqlQuery(QSqlDatabase::database(QStringLiteral("EssaiVerrou"), false))
                        .exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(session)));
            s = fin(p);
        }
        QCOMPARE(s.code, 3);
        QVERIFY2(s.erreurs.contains(QStringLiteral("n'est pas joignable"))
                     && s.erreurs.contains(QStringLiteral("Rien n'a été écrit dans la destination « Serveur »")),
                 qPrintable(s.erreurs));
        QVERIFY2(!s.sortie.contains(QStringLiteral("copiée")), qPrintable(s.sortie));
        QCOMPARE(contenu(QStringLiteral("Serveur")), serveur);
        s = copier({QStringLiteral("DataOutils"), QStringLiteral("Serveur"), QStringLiteral("--remplacer")});
        QVERIFY2(s.code == 0, qPrintable(s.erreurs));
        QCOMPARE(contenu(QStringLiteral("Serveur")), contenu(QStringLiteral("DataOutils")));
    }

    void refus_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("alias inconnu") << QStringList{QStringLiteral("DataOutils"), QStringLiteral("Agence")} << 2
                                       << QStringLiteral("L'alias « Agence » n'est pas déclaré");
        QTest::newRow("une seule valeur")
            << QStringList{QStringLiteral("DataOutils")} << 2 << QStringLiteral("attend deux valeurs");
        QTest::newRow("même alias") << QStringList{QStringLiteral("Copie"), QStringLiteral("copie")} << 2
                                    << QStringLiteral("le même alias");
        QTest::newRow("même catalogue") << QStringList{QStringLiteral("DataOutils"), QStringLiteral("Double")} << 2
                                        << QStringLiteral("désignent la même base de données");
        QTest::newRow("option inconnue") << QStringList{QStringLiteral("DataOutils"), QStringLiteral("Copie"),
                                                        QStringLiteral("--remplace")}
                                         << 2 << QStringLiteral("Option inconnue : --remplace");
        QTest::newRow("serveur arrêté") << QStringList{QStringLiteral("DataOutils"), QStringLiteral("Arrete")} << 3
                                        << QStringLiteral("n'est pas joignable");
    }

    void refus()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, message);
        // A server alias on a port where no database server listens.
        declarerServeur(QStringLiteral("Arrete"), QStringLiteral("tavo"), QStringLiteral("1"));
        // A second alias on the workstation's own catalogue folder.
        declarer(QStringLiteral("Double"),
                 {{QStringLiteral("DEFAULT DRIVER"), QStringLiteral("PARADOX")},
                  {QStringLiteral("PATH"), QFileInfo(tavo::Catalogue::DossierParDefaut()).absoluteFilePath() + '/'}});
        const auto avant = contenu(QStringLiteral("DataOutils"));
        const Sortie s = copier(arguments);
        QCOMPARE(s.code, code);
        QVERIFY2(s.erreurs.contains(message), qPrintable(s.erreurs));
        QCOMPARE(contenu(QStringLiteral("DataOutils")), avant);
    }
};

QTEST_MAIN(TestCopieCatalogue)
#include "tst_copiecatalogue.moc"
