// The catalogue "DataOutils": engine configuration, embedded default catalogue,
// connection failures and the parameter table reads.
#include "Catalogue.h"
#include "CurseurCatalogue.h"
#include "DossierConfig.h"
#include "LignesCatalogue.h"
#include "MoteurConfig.h"
#include "TestSupport.h"
#include "UConst.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace tavo;


// Each slot runs on a fresh configuration that init sets up, and nearly every slot begins with
// Catalogue::ConnecterCatalogue. Several slots write FichierMoteur or FichierMoteurMachine, change
// permissions or drop tables, and they rely on that reset rather than undoing their changes
// themselves.
class TestCatalogue : public QObject {
    Q_OBJECT

    static QByteArray lireFichier(const QString &f)
    {
        // Returns an empty array when the file cannot be opened, so a missing file and an empty
        // file read the same; byte comparisons against expected content then fail instead of
        // crashing.
        QFile fichier(f);
        return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
    }
    static void ecrireFichier(const QString &f, const QByteArray &contenu)
    {
        // Parent folders are created first because tests write into folders such as "abime" or
        // "/partage" that do not exist yet.
        QDir().mkpath(QFileInfo(f).absolutePath());
        QFile fichier(f);
        // A failed open is recorded through QVERIFY, which returns from this helper only, so the
        // calling test goes on to its own checks.
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        fichier.write(contenu);
    }

private slots:
    // Qt Test calls init before every test function and before every data row, so a row never
    // inherits another row's moteur.ini or catalogue.
    void init() { test::ViderConfiguration(); }

    void premiereConnexionCreeLeCatalogueParDefaut()
    {
        // On failure the catalogue's own last message is printed, which is the French text shown
        // to a user.
        QVERIFY2(Catalogue::ConnecterCatalogue(), qPrintable(Catalogue::derniereErreur()));
        QVERIFY(Catalogue::motDePasseEnregistre());
        const QString dossier = Catalogue::DossierParDefaut();
        // The default folder must lie under TAVO_CONFIG_DIR, so these tests never touch a real
        // user's configuration.
        QVERIFY(dossier.startsWith(qEnvironmentVariable("TAVO_CONFIG_DIR")));
        QCOMPARE(Catalogue::fichier(), dossier + QStringLiteral("/catalogue.sqlite"));

        // the alias, written so that a person can read and edit it
        const QString ini = QString::fromUtf8(lireFichier(FichierMoteur()));
        // The alias file is checked as text, not through MoteurConfig, so its on-disk layout stays
        // readable and editable by hand.
        QVERIFY2(ini.contains(QStringLiteral("[ALIAS DataOutils]")), qPrintable(ini));
        // Both "KEY = VALUE" and "KEY=VALUE" spellings are accepted because only the presence of
        // the driver setting matters here, not the writer's spacing.
        QVERIFY(ini.contains(QStringLiteral("DEFAULT DRIVER = PARADOX"))
                || ini.contains(QStringLiteral("DEFAULT DRIVER=PARADOX")));
        QVERIFY(ini.contains(QStringLiteral("[DRIVER PARADOX]")));
        QVERIFY(ini.contains(QStringLiteral("NET DIR")));

        // Every parameter table listed by TablesParametres must resolve through tableVerifiee to a
        // non-empty real name in the new catalogue.
        for (const QString &t : TablesParametres())
            QVERIFY2(!Catalogue::tableVerifiee(t).isEmpty(), qPrintable(t));
        // The TavoSchema bookkeeping table exists in the catalogue, as cataloguesIllisibles shows,
        // but tables() must leave it out.
        QVERIFY(!Catalogue::tables().contains(QStringLiteral("TavoSchema")));

        // the connection is reopened each time; the same catalogue is kept
        QVERIFY(Catalogue::ConnecterCatalogue());
        // A second ConnecterCatalogue on an open catalogue must succeed and leave it connected.
        QVERIFY(Catalogue::estConnecte());
    }

    void lectureDesParametres()
    {
        QVERIFY(Catalogue::ConnecterCatalogue());
        QSqlRecord r;
        QString err;
        // names in any case
        QVERIFY2(LireLigneParametre(QStringLiteral("PPoutrel"), QStringLiteral("type"), QStringLiteral("115"), r, &err),
                 qPrintable(err));
        // A matching row fills r; for table PPoutrel, key field "type", value "115", the checks
        // below expect LONGMAXITAVO 6.0 and Utilisable 1.0.
        QVERIFY(!r.isEmpty());
        // The field is named in upper case while the table stores it otherwise, so NombreDe must
        // look names up regardless of case.
        QCOMPARE(NombreDe(r, QStringLiteral("LONGMAXITAVO")), 6.0);
        QCOMPARE(NombreDe(r, QStringLiteral("Utilisable")), 1.0);

        QVERIFY(LireLigneParametre(QStringLiteral("PTAXES"), QStringLiteral("Taxes"), QStringLiteral("TVA"), r, &err));
        QVERIFY(NombreDe(r, QStringLiteral("Taux")) > 0);

        // no matching row: every number is 0
        QVERIFY(
            LireLigneParametre(QStringLiteral("PPOUTRE"), QStringLiteral("Type"), QStringLiteral("Aucune"), r, &err));
        // Finding no row is still a success: the call returns true and leaves r empty, so true
        // means the query ran, not that a row matched.
        QVERIFY(r.isEmpty());
        // NombreDe on an empty record gives 0.0 rather than failing, which is how a missing row
        // reads as zeros.
        QCOMPARE(NombreDe(r, QStringLiteral("Prix")), 0.0);

        // the blank in the company name field
        QVERIFY(LireLigneParametre(QStringLiteral("psociete"), QStringLiteral("Raison Sociale"),
                                   QStringLiteral("Matériaux du Val"), r, &err));
        // "Raison Sociale" contains a blank, so the field name must be quoted in the statement,
        // and the accented value must come back intact.
        QCOMPARE(TexteDe(r, QStringLiteral("Raison Sociale")), QStringLiteral("Matériaux du Val"));

        // a value is never pasted into the statement
        QVERIFY(LireLigneParametre(QStringLiteral("PPOUTREL"), QStringLiteral("Type"), QStringLiteral("1' OR '1'='1"),
                                   r, &err));
        // The quote-laden value is bound as a literal, so it matches no row instead of turning the
        // WHERE into an always-true test.
        QVERIFY(r.isEmpty());
        // neither is a table or field name
        QVERIFY(!LireLigneParametre(QStringLiteral("Poutre; DROP TABLE PPOUTREL"), QStringLiteral("Type"), QString(), r,
                                    &err));
        // A field name containing a quote and SQL is checked against the real fields and refused,
        // so the call returns false.
        QVERIFY(
            !LireLigneParametre(QStringLiteral("PPOUTREL"), QStringLiteral("Type\" OR 1=1 --"), QString(), r, &err));
        // The refused field name is reported as absent, the same wording used for a missing table.
        QVERIFY(err.contains(QStringLiteral("absent")));
    }

    void tableAbsente()
    {
        QVERIFY(Catalogue::ConnecterCatalogue());
        QSqlQuery q;
        QString e;
        // The && stops at a failed prepare, so executer only runs on a prepared DROP; dropping
        // PTAXES makes the read below fail.
        QVERIFY(Catalogue::preparer(q, QStringLiteral("DROP TABLE PTAXES"), &e) && Catalogue::executer(q, &e));
        QSqlRecord r;
        QString err;
        // A missing table makes LireLigneParametre return false, unlike a missing row, which
        // returns true with an empty record.
        QVERIFY(!LireLigneParametre(QStringLiteral("PTAXES"), QStringLiteral("Taxes"), QStringLiteral("TVA"), r, &err));
        QCOMPARE(err, QStringLiteral("La table « PTAXES » est absente du catalogue."));
    }

    // A catalogue on a server: the tables of the suite keep the order their
    // rows were written in (what the programs walk), whatever the updates; the
    // column that keeps it is not one of the table's fields; a connection the
    // server ends mid-session gives the French message, and the next query
    // connects again.
    void surServeur()
    {
        // Runs only when BaseServeurEssai names a server database; with the embedded catalogue the
        // slot is skipped.
        if (test::BaseServeurEssai().isEmpty())
            QSKIP("catalogue sur serveur seulement");
        QVERIFY2(Catalogue::ConnecterCatalogue(), qPrintable(Catalogue::derniereErreur()));
        QVERIFY(Catalogue::serveur());
        // A server catalogue has no local file, so fichier() is empty.
        QVERIFY(Catalogue::fichier().isEmpty());
        const QString t = Catalogue::tableVerifiee(QStringLiteral("PPoutrel"));
        QVERIFY(!t.isEmpty());
        // The order-keeping column must be hidden from champs and refused by champVerifie, so the
        // programs never read or write it as a field.
        QVERIFY(!Catalogue::champs(t).contains(Catalogue::ColonneOrdre()));
        // "Type" stays the first field, so the hidden column is not put in front of the table's
        // own fields either.
        QCOMPARE(Catalogue::champs(t).first(), QStringLiteral("Type"));
        QVERIFY(Catalogue::champVerifie(t, Catalogue::ColonneOrdre()).isEmpty());
        QString err;
        const auto types = Catalogue::typesChamps(QStringLiteral("PSOCIETE"), &err);
        QVERIFY2(err.isEmpty(), qPrintable(err));
        // The exact VARCHAR(50) is accepted, and so is any VARCHAR(n) for the same field, since
        // only the text type is at stake here.
        QVERIFY(types.contains(qMakePair(QStringLiteral("Raison Sociale"), QStringLiteral("VARCHAR(50)")))
                || std::any_of(types.begin(), types.end(), [](const auto &p) {
                       return p.first == QLatin1String("Raison Sociale")
                           && p.second.startsWith(QLatin1String("VARCHAR("));
                   }));

        // Reads the Type column in rowid order; on any failure it returns an empty list, which the
        // size check below then rejects.
        const auto ordre = [&] {
            QStringList l;
            QSqlQuery q;
            QString e;
            if (Catalogue::preparer(
                    q, QStringLiteral("SELECT \"Type\" FROM %1 ORDER BY rowid").arg(Catalogue::identifiant(t)), &e)
                && Catalogue::executer(q, &e))
                while (q.next())
                    l << q.value(0).toString();
            return l;
        };
        const QStringList avant = ordre();
        // At least four rows are needed so a change of order after the update would be visible.
        QVERIFY(avant.size() > 3);
        QSqlQuery q;
        // Updating every row rewrites all of them; on the server this must not change the rowid
        // order read back.
        QVERIFY(Catalogue::preparer(
            q, QStringLiteral("UPDATE %1 SET \"Prix\" = \"Prix\" + 1").arg(Catalogue::identifiant(t)), &err));
        QVERIFY2(Catalogue::executer(q, &err), qPrintable(err));
        QCOMPARE(ordre(), avant);
        // RetourRang is appended to the INSERT so that rangInsere can read back the position given
        // to the new row.
        QVERIFY(
            Catalogue::preparer(q,
                                QStringLiteral("INSERT INTO %1 (\"Type\") VALUES (?)").arg(Catalogue::identifiant(t))
                                    + Catalogue::RetourRang(),
                                &err));
        q.addBindValue(QStringLiteral("999"));
        QVERIFY2(Catalogue::executer(q, &err), qPrintable(err));
        QVERIFY(Catalogue::rangInsere(q) > 0);
        // The new row "999" must come last, after every earlier row.
        QCOMPARE(ordre(), avant + QStringList{QStringLiteral("999")});

        // The server ends this program's connection (as when it is stopped).
        {
            // pg_backend_pid is PostgreSQL's process number for this session, the one the next
            // block terminates.
            QSqlQuery tueur(Catalogue::base());
            QVERIFY(tueur.exec(QStringLiteral("SELECT pg_backend_pid()")) && tueur.next());
            const QString pid = tueur.value(0).toString();
            // The query is released before the other connection kills the session, so it does not
            // hold a result on a connection that is about to die.
            tueur = QSqlQuery();
            const QString nom = QStringLiteral("autrePoste");
            {
                // A second connection named "autrePoste" is cloned from the catalogue's settings
                // so the kill comes from another session, as when a server administrator ends it.
                QSqlDatabase autre = QSqlDatabase::cloneDatabase(Catalogue::base(), nom);
                QVERIFY(autre.open());
                QSqlQuery k(autre);
                QVERIFY(k.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)));
            }
            // The inner braces have already destroyed `autre` and `k`; Qt wants no live handles to
            // a connection when removeDatabase is called.
            QSqlDatabase::removeDatabase(nom);
        }
        // The short wait lets the termination reach this program's socket before the next query.
        QTest::qWait(100);
        // Either prepare or execute may be the step that first meets the dead session; the check
        // only needs the pair to fail.
        QVERIFY(!(Catalogue::preparer(q, QStringLiteral("SELECT count(*) FROM %1").arg(Catalogue::identifiant(t)), &err)
                  && Catalogue::executer(q, &err)));
        QVERIFY2(err.startsWith(QStringLiteral("La base de données « "))
                     && err.contains(QStringLiteral("n'est pas joignable")),
                 qPrintable(err));
        // the program kept running: its next query finds the server again
        QVERIFY2(Catalogue::preparer(q, QStringLiteral("SELECT count(*) FROM %1").arg(Catalogue::identifiant(t)), &err),
                 qPrintable(err));
        // The retry must reconnect on its own without a call to ConnecterCatalogue.
        QVERIFY2(Catalogue::executer(q, &err) && q.next(), qPrintable(err));
        // The count is one more than the rows read before, because of the "999" row; for example,
        // 5 rows before gives 6.
        QCOMPARE(q.value(0).toInt(), avant.size() + 1);
    }

    // A server that does not answer: a French message naming the database, at
    // the first query; nothing else happens.
    void serveurInjoignable()
    {
        if (test::BaseServeurEssai().isEmpty())
            QSKIP("catalogue sur serveur seulement");
        // Loads the engine configuration already on disk so that only the port of the catalogue
        // alias is changed.
        MoteurConfig m;
        QVERIFY(m.charger(FichierMoteur()));
        // Port 1 is used as a port where no database server is listening.
        m.definirParametreAlias(AliasCatalogue, QStringLiteral("PORT"), QStringLiteral("1"));
        QVERIFY(m.enregistrer(FichierMoteur()));
        // Connecting fails; the read below checks that the first query reports the same cause.
        QVERIFY(!Catalogue::ConnecterCatalogue());
        QSqlRecord r;
        QString err;
        QVERIFY(!LireLigneParametre(QStringLiteral("PTAXES"), QStringLiteral("Taxes"), QStringLiteral("TVA"), r, &err));
        // The message names the database, the server address and port 1, and keeps the driver's
        // own text after the colon.
        QVERIFY2(err.startsWith(
                     QStringLiteral("La base de données « %1 » (serveur 127.0.0.1, port 1) n'est pas joignable : ")
                         .arg(test::BaseServeurEssai())),
                 qPrintable(err));
        // The connection text must never carry the password, whatever the case of the word.
        QVERIFY(!err.contains(QStringLiteral("PASSWORD"), Qt::CaseInsensitive));
    }

    // A server that hangs (its processes stopped) is not waited on for ever:
    // a walk over rows, a query and a new connection each end within the
    // alias's bounds with a French message naming the server; once it runs
    // again, the program's next query finds it.
    void serveurGele()
    {
        // ServeurJetable supplies a throwaway PostgreSQL server; an empty port means none could be
        // started here.
        test::ServeurJetable serveur;
        if (serveur.port().isEmpty())
            QSKIP("pas de serveur PostgreSQL (paquet postgresql)");
        MoteurConfig m;
        // CONNECT TIMEOUT and STATEMENT TIMEOUT of 2 are the bounds the messages below quote as "2
        // s".
        const QList<QPair<const char *, QString>> parametres = {{"DEFAULT DRIVER", QStringLiteral("POSTGRESQL")},
                                                                {"SERVER NAME", QStringLiteral("127.0.0.1")},
                                                                {"PORT", serveur.port()},
                                                                {"DATABASE NAME", QStringLiteral("postgres")},
                                                                {"USER NAME", QStringLiteral("tavo_essai")},
                                                                {"CONNECT TIMEOUT", QStringLiteral("2")},
                                                                {"STATEMENT TIMEOUT", QStringLiteral("2")}};
        // Each pair is written into the catalogue alias; MoteurConfig starts empty, so the file
        // holds only these keys.
        for (const auto &[cle, valeur] : parametres)
            m.definirParametreAlias(AliasCatalogue, QString::fromLatin1(cle), valeur);
        QVERIFY(m.enregistrer(FichierMoteur()));
        QVERIFY2(Catalogue::ConnecterCatalogue(), qPrintable(Catalogue::derniereErreur()));
        QSqlRecord r;
        QString err;
        // The lambda captures r and err by reference, so each call refreshes the same record and
        // error text.
        const auto lire = [&] {
            return LireLigneParametre(QStringLiteral("PTAXES"), QStringLiteral("Taxes"), QStringLiteral("TVA"), r,
                                      &err);
        };
        // The same read must work before the freeze, otherwise the later failures would prove
        // nothing.
        QVERIFY2(lire(), qPrintable(err));
        const QString attendu = QStringLiteral("Le serveur « 127.0.0.1 » (port %1, base « postgres ») ne répond pas : ")
                                    .arg(serveur.port());

        // A walk over rows the server is still sending when it hangs.
        CurseurCatalogue c;
        // The cross join yields 1000 × 100000 = 100 million rows, far more than one fetch, so the
        // server is still sending when it is stopped.
        QVERIFY2(c.ouvrir(QStringLiteral(
                              "SELECT a.x FROM generate_series(1, 1000) AS a(x), generate_series(1, 100000) AS b(y)"),
                          {}, &err),
                 qPrintable(err));
        // One row is read before the stop so the cursor is in the middle of a transfer when the
        // server freezes.
        QVERIFY(c.suivante());
        // STOP freezes the server's processes, the hang the comment above describes; CONT resumes
        // them.
        serveur.signaler(QStringLiteral("STOP"));
        QElapsedTimer t;
        t.start();
        // Draining ends when suivante returns false, which here must come from the 2 s timeout,
        // not from the end of the rows.
        while (c.suivante()) {}
        QVERIFY2(c.erreur().startsWith(attendu + QStringLiteral("il n'a pas répondu en 2 s")), qPrintable(c.erreur()));
        // 20 s is ten times the configured timeout, leaving room for slow machines while still
        // catching an unbounded wait.
        QVERIFY2(t.elapsed() < 20000, qPrintable(QString::number(t.elapsed())));

        t.restart();
        QVERIFY(!lire());
        QVERIFY2(err.startsWith(attendu), qPrintable(err));
        QVERIFY2(t.elapsed() < 20000, qPrintable(QString::number(t.elapsed())));
        t.restart();
        // A new connection to the frozen server must also give up, with the connect-timeout
        // wording instead of the query-timeout one.
        QVERIFY(!Catalogue::ConnecterCatalogue());
        QVERIFY2(Catalogue::derniereErreur().startsWith(attendu + QStringLiteral("la connexion n'a pas abouti en 2 s")),
                 qPrintable(Catalogue::derniereErreur()));
        QVERIFY2(t.elapsed() < 20000, qPrintable(QString::number(t.elapsed())));

        serveur.signaler(QStringLiteral("CONT"));
        // After CONT the very next read succeeds without an explicit reconnection, and returns the
        // TVA row.
        QVERIFY2(lire(), qPrintable(err));
        QCOMPARE(TexteDe(r, QStringLiteral("Taxes")), QStringLiteral("TVA"));
    }

    // What a database refuses is said in French, naming the table and the
    // field when known; a server's own words follow only as a detail.
    void erreursDuPiloteEnFrancais_data()
    {
        // prealable is run on the raw connection before the statement; fois is how many times the
        // statement is executed with the same values.
        QTest::addColumn<QString>("prealable");
        QTest::addColumn<QString>("instruction");
        QTest::addColumn<QVariantList>("valeurs");
        QTest::addColumn<int>("fois");
        QTest::addColumn<bool>("serveurSeul");
        QTest::addColumn<QStringList>("attendus");
        // Two executions with NumeroDevis 24000001: the first inserts, the second breaks
        // uniqueness.
        QTest::newRow("clé en double") << QString() << "INSERT INTO Devis (NumeroDevis) VALUES (?)"
                                       << QVariantList{QStringLiteral("24000001")} << 2 << false
                                       << QStringList{"a déjà cette valeur dans « ", "NumeroDevis",
                                                      "qui doit être unique"};
        // Chantier alone leaves NumeroDevis empty, which the database refuses as a required field.
        QTest::newRow("champ obligatoire")
            << QString() << "INSERT INTO Devis (Chantier) VALUES (?)" << QVariantList{QStringLiteral("X")} << 1 << false
            << QStringList{"NumeroDevis", "doit être rempli"};
        // "Zone 123456" is 11 characters against a 10-character field; only a server enforces that
        // length, hence serveurSeul.
        QTest::newRow("valeur trop longue")
            << QString() << "INSERT INTO Devis (NumeroDevis, Zone) VALUES (?, ?)"
            << QVariantList{QStringLiteral("24000002"), QStringLiteral("Zone 123456")} << 1 << true
            << QStringList{"la valeur « Zone 123456 » est trop longue pour le champ « Zone » de la table « Devis » "
                           "(au plus 10 caractères)"};
        // SET ROLE switches to a role with no right to update PTAXES; the role is created in the
        // test below if needed.
        QTest::newRow("droit refusé") << "SET ROLE tavo_sans_droit"
                                      << "UPDATE PTAXES SET Taux = ?" << QVariantList{1.5} << 1 << true
                                      << QStringList{"n'a pas le droit de modifier la table « PTAXES »"};
        // A 100 ms statement limit against a 2 s sleep makes the server cancel the statement.
        QTest::newRow("délai dépassé") << "SET statement_timeout = 100"
                                       << "SELECT pg_sleep(2)" << QVariantList{} << 1 << true
                                       << QStringList{"le serveur a interrompu l'opération au bout du délai permis"};
        // A WHERE with nothing after it is a syntax error with no specific translation, so only
        // the generic sentence and a detail are expected.
        QTest::newRow("instruction fautive")
            << QString() << "SELECT * FROM PTAXES WHERE" << QVariantList{} << 1 << false
            << QStringList{"la base de données a refusé l'opération", "\nDétail : "};
    }

    void erreursDuPiloteEnFrancais()
    {
        QFETCH(QString, prealable);
        QFETCH(QString, instruction);
        QFETCH(QVariantList, valeurs);
        QFETCH(int, fois);
        QFETCH(bool, serveurSeul);
        QFETCH(QStringList, attendus);
        QVERIFY2(Catalogue::ConnecterCatalogue(), qPrintable(Catalogue::derniereErreur()));
        // Skipped rows are those whose rule exists only on a server.
        if (serveurSeul && !Catalogue::serveur())
            QSKIP("le catalogue embarqué n'a pas cette règle");
        if (Catalogue::tableVerifiee(QStringLiteral("Devis")).isEmpty())
            QSKIP("catalogue sans les tables des devis");
        if (!prealable.isEmpty()) {
            // The names of the tables read first, while this user may see them.
            QVERIFY(test::ExecuterCatalogue(QStringLiteral("SELECT count(*) FROM PTAXES")));
            // The DO block creates the role and ignores duplicate_object, so a role left by an
            // earlier run is no failure.
            if (prealable.contains(QLatin1String("ROLE")))
                QVERIFY(test::ExecuterSurServeur(QStringLiteral("DO $$BEGIN CREATE ROLE tavo_sans_droit NOLOGIN; "
                                                                "EXCEPTION WHEN duplicate_object THEN NULL; END$$")));
            // The setting is run on the catalogue's own connection, so the role or time limit
            // applies to the statements executed below.
            QSqlQuery q(Catalogue::base());
            QVERIFY2(q.exec(prealable), qPrintable(q.lastError().text()));
        }
        QSqlQuery q;
        QString err;
        // The statement is prepared once; each pass rebinds the values by position and executes,
        // stopping at the first failure.
        bool ok = Catalogue::preparer(q, instruction, &err);
        for (int i = 0; ok && i < fois; ++i) {
            for (int k = 0; k < valeurs.size(); ++k)
                q.bindValue(k, valeurs.at(k));
            ok = Catalogue::executer(q, &err);
        }
        // RESET ALL undoes SET ROLE or statement_timeout before any check, so a failing check
        // cannot leave the session restricted for later tests.
        if (!prealable.isEmpty())
            QSqlQuery(Catalogue::base()).exec(QStringLiteral("RESET ALL"));
        QVERIFY(!ok);
        for (const QString &a : attendus)
            QVERIFY2(err.contains(a), qPrintable(err));
        // The sentence is French; the driver's English, if any, stays in the detail.
        const QString phrase = err.section(QStringLiteral("\nDétail : "), 0, 0);
        // The pattern is static so it is compiled once; it is matched only against the sentence
        // before "\nDétail : ", where English words are not allowed.
        static const QRegularExpression anglais(
            QStringLiteral("\\b(error|violates|constraint|value|permission|denied|syntax|duplicate|null)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        QVERIFY2(!anglais.match(phrase).hasMatch(), qPrintable(err));
        // A server always adds its own words as a detail after the French sentence.
        if (Catalogue::serveur())
            QVERIFY2(err.contains(QStringLiteral("\nDétail : ")), qPrintable(err));
    }

    void dossierInexistant()
    {
        // A MoteurConfig that was never loaded writes a file holding only this alias.
        MoteurConfig m;
        m.definirParametreAlias(AliasCatalogue, QStringLiteral("DEFAULT DRIVER"), QStringLiteral("PARADOX"));
        m.definirParametreAlias(AliasCatalogue, QStringLiteral("PATH"), QStringLiteral("/nulle/part/DataOutils"));
        QVERIFY(m.enregistrer(FichierMoteur()));
        // Connecting fails and derniereErreur names the missing folder.
        QVERIFY(!Catalogue::ConnecterCatalogue());
        QVERIFY(Catalogue::derniereErreur().contains(QStringLiteral("/nulle/part/DataOutils")));
        QVERIFY(Catalogue::derniereErreur().contains(QStringLiteral("n'existe pas")));
        // the first query reports it
        QSqlQuery q;
        QString err;
        // The first query fails with exactly the connection's error, not a vaguer text.
        QVERIFY(!Catalogue::preparer(q, QStringLiteral("SELECT * FROM PPOUTREL"), &err));
        QCOMPARE(err, Catalogue::derniereErreur());
        // nothing was created in the configured place
        QVERIFY(!QDir(QStringLiteral("/nulle")).exists());
    }

    void dossierSansCatalogue()
    {
        // The folder exists but holds no catalogue.sqlite; unlike the default folder, a configured
        // one is never filled with a new catalogue.
        const QString dossier = qEnvironmentVariable("TAVO_CONFIG_DIR") + QStringLiteral("/partage");
        QDir().mkpath(dossier);
        MoteurConfig m;
        m.definirParametreAlias(AliasCatalogue, QStringLiteral("DEFAULT DRIVER"), QStringLiteral("PARADOX"));
        m.definirParametreAlias(AliasCatalogue, QStringLiteral("PATH"), dossier);
        QVERIFY(m.enregistrer(FichierMoteur()));
        QVERIFY(!Catalogue::ConnecterCatalogue());
        QVERIFY(Catalogue::derniereErreur().contains(QStringLiteral("introuvable")));
        // The refused connection must not have created a catalogue file in the configured folder.
        QVERIFY(!QFile::exists(dossier + QStringLiteral("/catalogue.sqlite")));
    }

    void fichierQuiNEstPasUnCatalogue()
    {
        const QString dossier = qEnvironmentVariable("TAVO_CONFIG_DIR") + QStringLiteral("/abime");
        // 23 is the length of the text without its terminating zero, so exactly those bytes are
        // written.
        ecrireFichier(dossier + QStringLiteral("/catalogue.sqlite"), QByteArray("ceci n'est pas une base", 23));
        MoteurConfig m;
        m.definirParametreAlias(AliasCatalogue, QStringLiteral("DEFAULT DRIVER"), QStringLiteral("PARADOX"));
        m.definirParametreAlias(AliasCatalogue, QStringLiteral("PATH"), dossier);
        QVERIFY(m.enregistrer(FichierMoteur()));
        QVERIFY(!Catalogue::ConnecterCatalogue());
        QVERIFY(Catalogue::derniereErreur().contains(QStringLiteral("n'est pas un catalogue lisible")));
    }

    void configurationEditeeALaMain()
    {
        // a file written by hand, with comments and another alias, is read as
        // it stands and never rewritten by the connection
        const QByteArray texte
            = "; configuration du poste\n[ALIAS Archives]\nDEFAULT DRIVER=PARADOX\nPATH=/srv/archives\n\n"
              "[ALIAS DataOutils]\nDEFAULT DRIVER=PARADOX\nPATH="
            + Catalogue::DossierParDefaut().toUtf8() + "\n\n[DRIVER PARADOX]\nNET DIR=/srv/net\n";
        // The hand-written file sets PATH to the default folder, so the connection succeeds
        // without rewriting anything.
        ecrireFichier(FichierMoteur(), texte);
        QVERIFY(Catalogue::ConnecterCatalogue());
        MoteurConfig m;
        QVERIFY(m.charger(FichierMoteur()));
        // Aliases come back in the file's order, Archives first.
        QCOMPARE(m.aliases(), (QStringList{QStringLiteral("Archives"), QStringLiteral("DataOutils")}));
        QCOMPARE(m.parametreAlias(QStringLiteral("Archives"), QStringLiteral("PATH")), QStringLiteral("/srv/archives"));
        QCOMPARE(m.parametreDriver(QStringLiteral("PARADOX"), QStringLiteral("NET DIR")), QStringLiteral("/srv/net"));
        QVERIFY(lireFichier(FichierMoteur()).contains("; configuration du poste"));
        // The file must be identical byte for byte, which also keeps the leading comment line.
        QCOMPARE(lireFichier(FichierMoteur()), texte);
        // aliases are found whatever their case
        QVERIFY(m.aliasExiste(QStringLiteral("dataoutils")));
    }

    void piloteInconnu()
    {
        MoteurConfig m;
        // DBASE is a driver name the catalogue does not support; the refusal must name it.
        m.definirParametreAlias(AliasCatalogue, QStringLiteral("DEFAULT DRIVER"), QStringLiteral("DBASE"));
        m.definirParametreAlias(AliasCatalogue, QStringLiteral("PATH"), QStringLiteral("/tmp"));
        QVERIFY(m.enregistrer(FichierMoteur()));
        QVERIFY(!Catalogue::ConnecterCatalogue());
        QVERIFY(Catalogue::derniereErreur().contains(QStringLiteral("DBASE")));
    }

    void catalogueSupprimeEstRecree()
    {
        QVERIFY(Catalogue::ConnecterCatalogue());
        const QString f = Catalogue::fichier();
        // The connection is closed before deleting so the file is not held open when it is
        // removed.
        Catalogue::Deconnecter();
        QVERIFY(QFile::remove(f));
        // The WAL and shared-memory sidecar files go too, so nothing from the old database is left
        // for the new one; these removals may fail harmlessly when the files do not exist.
        QFile::remove(f + QStringLiteral("-wal"));
        QFile::remove(f + QStringLiteral("-shm"));
        QVERIFY(Catalogue::ConnecterCatalogue());
        // The recreated catalogue has its tables again; the lowercase "pentbet" also shows that
        // table lookup ignores case.
        QVERIFY(!Catalogue::tableVerifiee(QStringLiteral("pentbet")).isEmpty());
    }

    // The workstation's moteur.ini names the catalogue of every user who has
    // none of his own; it is only ever read.
    void configurationDuPoste()
    {
        // Starts from no workstation configuration at all, whatever an earlier test left.
        QDir(DossierConfigurationMachine()).removeRecursively();
        const QString bureau = DossierConfigurationMachine() + QStringLiteral("/bureau");
        QDir().mkpath(bureau);
        QString err;
        // The office catalogue is made directly by creerCatalogueDemo, so no connection writes
        // anything before the checks.
        QVERIFY2(Catalogue::creerCatalogueDemo(bureau + QStringLiteral("/catalogue.sqlite"), &err), qPrintable(err));
        const QByteArray poste
            = "; catalogue du bureau\n[ALIAS DataOutils]\nDEFAULT DRIVER=PARADOX\nPATH=" + bureau.toUtf8() + "\n";
        // This file declares only the alias, pointing at the office folder.
        ecrireFichier(FichierMoteurMachine(), poste);

        // no file of the user's: the office's catalogue, nothing written anywhere
        QCOMPARE(FichierMoteurLu(), FichierMoteurMachine());
        // With only the workstation file present, the office catalogue is used.
        QVERIFY2(Catalogue::ConnecterCatalogue(), qPrintable(Catalogue::derniereErreur()));
        QCOMPARE(Catalogue::fichier(), bureau + QStringLiteral("/catalogue.sqlite"));
        // Reading the workstation file must not create a user file or a default folder.
        QVERIFY(!QFile::exists(FichierMoteur()));
        QVERIFY(!QDir(Catalogue::DossierParDefaut()).exists());
        QCOMPARE(lireFichier(FichierMoteurMachine()), poste);

        // the user's own file wins
        const QString perso = qEnvironmentVariable("TAVO_CONFIG_DIR") + QStringLiteral("/perso");
        // A user file pointing elsewhere takes precedence over the workstation file while it
        // exists.
        QDir().mkpath(perso);
        QVERIFY(Catalogue::creerCatalogueDemo(perso + QStringLiteral("/catalogue.sqlite"), &err));
        ecrireFichier(FichierMoteur(), "[ALIAS DataOutils]\nDEFAULT DRIVER=PARADOX\nPATH=" + perso.toUtf8() + "\n");
        QCOMPARE(FichierMoteurLu(), FichierMoteur());
        QVERIFY(Catalogue::ConnecterCatalogue());
        QCOMPARE(Catalogue::fichier(), perso + QStringLiteral("/catalogue.sqlite"));
        // Removing the user file makes the workstation file the one read again for the next case.
        QVERIFY(QFile::remove(FichierMoteur()));

        // a workstation file without the alias is reported and left as it is;
        // the user gets no demonstration catalogue in its place
        const QByteArray sansAlias = "[DRIVER PARADOX]\nNET DIR=/srv/net\n";
        // A workstation file without the alias is an error, even though a user file is absent.
        ecrireFichier(FichierMoteurMachine(), sansAlias);
        QVERIFY(!Catalogue::ConnecterCatalogue());
        // The message gives the path with native separators and names the missing DataOutils
        // alias.
        QVERIFY(Catalogue::derniereErreur().contains(QDir::toNativeSeparators(FichierMoteurMachine())));
        QVERIFY(Catalogue::derniereErreur().contains(QStringLiteral("DataOutils")));
        QCOMPARE(lireFichier(FichierMoteurMachine()), sansAlias);
        QVERIFY(!QFile::exists(FichierMoteur()));
        QVERIFY(!QDir(Catalogue::DossierParDefaut()).exists());

        // neither file: the embedded catalogue, as on any first start
        QVERIFY(QFile::remove(FichierMoteurMachine()));
        // With both files gone the first-start path runs: the default catalogue and a user file
        // are created, the workstation file is not.
        QVERIFY(Catalogue::ConnecterCatalogue());
        QCOMPARE(Catalogue::fichier(), Catalogue::DossierParDefaut() + QStringLiteral("/catalogue.sqlite"));
        QVERIFY(QFile::exists(FichierMoteur()));
        QVERIFY(!QFile::exists(FichierMoteurMachine()));
        QDir(DossierConfigurationMachine()).removeRecursively();
    }

    // The numbers a calculation reads from a catalogue row: what is refused,
    // and how the row and the field are named.
    // The forward cursor of the searches gives every field as a query of the
    // driver gives it (values and their types), whatever path it reads by, and
    // a failing statement in the catalogue's words.
    void curseurCommeLePilote()
    {
        QVERIFY(Catalogue::ConnecterCatalogue());
        // Seven columns of different types so every conversion path of the cursor is compared with
        // the driver's.
        test::RequeteCatalogue(
            QStringLiteral("CREATE TABLE Essai (\"K\" INTEGER, \"N\" SMALLINT, \"D\" DOUBLE, \"T\" VARCHAR(20), "
                           "\"B\" BOOLEAN, \"G\" BIGINT, \"C\" CHAR(4))"));
        // Rows 1 to 5 go into every catalogue; row 6 is added below for the embedded one only, so
        // the expected count is 5 on a server and 6 embedded.
        QList<QVariantList> lignes = {
            {1, 12, 113.3, QStringLiteral("Béton16"), true, 1LL << 40, QStringLiteral("ab")},
            {2, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}, // empty fields
            {3, 7, 3514, QStringLiteral("137"), false, -1, QStringLiteral("abcd")}, // a whole number in a real field
            {4, -3, -0.0, QString(), true, 0, QString()},                           // negative zero, empty text
            {5, 32767, 1e300, QStringLiteral("Polystyrène ×"), false, 1, QStringLiteral("é")}, // extremes, accents
        };
        // Row 6 stores text, integers and reals in columns declared otherwise, which only the
        // embedded catalogue accepts.
        if (!Catalogue::serveur()) // only the embedded catalogue lets a field hold another type
            lignes << QVariantList{6, QStringLiteral("x"), QStringLiteral(" 12.5 "), 42, 2, 2.5, 7};
        // std::as_const keeps the range-for from detaching the shared list.
        for (const QVariantList &l : std::as_const(lignes))
            test::RequeteCatalogue(QStringLiteral("INSERT INTO Essai VALUES (?, ?, ?, ?, ?, ?, ?)"), l);

        // The same reading of a column only the driver reads (a server's numeric).
        const QString numerique = QStringLiteral("CAST(\"D\" AS NUMERIC)");
        // The query runs twice: once with the plain real column and once with a NUMERIC cast, a
        // column only the driver reads.
        for (const QString &d : {QStringLiteral("\"D\""), numerique}) {
            const QString sql
                = QStringLiteral("SELECT \"K\", \"N\", %1, \"T\", \"B\", \"G\", \"C\" FROM Essai WHERE \"K\" >= ? "
                                 "ORDER BY \"K\"")
                      .arg(d);
            QSqlQuery q;
            // Forward-only and LowPrecisionDouble make the reference query return NUMERIC values
            // as double, the form the cursor is compared with.
            q.setForwardOnly(true);
            q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
            QString e;
            QVERIFY2(Catalogue::preparer(q, sql, &e), qPrintable(e));
            // Binding 1 to K >= ? selects every row, since K starts at 1.
            q.addBindValue(1);
            QVERIFY2(Catalogue::executer(q, &e), qPrintable(e));
            CurseurCatalogue c;
            QVERIFY2(c.ouvrir(sql, {1}, &e), qPrintable(e));
            // On a server the direct path must serve every query except the NUMERIC one; embedded,
            // it depends on whether it was compiled in.
            QCOMPARE(c.lectureDirecte(),
                     Catalogue::serveur() ? d != numerique : CurseurCatalogue::lectureDirecteCompilee());
            int n = 0;
            while (q.next()) {
                QVERIFY(c.suivante());
                ++n;
                for (int i = 0; i < 7; ++i) {
                    const QVariant attendu = q.value(i);
                    const QVariant lu = c.valeur(i);
                    const QString ou = QStringLiteral("%1 : ligne %2, champ %3").arg(d).arg(n).arg(i);
                    // Types are compared first, since two QVariants of different types can compare
                    // equal.
                    QVERIFY2(lu.metaType() == attendu.metaType(),
                             qPrintable(ou + QStringLiteral(" : ") + QString::fromLatin1(lu.typeName())
                                        + QStringLiteral(" / ") + QString::fromLatin1(attendu.typeName())));
                    // Null must match null as well as value, so an empty field never reads as 0 or
                    // an empty string.
                    QVERIFY2(lu.isNull() == attendu.isNull() && lu == attendu, qPrintable(ou));
                    QCOMPARE(c.texte(i), attendu.toString());
                    double v = 0;
                    // reel succeeds only for a non-null double field; for every other type it must
                    // report false.
                    const bool reel = attendu.metaType().id() == QMetaType::Double && !attendu.isNull();
                    QCOMPARE(c.reel(i, v), reel);
                    if (reel)
                        QCOMPARE(v, attendu.toDouble());
                }
            }
            // n counts the reference rows; it must equal the rows inserted, 5 or 6.
            QCOMPARE(n, lignes.size());
            // Past the last row suivante keeps returning false and leaves no error.
            QVERIFY(!c.suivante());
            QVERIFY(c.erreur().isEmpty());
        }

        // A statement the database refuses.
        QString e;
        CurseurCatalogue refuse;
        // Opening a statement the database refuses fails with the catalogue's French prefix, and
        // the cursor then yields no rows.
        QVERIFY(!refuse.ouvrir(QStringLiteral("SELECT 1 FROM TableAbsente"), {}, &e));
        QVERIFY2(e.startsWith(QStringLiteral("Erreur de la base de données")), qPrintable(e));
        QVERIFY(!refuse.suivante());
    }

    // A server catalogue made when the build-up tables' search index did not
    // list the rows in the walks' order gets the new index at the next
    // connection, with the same name.
    void indexDeRechercheMisAJour()
    {
        QVERIFY(Catalogue::ConnecterCatalogue());
        if (!Catalogue::serveur())
            QSKIP("Sur le serveur seulement : l'index du catalogue embarqué donne cet ordre tel quel.");
        // Reads the index definition from pg_indexes; an empty string means no such index.
        const auto definition = [] {
            QSqlQuery q = test::RequeteCatalogue(
                QStringLiteral("SELECT indexdef FROM pg_indexes WHERE indexname = 'HOURDIAT_Recherche'"));
            return q.next() ? q.value(0).toString() : QString();
        };
        // A catalogue built today already has NULLS FIRST in the index.
        QVERIFY2(definition().contains(QStringLiteral("NULLS FIRST")), qPrintable(definition()));
        // The former index, as it was made (not through today's adaptation).
        QSqlQuery ancien(Catalogue::base());
        // The index is dropped and recreated with the older column list, without NULLS FIRST or
        // rowid, directly on the connection.
        QVERIFY(ancien.exec(QStringLiteral("DROP INDEX \"HOURDIAT_Recherche\"")));
        QVERIFY(ancien.exec(QStringLiteral(
            "CREATE INDEX \"HOURDIAT_Recherche\" ON \"HOURDIAT\" (\"Etais\", \"Nb_Poutrelle\", \"Num_Ordre\")")));
        QVERIFY(!definition().contains(QStringLiteral("NULLS FIRST")));
        // Reconnecting must notice the old definition and rebuild the index under the same name.
        QVERIFY2(Catalogue::ConnecterCatalogue(), qPrintable(Catalogue::derniereErreur()));
        // The rebuilt index ends with Num_Ordre NULLS FIRST and then rowid.
        QVERIFY2(definition().contains(QStringLiteral("\"Num_Ordre\" NULLS FIRST, rowid")), qPrintable(definition()));
        // The rebuild keeps the table's rows.
        QVERIFY(!test::LignesTable(QStringLiteral("HOURDIAT")).isEmpty());
    }

    void nombresDUneLigne_data()
    {
        QTest::addColumn<QVariant>("valeur");
        // entier selects l.entier instead of l.nombre; an empty refus means the value must be
        // accepted.
        QTest::addColumn<bool>("entier");
        QTest::addColumn<QString>("refus"); // empty: accepted
        QTest::newRow("réel") << QVariant(113.3) << false << QString();
        // Surrounding blanks are allowed around a number stored as text.
        QTest::newRow("texte d'un nombre") << QVariant(QStringLiteral(" 12.5 ")) << false << QString();
        QTest::newRow("entier 2.0") << QVariant(2.0) << true << QString();
        // QVariant(QMetaType(Double)) is a null double, which must be refused as empty, not read
        // as 0.
        QTest::newRow("vide (NULL)") << QVariant(QMetaType(QMetaType::Double)) << false
                                     << QStringLiteral("le champ « G1 » est vide.");
        QTest::newRow("texte vide") << QVariant(QString()) << false << QStringLiteral("le champ « G1 » est vide.");
        QTest::newRow("lettres") << QVariant(QStringLiteral("abc")) << false
                                 << QStringLiteral("le champ « G1 » contient « abc », qui n'est pas un nombre.");
        // A decimal comma is refused; only the point is read.
        QTest::newRow("virgule") << QVariant(QStringLiteral("1,5")) << false
                                 << QStringLiteral("contient « 1,5 », qui n'est pas un nombre.");
        QTest::newRow("infini") << QVariant(QStringLiteral("inf")) << false
                                << QStringLiteral("contient « inf », qui n'est pas un nombre.");
        // 5000 characters are cut to the first 60 followed by an ellipsis, which keeps the message
        // under the 400-character check below.
        QTest::newRow("texte très long") << QVariant(QString(5000, QLatin1Char('x'))) << false
                                         << QStringLiteral("contient « %1… »").arg(QString(60, QLatin1Char('x')));
        // 2.0 is accepted as an integer above, while 2.5 is refused.
        QTest::newRow("entier 2.5") << QVariant(2.5) << true
                                    << QStringLiteral("contient 2.5, qui n'est pas un nombre entier.");
    }

    void nombresDUneLigne()
    {
        QFETCH(QVariant, valeur);
        QFETCH(bool, entier);
        QFETCH(QString, refus);
        LectureLigne l(QStringLiteral("HOURDIAT"));
        // nouvelleLigne(12) sets the row's Num_Ordre to 12, which the message names.
        l.nouvelleLigne(12);
        // -1 marks a value that was never written; a refused value must leave d untouched.
        double d = -1;
        int n = -1;
        // Both readers take the value, the field name for the message, and an output that is
        // written only on success.
        const bool ok = entier ? l.entier(valeur, QStringLiteral("G1"), n) : l.nombre(valeur, QStringLiteral("G1"), d);
        QCOMPARE(ok, refus.isEmpty());
        if (ok)
            return;
        // Every refusal begins with the row, the table and the fact that it cannot be used for the
        // calculation.
        QVERIFY2(l.erreur().startsWith(QStringLiteral("La ligne de Num_Ordre 12 de la table « HOURDIAT » du catalogue "
                                                      "ne peut pas servir au calcul : ")),
                 qPrintable(l.erreur()));
        QVERIFY2(l.erreur().contains(refus), qPrintable(l.erreur()));
        QVERIFY(l.erreur().size() < 400);
        QCOMPARE(d, -1.0); // nothing read as 0
        // Without an order number the row is named by its place.
        l.nouvelleLigne(QVariant());
        // The second nouvelleLigne has no order number, so the row is named by its position: this
        // is the second row, hence "n° 2".
        QVERIFY(!(entier ? l.entier(valeur, QStringLiteral("G1"), n) : l.nombre(valeur, QStringLiteral("G1"), d)));
        QVERIFY2(l.erreur().startsWith(QStringLiteral("La ligne n° 2 de la table")), qPrintable(l.erreur()));
    }

    void champsNumeriquesLus()
    {
        // Table names are matched regardless of case, as the lowercase "hourdist" shows.
        QVERIFY(ChampsNumeriquesLus(QStringLiteral("hourdist")).contains(QStringLiteral("G1")));
        QVERIFY(!ChampsNumeriquesLus(QStringLiteral("HOURDIAT")).contains(QStringLiteral("Entrevous")));
        QVERIFY(ChampsNumeriquesLus(QStringLiteral("CaractDA")).contains(QStringLiteral("MuR")));
        // The Poutre table has exactly five numeric fields read.
        QCOMPARE(ChampsNumeriquesLus(QStringLiteral("Poutre")).size(), 5);
        // PPOUTREL has no numeric fields read.
        QVERIFY(ChampsNumeriquesLus(QStringLiteral("PPOUTREL")).isEmpty());
    }

    // A configuration that exists is the user's: damaged or without the alias,
    // it is reported (naming the file) and left as it is; no demo catalogue.
    void configurationInutilisable_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<bool>("dossier");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("section sans crochet")
            << QByteArray("; poste du bureau\n[ALIAS DataOutils\nDEFAULT DRIVER=PARADOX\nPATH=/srv/catalogue\n")
            << false << QStringLiteral("est illisible à la ligne 2 (« [ALIAS DataOutils »)");
        // The length 10 is given because the bytes include a zero, where a plain char* constructor
        // would stop.
        QTest::newRow("octets au hasard")
            << QByteArray("\x8f\x03\xff\x00\x7f[a\x01=\n", 10) << false << QStringLiteral("est illisible à la ligne 1");
        QTest::newRow("sans l'alias") << QByteArray("[ALIAS Archives]\nPATH=/srv/archives\n") << false
                                      << QStringLiteral("ne déclare pas l'alias « DataOutils »");
        // An empty file exists, so it is treated as the user's and reported, not replaced.
        QTest::newRow("fichier vide") << QByteArray() << false << QStringLiteral("ne déclare pas l'alias");
        // A folder at the configuration file's path is refused with its own wording.
        QTest::newRow("un dossier") << QByteArray() << true << QStringLiteral("c'est un dossier");
    }

    void configurationInutilisable()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(bool, dossier);
        QFETCH(QString, attendu);
        // mkpath on the file's path leaves a folder where the file should be.
        if (dossier)
            QVERIFY(QDir().mkpath(FichierMoteur()));
        else
            ecrireFichier(FichierMoteur(), contenu);
        QVERIFY(!Catalogue::ConnecterCatalogue());
        const QString e = Catalogue::derniereErreur();
        // The message quotes the file's native path inside « ».
        QVERIFY2(e.contains(QStringLiteral("« %1 »").arg(QDir::toNativeSeparators(FichierMoteur()))), qPrintable(e));
        QVERIFY2(e.contains(attendu), qPrintable(e));
        QVERIFY2(e.contains(QStringLiteral("n'a pas été modifié")), qPrintable(e));
        // The file's bytes must be unchanged after the failed connection.
        if (!dossier)
            QCOMPARE(lireFichier(FichierMoteur()), contenu);
        // No demonstration catalogue is made in the default folder in its place.
        QVERIFY(!QFile::exists(Catalogue::DossierParDefaut() + QStringLiteral("/catalogue.sqlite")));
    }

    // An empty default catalogue is rebuilt like a missing one; what a program
    // killed during a first creation left behind is removed, what a creation
    // still running holds is not.
    void catalogueVideEtCreationsAbandonnees()
    {
        const QString dossier = Catalogue::DossierParDefaut();
        const QString f = dossier + QStringLiteral("/catalogue.sqlite");
        // The suffix of ".creation-" is a process number; 999999999 should match no running
        // process, so these files count as abandoned.
        const QString abandonne = f + QStringLiteral(".creation-999999999");
        const QString journal = abandonne + QStringLiteral("-journal");
        const QString enCours = f + QStringLiteral(".creation-1"); // the first process is always alive
        // Each leftover file holds one byte, enough to exist.
        for (const QString &x : {abandonne, journal, enCours})
            ecrireFichier(x, "x");
        // Connecting removes the abandoned creation and its journal but keeps the file of the
        // running creation.
        QVERIFY(Catalogue::ConnecterCatalogue());
        QVERIFY(!QFile::exists(abandonne) && !QFile::exists(journal));
        QVERIFY(QFile::exists(enCours));
        Catalogue::Deconnecter();
        // The catalogue and its sidecar files are removed so a zero-byte file can be put in their
        // place.
        for (const char *suffixe : {"", "-wal", "-shm"})
            QFile::remove(f + QLatin1String(suffixe));
        // A zero-byte catalogue must be rebuilt like a missing one instead of being refused as
        // unreadable.
        ecrireFichier(f, QByteArray());
        QVERIFY2(Catalogue::ConnecterCatalogue(), qPrintable(Catalogue::derniereErreur()));
        QVERIFY(!Catalogue::tableVerifiee(QStringLiteral("PPOUTREL")).isEmpty());
        QVERIFY(QFileInfo(f).size() > 0);
    }

    // A catalogue protected in writing is opened read-only: reading works,
    // writing says why it cannot.
    void catalogueEnLectureSeule()
    {
        QVERIFY(Catalogue::ConnecterCatalogue());
        QVERIFY(!Catalogue::lectureSeule());
        const QString f = Catalogue::fichier();
        Catalogue::Deconnecter();
        // The sidecar files are removed while the folder is still writable, so none remains to be
        // used once writing is barred.
        QFile::remove(f + QStringLiteral("-wal"));
        QFile::remove(f + QStringLiteral("-shm"));
        const QString dossier = QFileInfo(f).absolutePath();
        // The file loses write permission, and the folder loses its own so that no new file can be
        // created there.
        QVERIFY(QFile::setPermissions(f, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QVERIFY(
            QFile::setPermissions(dossier, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup));
        // Every result is captured in a local before the permissions are restored, and only then
        // verified.
        const bool ouvert = Catalogue::ConnecterCatalogue();
        const QString erreur = Catalogue::derniereErreur();
        QSqlRecord r;
        QString err;
        const bool lu = ouvert
            && LireLigneParametre(QStringLiteral("PTAXES"), QStringLiteral("Taxes"), QStringLiteral("TVA"), r, &err);
        const bool lectureSeule = Catalogue::lectureSeule();
        QSqlQuery q(Catalogue::base());
        const bool ecrit = q.exec(QStringLiteral("DELETE FROM PTAXES"));
        const QString refus = TexteErreurBase(q.lastError());
        // The query is released before Deconnecter so the connection can actually close.
        q = QSqlQuery();
        Catalogue::Deconnecter();
        // Write rights are restored before any check, so a failing check cannot leave an
        // unwritable catalogue for later tests.
        QFile::setPermissions(dossier, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY2(ouvert, qPrintable(erreur));
        QVERIFY2(lu, qPrintable(err));
        QVERIFY(lectureSeule);
        QVERIFY(!ecrit);
        // The refusal from the raw query is turned by TexteErreurBase into the read-only sentence.
        QVERIFY2(refus.contains(QStringLiteral("le catalogue est en lecture seule")), qPrintable(refus));
        QVERIFY(Catalogue::MessageLectureSeule().contains(QStringLiteral("est en lecture seule")));
    }

    // One translation of the database's causes: what happened, what to do.
    void causesTraduites_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("attendu");
        // Each row pairs a database code with its English text; the translation must contain the
        // expected French words.
        QTest::newRow("occupé") << 5 << "database is locked"
                                << "occupé par un autre programme";
        // Without a code (-1) the English text alone selects the cause.
        QTest::newRow("occupé, sans code") << -1 << "database is locked"
                                           << "Attendez que ce programme ait fini";
        QTest::newRow("lecture seule") << 8 << "attempt to write a readonly database"
                                       << "en lecture seule";
        QTest::newRow("pas une base") << 26 << "file is not a database"
                                      << "n'est pas une base de données";
        QTest::newRow("endommagé") << 11 << "database disk image is malformed"
                                   << "copie de sauvegarde";
        QTest::newRow("inaccessible") << 14 << "unable to open database file"
                                      << "ne peut pas être ouvert";
        QTest::newRow("clé en double") << 2067 << "UNIQUE constraint failed: CLE_ESSAI.Code"
                                       << "a déjà cette valeur dans « CLE_ESSAI.Code », qui doit être unique";
        QTest::newRow("disque plein") << 13 << "database or disk is full"
                                      << "Libérez de la place";
        // An untranslated cause passes the database's text through unchanged, so for code 1 the
        // English is expected back.
        QTest::newRow("autre") << 1 << "near \"x\": syntax error"
                               << "near \"x\": syntax error";
    }

    void causesTraduites()
    {
        QFETCH(int, code);
        QFETCH(QString, texte);
        QFETCH(QString, attendu);
        const QString t = TexteCauseBase(code, texte);
        QVERIFY2(t.contains(attendu), qPrintable(t));
        // Every translated cause must leave the database's English out completely.
        if (code != 1)
            QVERIFY2(!t.contains(texte), qPrintable(t)); // the database's English stays out
    }

    // Files that are no catalogue, and a damaged bookkeeping table: the cause
    // is told, never a bare « n'est pas ouvert ».
    void cataloguesIllisibles()
    {
        QVERIFY(Catalogue::ConnecterCatalogue());
        QSqlQuery q(Catalogue::base());
        // TavoSchema is replaced by a table of another shape, so the catalogue's bookkeeping
        // cannot be read.
        QVERIFY(q.exec(QStringLiteral("DROP TABLE TavoSchema")));
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE TavoSchema (Autre INTEGER)")));
        // The query is released before the next ConnecterCatalogue.
        q = QSqlQuery();
        QVERIFY(!Catalogue::ConnecterCatalogue());
        QVERIFY2(Catalogue::derniereErreur().contains(QStringLiteral("« TavoSchema »")),
                 qPrintable(Catalogue::derniereErreur()));
        QString err;
        // A query after the failed connection must repeat the cause, never the bare "not open"
        // wording.
        QVERIFY(!Catalogue::preparer(q, QStringLiteral("SELECT 1"), &err));
        QVERIFY2(!err.contains(QStringLiteral("n'est pas ouvert")), qPrintable(err));

        const QString dossier = qEnvironmentVariable("TAVO_CONFIG_DIR") + QStringLiteral("/partage");
        MoteurConfig m;
        // The current file is loaded so only PATH changes, toward the "/partage" folder.
        QVERIFY(m.charger(FichierMoteur()));
        m.definirParametreAlias(AliasCatalogue, QStringLiteral("PATH"), dossier);
        QVERIFY(m.enregistrer(FichierMoteur()));
        // 4096 bytes of 'z' form a file of a plausible size whose contents are not a database.
        ecrireFichier(dossier + QStringLiteral("/catalogue.sqlite"), QByteArray(4096, 'z'));
        QVERIFY(!Catalogue::ConnecterCatalogue());
        QVERIFY2(Catalogue::derniereErreur().contains(QStringLiteral("ce fichier n'est pas une base de données")),
                 qPrintable(Catalogue::derniereErreur()));
        QVERIFY(QFile::remove(dossier + QStringLiteral("/catalogue.sqlite")));
        // A folder named catalogue.sqlite must be refused as a folder, not as an unreadable
        // database.
        QVERIFY(QDir().mkpath(dossier + QStringLiteral("/catalogue.sqlite")));
        QVERIFY(!Catalogue::ConnecterCatalogue());
        QVERIFY2(Catalogue::derniereErreur().contains(QStringLiteral("c'est un dossier, pas un fichier")),
                 qPrintable(Catalogue::derniereErreur()));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, since nothing here needs a window.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
