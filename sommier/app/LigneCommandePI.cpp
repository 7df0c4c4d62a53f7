/*
 * Runs the beam search without the window. The command line is first checked on its own: known
 * options, the floor number, the bounds, the length of each list and the combinations of options.
 * Any fault there is refused before a study exists. An EtudePI is then driven the way a user
 * drives the window: elements are clicked, values typed and each field left, then the floor kind,
 * the thickness, the span and any imposed dimension are set before calculer. The first refused
 * input stops the remaining steps. The messages, JSON, plain-text lines and optional PDF are
 * handed to TerminerLigneCommande, whose issue gives the exit code listed in the usage text.
 */
#include "LigneCommandePI.h"

#include "EtudePI.h"
#include "R_PI.h"

#include "Catalogue.h"
#include "Formatage.h"
#include "Interface.h"
#include "LigneCommande.h"
#include "LimitesSaisie.h"
#include "Messages.h"
#include "UConst.h"

#include <QJsonArray>
#include <QJsonObject>

using tavo::sommier::ElementPI;
using namespace tavo::sommier;

namespace {

// Written unchanged when help is asked for. The option names, JSON keys and exit codes it
// announces must stay in step with the parsing and output below.
const QString Usage = QStringLiteral(
    "Prédimensionnement d'une poutre industrielle choisie dans le catalogue.\n"
    "\n"
    "  Sommier                        ouvre la fenêtre\n"
    "  Sommier --calcul [options]     calcule sans fenêtre\n"
    "\n"
    "Options du calcul :\n"
    "  --portee L            portée de la poutre, en m (5.50 ou 5,50)\n"
    "  --plancher N          plancher associé : 0 Hourdis Béton, 1 Hourdis Polystyrène,\n"
    "                        2 Dalle pleine ou prédalle, 3 Dalles alvéolée sans table,\n"
    "                        4 Dalle alvéolée avec table de 5 cm, 5 Pas de planchers associés\n"
    "  --epaisseur E         épaisseur totale du plancher associé, en cm (planchers 0 à 4)\n"
    "  --gauche L,PP,G,Q     plancher à gauche : portée (m), poids propre, G et Q (daN/m²),\n"
    "                        décimales avec un point\n"
    "  --droite L,PP,G,Q     plancher à droite, de même\n"
    "  --lineaire G,Q        charge linéaire sur la poutre (daN/ml)\n"
    "  --retombee V          retombée imposée, en cm (15 à 75 de 5 en 5)\n"
    "  --largeur V           largeur imposée, en cm (20 à 45 de 5 en 5)\n"
    "  --json                écrit le résultat en JSON : \"messages\" (textes des messages dans l'ordre),\n"
    "                        \"solution\" (null sans poutre ; sinon NbFils, HA, HF, HP, BP de la poutre\n"
    "                        retenue, \"designation\" et les textes affichés LbGtotal, LbQtotal,\n"
    "                        LbEtaiPoutre, LbEtaiPlancher, Label36, Label37, null quand ils sont cachés)\n"
    "                        et \"valeurs\" (G, Q, L1, L2, e, t, beff, M, F, Mr, Vr, V, Mser, R,\n"
    "                        As_rive, l_rive, As_cont, l_cont de la poutre retenue, null sans poutre)\n"
    "  --pdf FICHIER         écrit la page imprimée dans un fichier PDF (quand une poutre convient)\n"
    "\n"
    "Code de sortie : 0 quand le calcul a eu lieu (poutre trouvée ou non), 2 quand une donnée\n"
    "l'arrête, 3 pour une erreur du catalogue.");

// A text the window would hide becomes JSON null rather than being left out, so "solution" always
// carries the same keys. Only the three hat-steel and floor-propping texts pass through here.
QJsonValue texteAffiche(bool montre, const QString &texte)
{
    return montre ? QJsonValue(texte) : QJsonValue(QJsonValue::Null);
}

// One value of a list such as "5.00,260,100,250" into its field, then the
// field is left as the user would leave it. False when its rule refuses the value.
bool saisir(EtudePI &etude, EtudePI::Champ champ, const QString &texte)
{
    // The text is trimmed because it comes from a comma split, so "5.00, 260" still gives "260".
    // controler then applies the field's rule, as leaving the field would.
    etude.saisir(champ, texte.trimmed());
    return etude.controler(champ);
}

// For example, --retombee 17 gives a message quoting the text, shortened by Abreger, and listing
// every admitted value joined by ", ".
QString refusListe(const QStringList &valeurs, const QString &option, const QString &texte)
{
    return QStringLiteral("La valeur « %1 » de --%2 n'est pas admise (valeurs possibles : %3).")
        .arg(tavo::Abreger(texte), option, valeurs.join(QStringLiteral(", ")));
}

} // namespace

// Both objects are built from the same arguments, so this decision and ExecuterLigneCommande
// always agree on what was asked.
bool LigneCommandeDemandee(const QStringList &arguments)
{
    const tavo::LigneCommande lc(arguments);
    return lc.aide() || lc.calcul();
}

int ExecuterLigneCommande(const QStringList &arguments)
{
    const tavo::LigneCommande lc(arguments);
    // Help wins over everything else: no other option is checked or computed.
    if (lc.aide()) {
        tavo::EcrireSortie(Usage);
        return tavo::SortieOk;
    }

    // What the command line itself can tell before the study is filled.
    QString erreur = lc.verifier({QStringLiteral("portee"), QStringLiteral("plancher"), QStringLiteral("epaisseur"),
                                  QStringLiteral("gauche"), QStringLiteral("droite"), QStringLiteral("lineaire"),
                                  QStringLiteral("retombee"), QStringLiteral("largeur")});
    int plancher = PlancherNonChoisi;
    // The admitted texts are listed in floor order, 0 to 5; plancher keeps PlancherNonChoisi when
    // the option is absent or refused.
    if (erreur.isEmpty() && lc.present(QStringLiteral("plancher")))
        lc.choix(QStringLiteral("plancher"),
                 {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                  QStringLiteral("4"), QStringLiteral("5")},
                 plancher, &erreur);
    // The study takes only one imposed dimension at a time, so asking for both is refused here
    // rather than letting one replace the other.
    if (erreur.isEmpty() && lc.present(QStringLiteral("retombee")) && lc.present(QStringLiteral("largeur")))
        erreur = QStringLiteral("Une seule dimension peut être imposée : --retombee ou --largeur.");
    // A span of 0 is no beam; the thickness edit writes its value back with a
    // thousands blank it cannot read again from 1 000 cm on.
    if (erreur.isEmpty())
        erreur = lc.horsBornes(QStringLiteral("portee"),
                               tavo::Bornes::Positif(tavo::LongueurSaisieMaxi, QStringLiteral("m")));
    if (erreur.isEmpty())
        erreur = lc.horsBornes(QStringLiteral("epaisseur"), tavo::Bornes::Entre(0.0, 999.9, QStringLiteral("cm")));
    QStringList gauche, droite, lineaire;
    // Skipped once a fault is known or when the option is absent. Because the split is on commas,
    // a decimal comma breaks the count: "5,50,260,100,250" gives five values for --gauche and is
    // refused.
    auto liste = [&](const QString &nom, int combien, const QString &forme, QStringList &valeurs) {
        if (!erreur.isEmpty() || !lc.present(nom))
            return;
        valeurs = lc.valeur(nom).value_or(QString()).split(QLatin1Char(','));
        if (valeurs.size() != combien)
            erreur = QStringLiteral("--%1 attend %2 valeurs séparées par des virgules : %3.")
                         .arg(nom)
                         .arg(combien)
                         .arg(forme);
    };
    liste(QStringLiteral("gauche"), 4, QStringLiteral("L,PP,G,Q"), gauche);
    liste(QStringLiteral("droite"), 4, QStringLiteral("L,PP,G,Q"), droite);
    liste(QStringLiteral("lineaire"), 2, QStringLiteral("G,Q"), lineaire);
    // Each number of the lists within what a floor or a beam can carry.
    const tavo::Bornes longueur = tavo::Bornes::Entre(0.0, tavo::LongueurSaisieMaxi, QStringLiteral("m"));
    const tavo::Bornes charge = tavo::Bornes::Entre(0.0, tavo::ChargeSurfaciqueMaxi, QStringLiteral("daN/m²"));
    const tavo::Bornes lineique = tavo::Bornes::Entre(0.0, tavo::ChargeLineiqueMaxi, QStringLiteral("daN/ml"));
    // erreur is passed in and reassigned by each call, so the checks run in order gauche, droite,
    // lineaire, each one receiving the fault found so far.
    for (const QString &cote : {QStringLiteral("gauche"), QStringLiteral("droite")})
        erreur = tavo::PremiereFaute(erreur, lc, cote,
                                     {{QStringLiteral("L"), longueur},
                                      {QStringLiteral("PP"), charge},
                                      {QStringLiteral("G"), charge},
                                      {QStringLiteral("Q"), charge}});
    erreur = tavo::PremiereFaute(erreur, lc, QStringLiteral("lineaire"),
                                 {{QStringLiteral("G"), lineique}, {QStringLiteral("Q"), lineique}});
    // With floors 0 to 4, only a linear load is refused. Floor 5, or no --plancher at all, is
    // accepted.
    if (erreur.isEmpty() && plancher != PlancherNonChoisi && plancher != SansPlancher && gauche.isEmpty()
        && droite.isEmpty() && !lineaire.isEmpty())
        erreur = QStringLiteral("Sans plancher à gauche ni à droite, seul --plancher 5 (Pas de planchers associés) "
                                "est possible avec la charge linéaire.");
    // A thickness only has a meaning for an associated floor, so it is refused together with
    // --plancher 5.
    if (erreur.isEmpty() && plancher == SansPlancher && lc.present(QStringLiteral("epaisseur")))
        erreur = QStringLiteral("--epaisseur ne s'emploie pas sans plancher associé (--plancher 5).");
    // Every refusal up to here happens before the catalogue is connected or a study is built.
    if (!erreur.isEmpty())
        return tavo::RefuserLigneCommande(lc, erreur);

    // Created before the study, so that the messages raised while typing and calculating are
    // collected and then returned in order by textes().
    tavo::EnregistreurMessages messages;
    // What the main window's creation does: the update level, the catalogue.
    tavo::DescriptionOutil outil;
    outil.valeurNiveau = tavo::ValNiveauSommier;
    outil.niveau = tavo::NiveauMiseAJour;
    // The same start-up as the window, done before the study is built and before calculer searches
    // the catalogue.
    tavo::DemarrerFenetrePrincipale(outil);
    tavo::Catalogue::ConnecterCatalogue();
    EtudePI etude;

    // From here on the study does the window's work: the elements are clicked
    // on the drawing, the values typed and each field left, as a user would.
    bool saisieRefusee = false;
    // Clicks the floor on the drawing, then enters L, PP, G and Q in that order. The && chain
    // stops at the first value its rule refuses, and that refusal skips every later step.
    auto plancherDessine = [&](ElementPI e, const QStringList &v, EtudePI::Champ L, EtudePI::Champ PP, EtudePI::Champ G,
                               EtudePI::Champ Q) {
        if (saisieRefusee || v.isEmpty())
            return;
        etude.cliquerElement(e);
        saisieRefusee
            = !(saisir(etude, L, v[0]) && saisir(etude, PP, v[1]) && saisir(etude, G, v[2]) && saisir(etude, Q, v[3]));
    };
    plancherDessine(ElementPI::PlancherGauche, gauche, EtudePI::EL1, EtudePI::EPP1, EtudePI::EG1, EtudePI::EQ1);
    plancherDessine(ElementPI::PlancherDroite, droite, EtudePI::EL2, EtudePI::EPP2, EtudePI::EG2, EtudePI::EQ2);
    // The linear load is entered after both floors, in the same order as the options are listed.
    if (!saisieRefusee && !lineaire.isEmpty()) {
        etude.cliquerElement(ElementPI::ChargeLineaire);
        // An empty G of the linear load is only a remark: its rule lets the user go on.
        saisieRefusee = !(saisir(etude, EtudePI::EG3, lineaire[0]) && saisir(etude, EtudePI::EQ3, lineaire[1]));
    }
    // When the click is taken, any previous result is cleared and the option entered again. A
    // choice the study refuses is not counted as a refused input.
    if (!saisieRefusee && plancher != PlancherNonChoisi) {
        // The option receives the focus, then the click (a disabled option takes none).
        etude.entrerPlancher(plancher);
        if (etude.choisirPlancher(plancher)) {
            etude.effacerResultat();
            etude.entrerPlancher(plancher);
        }
    }
    // The thickness comes after the floor kind and the span comes last. When --portee is absent,
    // the span field receives an empty text and its own rule decides.
    if (!saisieRefusee && lc.present(QStringLiteral("epaisseur")))
        saisieRefusee
            = !saisir(etude, EtudePI::EEpPlancher, lc.valeur(QStringLiteral("epaisseur")).value_or(QString()));
    if (!saisieRefusee)
        saisieRefusee = !saisir(etude, EtudePI::EPortee, lc.valeur(QStringLiteral("portee")).value_or(QString()));
    if (!saisieRefusee && lc.present(QStringLiteral("retombee"))) {
        // The dimension is imposed first and its value chosen next. A value outside the
        // catalogue's list ends the run with null "solution" and "valeurs" and the messages
        // gathered so far.
        etude.imposer(DimensionImposee::Retombee);
        const QString v = lc.valeur(QStringLiteral("retombee")).value_or(QString());
        if (!etude.choisirRetombee(v))
            return tavo::RefuserLigneCommande(lc, refusListe(EtudePI::ValeursRetombee(), QStringLiteral("retombee"), v),
                                              {QStringLiteral("solution"), QStringLiteral("valeurs")},
                                              messages.textes());
    } else if (!saisieRefusee && lc.present(QStringLiteral("largeur"))) {
        etude.imposer(DimensionImposee::Largeur);
        const QString v = lc.valeur(QStringLiteral("largeur")).value_or(QString());
        if (!etude.choisirLargeur(v))
            return tavo::RefuserLigneCommande(lc, refusListe(EtudePI::ValeursLargeur(), QStringLiteral("largeur"), v),
                                              {QStringLiteral("solution"), QStringLiteral("valeurs")},
                                              messages.textes());
    }
    // Runs only when every input was accepted, and it can still set entreeRefusee or erreurBase on
    // its own.
    if (!saisieRefusee)
        etude.calculer();

    // Both conditions are needed because resultat() could still be left over from an earlier state
    // if an input was refused.
    const bool trouvee = !saisieRefusee && etude.resultat();
    const CalculPI &c = etude.calcul();
    const bool chapeaux = etude.chapeauxMontres();

    tavo::FinLigneCommande fin;
    // A catalogue error wins over a refused input, so a run that hits both ends with the
    // catalogue's exit code.
    fin.issue = etude.erreurBase()                 ? tavo::IssueCalcul::ErreurBase
        : (saisieRefusee || etude.entreeRefusee()) ? tavo::IssueCalcul::EntreeRefusee
                                                   : tavo::IssueCalcul::Faite;
    fin.messages = messages.textes();
    // Plain text: every message in order, the one that stops the calculation too.
    fin.messagesTexte = fin.messages;
    QJsonObject &sortie = fin.resultat;
    if (trouvee) {
        QJsonObject solution;
        // These are the dimensions of the catalogue row chosen by the search, as calcul() holds
        // them after a successful search.
        solution.insert(QStringLiteral("NbFils"), c.NbFils);
        solution.insert(QStringLiteral("HA"), tavo::NombreJson(c.HA));
        solution.insert(QStringLiteral("HF"), tavo::NombreJson(c.HF));
        solution.insert(QStringLiteral("HP"), tavo::NombreJson(c.HP));
        solution.insert(QStringLiteral("BP"), tavo::NombreJson(c.BP));
        solution.insert(QStringLiteral("designation"), etude.designation());
        solution.insert(QStringLiteral("LbGtotal"), etude.texteGtotal());
        solution.insert(QStringLiteral("LbQtotal"), etude.texteQtotal());
        solution.insert(QStringLiteral("LbEtaiPoutre"), etude.etaiementPoutre());
        // The beam propping and designation are always written, while chapeauxMontres decides the
        // floor propping and both hat-steel texts, as the window shows them.
        solution.insert(QStringLiteral("LbEtaiPlancher"), texteAffiche(chapeaux, etude.etaiementPlancher()));
        solution.insert(QStringLiteral("Label36"), texteAffiche(chapeaux, etude.texteAcierRive()));
        solution.insert(QStringLiteral("Label37"), texteAffiche(chapeaux, etude.texteAcierContinuite()));
        sortie.insert(QStringLiteral("solution"), solution);

        // Mser and R are only reported for floor kinds whose section SectionRectangulaire accepts;
        // for the others they are written as null.
        const bool service = SectionRectangulaire(c.typePlancher);
        auto nombreOuNul
            = [](bool present, double v) { return present ? tavo::NombreJson(v) : QJsonValue(QJsonValue::Null); };
        QJsonObject valeurs;
        valeurs.insert(QStringLiteral("G"), tavo::NombreJson(c.G));
        valeurs.insert(QStringLiteral("Q"), tavo::NombreJson(c.Q));
        valeurs.insert(QStringLiteral("L1"), tavo::NombreJson(c.L1));
        valeurs.insert(QStringLiteral("L2"), tavo::NombreJson(c.L2));
        valeurs.insert(QStringLiteral("e"), tavo::NombreJson(c.e));
        valeurs.insert(QStringLiteral("t"), tavo::NombreJson(c.t));
        valeurs.insert(QStringLiteral("beff"), tavo::NombreJson(c.beff));
        valeurs.insert(QStringLiteral("M"), tavo::NombreJson(c.M));
        valeurs.insert(QStringLiteral("F"), tavo::NombreJson(c.F));
        valeurs.insert(QStringLiteral("Mr"), tavo::NombreJson(c.Mr));
        valeurs.insert(QStringLiteral("Vr"), tavo::NombreJson(c.Vr));
        valeurs.insert(QStringLiteral("V"), tavo::NombreJson(c.V));
        valeurs.insert(QStringLiteral("Mser"), nombreOuNul(service, c.Mser));
        valeurs.insert(QStringLiteral("R"), nombreOuNul(service, c.R));
        valeurs.insert(QStringLiteral("As_rive"), tavo::NombreJson(c.AsRive));
        valeurs.insert(QStringLiteral("l_rive"), tavo::NombreJson(c.lRive));
        valeurs.insert(QStringLiteral("As_cont"), tavo::NombreJson(c.AsCont));
        valeurs.insert(QStringLiteral("l_cont"), tavo::NombreJson(c.lCont));
        sortie.insert(QStringLiteral("valeurs"), valeurs);
    } else {
        // Without a beam, both keys are present with null values, so a reader can rely on the
        // keys.
        sortie.insert(QStringLiteral("solution"), QJsonValue(QJsonValue::Null));
        sortie.insert(QStringLiteral("valeurs"), QJsonValue(QJsonValue::Null));
    }

    // Plain text: the result as the window shows it, after the messages.
    if (trouvee) {
        // For example, the permanent loads line reads the label, the value of texteGtotal() and
        // the linear load unit, separated by single blanks.
        auto charge = [](const QString &libelle, const QString &valeur) {
            return libelle + QLatin1Char(' ') + valeur + QLatin1Char(' ') + EtudePI::UniteChargeLineaire();
        };
        fin.lignes << charge(EtudePI::TexteChargesPermanentes(), etude.texteGtotal())
                   << charge(EtudePI::TexteChargesExploitation(), etude.texteQtotal()) << etude.designation()
                   << etude.etaiementPoutre();
        if (chapeaux)
            fin.lignes << etude.etaiementPlancher() << EtudePI::TexteRive() + QLatin1Char(' ') + etude.texteAcierRive()
                       << EtudePI::TexteContinuite() + QLatin1Char(' ') + etude.texteAcierContinuite();
    }
    // With no beam there is no page to print, and the sansPdf text is what --pdf then reports.
    fin.imprimable = trouvee;
    fin.sansPdf = QStringLiteral("Aucune poutre ne convient : le fichier PDF n'est pas écrit.");
    // The lambda captures the study by reference, which is valid because TerminerLigneCommande
    // calls it before this function returns. The print page is built only when a file is actually
    // written.
    fin.ecrirePdf = [&](const QString &fichier, QString *raison) {
        TFEditionPI edition;
        return edition.EcrirePdf(etude, fichier, raison);
    };
    return tavo::TerminerLigneCommande(lc, fin);
}
