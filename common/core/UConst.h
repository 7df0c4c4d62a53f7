#pragma once
// Constants shared by every program of the suite.

#include <QString>

#include "VersionSuite.h"

namespace tavo {

// Update level written by each tool at start (Portane keeps its older level).
inline constexpr int NiveauMiseAJour = 400;
inline constexpr int NiveauMiseAJourPortane = 200;

// NumeroVersion, the version shown to the user in titles and in the palette,
// comes from the build (VersionSuite.h).

// Settings store keys. Every program of the suite shares the first one; Portane
// alone keeps the older layout under the second.
inline const QString CleNative = QStringLiteral("SOFTWARE\\TAVO Vordane Frères\\Les OUTILS TAVO");
inline const QString CleWow64 = QStringLiteral("SOFTWARE\\Wow6432Node\\TAVO Vordane Frères\\Les OUTILS TAVO");
inline const QString SousCleOutils = QStringLiteral("App Paths");
inline const QString ClePortane = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths");
inline const QString SousClePortane = QStringLiteral("TAVO_BETON_OUTILS");

// Path values written by each tool (or by the installation for Sommier).
inline const QString ValCheminPoutrelle = QStringLiteral("CheminPoutrelle");
inline const QString ValCheminDevis = QStringLiteral("CheminDevis");
inline const QString ValCheminPS = QStringLiteral("CheminPS");
inline const QString ValCheminPI = QStringLiteral("CheminPI");
inline const QString ValCheminDalle = QStringLiteral("CheminDalle");
inline const QString ValCheminPredalle = QStringLiteral("CheminPredalle");
inline const QString ValCheminOutils = QStringLiteral("CheminOutils");
inline const QString ValCheminPortane = QStringLiteral("CheminPortane");

// Update level values.
inline const QString ValNiveauJFL = QStringLiteral("PlancherPoutrelle");
inline const QString ValNiveauChiffrage = QStringLiteral("Chiffrage");
inline const QString ValNiveauPS = QStringLiteral("PoutreStock");
inline const QString ValNiveauSommier = QStringLiteral("Sommier");
inline const QString ValNiveauDalle = QStringLiteral("Dalle");
inline const QString ValNiveauPredalle = QStringLiteral("Predalle");
inline const QString ValNiveauPortane = QStringLiteral("Portane");
inline const QString ValNiveauOutils = QStringLiteral("Outils");

// The catalogue database every tool opens by name.
inline const QString AliasCatalogue = QStringLiteral("DataOutils");

// Help file name, beside each executable (our help is a folder of pages).
inline const QString FichierAide = QStringLiteral("OUTILS TAVO.HLP");

// Red warning shown on arrival in the calculation tools.
inline const QString TexteAvertissement = QStringLiteral("Veuillez consulter les hypothèses de calcul");

inline const QString MessageErreurMiseAJour = QStringLiteral("Erreur lors de la mise à jour du programme");

} // namespace tavo
