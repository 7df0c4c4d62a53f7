#pragma once
// The stock beam study that the window, the command line, the printed page
// and the tests all drive: the elements of the structure standing on the beam
// with the texts of their fields as the user typed them, the beam's span, the
// beam and its floor; the rules checked when a field is left and at
// "Calculer"; the load take-down and the checks of the beam; the texts of the
// result.
//
// The study owns no widget. The window keeps its controls equal to the study
// (every change of a field's text is handed over, every rewriting of a text by
// a rule is written back), calls the rules when a field is left and puts the
// focus back when a rule refuses. Messages and questions go through the
// message seam.

#include "UCalculPS.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace tavo::poutres {

class EtudePS {
public:
    // The elements, in the order of the load take-down (the same order as the
    // pictures of the drawing); `BMur` is the single wall that stands for walls
    // 1 and 2 when there is no intermediate floor.
    enum Boite { BPlancher1, BPlancher2, BMur1, BPlancher3, BPlancher4, BMur2, BCouverture5, BCouverture6, BMur };
    static constexpr int NbBoites = 9;

    // The four data of a floor or a roof slope (index 0 to 5: Plancher 1 to 4,
    // Couverture 5 and 6).
    enum Donnee { DPortee, DPoidsPropre, DCharge, DSurcharge };

    // What "Calculer" found missing, in the order the messages come.
    enum class Refus { PlancherAssocie, TypePoutre, Portee };

    // ---- Texts of the study, as the window and the command line show them.
    static QString TexteConvient();            // "Cette poutre convient avec comme aciers en chapeaux : "
    static QString TexteNeConvientPas();       // the sentence of the result panel
    static QString TexteAssociee();            // "associée à un plancher :"
    static QString TexteRive();                // "Aciers de chapeau en rive:"
    static QString TexteContinuite();          // "Aciers de chapeau sur continuité:"
    static QString TexteChargesPermanentes();  // "Charges permanentes :", total on the beam
    static QString TexteChargesExploitation(); // "Charges d'exploitation :"
    static QString UniteChargeLineaire();      // "daN/ml"
    // Floor names of the result panel, by floor index.
    static QString NomPlancher(int plancher);
    // Floor index (0 … 3) and box of a floor or roof index (0 … 5), and back.
    static int IndicePlancher(Boite b); // -1 for a wall
    static int IndiceMur(Boite b);      // 0, 1, 2 for Mur 1, Mur 2, Mur; -1 for a floor

    // ---- The structure
    bool present(Boite b) const { return m_presents[b]; }
    // Puts an element in place or takes it away, without a question (the
    // command line, once StructureDessinable has accepted the structure).
    void poserElement(Boite b, bool present) { m_presents[b] = present; }
    // A click on an element of the drawing (index of the drawing: the first
    // eight boxes): adds it when what carries it is there, or asks whether to
    // remove it with what stands on it. `champ` is the box whose first field
    // is to be typed next (-1: none); `change` tells that the structure was
    // touched (the result no longer answers it).
    struct Clic {
        int champ = -1;
        bool change = false;
    };
    Clic cliquerElement(int element);
    bool murUnique() const { return m_presents[BMur]; }
    // The picture of an element of the drawing (index of the drawing: the
    // first eight boxes) is shown; the single wall shows both wall pictures.
    bool imageVisible(int element) const;

    // ---- The inputs as typed
    QString texte(Donnee d, int i) const { return m_textes[d][i]; }
    void saisir(Donnee d, int i, const QString &texte) { m_textes[d][i] = texte; }
    QString hauteur(int i) const { return m_hauteurs[i]; }
    void saisirHauteur(int i, const QString &texte) { m_hauteurs[i] = texte; }
    QString porteePoutre() const { return m_portee; }
    void saisirPorteePoutre(const QString &texte) { m_portee = texte; }
    TypePoutre poutre() const { return m_poutre; }
    void choisirPoutre(TypePoutre p) { m_poutre = p; }
    int plancher() const { return m_plancher; } // -1 when none is chosen
    void choisirPlancher(int p) { m_plancher = p; }

    // ---- Flags of the screen
    // An element has just been removed: the leaving checks below are skipped
    // (but for G) until the next click on the drawing.
    bool effacement() const { return m_effacement; }
    void definirEffacement(bool e) { m_effacement = e; }
    // The last validation found an input missing.
    bool arret() const { return m_arret; }
    // No suitable beam is shown: printing is refused.
    bool sansResultat() const { return m_sansResultat; }
    // The last calculation stopped before the take-down (missing or unreadable input).
    bool entreeRefusee() const { return m_entreeRefusee; }

    // ---- Leaving a field: the message through the seam, false when the
    // field must be typed again. Spans and heights are rewritten "#####0.00",
    // an empty G becomes "0".
    bool controlerPortee(int i);
    bool controlerPoidsPropre(int i);
    bool controlerCharge(int i);
    bool controlerSurcharge(int i);
    bool controlerHauteur(int i);
    // The beam's span; `jumelees` tells whether the refusal came from the twin check.
    bool controlerPorteePoutre(bool *jumelees = nullptr);
    // The span against the twin beams (also when their option is chosen).
    bool controlerJumelees();
    // Called as soon as a rule has rewritten a text, before its message if any
    // (the window writes the text back into its field).
    void surReecriture(std::function<void()> f) { m_reecriture = std::move(f); }

    // ---- "Calculer"
    struct Suivi {
        std::function<void(Refus)> refus; // after each refusal message of the validation
        std::function<void()> resultat;   // the result is ready, before the verdict's message
    };
    // The validation: the span read, then the floor and the beam chosen.
    bool verifierEntree(const Suivi &suivi = {});
    // Validation, reading of the elements present, take-down and checks of the
    // beam; the message when it does not suit. True when the beam suits.
    bool calculer(const Suivi &suivi = {});
    // Any change of the inputs: the result no longer answers them.
    void effacerResultat();

    // ---- The result
    const CalculPS &calcul() const { return m_calcul; }
    bool convient() const { return !m_sansResultat; }
    QString texteGtotal() const { return m_texteG; } // "  ### ##0"; empty when cleared
    QString texteQtotal() const { return m_texteQ; }
    QString texteAcierRive() const { return m_texteRive; } // empty unless the beam suits
    QString texteAcierContinuite() const { return m_texteCont; }
    QString nomPoutre() const;   // "PR 20 x 20 SS", "PR 7.5 x 15 SS"; empty for none
    QString nomPlancher() const; // empty for none
    // The propping of the beam (from the span as typed) and the two lines on
    // the propping of its floor.
    QStringList etaiement() const;

private:
    bool lireStructure(StructurePS &s) const;
    void reecrit(QString &texte);

    std::array<bool, NbBoites> m_presents{};
    std::array<std::array<QString, 6>, 4> m_textes;
    std::array<QString, 3> m_hauteurs;
    QString m_portee;
    TypePoutre m_poutre = TypePoutre::Aucune;
    int m_plancher = PlancherAucun;

    bool m_effacement = false;
    bool m_arret = false;
    bool m_sansResultat = true;
    bool m_entreeRefusee = false;

    CalculPS m_calcul;
    QString m_texteG, m_texteQ, m_texteRive, m_texteCont;
    std::function<void()> m_reecriture;
};

} // namespace tavo::poutres
