// The dialog "Plan de pose" as a dealer uses it: the outline handed by the
// surface calculator, an opening typed with the keyboard, the plan laid and
// seen, a slip in a coordinate, an outline that crosses itself, the DXF
// written and the surface to price handed back.

#include "F_PlanPose.h"

#include "Catalogue.h"
#include "Messages.h"
#include "TestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavo;
using namespace tavo::chiffrage;

namespace {

QPushButton *bouton(QWidget *f, const QString &texte)
{
    for (QPushButton *b : f->findChildren<QPushButton *>())
        if (b->text() == texte)
            return b;
    return nullptr;
}

QLineEdit *edit(QWidget *f, const QString &nom)
{
    return f->findChild<QLineEdit *>(nom);
}

// Types a value over what the cell holds, as a user would.
void taper(QLineEdit *e, const QString &texte)
{
    QVERIFY(e);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texte);
    QTest::keyClick(e, Qt::Key_Tab);
}

// Whether the preview shows anything but its white background.
bool dessine(QWidget *apercu)
{
    const QImage img = apercu->grab().toImage();
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            if (qGray(img.pixel(x, y)) < 128)
                return true;
    return false;
}

} // namespace

class TestFPlanPose : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        test::ViderConfiguration();
        QVERIFY(Catalogue::ConnecterCatalogue());
    }

    void poserEtReporter()
    {
        EnregistreurMessages messages;
        TFPlanPose f(ContourRectangle(4.0, 5.2));
        f.choisirProduits(QStringLiteral("114"), false, FamillePlan::Beton, QStringLiteral("Béton 16x50"));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // Within a laptop's screen.
        QVERIFY(f.minimumSizeHint().width() <= 1366 && f.minimumSizeHint().height() <= 728);
        auto *apercu = f.findChild<ApercuPlan *>();
        QVERIFY(!dessine(apercu));

        // The demonstration's opening, typed with a comma or a point.
        QTest::mouseClick(bouton(&f, QStringLiteral("Ajouter une trémie")), Qt::LeftButton);
        taper(edit(&f, "ETremie1x"), QStringLiteral("1,0"));
        taper(edit(&f, "ETremie1y"), QStringLiteral("1.5"));
        taper(edit(&f, "ETremie1Largeur"), QStringLiteral("1,2"));
        taper(edit(&f, "ETremie1Longueur"), QStringLiteral("2,4"));
        QTest::mouseClick(bouton(&f, QStringLiteral("Poser le plancher")), Qt::LeftButton);
        QVERIFY2(messages.textes().isEmpty(), qPrintable(messages.textes().join('\n')));
        const QString resultat = f.findChild<QLabel *>(QStringLiteral("LResultat"))->text();
        QVERIFY2(resultat.contains(QStringLiteral("Surface posée : 17,92 m² ; surface à chiffrer : 18,85 m²")),
                 qPrintable(resultat));
        QVERIFY(resultat.contains(QStringLiteral("Chevêtres : 2 de 1,68 m")));
        QVERIFY(dessine(apercu));
        QCOMPARE(f.etude().resultat().poutrelles.size(), size_t(8));
        // TAVO_CAPTURES=folder keeps a picture of the dialog to look at.
        if (qEnvironmentVariableIsSet("TAVO_CAPTURES"))
            f.grab().save(qEnvironmentVariable("TAVO_CAPTURES") + QStringLiteral("/plan-de-pose.png"));

        // A change of the outline puts the plan away until it is laid again.
        taper(edit(&f, "EPoint2x"), QStringLiteral("4,6"));
        taper(edit(&f, "EPoint3x"), QStringLiteral("4.6"));
        QVERIFY(!dessine(apercu));

        // The DXF of the plan as it now stands.
        QTemporaryDir d;
        f.InstallerChoixFichier([&](const QString &, const QString &) { return d.filePath("plan.dxf"); });
        QTest::mouseClick(bouton(&f, QStringLiteral("DXF…")), Qt::LeftButton);
        QVERIFY(QFileInfo(d.filePath("plan.dxf")).size() > 1000);
        QCOMPARE(f.etude().resultat().lignes, 7); // 4.60 across: floor(4.14 / 0.56)

        // "Reporter la surface" hands the surface to price to the caller.
        QSignalSpy reportee(&f, &TFPlanPose::surfaceReportee);
        QTest::mouseClick(bouton(&f, QStringLiteral("Reporter la surface")), Qt::LeftButton);
        QCOMPARE(reportee.size(), 1);
        QVERIFY(qAbs(reportee[0][0].toDouble() - (4.7 * 5.3 - 2.88)) < 1e-9);
        QCOMPARE(f.surfaceAChiffrer(), reportee[0][0].toDouble());
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QVERIFY(messages.textes().isEmpty());
    }

    void saisiesRefusees()
    {
        EnregistreurMessages messages;
        TFPlanPose f(ContourEnL(3.2, 3.0, 6.0, 6.0));
        f.choisirProduits(QStringLiteral("114"), false, FamillePlan::Beton, QStringLiteral("Béton 16x50"));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(f.SBPoserClick());
        QCOMPARE(f.etude().resultat().surfacePosee, 27.6);

        // A slip in a coordinate: said, and the cell keeps the focus.
        taper(edit(&f, "EPoint3y"), QStringLiteral("3,0a"));
        QTest::mouseClick(bouton(&f, QStringLiteral("Poser le plancher")), Qt::LeftButton);
        QCOMPARE(messages.textes(),
                 QStringList{QStringLiteral("Le y du point 3 du contour « 3,0a » n'est pas un nombre.")});
        QCOMPARE(QApplication::focusWidget(), edit(&f, "EPoint3y"));

        // An outline that crosses itself: the study's message, no plan.
        taper(edit(&f, "EPoint3y"), QStringLiteral("-3"));
        QSignalSpy reportee(&f, &TFPlanPose::surfaceReportee);
        QTest::mouseClick(bouton(&f, QStringLiteral("Reporter la surface")), Qt::LeftButton);
        QCOMPARE(messages.textes().size(), 2);
        QVERIFY2(messages.textes().last().contains(QStringLiteral("se croise")), qPrintable(messages.textes().last()));
        QCOMPARE(reportee.size(), 0);
        QVERIFY(f.isVisible());
        QCOMPARE(f.surfaceAChiffrer(), 0.0);
    }
};

QTEST_MAIN(TestFPlanPose)
#include "tst_fplanpose.moc"
