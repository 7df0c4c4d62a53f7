#pragma once
// Graphical side of the foundation: message boxes, help, web addresses, the
// warning shown on arrival, and the start-up of a main window.

#include <QMargins>
#include <QString>
#include <QUrl>
#include <functional>

class QAbstractButton;
class QLabel;
class QWidget;
class QApplication;
class QRect;
class QSize;

namespace tavo {

// Installs the message seam's display as real modal boxes (French buttons),
// and Qt's own texts in French (InstallerTraductionsQt).
void InstallerMessagesGraphiques();

// Qt's own texts (the edit's context menu, the file and print dialogs, the
// print preview) in French, like every other text of the suite, whatever the
// desktop's language. False when the translations are not installed (the
// texts then stay in English). Installed once per program.
bool InstallerTraductionsQt();

// The available area of the screen a window opens on (without the task bars;
// when the desktop tells of none, HauteurBarreTachesHabituelle is kept at the
// bottom for one). Tests impose one (a 1366 x 768 laptop, say) with DefinirZoneEcran; an empty
// rectangle gives the real screen back.
inline constexpr int HauteurBarreTachesHabituelle = 40;
QRect ZoneEcran(const QWidget *fenetre);
void DefinirZoneEcran(const QRect &zone);
// Room taken around a window by the desktop's frame and title bar: a common
// title bar and border (MargesCadreHabituelles), or the real frame when it is
// known and larger.
inline constexpr QMargins MargesCadreHabituelles(8, 38, 8, 8);
QMargins MargesCadreFenetre(const QWidget *fenetre);

// A label whose text comes with a result keeps one size whatever it shows,
// empty, hidden or filled: nothing around it moves when a result appears or
// is cleared. Its height is one line of its font; its width is the room kept
// for the longest text it may show (a minimum above every text's width makes
// the layout's measure of it constant), or more when the layout gives more.
void FigerTailleEtiquette(QLabel *etiquette, const QString &plusLong);
// A window opening: its size brought within the available area (title bar and
// frame included, never below its minimum size) and the window centred in it.
// `voulue` is the size the window would like (its current size when invalid).
void PlacerDansEcran(QWidget *fenetre, const QSize &voulue);
void PlacerDansEcran(QWidget *fenetre);
// Width a window needs for the desktop's title bar to show its title whole:
// the title in the bold title font, with room on both sides for the window's
// icon and its buttons (each as wide as the bar is tall).
int LargeurTitre(const QString &titre);

// Colours of the options of a group: the option in evidence (the selected
// one, or the one under the mouse) on the tooltip background, the others on
// the face colour of the buttons. RetablirOption gives an option its normal
// look back (no background of its own).
void PeindreOption(QAbstractButton *option, bool enEvidence);
void RetablirOption(QAbstractButton *option);
// The option (or tick box) that holds the keyboard focus shows it, however
// the focus came there (Enter moving through the groups, a click, Tab).
void MontrerFocusOptions(QWidget *fenetre);

// Opening of an address: a page of the program's help folder in the program's
// own help window (FenetreAide.h), any other address (a web site, a file)
// with the user's handler. Tests install their own opener to read what would
// be opened.
using OuvreurAdresse = std::function<bool(const QUrl &)>;
OuvreurAdresse InstallerOuvreurAdresse(OuvreurAdresse o);
bool OuvrirAdresse(const QUrl &url);

// Help: the help "file" names a folder of HTML pages beside the executable,
// one page per topic number ("aide/7.html"). AfficherAide sets the program's
// help file to the name given and opens the topic in the help window (through
// OuvrirAdresse); a missing topic gives a clear message.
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
    QString valeurChemin; // e.g. "CheminPoutrelle"; empty: the tool does not record its path
    QString valeurNiveau; // e.g. "PlancherPoutrelle"
    int niveau = 400;
    bool quitterAuDessus = false;      // a newer installation's level makes the program quit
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
