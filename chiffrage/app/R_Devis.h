#pragma once
// The printed price study, in its customer copy (TFEditionDevis) and its
// dealer copy (TFEditionDevisNeg, which adds every discount): an A4 report
// whose lines go on over as many pages as they need, the company's header and
// address on each page.
//
// The copies print what a quote holds (DonneesEdition), read from the study
// the window drives or from the catalogue for the command line; they never
// read a widget.

#include "Devis.h"
#include "PrixDevis.h"
#include "PageEtat.h"

#include <QDate>
#include <QList>
#include <QString>

class QWidget;

namespace tavo::chiffrage {

class EtudeDevis;

// The first row of PSOCIETE.
struct SocieteDevis {
    QString RaisonSociale, Agence, Adresse1, Adresse2, CodePostal, Ville, Tel, Fax, Mail, CheminLogo;
    QString Adresse() const { return Adresse1 + QLatin1Char(' ') + Adresse2; }
};
bool LireSociete(SocieteDevis &societe, QString *erreur);

// Captions of the tax rows as the quote window writes them: "TPF : 0,50 % ".
QString LibelleTaux(const QString &taxe, double taux);

struct DonneesEdition {
    EnteteDevis entete;
    QList<LigneTravee> travees;
    QList<LigneLineaireDevis> poutres, prelinteaux;
    Recapitulatif recap[3];
    SocieteDevis societe;
    QString LTPF, LTVA, LTTC = QStringLiteral("Total TTC :");
    QDate date = QDate::currentDate();
    // False for a document priced and not stored: its number inside the
    // cancelled save would later belong to another quote.
    bool enregistre = true;
};

// The quote the study shows, as stored (the window saves pending edits first).
bool DonneesDeLEtude(const EtudeDevis &etude, DonneesEdition &d, QString *erreur);
// A stored quote, with the rates of the price base.
bool DonneesDuDevis(const QString &numero, DonneesEdition &d, bool &trouve, QString *erreur);
// A priced quote, stored or not, with the rates of its price base.
bool DonneesDuDevisChiffre(const DevisChiffre &chiffre, const Tarif &tarif, DonneesEdition &d, QString *erreur);

class TFEditionDevis {
public:
    explicit TFEditionDevis(bool negociant = false);
    virtual ~TFEditionDevis() = default;

    bool negociant() const { return m_negociant; }
    QString titre() const;
    // Fills the pages from a quote.
    void remplir(const DonneesEdition &d);
    const DocumentEtat &document() const { return m_document; }
    void apercu(QWidget *parent) const;
    bool ecrirePdf(const QString &fichier, QString *erreur) const;

private:
    bool m_negociant;
    DocumentEtat m_document;
};

class TFEditionDevisNeg : public TFEditionDevis {
public:
    TFEditionDevisNeg() : TFEditionDevis(true) {}
};

// "Client" / "Négociant" of the quote window: the copy of the study's quote in
// the print preview.
void ApercuEditionDevis(const EtudeDevis &etude, bool negociant, QWidget *parent);
// The same pages for a stored quote, into a PDF file (command line --pdf).
bool EcrirePdfDevis(const DevisChiffre &chiffre, const Tarif &tarif, bool negociant, bool enregistre,
                    const QString &fichier, QString *erreur);

} // namespace tavo::chiffrage
