#pragma once
// The line of a quote being typed, kept on the workstation between two field
// exits, so that a program stopped without warning (power cut, killed) loses
// at most the field being typed.
//
// A line reaches the quote tables only at its validation (or with the saves of
// a tab change, a quote change or the closing): storing it field by field would
// ask the modification question at every field and could not store a span that
// has no joist or block yet. Until then the study keeps its draft here: one
// small file per quote in the user's configuration folder, replaced whole at
// each write (never half written), removed when the line is validated,
// cancelled or saved.

#include "Devis.h"

#include <QList>
#include <QString>

namespace tavo::chiffrage {

// One line being edited or entered.
struct LigneEnCours {
    enum Genre { Travee = 0, Poutre = 1, Prelinteau = 2 };
    Genre genre = Travee;
    // The line's number in its table before the edit; 0 for a new line.
    int ancienNumero = 0;
    LigneTravee travee;       // a span
    LigneLineaireDevis ligne; // a stock beam or a lintel
    // A changed line: the stored line it was taken from. When the line of that
    // number no longer holds these values (deleted, renumbered or changed by
    // another workstation), the draft comes back as a new line rather than
    // over another line.
    LigneTravee traveeAvant;
    LigneLineaireDevis ligneAvant;
    // A span: the family buttons and the block shown (a family chosen without a
    // block yet shows no block).
    Famille famille = Famille::Beton;
    QString entrevousAffiche;
};

struct BrouillonDevis {
    QString numeroDevis;
    QList<LigneEnCours> lignes;
};

// Folder of the drafts, in the configuration folder of the user.
QString DossierBrouillons();
// Writes the draft of a quote in place of the previous one (the file is
// replaced only once it is completely written and on disk). False with the
// cause.
bool EcrireBrouillon(const BrouillonDevis &brouillon, QString *erreur);
// The draft of a quote; false when there is none or when it cannot be read (a
// damaged draft is ignored).
bool LireBrouillon(const QString &numeroDevis, BrouillonDevis &brouillon);
void SupprimerBrouillon(const QString &numeroDevis);
// Whether two lines hold the same stored values (quote number aside).
bool MemesValeurs(const LigneTravee &a, const LigneTravee &b);
bool MemesValeurs(const LigneLineaireDevis &a, const LigneLineaireDevis &b);
// The quotes that have a draft.
QStringList DevisAvecBrouillon();

} // namespace tavo::chiffrage
