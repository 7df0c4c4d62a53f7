#pragma once
// The start of every program of the suite, from main() to the command line or
// the window: display, application, settings root, then one of the two.

#include <QApplication>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavo {

struct DescriptionProgramme {
    QString nom;        // the application's name ("Dalles Alvéolées")
    QString nomAffiche; // the name the desktop shows, when it differs (empty: none)
    // Arguments that ask for the command line besides --calcul and --help
    // (they need no display either): Chiffrage's --devis.
    QStringList optionsSansAffichage;
    // Any argument at all asks for the command line (the palette takes none).
    bool argumentsSansAffichage = false;
    // Exit status when a window is asked for and there is no display.
    int sortieSansAffichage = 1;
    // True when the arguments (without the program's name) ask for the command
    // line; none: --calcul or --help.
    std::function<bool(const QStringList &)> ligneCommandeDemandee;
    // Runs the command line, no window ever created; returns the exit status.
    std::function<int(const QStringList &)> ligneCommande;
    // Creates and shows the main window, then runs the events; returns the
    // exit status.
    std::function<int()> fenetre;
};

// The whole program: prepares the display (offscreen for a command line, a
// clear message without one), creates the application with its name, numbers
// of the C library with a point (the user's separator comes from Qt's locale),
// chooses the settings root (a failure ends with its message and status 1),
// then runs the command line, or installs the message boxes and Qt's French
// texts and opens the window.
int DemarrerProgramme(int argc, char **argv, const DescriptionProgramme &programme);

// The usual window of a tool: created, shown, events run.
template <class Fenetre>
int OuvrirFenetre()
{
    Fenetre fenetre;
    fenetre.show();
    return QApplication::exec();
}

} // namespace tavo
