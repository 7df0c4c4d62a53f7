#pragma once
// The palette: the tools of the suite listed by what they compute, each with a
// mark telling whether it is installed; a click starts the tool as a separate
// program. It also carries the contact window and the import window.

#include <QPixmap>
#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class TFErreur;
class TFRecupData;
class TFHistoriquePrix;

class TFMain : public QWidget {
    Q_OBJECT

public:
    TFMain();
    ~TFMain() override;

    // The other two windows of the program, created after the palette.
    TFErreur *FErreur = nullptr;
    TFRecupData *FRecupData = nullptr;
    // The price history, made at its first opening from the menu.
    TFHistoriquePrix *FHistoriquePrix = nullptr;

    QLabel *LPredimensionnement = nullptr;
    QLabel *LPlancher = nullptr;
    QLabel *LDalle = nullptr;
    QLabel *LPredalle = nullptr;
    QLabel *LSommier = nullptr;
    QLabel *LPoutreS = nullptr;
    QLabel *LEtudeDePrix = nullptr;
    QLabel *LEtudePPXPlancher = nullptr;
    QLabel *LblVersion = nullptr;
    QLabel *IJFL = nullptr;
    QLabel *IDA = nullptr;
    QLabel *IPRED = nullptr;
    QLabel *IPI = nullptr;
    QLabel *IPS = nullptr;
    QLabel *IDevis = nullptr;

    // The two marks: 0 the tool is installed, 1 it is not.
    std::array<QPixmap, 2> ImageList;

    // One tool of the palette and what is known of it.
    struct OutilPalette {
        QString valeurChemin; // path value in the settings store
        QLabel *lien = nullptr;
        QLabel *image = nullptr;
        QString chemin; // empty when not recorded
        bool existe = false;
    };
    // jfl, Dalle, Predalle, Sommier, PoutreS, Chiffrage.
    const std::array<OutilPalette, 6> &outils() const { return m_outils; }
    QLabel *labelSurligne() const { return m_surligne; }

    void FormCreate();
    void FormShow();
    // Recorded paths; a tool not recorded yet is looked for beside the palette.
    void LireCheminsOutils();
    // Folder where the palette looks for the tools not recorded: its own
    // (tests put another).
    static QString DossierProgrammes();
    static void DefinirDossierProgrammes(const QString &dossier);
    static bool FichierExiste(const QString &nom);
    void AfficherDisponibilite();
    void LancerOutil(const QString &chemin);
    void Surligner();
    void EffacerSurlignage();

    void LPlancherClick();
    void LDalleClick();
    void LPredalleClick();
    void LSommierClick();
    void LPoutreSClick();
    void LEtudePPXPlancherClick();
    void LPlancherMouseMove(QLabel *label); // shared by the six link labels
    void FormMouseMove();
    void FormDeactivate();

    // Shows the import window (context menu and Ctrl+I of the palette).
    void AfficherImportation();

    // Starting of a program without waiting for it; false when it could not
    // start. Tests put their own.
    using Lanceur = std::function<bool(const QString &programme, const QString &dossier)>;
    static Lanceur InstallerLanceur(Lanceur lanceur);

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;
    void keyPressEvent(QKeyEvent *evenement) override;
    void mouseMoveEvent(QMouseEvent *evenement) override;
    void leaveEvent(QEvent *evenement) override;
    void changeEvent(QEvent *evenement) override;
    void showEvent(QShowEvent *evenement) override;
    void closeEvent(QCloseEvent *evenement) override;
    void contextMenuEvent(QContextMenuEvent *evenement) override;

private:
    // The palette is built part by part: the links, their layout, the menu.
    void construireLiens();
    void construireDisposition();
    void construireMenu();
    std::array<OutilPalette, 6> m_outils;
    QLabel *m_surligne = nullptr;
};
