#pragma once
// A jfl study: the floor as the user typed and chose it, the input rules with
// their messages, the search on or off stock, and the result as the window
// shows it and the printed page prints it (texts of the result lines, pictures,
// working values). The window maps its controls to it, the command line fills
// it without any window, the printed page reads it, and the tests drive it
// directly. Messages go through the shared message seam.

#include "RechercheJFL.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavo::jfl {

class EtudeJFL {
public:
    // The four edits of the floor, in the order they are checked.
    enum class Champ { Portee = 0, Charge, Surcharge, Largeur };
    // Conseil: a message was given, the value stands (the user goes on).
    enum class Validation { Valide, Conseil, Refusee, PasUnNombre };
    static bool accepte(Validation v) { return v == Validation::Valide || v == Validation::Conseil; }

    EtudeJFL();

    // Folder of the pictures: "Images" beside the executable unless a test or
    // an installation says otherwise.
    static QString DossierImages();
    static void DefinirDossierImages(const QString &dossier);
    // Title of the window and of the printed page, with the version.
    static QString Titre();

    // The state of a window just opened: the first family, propped, single
    // joists, no continuity, storey floor, nothing kept or imposed.
    void EtatInitial();
    // The catalogue opened and the impose list of the family read (each
    // time the window is shown).
    void Ouvrir();

    // ---- Inputs as typed ----
    const QString &texte(Champ c) const { return m_textes[static_cast<int>(c)]; }
    void saisir(Champ c, const QString &texte) { m_textes[static_cast<int>(c)] = texte; }

    // ---- Choices ----
    Famille famille() const { return m_recherche.famille; }
    // A new family: its impose list read again, the kept and imposed build-ups
    // and the result cleared; an acoustic floor is always propped.
    void ChoisirFamille(Famille famille);
    bool etaiement() const { return m_recherche.cas.etaiement; }
    // False when the family does not allow an unpropped floor.
    bool etaiementModifiable() const { return m_recherche.famille != Famille::Acoustique; }
    void ChoisirEtaiement(bool etaye) { m_recherche.cas.etaiement = etaye; }
    int choixPoutrelle() const { return m_recherche.choixPoutrelle; } // 1 single, 2 twin
    void ChoisirPoutrelle(int n);
    int continuite() const { return m_recherche.cas.cont; } // 0, 1 or 2 sides
    void ChoisirContinuite(int cote) { m_recherche.cas.cont = cote; }
    bool plancherEtage() const { return m_recherche.cas.c == 50.0; } // false: crawl space
    void ChoisirPosition(bool etage) { m_recherche.cas.c = etage ? 50.0 : 30.0; }

    // Impose a build-up of the family's list, or keep the one found.
    const QStringList &listeMontages() const { return m_listeMontages; }
    bool imposer() const { return m_imposer; }
    bool conserver() const { return m_conserver; }
    bool conserverPossible() const { return m_conserverPossible; }
    int indexImpose() const { return m_indexImpose; }
    // The two boxes exclude each other; ticking "impose" starts from "Aucun".
    void CocherImposer(bool coche);
    void CocherConserver(bool coche);
    // An item of the list chosen: its block and topping restrict the search
    // ("Aucun" changes nothing).
    void ChoisirMontageImpose(int index);
    // The list's current item moved without a choice (the list refilled).
    void DefinirIndexImpose(int index) { m_indexImpose = index; }
    // The result cleared, as when the user enters an edit or an option again.
    void ReinitialiserAffichage();
    // The kept and imposed boxes cleared, then the result.
    void ReinitialiserCoches();

    // ---- Input rules (on leaving an edit and at each calculation) ----
    // The span: empty reads as 0, written back with two decimals; below
    // 0.50 m or above 8 m refused.
    Validation ControlerPortee();
    // G and Q: empty reads as 0; G + Q above 1000 daN/m² is advice only.
    Validation ControlerCharge();
    Validation ControlerSurcharge();
    // Block width between 40 and 60 cm.
    Validation ControlerLargeur();
    Validation Controler(Champ c);

    // Called when a rule writes an input back (the span with two decimals, an
    // empty load as "0"): the window shows the new text at once.
    std::function<void(Champ)> texteReecrit;

    // ---- Calculation ----
    // Called during a calculation after each of the four rules (the window
    // writes the text back and returns to a refused edit).
    std::function<void(Champ, Validation)> apresControle;
    // Called when the search changes the joist choice (twin joists tried, or
    // single joists given back at the end).
    std::function<void()> choixPoutrelleChange;
    // Called when a result is ready to be shown (the window shows its lines).
    std::function<void()> resultatPret;
    // Called between two rows of a long search (the window repaints).
    std::function<void()> entreLignes;

    // "Calcul sur stock" / "Calcul hors stock": the rules, then the search,
    // the result and the messages. Does nothing inside another calculation.
    void Calculer(RechercheJFL::Mode mode);

    // ---- Result ----
    const RechercheJFL &recherche() const { return m_recherche; }
    bool calculFait() const { return m_calculFait; }
    bool resultatAffiche() const { return m_resultatAffiche; }
    // The last calculation stopped on an input: a text that is not a number, or
    // an empty edit.
    bool entreeRefusee() const { return m_entreeRefusee; }
    // The last calculation stopped on a catalogue error (shown to the user).
    bool erreurCatalogue() const { return m_erreurCatalogue; }
    bool calculEnCours() const { return m_calculEnCours; }
    // A result is displayed (after a calculation that found a build-up and
    // until the user enters an edit or an option again).
    bool resultatVisible() const { return m_resultatVisible; }

    // Result lines, as the window's labels show them.
    QString lignePoutrelle() const { return m_lignePoutrelle; }
    QString ligneEntrevous() const { return m_ligneEntrevous; }
    QString ligneTableCompression() const { return m_ligneTable; }
    QString ligneEtaiement() const { return m_ligneEtaiement; }
    QString lignePoids() const { return m_lignePoids; }
    QString texteGauche() const { return m_texteGauche; }
    QString texteDroite() const { return m_texteDroite; }
    // "Conserver …": the build-up the keep box would keep.
    QString texteConserver() const { return m_texteConserver; }
    // Pictures of the build-up and of the continuity (empty before a result).
    const QImage &imageMontage() const { return m_imageMontage; }
    const QImage &imageContinuite() const { return m_imageContinuite; }

private:
    Validation ControlerChargeOuSurcharge(Champ c, double &valeur, const QString &nom);
    bool Valider();
    void PourcentagesContinuite();
    bool AfficherResultat();
    void RemplirListeMontages();
    void Reecrit(Champ c) const
    {
        if (texteReecrit)
            texteReecrit(c);
    }
    void Notifier(const std::function<void()> &f) const
    {
        if (f)
            f();
    }

    RechercheJFL m_recherche;
    QString m_textes[4];
    QStringList m_listeMontages;
    int m_indexImpose = -1;
    bool m_imposer = false;
    bool m_conserver = false;
    bool m_conserverPossible = false;

    bool m_calculFait = false;
    bool m_resultatAffiche = false;
    bool m_resultatVisible = false;
    bool m_entreeRefusee = false;
    bool m_erreurCatalogue = false;
    bool m_calculEnCours = false;

    QString m_lignePoutrelle, m_ligneEntrevous, m_ligneTable, m_ligneEtaiement, m_lignePoids;
    QString m_texteGauche, m_texteDroite, m_texteConserver;
    QImage m_imageMontage;
    QImage m_imageContinuite;
};

} // namespace tavo::jfl
