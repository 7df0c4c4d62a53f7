/*
 * Shared toolkit of the three engine utilities: reading a key=value argument, creating a private
 * log folder, appending lines to a log, and MoteurBde, which wraps a MoteurConfig and a
 * VerrouMoteur lock on one moteur.ini. A MoteurBde must be opened first, with ouvrir (locked, can
 * save) or ouvrirEnLecture (no lock, no save); every accessor and change checks m_ouvert, all
 * changes stay in m_config, and enregistrer is the only step that writes the file.
 * ListParadoxAliases, UpdateAlias, ReadNetDir and CommonFilesFolder build on these for the
 * utilities.
 */
#include "BdeOutils.h"

#include "Catalogue.h"
#include "DossierConfig.h"
#include "LigneCommande.h"
#include "ReglagesOutils.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tavo::bde {

// Each argument is scanned alone: leading "," and "=" are skipped, the word runs to the next
// separator, and the value starts after the argument's first "=", even when that "=" comes before
// the word. Example with key "INI": {"ini=a.ini", "INI=b=c"} gives "b=c", because the last match
// overwrites; "=INI=x" gives "INI=x"; ",INI" gives "".
QString GetCommandLineValue(const QStringList &arguments, const QString &cle)
{
    QString valeur;
    for (const QString &argument : arguments) {
        auto separateur = [](QChar c) { return c == u',' || c == u'='; };
        qsizetype debut = 0;
        while (debut < argument.size() && separateur(argument.at(debut)))
            ++debut;
        qsizetype fin = debut;
        while (fin < argument.size() && !separateur(argument.at(fin)))
            ++fin;
        if (argument.mid(debut, fin - debut).compare(cle, Qt::CaseInsensitive) != 0)
            continue;
        const qsizetype egal = argument.indexOf(u'=');
        valeur = egal < 0 ? QString() : argument.mid(egal + 1);
    }
    return valeur;
}

QString GetCommandLineValue(const QString &cle)
{
    // mid(1) leaves out the program name, which is the first entry of the list.
    return GetCommandLineValue(QCoreApplication::arguments().mid(1), cle);
}

namespace {

QString dossierJournaux()
{
    // A non-empty TAVO_CONFIG_DIR sends logs to the configuration folder, which is how tests and
    // the benchmark keep them out of the home folder.
    if (!qEnvironmentVariableIsEmpty("TAVO_CONFIG_DIR"))
        return DossierConfiguration() + QStringLiteral("/journaux");
    QString etat = qEnvironmentVariable("XDG_STATE_HOME");
    if (etat.isEmpty() || QDir::isRelativePath(etat)) // a relative value is to be ignored
        etat = QDir::homePath() + QStringLiteral("/.local/state");
    // cleanPath removes doubled or trailing separators, e.g. "/home/u/state/" gives
    // "/home/u/state/tavo-outils".
    return QDir::cleanPath(etat + QStringLiteral("/tavo-outils"));
}

QString texteErreurSysteme(int numero)
{
    return QString::fromLocal8Bit(std::strerror(numero));
}

} // namespace

QString LogFolder()
{
    const QString dossier = dossierJournaux();
    const QString nom = QDir::toNativeSeparators(dossier);
    const auto refus = [&nom](const QString &cause) {
        return ErreurJournal(
            QStringLiteral("Le dossier des journaux « %1 » ne peut pas être utilisé : %2").arg(nom, cause));
    };
    // Only the parents are created by mkpath; on Unix the last folder is made separately with
    // mkdir so that it is created with mode 0700 rather than the default permissions.
    if (!QDir().mkpath(QFileInfo(dossier).absolutePath()))
        throw ErreurJournal(QStringLiteral("Le dossier des journaux « %1 » ne peut pas être créé.").arg(nom));
#ifdef Q_OS_UNIX
    const QByteArray chemin = QFile::encodeName(dossier);
    // EEXIST is accepted here because an existing entry is then examined by lstat below, whatever
    // it turns out to be.
    if (::mkdir(chemin.constData(), 0700) != 0 && errno != EEXIST)
        throw ErreurJournal(QStringLiteral("Le dossier des journaux « %1 » ne peut pas être créé : %2")
                                .arg(nom, texteErreurSysteme(errno)));
    struct stat etat {};
    // lstat, not stat, so that a link standing as the folder is seen as a link instead of being
    // followed to its target.
    if (::lstat(chemin.constData(), &etat) != 0)
        throw refus(texteErreurSysteme(errno));
    if (S_ISLNK(etat.st_mode))
        throw refus(QStringLiteral("c'est un lien symbolique, qui n'est pas suivi. Supprimez ce lien."));
    if (!S_ISDIR(etat.st_mode))
        throw ErreurJournal(QStringLiteral("Le dossier des journaux « %1 » ne peut pas être créé : un fichier porte "
                                           "déjà ce nom.")
                                .arg(nom));
    // Ownership is compared with the effective user id, the identity under which the logs will be
    // written.
    if (etat.st_uid != ::geteuid())
        throw refus(QStringLiteral("il appartient à un autre utilisateur."));
    // a folder left open to others (made by hand, or by an older version) is closed again
    if ((etat.st_mode & 077) != 0 && ::chmod(chemin.constData(), 0700) != 0)
        throw refus(texteErreurSysteme(errno));
#else
    // Without Unix calls the folder is only created; no mode or owner check is made.
    if (!QDir().mkpath(dossier))
        throw ErreurJournal(QStringLiteral("Le dossier des journaux « %1 » ne peut pas être créé.").arg(nom));
#endif
    return dossier;
}

void TTrace2Log::LogLine(const QString &texte) const
{
    // A blank name or a suspended log returns without writing and without raising, so callers need
    // no check of their own.
    if (NomFichier.trimmed().isEmpty() || Suspendu)
        return;
    const QFileInfo fi(NomFichier);
    // Size is compared in whole KiB: with TailleMaxKo 100, a 102 400-byte file gives 100 and is
    // moved, a 102 399-byte one gives 99 and is kept. "MajNetDir.Log" moves to "MajNetDir.bak",
    // "a.b.log" to "a.b.bak", "journal" to "journal.bak". The results of remove and rename are not
    // checked, so when the move does not happen the line is appended to the same file.
    if (TailleMaxKo > 0 && fi.isFile() && !fi.isSymLink() && fi.size() / 1024 >= TailleMaxKo) {
        const QString bak = fi.path() + u'/' + (fi.suffix().isEmpty() ? fi.fileName() : fi.completeBaseName())
            + QStringLiteral(".bak");
        QFile::remove(bak);
        QFile::rename(NomFichier, bak);
    }
    // Local time of the call, e.g. "05/03/2024 14:07:09 " before the text.
    const QString prefixe
        = Horodatage ? QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + u' ' : QString();
    // Lines end with CR LF and are written as UTF-8 whatever the platform.
    const QByteArray ligne = (prefixe + texte + QStringLiteral("\r\n")).toUtf8();
    const QString nom = QDir::toNativeSeparators(NomFichier);
    const auto echec = [&nom](const QString &cause) {
        return ErreurJournal(QStringLiteral("Le journal « %1 » ne peut pas être écrit : %2").arg(nom, cause));
    };
#ifdef Q_OS_UNIX
    // Never through a link, nor into a pipe or a device put in the log's place:
    // O_NOFOLLOW refuses a link (even one to a file still to be created), and
    // O_NONBLOCK keeps a pipe without reader from holding the program.
    const int fd = ::open(QFile::encodeName(NomFichier).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int numero = errno;
        // ELOOP is what O_NOFOLLOW reports on a link; EMLINK and a final isSymLink check are also
        // taken as a link, so the message asks to remove it rather than quoting the system error.
        if (numero == ELOOP || numero == EMLINK || QFileInfo(NomFichier).isSymLink())
            throw echec(QStringLiteral("c'est un lien symbolique, qui n'est pas suivi. Supprimez ce lien, puis "
                                       "relancez le programme."));
        throw echec(texteErreurSysteme(numero));
    }
    struct stat etat {};
    // fstat checks what was actually opened, so a FIFO or device that open accepted is still
    // refused before anything is written.
    if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode)) {
        ::close(fd);
        throw echec(QStringLiteral("ce n'est pas un fichier ordinaire."));
    }
    qsizetype ecrit = 0;
    // write may write less than asked; the loop resumes from ecrit until the whole line is out.
    // EINTR is retried, and a return of 0 is treated as a failure so the loop cannot spin.
    while (ecrit < ligne.size()) {
        const ssize_t n = ::write(fd, ligne.constData() + ecrit, size_t(ligne.size() - ecrit));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // errno is saved before close, which may change it.
            const int numero = errno;
            ::close(fd);
            throw echec(texteErreurSysteme(numero));
        }
        ecrit += n;
    }
    // A failing close is reported too, since buffered data may be lost at that point.
    if (::close(fd) != 0)
        throw echec(texteErreurSysteme(errno));
#else
    QFile f(NomFichier);
    // Elsewhere QFile opens in append mode and the flush must succeed for the line to count as
    // written.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append) || f.write(ligne) != ligne.size() || !f.flush())
        throw echec(TexteErreurFichier(f));
#endif
}

// ---------------------------------------------------------------------------

MoteurBde::MoteurBde(const QString &fichier) : m_fichier(fichier) {}

MoteurBde::~MoteurBde() = default;

namespace {
bool present(const QString &fichier)
{
    const QFileInfo i(fichier);
    // exists() is false for a dangling link; isSymLink makes such a link count as present too.
    return i.exists() || i.isSymLink();
}
bool memeFichier(const QString &a, const QString &b)
{
    // Paths are compared as absolute cleaned text, without resolving links: "/a/b/../c" and "/a/c"
    // match, a link and its target do not.
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}
// The alias every tool opens its catalogue by.
const QString AliasDesOutils = QStringLiteral("DataOutils");
} // namespace

bool MoteurBde::fichierUtilisateur() const
{
    // An administrator who edits the workstation's own file (the configuration
    // folder named as the workstation's) writes what the machine names: no
    // demonstration catalogue is made there for him.
    return memeFichier(m_fichier, FichierMoteur()) && !memeFichier(m_fichier, FichierMoteurMachine());
}

void MoteurBde::ouvrir()
{
    // Cleared first so that a failed open leaves the context closed and every accessor raises.
    m_ouvert = false;
    // The lock is taken before reading, so the content read cannot change under it before
    // enregistrer writes it back.
    m_verrou = std::make_unique<VerrouMoteur>(m_fichier);
    if (!m_verrou->acquis()) {
        const QString e = m_verrou->erreur();
        m_verrou.reset();
        throw ErreurMoteur(e);
    }
    // FichierMoteurLu(): what the tools of this user read, the user's file when
    // it exists, else the workstation's.
    const QString source = fichierUtilisateur() ? FichierMoteurLu() : m_fichier;
    QString err;
    if (!m_config.charger(source, &err)) {
        m_verrou.reset();
        throw ErreurMoteur(err);
    }
    // Set only for the user's file when the file actually read does not exist, i.e. nothing stood
    // in for it; enregistrer then starts from the tools' own configuration.
    m_nouveau = fichierUtilisateur() && !present(source);
    m_ouvert = true;
}

void MoteurBde::ouvrirEnLecture()
{
    // Any lock held is dropped, so enregistrer on this context raises because m_verrou is empty.
    m_verrou.reset();
    m_ouvert = false;
    QString err;
    if (!m_config.charger(fichierUtilisateur() ? FichierMoteurLu() : m_fichier, &err))
        throw ErreurMoteur(err);
    m_nouveau = false;
    m_ouvert = true;
}

void MoteurBde::liberer()
{
    m_verrou.reset();
    m_ouvert = false;
}

void MoteurBde::verifierOuvert() const
{
    // Every accessor and change calls this first; after liberer or a failed open they raise
    // instead of using a stale m_config.
    if (!m_ouvert)
        throw ErreurMoteur(
            QStringLiteral("La configuration du moteur de base de données « %1 » n'est pas ouverte.").arg(m_fichier));
}

QStringList MoteurBde::aliases() const
{
    verifierOuvert();
    return m_config.aliases();
}

QStringList MoteurBde::parametresAlias(const QString &alias) const
{
    verifierOuvert();
    QStringList l;
    for (const auto &[cle, valeur] : m_config.parametresAlias(alias))
        l << cle + u'=' + valeur;
    return l;
}

bool MoteurBde::aliasExiste(const QString &alias) const
{
    verifierOuvert();
    return m_config.aliasExiste(alias);
}

namespace {
// What a line of moteur.ini can hold: a name that would close its section or
// start a comment, or a line break, would write another alias than the one asked.
void verifierNom(const QString &nom, const QString &quoi)
{
    // Refused, e.g.: "" or " Site" (blank or padded), "Site[1]", "A;B" as a first character ";",
    // any name holding CR or LF, and "Site=1" as an alias or driver name. A parameter name may
    // hold "=", though couper never gives one.
    if (nom.trimmed().isEmpty() || nom.trimmed() != nom || nom.contains(u'[') || nom.contains(u']')
        || (quoi != QStringLiteral("de paramètre") && nom.contains(u'=')) || nom.contains(u'\n') || nom.contains(u'\r')
        || nom.startsWith(u';') || nom.startsWith(u'#'))
        throw ErreurMoteur(QStringLiteral("Nom %1 refusé par la configuration du moteur : « %2 »").arg(quoi, nom));
}
void verifierValeur(const QString &valeur)
{
    // Only line breaks are refused in a value: "=", ";" and brackets cannot end the line they are
    // written on.
    if (valeur.contains(u'\n') || valeur.contains(u'\r'))
        throw ErreurMoteur(QStringLiteral("Valeur refusée par la configuration du moteur : « %1 »").arg(valeur));
}
std::pair<QString, QString> couper(const QString &parametre)
{
    // Split at the first "=": "PATH=/a=b" gives ("PATH", "/a=b"); "READ ONLY" without "=" gives
    // ("READ ONLY", "").
    const qsizetype egal = parametre.indexOf(u'=');
    const QString cle = egal < 0 ? parametre : parametre.left(egal);
    const QString valeur = egal < 0 ? QString() : parametre.mid(egal + 1);
    verifierNom(cle, QStringLiteral("de paramètre"));
    verifierValeur(valeur);
    return {cle, valeur};
}
} // namespace

void MoteurBde::ajouterAliasStandard(const QString &alias, const QString &chemin, const QString &driver)
{
    verifierOuvert();
    // The name and both values are checked before either parameter is set, so a refused value
    // leaves the alias unchanged.
    verifierNom(alias, QStringLiteral("d'alias"));
    verifierValeur(chemin);
    verifierValeur(driver);
    m_config.definirParametreAlias(alias, QStringLiteral("DEFAULT DRIVER"), driver);
    m_config.definirParametreAlias(alias, QStringLiteral("PATH"), chemin);
}

void MoteurBde::modifierAlias(const QString &alias, const QStringList &parametres)
{
    verifierOuvert();
    verifierNom(alias, QStringLiteral("d'alias"));
    QList<std::pair<QString, QString>> l;
    for (const QString &p : parametres)
        l << couper(p); // all checked before anything changes
    for (const auto &[cle, valeur] : l)
        m_config.definirParametreAlias(alias, cle, valeur);
}

void MoteurBde::modifierDriver(const QString &driver, const QStringList &parametres)
{
    verifierOuvert();
    // The driver name passes the same checks, labelled as a driver name in the message.
    verifierNom(driver, QStringLiteral("de pilote"));
    QList<std::pair<QString, QString>> l;
    for (const QString &p : parametres)
        l << couper(p);
    for (const auto &[cle, valeur] : l)
        m_config.definirParametreDriver(driver, cle, valeur);
}

void MoteurBde::partirDeLaConfigurationDesOutils()
{
    // The catalogue layer writes, under the lock this context holds, the very
    // configuration a tool's first connection writes; the changes made here
    // are then laid over it.
    Catalogue::ConnecterCatalogue();
    // The catalogue's error is read right after the connection attempt, to be quoted if the file
    // was not written.
    const QString cause = Catalogue::derniereErreur();
    Catalogue::Deconnecter();
    // The proof that the catalogue layer succeeded is that m_fichier now exists; otherwise nothing
    // is written, and the user's file stays absent.
    if (!present(m_fichier))
        throw ErreurMoteur(QStringLiteral("Le catalogue de démonstration et son alias « %1 » ne peuvent pas être "
                                          "préparés : %2\nLa configuration du moteur de base de données « %3 » n'a "
                                          "pas été écrite, pour que les outils ouvrent encore leur catalogue.")
                               .arg(AliasDesOutils, cause, QDir::toNativeSeparators(m_fichier)));
    MoteurConfig depart;
    QString err;
    if (!depart.charger(m_fichier, &err))
        throw ErreurMoteur(err);
    // Every section and parameter held in m_config overwrites the same key in depart; keys only in
    // depart, such as the catalogue's alias, are kept.
    for (const QString &section : m_config.sections())
        for (const auto &[cle, valeur] : m_config.parametres(section))
            depart.definir(section, cle, valeur);
    // m_config is reloaded from the saved file so that it matches what was written, should the
    // context be used again.
    if (!depart.enregistrer(m_fichier, &err) || !m_config.charger(m_fichier, &err))
        throw ErreurMoteur(err);
}

void MoteurBde::enregistrer()
{
    verifierOuvert();
    // Only ouvrirEnLecture leaves the context open without a lock; after liberer verifierOuvert
    // has already raised.
    if (!m_verrou)
        throw ErreurMoteur(QStringLiteral("La configuration du moteur de base de données « %1 » a été ouverte en "
                                          "lecture seule : elle ne peut pas être enregistrée.")
                               .arg(QDir::toNativeSeparators(m_fichier)));
    // When the caller has already added DataOutils, the configuration is saved as it stands;
    // otherwise the tools' configuration is built first and the changes are laid over it.
    if (m_nouveau && !m_config.aliasExiste(AliasDesOutils)) {
        partirDeLaConfigurationDesOutils();
        m_nouveau = false;
        return;
    }
    QString err;
    if (!m_config.enregistrer(m_fichier, &err))
        throw ErreurMoteur(err);
    // After a first save the file exists, so a later enregistrer writes directly.
    m_nouveau = false;
}

// ---------------------------------------------------------------------------

bool ListParadoxAliases(const MoteurBde *moteur, QStringList *liste)
{
    if (!moteur || !liste)
        return false;
    // Only the first DEFAULT DRIVER and the first PATH count, keys compared without regard to
    // case; the driver value must be exactly "PARADOX", so "paradox" is not listed. An alias
    // without PATH gives "name=".
    for (const QString &alias : moteur->aliases()) {
        QString driver, chemin;
        bool aDriver = false, aChemin = false;
        for (const QString &p : moteur->parametresAlias(alias)) {
            // Entries from parametresAlias always hold "=", so egal is never negative here.
            const qsizetype egal = p.indexOf(u'=');
            const QString cle = p.left(egal);
            if (!aDriver && cle.compare(QStringLiteral("DEFAULT DRIVER"), Qt::CaseInsensitive) == 0) {
                driver = p.mid(egal + 1);
                aDriver = true;
            } else if (!aChemin && cle.compare(QStringLiteral("PATH"), Qt::CaseInsensitive) == 0) {
                chemin = p.mid(egal + 1);
                aChemin = true;
            }
        }
        if (aDriver && driver == QStringLiteral("PARADOX"))
            liste->append(alias + u'=' + chemin);
    }
    return true;
}

bool UpdateAlias(MoteurBde &moteur, const QString &nom, const QString &chemin, const TTrace2Log &log)
{
    // Only ErreurMoteur is caught: a refused name, a closed context or a failed change is logged
    // and gives false, while an ErreurJournal from LogLine in the handler leaves the function.
    try {
        if (!moteur.aliasExiste(nom))
            moteur.ajouterAliasStandard(nom, chemin, QStringLiteral("PARADOX"));
        else
            moteur.modifierAlias(nom, {QStringLiteral("PATH=") + chemin});
        return true;
    } catch (const ErreurMoteur &) {
        log.LogLine(QStringLiteral("Erreur rencontrée en mise à jour ALIAS : ") + nom + QStringLiteral("  Chemin : ")
                    + chemin);
        return false;
    }
}

// ---------------------------------------------------------------------------

bool ReadNetDir(QString &chemin)
{
    if (!LireValeurMachine(QStringLiteral("TavoNetDir"), chemin))
        return false;
    // Only a drive path is touched: "C:\\\\Tavo\\\\Net" becomes "C:\\Tavo\\Net", while "/srv/net"
    // or "\\\\serveur\\\\net" is returned as read.
    if (chemin.size() > 1 && chemin.at(1) == u':')
        chemin.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return true;
}

QString CommonFilesFolder()
{
    QString dossier;
    // An empty CommonFilesDir counts as not set and falls through to the environment and then to
    // the fixed folder.
    if (LireValeurMachine(QStringLiteral("CommonFilesDir"), dossier) && !dossier.isEmpty())
        return dossier;
    if (!qEnvironmentVariableIsEmpty("TAVO_CONFIG_MACHINE_DIR"))
        return DossierConfigurationMachine() + QStringLiteral("/partage");
    return QStringLiteral("/var/lib/tavo-outils");
}

} // namespace tavo::bde
