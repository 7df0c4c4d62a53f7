#pragma once
// The industrial beam study that the window, the command line, the printed
// page and the tests all drive: the elements on the beam (floor on the left,
// floor on the right, linear load) and the texts of their fields as typed,
// the span, the associated floor and its thickness, the imposed dimension;
// the rules checked when a field is left and at "Calculer"; the search over
// the catalogue table Poutre (CataloguePI); the texts of the result.
//
// The study owns no widget. The window keeps its controls equal to the study
// (every text and choice handed over, every text a rule rewrites written
// back), calls the rules when a field is left and puts the focus where the
// study says. Messages and questions go through the message seam.

#include "ElementsPI.h"
#include "UCalculPI.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace tavo::sommier {

using tavo::sommier::ElementPI;

class EtudePI {
public:
    // The fields, as the window names its edits.
    enum Champ { EL1, EPP1, EG1, EQ1, EL2, EPP2, EG2, EQ2, EG3, EQ3, EPortee, EEpPlancher };
    static constexpr int NbChamps = 12;

    // What "Calculer" found missing: the window puts the focus there.
    enum class Refus { Portee, Plancher, Dessin, Epaisseur };

    // Values offered for an imposed width and an imposed downstand (cm).
    static QStringList ValeursLargeur();
    static QStringList ValeursRetombee();
    // Captions of the two hat steels.
    static QString TexteRive() { return QStringLiteral("Acier de chapeau en rive:"); }
    static QString TexteContinuite() { return QStringLiteral("Acier de chapeau sur continuité:"); }
    // Captions of the loads on the beam and of the imposed dimension.
    static QString TexteChargesPermanentes() { return QStringLiteral("Charges permanentes :"); }
    static QString TexteChargesExploitation() { return QStringLiteral("Charges d'exploitation :"); }
    static QString UniteChargeLineaire() { return QStringLiteral("daN/ml"); }
    static QString TexteDimensionImposee() { return QStringLiteral("Dimension imposée"); }

    // ---- The inputs as typed
    QString texte(Champ c) const { return m_textes[c]; }
    void saisir(Champ c, const QString &texte) { m_textes[c] = texte; }

    // ---- The elements on the beam
    bool present(ElementPI e) const { return m_presents[static_cast<int>(e)]; }
    // A click on the drawing: adds the element, or asks whether to remove it.
    // Returns the field to type next (EL1, EL2, EG3), or -1.
    int cliquerElement(ElementPI e);
    // No floor on either side: only "Pas de planchers associés" can be chosen.
    bool sansPlancher() const { return m_sansPlancher; }
    // An element has just been removed: the leaving checks are skipped (but
    // for G) until the next click on the drawing.
    bool effacement() const { return m_effacement; }

    // ---- The associated floor
    int typePlancher() const { return m_type; } // PlancherNonChoisi when none
    // A floor kind chosen; refused (false) while there is no floor and the kind is not "Pas de planchers associés".
    bool choisirPlancher(int type);
    // A floor kind receives the focus: its thickness is asked for, or not.
    void entrerPlancher(int type);
    // The thickness field is shown (asked for at "Calculer").
    bool epaisseurDemandee() const { return m_epaisseurDemandee; }

    // ---- The imposed dimension
    DimensionImposee dimension() const { return m_dimension; }
    void imposer(DimensionImposee d) { m_dimension = d; }
    QString largeur() const { return m_largeur; }   // the value of the width list, as shown
    QString retombee() const { return m_retombee; } // the value of the downstand list
    // A value of the list; false when the list does not hold it (the list is unchanged).
    bool choisirLargeur(const QString &valeur);
    bool choisirRetombee(const QString &valeur);

    // ---- Leaving a field: the message through the seam, false when the
    // field must be typed again. `cote` is 1 (left), 2 (right), 3 (linear load).
    bool controlerPortee(int cote);
    bool controlerPoidsPropre(int cote);
    bool controlerCharge(int cote);
    bool controlerSurcharge(int cote);
    bool controlerChargeLineaire(); // a remark only: always true
    bool controlerPorteePoutre();
    bool controlerEpaisseur();
    // Runs the leaving rule of a field.
    bool controler(Champ c);
    // Called as soon as a rule has rewritten a text (the window writes it back).
    void surReecriture(std::function<void()> f) { m_reecriture = std::move(f); }

    // ---- "Calculer"
    struct Suivi {
        std::function<void(Refus)> refus;    // after the refusal's message
        std::function<void(bool)> recherche; // the search starts (true) and ends (false)
    };
    // Validation, reading of the numbers, take-down and search of the first
    // beam of the catalogue that suits; the messages. True when one is found.
    bool calculer(const Suivi &suivi = {});
    // Any change of the inputs: the loads are emptied and the result hidden
    // (the texts of the beam last shown stay).
    void effacerResultat();

    // ---- The result
    const CalculPI &calcul() const { return m_calcul; }
    bool resultat() const { return !m_pasDeResultat; } // a beam is shown
    bool entreeRefusee() const { return m_entreeRefusee; }
    bool erreurBase() const { return m_erreurBase; }
    QString texteGtotal() const { return m_texteG; } // "## ##0"; empty when cleared
    QString texteQtotal() const { return m_texteQ; }
    // The designation of the beam of the last calculation, as the window shows it.
    QString designation() const;
    QString etaiementPoutre() const { return m_etaiPoutre; }
    QString etaiementPlancher() const { return m_etaiPlancher; }
    QString texteAcierRive() const { return m_texteRive; }
    QString texteAcierContinuite() const { return m_texteCont; }
    // With a floor continuing over the beam: its propping and the hat steel are shown.
    bool chapeauxMontres() const { return resultat() && m_calcul.typePlancher != SansPlancher; }

private:
    bool lireNombres(CalculPI &c) const;
    void entrerSansPlancher();
    void quitterSansPlancher();
    void reecrit(Champ c, const QString &masque);
    void reecrit();

    std::array<QString, NbChamps> m_textes;
    tavo::sommier::PresenceElements m_presents{};
    bool m_sansPlancher = false;
    bool m_effacement = false;
    int m_type = PlancherNonChoisi;
    bool m_epaisseurDemandee = false;
    DimensionImposee m_dimension = DimensionImposee::Aucune;
    QString m_largeur = QStringLiteral("20");
    QString m_retombee = QStringLiteral("20");

    CalculPI m_calcul;
    bool m_pasDeResultat = true;
    bool m_entreeRefusee = false;
    bool m_erreurBase = false;
    bool m_calculEnCours = false;
    QString m_texteG, m_texteQ, m_etaiPoutre, m_etaiPlancher, m_texteRive, m_texteCont;
    std::function<void()> m_reecriture;
};

} // namespace tavo::sommier
