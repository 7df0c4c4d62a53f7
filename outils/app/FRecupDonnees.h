#pragma once
// Import window: loads a catalogue table from a semicolon-separated text file
// exported from a spreadsheet. Created hidden with the palette, which shows it
// on request.

#include "ImportTable.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QStatusBar;
class QToolButton;
class QCompleter;

class TFRecupData : public QWidget {
    Q_OBJECT

public:
    explicit TFRecupData(QWidget *parent = nullptr);

    QToolButton *SBRecup = nullptr;
    QToolButton *SBQuit = nullptr;
    QLineEdit *ESource = nullptr;
    QToolButton *SBSource = nullptr;
    QLineEdit *EDestination = nullptr;
    QToolButton *SBDestination = nullptr;
    QStatusBar *SB = nullptr;

    // The file dialog shared by both browse buttons; tests put their own.
    using ChoixFichier = std::function<QString(QWidget *parent, const QString &titre, const QString &dossier)>;
    static ChoixFichier InstallerChoixFichier(ChoixFichier choix);

    void FormShow();
    void SBSourceClick();
    void SBDestinationClick();
    void SBRecupClick();
    void SBQuitClick();

    // Text of the status panel ("Traitement en cours", "Traitement terminé").
    QString texteStatut() const;
    // What the last import did (read by the command line and the tests).
    const tavo::outils::BilanImport &bilan() const { return m_bilan; }
    bool importEnCours() const { return m_enCours; }
    // Lines stored per transaction (smaller in tests).
    void definirLignesParLot(int n) { m_lignesParLot = n; }

protected:
    void showEvent(QShowEvent *evenement) override;
    void closeEvent(QCloseEvent *evenement) override;

private:
    QString choisirFichier(const QString &titre);

    QLabel *m_panneau = nullptr; // the status bar's one panel
    QLabel *m_resume = nullptr;
    QCompleter *m_tables = nullptr;
    tavo::outils::BilanImport m_bilan;
    bool m_enCours = false;
    bool m_interrompre = false;
    int m_lignesParLot = 5000;
};
