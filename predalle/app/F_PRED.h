#pragma once
// Main window of Predalle: span, loads, wished thickness and continuity in;
// thickness found, own weight and propping out.

#include "UCalculPred.h"

#include <QWidget>

class QLabel;
class QRadioButton;
class QPushButton;
class QMenu;
class QFrame;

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

    // Working values of the last calculation (read by the sheet and the command line).
    const predalle::ValeursPred &valeurs() const { return m_valeurs; }
    // Outcome of the last search (meaningful once a search has run).
    predalle::IssueRecherche issue() const { return m_issue; }
    bool rechercheFaite() const { return m_rechercheFaite; }
    // True while a result is shown.
    bool resultat() const { return m_resultat; }
    // True when the last "Calculer" was stopped by an input (text that is not a
    // number, no span, no load).
    bool entreeRefusee() const { return m_entreeRefusee; }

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

    // Leaving actions of the four edits. Each returns false when the text is not
    // a number (the conversion message has been shown); `revenir` tells whether
    // the focus must come back to the edit.
    bool EPorteeExit(bool *revenir = nullptr);
    bool EChargeExit();
    bool ESurchargeExit();
    bool ELargeurExit();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    void construireFiche();
    void FormCreate();
    bool lireCharge(tavo::EditNumerique *edit, double &valeur);
    void afficherResultat(bool visible);

    predalle::ValeursPred m_valeurs;
    predalle::IssueRecherche m_issue = predalle::IssueRecherche::Echec;
    bool m_rechercheFaite = false;
    bool m_resultat = false;
    bool m_entreeRefusee = false;
    bool m_quitter = false;
    bool m_calculEnCours = false;
    TFEditionPred *m_edition = nullptr;
};
