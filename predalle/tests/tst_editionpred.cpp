// The printed sheet of Predalle, filled from the window, and "Imprimer".

#include <QtTest>

#include "F_PRED.h"
#include "R_PRED.h"

#include "EditNumerique.h"
#include "Messages.h"
#include "TestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// Drives the Predalle window through its widgets and checks the printed sheet it builds: captions
// and values, the fixed result block, the order and fonts of the page items, the refusal to print
// without a result, and a written PDF. Each test fills the span, loads, thickness and continuity
// and clicks a button. It then has edition() fill its PageEtat from etude() and reads the page as
// a flat list of texts. apres() reads the value printed after a caption, so no test depends on
// item positions.
void saisirEtCalculer(TFPredalle &f, const QString &portee, const QString &g, const QString &q,
                      const QString &epaisseur, int continuite)
{
    f.EPortee->setText(portee);
    f.ECharge->setText(g);
    f.ESurcharge->setText(q);
    f.ELargeur->setText(epaisseur);
    // continuite is an index 0, 1 or 2 into the three options, in the order none, one side, both
    // sides.
    QRadioButton *options[] = {f.RBAucunCote, f.RBUnCote, f.RBDeuxCote};
    options[continuite]->click();
    // Calculer is clicked last, after every input is set, so the calculation reads the final
    // texts.
    f.SBCalculer->click();
}

// The text printed right after a caption on the same line.
QString apres(const tavo::PageEtat &page, const QString &libelle)
{
    const QStringList t = page.textes();
    const int i = t.indexOf(libelle);
    // A missing caption, or one at the end of the list, yields the marker "<absent>", so the
    // comparison fails with a readable value instead of indexing past the end.
    return i >= 0 && i + 1 < t.size() ? t[i + 1] : QStringLiteral("<absent>");
}

} // namespace

class TestEditionPred : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init() before each test function, so each one starts from the state
    // ViderConfiguration leaves.
    void init() { tavo::test::ViderConfiguration(); }

    void contenu_data();
    void contenu();
    void ordreDeLaPage();
    void imprimerSansResultat();
    void pdf();
};

void TestEditionPred::contenu_data()
{
    QTest::addColumn<QString>("portee");
    QTest::addColumn<QString>("epaisseur");
    QTest::addColumn<int>("continuite");
    QTest::addColumn<QString>("souhaitee");
    QTest::addColumn<QString>("calculee");
    QTest::addColumn<QString>("motContinuite");
    QTest::addColumn<QString>("ligneEpaisseur");
    QTest::addColumn<QString>("ligneFiles");

    QTest::newRow("sans continuité, monte à 19")
        << "6.2"
        << "12" << 0 << "12"
        << "19"
        << "Non"
        << "          Epaisseur du Plancher : 6 + 13 cm  Soit une épaisseur totale de : 19 cm"
        << "          Etaiement minimum : 2 files d'étaiement";
    // An empty thickness field is printed as 12 under the wished thickness.
    QTest::newRow("d'un côté, épaisseur laissée vide")
        << "6.2"
        << "" << 1 << "12"
        << "17"
        << "D'un coté"
        << "          Epaisseur du Plancher : 6 + 11 cm  Soit une épaisseur totale de : 17 cm"
        << "          Etaiement minimum : 2 files d'étaiement";
    QTest::newRow("des deux côtés, 8 m")
        << "8"
        << "12" << 2 << "12"
        << "20"
        << "Des 2 cotés"
        << "          Epaisseur du Plancher : 6 + 14 cm  Soit une épaisseur totale de : 20 cm"
        << "          Etaiement minimum : 3 files d'étaiement";
    // A start of 10 at 3 m passes at once and is printed as found, even though it is below 12.
    QTest::newRow("départ sous 12 trouvé tel quel")
        << "3"
        << "10" << 0 << "10"
        << "10"
        << "Non"
        << "          Epaisseur du Plancher : 6 + 4 cm  Soit une épaisseur totale de : 10 cm"
        << "          Etaiement minimum : 2 files d'étaiement";
}

void TestEditionPred::contenu()
{
    QFETCH(QString, portee);
    QFETCH(QString, epaisseur);
    QFETCH(int, continuite);
    QFETCH(QString, souhaitee);
    QFETCH(QString, calculee);
    QFETCH(QString, motContinuite);
    QFETCH(QString, ligneEpaisseur);
    QFETCH(QString, ligneFiles);

    // The recorder lives through the whole test and collects the messages the window raises.
    tavo::EnregistreurMessages rec;
    TFPredalle f;
    saisirEtCalculer(f, portee, QStringLiteral("150"), QStringLiteral("250"), epaisseur, continuite);
    QVERIFY(f.resultat());
    f.edition()->Remplir(f.etude());
    const tavo::PageEtat &page = f.edition()->page();

    // The span is compared with the edit's text after calculation, which the study may have
    // rewritten, e.g. 6.2 shown as 6,20.
    QCOMPARE(apres(page, QStringLiteral("Portées entre appuis :")), f.EPortee->text());
    QCOMPARE(apres(page, QStringLiteral("Surcharges permanentes :")), QStringLiteral("150"));
    QCOMPARE(apres(page, QStringLiteral("Surcharges libres :")), QStringLiteral("250"));
    QCOMPARE(apres(page, QStringLiteral("Epaisseur souhaitée :")), souhaitee);
    QCOMPARE(apres(page, QStringLiteral("Epaisseur calculée :")), calculee);
    QCOMPARE(apres(page, QStringLiteral("Continuité :")), motContinuite);

    // The result block repeats the labels of the screen word for word.
    const auto *bloc = page.element(QStringLiteral("MResultat"));
    QVERIFY(bloc);
    // Six lines are expected: an empty spacer, the thickness, the self-weight, the shoring lines
    // and a two-line notice.
    QCOMPARE(bloc->lignes.size(), 6);
    QCOMPARE(bloc->lignes[0], QString());
    QCOMPARE(bloc->lignes[1], ligneEpaisseur);
    // The thickness line joins the two screen labels with two spaces after a ten-space indent, so
    // any change of wording on screen must show here too.
    QCOMPARE(bloc->lignes[1],
             QStringLiteral("          ") + f.LEpaisseur->text() + QStringLiteral("  ") + f.LEpaisseurTotale->text());
    QCOMPARE(bloc->lignes[2], QStringLiteral("          ") + f.LPoidsPlancher->text());
    QCOMPARE(bloc->lignes[3], ligneFiles);
    QCOMPARE(bloc->lignes[4],
             QStringLiteral("          Ce plancher devra obligatoirement faire l'objet d'une étude de "
                            "la part du bureau d'etudes"));
    QCOMPARE(bloc->lignes[5],
             QStringLiteral("de la TAVO qui fournira, à la commande, un plan de préconisation de pose "
                            "et d'étaiement."));
}

void TestEditionPred::ordreDeLaPage()
{
    tavo::EnregistreurMessages rec;
    TFPredalle f;
    saisirEtCalculer(f, QStringLiteral("6.2"), QStringLiteral("150"), QStringLiteral("250"), QStringLiteral("12"), 0);
    f.edition()->Remplir(f.etude());
    const tavo::PageEtat &page = f.edition()->page();
    QCOMPARE(page.taillePage(), QSizeF(210, 297));
    QCOMPARE(page.marges(), QMarginsF(10, 10, 10, 10));

    // Contents from top to bottom, as they are read on the sheet.
    const QStringList attendus{
        QStringLiteral("Prédimensionnement de Prédalle"),
        QStringLiteral("Portées entre appuis :"),
        QStringLiteral("Surcharges permanentes :"),
        QStringLiteral("Surcharges libres :"),
        QStringLiteral("Epaisseur souhaitée :"),
        QStringLiteral("Epaisseur calculée :"),
        QStringLiteral("Continuité :"),
        QStringLiteral("Schéma type :"),
        QStringLiteral("Montage proposé :"),
        QStringLiteral("          Etaiement minimum : 2 files d'étaiement"),
        QStringLiteral("Ce prédimentionnement peut, dans certain cas être optimisé par notre bureau d'études."),
        QStringLiteral("Ce logiciel ne peut être utilisé que pour des charges uniformément réparties. La limitation de "
                       "la flèche est calculée pour"),
        QStringLiteral("  - Moments sur appuis égal à 50 % du moment isostatique en travée"),
        QStringLiteral("doivent être confirmés par notre bureau d'études."),
        QStringLiteral("Tél : "),
        QStringLiteral("Fax : "),
        QStringLiteral("Mel : "),
    };
    const QStringList textes = page.textes();
    // avant starts at −1. indexOf gives −1 for a missing text, which fails i > avant, so the loop
    // checks presence and strict top-to-bottom order at once. indexOf finds the first occurrence
    // of each text.
    int avant = -1;
    for (const QString &t : attendus) {
        const int i = textes.indexOf(t);
        QVERIFY2(i > avant, qPrintable(t));
        avant = i;
    }
    const auto *titre = page.element(QStringLiteral("LTitre"));
    // The title is expected bold and italic, the two section captions underlined, and the computed
    // thickness and result block bold; the two images only need to exist.
    QVERIFY(titre->police.bold() && titre->police.italic());
    QVERIFY(page.element(QStringLiteral("LSchema"))->police.underline());
    QVERIFY(page.element(QStringLiteral("LMontage"))->police.underline());
    QVERIFY(page.element(QStringLiteral("LEpaisseurCalculee"))->police.bold());
    QVERIFY(page.element(QStringLiteral("MResultat"))->police.bold());
    QVERIFY(page.element(QStringLiteral("IPlancher")));
    QVERIFY(page.element(QStringLiteral("ILogo")));
}

void TestEditionPred::imprimerSansResultat()
{
    // "Imprimer" recalculates: no thickness found, no sheet.
    tavo::EnregistreurMessages rec;
    TFPredalle f;
    // 9.6 m would need 36 cm, past the 35 cm ceiling, so no thickness is found; the decimal comma
    // is accepted.
    f.EPortee->setText(QStringLiteral("9,6"));
    f.ECharge->setText(QStringLiteral("150"));
    f.ESurcharge->setText(QStringLiteral("250"));
    f.SBImprimer->click();
    QVERIFY(!f.resultat());
    // An empty element list shows that Imprimer did not fill the sheet.
    QVERIFY(f.edition()->page().elements().isEmpty());
    QCOMPARE(rec.dernierTexte(), QStringLiteral("Pour ce cas de charge, veuillez consulter notre bureau d'études."));

    // Changing only the span and clicking Imprimer again yields 19 cm, so Imprimer recomputes from
    // the current inputs.
    f.EPortee->setText(QStringLiteral("6,2"));
    f.SBImprimer->click();
    QVERIFY(f.resultat());
    QCOMPARE(apres(f.edition()->page(), QStringLiteral("Epaisseur calculée :")), QStringLiteral("19"));
}

void TestEditionPred::pdf()
{
    tavo::EnregistreurMessages rec;
    TFPredalle f;
    saisirEtCalculer(f, QStringLiteral("6.2"), QStringLiteral("150"), QStringLiteral("250"), QStringLiteral("12"), 1);
    // The temporary directory and the PDF in it are removed when dossier goes out of scope.
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("predalle.pdf"));
    QString erreur;
    // EcrirePdf reports failure through its return value and erreur, which is printed if the check
    // fails.
    QVERIFY2(f.edition()->EcrirePdf(f.etude(), fichier, &erreur), qPrintable(erreur));
    QFile pdf(fichier);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // Every PDF file begins with the bytes %PDF-.
    QVERIFY(pdf.read(5) == "%PDF-");
    QVERIFY(pdf.size() > 10000); // the drawing and the logo are in it
}

// QTEST_MAIN creates a full application object, which the widgets built here require.
QTEST_MAIN(TestEditionPred)
#include "tst_editionpred.moc"
