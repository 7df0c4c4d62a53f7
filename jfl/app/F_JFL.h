/*
 * Declares the main window class, which holds one tavo::jfl::EtudeJFL by value and forwards the
 * picture folder, the acceptance test and every state accessor straight to it. The study keeps the
 * state and the window only shows it. When an edit is left, the matching Champ is handed to
 * Controler. Calculer takes a search mode from RechercheJFL. The controls are public raw pointers
 * set to null here, and the edition and parameters windows are kept as pointers beside the study.
 */
#pragma once
// Main window of jfl: span, loads, block width and build-up choices in; the
// first build-up of the catalogue that carries the floor out, with its hat
// steel, propping and weight, or the advice and no-solution messages.

#include "EtudeJFL.h"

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

// Q_OBJECT plus the public slots mean this header must go through moc, so the slots can be
// connected by signature.
class TFPlancherPoutrelle : public QWidget {
    Q_OBJECT
public:
    explicit TFPlancherPoutrelle(QWidget *parent = nullptr);
    ~TFPlancherPoutrelle() override;

    // Folder of the pictures (see tavo::jfl::EtudeJFL).
    static QString DossierImages() { return tavo::jfl::EtudeJFL::DossierImages(); }
    static void DefinirDossierImages(const QString &dossier) { tavo::jfl::EtudeJFL::DefinirDossierImages(dossier); }

    // The study the window shows: inputs, rules, search and result.
    const tavo::jfl::EtudeJFL &etude() const { return m_etude; }
    // These return references into m_etude, so they stay valid only as long as this window lives.
    const tavo::jfl::RechercheJFL &recherche() const { return m_etude.recherche(); }
    bool calculFait() const { return m_etude.calculFait(); }
    bool resultatAffiche() const { return m_etude.resultatAffiche(); }
    bool entreeRefusee() const { return m_etude.entreeRefusee(); }
    bool erreurCatalogue() const { return m_etude.erreurCatalogue(); }
    bool calculEnCours() const { return m_etude.calculEnCours(); }
    const QImage &imageMontage() const { return m_etude.imageMontage(); }
    const QImage &imageContinuite() const { return m_etude.imageContinuite(); }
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
    // These override QWidget hooks; eventFilter receives events only from objects it has been
    // installed on.
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *objet, QEvent *e) override;

private:
    using Champ = tavo::jfl::EtudeJFL::Champ;
    using Validation = tavo::jfl::EtudeJFL::Validation;
    // This wraps the study's static test, so the window judges a Validation by the same rule as
    // the study.
    static bool accepte(Validation v) { return tavo::jfl::EtudeJFL::accepte(v); }

    void construire();
    void FormCreate();
    void EtatInitial();
    void PeindreGroupe(const QList<QRadioButton *> &options);
    void RepeindreGroupes();

    // Handlers of the options and boxes.
    void ChoisirFamille(tavo::jfl::Famille famille);
    void ReinitialiserCoches();
    void ReinitialiserAffichage();
    void RemplirListeMontages();
    void CBImposerEpaisseurClick(bool coche);
    void CBConserverClick(bool coche);
    void CBEpaisseurChange(int index);
    void EPorteeEnter();
    void RBOuiEnter();

    // Leaving an edit: the edit's text goes to the study, the study's rule
    // runs (its message shown), the text it writes back is shown.
    Validation EPorteeExit() { return Controler(Champ::Portee); }
    Validation EChargeExit() { return Controler(Champ::Charge); }
    Validation ESurchargeExit() { return Controler(Champ::Surcharge); }
    Validation ELargeurExit() { return Controler(Champ::Largeur); }
    Validation Controler(Champ champ);
    // This maps a Champ to its numeric edit, so Controler reads and rewrites the box that belongs
    // to that field.
    tavo::EditNumerique *Edit(Champ champ) const;
    void RevenirSurEdit(tavo::EditNumerique *edit);

    // The mode is a RechercheJFL value, so one routine can run each kind of search the study
    // offers.
    void Calculer(tavo::jfl::RechercheJFL::Mode mode);
    // The study's state shown: joist option, boxes, result.
    void MontrerChoixPoutrelle();
    void MontrerCoches();
    void MontrerResultat();

    // Held by value, so the study is built and destroyed with the window, and the accessors above
    // never meet a null study.
    tavo::jfl::EtudeJFL m_etude;
    // Both pointers start null and the accessors return them as they are, so callers must allow
    // for null.
    TFEditionJFL *m_edition = nullptr;
    tavo::TFParametres *m_parametres = nullptr;
    bool m_sansReinitialisation = false;
    // This starts true and is a member, so it lasts beyond one showEvent call and can tell the
    // first showing from later ones.
    bool m_premierAffichage = true;
};
