#pragma once
// The only window of PoutreS: the user draws the structure standing on the
// beam, types the data of each element, gives the beam's span, picks the beam
// and its floor, and reads the load take-down, then the hat steel or that the
// beam does not suit. The inputs, their rules, the calculation and the result
// texts are the study's (EtudePS); the window keeps the drawing, the focus and
// what is shown.

#include "DessinMaison.h"
#include "EtudePS.h"

#include <QWidget>

#include <array>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QLayout;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace tavo {
class EditNumerique;
}

class TFEditionPS;

class TFPS : public QWidget {
    Q_OBJECT
public:
    // The element boxes, in the order of the load take-down; `BMur` is the
    // single wall that stands for walls 1 and 2 when there is no intermediate floor.
    using Boite = tavo::poutres::EtudePS::Boite;
    using enum tavo::poutres::EtudePS::Boite;
    static constexpr int NbBoites = tavo::poutres::EtudePS::NbBoites;

    explicit TFPS(QWidget *parent = nullptr);
    ~TFPS() override;

    // The study the window shows (read by the printed page).
    const tavo::poutres::EtudePS &etude() const { return m_etude; }
    // Working values of the last calculation.
    const tavo::poutres::CalculPS &calcul() const { return m_etude.calcul(); }
    // No suitable beam is displayed: printing is refused.
    bool sansResultat() const { return m_etude.sansResultat(); }
    // The last validation found an input missing.
    bool arret() const { return m_etude.arret(); }
    // An element has just been removed: the leaving checks of the fields are skipped.
    bool effacement() const { return m_etude.effacement(); }
    // The last "Calculer" stopped before the calculation (missing or unreadable input).
    bool entreeRefusee() const { return m_etude.entreeRefusee(); }

    TFEditionPS *edition() const { return m_edition; }

    // The element is present: its box is shown.
    bool boiteVisible(Boite b) const { return m_etude.present(b); }
    QGroupBox *boite(Boite b) const { return m_boites[b]; }
    // The single wall is set.
    bool murUnique() const { return m_etude.murUnique(); }
    // The picture of an element is shown on the drawing.
    bool imageVisible(tavo::poutres::ElementMaison e) const;

    tavo::poutres::TypePoutre typePoutre() const;
    int typePlancher() const; // index in the floor group, -1 when none is chosen

    // Puts an element in place, or takes it away, with its picture and without a
    // question (the command line builds the structure this way once it has
    // checked that it can be drawn).
    void poserElement(Boite b, bool present);

    // Controls, named as in the rest of the suite. Index i of the arrays is
    // element i + 1 (EL[0] is EL1); EH[2] is the height of the single wall.
    tavo::poutres::DessinMaison *IMaison = nullptr;
    std::array<tavo::EditNumerique *, 6> EL{};
    std::array<tavo::EditNumerique *, 6> EPP{};
    std::array<tavo::EditNumerique *, 6> EG{};
    std::array<tavo::EditNumerique *, 6> EQ{};
    std::array<tavo::EditNumerique *, 3> EH{};
    tavo::EditNumerique *EPortee = nullptr;
    QRadioButton *RB2020 = nullptr;
    QRadioButton *RB7515 = nullptr;
    QGroupBox *RGTypePlancher = nullptr;
    std::array<QRadioButton *, 4> RBPlancher{};
    QPlainTextEdit *MmPoids = nullptr;
    QLabel *LbGtotal = nullptr;
    QLabel *LbQtotal = nullptr;
    QFrame *PResultat = nullptr;
    QLabel *LNomPoutre = nullptr;   // beam name
    QLabel *LAssociee = nullptr;    // "associée à un plancher :"
    QLabel *LNomPlancher = nullptr; // floor name
    QLabel *LConvient = nullptr;
    QLabel *LRive = nullptr;
    QLabel *LAcierRive = nullptr; // hat steel on the edge supports
    QLabel *LContinuite = nullptr;
    QLabel *LAcierContinuite = nullptr; // hat steel over continuity
    QLabel *LNeConvientPas = nullptr;
    QLabel *LAvertissement = nullptr;
    QPushButton *SBCalculer = nullptr;
    QPushButton *SBPrint = nullptr;
    QPushButton *SBHypothese = nullptr;
    QPushButton *SBAide = nullptr;
    QPushButton *SBQuit = nullptr;

public slots:
    void SBCalculerClick();
    void SBPrintClick();
    void SBAideClick();
    void SBHypotheseClick();
    // A click on a zone of the drawing: adds or removes the element.
    void IMaisonClick(tavo::poutres::ElementMaison e);
    void EffacerResultat();
    void RazClick();
    void RGTypePlancherExit();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objet, QEvent *e) override;

private:
    // Shows the result of the study's last calculation.
    void AffichageResultat();
    // The choices of the beam and of its floor handed to the study.
    void lireChoix();
    // The texts the study rewrote, written back into their fields.
    void ecrireTextes();

    // The window is built zone by zone, top to bottom.
    void construire();
    QWidget *construireAvertissement();
    QLayout *construireZoneMaison();
    void construireNotePoids();
    QWidget *construireZonePoutre();
    QWidget *construireZonePlancher();
    QWidget *construireZoneDescente();
    QWidget *construireZoneResultat();
    QLayout *construireBarreBoutons();
    QGroupBox *creerBoitePlancher(Boite b, int i, const QString &titre);
    QGroupBox *creerBoiteMur(Boite b, int i, const QString &titre);
    void brancherChamps();

    // The boxes and the drawing as the study's structure stands.
    void montrerStructure();
    void poserMurUnique();
    void retirerMurUnique();
    void focaliser(Boite b);

    // Leaving checks: the study's rules, the texts they rewrite written back.
    bool controlerPortee(int i);
    bool controlerPoidsPropre(int i);
    bool controlerCharge(int i);
    bool controlerSurcharge(int i);
    bool controlerHauteur(int i);
    bool controlerPorteePoutre();
    bool controlerJumelees();

    tavo::poutres::EtudePS m_etude;
    std::array<QGroupBox *, NbBoites> m_boites{};
    bool m_premierAffichage = true;
    TFEditionPS *m_edition = nullptr;
};
