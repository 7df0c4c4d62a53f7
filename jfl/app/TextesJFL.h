/*
 * Holds the program's French wording as inline const QString and QStringList constants, so every
 * file that includes the header shares one object per text instead of a copy of its own. RemplirS
 * is the only function: it fills the "%S" slots of the Remplacement and Commande messages with
 * values in order. Familles() in RequetesJFL.cpp gathers the family captions and page headings per
 * family. The first item of each impose list is Aucun, and SeparerEntrevous takes its material
 * words from the Mot constants.
 */
#pragma once
// The French texts of jfl (screen, messages, printed page), shared by the
// window, the printed page and the command line so that all three say the same
// words.

#include <QString>
#include <QStringList>

namespace tavo::jfl::TextesJFL {

// main passes TitreProgramme to the start-up code as the programme's name; TitreFenetre is a
// separate, longer title.
inline const QString TitreProgramme = QStringLiteral("Planchers Poutrelles Hourdis");
inline const QString TitreFenetre = QStringLiteral("Prédimensionnement Plancher Poutrelles Hourdis");

// Commands and hints.
inline const QString Aide = QStringLiteral("Aide");
inline const QString Hypotheses = QStringLiteral("Hypotheses");
inline const QString Imprimer = QStringLiteral("Imprimer");
inline const QString BulleImprimer = QStringLiteral("Imprime le résultat");
// This text shares its name with the class tavo::jfl::StockPoutrelles of RequetesJFL.h; the nested
// namespace TextesJFL keeps the two apart, so code in tavo::jfl must qualify it as
// TextesJFL::StockPoutrelles.
inline const QString StockPoutrelles = QStringLiteral("Stock Poutrelles");
inline const QString BulleStock = QStringLiteral("Voir les paramètres");
inline const QString Fermer = QStringLiteral("Fermer");
inline const QString BulleFermer = QStringLiteral("Ferme la fiche");
inline const QString CalculSurStock = QStringLiteral("Calcul sur stock");
// BulleSurStock1 and BulleHorsStock1 are both first halves of a sentence, and each reads on into
// BulleStock2; changing BulleStock2 changes both hints.
inline const QString BulleSurStock1 = QStringLiteral("Calcule le prédimensionnement en tenant compte");
inline const QString BulleHorsStock1 = QStringLiteral("Calcule le prédimensionnement sans tenir compte");
inline const QString BulleStock2 = QStringLiteral("des longueurs disponibles dans votre stock");
inline const QString CalculHorsStock = QStringLiteral("Calcul hors stock");
inline const QString MenuCalculer = QStringLiteral("Calculer");
inline const QString MenuQuitter = QStringLiteral("Quitter");

// Inputs.
inline const QString LibellePortee = QStringLiteral("Portée entre appuis  = ");
inline const QString LibelleCharge = QStringLiteral("Charges permanentes  G =  ");
inline const QString LibelleSurcharge = QStringLiteral("Charges d'exploitation Q =");
inline const QString LibelleLargeur = QStringLiteral("Largeur entrevous :");
inline const QString UnitePortee = QStringLiteral("m");
inline const QString UniteCharge = QStringLiteral("daN/m²");
inline const QString UniteLargeur = QStringLiteral("cm (entre talons de poutrelles)");

// Option groups.
inline const QString GroupeEntrevous = QStringLiteral("Entrevous");
// Familles() copies these captions into DescriptionFamille::libelle, one per Famille value, in the
// enum's order (AvecTable, SansTable, TCI, Polystyrene, Acoustique).
inline const QString FamilleAvecTable = QStringLiteral("Béton avec table de compression");
inline const QString FamilleSansTable = QStringLiteral("Béton à table de compression partielle");
inline const QString FamilleTCI = QStringLiteral("Béton avec table de compression incorporée (TCI)");
inline const QString FamillePolystyrene = QStringLiteral("Polystyrène avec table de compression");
inline const QString FamilleAcoustique = QStringLiteral("Plancher acoustique");
inline const QString GroupeEtaiement = QStringLiteral("Etaiement");
inline const QString Oui = QStringLiteral("Oui");
inline const QString Non = QStringLiteral("Non");
inline const QString GroupePoutrelle = QStringLiteral("Type de poutrelle");
inline const QString Simple = QStringLiteral("Simple");
inline const QString Jumelee = QStringLiteral("Jumelée");
inline const QString GroupeContinuite = QStringLiteral("Continuité");
inline const QString PasDeContinuite = QStringLiteral("Pas de continuité");
inline const QString DUnCote = QStringLiteral("D'un coté");
inline const QString DesDeuxCote = QStringLiteral("Des 2 coté");
inline const QString GroupePosition = QStringLiteral("Position");
inline const QString PlancherHautEtage = QStringLiteral("Plancher haut d'étage");
inline const QString VideSanitaire = QStringLiteral("Vide sanitaire");
inline const QString ImposerMontage = QStringLiteral("Imposer un montage");
inline const QString ConserverMontage = QStringLiteral("Conserver le montage du dernier plancher");
// RequeteListeMontages puts this text first in every impose list. It holds no "+", so
// LireItemMontage given it finds an empty topping, which toInt rejects, and returns false with the
// "not a whole topping" message.
inline const QString Aucun = QStringLiteral("Aucun");

// Joist words, following the joist choice.
inline const QString MotSimple = QStringLiteral("simple");
inline const QString MotJumelee = QStringLiteral("jumelée");

// Result.
inline const QString TitreResultat = QStringLiteral("Section d'acier en chapeau sur appuis (par nervure) :");
inline const QString CommentaireEcran
    = QStringLiteral("Ce prédimensionnement, peut dans certains cas, être optimisé par notre bureau d'études.");
// SeparerEntrevous looks for MotBeton, MotPolyst and MotTCI in that order and removes each one it
// finds. For Polyst it shows MotPolystyrene instead of the text found: "Polyst12" gives material
// "Polystyrene" and rest "12", and "Béton16" gives "Béton" and "16". If two words occur, the later
// one in the list sets the material.
inline const QString MotBeton = QStringLiteral("Béton");
inline const QString MotPolyst = QStringLiteral("Polyst");
// MotPolystyrene is only ever written as the material. It is never searched for, so a designation
// spelt out in full still matches through its "Polyst" prefix, and its "ystyrene" remains in the
// rest.
inline const QString MotPolystyrene = QStringLiteral("Polystyrene");
inline const QString MotTCI = QStringLiteral("TCI");
inline const QString LignePoutrelle = QStringLiteral("Poutrelle ");
inline const QString SuffixeSimple = QStringLiteral(" simple");
inline const QString SuffixeJumelee = QStringLiteral(" jumelée");
inline const QString LigneEntrevous = QStringLiteral("Entrevous ");
inline const QString De = QStringLiteral(" de ");
inline const QString Cm = QStringLiteral("cm");
inline const QString LigneTable = QStringLiteral("Table de compression de ");
inline const QString EspaceCm = QStringLiteral(" cm");
inline const QString LignePoids = QStringLiteral("Poids propre du plancher fini : ");
inline const QString FinPoids = QStringLiteral(" daN/m2");
inline const QString MasquePoids = QStringLiteral("# ##0");
inline const QString MasquePortee = QStringLiteral("#####0.00");
inline const QString ConserverDebut = QStringLiteral("Entrevous de ");
inline const QString ConserverMilieu = QStringLiteral(", table de compression  de ");
inline const QString Plus = QStringLiteral(" + ");
inline const QString SansEtai = QStringLiteral("montage sans étai");
inline const QString UneFile = QStringLiteral("1 File d'étaiement");
inline const QString DeuxFiles = QStringLiteral("2 Files d'étaiement");

// Messages.
inline const QString PorteeHorsBornes = QStringLiteral("Vous devez entrer une valeurs de portée entre 0.50 et 8.00 m");
inline const QString PorteeTropGrande = QStringLiteral("Pour une portée supérieure à %s mètres, ");
inline const QString ContacterBureau = QStringLiteral("veuillez contacter notre bureau d'études.");
inline const QString ChargesTropFortes
    = QStringLiteral("Pour des charges G + Q supérieures à 1 000 daN/m², consultez notre bureau d'études");
inline const QString LargeurHorsBornes = QStringLiteral(
    "La largeur entre talon de l'entrevous doit être comprise entre 40 et 60 cm. Pour des valeurs autres, consultez notre bureau d'étude");
inline const QString AucuneSolution = QStringLiteral(
    "Aucune solution n'est possible avec ces hypothèses. Modifiez les ou contactez notre bureau d'études");
inline const QString CalculAvantImpression = QStringLiteral("Vous devez éffectuer un calcul avant d'imprimer.");
inline const QString LancerHorsStock = QStringLiteral("\"calcul hors stock\"");
// Remplacement1, Remplacement3 and Commande1 each hold four "%S" slots that RemplirS fills in
// order. For example, {"137", "simple", "Béton16", "4"} gives "La poutrelle 137 simple  associée à
// un entrevous Béton16 épaisseur de table 4 cm …". Keep the slot count and order in step with the
// values the callers pass.
inline const QString Remplacement1 = QStringLiteral(
    "La poutrelle %S %S  associée à un entrevous %S épaisseur de table %S cm serait suffisante dans ce cas de charge.");
// Remplacement2 and Commande2 end on "lancer ", which reads on into the quoted LancerHorsStock and
// then FinLancer.
inline const QString Remplacement2
    = QStringLiteral("Mais elle n'existe pas dans votre stock. Pour le détail de ce montage, lancer ");
inline const QString Remplacement3 = QStringLiteral(
    "Vous pouvez la commander ou bien la remplacer par la %S %S associée à un entrevous %S épaisseur de table %S cm de votre stock.");
inline const QString Commande1 = QStringLiteral(
    "La poutrelle %S %S associée à un entrevous %S épaisseur de table %S cm serait suffisante dans ce cas de charge.");
inline const QString Commande2 = QStringLiteral(
    "Mais elle n'existe pas dans votre stock, vous pouvez la commander. Pour le détail de ce montage, lancer ");
inline const QString FinLancer = QStringLiteral(" .");

// Printed page.
inline const QString EtatPortee = QStringLiteral("Portées entre appuis :");
inline const QString EtatCharge = QStringLiteral("Surcharges permanentes :");
inline const QString EtatSurcharge = QStringLiteral("Surcharges libres :");
inline const QString EtatLargeur = QStringLiteral("Largeur entrevous :");
inline const QString EtatEtaiement = QStringLiteral("Etaiement :");
inline const QString EtatContinuite = QStringLiteral("Continuité :");
inline const QString EtatUniteCharge = QStringLiteral("daN/m2");
inline const QString EtatUniteLargeur = QStringLiteral("cm entre talons de poutrelles");
inline const QString EtatRevetement = QStringLiteral("Type de revêtement fragile");
inline const QString EtatContinuiteNon = QStringLiteral("Non");
inline const QString EtatContinuiteUnCote = QStringLiteral("D'un coté");
inline const QString EtatContinuiteDeuxCotes = QStringLiteral("Des 2 cotés");
inline const QString EtatPoutrelleSimple = QStringLiteral("Poutrelle Simple");
inline const QString EtatPoutrelleJumelee = QStringLiteral("Poutrelle Jumelée");
inline const QString EtatChantier50 = QStringLiteral("(charge de chantier de 50 daN/ml de poutrelle)");
inline const QString EtatChantier30 = QStringLiteral("(charge de chantier de 30 daN/ml de poutrelle)");
inline const QString EtatEpaisseurImposee = QStringLiteral("Epaisseur de plancher imposée à");
inline const QString EtatMontagePropose = QStringLiteral("Montage proposé :");
// Familles() copies these headings into DescriptionFamille::entete, in the same family order as
// the captions above.
inline const QString EnteteAvecTable = QStringLiteral("ENTREVOUS BETON AVEC TABLE");
inline const QString EnteteSansTable = QStringLiteral("ENTREVOUS BETON SANS TABLE");
inline const QString EnteteTCI = QStringLiteral("ENTREVOUS BETON TCI");
inline const QString EntetePolystyrene = QStringLiteral("ENTREVOUS POLYSTYRENE AVEC TABLE");
inline const QString EnteteAcoustique = QStringLiteral("ENTREVOUS PLANCHER ACOUSTIQUE");
inline const QString EtatTitreAciers = QStringLiteral("Section d'acier en chapeaux sur appuis (par nervure)");
inline const QString EtatEntraxe = QStringLiteral("Entraxe des poutrelles = ");
inline const QString EtatConseil
    = QStringLiteral("Ce prédimentionnement peut, dans certain cas être optimisé par notre bureau d'études.");
// The hypotheses are kept in reading order, and some sentences run on from one element to the next
// ("… calculée pour" / "des ouvrages …"). Edit neighbouring elements together so that no sentence
// is cut.
inline const QStringList EtatHypotheses = {
    QStringLiteral(
        "Ce logiciel ne peut être utilisé que pour des charges uniformément réparties. La limitation de la flèche est calculée pour"),
    QStringLiteral("des ouvrages supportés de type fragiles."),
    QStringLiteral("Les continuités sont calculées par la méthode forfaitaire avec les hypothèses suivantes : "),
    QStringLiteral("  - Moments sur appuis égal à 50 % du moment isostatique en travée"),
    QStringLiteral("  - Rapport des portées de part et d'autre de l'appuis compris entre 0.80 et 1.25"),
    QStringLiteral("  - Epaisseurs des planchers identiques de part et d'autre de l'appuis"),
    QStringLiteral("  - Surcharge libre inférieure à deux fois le total des surcharges permanentes et du poids propre"),
    QStringLiteral(
        "Les résultats obtenus à l'aide de ce logiciel de PREDIMENSIONNEMENT sont donnés à titre purement indicatif et"),
    QStringLiteral("doivent être confirmés par notre bureau d'études."),
};
inline const QString EtatLegal1 = QStringLiteral(
    "Ce document n'est pas contractuel et ne remplace en aucun cas les documents règlementaires officiels, notices techniques et plans de préconisation de pose de la TAVO. ");
inline const QString EtatLegal2 = QStringLiteral(
    "La TAVO se réserve le droit de modifier sans préavis les caractéristiques techniques de ses produits");
inline const QString EtatBureau = QStringLiteral("Bureau d'études TAVO");
inline const QString EtatTel = QStringLiteral("Tél : ");
inline const QString EtatFax = QStringLiteral("Fax : ");
inline const QString EtatMel = QStringLiteral("Mel : ");

// Pictures of the result, in the Images folder beside the executable.
inline const QString ImageContinuiteSans = QStringLiteral("JFL Continuité sans.jpg");
inline const QString ImageContinuite1 = QStringLiteral("JFL 1 Continuité.jpg");
inline const QString ImageContinuite2 = QStringLiteral("JFL continuité 2.jpg");
inline const QString ImageLogo = QStringLiteral("Logo.png");

// Replaces each "%S" of a message by the next value, in order.
QString RemplirS(const QString &modele, const QStringList &valeurs);

} // namespace tavo::jfl::TextesJFL
