#pragma once
// The printed page of PoutreS: the structure drawn with the data of each
// element, the span, the two line loads, the beam, its floor and how both are
// propped. It reads the study as the window shows it (the texts of the fields
// as typed, the load labels of the last calculation); it prints neither the
// verdict nor the hat steel.

#include "PageEtat.h"

#include <QObject>

class QWidget;

namespace tavo::poutres {
class EtudePS;
}

class TFEditionPS : public QObject {
    Q_OBJECT
public:
    explicit TFEditionPS(QObject *parent = nullptr);

    // Caption of the preview window and title of the PDF file.
    static QString Titre();

    // Fills the page from the study, as it is at this moment.
    void Remplir(const tavo::poutres::EtudePS &etude);
    const tavo::PageEtat &page() const { return m_page; }

    // Fills the page and opens the print preview (print and PDF from there).
    void Apercu(const tavo::poutres::EtudePS &etude, QWidget *parent);
    // Fills the page and writes it as a PDF file.
    bool EcrirePdf(const tavo::poutres::EtudePS &etude, const QString &fichier, QString *erreur = nullptr);

private:
    tavo::PageEtat m_page;
};
