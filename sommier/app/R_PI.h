#pragma once
// The printed page of Sommier: the case and the beam found, read from the
// window at print time (the page owns nothing of its own).

#include "PageEtat.h"

#include <QObject>

class TFPI;
class QWidget;

class TFEditionPI : public QObject {
    Q_OBJECT
public:
    explicit TFEditionPI(QObject *parent = nullptr);

    static QString Titre();

    // Fills the page from the window as it stands.
    void Remplir(const TFPI &fiche);
    const tavo::PageEtat &page() const { return m_page; }

    // Fills, then opens the print preview (print and PDF from there).
    void Apercu(const TFPI &fiche, QWidget *parent = nullptr);
    // Fills, then writes the page into a PDF file.
    bool EcrirePdf(const TFPI &fiche, const QString &fichier, QString *erreur);

private:
    tavo::PageEtat m_page;
};
