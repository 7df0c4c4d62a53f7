#include "Lancement.h"

#include "VersionSuite.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tavo {

bool VersionDemandee(int argc, char **argv)
{
    return argc == 2 && std::strcmp(argv[1], "--version") == 0;
}

void EcrireVersion(const char *argv0)
{
    const char *nom = argv0 ? std::strrchr(argv0, '/') : nullptr;
#ifdef Q_OS_WIN
    if (const char *barre = argv0 ? std::strrchr(argv0, '\\') : nullptr; barre && (!nom || barre > nom))
        nom = barre;
#endif
    nom = nom ? nom + 1 : (argv0 ? argv0 : "");
    std::printf("%s (Les outils T.A.V.O.) %s\n", nom, VersionSuite);
    std::fflush(stdout);
}

#ifndef Q_OS_WIN
namespace {

// A folder of this user's alone: the runtime folder holds the sockets and locks
// of the user's programs. `suivre`: the session's folder may be reached through
// a link; ours never is.
bool dossierPrive(const QByteArray &dossier, bool suivre)
{
    struct stat etat {};
    const int r = suivre ? ::stat(dossier.constData(), &etat) : ::lstat(dossier.constData(), &etat);
    return r == 0 && S_ISDIR(etat.st_mode) && etat.st_uid == getuid() && (etat.st_mode & 0077) == 0;
}

} // namespace
#endif

void PreparerDossierExecution()
{
#ifdef Q_OS_WIN
    // Windows has no runtime folder to stand in for: Qt keeps its sockets and
    // locks in the user's temporary folder.
#else
    const QByteArray session = qgetenv("XDG_RUNTIME_DIR");
    if (!session.isEmpty() && dossierPrive(session, true))
        return;
    // None, or one that is not this user's (a terminal opened with su keeps
    // the first user's): a folder of our own in the temporary folder.
    const QByteArray dossier = QFile::encodeName(QDir::tempPath()) + "/tavo-execution-" + QByteArray::number(getuid());
    if (::mkdir(dossier.constData(), 0700) != 0 && errno != EEXIST)
        return;
    if (dossierPrive(dossier, false))
        qputenv("XDG_RUNTIME_DIR", dossier);
#endif
}

} // namespace tavo
