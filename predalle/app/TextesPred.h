#pragma once
// The French texts of Predalle (screen, messages, printed sheet) and the
// builders of the four result lines, shared by the window, the sheet and the
// command line so that all three say the same words.

#include <QString>

namespace tavo::predalle::TextesPred {

inline const QString TitreProgramme = QStringLiteral("Prédalle VF");
inline const QString TitreFiche = QStringLiteral("Prédimensionnement Prédalles");

// Inputs.
inline const QString LibellePortee = QStringLiteral("Portée entre appuis :");
inline const QString LibelleCharge = QStringLiteral("Charges permanentes (G) : ");
inline const QString LibelleSurcharge = QStringLiteral("Charges d'exploitation (Q) :");
inline const QString LibelleEpaisseur = QStringLiteral("Epaisseur de plancher souhaitée ");
inline const QString UnitePortee = QStringLiteral("m");
inline const QString UniteCharge = QStringLiteral("daN/m²");
inline const QString UniteEpaisseur = QStringLiteral(" cm");
inline const QString LibelleContinuite = QStringLiteral("Continuité :");
// Continuity words: captions of the options and words of the printed sheet.
inline const QString ContinuiteNon = QStringLiteral("Non");
inline const QString ContinuiteUnCote = QStringLiteral("D'un coté");
inline const QString ContinuiteDeuxCotes = QStringLiteral("Des 2 cotés");

// Commands.
inline const QString Calculer = QStringLiteral("Calculer");
inline const QString Imprimer = QStringLiteral("Imprimer");
inline const QString Fermer = QStringLiteral("Fermer");
inline const QString Aide = QStringLiteral("Aide");
inline const QString Hypotheses = QStringLiteral("Hypotheses");
inline const QString Quitter = QStringLiteral("Quitter");
inline const QString BulleCalculer = QStringLiteral("Calcule le prédimensionnement");
inline const QString BulleImprimer = QStringLiteral("Imprime le résultat");
inline const QString BulleFermer = QStringLiteral("Ferme la fiche");

inline const QString CommentaireEcran
    = QStringLiteral("Ce prédimensionnement, peut dans certains cas, être optimisé par notre bureau d'études.");

// Messages.
inline const QString PorteeTropGrande = QStringLiteral("Pour une portée supérieure à %s mètres, ");
inline const QString ContacterBureau = QStringLiteral("veuillez contacter notre bureau d'études.");
inline const QString EpaisseurHorsBornes
    = QStringLiteral("Cette épaisseur doit être un nombre compris entre 12 et 35 cm.");
inline const QString PorteeManquante = QStringLiteral("Vous devez entrer une valeurs de portée");
inline const QString SurchargeManquante = QStringLiteral("Vous devez entrer une valeurs de Surcharge");
inline const QString AucuneSolution = QStringLiteral(
    "Aucune solution n'est possible avec ces hypothèses. Modifiez les ou contactez notre bureau d'études");
inline const QString CasDeCharge = QStringLiteral("Pour ce cas de charge, veuillez consulter notre bureau d'études.");
inline const QString MessageConversion = QStringLiteral("« %1 » n'est pas une valeur numérique correcte.");

// Result lines of the screen, repeated word for word on the printed sheet.
QString TexteEpaisseur(double h);
QString TexteEpaisseurTotale(double h);
QString TextePoids(double poids);
QString TexteFiles(int nombre);
// Continuity word for 0, 1, 2; empty for any other value.
QString TexteContinuite(int continuite);

} // namespace tavo::predalle::TextesPred
