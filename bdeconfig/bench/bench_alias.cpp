// Benchmark: the three utilities on a workstation with many Paradox aliases
// (10 000 and 20 000), each run as an administrator runs it. Prints the
// figures; fails when a run goes wrong, or when a run on 20 000 aliases
// exceeds the 5 seconds promised for it.

#include "MoteurConfig.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Wall time of one run of the program, in ms; -1 when it fails.
double lancer(const QString &programme, const QString &argument, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(tavo::test::DossierProgrammes() + u'/' + programme, {argument});
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s : %s\n", qPrintable(programme), p.readAllStandardError().constData());
        return -1;
    }
    return double(t.nsecsElapsed()) / 1e6;
}

bool ecrire(const QString &fichier, const QByteArray &contenu)
{
    QFile f(fichier);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(contenu) == contenu.size();
}

int nombreAlias(const QString &fichier, const QString &section = {})
{
    tavo::MoteurConfig c;
    if (!c.charger(fichier))
        return -1;
    return int(section.isEmpty() ? c.aliases().size() : c.parametres(section).size());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    if (!dossier.isValid())
        return 1;
    bool tenu = true;
    for (const int n : {10000, 20000}) {
        const QString poste = dossier.filePath(QStringLiteral("poste%1").arg(n));
        QDir().mkpath(poste + QStringLiteral("/config"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAVO_CONFIG_DIR"), poste + QStringLiteral("/config"));
        env.insert(QStringLiteral("TAVO_CONFIG_MACHINE_DIR"), poste + QStringLiteral("/machine"));
        const QString moteur = poste + QStringLiteral("/config/moteur.ini");

        QByteArray config = "[ALIAS DataOutils]\nDEFAULT DRIVER=PARADOX\nPATH=/srv/Tavo/Data\n\n";
        QByteArray ini = "[ALIAS]\n";
        for (int i = 1; i < n; ++i) {
            config += QStringLiteral("[ALIAS Site %1]\nDEFAULT DRIVER=PARADOX\nPATH=/srv/Sites/%1\n\n").arg(i).toUtf8();
            ini += QStringLiteral("Site %1=/srv/Nouveaux/%1\n").arg(i).toUtf8();
        }
        config += "[DRIVER PARADOX]\nNET DIR=/srv/Tavo/Ancien\n";
        const QString fichierIni = poste + QStringLiteral("/aliases.ini");
        const QString exporte = poste + QStringLiteral("/export.ini");
        if (!ecrire(moteur, config) || !ecrire(fichierIni, ini))
            return 1;

        const double reseau = lancer(QStringLiteral("ReseauBde"), QStringLiteral("PATH=") + poste + "/NetDir", env);
        const double import = lancer(QStringLiteral("ImportBde"), QStringLiteral("INI=") + fichierIni, env);
        const double exportation = lancer(QStringLiteral("ExportBde"), QStringLiteral("INI=") + exporte, env);
        if (reseau < 0 || import < 0 || exportation < 0 || nombreAlias(moteur) != n
            || nombreAlias(exporte, QStringLiteral("ALIAS")) != n)
            return 1;
        std::printf("%d alias : ReseauBde %.0f ms, ImportBde %.0f ms, ExportBde %.0f ms\n", n, reseau, import,
                    exportation);
        if (n == 20000)
            tenu = reseau < 5000 && import < 5000 && exportation < 5000;
    }
    return tenu ? 0 : 1;
}
