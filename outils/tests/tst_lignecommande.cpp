// Outils run without a display: --importer and --installer, their output and
// exit codes, on the built program itself.
#include "Catalogue.h"
#include "Plateforme.h"
#include "ReglagesOutils.h"
#include "TestSupport.h"
#include "UConst.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Exit code and both output channels of one run of Outils, decoded as UTF-8; the code stays -1
// until it is set.
struct Sortie {
    int code = -1;
    QString sortie;
    QString erreurs;
};

// Runs the built Outils and waits for it to finish; after 60 s qFatal stops the whole test run
// instead of leaving it blocked.
Sortie lancer(const QStringList &arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // the program chooses offscreen itself
    p.setProcessEnvironment(env);
    p.start(tavo::test::DossierProgrammes() + QStringLiteral("/Outils"), arguments);
    if (!p.waitForFinished(60000))
        qFatal("Outils ne répond pas");
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

// Each slot drives Outils as a separate process; the temporary folder holds the files given to it
// and is deleted together with the test object.
class TestLigneCommande : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;

    // Writes the bytes as they are, replacing any earlier file, and returns the full path.
    QString fichier(const QString &nom, const QByteArray &contenu)
    {
        const QString f = m_dossier.filePath(nom);
        QFile s(f);
        if (!s.open(QIODevice::WriteOnly))
            qFatal("fichier non écrit");
        s.write(contenu);
        return f;
    }

private slots:
    // Runs before each slot, so one slot's settings cannot affect the next.
    void init() { tavo::test::ViderConfiguration(); }

    // The same file is imported twice; the second time the table is named in lower case and --json
    // is used, and the reported name is still PPOUTREL.
    void importer()
    {
        const QString f = fichier(QStringLiteral("poutrelles.csv"),
                                  "\"131\";8,20;10;15;1;6,5;1;\"Essai\"\r\n"
                                  "\"132\";8,40;10;15;1;6,5;1;\"Essai\"\r\n");
        const Sortie s = lancer({QStringLiteral("--importer"), f, QStringLiteral("PPOUTREL")});
        QCOMPARE(s.code, 0);
        QCOMPARE(s.sortie.trimmed(),
                 QStringLiteral("2 lignes enregistrées dans la table « PPOUTREL » (fichier en UTF-8)."));

        const Sortie j
            = lancer({QStringLiteral("--importer"), f, QStringLiteral("ppoutrel"), QStringLiteral("--json")});
        QCOMPARE(j.code, 0);
        const QJsonObject o = QJsonDocument::fromJson(j.sortie.toUtf8()).object();
        QCOMPARE(o.value(QStringLiteral("table")).toString(), QStringLiteral("PPOUTREL"));
        QCOMPARE(o.value(QStringLiteral("lignesEnregistrees")).toInt(), 2);
        QCOMPARE(o.value(QStringLiteral("statut")).toString(), QStringLiteral("Traitement terminé"));
        QCOMPARE(o.value(QStringLiteral("messages")).toArray(), QJsonArray{QStringLiteral("La Table est Ouverte")});
        QVERIFY(o.value(QStringLiteral("erreur")).isNull());

        // Four rows now, read back through the catalogue.
        QVERIFY(tavo::Catalogue::ConnecterCatalogue());
        QSqlQuery q;
        QString err;
        QVERIFY2(tavo::Catalogue::preparer(
                     q, QStringLiteral("SELECT count(*), sum(Prix) FROM PPOUTREL WHERE Type IN (?, ?)"), &err),
                 qPrintable(err));
        q.addBindValue(QStringLiteral("131"));
        q.addBindValue(QStringLiteral("132"));
        QVERIFY2(tavo::Catalogue::executer(q, &err), qPrintable(err));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 4);
        QCOMPARE(q.value(1).toDouble(), 33.2);
    }

    // Every refusal must end with exit code 2 and give its message on standard error; the files
    // are only written in importRefuse, before Outils runs.
    void importRefuse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QString bon = m_dossier.filePath(QStringLiteral("bon.csv"));
        QTest::newRow("table inconnue") << QStringList{QStringLiteral("--importer"), bon, QStringLiteral("POUTRELLES")}
                                        << 2 << QStringLiteral("n'est pas une table du catalogue");
        QTest::newRow("fichier absent") << QStringList{QStringLiteral("--importer"),
                                                       m_dossier.filePath(QStringLiteral("x.csv")),
                                                       QStringLiteral("PPOUTREL")}
                                        << 2 << QStringLiteral("introuvable");
        // "@mauvais" is replaced in the slot by the path of mauvais.csv, whose second line holds
        // "un euro" in the Prix column.
        QTest::newRow("valeur refusée") << QStringList{QStringLiteral("--importer"), QStringLiteral("@mauvais"),
                                                       QStringLiteral("PPOUTREL")}
                                        << 2 << QStringLiteral("Ligne 2, champ « Prix »");
        // --importer with only a file must ask for two values.
        QTest::newRow("destination manquante")
            << QStringList{QStringLiteral("--importer"), bon} << 2 << QStringLiteral("deux valeurs");
        QTest::newRow("option inconnue") << QStringList{QStringLiteral("--palette")} << 2
                                         << QStringLiteral("--palette");
    }

    void importRefuse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, message);
        fichier(QStringLiteral("bon.csv"), "140;1\n");
        const QString mauvais = fichier(QStringLiteral("mauvais.csv"), "141;1\n142;un euro\n");
        // The path of mauvais.csv only exists once fichier has run, so the placeholder is replaced
        // here.
        arguments.replaceInStrings(QStringLiteral("@mauvais"), mauvais);
        const Sortie s = lancer(arguments);
        QCOMPARE(s.code, code);
        QVERIFY2(s.erreurs.contains(message), qPrintable(s.erreurs));
    }

    // A copy of Outils placed in a temporary bin folder must save its own path and report that
    // Sommier is missing from that folder.
    void installer()
    {
        const QString bin = m_dossier.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin));
        const QString outils = tavo::NomFichierProgramme(QStringLiteral("Outils"));
        QVERIFY(QFile::copy(tavo::test::DossierProgrammes() + '/' + outils, bin + '/' + outils));
        const Sortie s = lancer({QStringLiteral("--installer"), bin});
        QCOMPARE(s.code, 0);
        QVERIFY2(s.sortie.contains(QStringLiteral("Outils : CheminOutils enregistré")), qPrintable(s.sortie));
        QVERIFY(s.sortie.contains(QStringLiteral("Sommier : absent")));
        QString v;
        QVERIFY(tavo::LireCheminOutil(tavo::ValCheminOutils, v));
        // The saved path is canonical, with symbolic links resolved, and uses the platform's
        // separators.
        QCOMPARE(v, QDir::toNativeSeparators(QFileInfo(bin).canonicalFilePath() + '/' + outils));

        // A second run keeps the value already saved and still exits with 0.
        const Sortie encore = lancer({QStringLiteral("--installer"), bin});
        QCOMPARE(encore.code, 0);
        QVERIFY(encore.sortie.contains(QStringLiteral("déjà enregistré, conservé")));

        // A folder that does not exist is refused with exit code 2.
        const Sortie absent = lancer({QStringLiteral("--installer"), m_dossier.filePath(QStringLiteral("rien"))});
        QCOMPARE(absent.code, 2);
        QVERIFY(absent.erreurs.contains(QStringLiteral("n'existe pas")));
    }
};

QTEST_GUILESS_MAIN(TestLigneCommande)
#include "tst_lignecommande.moc"
