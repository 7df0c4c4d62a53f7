#pragma once
// A quote as a value and its pricing.
//
// `Devis` is the whole quote as the dealer typed it and as the quote tables
// hold it: the header, the floor spans, the stock beams, the lintels and the
// shapes of the surface calculator. `Tarif` holds the rows of the price base a
// quote needs, read once (BaseDevis: LireTarif). `Chiffrer` prices a quote with
// a price base and returns every figure the window, the printed copies, the
// command line's JSON and the stored rows show. Nothing here touches the
// catalogue: pricing a quote reads the price base once and writes nothing.
//
// The formulas, their units and a worked example: chiffrage/FORMULES.md.

#include "Devis.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace tavo::chiffrage {

struct Devis {
    EnteteDevis entete;
    QList<LigneTravee> travees;
    QList<LigneLineaireDevis> lignes[2]; // indexed by Lineaire
    QList<FormeTravee> formes;           // the calculator's shapes, by span then shape
    QList<ContourDeTravee> contours;     // the outlines of the spans laid on a plan, by span
    const QList<LigneLineaireDevis> &poutres() const { return lignes[int(Lineaire::Poutre)]; }
    const QList<LigneLineaireDevis> &prelinteaux() const { return lignes[int(Lineaire::Prelinteau)]; }
    // Gives the quote and all its lines (shapes, outlines) this number.
    void numeroter(const QString &numero);
};

// A joist of PPOUTREL.
struct ProduitPoutrelle {
    double Prix = 0, Remise = 0, Poids = 0;
};
// A block of PENTBET, PENTPOL or PENTAUT.
struct ProduitEntrevous {
    double Prix = 0, Remise = 0, DaN = 0, Largeur = 0, Coupe = 0;
};
// A beam of PPOUTRE or a lintel of PPRELINT.
struct ProduitLineaire {
    double Prix = 0, Remise = 0, Poids = 0;
};

// The rows of the price base, keyed by designation (the first row of a
// designation given twice, as a lookup finds it).
struct Tarif {
    QHash<QString, ProduitPoutrelle> poutrelles;
    QHash<QString, ProduitEntrevous> entrevous[3]; // indexed by Famille
    QHash<QString, ProduitLineaire> lineaires[2];  // indexed by Lineaire
    // Forfait designation → zone ("Zone 3") → price of the forfait for it.
    QHash<QString, QHash<QString, double>> forfaits;
    double TVA = 0, TPF = 0; // %

    // The row of a product, or none when the price base does not hold it.
    std::optional<ProduitPoutrelle> poutrelle(const QString &type) const;
    std::optional<ProduitEntrevous> entrevousDe(Famille f, const QString &designation) const;
    std::optional<ProduitLineaire> lineaire(Lineaire g, const QString &type) const;
    // Price of a forfait for a zone; 0 when either is unknown.
    double prixForfait(const QString &forfait, const QString &zone) const;
};

// ---- the three steps of the pricing, each usable alone

// A floor span priced from what it holds (its joist and block with their
// prices and discounts as chosen, the arrangement, the surface) and from the
// price base for what a span does not keep (joist weight, block weight, width
// and length). Without a block of known length and a rib spacing, the price
// per m² and the block cost are 0 and the weight per m² and the concrete flag
// keep their values.
void ChiffrerTravee(LigneTravee &l, const Tarif &tarif);
// A beam or lintel line: total length, net price per metre, price, weight.
void ChiffrerLigne(LigneLineaireDevis &l);

// The summary of each line table (sums in line order; an average over a zero
// quantity is not a number) and the cost of the blocks that are not concrete.
struct Sommes {
    Recapitulatif recap[3];
    double horsBeton = 0;
};
Sommes Sommer(const QList<LigneTravee> &travees, const QList<LigneLineaireDevis> &poutres,
              const QList<LigneLineaireDevis> &prelinteaux);

// One run of the header's computation: tonnage, goods, total excluding taxes
// with the transport amount as it stood before this run, levy, VAT, total,
// then the transport of the header's mode. prixForfait is the price of the
// header's forfait for its zone (read only when the mode is the forfait and
// both are chosen).
void CalculerEntete(EnteteDevis &e, const Sommes &s, double TVA, double TPF, double prixForfait);

// ---- the whole quote

struct DevisChiffre {
    Devis devis; // every computed field filled in
    Sommes sommes;
    const Recapitulatif &recap(IndiceRecap i) const { return sommes.recap[i]; }
};

// Prices every line, then the header twice so that its transport reaches its
// totals (the figures of a quote once its header is saved).
DevisChiffre Chiffrer(const Devis &devis, const Tarif &tarif);
// The header alone, lines as they are.
DevisChiffre Totaliser(const Devis &devis, const Tarif &tarif);

// ---- a quote priced again with today's price base

// Each product takes today's price (and weight for beams and lintels); the
// discounts typed stay. A product the price base no longer holds keeps its
// price.
Devis AvecPrixDuJour(const Devis &devis, const Tarif &tarif);

// A line whose unit price changed: the price per m² of a span, the net price
// per metre of a beam or lintel.
struct EcartPrix {
    TableDevis table = TableDevis::Travees;
    int numeroLigne = 0;
    QString produit; // joist / block of a span, type of a beam or lintel
    double ancienPu = 0, nouveauPu = 0;
    double ancienTotal = 0, nouveauTotal = 0;
};
struct Actualisation {
    DevisChiffre avant, apres;
    QList<EcartPrix> ecarts;
};
Actualisation Actualiser(const Devis &devis, const Tarif &tarif);
// A changed line as the window and the command line list it: "Travée 2
// (137 / Polyst 16x60) : prix unitaire 28,93 → 30,12, total 949,54 → 988,61".
QString TexteEcartPrix(const EcartPrix &e);

} // namespace tavo::chiffrage
