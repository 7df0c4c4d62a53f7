// The palette, the contact window and the import window, through their
// controls; the installation step that records the programs' paths.
#include "DossierConfig.h"
#include "Erreur.h"
#include "FRecupDonnees.h"
#include "FPalette.h"
#include "ProgrammesSuite.h"

#include "Catalogue.h"
#include "Installation.h"
#include "Interface.h"
#include "Messages.h"
#include "ReglagesOutils.h"
#include "TestSupport.h"
#include "UConst.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace tavo;

namespace {

// Exercises the tools' palette (TFMain), the contact dialog (TFErreur), the import window
// (TFRecupData) and the installation step by sending mouse and key events to their controls.
// Before each test, init clears the configuration, points the programs folder at an empty
// temporary directory and replaces the launcher with a lambda that records each program into
// m_lances, so no real tool ever starts. cleanup then removes every hook a test installed. A tool
// counts as present when its icon's image equals ImageList[0] and as absent when it equals
// ImageList[1]. Each test records its paths before it builds the palette.
void survoler(QWidget *w)
{
    const QPointF p(2, 2);
    // sendEvent delivers the move synchronously, so the highlight can be checked on the very next
    // line; with no button held, the move is a hover.
    QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void cliquer(QWidget *w)
{
    // The left button is clicked at (3, 3), inside the label's area, with no modifier.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(3, 3));
}

bool surligne(QLabel *l)
{
    // Highlighted means both underlined and drawn in green (0, 128, 0); if either one fails, the
    // label is not counted as highlighted.
    return l->font().underline() && l->palette().color(QPalette::WindowText) == QColor(0, 128, 0);
}

bool normal(QLabel *l)
{
    // Normal is the exact opposite state: not underlined, with black text.
    return !l->font().underline() && l->palette().color(QPalette::WindowText) == QColor(Qt::black);
}

// Writes a tiny shell script and, unless told not to, adds the owner-execute bit. With executable
// false the file exists but is not a program, which the palette and the installation step must
// both treat as absent. Returns false if the file cannot be created.
bool fichierExecutable(const QString &chemin, bool executable = true)
{
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write("#!/bin/sh\n");
    f.close();
    // When no execute bit is wanted, the short-circuit makes a file that was written successfully
    // count as success.
    return !executable || f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

} // namespace

class TestFenetres : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    // An empty folder given as the programs folder, so that nothing is found beside the palette.
    QTemporaryDir m_vide;
    // The program paths handed to the launcher, in the order of the clicks.
    QStringList m_lances;

private slots:
    void init()
    {
        test::ViderConfiguration();
        // Nothing installed beside the palette unless a test puts it there.
        TFMain::DefinirDossierProgrammes(m_vide.path());
        m_lances.clear();
        // Returning true reports a successful start; the second argument is ignored.
        TFMain::InstallerLanceur([this](const QString &programme, const QString &) {
            m_lances << programme;
            return true;
        });
    }

    void cleanup()
    {
        // The hooks are cleared after every test, so that no lambda capturing a test's local
        // variables by reference survives that test.
        TFMain::InstallerLanceur({});
        TFRecupData::InstallerChoixFichier({});
        InstallerOuvreurAdresse({});
    }

    void palette()
    {
        EnregistreurMessages messages;
        TFMain f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.windowTitle(), QStringLiteral("Les outils T.A.V.O."));
        // The palette opens at a fixed spot. Equal minimum and maximum sizes mean it cannot be
        // resized.
        QCOMPARE(f.pos(), QPoint(0, 104));
        QVERIFY(f.width() >= 161 && f.height() >= 212);
        // The narrow palette still shows its whole title in the title bar.
        QVERIFY(f.width() >= LargeurTitre(f.windowTitle()));
        QCOMPARE(f.minimumSize(), f.maximumSize());
        QVERIFY(!(f.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(f.LblVersion->text(), QStringLiteral("Version 4,00"));
        QCOMPARE(f.LPredimensionnement->text(), QStringLiteral("Prédimensionnement"));
        QVERIFY(f.LPredimensionnement->font().bold() && f.LEtudeDePrix->font().bold());
        QStringList liens;
        for (const auto &o : f.outils()) {
            liens << o.lien->text();
            QCOMPARE(o.lien->cursor().shape(), Qt::PointingHandCursor);
        }
        // There are six links, and the first and the last share the same text.
        QCOMPARE(liens,
                 (QStringList{QStringLiteral("Plancher poutrelles hourdis"), QStringLiteral("Dalles alvéolées"),
                              QStringLiteral("Prédalles"), QStringLiteral("Poutres industrielles"),
                              QStringLiteral("Poutres de stock"), QStringLiteral("Plancher poutrelles hourdis")}));
        // The palette records its own path and level, as every program does.
        QString v;
        // The path recorded is that of the running program, here the test binary itself.
        QVERIFY(LireCheminOutil(ValCheminOutils, v));
        QVERIFY(v.endsWith(QStringLiteral("outils_fenetres_test")));
        LireValeurOutils(ValNiveauOutils, v);
        QCOMPARE(v, QStringLiteral("400"));
        QVERIFY(messages.messages().isEmpty());

        // Esc closes the palette and its other windows.
        f.AfficherImportation();
        QTest::keyClick(&f, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
        QVERIFY(!f.FRecupData->isVisible());
    }

    // Only jfl and Dalle have been started on this machine; PoutreS was, but
    // its file has since been removed.
    void marquesDesOutils()
    {
        const QString jfl = m_dossier.filePath(QStringLiteral("jfl"));
        const QString dalle = m_dossier.filePath(QStringLiteral("Dalle"));
        QVERIFY(fichierExecutable(jfl) && fichierExecutable(dalle));
        QVERIFY(EcrireCheminOutils(ValCheminPoutrelle, jfl));
        QVERIFY(EcrireCheminOutils(ValCheminDalle, dalle));
        QVERIFY(EcrireCheminOutils(ValCheminPS, m_dossier.filePath(QStringLiteral("PoutreS"))));

        TFMain f;
        // The two marks must differ. Otherwise every pixmap comparison below would pass whatever
        // the state of the tool.
        QVERIFY(f.ImageList[0].toImage() != f.ImageList[1].toImage());
        const QList<QLabel *> presents = {f.IJFL, f.IDA};
        for (QLabel *i : {f.IJFL, f.IDA, f.IPRED, f.IPI, f.IPS, f.IDevis})
            QCOMPARE(i->pixmap().toImage(), f.ImageList[presents.contains(i) ? 0 : 1].toImage());
        QCOMPARE(f.outils()[0].chemin, jfl);
        // Index 0 is jfl, 1 is Dalle, 3 is Sommier and 4 is PoutreS. Sommier has no recorded path
        // and the programs folder is empty, so its path stays empty.
        QVERIFY(f.outils()[0].existe && f.outils()[1].existe && !f.outils()[4].existe);
        QVERIFY(f.outils()[3].chemin.isEmpty());

        // A present tool starts without the palette waiting for it.
        cliquer(f.LDalle);
        // The launcher receives the recorded path, once.
        QCOMPARE(m_lances, QStringList{dalle});
    }

    // A fresh installation: no tool has run yet and the installation step did
    // not run either. The tools installed beside the palette are found there;
    // a recorded path still wins, and nothing is written.
    void outilsAcoteDeLaPalette()
    {
        QTemporaryDir bin;
        TFMain::DefinirDossierProgrammes(bin.path());
        for (const char *p : {"jfl", "Dalle", "Sommier", "PoutreS"})
            QVERIFY(fichierExecutable(tavo::outils::FichierProgramme(bin.path(), QString::fromLatin1(p))));
        // Predalle exists without the execute bit, so it is absent; Devis has no file at all.
        QVERIFY(fichierExecutable(tavo::outils::FichierProgramme(bin.path(), QStringLiteral("Predalle")), false));
        const QString ailleurs = m_dossier.filePath(QStringLiteral("PoutreS-ailleurs"));
        QVERIFY(fichierExecutable(ailleurs));
        // PoutreS exists both beside the palette and at this recorded path elsewhere. Index 4 must
        // keep the recorded path.
        QVERIFY(EcrireCheminOutils(ValCheminPS, ailleurs));

        TFMain f;
        for (QLabel *i : {f.IJFL, f.IDA, f.IPI, f.IPS})
            QCOMPARE(i->pixmap().toImage(), f.ImageList[0].toImage());
        for (QLabel *i : {f.IPRED, f.IDevis}) // not a program, not there
            QCOMPARE(i->pixmap().toImage(), f.ImageList[1].toImage());
        QCOMPARE(f.outils()[4].chemin, ailleurs);
        // Tools found beside the palette are shown, but their paths are not written to the
        // settings.
        QVERIFY(!ValeurOutilsExiste(ValCheminPoutrelle) && !ValeurOutilsExiste(ValCheminDalle));
        cliquer(f.LSommier);
        QCOMPARE(m_lances, QStringList{QDir(bin.path()).filePath(QStringLiteral("Sommier"))});
    }

    void outilIntrouvable_data()
    {
        QTest::addColumn<bool>("enregistre");
        QTest::newRow("chemin enregistré, fichier supprimé") << true;
        QTest::newRow("jamais enregistré") << false;
    }

    void outilIntrouvable()
    {
        QFETCH(bool, enregistre);
        // Records a path to a file that is never created.
        if (enregistre)
            QVERIFY(EcrireCheminOutils(ValCheminPI, m_dossier.filePath(QStringLiteral("Sommier-supprime"))));
        TFMain f;
        f.show();
        QWidget *modale = nullptr;
        // The click opens a modal dialog with its own event loop, so this zero-delay timer fires
        // inside that loop. It catches the active modal widget and presses Return. If no modal
        // widget is active at that moment, modale stays null and the comparison below fails.
        QTimer::singleShot(0, this, [&] {
            modale = QApplication::activeModalWidget();
            if (modale)
                QTest::keyClick(modale, Qt::Key_Return);
        });
        cliquer(f.LSommier);
        QCOMPARE(modale, static_cast<QWidget *>(f.FErreur));
        QCOMPARE(f.FErreur->result(), int(QDialog::Accepted));
        // A missing tool starts nothing.
        QVERIFY(m_lances.isEmpty());
    }

    void surlignage()
    {
        TFMain f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        survoler(f.LPlancher);
        QVERIFY(surligne(f.LPlancher));
        // The palette tracks the one highlighted label. Hovering another label moves the
        // highlight, and hovering the palette itself clears it.
        QCOMPARE(f.labelSurligne(), f.LPlancher);
        survoler(f.LEtudePPXPlancher);
        QVERIFY(surligne(f.LEtudePPXPlancher));
        QVERIFY(normal(f.LPlancher));
        survoler(&f);
        QVERIFY(normal(f.LEtudePPXPlancher));
        QCOMPARE(f.labelSurligne(), nullptr);
        survoler(f.LPoutreS);
        QVERIFY(surligne(f.LPoutreS));
        // Losing activation also clears the highlight.
        f.FormDeactivate();
        QVERIFY(normal(f.LPoutreS));
    }

    void fenetreContact()
    {
        QList<QUrl> ouvertes;
        InstallerOuvreurAdresse([&](const QUrl &u) {
            ouvertes << u;
            return false; // whatever the system answers changes nothing
        });
        TFErreur e;
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        QCOMPARE(e.windowTitle(), QStringLiteral("Les Outils TAVO"));
        QCOMPARE(e.Label1->text(), QStringLiteral("Le programme n'a pas été trouvé,"));
        QCOMPARE(e.Label2->text(), QStringLiteral("Vous pouvez le télécharger sur notre site internet :"));
        // The address shown comes from Coordonnees(), the same source the click uses below.
        QCOMPARE(e.LblUrl->text(), Coordonnees().siteInternet);
        QVERIFY(e.LblUrl->font().underline());
        QCOMPARE(e.LblUrl->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        QVERIFY(e.OKBtn->isDefault());
        QVERIFY(e.width() >= 386 && e.height() >= 82);

        // The click goes through the address hook exactly once, and the dialog stays open
        // afterwards.
        cliquer(e.LblUrl);
        QCOMPARE(ouvertes, QList<QUrl>{QUrl(Coordonnees().siteInternet)});
        QVERIFY(e.isVisible());
        QTest::keyClick(&e, Qt::Key_Return);
        QVERIFY(!e.isVisible());
        QCOMPARE(e.result(), int(QDialog::Accepted));
    }

    // The address is a setting of the installation.
    void adresseDeLInstallation()
    {
        // The address is written before the dialog is built, and the dialog shows it in place of
        // the default one.
        QVERIFY(EcrireReglage(QStringLiteral("Installation"), QStringLiteral("SiteInternet"),
                              QStringLiteral("https://beton.example/outils")));
        TFErreur e;
        QCOMPARE(e.LblUrl->text(), QStringLiteral("https://beton.example/outils"));
    }

    void fenetreImportation()
    {
        TFMain palette;
        TFRecupData *f = palette.FRecupData;
        // The import window already exists with the palette, but it stays hidden until it is asked
        // for.
        QVERIFY(!f->isVisible());
        palette.show();
        // The action is found by its object name and triggered directly, without going through any
        // menu.
        QAction *importer = palette.findChild<QAction *>(QStringLiteral("ActImportation"));
        QVERIFY(importer);
        importer->trigger();
        QVERIFY(f->isVisible());
        QCOMPARE(f->windowTitle(), QStringLiteral("Importation des données Excel"));
        QCOMPARE(f->size(), QSize(607, 119));
        QCOMPARE(f->SBRecup->toolTip(), QStringLiteral("Lancer L'importation"));
        QCOMPARE(f->SBQuit->toolTip(), QStringLiteral("Ferme la fiche"));
        QVERIFY(Catalogue::estConnecte()); // connected when shown

        // Both browse buttons use the same file dialog.
        const QString source = m_dossier.filePath(QStringLiteral("poutrelles.csv"));
        {
            QFile s(source);
            QVERIFY(s.open(QIODevice::WriteOnly));
            // A semicolon-separated CSV with quoted fields, a comma as the decimal separator and
            // CRLF line ends. Its first line is a header.
            s.write("\"Type\";\"Prix\"\r\n\"121\";\"7,10\"\r\n");
        }
        QStringList titres;
        // The same hook serves both buttons. The first call returns the CSV and the second returns
        // a table path, and the titles are kept to count the calls.
        TFRecupData::InstallerChoixFichier([&](QWidget *, const QString &titre, const QString &) {
            titres << titre;
            return titres.size() == 1 ? source : QStringLiteral("/anciennes/tables/PPOUTREL.DB");
        });
        cliquer(f->SBSource);
        cliquer(f->SBDestination);
        QCOMPARE(titres.size(), 2);
        // The source is shown with native separators, while the destination is shown exactly as it
        // was returned.
        QCOMPARE(f->ESource->text(), QDir::toNativeSeparators(source));
        QCOMPARE(f->EDestination->text(), QStringLiteral("/anciennes/tables/PPOUTREL.DB"));

        EnregistreurMessages messages;
        cliquer(f->SBRecup);
        // A single notice is given for the opened table. The summary counts one row saved and the
        // header skipped.
        QCOMPARE(messages.textes(), QStringList{QStringLiteral("La Table est Ouverte")});
        QCOMPARE(f->texteStatut(), QStringLiteral("Traitement terminé"));
        QCOMPARE(f->bilan().lignesEnregistrees, 1);
        QVERIFY(f->bilan().enteteIgnoree);

        // A destination that is no table: one error, nothing opened.
        messages.vider();
        // "Poutrelles" is not a table name, so the import stops with one error before anything is
        // opened.
        f->EDestination->setText(QStringLiteral("Poutrelles"));
        cliquer(f->SBRecup);
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages()[0].type, TypeMessage::Erreur);
        QVERIFY(messages.dernierTexte().contains(QStringLiteral("« Poutrelles » n'est pas une table")));

        // A missing source: the table opened, then the file error.
        messages.vider();
        // A valid table with an absent source gives two messages, in this order: the table opened,
        // then the file error.
        f->EDestination->setText(QStringLiteral("PPOUTREL"));
        f->ESource->setText(m_dossier.filePath(QStringLiteral("absent.csv")));
        cliquer(f->SBRecup);
        QCOMPARE(messages.textes().size(), 2);
        QCOMPARE(messages.textes()[0], QStringLiteral("La Table est Ouverte"));
        QVERIFY(messages.dernierTexte().contains(QStringLiteral("introuvable")));

        // A value refused: the status is set to finished, the error names the line.
        messages.vider();
        {
            QFile s(source);
            QVERIFY(s.open(QIODevice::WriteOnly));
            s.write("122;7,30\r\n123;sept\r\n");
        }
        f->ESource->setText(source);
        cliquer(f->SBRecup);
        QCOMPARE(f->texteStatut(), QStringLiteral("Traitement terminé"));
        QVERIFY(messages.dernierTexte().contains(QStringLiteral("Ligne 2, champ « Prix »")));
        QCOMPARE(f->bilan().lignesEnregistrees, 1);

        cliquer(f->SBQuit);
        QVERIFY(!f->isVisible());
    }

    // The installation step: the path of every program found in the folder,
    // Sommier's included, never replacing a path already recorded.
    void installation()
    {
        const QString dossier = m_dossier.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(dossier));
        // Outils, jfl, Sommier and Predalle are executable, while Dalle is created without the
        // execute bit.
        for (const char *p : {"jfl", "Sommier", "Outils", "Predalle"})
            QVERIFY(fichierExecutable(tavo::outils::FichierProgramme(dossier, QString::fromLatin1(p))));
        QVERIFY(fichierExecutable(tavo::outils::FichierProgramme(dossier, QStringLiteral("Dalle")), false));
        // jfl already has a recorded path elsewhere. The installation must keep it and report that
        // it did so.
        QVERIFY(EcrireCheminOutils(ValCheminPoutrelle, QStringLiteral("/ancien/dossier/jfl")));

        EnregistreurMessages messages;
        QStringList compteRendu;
        // The step returns 0 on success, and 2 when the folder does not exist, as checked at the
        // end of this test.
        QCOMPARE(tavo::outils::EnregistrerInstallation(dossier, compteRendu), 0);
        // The recorded paths are compared against the folder's canonical form, so any symbolic
        // links in the temporary path are resolved first.
        const QString reel = QFileInfo(dossier).canonicalFilePath();
        QString v;
        QVERIFY(LireCheminOutil(ValCheminPoutrelle, v));
        QCOMPARE(v, QStringLiteral("/ancien/dossier/jfl"));
        QVERIFY(LireCheminOutil(ValCheminPI, v));
        QCOMPARE(v, reel + QStringLiteral("/Sommier"));
        QVERIFY(LireCheminOutil(ValCheminOutils, v));
        QVERIFY(LireCheminOutil(ValCheminPredalle, v));
        QVERIFY(!ValeurOutilsExiste(ValCheminDalle)); // not a program: not executable
        // Devis has no file in the folder, so nothing is recorded for it.
        QVERIFY(!ValeurOutilsExiste(ValCheminDevis));
        QVERIFY(compteRendu.join('\n').contains(QStringLiteral("jfl : CheminPoutrelle déjà enregistré, conservé")));
        QVERIFY(messages.messages().isEmpty());

        // The palette of this installation shows Sommier as installed.
        TFMain f;
        // After the step, a newly built palette shows Sommier with the present mark.
        QCOMPARE(f.IPI->pixmap().toImage(), f.ImageList[0].toImage());

        QCOMPARE(tavo::outils::EnregistrerInstallation(m_dossier.filePath(QStringLiteral("absent")), compteRendu), 2);
        QVERIFY(compteRendu.first().contains(QStringLiteral("n'existe pas")));
    }

    // A workstation where the package recorded every tool for all users: a
    // user who never started any of them sees them all installed.
    void outilsDuPoste()
    {
        // The machine-wide settings are removed before and after this test, so the file written
        // here cannot reach the other tests.
        QDir(DossierConfigurationMachine()).removeRecursively();
        // The machine settings file gets one App Paths group, whose name is written with its space
        // as %20. It lists an executable for each of the six tools, in the order used for chemins.
        QByteArray poste = "[App%20Paths]\n";
        QStringList chemins;
        for (const char *v :
             {"CheminPoutrelle", "CheminDalle", "CheminPredalle", "CheminPI", "CheminPS", "CheminDevis"}) {
            const QString chemin = m_dossier.filePath(QStringLiteral("poste-") + QLatin1String(v));
            QVERIFY(fichierExecutable(chemin));
            poste += QByteArray(v) + '=' + chemin.toUtf8() + '\n';
            chemins << chemin;
        }
        QDir().mkpath(QFileInfo(FichierReglagesMachine()).absolutePath());
        QFile f(FichierReglagesMachine());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(poste);
        f.close();

        TFMain palette;
        for (QLabel *i : {palette.IJFL, palette.IDA, palette.IPRED, palette.IPI, palette.IPS, palette.IDevis})
            QCOMPARE(i->pixmap().toImage(), palette.ImageList[0].toImage());
        cliquer(palette.LSommier);
        // chemins.at(3) is the CheminPI entry, which is Sommier's path.
        QCOMPARE(m_lances, QStringList{chemins.at(3)});
        QDir(DossierConfigurationMachine()).removeRecursively();
    }
};

QTEST_MAIN(TestFenetres)
#include "tst_fenetres.moc"
