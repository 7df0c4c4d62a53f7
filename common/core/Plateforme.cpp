/*
 * Gathers the calls whose behaviour differs by system, each chosen at compile time by Q_OS_WIN:
 * console setup, display detection, base folders, program file names, pipe detection and typed
 * paths.
 */
#include "Plateforme.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <qt_windows.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#else
#include <sys/stat.h>
#endif

namespace tavo {

void PreparerConsole()
{
#ifdef Q_OS_WIN
    SetConsoleOutputCP(CP_UTF8);
    // Buffered output is flushed before the mode changes so it is not written under the other
    // translation; binary mode keeps "\n" from becoming "\r\n".
    std::fflush(stdout);
    std::fflush(stderr);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
}

void LibererConsoleInutile()
{
#ifdef Q_OS_WIN
    // Room for two is enough: a count of exactly one means no other process, such as a shell,
    // shares this console.
    DWORD processus[2];
    // Alone on its console: the console was made for this program.
    if (GetConsoleWindow() && GetConsoleProcessList(processus, 2) == 1)
        FreeConsole();
#endif
}

bool AffichageDisponible()
{
#ifdef Q_OS_WIN
    return true;
#else
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#endif
}

namespace {
QString premierDossier(QStandardPaths::StandardLocation type, const QString &repli)
{
    const QString d = QStandardPaths::writableLocation(type);
    // When Qt gives no writable location, the caller's home-based fallback is used; both are
    // normalised by cleanPath.
    return QDir::cleanPath(d.isEmpty() ? repli : d);
}
} // namespace

QString BaseConfigurationUtilisateur()
{
    return premierDossier(QStandardPaths::GenericConfigLocation, QDir::homePath() + QStringLiteral("/.config"));
}

QString BaseDonneesUtilisateur()
{
    return premierDossier(QStandardPaths::GenericDataLocation, QDir::homePath() + QStringLiteral("/.local/share"));
}

QString BaseConfigurationMachine()
{
#ifdef Q_OS_WIN
    // The folder Windows keeps for every user of the machine (ProgramData):
    // the last of Qt's configuration folders there.
    const QStringList dossiers = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    // PROGRAMDATA wins when set; otherwise the last of several Qt folders is used, or
    // C:/ProgramData when there is only one.
    const QString programData = qEnvironmentVariable("PROGRAMDATA");
    if (!programData.isEmpty())
        return QDir::cleanPath(QDir::fromNativeSeparators(programData));
    return dossiers.size() > 1 ? QDir::cleanPath(dossiers.last()) : QStringLiteral("C:/ProgramData");
#else
    return QStringLiteral("/etc/xdg");
#endif
}

QString NomFichierProgramme(const QString &programme)
{
#ifdef Q_OS_WIN
    return programme + QStringLiteral(".exe");
#else
    return programme;
#endif
}

bool EstTubeOuPrise(const QString &fichier)
{
#ifdef Q_OS_WIN
    Q_UNUSED(fichier);
    return false;
#else
    // stat follows symbolic links, so a link to a pipe counts; a path stat cannot read gives
    // false.
    struct stat etat {};
    return ::stat(QFile::encodeName(fichier).constData(), &etat) == 0
        && (S_ISFIFO(etat.st_mode) || S_ISSOCK(etat.st_mode));
#endif
}

QString CheminSaisi(const QString &texte)
{
#ifdef Q_OS_WIN
    return QDir::fromNativeSeparators(texte);
#else
    return texte;
#endif
}

} // namespace tavo
