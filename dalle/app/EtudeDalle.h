#pragma once
// The slab study that the slab window, the command line, the printed sheet and
// the tests all drive, for the hollow-core slabs (Dalle) and the wide slabs
// (Portane) alike.
//
// It holds the inputs as the user typed them (texts of the span, the loads and
// the two coefficients, the build-up, the topping thickness as typed, the kind
// of supported works), the rules checked when an edit is left (controler…),
// the calculation ("Calculer": the checks again, the reading of CaractDA, the
// search with the slab engine) with its messages, and the result: the working
// values, the row found and the texts of the result labels. Messages go through
// the message seam. No widget: a window copies its controls into the study,
// calls a rule or the calculation, then shows what the study holds.
//
// What tells the two tools apart (slab width and row family, topping list or
// fixed topping, the span limit and the texts of some messages and labels)
// comes in the parameters.

#include "UCalculDA.h"

#include <QString>
#include <QStringList>

namespace tavo::dalle {

struct ParametresDalle {
    tavo::dalle::Famille famille = tavo::dalle::Famille::DallesAlveolees; // slab width and row filter
    double porteeMaxi = 17.001;                                           // above: refused on leaving the span
    QString messagePorteeMaxi;
    QString messagePorteeNulle; // span 0 on leaving, and empty span at "Calculer"
    QString messagePsi1;
    QString messagePsi2;
    QStringList epaisseurs;   // the topping thicknesses offered (as listed); empty: a fixed topping
    double epaisseurFixe = 5; // topping when nothing is listed
    QStringList note;         // shown with a result
    QString prefixeType;      // before the row's Type in the type label
    QString prefixeEpaisseur; // around the topping thickness in its label
    QString suffixeEpaisseur;
    QString imageSansTable; // drawings of the two build-ups, beside the program (Images/...)
    QString imageAvecTable;
};

class EtudeDalle {
public:
    // The inputs of the study, in the order of the screen.
    enum class Saisie { Aucune, Portee, ChargePerm, ChargeExpl, Psi1, Psi2, Montage, Epaisseur, Ouvrage };
    enum class Montage { Aucun, SansTable, AvecTable };
    enum class Ouvrage { Aucun, Fragile, NonFragile };
    // How the last calculation ended (the command line turns it into its exit status).
    enum class Issue { Aucune, ArretSaisie, ErreurBase, SansSolution, Solution };

    explicit EtudeDalle(ParametresDalle parametres);

    const ParametresDalle &parametres() const { return m_parametres; }

    // ---- inputs, as typed
    QString texte(Saisie s) const; // the span, loads, coefficients and topping thickness
    void saisir(Saisie s, const QString &texte);
    Montage montage() const { return m_montage; }
    void choisirMontage(Montage m) { m_montage = m; }
    Ouvrage ouvrage() const { return m_ouvrage; }
    void choisirOuvrage(Ouvrage o) { m_ouvrage = o; }

    // ---- rules checked when an edit is left: true when the value is accepted
    // (its text is then rewritten as the screen shows it); otherwise the
    // message has been shown and the edit keeps the focus. An empty span or
    // load is accepted (the calculation asks for it); an empty coefficient
    // reads as "0", refused.
    bool controlerPortee();
    bool controlerChargePerm();
    bool controlerChargeExpl();
    bool controlerPsi1();
    bool controlerPsi2();
    bool controler(Saisie s); // the rule of that input; true for an input without one

    // ---- "Calculer": the catalogue rows, the inputs again, then the search.
    // `entreCandidats` is called between rows (a window lets its events run).
    Issue calculer(const tavo::dalle::EntreCandidats &entreCandidats = {});
    Issue issue() const { return m_issue; }
    // The input that stopped the last calculation (the window gives it the
    // focus); Aucune when none (an empty permanent load is written "0" and
    // keeps no focus).
    Saisie saisieArretee() const { return m_arret; }

    // ---- result
    bool solutionTrouvee() const { return m_solutionTrouvee; } // read by printing
    bool resultatAffiche() const { return m_resultatAffiche; }
    // An input is entered or changed: the result is no longer shown. True
    // when it was.
    bool effacerResultat();
    bool avecTable() const { return m_donnees.EpTable != 0.0; }
    QString texteTypeDalle() const;      // the type label
    QString texteEpaisseurTable() const; // the topping label (with a topping)
    const tavo::dalle::DonneesDalle &donnees() const { return m_donnees; }
    const tavo::dalle::ValeursDalle &valeurs() const { return m_valeurs; }
    const tavo::dalle::CaractDA &ligne() const { return m_ligne; }

private:
    bool lireNombre(const QString &texte, double &v) const;
    // The topping is one of the list's thicknesses; otherwise the message.
    bool epaisseurDeLaListe(double v) const;
    // The ranges of the span and of a coefficient; otherwise the message.
    bool porteeAdmise(double v) const;
    bool coefficientAdmis(double v, const QString &message) const;
    bool controlerCharge(QString &texte);
    bool controlerCoefficient(QString &texte, const QString &message);
    Issue arreter(Saisie s);

    ParametresDalle m_parametres;
    QString m_portee, m_chargePerm, m_chargeExpl, m_psi1, m_psi2, m_epaisseur;
    Montage m_montage = Montage::Aucun;
    Ouvrage m_ouvrage = Ouvrage::Aucun;

    tavo::dalle::DonneesDalle m_donnees;
    tavo::dalle::ValeursDalle m_valeurs;
    tavo::dalle::CaractDA m_ligne;
    bool m_resultatAffiche = false;
    bool m_solutionTrouvee = false;
    Issue m_issue = Issue::Aucune;
    Saisie m_arret = Saisie::Aucune;
};

// Preset texts are written with a point; shown, they take the locale's separator
// so that every value the screen writes can be read back.
QString TexteAvecSeparateur(const QString &texte);
// The result of a slab without topping, on the screen and the command line.
inline QString TexteSansTable()
{
    return QStringLiteral("Pas de table de compression");
}

// The file of a picture beside the program (or in TAVO_BIN_DIR for the tests);
// empty when there is none.
QString CheminImage(const QString &relatif);

} // namespace tavo::dalle
