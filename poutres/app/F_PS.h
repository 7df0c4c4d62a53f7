#pragma once
// The only window of PoutreS: the user draws the structure standing on the
// beam, types the data of each element, gives the beam's span, picks the beam
// and its floor, and reads the load take-down, then the hat steel or that the
// beam does not suit.

#include "DessinMaison.h"
#include "UCalculPS.h"

#include <QWidget>

#include <array>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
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
    enum Boite { BPlancher1, BPlancher2, BMur1, BPlancher3, BPlancher4, BMur2, BCouverture5, BCouverture6, BMur };
    static constexpr int NbBoites = 9;

    explicit TFPS(QWidget *parent = nullptr);
    ~TFPS() override;

    // Working values of the last calculation (read by the report and the command line).
    const tavo::poutres::CalculPS &calcul() const { return m_calcul; }
    // No suitable beam is displayed: printing is refused.
    bool sansResultat() const { return m_sansResultat; }
    // The last validation found an input missing.
    bool arret() const { return m_arret; }
    // An element has just been removed: the leaving checks of the fields are skipped.
    bool effacement() const { return m_effacement; }
    // The last "Calculer" stopped before the calculation (missing or unreadable input).
    bool entreeRefusee() const { return m_entreeRefusee; }

    TFEditionPS *edition() const { return m_edition; }

    // The element is present: its box is shown.
    bool boiteVisible(Boite b) const { return m_presents[b]; }
    QGroupBox *boite(Boite b) const { return m_boites[b]; }
    // The single wall is set.
    bool murUnique() const { return m_presents[BMur]; }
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
    QLabel *Label35 = nullptr;      // beam name
    QLabel *LAssociee = nullptr;    // "associée à un plancher :"
    QLabel *Label41 = nullptr;      // floor name
    QLabel *LConvient = nullptr;
    QLabel *LRive = nullptr;
    QLabel *Label36 = nullptr;      // hat steel on the edge supports
    QLabel *LContinuite = nullptr;
    QLabel *Label37 = nullptr;      // hat steel over continuity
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
    bool VerifierEntree();
    void AffichageResultat();
    // Reads the fields of the elements present; false when one is not a number.
    bool LireStructure(tavo::poutres::StructurePS &s) const;

    void construire();
    QGroupBox *creerBoitePlancher(Boite b, int i, const QString &titre);
    QGroupBox *creerBoiteMur(Boite b, int i, const QString &titre);
    void brancherChamps();

    // Adding and removing elements from the drawing.
    void ajouter(Boite b);
    void retirer(std::initializer_list<Boite> boites);
    void poserMurUnique();
    void retirerMurUnique();
    void focaliser(Boite b);
    bool plancherBas() const { return m_presents[BPlancher1] || m_presents[BPlancher2]; }
    bool plancherIntermediaire() const { return m_presents[BPlancher3] || m_presents[BPlancher4]; }

    // Leaving checks.
    bool controlerPortee(int i);
    bool controlerPoidsPropre(int i);
    bool controlerCharge(int i);
    bool controlerSurcharge(int i);
    bool controlerHauteur(int i);
    bool controlerPorteePoutre();
    bool controlerJumelees();

    tavo::poutres::CalculPS m_calcul;
    std::array<QGroupBox *, NbBoites> m_boites{};
    std::array<bool, NbBoites> m_presents{};
    bool m_arret = false;
    bool m_sansResultat = true;
    bool m_effacement = false;
    bool m_entreeRefusee = false;
    bool m_premierAffichage = true;
    TFEditionPS *m_edition = nullptr;
};
