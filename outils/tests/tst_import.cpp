// Loading of catalogue tables from semicolon files: values by position, the
// second chance given to refused values, what stays stored after an error, the
// destination checked against the catalogue, and the spreadsheet exports.
#include "ImportTable.h"

#include "Catalogue.h"
#include "TestSupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavo::outils;

namespace {

// A build-up-like table whose last field is a text, and a table with a key.
const char *const TableMontage
    = "CREATE TABLE MONTAGE_ESSAI (\"Num_Ordre\" SMALLINT, \"Entrevous\" VARCHAR(15), \"Ep_Table\" DOUBLE, "
      "\"Poutrelle\" VARCHAR(6), \"Nb_Poutrelle\" SMALLINT, \"Etais\" SMALLINT, \"G1\" DOUBLE, \"Commentaire\" VARCHAR(40))";
// The primary key makes a repeated Code a refusal by the database itself, which the duplicate-key
// tests rely on.
const char *const TableCle = "CREATE TABLE CLE_ESSAI (\"Code\" INTEGER PRIMARY KEY, \"Libelle\" VARCHAR(20))";

// The build-up tables' layout, for when the floor catalogue is not built in.
const char *const TableHourdiat
    = "CREATE TABLE HOURDIAT (\"Num_Ordre\" SMALLINT, \"Entrevous\" VARCHAR(15), \"Ep_Table\" DOUBLE, "
      "\"Poutrelle\" VARCHAR(6), \"Nb_Poutrelle\" SMALLINT, \"Etais\" SMALLINT, \"G1\" DOUBLE, \"G2\" DOUBLE, "
      "\"Hm\" DOUBLE, \"MRB7\" DOUBLE, \"Mra\" DOUBLE, \"Mfl\" DOUBLE, \"Mr_et\" DOUBLE, \"Vu_mini\" DOUBLE, "
      "\"Fa\" DOUBLE, \"M\" DOUBLE, \"Fp\" DOUBLE, \"E\" DOUBLE, \"Fbup\" DOUBLE, \"B\" DOUBLE, \"Im\" DOUBLE, "
      "\"Mb\" DOUBLE, \"Alpha\" DOUBLE, \"D\" DOUBLE)";

} // namespace

// Each test creates its source files in a temporary folder and runs them through importer, which
// does what the program does: it opens the destination table, then the source, then imports.
// Results are checked on the returned BilanImport and on the table's rows.
class TestImport : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    // Counts the files written, so each one gets a distinct name: source1.csv, source2.csv, and so
    // on.
    int m_fichiers = 0;

    // Writes the bytes exactly as given, with no encoding or line-ending changes, since the tests
    // depend on the raw bytes. A short or failed write aborts the run.
    QString fichier(const QByteArray &contenu)
    {
        const QString f = m_dossier.filePath(QStringLiteral("source%1.csv").arg(++m_fichiers));
        QFile s(f);
        if (!s.open(QIODevice::WriteOnly) || s.write(contenu) != contenu.size())
            qFatal("fichier de test non écrit");
        return f;
    }

    // If either ouvrirTable or ouvrirSource fails, its message is returned with
    // EchecImport::Entree and no line is read. Otherwise importer fills b, including the counts
    // and any error.
    BilanImport importer(const QString &source, const QString &destination, OptionsImport options = {})
    {
        ImportTable imp;
        QString err;
        BilanImport b;
        if (!imp.ouvrirTable(destination, &err)) {
            b.erreur = err;
            b.echec = EchecImport::Entree;
            return b;
        }
        if (!imp.ouvrirSource(source, &err)) {
            b.erreur = err;
            b.echec = EchecImport::Entree;
            return b;
        }
        imp.importer(options, b);
        return b;
    }

private slots:
    // Both test tables are created in the fresh catalogue for every test. HOURDIAT is created only
    // when the catalogue does not already provide it.
    void init()
    {
        tavo::test::ViderConfiguration();
        QVERIFY(tavo::Catalogue::ConnecterCatalogue());
        tavo::test::RequeteCatalogue(QString::fromLatin1(TableMontage));
        tavo::test::RequeteCatalogue(QString::fromLatin1(TableCle));
        if (tavo::Catalogue::tableVerifiee(QStringLiteral("HOURDIAT")).isEmpty())
            tavo::test::RequeteCatalogue(QString::fromLatin1(TableHourdiat));
    }

    // Values by position, quotes removed, the cleaning of positions 4 and 5,
    // a last text keeping its spaces, a final ";", an empty line, a short
    // line, empty columns after the last field.
    void valeursParPosition()
    {
        const QString f = fichier("1;\"B\xC3\xA9ton 12\";4;113; 1 ;1.0;250,5;  texte final  \r\n"
                                  "2;\"Polyst 16\";5;114;2;0;;\r\n"
                                  "\r\n"
                                  "3;TCI 16;4\r\n"
                                  "4;B\xC3\xA9ton 16;4;115;1;1;100;c;;\r\n");
        // The destination is given in lower case, yet the result names the table as the catalogue
        // spells it.
        const BilanImport b = importer(f, QStringLiteral("montage_essai"));
        QVERIFY2(b.erreur.isEmpty(), qPrintable(b.erreur));
        QCOMPARE(b.table, QStringLiteral("MONTAGE_ESSAI"));
        // The empty line counts as a file line and is stored too, so five lines are read and five
        // stored.
        QCOMPARE(b.lignesFichier, 5);
        QCOMPARE(b.lignesEnregistrees, 5);
        const QVariant n;
        // The empty line becomes a row of eight NULLs, and the short line leaves its missing
        // fields NULL.
        const QList<QVariantList> attendu = {
            {1, QStringLiteral("Béton 12"), 4.0, QStringLiteral("113"), 1, 1, 250.5, QStringLiteral("  texte final  ")},
            {2, QStringLiteral("Polyst 16"), 5.0, QStringLiteral("114"), 2, 0, n, n},
            {n, n, n, n, n, n, n, n},
            {3, QStringLiteral("TCI 16"), 4.0, n, n, n, n, n},
            {4, QStringLiteral("Béton 16"), 4.0, QStringLiteral("115"), 1, 1, 100.0, QStringLiteral("c")},
        };
        const QList<QVariantList> lu = tavo::test::LignesTable(QStringLiteral("MONTAGE_ESSAI"));
        QCOMPARE(lu.size(), attendu.size());
        // Values are compared as text because stored types differ from the literals: 4.0 and "4"
        // both print as "4". A NULL is expected exactly where the expected value is NULL.
        for (int i = 0; i < lu.size(); ++i)
            for (int k = 0; k < 8; ++k) {
                const QVariant &a = attendu[i][k];
                const QVariant &v = lu[i][k];
                QVERIFY2(a.isNull() ? v.isNull() : (!v.isNull() && v.toString() == a.toString()),
                         qPrintable(QStringLiteral("ligne %1, champ %2 : %3").arg(i + 1).arg(k).arg(v.toString())));
            }
    }

    // Each row gives a file, the line expected to fail, the field named (empty when no single
    // field is at fault), how many lines stay stored, and texts the message must contain.
    void erreurArrete_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<int>("ligne");
        QTest::addColumn<QString>("champ");
        QTest::addColumn<int>("enregistrees");
        QTest::addColumn<QStringList>("textes");

        const QByteArray bonnes = "1;a;4;113;1;0;1;x\n2;b;4;113;1;0;1;y\n";
        QTest::newRow("valeur refusée même nettoyée")
            << bonnes + "3;c;4;113;deux;0;1;z\n4;d;4;113;1;0;1;w\n"
            << 3 << QStringLiteral("Nb_Poutrelle") << 2
            << QStringList{
                   QStringLiteral("Ligne 3, champ « Nb_Poutrelle »"), QStringLiteral("« deux »"),
                   QStringLiteral("Les 2 lignes enregistrées avant l'erreur restent dans la table « MONTAGE_ESSAI »")};
        // Nine values for eight fields: the extra value is quoted in the message and no field is
        // named.
        QTest::newRow("valeur en trop") << bonnes + "3;c;4;113;1;0;1;z;en trop\n"
                                        << 3 << QString() << 2
                                        << QStringList{QStringLiteral("Ligne 3 : 9 valeurs pour les 8 champs"),
                                                       QStringLiteral("« en trop »")};
        // "Béton 12 x 50 cm" is 16 characters long, one more than VARCHAR(15), so the first line
        // already fails and nothing is stored.
        QTest::newRow("texte trop long, première ligne")
            << QByteArray("1;B\xC3\xA9ton 12 x 50 cm;4\n") << 1 << QStringLiteral("Entrevous") << 0
            << QStringList{QStringLiteral("dépasse les 15 caractères"),
                           QStringLiteral("Aucune ligne n'a été enregistrée")};
        QTest::newRow("octet illisible en Windows-1252")
            << QByteArray("1;B\xE9ton;4\n2;B\x81ton;4\n") << 2 << QStringLiteral("Entrevous") << 1
            << QStringList{QStringLiteral("illisible"), QStringLiteral("La ligne enregistrée avant l'erreur reste")};
        // "12 ,5 cm" stays unreadable after cleaning. It is the seventh and last value, G1.
        QTest::newRow("nombre illisible en dernière valeur")
            << QByteArray("1;a;4;113;1;0;12 ,5 cm\n") << 1 << QStringLiteral("G1") << 0
            << QStringList{QStringLiteral("« 12 ,5 cm » n'est pas un nombre")};
    }

    // Every error stops with EchecImport::Entree. The table count equals the expected stored
    // count, so the lines before the fault are committed and nothing after it is.
    void erreurArrete()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(int, ligne);
        QFETCH(QString, champ);
        QFETCH(int, enregistrees);
        QFETCH(QStringList, textes);
        const BilanImport b = importer(fichier(contenu), QStringLiteral("MONTAGE_ESSAI"));
        QCOMPARE(int(b.echec), int(EchecImport::Entree));
        QCOMPARE(b.ligneErreur, ligne);
        QCOMPARE(b.champErreur, champ);
        QCOMPARE(b.lignesEnregistrees, enregistrees);
        QCOMPARE(tavo::test::CompterLignes(QStringLiteral("MONTAGE_ESSAI")), enregistrees);
        for (const QString &t : textes)
            QVERIFY2(b.erreur.contains(t), qPrintable(b.erreur));
    }

    // The progress is told every batch of lines; another program reading the
    // table meanwhile sees none of the file until the end, then every line
    // before the error (an error several batches in keeps them all).
    void lotsEtProgression()
    {
        QByteArray contenu;
        for (int i = 1; i <= 5; ++i)
            contenu += QByteArray::number(i) + ";a;4\n";
        contenu += "x;a;4\n";
        QList<QPair<int, int>> etapes;
        QList<int> vues;
        OptionsImport o;
        o.lignesParLot = 2;
        const QString nomLecteur = QStringLiteral("lecteur");
        {
            // A second connection to the same catalogue plays the other program. In each progress
            // report it counts MONTAGE_ESSAI's rows as seen from outside.
            QSqlDatabase lecteur = QSqlDatabase::cloneDatabase(tavo::Catalogue::base(), nomLecteur);
            QVERIFY(lecteur.open());
            const QString sql = QStringLiteral("SELECT count(*) FROM %1")
                                    .arg(tavo::Catalogue::identifiant(tavo::Catalogue::tableVerifiee("MONTAGE_ESSAI")));
            // Returning true lets the import go on. Each call records the numbers passed and the
            // count the reader sees at that moment.
            o.progression = [&](int faites, int total) {
                etapes << qMakePair(faites, total);
                QSqlQuery q(lecteur);
                vues << (q.exec(sql) && q.next() ? q.value(0).toInt() : -1);
                return true;
            };
            const BilanImport b = importer(fichier(contenu), QStringLiteral("MONTAGE_ESSAI"), o);
            QCOMPARE(b.ligneErreur, 6);
            QCOMPARE(b.lignesEnregistrees, 5);
            QCOMPARE(tavo::test::CompterLignes(QStringLiteral("MONTAGE_ESSAI")), 5);
            QCOMPARE(etapes, (QList<QPair<int, int>>{{2, 6}, {4, 6}}));
            // The reader sees 0 rows after both batches, so nothing is visible until the import
            // ends, even though all five lines are stored at its end.
            QCOMPARE(vues, (QList<int>{0, 0}));
            lecteur.close();
        }
        // The reader's QSqlDatabase goes out of scope with the block before its connection name is
        // removed.
        QSqlDatabase::removeDatabase(nomLecteur);

        // Stopped by the user after the first batch: that batch stays.
        o.progression = [](int, int) { return false; };
        const BilanImport arret = importer(fichier("7;a;4\n8;a;4\n9;a;4\n"), QStringLiteral("MONTAGE_ESSAI"), o);
        QVERIFY(arret.interrompu);
        QVERIFY(arret.erreur.isEmpty());
        QCOMPARE(arret.lignesEnregistrees, 2);
        QVERIFY(ResumeBilan(arret).contains(QStringLiteral("interrompue")));
        QCOMPARE(tavo::test::CompterLignes(QStringLiteral("MONTAGE_ESSAI")), 7);
    }

    // A record the table refuses (duplicate key) stops the import there.
    void enregistrementRefuse()
    {
        const BilanImport b = importer(fichier("1;un\n2;deux\n1;encore un\n3;trois\n"), QStringLiteral("CLE_ESSAI"));
        QCOMPARE(int(b.echec), int(EchecImport::Base));
        QCOMPARE(b.ligneErreur, 3);
        QVERIFY2(b.erreur.contains(QStringLiteral("Ligne 3 : la table « CLE_ESSAI » refuse l'enregistrement")),
                 qPrintable(b.erreur));
        QCOMPARE(b.lignesEnregistrees, 2);
        QCOMPARE(tavo::test::CompterLignes(QStringLiteral("CLE_ESSAI")), 2);
    }

    // Thousands of lines: a server receives them in batches, yet the first
    // line at fault is the one named, whether the server refuses it (a
    // duplicate key, seen only once its batch is sent) or the import's own
    // check does, and every line before it stays stored.
    void fauteDansLesLotsNommee_data()
    {
        QTest::addColumn<int>("doublon");   // line repeating an earlier key, 0: none
        QTest::addColumn<int>("illisible"); // line whose key is not a number, 0: none
        QTest::addColumn<int>("ligne");
        QTest::addColumn<int>("echec");
        QTest::addColumn<QString>("texte");
        const QString refus = QStringLiteral("Ligne %1 : la table « CLE_ESSAI » refuse l'enregistrement");
        QTest::newRow("doublon au troisième envoi") << 4321 << 0 << 4321 << int(EchecImport::Base) << refus.arg(4321);
        QTest::newRow("doublon avant une valeur illisible du même envoi")
            << 2100 << 2200 << 2100 << int(EchecImport::Base) << refus.arg(2100);
        QTest::newRow("valeur illisible après un envoi")
            << 0 << 4400 << 4400 << int(EchecImport::Entree) << QStringLiteral("Ligne 4400, champ « Code »");
    }
    void fauteDansLesLotsNommee()
    {
        QFETCH(int, doublon);
        QFETCH(int, illisible);
        QFETCH(int, ligne);
        QFETCH(int, echec);
        QFETCH(QString, texte);
        QByteArray contenu;
        for (int i = 1; i <= 4500; ++i) {
            // Line i stores key i and the text "ligne i", except the duplicate line, which gets
            // key 7, and the unreadable line, which gets "deux". The text shows which line was
            // stored last.
            const QByteArray code = i == illisible ? QByteArray("deux") : QByteArray::number(i == doublon ? 7 : i);
            contenu += code + ";ligne " + QByteArray::number(i) + "\n";
        }
        const BilanImport b = importer(fichier(contenu), QStringLiteral("CLE_ESSAI"));
        QCOMPARE(int(b.echec), echec);
        QCOMPARE(b.ligneErreur, ligne);
        QVERIFY2(b.erreur.contains(texte), qPrintable(b.erreur));
        // Every line before the fault is stored and none after it. The last stored row is ligne -
        // 1, so for example 4320 for the duplicate at 4321.
        QCOMPARE(b.lignesEnregistrees, ligne - 1);
        const QList<QVariantList> lu = tavo::test::LignesTable(QStringLiteral("CLE_ESSAI"));
        QCOMPARE(lu.size(), ligne - 1);
        QCOMPARE(lu.last().at(1).toString(), QStringLiteral("ligne %1").arg(ligne - 1));
    }

    // Characters that a server's bulk format reads as its own (tab, a
    // backslash before a letter, "\N" for an empty field) and numbers to
    // their last digit reach the table as the file wrote them.
    void valeursTellesQuelles()
    {
        // Each line is a file of its own: a batch the server refuses is
        // written again line by line, which would hide a line read wrongly
        // in the same batch.
        for (const char *l : {"1;\\N;0,1;a\tb;1;0;123456789,123456;C:\\neuf\\t\\ \xC3\xA9\n",
                              "2;\\;1234567,5;\\\\;2;1;0,000001;\\N\\\n"}) {
            // Each file must import without error. Rows are checked together afterwards, in the
            // order of the two files.
            const BilanImport b = importer(fichier(l), QStringLiteral("MONTAGE_ESSAI"));
            QVERIFY2(b.erreur.isEmpty(), qPrintable(b.erreur));
        }
        const QList<QVariantList> lu = tavo::test::LignesTable(QStringLiteral("MONTAGE_ESSAI"));
        QCOMPARE(lu.size(), 2);
        // A backslash followed by N is stored as those two characters, not as an empty field.
        QCOMPARE(lu[0][1].toString(), QStringLiteral("\\N"));
        QCOMPARE(lu[0][2].toDouble(), 0.1);
        // The tab stays inside the value and does not split it.
        QCOMPARE(lu[0][3].toString(), QStringLiteral("a\tb"));
        // The number keeps all six decimals: 123456789,123456 becomes 123456789.123456.
        QCOMPARE(lu[0][6].toDouble(), 123456789.123456);
        // Backslashes before n, t and a space are stored as written, followed by é read as UTF-8.
        QCOMPARE(lu[0][7].toString(), QStringLiteral("C:\\neuf\\t\\ é"));
        QCOMPARE(lu[1][1].toString(), QStringLiteral("\\"));
        QCOMPARE(lu[1][2].toDouble(), 1234567.5);
        // Two backslashes stay two backslashes and are not collapsed into one.
        QCOMPARE(lu[1][3].toString(), QStringLiteral("\\\\"));
        QCOMPARE(lu[1][6].toDouble(), 0.000001);
        // "\N\" ends the line, yet it is stored as text and not as NULL.
        QVERIFY(!lu[1][7].isNull());
        QCOMPARE(lu[1][7].toString(), QStringLiteral("\\N\\"));
    }

    // Builds without SQLite's own interface store through Qt's query: same
    // rows, same refusals.
    void parLaRequeteQt()
    {
        // The same file is imported both ways into the same table. Two-line batches make the Qt
        // path handle several batches.
        OptionsImport o;
        o.parRequeteQt = true;
        o.lignesParLot = 2;
        const QByteArray contenu = "1;\"B\xC3\xA9ton 12\";4;113; 1 ;1.0;250,5;  texte final  \n"
                                   "2;\"Polyst 16\";5;114;2;0;;\n\n3;TCI 16;4\n";
        const BilanImport direct = importer(fichier(contenu), QStringLiteral("MONTAGE_ESSAI"));
        const BilanImport qt = importer(fichier(contenu), QStringLiteral("MONTAGE_ESSAI"), o);
        QVERIFY2(direct.erreur.isEmpty() && qt.erreur.isEmpty(), qPrintable(direct.erreur + qt.erreur));
        const QList<QVariantList> lu = tavo::test::LignesTable(QStringLiteral("MONTAGE_ESSAI"));
        // Both imports land in MONTAGE_ESSAI: rows 0 to 3 come from the direct path and rows 4 to
        // 7 from the Qt path. They must agree on every NULL and every value.
        QCOMPARE(lu.size(), 8);
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 8; ++k) {
                QCOMPARE(lu[4 + i][k].isNull(), lu[i][k].isNull());
                QCOMPARE(lu[4 + i][k].toString(), lu[i][k].toString());
            }

        const BilanImport refus
            = importer(fichier("1;un\n2;deux\n3;trois\n1;encore\n"), QStringLiteral("CLE_ESSAI"), o);
        QCOMPARE(int(refus.echec), int(EchecImport::Base));
        QCOMPARE(refus.ligneErreur, 4);
        QCOMPARE(refus.lignesEnregistrees, 3);
        QCOMPARE(tavo::test::CompterLignes(QStringLiteral("CLE_ESSAI")), 3);
    }

    // Each destination must be refused before anything is read, with a message containing the
    // given text.
    void destinationRefusee_data()
    {
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("texte");
        QTest::newRow("vide") << QString() << QStringLiteral("Indiquez la table");
        QTest::newRow("inconnue") << QStringLiteral("MONTAGES") << QStringLiteral("« MONTAGES » n'est pas une table");
        // The whole string is treated as one table name, so an added statement or quote only makes
        // it an unknown name.
        QTest::newRow("instruction glissée") << QStringLiteral("PPOUTREL; DROP TABLE PPOUTREL")
                                             << QStringLiteral("n'est pas une table du catalogue « DataOutils »");
        QTest::newRow("guillemets glissés")
            << QStringLiteral("PPOUTREL\" (Type) VALUES ('x');--") << QStringLiteral("n'est pas une table");
        // The database's own internal table and the catalogue's tracking table are refused like
        // unknown names.
        QTest::newRow("table interne de la base")
            << QStringLiteral("sqlite_master") << QStringLiteral("n'est pas une table");
        QTest::newRow("table de suivi du catalogue")
            << QStringLiteral("TavoSchema") << QStringLiteral("n'est pas une table");
    }

    void destinationRefusee()
    {
        QFETCH(QString, destination);
        QFETCH(QString, texte);
        // PPOUTREL's count is taken before and after, to show that none of the injected names
        // wrote to it.
        const int avant = tavo::test::CompterLignes(QStringLiteral("PPOUTREL"));
        const BilanImport b = importer(fichier("Essai;1;2;3;4;5;1;x\n"), destination);
        QCOMPARE(int(b.echec), int(EchecImport::Entree));
        QVERIFY2(b.erreur.contains(texte), qPrintable(b.erreur));
        // For any named destination, the refusal lists the catalogue's tables, among them
        // PPOUTREL.
        if (!destination.isEmpty())
            QVERIFY(b.erreur.contains(QStringLiteral("PPOUTREL"))); // the list of tables helps the user
        QCOMPARE(tavo::test::CompterLignes(QStringLiteral("PPOUTREL")), avant);
    }

    // Only the file-name part of the destination counts, with or without the
    // table files' extension; a parameter table loads like any other.
    void destinationParSonNomDeFichier()
    {
        // NomTableDestination keeps the last component of a Windows path, extension included.
        // Stripping the extension and matching the case happen when the table is opened.
        QCOMPARE(ImportTable::NomTableDestination(QStringLiteral("D:\\Projets\\Data\\PPOUTREL.DB")),
                 QStringLiteral("PPOUTREL.DB"));
        const int avant = tavo::test::CompterLignes(QStringLiteral("PPOUTREL"));
        // The lower-case "ppoutrel.DB" resolves to PPOUTREL. Decimal commas are read, so 6,50
        // becomes Prix 6.5 and 6,00 becomes LongMaxiTavo 6.0.
        const BilanImport b = importer(fichier("120;6,50;10;15,0;1,00;6,00;1;Poutrelle d'essai\n"),
                                       QStringLiteral("D:\\Projets\\Data\\ppoutrel.DB"));
        QVERIFY2(b.erreur.isEmpty(), qPrintable(b.erreur));
        QCOMPARE(b.table, QStringLiteral("PPOUTREL"));
        QCOMPARE(tavo::test::CompterLignes(QStringLiteral("PPOUTREL")), avant + 1);
        QSqlRecord r;
        QVERIFY(tavo::LireLigneParametre(QStringLiteral("PPOUTREL"), QStringLiteral("Type"), QStringLiteral("120"), r,
                                         nullptr));
        QCOMPARE(tavo::NombreDe(r, QStringLiteral("Prix")), 6.5);
        QCOMPARE(tavo::NombreDe(r, QStringLiteral("LongMaxiTavo")), 6.0);
        QCOMPARE(tavo::TexteDe(r, QStringLiteral("Commentaire")), QStringLiteral("Poutrelle d'essai"));

        // A Unix path with a lower-case ".db" extension resolves as well.
        const BilanImport unix = importer(fichier("9;a;4\n"), QStringLiteral("/home/be/Data/MONTAGE_ESSAI.db"));
        QVERIFY2(unix.erreur.isEmpty(), qPrintable(unix.erreur));
        QCOMPARE(unix.table, QStringLiteral("MONTAGE_ESSAI"));
    }

    // Each export must be detected with the given encoding. entete says whether a first title line
    // is expected to be skipped.
    void exportsDuTableur_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<int>("codage");
        QTest::addColumn<bool>("entete");
        QTest::newRow("LibreOffice Calc, Windows-1252, textes entre guillemets")
            << QStringLiteral("montages_libreoffice_cp1252.csv") << int(Codage::Windows1252) << true;
        QTest::newRow("LibreOffice Calc, UTF-8")
            << QStringLiteral("montages_libreoffice_utf8.csv") << int(Codage::Utf8) << true;
        QTest::newRow("UTF-8 avec BOM, fins de ligne Windows, sans en-tête")
            << QStringLiteral("montages_utf8_bom.csv") << int(Codage::Utf8AvecBom) << false;
    }

    // The same build-up sheet exported by the spreadsheet (see donnees/):
    // every export gives the same rows, accents, decimal commas and
    // thousands as shown by the sheet intact.
    void exportsDuTableur()
    {
        QFETCH(QString, nom);
        QFETCH(int, codage);
        QFETCH(bool, entete);
        const int avant = tavo::test::CompterLignes(QStringLiteral("HOURDIAT"));
        // The files come from the folder given by OUTILS_DONNEES_TEST.
        const BilanImport b = importer(QStringLiteral(OUTILS_DONNEES_TEST "/") + nom, QStringLiteral("HOURDIAT"));
        QVERIFY2(b.erreur.isEmpty(), qPrintable(b.erreur));
        QCOMPARE(int(b.codage), codage);
        QCOMPARE(b.enteteIgnoree, entete);
        QCOMPARE(b.lignesEnregistrees, 6);
        // A skipped title line still counts as a file line, so there are 7 file lines and 6 rows
        // stored.
        QCOMPARE(b.lignesFichier, entete ? 7 : 6);

        const QList<QVariantList> lu = tavo::test::LignesTable(QStringLiteral("HOURDIAT"));
        QCOMPARE(lu.size(), avant + 6);
        const QList<QVariantList> nouvelles = lu.mid(avant);
        // The expected first row lists all 24 HOURDIAT fields in order. Values are compared as
        // text, so 4.0 and "4" agree.
        const QVariantList premiere = {1,      QStringLiteral("Béton 12"),
                                       4.0,    QStringLiteral("113"),
                                       1,      0,
                                       113.3,  110.0,
                                       16.0,   259.3,
                                       658.2,  571.6,
                                       77.8,   1575.0,
                                       1890.8, 79.2,
                                       4290.0, 8.0,
                                       14.2,   12.0,
                                       3514.0, 2342.4,
                                       1.375,  12.5};
        for (int k = 0; k < premiere.size(); ++k)
            QCOMPARE(nouvelles[0][k].toString(), premiere[k].toString());
        QCOMPARE(nouvelles[3][1].toString(), QStringLiteral("Polyst 16"));
        QCOMPARE(nouvelles[5][1].toString(), QStringLiteral("Béton 20"));
        // Field 16 is Fp: the sheet's 39600 arrives as a thousands value, and field 6, G1, as
        // 160.8.
        QCOMPARE(nouvelles[5][16].toDouble(), 39600.0);
        QCOMPARE(nouvelles[5][6].toDouble(), 160.8);
    }

    // A field the calculations read as a number is never left empty in the
    // build-up, slab and beam tables (it would be read as 0); elsewhere an
    // empty value still stores an empty field.
    void nombreLuJamaisVide_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QByteArray>("ligne");
        QTest::addColumn<QString>("champ"); // empty: the line is stored
        // A full HOURDIAT line: 24 values with decimal commas.
        const QByteArray complete = "1;B;4;113;1;0;113,3;110;16;259,3;658,2;571,6;77,8;1575;1890,8;79,2;4290;8;"
                                    "14,2;12;3514;2342,4;1,375;12,5";
        QTest::newRow("montage complet") << "HOURDIAT" << complete << QString();
        // The table name in lower case still finds HOURDIAT. Replacing ";113,3;" empties the
        // seventh value, G1.
        QTest::newRow("poids propre vide") << "hourdiat" << QByteArray(complete).replace(";113,3;", ";;") << "G1";
        // Dropping the text after the last ";" removes the 24th value, D.
        QTest::newRow("ligne courte") << "HOURDIAT" << complete.left(complete.lastIndexOf(';')) << "D";
        // Ep_Table holds only blanks, which counts as missing.
        QTest::newRow("blancs seuls") << "HOURDIAT" << QByteArray(complete).replace(";4;113;", ";  ;113;")
                                      << "Ep_Table";
        // On these tables an empty line is refused at its first field, while MONTAGE_ESSAI stores
        // one as a row of NULLs.
        QTest::newRow("ligne vide") << "HOURDIAT" << QByteArray() << "Num_Ordre";
        // MONTAGE_ESSAI accepts empty numeric fields: they are stored empty.
        QTest::newRow("autre table") << "MONTAGE_ESSAI" << QByteArray("1;a;;;;;;") << QString();
    }

    void nombreLuJamaisVide()
    {
        QFETCH(QString, table);
        QFETCH(QByteArray, ligne);
        QFETCH(QString, champ);
        const int avant = tavo::test::CompterLignes(table);
        // A Windows line ending is appended, so the empty case is a file holding a single empty
        // line.
        const BilanImport b = importer(fichier(ligne + "\r\n"), table);
        if (champ.isEmpty()) {
            QVERIFY2(b.erreur.isEmpty(), qPrintable(b.erreur));
            QCOMPARE(tavo::test::CompterLignes(table), avant + 1);
            return;
        }
        QCOMPARE(int(b.echec), int(EchecImport::Entree));
        QCOMPARE(b.ligneErreur, 1);
        QCOMPARE(b.champErreur, champ);
        QVERIFY2(b.erreur.startsWith(QStringLiteral("Ligne 1, champ « %1 » : la valeur manque").arg(champ)),
                 qPrintable(b.erreur));
        QCOMPARE(tavo::test::CompterLignes(table), avant);
    }

    // A catalogue protected in writing: the import says so before reading a line.
    void catalogueEnLectureSeule()
    {
        if (!tavo::test::BaseServeurEssai().isEmpty())
            QSKIP("le fichier du catalogue embarqué");
        const QString f = tavo::Catalogue::fichier();
        tavo::Catalogue::Deconnecter();
        // Permission to write is removed from the catalogue file, yet the connection still opens,
        // so the refusal comes from ouvrirTable.
        QVERIFY(QFile::setPermissions(f, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const bool ouvert = tavo::Catalogue::ConnecterCatalogue();
        const BilanImport b = importer(fichier("1;a;4\n"), QStringLiteral("MONTAGE_ESSAI"));
        tavo::Catalogue::Deconnecter();
        // The owner's write permission is restored before any check, so a failed check cannot
        // leave later tests with a read-only catalogue.
        QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(ouvert);
        QCOMPARE(int(b.echec), int(EchecImport::Entree)); // the test's helper: ouvrirTable refused
        QVERIFY2(b.erreur.contains(QStringLiteral("est en lecture seule")), qPrintable(b.erreur));
        QVERIFY(b.erreur.contains(QStringLiteral("Rien n'a été importé.")));
    }

    // A catalogue held by another program: the cause and what to do, and no
    // line blamed for it.
    void catalogueOccupe()
    {
        if (!tavo::test::BaseServeurEssai().isEmpty())
            QSKIP("le verrou du fichier du catalogue embarqué");
        {
            // A second connection takes the file's write lock with BEGIN IMMEDIATE while the
            // import runs.
            QSqlDatabase autre = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("autre"));
            autre.setDatabaseName(tavo::Catalogue::fichier());
            QVERIFY(autre.open());
            QSqlQuery verrou(autre);
            QVERIFY(verrou.exec(QStringLiteral("BEGIN IMMEDIATE")));
            const BilanImport b = importer(fichier("1;a;4\n2;b;4\n"), QStringLiteral("MONTAGE_ESSAI"));
            // The lock is released, and the query and connection dropped, before the checks, so
            // removeDatabase finds nothing still using "autre".
            verrou.exec(QStringLiteral("ROLLBACK"));
            verrou = QSqlQuery();
            autre.close();
            QCOMPARE(int(b.echec), int(EchecImport::Base));
            // ligneErreur 0 means no line is blamed: the failure is a database failure
            // (EchecImport::Base) about the whole file.
            QCOMPARE(b.ligneErreur, 0);
            QVERIFY2(b.erreur.contains(QStringLiteral("occupé par un autre programme")), qPrintable(b.erreur));
            QVERIFY2(!b.erreur.contains(QStringLiteral("Ligne ")), qPrintable(b.erreur));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("autre"));
    }

    // The second chance keeps the number written: a cleaned value is stored
    // only when it reads as the same number; otherwise the line is refused.
    void nettoyageFideleAuNombre_data()
    {
        // The fifth value fills Nb_Poutrelle and the seventh fills G1. An invalid stocke means the
        // line must be refused on Nb_Poutrelle.
        QTest::addColumn<QByteArray>("nb");   // fifth value (Nb_Poutrelle, whole number)
        QTest::addColumn<QByteArray>("g1");   // seventh value (G1, decimal number)
        QTest::addColumn<QVariant>("stocke"); // Nb_Poutrelle stored; invalid: refused
        QTest::newRow("1 entouré de blancs") << QByteArray(" 1 ") << QByteArray("1") << QVariant(1);
        QTest::newRow("1.0") << QByteArray("1.0") << QByteArray("1") << QVariant(1);
        // G1 "12 980,5" loses its thousands space and takes a point, giving 12980.5.
        QTest::newRow("milliers du tableur") << QByteArray("2") << QByteArray("12 980,5") << QVariant(2);
        QTest::newRow("99999") << QByteArray("99999") << QByteArray("1") << QVariant();
        QTest::newRow("12 entouré de blancs") << QByteArray(" 12 ") << QByteArray("1") << QVariant();
        QTest::newRow("1,5") << QByteArray("1,5") << QByteArray("1") << QVariant();
        QTest::newRow("2.7") << QByteArray("2.7") << QByteArray("1") << QVariant();
    }

    void nettoyageFideleAuNombre()
    {
        QFETCH(QByteArray, nb);
        QFETCH(QByteArray, g1);
        QFETCH(QVariant, stocke);
        const BilanImport b
            = importer(fichier("1;a;4;113;" + nb + ";0;" + g1 + ";x\n"), QStringLiteral("MONTAGE_ESSAI"));
        if (stocke.isValid()) {
            QVERIFY2(b.erreur.isEmpty(), qPrintable(b.erreur));
            const QVariantList l = tavo::test::LignesTable(QStringLiteral("MONTAGE_ESSAI")).constLast();
            QCOMPARE(l[4].toInt(), stocke.toInt());
            // The expected G1 is worked out the same way: spaces removed and comma made a point,
            // so "1" gives 1 and "12 980,5" gives 12980.5.
            QCOMPARE(l[6].toDouble(), QString::fromUtf8(g1).remove(' ').replace(',', '.').toDouble());
            return;
        }
        QCOMPARE(int(b.echec), int(EchecImport::Entree));
        QCOMPARE(b.ligneErreur, 1);
        QCOMPARE(b.champErreur, QStringLiteral("Nb_Poutrelle"));
        // The refusal quotes the value exactly as written, blanks included, and says that cleaning
        // would give another number.
        QVERIFY2(b.erreur.startsWith(
                     QStringLiteral("Ligne 1, champ « Nb_Poutrelle » : la valeur « %1 »").arg(QString::fromUtf8(nb))),
                 qPrintable(b.erreur));
        QVERIFY2(b.erreur.contains(QStringLiteral("un autre nombre")), qPrintable(b.erreur));
        // The only line was refused, so MONTAGE_ESSAI stays empty.
        QCOMPARE(tavo::test::CompterLignes(QStringLiteral("MONTAGE_ESSAI")), 0);
    }

    // A huge value is echoed shortened, not as it stands.
    void valeurLongueAbregee()
    {
        // Two million 7s followed by "x" are not a number for G1. The whole message must stay
        // under 400 characters and carry an ellipsis.
        const QByteArray enorme(2'000'000, '7');
        const BilanImport b = importer(fichier("1;a;4;113;1;0;" + enorme + "x;z\n"), QStringLiteral("MONTAGE_ESSAI"));
        QCOMPARE(b.champErreur, QStringLiteral("G1"));
        QVERIFY2(b.erreur.size() < 400, qPrintable(b.erreur.left(400)));
        QVERIFY(b.erreur.contains(QStringLiteral("…")));
    }
};

// QTEST_GUILESS_MAIN is enough because this file opens no window.
QTEST_GUILESS_MAIN(TestImport)
#include "tst_import.moc"
