#pragma once
// Command-line convention of the calculation tools.
//
//   TOOL --help                               prints the usage
//   TOOL --calcul [inputs…] [--json] [--pdf FILE]
//
// A calculation from the command line runs the same validation, search and
// messages as the window, without a display. Exit status: 0 when the
// calculation ran (solution found or not), 2 when an input stops it (the
// message goes to standard error), 3 for a catalogue or database error.

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavo {

enum CodeSortie : int { SortieOk = 0, SortieEntree = 2, SortieBase = 3 };

class LigneCommande {
public:
    // Arguments without the program name. Flags are "--name" alone or followed
    // by a value ("--portee 4.50" or "--portee=4.50").
    // `sansValeur` lists the flags that take no value.
    LigneCommande(const QStringList &arguments, const QStringList &sansValeur = {});

    bool aide() const { return present(QStringLiteral("help")) || present(QStringLiteral("h")); }
    bool calcul() const { return present(QStringLiteral("calcul")); }
    bool json() const { return present(QStringLiteral("json")); }
    QString pdf() const { return valeur(QStringLiteral("pdf")).value_or(QString()); }

    bool present(const QString &nom) const;
    std::optional<QString> valeur(const QString &nom) const;
    // Reads a number ("," or "." accepted); false with a French message naming the flag.
    bool nombre(const QString &nom, double &v, QString *erreur) const;
    // A value among a fixed list; false with a message listing the accepted values.
    bool choix(const QString &nom, const QStringList &valeurs, int &index, QString *erreur) const;
    // Comma-separated numbers ("L,PP,G,Q"); false with a message.
    bool nombres(const QString &nom, int combien, QList<double> &v, QString *erreur) const;

    // Flags given that are not in the list (and not the common ones); the
    // first malformed argument is reported too.
    QString verifier(const QStringList &connus) const;

private:
    QMap<QString, QString> m_valeurs;
    QStringList m_ordre;
    QString m_erreur;
};

// A number for the JSON output: shortest round-trip form, null when not finite.
QJsonValue NombreJson(double v);
// Writes one JSON object, indented, on standard output.
void EcrireJson(const QJsonObject &objet);
// Writes a line on standard output / standard error (UTF-8).
void EcrireSortie(const QString &texte);
void EcrireErreur(const QString &texte);

} // namespace tavo
