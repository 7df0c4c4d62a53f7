#pragma once
// Main window of jfl: span, loads, block width and build-up choices in; the
// first build-up of the catalogue that carries the floor out, with its hat
// steel, propping and weight, or the advice and no-solution messages.

#include "RechercheJFL.h"

#include <QImage>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;

namespace tavo {
class EditNumerique;
}

class TFEditionJFL;
namespace tavo {
class TFParametres;
}

class TFPlancherPoutrelle : public QWidget {
    Q_OBJECT
public:
    explicit TFPlancherPoutrelle(QWidget *parent = nullptr);
    ~TFPlancherPoutrelle() override;

    // Folder of the pictures: "Images" beside the executable unless a test or
    // an installation says otherwise.
    static QString DossierImages();
    static void DefinirDossierImages(const QString &dossier);

    // Working values of the calculation (read by the report and the command line).
    const jfl::RechercheJFL &recherche() const { return m_recherche; }
    bool calculFait() const { return m_calculFait; }
    bool resultatAffiche() const { return m_resultatAffiche; }
    // The last calculation stopped on an input: a text that is not a number, or
    // an empty edit.
    bool entreeRefusee() const { return m_entreeRefusee; }
    // The last calculation stopped on a catalogue error (shown to the user).
    bool erreurCatalogue() const { return m_erreurCatalogue; }
    bool calculEnCours() const { return m_calculEnCours; }
    // Pictures on the screen (the report prints the same).
    const QImage &imageMontage() const { return m_imageMontage; }
    const QImage &imageContinuite() const { return m_imageContinuite; }
    TFEditionJFL *edition() const { return m_edition; }
    tavo::TFParametres *parametres() const { return m_parametres; }

    // ---- Controls ----
    QLabel *Image1 = nullptr;
    QPushButton *SBAide = nullptr;
    QPushButton *SBHypothese = nullptr;
    QPushButton *SBPrint = nullptr;
    QPushButton *SBParams = nullptr;
    QPushButton *SBQuit = nullptr;
    QLabel *LAvertissement = nullptr;
    tavo::EditNumerique *EPortee = nullptr;
    tavo::EditNumerique *ECharge = nullptr;
    tavo::EditNumerique *ESurcharge = nullptr;
    tavo::EditNumerique *ELargeur = nullptr;
    QGroupBox *PEntrevous = nullptr;
    QRadioButton *RBAvecTableCompres = nullptr;
    QRadioButton *RBSansTableCompres = nullptr;
    QRadioButton *RBTCI = nullptr;
    QRadioButton *RBPolystyrene = nullptr;
    QRadioButton *RBAcoustique = nullptr;
    QGroupBox *GBEtaiement = nullptr;
    QRadioButton *RBOui = nullptr;
    QRadioButton *RBNon = nullptr;
    QGroupBox *GBPoutrelle = nullptr;
    QRadioButton *RBSimple = nullptr;
    QRadioButton *RBJumelee = nullptr;
    QGroupBox *GBContinuite = nullptr;
    QRadioButton *RBAucunCote = nullptr;
    QRadioButton *RBUnCote = nullptr;
    QRadioButton *RBDeuxCote = nullptr;
    QGroupBox *GBPosition = nullptr;
    QRadioButton *RBPlancherHautEtage = nullptr;
    QRadioButton *RBVideSanitaire = nullptr;
    QCheckBox *CBImposerEpaisseur = nullptr;
    QComboBox *CBEpaisseur = nullptr;
    QCheckBox *CBConserver = nullptr;
    QLabel *LConserver = nullptr;
    QPushButton *SBCalculer = nullptr;
    QPushButton *SBHorsStock = nullptr;
    QLabel *LTitreResultat = nullptr;
    QLabel *LResultatGauche = nullptr;
    QLabel *LResultatDroite = nullptr;
    QLabel *ImageResultat = nullptr;
    QLabel *LPoutrelle = nullptr;
    QLabel *LEntrevous = nullptr;
    QLabel *LTableCompression = nullptr;
    QLabel *LFileEtaiement = nullptr;
    QLabel *LPoids = nullptr;
    QLabel *Image = nullptr;
    QLabel *LBCommentaire = nullptr;
    QMenu *PopupMenu = nullptr;

public slots:
    void FormShow();
    void SBCalculerClick();
    void SBHorsStockClick();
    void SBPrintClick();
    void SBParamsClick();
    void SBAideClick();
    void SBHypotheseClick();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *objet, QEvent *e) override;

private:
    // Conseil: a message was given, the value stands (the focus goes on).
    enum class Validation { Valide, Conseil, Refusee, PasUnNombre };
    static bool accepte(Validation v) { return v == Validation::Valide || v == Validation::Conseil; }

    void construire();
    void FormCreate();
    void EtatInitial();
    void PeindreGroupe(const QList<QRadioButton *> &options);
    void RepeindreGroupes();

    // Handlers of the options and boxes.
    void ChoisirFamille(jfl::Famille famille);
    void ReinitialiserCoches();
    void ReinitialiserAffichage();
    void RemplirListeMontages();
    void CBImposerEpaisseurClick(bool coche);
    void CBConserverClick(bool coche);
    void CBEpaisseurChange(int index);
    void EPorteeEnter();
    void RBOuiEnter();

    // Validations, on leaving an edit and at the start of a calculation.
    Validation EPorteeExit();
    Validation EChargeExit();
    Validation ESurchargeExit();
    Validation ELargeurExit();
    // The four validations in order; false when a text is not a number (the
    // calculation stops).
    bool Valider();
    void RevenirSurEdit(tavo::EditNumerique *edit);

    void Calculer(jfl::RechercheJFL::Mode mode);
    void PourcentagesContinuite();
    bool AfficherResultat();
    bool ChargerImage(const QString &fichier, QImage &image);
    void PasserEnJumelee();

    jfl::RechercheJFL m_recherche;
    TFEditionJFL *m_edition = nullptr;
    tavo::TFParametres *m_parametres = nullptr;
    QImage m_imageMontage;
    QImage m_imageContinuite;
    bool m_calculFait = false;
    bool m_resultatAffiche = false;
    bool m_entreeRefusee = false;
    bool m_erreurCatalogue = false;
    bool m_calculEnCours = false;
    bool m_sansReinitialisation = false;
    bool m_premierAffichage = true;
};
