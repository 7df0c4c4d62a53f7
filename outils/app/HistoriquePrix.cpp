/*
 * Checks the price-history filters and reads the price changes from the catalogue's HistoriquePrix
 * table into a list of ChangementPrix. verifier() vets the date and the product text. lire() calls
 * it first, then checks the catalogue's schema version, runs one date-bounded query and filters
 * products in memory. The list, the message and the base flag are reset at each lire(), so a
 * caller reads them only after it returns.
 */
#include "HistoriquePrix.h"

#include "Catalogue.h"
#include "Formatage.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlQuery>

namespace tavo::outils {

QStringList EtudeHistorique::Titres()
{
    // The seven titles follow the order of ChangementPrix's fields and of the cells the command
    // line builds, where cells 4 and 5 are the values.
    return {QStringLiteral("Date"),  QStringLiteral("Table"),           QStringLiteral("Produit"),
            QStringLiteral("Champ"), QStringLiteral("Ancienne valeur"), QStringLiteral("Nouvelle valeur"),
            QStringLiteral("Rôle")};
}

QString EtudeHistorique::TexteValeur(const std::optional<double> &v)
{
    return v ? TexteCourt(*v) : QString();
}

QString EtudeHistorique::verifier() const
{
    const QString d = depuis.trimmed();
    static const QRegularExpression forme(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    // The pattern checks the shape and QDate checks the calendar: 2026-02-30 matches the pattern
    // but is refused. An empty date passes, meaning from the start.
    if (!d.isEmpty() && (!forme.match(d).hasMatch() || !QDate::fromString(d, QStringLiteral("yyyy-MM-dd")).isValid()))
        return QStringLiteral("La date « %1 » n'est pas une date de la forme AAAA-MM-JJ (par exemple 2026-01-31).")
            .arg(Abreger(d));
    // The limit counts the untrimmed text, in UTF-16 units.
    if (produit.size() > 100)
        return QStringLiteral("Le produit cherché a plus de 100 caractères : raccourcissez-le.");
    return QString();
}

bool EtudeHistorique::lire()
{
    m_changements.clear();
    m_erreurBase = false;
    m_erreur = verifier();
    if (!m_erreur.isEmpty())
        return false;
    // From here on, every failure is the catalogue's, so the flag is set before the checks and
    // cleared only on success.
    m_erreurBase = true;
    const int version = Catalogue::versionCatalogue();
    // Versions 0 and 1 come before the history table, and a negative version means the schema was
    // not made by the tools. Both checks apply only to a connected catalogue.
    if (Catalogue::estConnecte() && version >= 0 && version < 2) {
        m_erreur = Catalogue::serveur()
            ? QStringLiteral("Le catalogue du serveur n'a pas encore d'historique des prix (schéma version %1) : "
                             "faites mettre à jour le serveur avec preparer-serveur.sh.")
                  .arg(version)
            : QStringLiteral("Le catalogue n'a pas encore d'historique des prix (schéma version %1).").arg(version);
        return false;
    }
    if (Catalogue::estConnecte() && version < 0) {
        m_erreur = QStringLiteral("Ce catalogue n'a pas été créé par les outils : il n'a pas d'historique des prix.");
        return false;
    }
    QSqlQuery q;
    q.setForwardOnly(true);
    // Dates are kept as "AAAA-MM-JJ HH:MM:SS": their order is their text's.
    if (!Catalogue::preparer(q,
                             QStringLiteral("SELECT DateHeure, NomTable, Produit, Champ, AncienneValeur, "
                                            "NouvelleValeur, Role FROM HistoriquePrix WHERE DateHeure >= ? "
                                            "ORDER BY DateHeure, rowid"),
                             &m_erreur))
        return false;
    // No date: every change (an empty text, not a missing value, which would
    // compare with nothing).
    const QString date = depuis.trimmed();
    q.addBindValue(date.isEmpty() ? QStringLiteral("") : date);
    if (!Catalogue::executer(q, &m_erreur))
        return false;
    const QString cherche = produit.trimmed();
    // A NULL or non-numeric cell becomes nullopt, which is how an added change (no former value)
    // or a removed one (no new value) shows.
    const auto nombre = [&q](int i) -> std::optional<double> {
        if (q.isNull(i))
            return std::nullopt;
        bool ok = false;
        const double v = q.value(i).toDouble(&ok);
        return ok ? std::optional<double>(v) : std::nullopt;
    };
    while (q.next()) {
        ChangementPrix c;
        c.produit = q.value(2).toString();
        // The product's name is compared here, as the user reads it (accents
        // and case alike on both kinds of catalogue).
        if (!cherche.isEmpty() && !c.produit.contains(cherche, Qt::CaseInsensitive))
            continue;
        c.dateHeure = q.value(0).toString();
        c.table = q.value(1).toString();
        c.champ = q.value(3).toString();
        c.ancienne = nombre(4);
        c.nouvelle = nombre(5);
        c.role = q.value(6).toString();
        m_changements << c;
    }
    m_erreurBase = false;
    m_erreur.clear();
    return true;
}

} // namespace tavo::outils
