#pragma once
// Printed page of jfl: the hypotheses entered, the proposed build-up with its
// pictures, the hat steel, the joist spacing, the propping and the floor
// weight, the calculation hypotheses and the design office footer. Filled from
// the study (inputs, choices and result) at the moment the page is prepared.

#include "PageEtat.h"

#include <QObject>

class QWidget;
namespace tavo::jfl {
class EtudeJFL;
}

class TFEditionJFL : public QObject {
    Q_OBJECT
public:
    explicit TFEditionJFL(QObject *parent = nullptr);

    // Caption of the preview window and title of the PDF file.
    static QString Titre();

    // Fills the page from the study, as it is at this moment.
    void QRBand1BeforePrint(const tavo::jfl::EtudeJFL &etude);
    const tavo::PageEtat &page() const { return m_page; }

    // Fills the page and opens the print preview (print and PDF from there).
    void Apercu(const tavo::jfl::EtudeJFL &etude, QWidget *parent);
    // Fills the page and writes it as a PDF file.
    bool EcrirePdf(const tavo::jfl::EtudeJFL &etude, const QString &fichier, QString *erreur = nullptr);

private:
    tavo::PageEtat m_page;
};
