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

// Largest engine configuration read: far more than the aliases of any office.
inline constexpr qint64 TailleConfigurationMaxi = qint64(16) << 20;

class MoteurConfig {
public:
    MoteurConfig();
    ~MoteurConfig();
    MoteurConfig(const MoteurConfig &) = delete;
    MoteurConfig &operator=(const MoteurConfig &) = delete;

    // Reads the file; a missing file is an empty configuration. False, with a
    // French message, when the file cannot be read or parsed.
    bool charger(const QString &fichier, QString *erreur = nullptr);
    // Writes the whole file at once: a temporary file beside it renamed over the
    // old one, under the file's lock (see VerrouMoteur), so that a reader sees the
    // old or the new file, never half of one. False with a message.
    bool enregistrer(const QString &fichier, QString *erreur = nullptr) const;

    QStringList aliases() const;
    bool aliasExiste(const QString &alias) const; // ASCII letters without regard to case, as the sections are stored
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

// Lock of a configuration file against the other programs of the machine (a
// lock file beside it). A program that reads, changes and writes the file holds
// it from before the reading to after the writing, so that two programs editing
// the file at once never lose each other's aliases; enregistrer() takes it by
// itself otherwise. Held by the process: nested locks on the same file are free.
class VerrouMoteur {
public:
    // Waits up to attenteMs for another program to finish.
    explicit VerrouMoteur(const QString &fichier, int attenteMs = 10000);
    ~VerrouMoteur();
    VerrouMoteur(const VerrouMoteur &) = delete;
    VerrouMoteur &operator=(const VerrouMoteur &) = delete;
    bool acquis() const;
    QString erreur() const; // French, names the file

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace tavo
