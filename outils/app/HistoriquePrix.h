#pragma once
// The history of the catalogue's price changes (table HistoriquePrix, filled
// by the catalogue itself: the server's triggers, or SQLite's on the embedded
// catalogue), as Outils shows it: its window and "Outils --historique" fill
// the same filters and read the same rows.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tavo::outils {

// One change: a price or a discount of a product changed, added (no former
// value) or removed (no new value).
struct ChangementPrix {
    QString dateHeure; // "AAAA-MM-JJ HH:MM:SS", the time of the database that recorded it
    QString table;
    QString produit;
    QString champ;
    std::optional<double> ancienne;
    std::optional<double> nouvelle;
    QString role; // who connected: the server's role, "local" on the embedded catalogue
};

class EtudeHistorique {
public:
    // The filters as typed: a date "AAAA-MM-JJ" (empty: from the start), a
    // text the product's name contains (case ignored; empty: every product).
    QString depuis;
    QString produit;

    // The message that refuses the filters (empty when they are right).
    QString verifier() const;
    // Reads the changes from the date on, oldest first. False with a French
    // message in erreur() (filters refused, or the catalogue failed: then
    // erreurBase() is true).
    bool lire();
    const QList<ChangementPrix> &changements() const { return m_changements; }
    QString erreur() const { return m_erreur; }
    bool erreurBase() const { return m_erreurBase; }

    // The column titles, in the order of the fields above.
    static QStringList Titres();
    // A value as shown (empty when there is none).
    static QString TexteValeur(const std::optional<double> &v);

private:
    QList<ChangementPrix> m_changements;
    QString m_erreur;
    bool m_erreurBase = false;
};

} // namespace tavo::outils
