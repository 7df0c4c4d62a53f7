// The palette's entry for taking over an old installation: the folder
// dialog, the question when catalogue tables already hold rows, the progress
// bar and the summary in the window.
#include "EcrireParadox.h"
#include "FReprise.h"
#include "FPalette.h"

#include "Catalogue.h"
#include "Messages.h"
#include "TestSupport.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

extern "C" {
#include <paradox.h>
}

using tavo::outils::test::ChampEcrit;

// Tests the palette's takeover entry against a folder of Paradox tables written once for all
// tests. Each test reconnects to a cleared catalogue, and the folder dialog is replaced so no real
// dialog opens.
class TestRepriseFenetre : public QObject {
    Q_OBJECT

    QTemporaryDir m_temp;
    // Path of the "Data" folder inside the temporary directory. It is set in initTestCase and
    // returned by the replaced folder chooser.
    QString m_dossier;

private slots:
    void initTestCase()
    {
        // An old installation: a long build-up table and the tax rates.
        m_dossier = m_temp.filePath(QStringLiteral("Data"));
        QDir().mkpath(m_dossier);
        QList<QVariantList> lignes;
        // 5000 rows give the progress bar enough work to show intermediate steps. Num_Ordre runs
        // from 1 to 5000, which fits the 2-byte pxfShort field, and Etais alternates between 1 and
        // 0 through i % 2.
        for (int i = 1; i <= 5000; ++i)
            lignes << QVariantList{i, QStringLiteral("TCI 16"), 4.0, QStringLiteral("114"), 1, i % 2, 250.0};
        tavo::outils::test::EcrireTableParadox(m_dossier + QStringLiteral("/TCI.DB"),
                                               {{"Num_Ordre", pxfShort, 2},
                                                {"Entrevous", pxfAlpha, 15},
                                                {"Ep_Table", pxfNumber, 8},
                                                {"Poutrelle", pxfAlpha, 6},
                                                {"Nb_Poutrelle", pxfShort, 2},
                                                {"Etais", pxfShort, 2},
                                                {"G1", pxfNumber, 8}},
                                               lignes);
        // A one-row tax table, so after a replacing takeover PTAXES holds exactly 1 row, as
        // checked below.
        tavo::outils::test::EcrireTableParadox(m_dossier + QStringLiteral("/PTAXES.DB"),
                                               {{"Taxes", pxfAlpha, 10}, {"Taux", pxfNumber, 8}},
                                               {{QStringLiteral("TVA"), 20.0}});
        // The chooser returns the data folder only when asked with this exact title; any other
        // title gets a null QString.
        TFReprise::InstallerChoixDossier([this](QWidget *, const QString &titre, const QString &) {
            return titre == QStringLiteral("Dossier des tables de l'installation existante") ? m_dossier : QString();
        });
    }

    void init()
    {
        // Clears the configuration before reconnecting, so each test starts from the same settings
        // whatever the previous test changed.
        tavo::test::ViderConfiguration();
        QVERIFY(tavo::Catalogue::ConnecterCatalogue());
    }

    // The menu entry, the question naming the tables that hold rows, then the
    // progress and the summary; "Oui" replaces those tables.
    void repriseAvecRemplacement()
    {
        // These counts, taken before the run, are the numbers the question and the summary must
        // name; the expected text assumes both tables already hold rows.
        const int taxes = tavo::test::CompterLignes(QStringLiteral("PTAXES"));
        const int tci = tavo::test::CompterLignes(QStringLiteral("TCI"));
        TFMain palette;
        QAction *action = palette.findChild<QAction *>(QStringLiteral("ActReprise"));
        QVERIFY(action);
        QCOMPARE(action->text(), QStringLiteral("Reprendre les données d'une installation existante…"));
        // The action must also be in the palette's own action list, not only reachable by object
        // name.
        QVERIFY(palette.actions().contains(action)); // offered by the context menu

        tavo::EnregistreurMessages messages;
        // The answer is queued before triggering because the question is asked inside trigger().
        // The counts checked right after show the whole run has finished by the time trigger
        // returns.
        messages.repondre(tavo::BoutonOui);
        action->trigger();

        auto *fenetre = palette.findChild<TFReprise *>(QStringLiteral("FReprise"));
        QVERIFY(fenetre);
        QVERIFY(fenetre->isVisible());
        // Exactly one box appears on success: the replace question.
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().at(0).texte,
                 QStringLiteral(
                     "Ces tables du catalogue contiennent déjà des lignes : TCI (%1 lignes), PTAXES (%2 lignes).\n\n"
                     "Faut-il remplacer leurs lignes par celles de l'installation ?\n"
                     "(Non : elles restent telles quelles et seules les autres tables sont reprises.)")
                     .arg(tci)
                     .arg(taxes));
        // With Oui, both tables end with exactly the source rows, 5000 and 1, and the earlier rows
        // are gone.
        QCOMPARE(tavo::test::CompterLignes(QStringLiteral("TCI")), 5000);
        QCOMPARE(tavo::test::CompterLignes(QStringLiteral("PTAXES")), 1);
        const QString bilan = fenetre->MBilan->toPlainText();
        QVERIFY2(
            bilan.contains(QStringLiteral("« TCI » (TCI.DB) : 5000 lignes lues, 5000 enregistrées (à la place des %1 "
                                          "lignes qu'elle contenait).")
                               .arg(tci)),
            qPrintable(bilan));
        // When the run ends, the bar sits at its maximum and the close button is enabled.
        QCOMPARE(fenetre->PBProgression->value(), fenetre->PBProgression->maximum());
        QVERIFY(fenetre->SBFermer->isEnabled());
        QCOMPARE(fenetre->LDossier->text(), QStringLiteral("Dossier : %1").arg(QDir::toNativeSeparators(m_dossier)));

        // A second run in the same window shows the bar moving through the long table.
        QSignalSpy spy(fenetre->PBProgression, &QProgressBar::valueChanged);
        // A fresh Oui is needed because the tables again hold rows from the first run.
        messages.repondre(tavo::BoutonOui);
        fenetre->Demarrer();
        // Collects every value the bar emitted. Seeing 2000, 4000 and 5000 proves intermediate
        // steps, not a single jump to the end; on failure, the number of values seen is printed.
        QList<int> vues;
        for (const QList<QVariant> &s : spy)
            vues << s.at(0).toInt();
        QVERIFY2(vues.contains(2000) && vues.contains(4000) && vues.contains(5000),
                 qPrintable(QString::number(vues.size())));
        fenetre->SBFermer->click();
        QVERIFY(!fenetre->isVisible());
    }

    // "Non" leaves the tables that hold rows as they are; "Annuler" stops
    // before anything is written.
    void refusDuRemplacement()
    {
        TFMain palette;
        const int tci = tavo::test::CompterLignes(QStringLiteral("TCI"));
        // Emptying PTAXES leaves TCI as the only table holding rows.
        tavo::test::RequeteCatalogue(QStringLiteral("DELETE FROM PTAXES"));
        tavo::EnregistreurMessages messages;
        messages.repondre(tavo::BoutonAnnuler);
        // Calls the entry function directly instead of the action. Annuler writes nothing, so
        // PTAXES stays empty and the window stays hidden.
        ReprendreDonneesInstallation(&palette);
        QCOMPARE(tavo::test::CompterLignes(QStringLiteral("PTAXES")), 0);
        auto *fenetre = palette.findChild<TFReprise *>(QStringLiteral("FReprise"));
        // The window already exists after cancelling, and the next call shows this same object.
        QVERIFY(fenetre && !fenetre->isVisible());

        messages.repondre(tavo::BoutonNon);
        ReprendreDonneesInstallation(&palette);
        QVERIFY(fenetre->isVisible());
        // Non keeps TCI's rows unchanged while the emptied PTAXES is still filled with its one
        // row.
        QCOMPARE(tavo::test::CompterLignes(QStringLiteral("TCI")), tci);
        QCOMPARE(tavo::test::CompterLignes(QStringLiteral("PTAXES")), 1);
        QVERIFY(fenetre->MBilan->toPlainText().contains(
            QStringLiteral("« TCI » (TCI.DB) : laissée telle quelle, la table du catalogue contient déjà %1 lignes.")
                .arg(tci)));
    }

    // A folder that cannot be read is said at once, in an error box.
    void dossierIntrouvable()
    {
        TFReprise fenetre;
        tavo::EnregistreurMessages messages;
        // Reprendre returns false for a missing folder, and the message gives the path with native
        // separators.
        QVERIFY(!fenetre.Reprendre(m_temp.filePath(QStringLiteral("absent"))));
        QCOMPARE(messages.dernierTexte(),
                 QStringLiteral("Le dossier « %1 » est introuvable.")
                     .arg(QDir::toNativeSeparators(m_temp.filePath(QStringLiteral("absent")))));
        // The window is never shown when the folder is missing.
        QVERIFY(!fenetre.isVisible());
    }
};

// Generates main(), which runs each private slot with init called before each test.
QTEST_MAIN(TestRepriseFenetre)
#include "tst_reprise_fenetre.moc"
