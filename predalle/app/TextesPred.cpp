#include "TextesPred.h"

#include "Formatage.h"

#include <QPainter>
#include <QSvgRenderer>

namespace TextesPred {

QString TexteEpaisseur(double h)
{
    // The 6 cm of the plank, then the cast-in-place layer.
    return QStringLiteral("Epaisseur du Plancher : 6 + ") + tavo::TexteCourt(h - 6.0) + QStringLiteral(" cm");
}

QString TexteEpaisseurTotale(double h)
{
    return QStringLiteral("Soit une épaisseur totale de : ") + tavo::TexteCourt(h) + QStringLiteral(" cm");
}

QString TextePoids(double poids)
{
    return QStringLiteral("Poids propre du plancher : ") + tavo::TexteCourt(poids) + QStringLiteral(" daN/m²");
}

QString TexteFiles(int nombre)
{
    return QStringLiteral("Etaiement minimum : ") + QString::number(nombre) + QStringLiteral(" files d'étaiement");
}

QString TexteContinuite(int continuite)
{
    switch (continuite) {
    case 0: return ContinuiteNon;
    case 1: return ContinuiteUnCote;
    case 2: return ContinuiteDeuxCotes;
    default: return QString();
    }
}

QPixmap Dessin(const QString &chemin, const QSize &taille, double ratio)
{
    QSvgRenderer rendu(chemin);
    QSize cible = taille;
    if (rendu.isValid())
        cible = rendu.defaultSize().scaled(taille, Qt::KeepAspectRatio);
    QPixmap image(cible * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    if (rendu.isValid()) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        rendu.render(&p, QRectF(QPointF(0, 0), QSizeF(cible)));
    }
    return image;
}

} // namespace TextesPred
