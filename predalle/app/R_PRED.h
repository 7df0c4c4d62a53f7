#pragma once
// Printed sheet of Predalle: the inputs as typed, the thickness found, the
// continuity, the floor drawing and the result lines of the screen, all read
// from the study.

#include "PageEtat.h"

#include <QObject>

class QWidget;

namespace tavo::predalle {
class EtudePred;
}

class TFEditionPred : public QObject {
    Q_OBJECT
public:
    explicit TFEditionPred(QObject *parent = nullptr);

    // Caption of the preview window.
    static QString Titre();

    // Fills the page from the study, as it is at this moment.
    void Remplir(const tavo::predalle::EtudePred &etude);
    const tavo::PageEtat &page() const { return m_page; }

    // Fills the page and opens the print preview (print and PDF from there).
    void Apercu(const tavo::predalle::EtudePred &etude, QWidget *parent = nullptr);
    // Fills the page and writes it as a PDF file.
    bool EcrirePdf(const tavo::predalle::EtudePred &etude, const QString &fichier, QString *erreur = nullptr);

private:
    tavo::PageEtat m_page;
};
