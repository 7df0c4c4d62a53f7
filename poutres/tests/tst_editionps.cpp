// The printed page of PoutreS: which pictures and blocks print, the lines read
// from the screen, the propping texts and the PDF.

#include <QtTest>

#include "F_PS.h"
#include "R_PS.h"

#include "EditNumerique.h"
#include "Messages.h"
#include "TestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace tavo::poutres;

namespace {

// Names of the eight drawing pictures on the page, in the order of the drawing from floor 1 to
// roof 6.
const QStringList NomsImages
    = {"IPlancher1", "IPlancher2", "IMur1", "IPlancher3", "IPlancher4", "IMur2", "ICouverture5", "ICouverture6"};

// Names of the visible elements among `noms`.
QStringList visibles(const tavo::PageEtat &page, const QStringList &noms)
{
    // Names with no element on the page are skipped instead of being dereferenced.
    QStringList l;
    for (const QString &n : noms) {
        const tavo::ElementEtat *e = page.element(n);
        if (e && e->visible)
            l << n;
    }
    return l;
}

// Fills the window as a user would: span text, beam radio button, floor radio button, then floor 1
// with 4,00 m, 227, 100 and 150 in the first row of fields.
void preparer(TFPS &f, const QString &portee, TypePoutre poutre, int plancher)
{
    f.EPortee->setText(portee);
    (poutre == TypePoutre::PR2020 ? f.RB2020 : f.RB7515)->click();
    f.RBPlancher[plancher]->click();
    f.poserElement(TFPS::BPlancher1, true);
    f.EL[0]->setText(QStringLiteral("4,00"));
    f.EPP[0]->setText(QStringLiteral("227"));
    f.EG[0]->setText(QStringLiteral("100"));
    f.EQ[0]->setText(QStringLiteral("150"));
}

} // namespace

class TestEditionPS : public QObject {
    Q_OBJECT

private slots:
    // Clears the stored configuration before each test so values saved by one test do not show up
    // in the next.
    void init() { tavo::test::ViderConfiguration(); }

    void seulPlancherGauche();
    void murUnique();
    void etaiement_data();
    void etaiement();
    void pdf();
};

// The page printed with floor 1 alone after a calculation: only its picture and block, the
// take-down and the propping texts.
void TestEditionPS::seulPlancherGauche()
{
    TFPS f;
    tavo::EnregistreurMessages rec;
    preparer(f, QStringLiteral("4,00"), TypePoutre::PR2020, PlancherBeton12_4);
    f.SBCalculer->click();
    QVERIFY(!f.sansResultat());
    // Texts typed after the calculation print as the screen shows them.
    f.EG[0]->setText(QStringLiteral("100"));
    // Remplir reads the study built from the window; the page is then read back as element states.
    f.edition()->Remplir(f.etude());
    const tavo::PageEtat &page = f.edition()->page();

    // The house picture always prints; of the element pictures only floor 1 does.
    QCOMPARE(visibles(page, NomsImages), QStringList{"IPlancher1"});
    QVERIFY(page.element("IMaison")->visible);
    const QStringList textes = page.textes();
    for (const char *t : {"Prédimensionnement d'une Poutre de Stock",
                          "Plancher n°1",
                          "Portée: 4,00 m",
                          "Poids propre: 227daN/m²",
                          "Ch. permanentes: 100daN/m²",
                          "Ch. exploitation: 150daN/m²",
                          "Portées entre appuis :",
                          "4,00",
                          "Charges permanentes :",
                          "654",
                          "daN/ml",
                          "Charges d'exploitation :",
                          "300",
                          "Poutre type :",
                          "20x20 SS",
                          "associée à un plancher 12+4 Hourdis béton ",
                          "poutre étayée au centre de la portée",
                          "avec 2 entrevous surbaissés de chaque coté de la poutre,",
                          "le plancher hourdis sera étayé.",
                          "Ce prédimentionnement peut, dans certain cas, être optimisé par notre bureau d'études.",
                          "Suivant l'article 109-2 du CPT plancher Titre III.",
                          "Tél : ",
                          "Fax : ",
                          "Mel : "})
        QVERIFY2(textes.contains(QString::fromUtf8(t)), t);
    // The span line must directly follow the block title in the printed order.
    QCOMPARE(textes.indexOf("Plancher n°1") + 1, textes.indexOf("Portée: 4,00 m"));
    // No block of any absent element may print.
    for (const char *t : {"Plancher n°2", "Mur n°1", "Mur n°2", "Mur", "Couvertue n°5", "Plancher n°3"})
        QVERIFY2(!textes.contains(QString::fromUtf8(t)), t);
    // Neither the verdict nor the hat steel.
    for (const QString &t : textes)
        QVERIFY2(!t.contains("barres") && !t.contains("convient"), qPrintable(t));
}

// With the single wall its own block prints, and the blocks of walls 1 and 2 do not.
void TestEditionPS::murUnique()
{
    TFPS f;
    tavo::EnregistreurMessages rec;
    preparer(f, QStringLiteral("4,00"), TypePoutre::PR2020, PlancherBeton12_4);
    // EH[2] is the height of the single wall, EH[0] that of wall 1 and EH[1] that of wall 2.
    f.poserElement(TFPS::BMur, true);
    f.EH[2]->setText(QStringLiteral("5,00"));
    f.EH[0]->setText(QStringLiteral("9,99")); // the hidden wall 1 keeps its text and does not print
    f.poserElement(TFPS::BCouverture6, true);
    f.edition()->Remplir(f.etude());
    const tavo::PageEtat &page = f.edition()->page();

    // The single wall shows both wall pictures even though walls 1 and 2 are absent.
    QCOMPARE(visibles(page, NomsImages), (QStringList{"IPlancher1", "IMur1", "IMur2", "ICouverture6"}));
    QCOMPARE(visibles(page, {"TMur1", "MMur1", "TMur2", "MMur2", "TMur", "MMur"}), (QStringList{"TMur", "MMur"}));
    QCOMPARE(page.element("TMur")->texte, QStringLiteral("Mur"));
    QCOMPARE(page.element("MMur")->lignes, QStringList{"Hauteur: 5,00 m"});
    // The single wall's block stands where the upper wall's would.
    QCOMPARE(page.element("MMur")->rect, page.element("MMur2")->rect);
    QVERIFY(page.textes().contains("Couvertue n°6"));
    QVERIFY(!page.textes().contains("Hauteur: 9,99 m"));

    // With walls 1 and 2, each prints its own block.
    f.poserElement(TFPS::BMur, false);
    f.poserElement(TFPS::BMur1, true);
    f.poserElement(TFPS::BPlancher3, true);
    f.poserElement(TFPS::BMur2, true);
    f.EH[1]->setText(QStringLiteral("2,20"));
    f.edition()->Remplir(f.etude());
    QCOMPARE(visibles(page, {"TMur1", "MMur1", "TMur2", "MMur2", "TMur", "MMur"}),
             (QStringList{"TMur1", "MMur1", "TMur2", "MMur2"}));
    // Wall 1 is present now, so the 9,99 entered earlier prints.
    QVERIFY(page.textes().contains("Hauteur: 9,99 m"));
    QVERIFY(page.textes().contains("Hauteur: 2,20 m"));
}

// Each row gives the window inputs and the four propping and naming texts the page must show.
void TestEditionPS::etaiement_data()
{
    QTest::addColumn<int>("poutre");
    QTest::addColumn<QString>("portee");
    QTest::addColumn<int>("plancher");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("etaiement");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("premiereLigne");

    const QString deux = "poutre étayée au 2/5 et 3/5 de la portée";
    const QString centre = "poutre étayée au centre de la portée";
    const QString entrevous = "avec 2 entrevous surbaissés de chaque coté de la poutre,";
    const int PR7 = int(TypePoutre::PR7515Jumelees), PR20 = int(TypePoutre::PR2020);
    QTest::newRow("jumelées 2.50") << PR7 << "2,50" << 1 << "7,5x15 SS jumelées" << deux
                                   << "associée à un plancher 16+4 Hourdis béton " << entrevous;
    QTest::newRow("jumelées 2.49") << PR7 << "2,49" << 3 << "7,5x15 SS jumelées" << centre
                                   << "associée à un plancher 15+5 Hourdis polystyrène" << entrevous;
    // The 12+5 floor prints a single space as its first line, as CalculPS gives.
    QTest::newRow("20x20 4.50, 12+5") << PR20 << "4,50" << 2 << "20x20 SS" << deux
                                      << "associée à un plancher 12+5 Hourdis polystyrène"
                                      << " ";
    QTest::newRow("20x20 4.49") << PR20 << "4,49" << 0 << "20x20 SS" << centre
                                << "associée à un plancher 12+4 Hourdis béton " << entrevous;
}

// No calculation is run: the beam name, floor phrase and propping texts come from the inputs
// alone.
void TestEditionPS::etaiement()
{
    QFETCH(int, poutre);
    QFETCH(QString, portee);
    QFETCH(int, plancher);
    TFPS f;
    tavo::EnregistreurMessages rec;
    preparer(f, portee, TypePoutre(poutre), plancher);
    f.edition()->Remplir(f.etude());
    const tavo::PageEtat &page = f.edition()->page();
    QTEST(page.element("LPoutre")->texte, "nom");
    QTEST(page.element("LEtaiementPoutre")->texte, "etaiement");
    QTEST(page.element("LPlancher")->texte, "phrase");
    QTEST(page.element("LEtaiementPlancher1")->texte, "premiereLigne");
    QCOMPARE(page.element("LEtaiementPlancher2")->texte, QStringLiteral("le plancher hourdis sera étayé."));
}

// Writes the page to a PDF file in a temporary folder that is removed when the test ends.
void TestEditionPS::pdf()
{
    TFPS f;
    tavo::EnregistreurMessages rec;
    preparer(f, QStringLiteral("4,00"), TypePoutre::PR2020, PlancherBeton12_4);
    f.SBCalculer->click();
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath("poutre.pdf");
    QString erreur;
    // EcrirePdf reports its failure through the error string, which the assertion prints.
    QVERIFY2(f.edition()->EcrirePdf(f.etude(), fichier, &erreur), qPrintable(erreur));
    QFile pdf(fichier);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // A PDF file starts with "%PDF".
    QVERIFY(pdf.read(5).startsWith("%PDF"));
    // The size bound requires more than a nearly empty file.
    QVERIFY(pdf.size() > 10000);
}

QTEST_MAIN(TestEditionPS)
#include "tst_editionps.moc"
