#pragma once
// The printed page of PoutreS: the structure drawn with the data of each
// element, the span, the two line loads, the beam, its floor and how both are
// propped. It reads the window as the user sees it; it prints neither the
// verdict nor the hat steel.

#include "PageEtat.h"

#include <QObject>

class QWidget;
class TFPS;

class TFEditionPS : public QObject {
    Q_OBJECT
public:
    explicit TFEditionPS(QObject *parent = nullptr);

    // Caption of the preview window and title of the PDF file.
    static QString Titre();

    // Fills the page from the main window, as it is at this moment.
    void Remplir(const TFPS &fiche);
    const tavo::PageEtat &page() const { return m_page; }

    // Fills the page and opens the print preview (print and PDF from there).
    void Apercu(const TFPS &fiche, QWidget *parent = nullptr);
    // Fills the page and writes it as a PDF file.
    bool EcrirePdf(const TFPS &fiche, const QString &fichier, QString *erreur = nullptr);

private:
    tavo::PageEtat m_page;
};
