#pragma once
// One Predalle study: the inputs as the user typed them, the rules checked on
// leaving each input and again by "Calculer", the thickness search and the
// texts of the result. The window, the command line, the printed sheet and the
// tests all drive this object; it holds no widget. Messages go through the
// message seam (Messages.h).

#include "UCalculPred.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tavo::predalle {

class EtudePred {
public:
    // The inputs that a rule or the calculation may rewrite.
    enum class Champ { Aucun, Portee, Charge, Surcharge, Epaisseur };

    // Inputs as typed.
    QString portee() const { return m_portee; }
    QString charge() const { return m_charge; }
    QString surcharge() const { return m_surcharge; }
    QString epaisseur() const { return m_epaisseur; }
    void saisirPortee(const QString &texte) { m_portee = texte; }
    void saisirCharge(const QString &texte) { m_charge = texte; }
    void saisirSurcharge(const QString &texte) { m_surcharge = texte; }
    void saisirEpaisseur(const QString &texte) { m_epaisseur = texte; }
    QString texte(Champ champ) const;
    // 0 "Non", 1 "D'un coté", 2 "Des 2 cotés".
    int continuite() const { return m_valeurs.Continuite; }
    void choisirContinuite(int continuite) { m_valeurs.Continuite = continuite; }

    // Told each time a rule rewrites an input text, so that a window shows the
    // new text before any message that follows.
    void definirSuiviTextes(std::function<void(Champ)> suivi) { m_suivi = std::move(suivi); }

    // Leaving rules. Each returns false when the text is not a number (the
    // conversion message has been shown, nothing is read).
    // Span: rewritten "##0.00", read into L, propping lines set from it; above
    // 7.5 m the information message, and `revenir` tells that the user must
    // come back to the span.
    bool controlerPortee(bool *revenir = nullptr);
    // Loads: rewritten "###0" and read; empty reads as no load.
    bool controlerCharge();
    bool controlerSurcharge();
    // Wished thickness: empty becomes "12"; outside 12–35 cm the information
    // message, the value is kept.
    bool controlerEpaisseur();

    // Entering an input: the result is no longer shown and the continuity goes
    // back to "Non".
    void effacerResultat();

    // "Calculer": the leaving rules again in the order of the sheet, the loads
    // and thickness rewritten in short form, the refusals (no span, no load),
    // then the search and its messages. True when a thickness was found.
    bool calculer();

    // After calculer(): the input that stopped it (Aucun when none did), and
    // whether the span is above what the tool pre-sizes on its own.
    Champ champRefuse() const { return m_champRefuse; }
    bool entreeRefusee() const { return m_champRefuse != Champ::Aucun; }
    bool porteeARevoir() const { return m_porteeARevoir; }

    // Result.
    bool resultat() const { return m_resultat; }
    bool rechercheFaite() const { return m_rechercheFaite; }
    IssueRecherche issue() const { return m_issue; }
    const ValeursPred &valeurs() const { return m_valeurs; }
    // The four result lines of the screen, for the last thickness found.
    QString texteEpaisseur() const { return m_lignes.value(0); }
    QString texteEpaisseurTotale() const { return m_lignes.value(1); }
    QString textePoids() const { return m_lignes.value(2); }
    QString texteFiles() const { return m_lignes.value(3); }
    const QStringList &lignesResultat() const { return m_lignes; }

private:
    void ecrire(Champ champ, const QString &texte);
    bool lireCharge(Champ champ, double &valeur);

    QString m_portee;
    QString m_charge;
    QString m_surcharge;
    QString m_epaisseur;
    ValeursPred m_valeurs;
    IssueRecherche m_issue = IssueRecherche::Echec;
    bool m_rechercheFaite = false;
    bool m_resultat = false;
    bool m_porteeARevoir = false;
    Champ m_champRefuse = Champ::Aucun;
    QStringList m_lignes;
    std::function<void(Champ)> m_suivi;
};

} // namespace tavo::predalle
