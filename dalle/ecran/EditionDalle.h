#pragma once
// The one-page printed sheet of the slab tools, filled from the slab screen at
// the moment it is printed: the texts of the input edits as the user sees them,
// the choices of the radio groups, the drawing of the chosen build-up and the
// type and self-weight of the solution row.

#include "PageEtat.h"

#include <QObject>
#include <QString>

namespace tavo::dalle {

class TEcranDalle;

struct ConfigEditionDalle {
    QString titre;                 // title of the sheet
    QString epaisseurFixe;         // printed thickness with topping; empty: the topping of the calculation
    double echelle = 1.0;          // the wide-slab sheet is drawn slightly smaller
};

class TEditionDalle : public QObject {
    Q_OBJECT
public:
    TEditionDalle(const ConfigEditionDalle &config, TEcranDalle *ecran);

    // Fills the page from the screen (each time it is about to print).
    void Remplir();
    const PageEtat &page() const { return m_page; }

    // Fills the page and opens the print preview.
    void Apercu();
    // Fills the page and writes it into a PDF file.
    bool EcrirePdf(const QString &fichier, QString *erreur);

private:
    ConfigEditionDalle m_config;
    TEcranDalle *m_ecran;
    PageEtat m_page;
};

} // namespace tavo::dalle
