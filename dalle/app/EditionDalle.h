#pragma once
// The one-page printed sheet of the slab tools, filled from the slab study at
// the moment it is printed: the inputs as the user typed them (the texts the
// screen shows), the build-up and supported works chosen, the drawing of the
// chosen build-up and the type and self-weight of the solution row. It reads
// no widget: the window, the command line and the tests print the same study.

#include "PageEtat.h"

#include <QString>

class QWidget;

namespace tavo::dalle {

class EtudeDalle;

struct ConfigEditionDalle {
    QString titre;         // title of the sheet
    QString epaisseurFixe; // printed thickness with topping; empty: the topping of the calculation
    double echelle = 1.0;  // the wide-slab sheet is drawn slightly smaller
};

class TEditionDalle {
public:
    TEditionDalle(const ConfigEditionDalle &config, const EtudeDalle &etude);
    virtual ~TEditionDalle() = default;

    // Fills the page from the screen (each time it is about to print).
    void Remplir();
    const PageEtat &page() const { return m_page; }

    // Fills the page and opens the print preview over `fenetre`.
    void Apercu(QWidget *fenetre);
    // Fills the page and writes it into a PDF file.
    bool EcrirePdf(const QString &fichier, QString *erreur);

private:
    ConfigEditionDalle m_config;
    const EtudeDalle &m_etude;
    PageEtat m_page;
};

} // namespace tavo::dalle
