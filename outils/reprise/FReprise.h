#pragma once
// Window of the takeover of an existing installation's data, opened from the
// palette's context menu: the folder chosen, a progress bar while the tables
// come across, then the summary of every table.

#include "RepriseDonnees.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class TFReprise : public QDialog {
    Q_OBJECT

public:
    explicit TFReprise(QWidget *parent = nullptr);

    QLabel *LDossier = nullptr;
    QLabel *LTable = nullptr;
    QProgressBar *PBProgression = nullptr;
    QPlainTextEdit *MBilan = nullptr;
    QPushButton *SBFermer = nullptr;

    // The whole entry of the menu: folder dialog, question when catalogue
    // tables already hold rows, then the takeover in this window.
    void Demarrer();
    // The takeover of one folder (question included), shown in this window.
    // False when nothing was taken over (folder refused, user cancelled).
    bool Reprendre(const QString &dossier);

    const tavo::outils::BilanReprise &bilan() const { return m_bilan; }
    bool enCours() const { return m_enCours; }

    // The folder dialog; tests put their own.
    using ChoixDossier = std::function<QString(QWidget *parent, const QString &titre, const QString &depart)>;
    static ChoixDossier InstallerChoixDossier(ChoixDossier choix);

protected:
    void closeEvent(QCloseEvent *evenement) override;
    void reject() override;

private:
    bool progression(const QString &table, int faites, int total);

    tavo::outils::BilanReprise m_bilan;
    bool m_enCours = false;
};

// Opens the window (created once, child of the palette) and starts the entry.
void ReprendreDonneesInstallation(QWidget *palette);
