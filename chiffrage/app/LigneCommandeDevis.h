#pragma once
// Chiffrage without a window: a quote document (JSON) priced as a user would
// enter it in the quote window, optionally stored as a new quote, and a stored
// quote printed in the same form.

#include <QJsonObject>
#include <QString>

#include <functional>
#include <QStringList>

// True when the arguments ask for the command line (help, a calculation, a
// stored quote); the window is then never created.
bool LigneCommandeDemandee(const QStringList &arguments);
namespace tavo::chiffrage {
struct Devis;
struct Tarif;
struct DevisChiffre;
} // namespace tavo::chiffrage

// Writes the customer (or dealer) copy of a priced quote into a PDF file; the
// program with the printed pages installs it (--pdf); enregistre false for a
// document priced and not stored (no quote number printed). False with the
// message on failure.
using EcrivainPdfDevis
    = std::function<bool(const tavo::chiffrage::DevisChiffre &chiffre, const tavo::chiffrage::Tarif &tarif,
                         bool negociant, bool enregistre, const QString &fichier, QString *erreur)>;
void InstallerEcrivainPdfDevis(EcrivainPdfDevis ecrivain);
// Runs it; the exit status of the suite (0, 2 refused input, 3 database error).
int ExecuterLigneCommande(const QStringList &arguments);

namespace tavo::chiffrage {
// A priced quote as the command line writes it ("devis", "travees", "poutres",
// "prelinteaux", "formes", "recapitulatif"); NumeroDevis null unless stocke.
QJsonObject DevisEnJson(const DevisChiffre &chiffre, bool stocke);
} // namespace tavo::chiffrage
