#pragma once
// Main window of Predalle: span, loads, wished thickness and continuity in;
// thickness found, own weight and propping out. The window maps its controls
// to the study (EtudePred), which holds the rules, the search and the result;
// what stays here is what only a window does: focus, showing and hiding.

#include "EtudePred.h"

#include <QWidget>

class QLabel;
class QRadioButton;
class QPushButton;
class QMenu;
class QFrame;
class QLayout;

namespace tavo {
class EditNumerique;
}

class TFEditionPred;

class TFPredalle : public QWidget {
    Q_OBJECT
public:
    explicit TFPredalle(QWidget *parent = nullptr);
    ~TFPredalle() override;

    // True when the start-up found the settings of a newer installation: the
    // program must stop at once.
    bool doitQuitter() const { return m_quitter; }

    // The study the controls show.
    const tavo::predalle::EtudePred &etude() const { return m_etude; }
    // True while a result is shown.
    bool resultat() const { return m_etude.resultat(); }

    TFEditionPred *edition() const { return m_edition; }

    // Controls, named as in the rest of the suite.
    tavo::EditNumerique *EPortee = nullptr;
    tavo::EditNumerique *ECharge = nullptr;
    tavo::EditNumerique *ESurcharge = nullptr;
    tavo::EditNumerique *ELargeur = nullptr;
    QRadioButton *RBAucunCote = nullptr;
    QRadioButton *RBUnCote = nullptr;
    QRadioButton *RBDeuxCote = nullptr;
    QPushButton *SBCalculer = nullptr;
    QPushButton *SBImprimer = nullptr;
    QPushButton *SBFermer = nullptr;
    QPushButton *SBAide = nullptr;
    QPushButton *SBHypotheses = nullptr;
    QLabel *LEpaisseur = nullptr;
    QLabel *LEpaisseurTotale = nullptr;
    QLabel *LPoidsPlancher = nullptr;
    QLabel *LFileEtaiement = nullptr;
    QLabel *IPlancher = nullptr;
    QLabel *LCommentaire = nullptr;
    QLabel *LAvertissement = nullptr;
    QLabel *ILogo = nullptr;
    QMenu *PopupMenu = nullptr;

public slots:
    void SBCalculerClick();
    void SBImprimerClick();
    void SBAideClick();
    void SBHypothesesClick();
    void RBAucunCoteClick();
    void RBUnCoteClick();
    void RBDeuxCoteClick();
    void EffacerResultat();

    // Leaving actions of the four edits: the study's rule, then the focus. Each
    // returns false when the focus must come back to the edit.
    bool EPorteeExit();
    bool EChargeExit();
    bool ESurchargeExit();
    bool ELargeurExit();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    // The window is built zone by zone, top to bottom, then its controls are
    // connected.
    void construireFiche();
    QLayout *construireEntete();
    QWidget *construireZoneSaisie();
    QLayout *construireBarreCommandes();
    QWidget *construireZoneResultat();
    void construireMenu();
    void brancherSaisies();
    void brancherCommandes();
    void FormCreate();
    void afficherResultat(bool visible);
    // Shows in its edit a text the study rewrote.
    void montrerTexte(tavo::predalle::EtudePred::Champ champ);
    tavo::EditNumerique *edit(tavo::predalle::EtudePred::Champ champ) const;

    tavo::predalle::EtudePred m_etude;
    bool m_quitter = false;
    bool m_calculEnCours = false;
    bool m_premierAffichage = true;
    TFEditionPred *m_edition = nullptr;
};
