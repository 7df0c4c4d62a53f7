// "Enregistrer en PDF" in the print preview: the file window is the program's
// own (drawn by the program itself, whatever the desktop offers), and the file
// named in it receives the PDF.
#include "Messages.h"
#include "PageEtat.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace tavo;

class TestEnregistrementPdf : public QObject {
    Q_OBJECT

private slots:
    void fenetreDuProgrammeEtFichierEcrit()
    {
        PageEtat page;
        page.texte(QStringLiteral("titre"), 10, 10, QStringLiteral("Essai"), PoliceArial(14, true));
        std::unique_ptr<QPrintPreviewDialog> apercu = CreerApercu(page, QStringLiteral("Fiche"));
        QAction *pdf = apercu->findChild<QAction *>(QStringLiteral("ActionPdf"));
        QVERIFY(pdf);
        QTemporaryDir dossier;

        bool propre = false;
        QString propose;
        QTimer::singleShot(0, this, [&] {
            QWidget *modale = QApplication::activeModalWidget();
            auto *dialogue = qobject_cast<QFileDialog *>(modale);
            auto *nom = dialogue ? dialogue->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
            if (!nom) {
                if (modale)
                    modale->close();
                return;
            }
            // whatever happens, the test does not wait for ever on the window
            QTimer::singleShot(5000, dialogue, &QDialog::reject);
            // Qt's own window: its widgets are shown, not a desktop's chooser
            propre = dialogue->testOption(QFileDialog::DontUseNativeDialog) && dialogue->isVisible() && nom->isVisible()
                && dialogue->acceptMode() == QFileDialog::AcceptSave;
            propose = nom->text();
            // the user goes to a folder and types a name there, then Enter
            dialogue->setDirectory(dossier.path());
            nom->selectAll();
            QTest::keyClicks(nom, QStringLiteral("copie client"));
            QTest::keyClick(nom, Qt::Key_Return);
        });
        EnregistreurMessages messages;
        pdf->trigger();
        QVERIFY(propre);
        QCOMPARE(propose, QStringLiteral("Fiche.pdf"));
        QVERIFY2(messages.textes().isEmpty(), qPrintable(messages.textes().join('\n')));
        // typed without its suffix: the window adds ".pdf"
        QFile f(dossier.filePath(QStringLiteral("copie client.pdf")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.read(5), QByteArray("%PDF-"));
    }
};

QTEST_MAIN(TestEnregistrementPdf)
#include "tst_enregistrementpdf.moc"
