#pragma once
// The printed page of Sommier: the case and the beam found, read from the
// study at print time (the page owns nothing of its own).

#include "PageEtat.h"

#include <QObject>

class QWidget;

namespace tavo::sommier {
class EtudePI;
}

class TFEditionPI : public QObject {
    Q_OBJECT
public:
    explicit TFEditionPI(QObject *parent = nullptr);

    static QString Titre();

    // Fills the page from the study as it stands.
    void Remplir(const tavo::sommier::EtudePI &etude);
    const tavo::PageEtat &page() const { return m_page; }

    // Fills, then opens the print preview (print and PDF from there).
    void Apercu(const tavo::sommier::EtudePI &etude, QWidget *parent);
    // Fills, then writes the page into a PDF file.
    bool EcrirePdf(const tavo::sommier::EtudePI &etude, const QString &fichier, QString *erreur);

private:
    tavo::PageEtat m_page;
};
