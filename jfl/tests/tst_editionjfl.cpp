// The printed page: filled from the window at print time, with the build-up
// actually proposed, the options as they are on the screen, the imposed floor
// only when asked, and the page written as a PDF.

#include "FixturesJFL.h"
#include "F_JFL.h"
#include "R_JFL.h"
#include "TextesJFL.h"

#include "EditNumerique.h"
#include "Messages.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavo::jfl;

using fixtures::Ligne;

namespace {

// Checks the printed page built from a floor window after a calculation. Each test fills the
// fixture tables, types inputs into TFPlancherPoutrelle and runs a calculation. It then hands
// f.etude() to TFEditionJFL::QRBand1BeforePrint and reads the page's named elements back through
// element(), which stops the run with qFatal if a name is missing. The checks cover the proposed
// build-up text, the options as read on the screen, caption positions, and the imposed-floor line
// that exists only when CBConserver was clicked. The last test writes the page with EcrirePdf into
// a temporary folder and checks the file's header and size.
const tavo::ElementEtat &element(const TFEditionJFL &e, const char *nom)
{
    const tavo::ElementEtat *el = e.page().element(QString::fromLatin1(nom));
    if (!el)
        qFatal("élément %s absent", nom);
    return *el;
}

} // namespace

class TestEditionJFL : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function, so each one starts from fresh fixtures with joists 113 and
    // 137 both on stock, defined with the same values.
    void init()
    {
        fixtures::preparer();
        fixtures::definirStock({{QStringLiteral("113"), 1.0, 7.0, 1}, {QStringLiteral("137"), 1.0, 7.0, 1}});
    }

    void pageDuResultat();
    void optionsDeLaPage_data();
    void optionsDeLaPage();
    void pdf();
};

void TestEditionJFL::pageDuResultat()
{
    // Two HOURDIAT rows for the same 16 cm concrete block and joist 113; the first has extra
    // trailing values, and the memo expected below reports joist 113 as twinned.
    fixtures::remplirTable(QStringLiteral("HOURDIAT"),
                           {Ligne{1, QStringLiteral("Béton16"), 4, QStringLiteral("113"), 1, 1, false},
                            Ligne{2, QStringLiteral("Béton16"), 4, QStringLiteral("113"), 2}});
    TFPlancherPoutrelle f;
    f.FormShow();
    // Collects the messages raised from here on, while the recorder exists.
    tavo::EnregistreurMessages rec;
    // Typed with a decimal comma as on the screen; the page shows two decimals, so 4,5 becomes
    // 4,50 in LPortee.
    f.EPortee->setText(QStringLiteral("4,5"));
    f.ECharge->setText(QStringLiteral("150"));
    f.ESurcharge->setText(QStringLiteral("250"));
    f.ELargeur->setText(QStringLiteral("50"));
    // Continuity on both sides, which the page reads back as "Des 2 cotés".
    f.RBDeuxCote->click();
    f.SBCalculerClick();
    // Without a shown result, every page check below would compare against an empty study.
    QVERIFY(f.resultatAffiche());

    TFEditionJFL edition;
    // The page is filled from the study held by the window; everything after this reads the page,
    // not the widgets.
    edition.QRBand1BeforePrint(f.etude());
    const QStringList textes = edition.page().textes();
    QVERIFY(element(edition, "LTitre").texte.endsWith(QStringLiteral("Version 4,00")));
    QCOMPARE(element(edition, "LPortee").texte, QStringLiteral("4,50"));
    QCOMPARE(element(edition, "LFamille").texte, QStringLiteral("ENTREVOUS BETON AVEC TABLE"));
    QCOMPARE(element(edition, "LContinuite").texte, QStringLiteral("Des 2 cotés"));
    QCOMPARE(element(edition, "LEtaiement").texte, QStringLiteral("Oui"));
    // The options read as on the screen (Simple again), the block reports the twin joists.
    QCOMPARE(element(edition, "LPoutrelles").texte, QStringLiteral("Poutrelle Simple"));
    QCOMPARE(
        element(edition, "QRMemoResultat").lignes,
        (QStringList{QStringLiteral("Poutrelle 113 jumelée, Entrevous Béton de 16cm, Table de compression de 4 cm"),
                     QString(), QStringLiteral("Entraxe des poutrelles = 70 cm, 1 File d'étaiement"), QString(),
                     QStringLiteral("Poids propre du plancher fini :  230 daN/m2")}));
    // The left result on the page must be the very text of the window's label, here ending with a
    // length of 2,45 m.
    QCOMPARE(element(edition, "LResultatGauche").texte, f.LResultatGauche->text());
    QVERIFY(element(edition, "LResultatGauche").texte.endsWith(QStringLiteral(" L=2,45 m")));
    const tavo::ElementEtat &droite = element(edition, "LResultatDroite");
    // The right result starts at a fixed x of 188.4 and is drawn right-aligned.
    QCOMPARE(droite.rect.x(), 188.4);
    QVERIFY(droite.alignement & Qt::AlignRight);
    // The build-up picture must equal the image the window shows.
    QCOMPARE(element(edition, "Image").image, f.imageMontage());
    QCOMPARE(element(edition, "ImageResultat").rect, QRectF(104.5, 121.2, 83.9, 14.6));
    QVERIFY(!element(edition, "ImageResultat").image.isNull());
    QCOMPARE(element(edition, "QRMemoHypotheses").lignes, TextesJFL::EtatHypotheses);
    // textes() gathers the page's texts, so fixed captions are checked without knowing their
    // element names.
    QVERIFY(textes.contains(QStringLiteral("Bureau d'études TAVO")));
    QVERIFY(
        textes.contains(QStringLiteral("Ce prédimentionnement peut, dans certain cas être optimisé par notre bureau "
                                       "d'études.")));
    // Without the keep and impose boxes there is no imposed floor.
    QVERIFY(!textes.contains(QStringLiteral("Epaisseur de plancher imposée à")));
    // The imposed floor is absent both as text and as the named element LImpose.
    QVERIFY(!edition.page().element(QStringLiteral("LImpose")));
}

void TestEditionJFL::optionsDeLaPage_data()
{
    // Each row gives the family table, whether the crawl-space option is clicked, whether the
    // result is kept, the joist, and the expected heading, third memo line and site-load caption.
    QTest::addColumn<QString>("famille");
    QTest::addColumn<bool>("videSanitaire");
    QTest::addColumn<bool>("conserver");
    QTest::addColumn<QString>("poutrelle");
    QTest::addColumn<QString>("entete");
    QTest::addColumn<QString>("entraxe");
    QTest::addColumn<QString>("chantier");
    // Polystyrene with joist 137 on a crawl space gives a spacing of 63,5 cm and a site load of 30
    // daN/ml.
    QTest::newRow("polystyrène, 137, vide sanitaire") << "POLYSTYR" << true << false << "137"
                                                      << "ENTREVOUS POLYSTYRENE AVEC TABLE"
                                                      << "Entraxe des poutrelles = 63,5 cm, 1 File d'étaiement"
                                                      << "(charge de chantier de 30 daN/ml de poutrelle)";
    QTest::newRow("acoustique, conservé") << "ACOUSTIQ" << false << true << "113"
                                          << "ENTREVOUS PLANCHER ACOUSTIQUE"
                                          << "Entraxe des poutrelles = 60 cm, 1 File d'étaiement"
                                          << "(charge de chantier de 50 daN/ml de poutrelle)";
}

void TestEditionJFL::optionsDeLaPage()
{
    QFETCH(QString, famille);
    QFETCH(bool, videSanitaire);
    QFETCH(bool, conserver);
    QFETCH(QString, poutrelle);
    QFETCH(QString, entete);
    QFETCH(QString, entraxe);
    QFETCH(QString, chantier);
    // A single row in the family's table; its block Béton20 and the 5 are what LImpose shows as
    // "Béton20 + 5" when kept.
    fixtures::remplirTable(famille, {Ligne{5, QStringLiteral("Béton20"), 5, poutrelle}});
    TFPlancherPoutrelle f;
    f.FormShow();
    tavo::EnregistreurMessages rec;
    (famille == QStringLiteral("POLYSTYR") ? f.RBPolystyrene : f.RBAcoustique)->click();
    if (videSanitaire)
        f.RBVideSanitaire->click();
    f.EPortee->setText(QStringLiteral("2,5"));
    f.ECharge->setText(QStringLiteral("150"));
    f.ESurcharge->setText(QStringLiteral("250"));
    f.ELargeur->setText(QStringLiteral("50"));
    // Calculates through the out-of-stock button instead of SBCalculerClick, which the other tests
    // use.
    f.SBHorsStockClick();
    QVERIFY(f.resultatAffiche());
    // The keep box is clicked only after a result is shown.
    if (conserver)
        f.CBConserver->click();

    TFEditionJFL edition;
    edition.QRBand1BeforePrint(f.etude());
    QCOMPARE(element(edition, "LFamille").texte, entete);
    QCOMPARE(element(edition, "QRMemoResultat").lignes.at(2), entraxe);
    const tavo::ElementEtat &position = element(edition, "LPosition");
    const tavo::ElementEtat &charge = element(edition, "LChargeChantier");
    QCOMPARE(position.texte,
             videSanitaire ? QStringLiteral("Vide sanitaire") : QStringLiteral("Plancher haut d'étage"));
    QCOMPARE(charge.texte, chantier);
    // About 2 mm after the end of the position caption.
    QVERIFY(qAbs(charge.rect.x() - (39.8 + tavo::PageEtat::largeurTexte(position.texte, position.police) + 2.0))
            < 1e-9);
    // LImpose exists exactly when the result was kept.
    QCOMPARE(edition.page().element(QStringLiteral("LImpose")) != nullptr, conserver);
    if (conserver) {
        QCOMPARE(element(edition, "LImpose").texte, QStringLiteral("Béton20 + 5"));
        // The value stands clear of its caption.
        const tavo::ElementEtat &libelle = element(edition, "QRLabelImpose");
        QVERIFY(element(edition, "LImpose").rect.x()
                >= libelle.rect.x() + tavo::PageEtat::largeurTexte(libelle.texte, libelle.police) + 1.0);
        QVERIFY(edition.page().textes().contains(QStringLiteral("Epaisseur de plancher imposée à")));
    }
}

void TestEditionJFL::pdf()
{
    // A single HOURDIAT row with joist 113.
    fixtures::remplirTable(QStringLiteral("HOURDIAT"), {Ligne{1, QStringLiteral("Béton16"), 4, QStringLiteral("113")}});
    // The window is never shown here; the PDF comes from f.edition() and the study alone.
    TFPlancherPoutrelle f;
    tavo::EnregistreurMessages rec;
    f.EPortee->setText(QStringLiteral("4,5"));
    f.ECharge->setText(QStringLiteral("150"));
    f.ESurcharge->setText(QStringLiteral("250"));
    f.ELargeur->setText(QStringLiteral("50"));
    f.SBCalculerClick();
    QVERIFY(f.resultatAffiche());
    // QTemporaryDir deletes the folder and the PDF when the test ends.
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("plancher.pdf"));
    QString erreur;
    // On failure, QVERIFY2 prints the error text that EcrirePdf filled in.
    QVERIFY2(f.edition()->EcrirePdf(f.etude(), fichier, &erreur), qPrintable(erreur));
    QFile pdf(fichier);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // A PDF file starts with the five bytes "%PDF-".
    QVERIFY(pdf.read(5) == "%PDF-");
    QVERIFY(pdf.size() > 10000); // pictures and texts inside
}

// QTEST_MAIN creates the application and runs each private slot; the moc include supplies the
// meta-code of a Q_OBJECT class declared in a .cpp file.
QTEST_MAIN(TestEditionJFL)
#include "tst_editionjfl.moc"
