#pragma once
// What the three configuration utilities of the database engine share: the
// reading of a key=value argument, the trace log, the log folder, and the
// operations that list, add and re-point the aliases of the engine
// configuration (moteur.ini).

#include "MoteurConfig.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <exception>
#include <memory>

namespace tavo::bde {

// Exit codes of the utilities.
enum CodeSortieBde : int {
    SortieBdeOk = 0,
    SortieBdeEntree = 2,  // what the administrator gave cannot be used (file, folder)
    SortieBdeMoteur = 3,  // the engine configuration cannot be read or written
    SortieBdeJournal = 4, // the log cannot be written
};

// An error that ends the utility's work: its French message goes to standard
// error and the program ends with the code.
class ErreurBde : public std::exception {
public:
    ErreurBde(const QString &message, int code) : m_message(message), m_utf8(message.toUtf8()), m_code(code) {}
    const char *what() const noexcept override { return m_utf8.constData(); }
    QString message() const { return m_message; }
    int code() const { return m_code; }

private:
    QString m_message;
    QByteArray m_utf8;
    int m_code;
};
// Raised by the engine configuration (unreadable, locked, refused name).
class ErreurMoteur : public ErreurBde {
public:
    explicit ErreurMoteur(const QString &message) : ErreurBde(message, SortieBdeMoteur) {}
};
// Raised when a log file cannot be written.
class ErreurJournal : public ErreurBde {
public:
    explicit ErreurJournal(const QString &message) : ErreurBde(message, SortieBdeJournal) {}
};

// Value of a key=value argument. Every argument is looked at, first to last;
// its first word (first run of characters other than "," and "=") is compared
// with the key without regard to case, and on a match the value becomes the
// text after the argument's first "=", as typed (an argument without "=" gives
// an empty value). The last matching argument wins; no match gives "".
QString GetCommandLineValue(const QStringList &arguments, const QString &cle);
// The same on the program's own arguments (the program name left out).
QString GetCommandLineValue(const QString &cle);

// The user's own folder of logs: $XDG_STATE_HOME/tavo-outils, or
// ~/.local/state/tavo-outils (the folder "journaux" of the configuration
// folder when TAVO_CONFIG_DIR names one). Created with its parents, and kept
// private (mode 700): nobody else may put a file or a link in it.
// Raises ErreurJournal when it cannot be created, is a link or belongs to
// another user.
QString LogFolder();

// Log writer of the utilities: one line per call, CR LF, appended.
class TTrace2Log {
public:
    qint32 TailleMaxKo = 0;  // above 0: the file is moved to ".bak" once it reaches this size
    bool Horodatage = false; // prefix "dd/mm/yyyy hh:mm:ss "
    QString NomFichier;      // full path of the log; empty: nothing is written
    bool Suspendu = false;   // nothing is written while set

    // Raises ErreurJournal when the file cannot be written, and when a link or
    // anything but a plain file stands in its place: a link is never followed.
    void LogLine(const QString &texte) const;
};

// A private context on the engine configuration: the file is locked from
// opening to release, so that nothing another program writes meanwhile is lost.
//
// The user's moteur.ini (FichierMoteur()) hides the workstation's as soon as it
// exists, and a tool finding it opens the catalogue only through it. So a
// user's file that does not exist yet starts from what the tools read instead:
// the workstation's moteur.ini when there is one, else, when it is saved
// without the catalogue's alias, the configuration a tool creates on first use
// (the demonstration catalogue and its alias "DataOutils"), the changes added.
class MoteurBde {
public:
    explicit MoteurBde(const QString &fichier);
    ~MoteurBde();
    // Locks and reads the configuration, to change it; raises ErreurMoteur.
    void ouvrir();
    // Reads what the tools of this user read (the workstation's file when the
    // user has none), without the lock and without the right to save; raises
    // ErreurMoteur.
    void ouvrirEnLecture();
    // Releases the lock without saving.
    void liberer();

    QString fichier() const { return m_fichier; }
    QStringList aliases() const;                             // in the file's order
    QStringList parametresAlias(const QString &alias) const; // "NAME=value", in order
    bool aliasExiste(const QString &alias) const;            // ASCII letters without regard to case
    // A new alias with "DEFAULT DRIVER" and "PATH". Raises ErreurMoteur on a name
    // or a value the configuration cannot hold.
    void ajouterAliasStandard(const QString &alias, const QString &chemin, const QString &driver);
    // Sets the parameters given ("NAME=value"); the others are kept.
    void modifierAlias(const QString &alias, const QStringList &parametres);
    void modifierDriver(const QString &driver, const QStringList &parametres);
    // Writes the configuration; raises ErreurMoteur.
    void enregistrer();

private:
    void verifierOuvert() const;
    bool fichierUtilisateur() const;
    void partirDeLaConfigurationDesOutils();
    QString m_fichier;
    MoteurConfig m_config;
    std::unique_ptr<VerrouMoteur> m_verrou;
    bool m_ouvert = false;
    bool m_nouveau = false; // the user's file did not exist and nothing stood in for it
};

// Appends "name=path" for every alias whose "DEFAULT DRIVER" is exactly
// "PARADOX", in the configuration's order. False when moteur or liste is null.
bool ListParadoxAliases(const MoteurBde *moteur, QStringList *liste);

// Adds the alias (driver "PARADOX") when missing, else sets its "PATH" (its
// driver and other parameters are kept). An engine error is logged and gives
// false; an error of the log itself is raised.
bool UpdateAlias(MoteurBde &moteur, const QString &nom, const QString &chemin, const TTrace2Log &log);

// Machine-wide values a package or an administrator sets once for the workstation.
// "TavoNetDir": the network control directory chosen for the machine; in a
// drive path ("C:…") doubled backslashes are made single, any other path is kept.
bool ReadNetDir(QString &chemin);
// "CommonFilesDir", or the suite's shared data folder when it is not set:
// TAVO_CONFIG_MACHINE_DIR + "/partage" when that variable is set, else
// /var/lib/tavo-outils.
QString CommonFilesFolder();

} // namespace tavo::bde
