#pragma once
// The lines of a quote as Qt item models over the quote as a value.
//
// `DevisEdite` holds a `Devis` priced with its price base (`Chiffrer`); one
// table model per kind of line (spans, beams, lintels) shows its lines as the
// window's grids show them and takes what is typed into a cell through the
// quote's rules (Devis.h): a refused value says why through the message seam,
// is kept in `refus()`, and leaves the line as it was; an accepted one prices
// the whole quote again, so that the line's figures, the summaries and the
// header's totals always agree. Nothing here touches the catalogue.

#include "PrixDevis.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>

namespace tavo::chiffrage {

// Columns of the spans' grid, in the window's order.
enum ColonneTravee {
    ColNomTravee,
    ColSurface,
    ColPoutrelle,
    ColJumelee, // "S" / "J"; set with a bool or "S"/"J"
    ColRemisePoutrelle,
    ColEntrevous, // a block of the line's family
    ColRemiseEntrevous,
    ColPrixM2,
    ColPrixHTTravee,
    ColPoidsM2,
    ColPoidsTravee,
    NbColonnesTravee
};
// Columns of a beam or lintel grid.
enum ColonneLineaire {
    ColNumeroLigne,
    ColLongueur,
    ColNombre,
    ColLongueurTotale,
    ColType,
    ColRemise,
    ColPuHT, // net price per metre
    ColPrixHTLigne,
    ColPoidsUnitaire,
    ColPoids,
    NbColonnesLineaire
};

// The grids' headings, French with their units.
QStringList TitresTravees();
QStringList TitresLineaires(Lineaire g);
// A cell as the grids show it: for Qt::DisplayRole the text (amounts with two
// decimals and the locale's separator, empty when not a number), for
// Qt::TextAlignmentRole its alignment; nothing for other roles.
QVariant CelluleTravee(const LigneTravee &l, int colonne, int role);
QVariant CelluleLineaire(const LigneLineaireDevis &l, int colonne, int role);

// The quote being edited with its price base and its figures.
class DevisEdite {
public:
    explicit DevisEdite(Tarif tarif = {});
    // Another quote: priced at once.
    void charger(const Devis &devis);
    const Devis &devis() const { return m_chiffre.devis; }
    const DevisChiffre &chiffre() const { return m_chiffre; }
    const Tarif &tarif() const { return m_tarif; }
    // The message of the last refused value; empty once a value is taken.
    const QString &refus() const { return m_refus; }

    // The models' side: each change goes through one of these.
    bool refuser(const QString &message);
    void accepter() { m_refus.clear(); }
    Devis &aModifier() { return m_chiffre.devis; }
    void rechiffrer();

private:
    Tarif m_tarif;
    DevisChiffre m_chiffre;
    QString m_refus;
};

// The floor spans of a quote.
class ModeleTravees : public QAbstractTableModel {
public:
    explicit ModeleTravees(DevisEdite &devis, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    // Qt::DisplayRole as the grid shows it; Qt::EditRole the value itself
    // (numbers as numbers, S/J as a bool).
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Numbers as numbers or as typed ("12,5" and "12.5" alike); a joist or a
    // block of the price base by designation (its price and discount come
    // with it, as when chosen in the window).
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // A block of another family.
    bool choisirEntrevous(int ligne, Famille famille, const QString &designation);
    // New spans (empty, to be completed) and deletions; the lines after them
    // are numbered again, their calculator shapes with them.
    bool insertRows(int ligne, int nombre, const QModelIndex &parent = {}) override;
    bool removeRows(int ligne, int nombre, const QModelIndex &parent = {}) override;
    // Everything read again (another quote loaded).
    void relire();

private:
    bool changer(int ligne, const LigneTravee &nouvelle);
    DevisEdite &m_devis;
};

// The beam or lintel lines of a quote.
class ModeleLineaires : public QAbstractTableModel {
public:
    ModeleLineaires(DevisEdite &devis, Lineaire g, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Length, count (whole), discount, and the type of the price base (its
    // price, discount and weight per metre come with it).
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool insertRows(int ligne, int nombre, const QModelIndex &parent = {}) override;
    bool removeRows(int ligne, int nombre, const QModelIndex &parent = {}) override;
    void relire();

private:
    DevisEdite &m_devis;
    Lineaire m_g;
};

} // namespace tavo::chiffrage
