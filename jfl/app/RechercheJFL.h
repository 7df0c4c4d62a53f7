#pragma once
// The search of a build-up over the candidate rows, on stock or off stock, with
// the twin-joist fallback and the advice when a joist outside the user's stock
// would do. It holds the working values of a jfl calculation: the case, the
// current row and its computed values, the remembered build-ups and the flags
// that decide the messages. The study (EtudeJFL) drives it for the window and
// the command line; the benchmark runs it alone.

#include "RequetesJFL.h"
#include "UCalculJFL.h"

#include <QString>

#include <functional>

namespace tavo::jfl {

// A remembered build-up: joist designation, joist word, block and topping.
struct MontageMemorise {
    QString poutrelle;
    QString mot;
    QString entrevous;
    QString epTable;
    void vider() { *this = MontageMemorise(); }
};

class RechercheJFL {
public:
    enum class Mode { SurStock, HorsStock };
    enum class Issue {
        Acceptee,        // a row is accepted and displayed
        AucuneAcceptee,  // no row accepted (the flags tell which message applies)
        ErreurBase,      // a query failed: the search stops, nothing is displayed
        AffichageEchoue, // the result could not be displayed (picture missing)
    };

    // ---- Working values of the case ----
    CasPlancher cas;
    Famille famille = Famille::AvecTable;
    int choixPoutrelle = 1; // n-choice: 1 single, 2 twin
    QString motPoutrelle;   // "simple" or "jumelée"
    Restriction conserver;  // kept block and topping
    Restriction imposer;    // imposed block and topping

    // ---- The row on which the search stopped, and its values ----
    LigneCatalogue ligne;
    ValeursMontage valeurs;
    QString materiau;       // material word of the block ("Béton", "Polystyrene", "TCI")
    QString resteEntrevous; // block designation without the material word

    // ---- Search on stock ----
    MontageMemorise montagePremier;
    MontageMemorise montageStock;
    QString nomPremierSauve;
    bool premierEnregistre = false;
    bool stockEnregistre = false;
    bool stockTrouve = false;
    bool stockJumeleeTrouve = false;
    bool jumeleeAuDepart = false;
    bool simpleAuDepart = true;
    bool proposerRemplacement = false;
    bool proposerCommande = false;
    bool aucuneSolution = false;

    // ---- Links with the study ----
    // Selects twin joists (the study sets the n-choice and the word and tells
    // the window). Without it the search sets them itself.
    std::function<void()> passerEnJumelee;
    // Shows the accepted row; false when it could not (the calculation stops).
    std::function<bool()> afficherResultat;
    // Runs between two rows (the window repaints).
    std::function<void()> entreLignes;

    // One calculation: clears the remembered build-ups in stock mode, then the
    // first walk. The database error, when any, in *erreur.
    Issue CalculerMontage(Mode mode, QString *erreur);

    // Rows examined by the last calculation (for the benchmark and the record).
    long long lignesExaminees() const { return m_lignesExaminees; }

    // The two advice messages, built from the remembered build-ups.
    QString MessageRemplacement() const;
    QString MessageCommande() const;

    // Whether a row is currently accepted (the values above are then its own).
    bool ligneAcceptee() const { return m_acceptee; }

private:
    Issue LancerRecherche(bool premierDemande, Mode mode, QString *erreur);
    // True when a row is accepted; *erreurBase when a query failed.
    bool RechercherMontage(bool premier, Mode mode, QString *erreur, bool &erreurBase);
    void LireLigneMontage();
    void Separer();
    void Memoriser(MontageMemorise &m) const;

    RequeteMontages m_requete;
    StockPoutrelles m_stock;
    QString m_dernierAvecMot; // last block designation read that holds a material word
    bool m_acceptee = false;
    long long m_lignesExaminees = 0;
};

} // namespace tavo::jfl
