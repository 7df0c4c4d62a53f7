// Command line: the program run with --calcul gives what the window gives for
// the same inputs (messages, build-up, result lines, working values), refuses
// bad flags with a French message, and writes the printed page as a PDF.

#include "FixturesJFL.h"
#include "F_JFL.h"

#include "DossierConfig.h"
#include "EditNumerique.h"
#include "Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Result of one run of the program. code stays -1 when the run did not finish, which no test
// expects, so a hung or missing program fails every exit-code check.
struct Execution {
    int code = -1;
    QByteArray sortie;
    QString erreurs;
};

Execution lancer(const QStringList &arguments)
{
    QProcess p;
    p.start(tavo::test::DossierProgrammes() + QStringLiteral("/jfl"), arguments);
    Execution e;
    // waitForFinished also returns false when the program could not be started. Both cases return
    // the default Execution, with empty output and code -1, after at most 60 s.
    if (!p.waitForFinished(60000))
        return e;
    e.code = p.exitCode();
    e.sortie = p.readAllStandardOutput();
    e.erreurs = QString::fromUtf8(p.readAllStandardError());
    return e;
}

} // namespace

class TestLigneCommandeJFL : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { fixtures::preparer(); }

    void memeResultatQueLaFenetre_data();
    void memeResultatQueLaFenetre();
    void entreesRefusees_data();
    void entreesRefusees();
    void pdf();
    void catalogueInutilisable();
};

void TestLigneCommandeJFL::memeResultatQueLaFenetre_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("maison ordinaire") << QStringList{"--portee", "4.50", "--g", "150", "--q", "250", "--largeur", "50"};
    // The span is written with a decimal comma here and with a point in the other rows, so both
    // separators go to the command line and to the window's field.
    QTest::newRow("remplacement sur stock")
        << QStringList{"--portee", "5,50", "--g", "150", "--q", "150", "--largeur", "55"};
    QTest::newRow("commande") << QStringList{"--portee", "7.6", "--g", "150", "--q", "150", "--largeur", "55"};
    QTest::newRow("sans étai, jumelées") << QStringList{"--portee", "5",         "--g", "150",         "--q",
                                                        "150",      "--largeur", "50",  "--etaiement", "non"};
    QTest::newRow("hors stock, polystyrène, continuité, vide sanitaire") << QStringList{
        "--hors-stock", "--portee",  "6.2",         "--g",          "200", "--q",        "250",           "--largeur",
        "60",           "--famille", "polystyrene", "--continuite", "2",   "--position", "vide-sanitaire"};
    QTest::newRow("acoustique, étaiement non ignoré")
        << QStringList{"--portee", "4",         "--g",        "100",         "--q", "150",          "--largeur",
                       "50",       "--famille", "acoustique", "--etaiement", "non", "--continuite", "1"};
    QTest::newRow("montage imposé") << QStringList{"--portee", "4",         "--g", "100",       "--q",
                                                   "150",      "--largeur", "50",  "--imposer", "Béton20 + 5"};
    QTest::newRow("portée de 9 m") << QStringList{"--portee", "9", "--g", "100", "--q", "150", "--largeur", "50"};
    // With no --largeur, valeur() below returns an empty string and the width field is left empty.
    // The expected exit code then follows whether the window itself refuses the input.
    QTest::newRow("largeur absente") << QStringList{"--portee", "4", "--g", "100", "--q", "150"};
}

void TestLigneCommandeJFL::memeResultatQueLaFenetre()
{
    QFETCH(QStringList, arguments);
    const Execution e = lancer(QStringList{"--calcul", "--json"} + arguments);
    const QJsonObject json = QJsonDocument::fromJson(e.sortie).object();
    // An empty object means standard output was not a JSON object, or the run gave no output; the
    // program's error output becomes the failure text.
    QVERIFY2(!json.isEmpty(), e.erreurs.toUtf8().constData());

    // The same inputs typed and clicked in the window.
    TFPlancherPoutrelle f;
    f.FormShow();
    tavo::EnregistreurMessages rec;
    // Returns the argument that follows a flag, or an empty string when the flag is absent. For
    // the first row, valeur("--portee") gives "4.50" and valeur("--famille") gives "", so no
    // family button is clicked.
    auto valeur = [&](const char *nom) {
        const int i = arguments.indexOf(QString::fromLatin1(nom));
        return i >= 0 ? arguments.at(i + 1) : QString();
    };
    // The choices are clicked before the numbers are typed and the calculation is started, in the
    // same order for every row, so the window computes with all of them set.
    if (valeur("--famille") == QStringLiteral("polystyrene"))
        f.RBPolystyrene->click();
    if (valeur("--famille") == QStringLiteral("acoustique"))
        f.RBAcoustique->click();
    if (valeur("--etaiement") == QStringLiteral("non"))
        f.RBNon->click();
    if (valeur("--continuite") == QStringLiteral("1"))
        f.RBUnCote->click();
    if (valeur("--continuite") == QStringLiteral("2"))
        f.RBDeuxCote->click();
    if (valeur("--position") == QStringLiteral("vide-sanitaire"))
        f.RBVideSanitaire->click();
    if (!valeur("--imposer").isEmpty()) {
        // The impose box is checked before the build-up is looked up in the list. The index must
        // be above 0, so the first entry never counts as a match.
        f.CBImposerEpaisseur->click();
        const int i = f.CBEpaisseur->findText(valeur("--imposer"));
        QVERIFY(i > 0);
        f.CBEpaisseur->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt sends only on a user's choice. The
        // signal is emitted here so the window's handler runs as it would on a click.
        emit f.CBEpaisseur->activated(i);
    }
    f.EPortee->setText(valeur("--portee"));
    f.ECharge->setText(valeur("--g"));
    f.ESurcharge->setText(valeur("--q"));
    f.ELargeur->setText(valeur("--largeur"));
    // --hors-stock is a bare flag with no value, so it is found with contains rather than through
    // valeur().
    if (arguments.contains(QStringLiteral("--hors-stock")))
        f.SBHorsStockClick();
    else
        f.SBCalculerClick();

    // The command line must report exactly the messages the window raised, in the same order.
    // solution and valeurs are null exactly when the window shows no result, and exit code 2
    // stands for a refused input, 0 otherwise.
    QCOMPARE(json.value(QStringLiteral("messages")).toVariant().toStringList(), rec.textes());
    QCOMPARE(json.value(QStringLiteral("solution")).isNull(), !f.resultatAffiche());
    QCOMPARE(json.value(QStringLiteral("valeurs")).isNull(), !f.resultatAffiche());
    QCOMPARE(e.code, f.entreeRefusee() ? 2 : 0);
    if (!f.resultatAffiche())
        return;
    const QJsonObject s = json.value(QStringLiteral("solution")).toObject();
    const tavo::jfl::RechercheJFL &r = f.recherche();
    QCOMPARE(s.value(QStringLiteral("Num_Ordre")).toInt(), r.ligne.ligne.numOrdre);
    QCOMPARE(s.value(QStringLiteral("Poutrelle")).toString(), r.ligne.poutrelle);
    QCOMPARE(s.value(QStringLiteral("Nb_Poutrelle")).toInt(), r.ligne.ligne.nbPoutrelle);
    QCOMPARE(s.value(QStringLiteral("Entrevous")).toString(), r.ligne.entrevous);
    QCOMPARE(s.value(QStringLiteral("Ep_Table")).toDouble(), r.ligne.ligne.epTable);
    // Each result label's object name is the JSON key for its text, so renaming one of these
    // labels changes the key the command line must write.
    for (const QLabel *l : {f.LPoutrelle, f.LEntrevous, f.LTableCompression, f.LFileEtaiement, f.LPoids,
                            f.LResultatGauche, f.LResultatDroite})
        QCOMPARE(s.value(l->objectName()).toString(), l->text());
    const QJsonObject v = json.value(QStringLiteral("valeurs")).toObject();
    // The count pins down the whole set of working values, although only r and the sixteen numbers
    // below are compared one by one.
    QCOMPARE(v.size(), 29);
    const tavo::jfl::ValeursMontage &w = r.valeurs;
    QCOMPARE(v.value(QStringLiteral("r")).toInt(), w.r);
    // Numbers at full precision: the same doubles, bit for bit.
    const struct {
        const char *nom;
        double valeur;
    } nombres[]
        = {{"M0", w.M0},     {"Mt", w.Mt},       {"f", w.f},     {"fadm", w.fadm}, {"a", w.a},   {"alpha", w.alpha},
           {"k1", w.k1},     {"Ms", w.Ms},       {"MrC", w.MrC}, {"ME", w.ME},     {"Vr", w.Vr}, {"kc", w.kc},
           {"Aend", w.Aend}, {"Acont", w.Acont}, {"w", w.w},     {"MraC", w.MraC}};
    // Plain == is used instead of QCOMPARE, whose double comparison allows a small relative
    // difference, so any rounding while the JSON is written fails here.
    for (const auto &n : nombres)
        QVERIFY2(v.value(QString::fromLatin1(n.nom)).toDouble() == n.valeur, n.nom);
}

void TestLigneCommandeJFL::entreesRefusees_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // The message column is a piece of text searched for in the error output, not the whole
    // message.
    QTest::newRow("charge en lettres") << QStringList{"--portee", "4", "--g", "abc"} << "--g";
    QTest::newRow("famille inconnue") << QStringList{"--famille", "bois"} << "avec-table, table-partielle, tci";
    QTest::newRow("option inconnue") << QStringList{"--portee", "4", "--epaisseur", "20"} << "epaisseur";
    QTest::newRow("portée répétée") << QStringList{"--portee", "4.5", "--portee", "9",         "--g",
                                                   "150",      "--q", "250",      "--largeur", "50"}
                                    << "L'option --portee est donnée plusieurs fois";
    QTest::newRow("portée nulle") << QStringList{"--portee", "0", "--g", "150", "--q", "250", "--largeur", "50"}
                                  << "La valeur « 0 » de --portee doit être supérieure à 0 m et au plus 100 m.";
    QTest::newRow("pdf vide") << QStringList{"--portee", "4.5",       "--g", "150",   "--q",
                                             "250",      "--largeur", "50",  "--pdf", ""}
                              << "La valeur de --pdf manque.";
    QTest::newRow("montage imposé absent de la liste")
        << QStringList{"--portee", "4", "--g", "100", "--q", "150", "--largeur", "50", "--imposer", "Bois12 + 4"}
        << "Bois12 + 4";
}

void TestLigneCommandeJFL::entreesRefusees()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // The first run has no --json: the refusal must reach standard error, with exit code 2.
    const Execution e = lancer(QStringList{"--calcul"} + arguments);
    QCOMPARE(e.code, 2);
    QVERIFY2(e.erreurs.contains(message), qPrintable(e.erreurs));
    // With --json the refusal is in the JSON as well, whenever it is found.
    const Execution j = lancer(QStringList{"--calcul", "--json"} + arguments);
    QCOMPARE(j.code, 2);
    const QJsonObject o = QJsonDocument::fromJson(j.sortie).object();
    const QJsonArray messages = o.value(QStringLiteral("messages")).toArray();
    // The refusal must be the last message; messages raised before it are allowed.
    QVERIFY2(!messages.isEmpty() && messages.last().toString().contains(message), j.sortie.constData());
    QVERIFY(o.value(QStringLiteral("solution")).isNull());
}

void TestLigneCommandeJFL::pdf()
{
    // The temporary directory and the PDF inside it are removed when dossier goes out of scope at
    // the end of the test.
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("plancher.pdf"));
    const Execution e
        = lancer({"--calcul", "--portee", "4.5", "--g", "150", "--q", "250", "--largeur", "50", "--pdf", fichier});
    QCOMPARE(e.code, 0);
    QFile pdf(fichier);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // Only the five-byte header that every PDF file starts with is checked, not the page contents.
    QVERIFY(pdf.read(5) == "%PDF-");
    // Plain text output: the result lines of the screen.
    QVERIFY(QString::fromUtf8(e.sortie).contains(QStringLiteral("Poids propre du plancher fini :")));
}

// A build-up table whose self-weight is empty: no lighter floor proposed, the
// calculation stops with the catalogue's exit code and says which row and field.
void TestLigneCommandeJFL::catalogueInutilisable()
{
    // G1 is emptied in every row of the table, so no row can be used and the search has no other
    // build-up to fall back on.
    fixtures::executer(QStringLiteral("UPDATE HOURDIAT SET G1 = NULL"));
    const Execution e
        = lancer({"--calcul", "--portee", "4.5", "--g", "150", "--q", "250", "--largeur", "50", "--json"});
    // The catalogue is prepared again before any check, because a failing QCOMPARE returns at once
    // and would leave the damaged table to the tests that follow.
    fixtures::preparer();
    // Exit code 3 keeps a catalogue fault apart from a refused input, which gives 2.
    QCOMPARE(e.code, 3);
    const QJsonObject json = QJsonDocument::fromJson(e.sortie).object();
    QVERIFY(json.value(QStringLiteral("solution")).isNull());
    const QStringList messages = json.value(QStringLiteral("messages")).toVariant().toStringList();
    // Exactly one message: the fault is reported, and nothing is proposed after it.
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().startsWith(QStringLiteral("La ligne de Num_Ordre 2 de la table « HOURDIAT »")),
             qPrintable(messages.first()));
    QVERIFY(messages.first().contains(QStringLiteral("le champ « G1 » est vide")));
    // Even in JSON mode, the fault is also written to standard error.
    QVERIFY(e.erreurs.contains(QStringLiteral("« G1 » est vide")));

    // A catalogue that cannot be opened: its message is told once, though both
    // the list of build-ups and the calculation meet it.
    QFile moteur(tavo::FichierMoteur());
    // The engine file named by tavo::FichierMoteur() is overwritten with a single alias section,
    // and that alias is not DataOutils. As above, preparer() is called again before the checks.
    QVERIFY(moteur.open(QIODevice::WriteOnly));
    moteur.write("[ALIAS Archives]\nPATH=/srv/archives\n");
    moteur.close();
    const Execution f
        = lancer({"--calcul", "--portee", "4.5", "--g", "150", "--q", "250", "--largeur", "50", "--json"});
    fixtures::preparer();
    QCOMPARE(f.code, 3);
    const QStringList une
        = QJsonDocument::fromJson(f.sortie).object().value(QStringLiteral("messages")).toVariant().toStringList();
    QCOMPARE(une.size(), 1);
    QVERIFY2(une.first().contains(QStringLiteral("ne déclare pas l'alias « DataOutils »")), qPrintable(une.first()));
}

QTEST_MAIN(TestLigneCommandeJFL)
#include "tst_lignecommandejfl.moc"
