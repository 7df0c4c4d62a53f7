#pragma once
// The surface calculator of a span: the shapes of the span stored in TmpForme,
// the shape chosen and its four dimensions as typed, the surface of the last
// shape computed and the total returned to the span. The calculator window
// maps its controls to these actions.

#include "Devis.h"
#include "UCalculDevis.h"

#include <QList>
#include <QString>

namespace tavo::chiffrage {

// Names of the shapes as stored ("Rectangle", "Parallèlogramme", …), by index.
QString NomForme(Forme f);
// The shape of a stored name; false when unknown.
bool FormeDeNom(const QString &nom, Forme &f);
// Caption of the surface of the last shape ("Surface du rectangle ", …).
QString LegendeSurface(Forme f);
// Refusal of an L shape: two lines, each empty when its condition holds.
QString TexteRefusEnL(const ControleEnL &c);
// Refusal of a dimension left empty (i from 1 to 4): nothing is computed or stored.
QString TexteCoteVide(int i);
// Refusal of a dimension that is not a number ("4,5,6"): nothing is computed or stored.
QString TexteCoteIllisible(int i, const QString &texte);

class EtudeSurface {
public:
    // Opens the shapes of a span (quote number, line number).
    // The shapes found at the opening are kept aside so that a calculator left
    // without validation can put them back as they were.
    bool ouvrir(const QString &numDevis, int numLigne);
    // Puts the span's shapes back as they were at the opening (one save);
    // nothing to do when they did not change.
    bool retablir();
    bool modifiee() const;

    const QList<FormeTravee> &formes() const { return m_formes; }
    int indiceForme() const { return m_courante; }
    bool formeChoisie() const { return m_choisie; }
    Forme forme() const { return m_forme; }
    QString cote(int i /* 1 … 4 */) const { return m_cotes[i - 1]; }
    double surfaceForme() const { return m_surface; }
    double total() const { return m_total; }
    // The total as the window writes it (up to 15 significant digits), and the
    // number read back from that text on validation.
    QString texteTotal() const;
    double surfaceRetournee() const;

    // A click in the shape group: the four dimensions back to "0".
    void choisirForme(Forme f);
    void saisirCote(int i, const QString &texte);
    // The dimensions ("," or "." as the decimal separator) refused by the last
    // calculation, L1 … L4 (empty when it was accepted).
    QList<int> cotesRefusees() const { return m_refusees; }
    // "Calculer la surface": the current shape replaced, or the first one
    // added; after nouvelleForme() a new one. False when refused (message) or
    // on a database error.
    bool calculerSurface();
    void nouvelleForme();
    bool supprimerForme();
    // Moving in the grid: the shape of the row chosen, its dimensions shown.
    void allerAForme(int indice);

    QString erreurBase() const { return m_erreurBase; }

private:
    bool relire();

    QString m_numDevis;
    int m_numLigne = 0;
    QList<FormeTravee> m_formes;
    QList<FormeTravee> m_origine;
    QList<int> m_refusees;
    int m_courante = -1;
    bool m_nouvelle = false; // a new shape row waits for its first calculation
    bool m_choisie = false;
    Forme m_forme = Forme::Rectangle;
    QString m_cotes[4];
    double m_surface = 0;
    double m_total = 0;
    QString m_erreurBase;
};

} // namespace tavo::chiffrage
