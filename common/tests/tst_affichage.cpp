// What the screens share for a dealer's laptop: windows and previews within
// the available screen, Qt's own texts in French, the options painted and
// showing the focus, and the edit being typed in left before printing.
#include "EditNumerique.h"
#include "Interface.h"
#include "Messages.h"
#include "PageEtat.h"
#include "TestSupport.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavo;

namespace {

// A 1366 x 768 laptop with a 40-pixel task bar.
const QRect Portable(0, 0, 1366, 728);

// The window with its frame, as PlacerDansEcran counts it, lies in the area.
bool dansLaZone(const QWidget &w, const QRect &zone)
{
    const QMargins m = MargesCadreFenetre(&w);
    const QRect cadre(w.pos(), QSize(w.width() + m.left() + m.right(), w.height() + m.top() + m.bottom()));
    return zone.contains(cadre);
}

QColor couleurDuFond(QWidget *w)
{
    // The right end of an option: past its indicator and its text.
    return w->grab().toImage().pixelColor(w->width() - 2, w->height() / 2);
}

} // namespace

class TestAffichage : public QObject {
    Q_OBJECT

private slots:
    void init() { test::ViderConfiguration(); }

    void cleanup() { DefinirZoneEcran(QRect()); }

    void textesDeQtEnFrancais()
    {
        QVERIFY(InstallerTraductionsQt());
        QVERIFY(InstallerTraductionsQt()); // once is enough, a second call changes nothing
        // The context menu of an edit, as the user opens it.
        EditNumerique e;
        e.setText(QStringLiteral("4,50"));
        std::unique_ptr<QMenu> menu(e.createStandardContextMenu());
        QStringList textes;
        for (QAction *a : menu->actions())
            textes << a->text().remove(QLatin1Char('&'));
        const QString tout = textes.join(QLatin1Char('|'));
        QVERIFY2(tout.contains(QStringLiteral("Copier")) && tout.contains(QStringLiteral("Coller")), qPrintable(tout));
        QVERIFY(!tout.contains(QStringLiteral("Paste")));
    }

    void fenetreDansLEcran_data()
    {
        QTest::addColumn<QSize>("voulue");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QSize>("attendue");
        // Room for the frame: 8 px sides, 38 px title bar (MargesCadreHabituelles).
        QTest::newRow("trop haute") << QSize(1240, 840) << QSize(400, 300) << QSize(1240, 728 - 46);
        QTest::newRow("trop large et trop haute") << QSize(1600, 1000) << QSize(400, 300) << QSize(1366 - 16, 728 - 46);
        QTest::newRow("elle tient") << QSize(980, 600) << QSize(400, 300) << QSize(980, 600);
        QTest::newRow("minimum plus grand que l'écran") << QSize(1500, 900) << QSize(1400, 700) << QSize(1400, 700);
    }

    void fenetreDansLEcran()
    {
        QFETCH(QSize, voulue);
        QFETCH(QSize, minimum);
        QFETCH(QSize, attendue);
        DefinirZoneEcran(Portable);
        QWidget w;
        w.setMinimumSize(minimum);
        PlacerDansEcran(&w, voulue);
        QCOMPARE(w.size(), attendue);
        if (attendue.width() + 16 <= Portable.width() && attendue.height() + 46 <= Portable.height()) {
            QVERIFY(dansLaZone(w, Portable));
            // centred
            const QMargins m = MargesCadreFenetre(&w);
            QVERIFY(qAbs(w.pos().x() * 2 + w.width() + m.left() + m.right() - Portable.width()) <= 1);
        } else {
            // larger than the screen: its title bar stays on the screen
            QVERIFY(Portable.contains(w.pos()));
        }
    }

    void apercuDansLEcranPageEntiere()
    {
        DefinirZoneEcran(Portable);
        PageEtat page;
        page.texte(QStringLiteral("titre"), 10, 10, QStringLiteral("Essai"), PoliceArial(14, true));
        std::unique_ptr<QPrintPreviewDialog> apercu = CreerApercu(page, QStringLiteral("Essai"));
        QVERIFY(apercu->height() <= 1000);
        QVERIFY(dansLaZone(*apercu, Portable));
        QVERIFY(apercu->width() >= apercu->height() * 3 / 4 - 1); // an upright page fits across
        auto *vue = apercu->findChild<QPrintPreviewWidget *>();
        QVERIFY(vue);
        QCOMPARE(vue->zoomMode(), QPrintPreviewWidget::FitInView);
        QCOMPARE(apercu->windowTitle(), QStringLiteral("Aperçu avant impression - Essai"));
        QVERIFY(apercu->findChild<QAction *>(QStringLiteral("ActionPdf")));
        // Every command of the tool bar shows, none hidden behind its overflow.
        auto *barre = apercu->findChild<QToolBar *>();
        QVERIFY(barre && barre->sizeHint().width() <= apercu->width());
        if (qEnvironmentVariableIsSet("TAVO_CAPTURES")) {
            InstallerTraductionsQt();
            apercu->show();
            QVERIFY(QTest::qWaitForWindowExposed(apercu.get()));
            apercu->grab().save(qEnvironmentVariable("TAVO_CAPTURES") + QStringLiteral("/apercu.png"));
        }
    }

    void documentDePlusieursPages()
    {
        DocumentEtat doc;
        doc.nouvellePage().definirPage(QSizeF(148, 210), QMarginsF(5, 5, 5, 5));
        doc.pages().first().texte(QStringLiteral("a"), 0, 0, QStringLiteral("Première"), PoliceArial(10));
        for (const QString &t : {QStringLiteral("Deuxième"), QStringLiteral("Troisième")}) {
            PageEtat &p = doc.nouvellePage();
            QCOMPARE(p.taillePage(), QSizeF(148, 210));
            QCOMPARE(p.marges(), QMarginsF(5, 5, 5, 5));
            p.texte(QStringLiteral("a"), 0, 0, t, PoliceArial(10));
        }
        QCOMPARE(doc.textes(),
                 (QStringList{QStringLiteral("Première"), QStringLiteral("Deuxième"), QStringLiteral("Troisième")}));
        QTemporaryDir dossier;
        const QString fichier = dossier.filePath(QStringLiteral("doc.pdf"));
        QString err;
        QVERIFY2(doc.ecrirePdf(fichier, QStringLiteral("Essai"), &err), qPrintable(err));
        QFile f(fichier);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString pdf = QString::fromLatin1(f.readAll());
        QCOMPARE(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 3);
        std::unique_ptr<QPrintPreviewDialog> apercu = CreerApercu(doc, QStringLiteral("Essai"));
        QVERIFY(apercu->findChild<QAction *>(QStringLiteral("ActionPdf")));
    }

    void ligneDeBlocJamaisCoupee()
    {
        // A line a little wider than its block, as a printer's resolution can
        // make it: it is printed whole, past the block's edge.
        PageEtat page;
        page.definirPage(QSizeF(100, 30), QMarginsF(0, 0, 0, 0));
        const QFont police = PoliceArial(10);
        const QString ligne = QStringLiteral("La limitation de la flèche est calculée pour");
        const double largeur = PageEtat::largeurTexte(ligne, police);
        page.bloc(QStringLiteral("hyp"), QRectF(2, 2, largeur - 8, 10), {ligne}, police);
        QImage image(QSize(100 * 300 / 25.4, 30 * 300 / 25.4), QImage::Format_RGB32);
        image.setDotsPerMeterX(int(300 / 0.0254));
        image.setDotsPerMeterY(int(300 / 0.0254));
        image.fill(Qt::white);
        QPainter p(&image);
        page.dessiner(p);
        p.end();
        // Ink beyond the block's right edge, where the last letters stand.
        const int bord = int((2 + largeur - 8 + 1) * 300 / 25.4);
        bool encre = false;
        for (int x = bord; x < image.width() && !encre; ++x)
            for (int y = 0; y < image.height() && !encre; ++y)
                encre = image.pixelColor(x, y).lightness() < 128;
        QVERIFY(encre);
    }

    void optionEnEvidence()
    {
        QWidget w;
        auto *v = new QVBoxLayout(&w);
        auto *choisie = new QRadioButton(QStringLiteral("Oui"), &w);
        auto *autre = new QRadioButton(QStringLiteral("Non"), &w);
        v->addWidget(choisie);
        v->addWidget(autre);
        w.resize(200, 80);
        const QColor bulle = QApplication::palette().color(QPalette::ToolTipBase);
        const QColor face = QApplication::palette().color(QPalette::Button);
        QVERIFY(bulle != face);
        PeindreOption(choisie, true);
        PeindreOption(autre, false);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(couleurDuFond(choisie), bulle);
        QCOMPARE(couleurDuFond(autre), face);
        // Back to normal: no colour of its own any more.
        RetablirOption(choisie);
        QCOMPARE(couleurDuFond(choisie), couleurDuFond(&w));
    }

    void focusDUneOptionVisible()
    {
        QWidget w;
        auto *v = new QVBoxLayout(&w);
        auto *edit = new EditNumerique(&w);
        auto *option = new QRadioButton(QStringLiteral("Pas de continuité"), &w);
        v->addWidget(edit);
        v->addWidget(option);
        MontrerFocusOptions(&w);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        edit->setFocus(Qt::MouseFocusReason);
        const QImage sansFocus = option->grab().toImage();
        // Enter in the edit sends the focus to the option, as the screens do.
        option->setFocus(Qt::OtherFocusReason);
        QVERIFY(option->hasFocus());
        QVERIFY(option->grab().toImage() != sansFocus);
    }

    void saisieEnCoursQuitteeAvantDImprimer()
    {
        QWidget w;
        auto *v = new QVBoxLayout(&w);
        auto *autre = new EditNumerique(&w);
        auto *portee = new EditNumerique(&w);
        v->addWidget(autre);
        v->addWidget(portee);
        portee->definirControle([portee] {
            double l = 0;
            if (!portee->valeur(l) || l > 6) {
                MessageInformation(QStringLiteral("La portée est trop grande"));
                return false;
            }
            portee->setText(QString::number(l, 'f', 2));
            return true;
        });
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        EnregistreurMessages rec;
        // The edit holding the focus has no check: nothing to do.
        autre->setFocus();
        QVERIFY(ControlerSaisieEnCours(&w));
        QVERIFY(rec.textes().isEmpty());
        portee->setFocus();
        QTest::keyClicks(portee, QStringLiteral("3"));
        QVERIFY(ControlerSaisieEnCours(&w));
        QCOMPARE(portee->text(), QStringLiteral("3.00"));
        QVERIFY(portee->hasFocus());
        // A refused value stops the command; the user stays in the edit.
        portee->clear();
        QTest::keyClicks(portee, QStringLiteral("9"));
        QVERIFY(!ControlerSaisieEnCours(&w));
        QCOMPARE(rec.textes(), QStringList{QStringLiteral("La portée est trop grande")});
        QTest::qWait(10);
        QVERIFY(portee->hasFocus());
    }
};

QTEST_MAIN(TestAffichage)
#include "tst_affichage.moc"
