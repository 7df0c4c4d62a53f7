#pragma once
// The price study ("étude de prix") that the quote window, the command line and
// the tests all drive: the current quote with its header and its three kinds of
// lines, the pricing context, the user's actions on each line as the window
// calls them, the recalculation of a floor line on every change of one of its
// fields, the totals of the header, the saves and the deletions.
//
// The study owns no widget. A window maps its controls to the actions below
// (choosing a joist is choisirPoutrelle, pressing "Jumelée" is
// choisirJumelee(true), leaving the price-per-tonne field is quitterPrixTonne…)
// and shows the records and the context it reads back. Messages go through the
// message seam. Every save is one transaction of the catalogue: a quote is
// always found as it was at its last save.

#include "BaseDevis.h"
#include "Devis.h"
#include "PrixDevis.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>

namespace tavo::chiffrage {

// State of one table of the window: closed, browsed, a row being edited, a
// new row being entered.
enum class EtatTable { Fermee, Parcours, Edition, Insertion };

// Working values of the pricing (symbols of the price formulas).
struct ContextePrix {
    double n = 1; // joists per rib
    double Pp = 0, Rp = 0, Wp = 0, bp = 0;
    double Pe = 0, Re = 0, We = 0, Le = 0, Ce = 1;
    double E = 1; // rib spacing, cm
    double TVA = 0, TPF = 0;
};

// Texts of the study.
QString TexteParametresManquants(); // refusal of a floor line without joist or block
QString TexteModifierLigne();       // question before a stored line is changed
QString TexteLigneRetablie();       // a line typed before an abnormal stop is back

class EtudeDevis {
public:
    EtudeDevis();

    // ---- showing the window: the quote table is (re)opened on its first quote,
    // the pricing context reset, the rates read, the no-question flag off.
    bool ouvrir();
    // Saves every pending edit (lines, then header) and closes.
    bool fermer();

    // ---- refusals. Every value typed or chosen is checked where it enters the
    // study, by the rules of Devis.h (ranges, text widths, products of the
    // price base, "Aucune" and "Aucun" being no product, forfait or zone). A
    // refused action changes nothing and shows its message through the
    // message seam; refus() is that message, empty when the last action (or
    // save) was taken, so that the window keeps the field and the command
    // line stops.
    const QString &refus() const { return m_refus; }
    // The field of the next action is named so in its refusal (a place in a
    // document: "travees[0].surface") instead of the window's caption.
    void nommerChamp(const QString &nom) { m_nomChamp = nom; }

    // ---- a quote entered whole (the command line): set before ouvrir(), the
    // study starts from no stored quote and writes nothing; its lines are kept
    // in memory, the totals run by the next action that needs them (the
    // transport, the header's save).
    // The caller prices the quote it reads back (devisSaisi) and stores it
    // whole, or not at all. The figures are those of a quote entered line by
    // line in the window.
    void saisirEnUneFois(bool oui);
    // The price base read beforehand (LireTarif), set before ouvrir(): every
    // lookup of a product and the rates come from it, none from the catalogue.
    void utiliserTarif(const Tarif *tarif) { m_tarif = tarif; }

    // ---- the line being typed, kept on the workstation (the window turns it
    // on; the command line, whose save is whole or nothing, does not). Each
    // time a field of a line is left or a list choice changes it, the line is
    // written as a draft of its quote; validating, cancelling or saving it
    // removes the draft. When a quote is loaded and a draft is found for it (the
    // program was stopped while the line was typed), the line comes back in the
    // state it had, with a message; drafts of quotes that no longer exist are
    // dropped at the opening.
    void garderLignesEnCours(bool oui) { m_brouillons = oui; }
    // A field of a line of this table was left.
    void quitterChamp(TableDevis table);
    // The table whose line was brought back by the last loading of a quote;
    // true once per line brought back.
    bool prendreLigneRetablie(TableDevis &table);

    // ---- quote header
    const EnteteDevis &entete() const { return m_entete; }
    EtatTable etatEntete() const { return m_etatEntete; }
    bool aUnDevis() const { return m_aDevis; }
    // A new quote ("Ajouter"): numbered by NumeroDevisSuivant, not stored yet.
    bool nouveauDevis();
    // Another stored quote becomes current (pending edits are saved first).
    bool allerAuDevis(const QString &numero);
    // Site, place and contractor, turned to upper case as typed.
    void saisirChantier(const QString &texte);
    void saisirLieu(const QString &texte);
    void saisirEntreprise(const QString &texte);
    // EnregistrerEnAttente of the header: CalculerTotaux, then the save.
    bool enregistrerEntete();
    void annulerEntete();
    // Deletes the current quote, its lines and its shapes in one save.
    bool supprimerDevis();
    // Stores a copy of the current quote (pending edits saved first) under a
    // new number, its lines and shapes at the same prices, and shows it.
    bool dupliquerDevis();
    // The current quote (pending edits saved first) priced with today's price
    // base; nothing is stored until accepterPrixDuJour.
    bool prixDuJour(Actualisation &a);
    // Stores the quote priced again and shows it.
    bool accepterPrixDuJour(const Actualisation &a);

    // Saves the pending edit of a table, if any (no question is asked); false
    // when the save is refused or fails.
    bool EnregistrerEnAttente(TableDevis table);
    // Puts the record of a table in edit mode, as the first key typed into one
    // of its fields does (a stored line asks the modification question); false
    // when it cannot be edited or the answer is No.
    bool editer(TableDevis table);

    // ---- totals
    // Tonnage, totals, taxes and transport of the header from the stored lines.
    // False when a step failed (the values written before it stay).
    bool CalculerTotaux();
    const Recapitulatif &recapitulatif(IndiceRecap i) const { return m_recap[i]; }
    // The quote shown as a value: the header and the stored lines.
    Devis devisSaisi() const;
    bool rafraichirRecapitulatifs();

    // ---- transport
    void choisirModeTransport(int mode);
    void choisirForfait(const QString &forfait);
    void choisirZone(const QString &zone);
    void saisirPrixTonne(double prix);
    void quitterPrixTonne();

    // ---- floor lines
    const QList<LigneTravee> &travees() const { return m_travees; }
    int indiceTravee() const { return m_traveeCourante; }
    // The line shown: the one being edited or entered, else the current one.
    LigneTravee travee() const;
    EtatTable etatTravees() const { return m_etatTravees; }
    bool nouvelleTravee();
    bool allerATravee(int indice);
    void saisirNomTravee(const QString &nom);
    void saisirSurface(double surface);
    void choisirPoutrelle(const QString &type);
    void choisirJumelee(bool jumelee);
    void choisirFamille(Famille famille);
    void choisirEntrevous(const QString &designation);
    void saisirRemisePoutrelle(double remise);
    void saisirRemiseEntrevous(double remise);
    // EnregistrerEnAttente of the floor lines; refused with a message when the
    // joist or the block is missing or unknown.
    bool enregistrerTravee();
    void annulerTravee();
    bool supprimerTravee();
    // The plan's surface to price reported on the span shown, with the
    // outline it was laid from (JSON text, see ContourTravee.h): the surface
    // is typed as saisirSurface types it, and the outline is stored with the
    // span at its save (dropped with the edit when the span is cancelled).
    void reporterPlan(double surface, const QString &contour);
    // The outline of the span shown: the one reported and not yet saved, else
    // the stored one, else empty.
    QString contourTravee() const;

    Famille famille() const { return m_famille; }
    QString entrevousAffiche() const { return m_entrevousAffiche; }
    const ContextePrix &contexte() const { return m_ctx; }

    // ---- beam and lintel lines
    const QList<LigneLineaireDevis> &lignes(Lineaire g) const { return m_lin[int(g)].lignes; }
    LigneLineaireDevis ligne(Lineaire g) const;
    int indiceLigne(Lineaire g) const { return m_lin[int(g)].courante; }
    EtatTable etatLignes(Lineaire g) const { return m_lin[int(g)].etat; }
    bool nouvelleLigne(Lineaire g);
    bool allerALigne(Lineaire g, int indice);
    void choisirType(Lineaire g, const QString &type);
    void saisirLongueur(Lineaire g, double longueur);
    void saisirNombre(Lineaire g, int nombre);
    void saisirNombre(Lineaire g, double nombre); // a count must be whole
    void saisirRemise(Lineaire g, double remise);
    bool enregistrerLigne(Lineaire g);
    void annulerLigne(Lineaire g);
    bool supprimerLigne(Lineaire g);

    // ---- product lookups of the pricing context
    void ChargerPoutrelle(const QString &type);
    void ChargerEntrevous(Famille famille, const QString &designation);
    void ChargerPoutre(const QString &type) { chargerProduit(Lineaire::Poutre, type); }
    void ChargerPrelinteau(const QString &type) { chargerProduit(Lineaire::Prelinteau, type); }
    void ChargerLigne();

    // ---- choice lists ("Aucune" first; zones "Aucun" first)
    QStringList listePoutrelles();
    QStringList listeEntrevous();
    QStringList listeTypes(Lineaire g);
    QStringList listeForfaits();
    QStringList listeZones();

    // The no-question flag: on after the first deletion of a line or a quote.
    bool sansQuestion() const { return m_sansQuestion; }
    // The last database error (empty when the last action had none).
    QString erreurBase() const { return m_erreurBase; }

private:
    struct TableLignes {
        QList<LigneLineaireDevis> lignes;
        int courante = -1;
        EtatTable etat = EtatTable::Fermee;
        LigneLineaireDevis tampon;
        int ancienNumero = 0;
        double prix = 0, remise = 0, poids = 0; // product chosen
    };

    bool chargerDevis(const QString &numero);
    void noterBrouillon();
    void retablirBrouillon();
    void viderLignes();
    bool editerEntete();
    bool demanderEdition();
    bool enregistrerEnteteDans(); // inside a save already open
    bool assurerEnteteStocke();
    void erreur(const QString &texte);
    // Refusals: the name of the field of the action under way, the refusal
    // itself (false), the check of a product chosen from a list and of the
    // amounts of a line or of the header before they are stored.
    QString champ(const QString &legende);
    bool refuser(const QString &message);
    bool produitChoisi(const QString &table, const QString &cle, const QString &valeur, int largeur,
                       const QString &nomChamp, const QString &unProduit);
    bool montantsFinis(std::initializer_list<double> montants, const QString &quoi, bool ligne);
    void echecEnregistrement(const QString &err);

    // floor-line recalculation
    bool editerTravee();
    void ecrire(ChampTravee champ, double valeur);
    void ecrireTexte(ChampTravee champ, const QString &valeur);
    void notificationEnregistrement();
    void notificationChamp(ChampTravee champ);
    void lireLargeurCoupe();
    double prixM2() const;
    double coutEntrevousM2() const;
    bool traveeComplete();
    void suivreTravee();

    // a product of the price base, none when it holds no such row
    std::optional<ProduitPoutrelle> lirePoutrelle(const QString &type);
    std::optional<ProduitEntrevous> lireEntrevous(Famille famille, const QString &designation);

    // beam and lintel lines
    void chargerProduit(Lineaire g, const QString &type);
    bool editerLigne(Lineaire g);
    void recalculerLigne(Lineaire g);

    LecteurProduits m_produits;
    const Tarif *m_tarif = nullptr;
    CacheRequetes m_requetes;
    ContextePrix m_ctx;
    Famille m_famille = Famille::Beton;
    QString m_entrevousAffiche;
    bool m_sansQuestion = false;
    QString m_erreurBase;
    QString m_refus;
    QString m_nomChamp;
    bool m_enUneFois = false;

    EnteteDevis m_entete;
    EnteteDevis m_enteteEnregistre;
    EtatTable m_etatEntete = EtatTable::Fermee;
    bool m_aDevis = false;
    Recapitulatif m_recap[3];

    QList<LigneTravee> m_travees;
    int m_traveeCourante = -1;
    EtatTable m_etatTravees = EtatTable::Fermee;
    LigneTravee m_tampon;
    // An outline reported on the span being edited, stored at its save.
    std::optional<ContourDeTravee> m_contourEnAttente;
    int m_ancienNumeroTravee = 0;

    TableLignes m_lin[2];

    bool m_brouillons = false;
    QString m_numeroBrouillon; // quote of the draft this study last wrote
    bool m_brouillonEnDefaut = false;
    bool m_retablie = false;
    TableDevis m_tableRetablie = TableDevis::Travees;
};

} // namespace tavo::chiffrage
