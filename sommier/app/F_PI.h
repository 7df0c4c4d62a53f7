#pragma once
// The window of Sommier: on the beam drawn in section the user adds a floor on
// the left, a floor on the right and a linear load; gives the span, the kind
// and thickness of the associated floor, may impose the downstand or the width;
// "Calculer" tries the beams of the catalogue and shows the first that suits,
// with the load take-down, its propping and its hat steel. The inputs, their
// rules, the search and the result texts are the study's (EtudePI); the
// window keeps the drawing, the focus and what is shown.

#include "DessinPoutre.h"
#include "EtudePI.h"

#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tavo {
class EditNumerique;
}

class TFEditionPI;

class TFPI : public QWidget {
    Q_OBJECT
public:
    explicit TFPI(QWidget *parent = nullptr);
    ~TFPI() override;

    // The study the window shows (read by the printed page).
    const tavo::sommier::EtudePI &etude() const { return m_etude; }
    // Working values of the last calculation: after a search that found a beam,
    // those of the chosen row.
    const tavo::sommier::CalculPI &calcul() const { return m_etude.calcul(); }
    // True while a beam is displayed (the "no result" flag is clear).
    bool resultat() const { return m_etude.resultat(); }
    // The last "Calculer" was stopped by an input (missing value, text that is
    // not a number); by a catalogue error.
    bool entreeRefusee() const { return m_etude.entreeRefusee(); }
    bool erreurBase() const { return m_etude.erreurBase(); }
    // Floor kind selected (0 to 5), -1 when none.
    int typePlancherChoisi() const;
    // The no-floor state and the erasing flag.
    bool sansPlancher() const { return m_etude.sansPlancher(); }
    bool effacement() const { return m_etude.effacement(); }
    bool estPresent(tavo::sommier::ElementPI e) const;
    // The designation of the chosen beam, as Label35 shows it.
    QString designation() const;

    TFEditionPI *edition() const { return m_edition; }

    // --- Controls -------------------------------------------------------------
    tavo::sommier::DessinPoutre *IPoutre = nullptr;
    QLabel *LAvertissement = nullptr;

    QGroupBox *PPlancherGauche = nullptr;
    QGroupBox *PPlancherDroite = nullptr;
    QGroupBox *PChargeLineaire = nullptr;
    tavo::EditNumerique *EL1 = nullptr, *EPP1 = nullptr, *EG1 = nullptr, *EQ1 = nullptr;
    tavo::EditNumerique *EL2 = nullptr, *EPP2 = nullptr, *EG2 = nullptr, *EQ2 = nullptr;
    tavo::EditNumerique *EG3 = nullptr, *EQ3 = nullptr;

    QGroupBox *GBPlancher = nullptr;
    // Floor kinds 0 to 5, top to bottom.
    std::array<QRadioButton *, tavo::sommier::NbTypesPlancher> RBPlancher{};

    tavo::EditNumerique *EPortee = nullptr;
    tavo::EditNumerique *EEpPlancher = nullptr;
    QLabel *LEpaisseur1 = nullptr, *LEpaisseur2 = nullptr, *LUniteEpaisseur = nullptr;

    QGroupBox *GBDimension = nullptr;
    QRadioButton *RBLargeur = nullptr;
    QRadioButton *RBRetombee = nullptr;
    QComboBox *CBLargeur = nullptr;
    QComboBox *CBHauteur = nullptr;
    QLabel *LUniteLargeur = nullptr, *LUniteHauteur = nullptr;
    QPushButton *SBEffacer = nullptr;

    QLabel *LbGtotal = nullptr;
    QLabel *LbQtotal = nullptr;

    QLabel *Label35 = nullptr;
    QLabel *LbEtaiPoutre = nullptr;
    QLabel *LbEtaiPlancher = nullptr;
    QLabel *LChapeauRive = nullptr;
    QLabel *Label36 = nullptr;
    QLabel *LChapeauContinuite = nullptr;
    QLabel *Label37 = nullptr;

    QPushButton *SBCalculer = nullptr;
    QPushButton *SBPrint = nullptr;
    QPushButton *SBHypotheses = nullptr;
    QPushButton *SBAide = nullptr;
    QPushButton *SBFermer = nullptr;

public slots:
    // A click on the drawing: adds the element, or asks whether to remove it.
    void IPoutreClick(tavo::sommier::ElementPI e);
    void SBCalculerClick();
    void SBPrintClick();
    void SBEffacerClick();
    void SBAideClick();
    void SBHypothesesClick();
    // Hides the result and empties the load take-down (RazClick).
    void EffacerResultat();
    // A floor kind (or "Pas de planchers associés") receives the focus.
    void RBPlancherEnter(int type);
    // "Retombée :" or "Largeur :" receives the focus.
    void RBRetombeeEnter();
    void RBLargeurEnter();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void construireFiche();
    void FormCreate();
    void brancherEdits();
    void AffichageResultat();
    // The elements, the floor options and the thickness as the study has them.
    void montrerElements();
    void montrerEpaisseur();
    // The texts the study rewrote, written back into their fields.
    void ecrireTextes();
    void lireDimension();
    tavo::EditNumerique *edit(tavo::sommier::EtudePI::Champ c) const;

    // A check that refuses its field sets the focus back there: meanwhile the
    // field the user went to is left again, and its own check must not run.
    void controler(tavo::EditNumerique *e, std::function<bool()> controle);
    tavo::EditNumerique *m_retour = nullptr;

    tavo::sommier::EtudePI m_etude;
    bool m_premierAffichage = true;
    TFEditionPI *m_edition = nullptr;
};
