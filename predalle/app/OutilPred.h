#pragma once
// What the Predalle program needs beside its study: its start-up (shared by
// the window and the command line) and its pictures (shown by the window and
// printed on the sheet).

#include "Interface.h"

#include <QPixmap>
#include <QSize>
#include <QString>

namespace tavo::predalle::TextesPred {

// Start-up of the program: path "CheminPredalle" recorded, update level
// "Predalle" checked (a newer installation's level stops the program).
tavo::DescriptionOutil Demarrage();

// Pictures beside the program, made at build time from the source drawings:
// the floor section of this tool and the maker's logo.
inline const QString ImagePlancher = QStringLiteral("Predalle.png");
inline const QString ImageLogo = QStringLiteral("Logo.png");
// Full file name of a picture of the "Images" folder beside the executable.
QString CheminImage(const QString &nom);
// The picture scaled to fit the size given (empty when the file is missing).
QPixmap Image(const QString &nom, const QSize &taille, double ratio = 1.0);

} // namespace tavo::predalle::TextesPred
