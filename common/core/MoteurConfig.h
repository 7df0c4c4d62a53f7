#pragma once
// Configuration of the database engine: aliases and drivers.
//
// The file "moteur.ini" of the configuration folder holds one section per alias,
// named "ALIAS " + the alias name, with the alias parameters ("DEFAULT DRIVER=PARADOX",
// "PATH=" a folder), and one section per driver, named "DRIVER " + the driver
// name ("DRIVER PARADOX" with "NET DIR=" a folder). The file stays readable and
// editable by hand: names keep their blanks, comments and order are preserved.
// The catalogue connection looks its alias up here; the configuration utilities
// edit the same file through this class.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

namespace tavo {

using ParametresMoteur = QList<QPair<QString, QString>>; // in file order

class MoteurConfig {
public:
    MoteurConfig();
    ~MoteurConfig();
    MoteurConfig(const MoteurConfig &) = delete;
    MoteurConfig &operator=(const MoteurConfig &) = delete;

    // Reads the file; a missing file is an empty configuration. False, with a
    // French message, when the file cannot be read or parsed.
    bool charger(const QString &fichier, QString *erreur = nullptr);
    // Writes the whole file at once (never half-written). False with a message.
    bool enregistrer(const QString &fichier, QString *erreur = nullptr) const;

    QStringList aliases() const;
    bool aliasExiste(const QString &alias) const;
    ParametresMoteur parametresAlias(const QString &alias) const;
    QString parametreAlias(const QString &alias, const QString &cle) const;
    void definirParametreAlias(const QString &alias, const QString &cle, const QString &valeur);
    void supprimerAlias(const QString &alias);

    QStringList drivers() const;
    QString parametreDriver(const QString &driver, const QString &cle) const;
    void definirParametreDriver(const QString &driver, const QString &cle, const QString &valeur);

    // Generic access to any section.
    QStringList sections() const;
    ParametresMoteur parametres(const QString &section) const;
    QString valeur(const QString &section, const QString &cle) const;
    void definir(const QString &section, const QString &cle, const QString &valeur);
    void supprimerSection(const QString &section);

    static QString SectionAlias(const QString &alias) { return QStringLiteral("ALIAS ") + alias; }
    static QString SectionDriver(const QString &driver) { return QStringLiteral("DRIVER ") + driver; }

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace tavo
