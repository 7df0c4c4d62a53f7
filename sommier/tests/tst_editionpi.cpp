// The printed page of Sommier, filled from the window after a calculation that
// found a beam: the elements present and their blocks, the floor sentence, the
// imposed dimension, the propping and hat steel, the order of the page, and
// its PDF.

#include "F_PI.h"
#include "R_PI.h"

#include "EditNumerique.h"
#include "Messages.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace tavo::sommier;
using tavo::sommier::ElementPI;

namespace {

// Clicks the element's picture, then fills the span and the three loads of that side; any element
// other than PlancherGauche writes into the right-hand fields (EL2, EPP2, EG2, EQ2), so a linear
// load passed here would overwrite the right floor's fields.
void plancher(TFPI &f, ElementPI e, const QString &L)
{
    f.IPoutreClick(e);
    const bool gauche = e == ElementPI::PlancherGauche;
    (gauche ? f.EL1 : f.EL2)->setText(L);
    (gauche ? f.EPP1 : f.EPP2)->setText(QStringLiteral("260"));
    (gauche ? f.EG1 : f.EG2)->setText(QStringLiteral("100"));
    (gauche ? f.EQ1 : f.EQ2)->setText(QStringLiteral("250"));
}

// Two floors of 5.00 and 4.00 m on a 5.50 m beam; the fields as the user leaves them.
void casType(TFPI &f, int type = HourdisBeton, const QString &epaisseur = QStringLiteral("20"))
{
    plancher(f, ElementPI::PlancherGauche, QStringLiteral("5,00"));
    plancher(f, ElementPI::PlancherDroite, QStringLiteral("4,00"));
    // The type indexes RBPlancher directly, in the order of TypePlancherPI (0 to 5), so it must be
    // one of those values.
    f.RBPlancher[type]->click();
    f.EEpPlancher->setText(epaisseur);
    f.EPortee->setText(QStringLiteral("5,50"));
    // Only these four fields go through controler; the load fields filled by plancher keep the
    // text as typed.
    for (tavo::EditNumerique *e : {f.EL1, f.EL2, f.EEpPlancher, f.EPortee})
        e->controler();
}

// Looks up a named item of the printed page; a missing name calls qFatal, which ends the whole
// test run rather than failing one slot, so a renamed page element stops every later test.
const tavo::ElementEtat &element(const TFEditionPI &r, const QString &nom)
{
    const tavo::ElementEtat *e = r.page().element(nom);
    if (!e)
        qFatal("no element %s on the page", qPrintable(nom));
    return *e;
}

} // namespace

class TestEditionPI : public QObject {
    Q_OBJECT

private slots:
    void init();
    void chargeLineaireSeule();
    void dimensionImposee();
    void descriptionDuPlancher_data();
    void descriptionDuPlancher();
    void pageComplete();
};

// QtTest runs this before each slot; emptying the configuration keeps settings saved by one test
// from changing the next one's window.
void TestEditionPI::init()
{
    tavo::test::ViderConfiguration();
}

// Only a linear load and no floor kind clicked: the page must describe the beam as having no
// associated floor, and must hide the floor pictures and the propping lines.
void TestEditionPI::chargeLineaireSeule()
{
    tavo::EnregistreurMessages rec;
    TFPI f;
    f.IPoutreClick(ElementPI::ChargeLineaire);
    f.EG3->setText(QStringLiteral("1000"));
    f.EQ3->setText(QStringLiteral("500"));
    f.EPortee->setText(QStringLiteral("4"));
    f.EPortee->controler();
    // The recorder collects any message shown during printing; an empty list means the calculation
    // found a beam without a warning. The dereference on the next line relies on that.
    f.SBPrintClick();
    QVERIFY2(rec.textes().isEmpty(), qPrintable(rec.textes().join('\n')));
    const TFEditionPI &r = *f.edition();

    // One picture and its block; no floor.
    QVERIFY(element(r, QStringLiteral("IChargeLineaire")).visible);
    QCOMPARE(
        element(r, QStringLiteral("MChargeLineaire")).lignes,
        (QStringList{QStringLiteral("Ch. permanentes: 1000daN/ml"), QStringLiteral("Ch. exploitation: 500daN/ml")}));
    QVERIFY(r.page().textes().contains(QStringLiteral("Charges linéaires")));
    for (const QString &n : {QStringLiteral("IPlancherGauche"), QStringLiteral("MPlancherGauche"),
                             QStringLiteral("IPlancherDroite"), QStringLiteral("MPlancherDroite")})
        QVERIFY2(!element(r, n).visible, qPrintable(n));

    // The numbers come out formatted for the page: 4 gives " 4,00" with a leading space and a
    // comma, and 1000 gives "1 000" with a grouping space.
    QCOMPARE(element(r, QStringLiteral("LPortee")).texte, QStringLiteral(" 4,00"));
    QCOMPARE(element(r, QStringLiteral("LGtotal")).texte, QStringLiteral("1 000"));
    QCOMPARE(element(r, QStringLiteral("LQtotal")).texte, QStringLiteral(" 500"));
    QCOMPARE(element(r, QStringLiteral("LAssociation")).texte, QStringLiteral(" sans plancher associé "));
    QCOMPARE(element(r, QStringLiteral("LPlancher")).texte, QStringLiteral(" "));
    // No propping line, and blank hat steel under its captions.
    QVERIFY(!element(r, QStringLiteral("LEtaiPoutre")).visible);
    QVERIFY(!element(r, QStringLiteral("LEtaiPlancher")).visible);
    QVERIFY(element(r, QStringLiteral("LibChapeauRive")).visible);
    QVERIFY(element(r, QStringLiteral("LChapeauRive")).texte.isEmpty());
    QVERIFY(element(r, QStringLiteral("LChapeauContinuite")).texte.isEmpty());
    QVERIFY(!element(r, QStringLiteral("LDimension")).visible);
}

// The same window is printed three times, and the reference r taken once stays in use, so the test
// expects edition() to keep the same page object across prints.
void TestEditionPI::dimensionImposee()
{
    tavo::EnregistreurMessages rec;
    TFPI f;
    casType(f);
    f.RBRetombee->click();
    f.CBHauteur->setCurrentText(QStringLiteral("30"));
    f.SBPrintClick();
    QVERIFY2(f.resultat(), qPrintable(rec.textes().join('\n')));
    const TFEditionPI &r = *f.edition();
    QVERIFY(element(r, QStringLiteral("LibDimension")).visible);
    QCOMPARE(element(r, QStringLiteral("LibDimension")).texte, QStringLiteral("Dimension imposée"));
    QCOMPARE(element(r, QStringLiteral("LDimension")).texte, QStringLiteral("30cm de retombée"));
    // With the downstand imposed at 30, the designation "BP x HP (Retombée)" must end with that
    // height; with the width imposed at 40, it must start with that width.
    QVERIFY(element(r, QStringLiteral("LPoutre")).texte.endsWith(QStringLiteral(" x 30 (Retombée)")));

    f.RBLargeur->click();
    f.CBLargeur->setCurrentText(QStringLiteral("40"));
    f.SBPrintClick();
    QVERIFY(f.resultat());
    QCOMPARE(element(r, QStringLiteral("LDimension")).texte, QStringLiteral("40cm de largeur"));
    QVERIFY(element(r, QStringLiteral("LPoutre")).texte.startsWith(QStringLiteral("40 x ")));

    // After SBEffacerClick the next print must still find a beam, yet it must show neither the
    // caption nor the value of the imposed dimension.
    f.SBEffacerClick();
    f.SBPrintClick();
    QVERIFY(f.resultat());
    QVERIFY(!element(r, QStringLiteral("LibDimension")).visible);
    QVERIFY(!element(r, QStringLiteral("LDimension")).visible);
}

// The expected sentences are compared exactly, spacing and spelling included. Type 5 is not listed
// because it has no floor sentence.
void TestEditionPI::descriptionDuPlancher_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("etaiPlancher");
    const QString centre = QStringLiteral("plancher étayé au centre de sa portée");
    const QString rive = QStringLiteral("plancher étayé en rive de poutre");
    QTest::newRow("hourdis béton") << 0 << QStringLiteral("hourdis béton de  20,0cm d'épaisseur") << centre;
    QTest::newRow("hourdis polystyrène") << 1 << QStringLiteral("hourdis poystyrène de  20,0cm d'épaisseur") << centre;
    QTest::newRow("dalle pleine") << 2 << QStringLiteral("Dalle pleine béton de   20,0cm d'épaisseur") << centre;
    QTest::newRow("alvéolée sans table") << 3 << QStringLiteral("Dalle alvéolée sans table de   20,0cm d'épaisseur")
                                         << rive;
    QTest::newRow("alvéolée avec table") << 4
                                         << QStringLiteral("Dalle alvéolée avec table (5 cm) de   20,0cm d'épaisseur")
                                         << rive;
}

// With a 5.50 m span every floor kind listed gets the two-prop line, since 5.50 is not below
// PorteeDeuxEtais (5.0). Only the floor's own propping differs by kind: at the centre for types 0
// to 2, at the beam's edge for 3 and 4.
void TestEditionPI::descriptionDuPlancher()
{
    QFETCH(int, type);
    QFETCH(QString, description);
    QFETCH(QString, etaiPlancher);
    tavo::EnregistreurMessages rec;
    TFPI f;
    casType(f, type);
    f.SBPrintClick();
    QVERIFY2(f.resultat(), qPrintable(rec.textes().join('\n')));
    const TFEditionPI &r = *f.edition();
    QCOMPARE(element(r, QStringLiteral("LAssociation")).texte, QStringLiteral(" associée à un plancher "));
    QCOMPARE(element(r, QStringLiteral("LPlancher")).texte, description);
    QVERIFY(element(r, QStringLiteral("LEtaiPoutre")).visible);
    QCOMPARE(element(r, QStringLiteral("LEtaiPoutre")).texte,
             QStringLiteral("Poutre  étayée au 2/5 et 3/5 de la portée"));
    QCOMPARE(element(r, QStringLiteral("LEtaiPlancher")).texte, etaiPlancher);
    // The hat steel printed must match the texts the window shows in Label36 and Label37, so page
    // and screen read the same result.
    QCOMPARE(element(r, QStringLiteral("LChapeauRive")).texte, f.Label36->text());
    QCOMPARE(element(r, QStringLiteral("LChapeauContinuite")).texte, f.Label37->text());
    QVERIFY(element(r, QStringLiteral("LChapeauRive")).texte.startsWith(QStringLiteral("2 barres HA ")));
}

void TestEditionPI::pageComplete()
{
    tavo::EnregistreurMessages rec;
    TFPI f;
    casType(f);
    f.SBPrintClick();
    QVERIFY2(f.resultat(), qPrintable(rec.textes().join('\n')));
    const TFEditionPI &r = *f.edition();

    QCOMPARE(
        element(r, QStringLiteral("MPlancherGauche")).lignes,
        (QStringList{QStringLiteral("Portée: 5,00 m"), QStringLiteral("Poids propre: 260daN/m²"),
                     QStringLiteral("Ch. permanentes: 100daN/m²"), QStringLiteral("Ch. exploitation: 250daN/m²")}));
    QVERIFY(element(r, QStringLiteral("IPlancherDroite")).visible);
    QVERIFY(!element(r, QStringLiteral("IChargeLineaire")).visible);
    // LPoutre must repeat the beam designation shown in the window's Label35.
    QCOMPARE(element(r, QStringLiteral("LPoutre")).texte, f.Label35->text());

    // The items come down the page in their order.
    const QStringList t = r.page().textes();
    const QStringList ordre{
        QStringLiteral("Prédimensionnement d'une Poutre industrielle"),
        QStringLiteral("Plancher à gauche"),
        QStringLiteral("Portées entre appuis :"),
        QStringLiteral("Charges permanentes :"),
        QStringLiteral("Charges d'exploitation :"),
        QStringLiteral("Poutre type :"),
        QStringLiteral(" associée à un plancher "),
        QStringLiteral("Poutre  étayée au 2/5 et 3/5 de la portée"),
        QStringLiteral("Aciers de chapeaux :"),
        QStringLiteral("Chapeaux de rives :"),
        QStringLiteral("Chapeaux de continuité :"),
        QStringLiteral("Ce prédimentionnement peut, dans certain cas, être optimisé par notre bureau d'études."),
        QStringLiteral("Suivant l'article 109-2 du CPT plancher Titre III."),
        QStringLiteral("doivent être confirmés par notre bureau d'études."),
        QStringLiteral("Bureau d'études TAVO"),
        QStringLiteral("Tél : "),
        QStringLiteral("Fax : "),
        QStringLiteral("Mel : "),
    };
    // Starting at -1 lets the first item sit at index 0. indexOf gives the first occurrence, or -1
    // when a text is missing, and -1 can never exceed the previous index. So a missing text, or
    // one out of order, fails on its own name.
    int precedent = -1;
    for (const QString &s : ordre) {
        const int i = t.indexOf(s);
        QVERIFY2(i > precedent, qPrintable(s));
        precedent = i;
    }

    // The temporary folder and the PDF inside it are removed when the test ends.
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("poutre.pdf"));
    QString erreur;
    QVERIFY2(f.edition()->EcrirePdf(f.etude(), fichier, &erreur), qPrintable(erreur));
    QFile pdf(fichier);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // The file must start with the PDF signature and be larger than 5000 bytes, which a blank or
    // truncated output would not satisfy.
    QVERIFY(pdf.read(5) == "%PDF-");
    QVERIFY(pdf.size() > 5000);
}

// QTEST_MAIN creates the application object that the widgets of TFPI need, unlike the appless main
// of the calculation tests.
QTEST_MAIN(TestEditionPI)
#include "tst_editionpi.moc"
