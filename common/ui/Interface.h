#pragma once
// Graphical side of the foundation: message boxes, help, web addresses, the
// warning shown on arrival, and the start-up of a main window.

#include <QString>
#include <QUrl>
#include <functional>

class QLabel;
class QWidget;
class QApplication;

namespace tavo {

// Installs the message seam's display as real modal boxes (French buttons).
void InstallerMessagesGraphiques();

// Opening of a web address or a local page with the user's handler. Tests
// install their own opener to read what would be opened.
using OuvreurAdresse = std::function<bool(const QUrl &)>;
OuvreurAdresse InstallerOuvreurAdresse(OuvreurAdresse o);
bool OuvrirAdresse(const QUrl &url);

// Help: the help "file" names a folder of HTML pages beside the executable,
// one page per topic number ("aide/7.html"). AfficherAide sets the program's
// help file to the name given and opens the topic; a missing topic gives a
// clear message.
void DefinirFichierAide(const QString &fichier);
QString FichierAideCourant();
// Page of a topic for a help file name ("…/OUTILS TAVO.HLP" -> "…/aide/7.html").
QString PageAide(const QString &fichierAide, int sujet);
bool AfficherAide(const QString &fichierAide, int sujet);

// The red bold warning "Veuillez consulter les hypothèses de calcul": a timer of
// 10 s, stopped at creation, starts each time the window becomes active; when it
// fires it stops and hides the label for good.
void InstallerAvertissement(QWidget *fenetre, QLabel *label, int delaiMs = 10000);
// Makes a label look like the warning (red, bold, the text).
void PreparerLabelAvertissement(QLabel *label);

// Keys of a main window, seen before its controls: Esc closes the window (which
// ends the program), F1 opens the tool's help topic (sujetAide <= 0: no help).
void InstallerTouchesPrincipales(QWidget *fenetre, int sujetAide);

// Start of a tool's main window: path recorded when missing (never
// overwritten), update level checked and written, help file set.
struct DescriptionOutil {
    QString valeurChemin;  // e.g. "CheminPoutrelle"; empty: the tool does not record its path
    QString valeurNiveau;  // e.g. "PlancherPoutrelle"
    int niveau = 400;
    bool quitterAuDessus = false; // a newer installation's level makes the program quit
    std::function<bool()> mettreAJour; // the update step; none: does nothing and succeeds
};
enum class ResultatDemarrage { Continuer, Quitter };
ResultatDemarrage DemarrerFenetrePrincipale(const DescriptionOutil &outil);

// Before the QApplication exists: a calculation run from the command line (or
// --help) needs no display and uses the offscreen platform; a window without a
// display is refused with a clear message. False when the program must stop
// (the message is already printed).
bool PreparerAffichage(int argc, char **argv);

} // namespace tavo
