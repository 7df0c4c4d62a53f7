/*
 * Describes the program's start-up for the shared launcher and loads the pictures from the Images
 * folder beside the executable, scaled for the screen's pixel ratio.
 */
#include "OutilPred.h"

#include "UConst.h"

#include <QCoreApplication>

namespace tavo::predalle::TextesPred {

tavo::DescriptionOutil Demarrage()
{
    tavo::DescriptionOutil outil;
    outil.valeurChemin = tavo::ValCheminPredalle;
    outil.valeurNiveau = tavo::ValNiveauPredalle;
    outil.niveau = tavo::NiveauMiseAJour;
    outil.quitterAuDessus = true;
    return outil;
}

QString CheminImage(const QString &nom)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Images/") + nom;
}

// For 150 by 60 at ratio 2 the picture is scaled to fit 300 by 120 and tagged with ratio 2, so it
// draws at 150 by 60 logical pixels; a missing file returns the null pixmap unscaled.
QPixmap Image(const QString &nom, const QSize &taille, double ratio)
{
    QPixmap image(CheminImage(nom));
    if (image.isNull())
        return image;
    image = image.scaled(taille * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(ratio);
    return image;
}

} // namespace tavo::predalle::TextesPred
