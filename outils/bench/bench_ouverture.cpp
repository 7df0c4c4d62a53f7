// Opening a tool on the server against on the embedded catalogue: a tool's
// command line, from the start of its process to its JSON result (start-up,
// catalogue connection, the first search), run alternately on a catalogue
// file and on a database of the local server (the one ./test.sh starts:
// TAVO_TEST_PG_PORT, TAVO_TEST_PG_USER). The server may cost at most 300 ms
// more (median of the runs).
//
//   outils_bench_ouverture RUNS PROGRAM ARGS… [-- PROGRAM ARGS…]
//
// Exit 0 within the limit, 1 beyond it or on a failed run, 77 without a server.
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

const qint64 LimiteMs = 300;

bool administrerServeur(const QString &sql)
{
    QString erreur;
    const bool ok = tavo::test::ExecuterSurServeur(sql, &erreur);
    if (!ok)
        std::fprintf(stderr, "%s\n", qPrintable(erreur));
    return ok;
}

// One run: wall time in ms, -1 when the program fails.
qint64 lancer(const QString &config, const QStringList &commande)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAVO_CONFIG_DIR"), config);
    env.insert(QStringLiteral("TAVO_CONFIG_MACHINE_DIR"), config + QStringLiteral("-machine"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(commande.first(), commande.mid(1));
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s : échec (code %d)\n%s\n", qPrintable(commande.join(' ')), p.exitCode(),
                     p.readAllStandardError().constData());
        return -1;
    }
    const qint64 ms = t.elapsed();
    if (!p.readAllStandardOutput().trimmed().startsWith('{')) {
        std::fprintf(stderr, "%s : pas de résultat JSON\n", qPrintable(commande.join(' ')));
        return -1;
    }
    return ms;
}

qint64 mediane(QList<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage : outils_bench_ouverture RUNS PROGRAM ARGS… [-- PROGRAM ARGS…]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("TAVO_TEST_PG_PORT")) {
        std::printf("Pas de serveur PostgreSQL d'essai (lancez le banc avec le serveur de ./test.sh) : sauté.\n");
        return 77;
    }
    const int tours = args.takeFirst().toInt();
    QList<QStringList> commandes{{}};
    for (const QString &a : args) {
        if (a == QLatin1String("--"))
            commandes << QStringList();
        else
            commandes.last() << a;
    }

    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("fichier"));
    const QString serveur = dossier.filePath(QStringLiteral("serveur"));
    const QString base = QStringLiteral("tavo_banc_ouverture_%1").arg(QCoreApplication::applicationPid());
    if (!QDir().mkpath(serveur) || !administrerServeur(QStringLiteral("CREATE DATABASE \"%1\"").arg(base)))
        return 1;
    QFile moteur(serveur + QStringLiteral("/moteur.ini"));
    if (!moteur.open(QIODevice::WriteOnly))
        return 1;
    moteur.write(QStringLiteral("[ALIAS DataOutils]\nDEFAULT DRIVER=POSTGRESQL\nSERVER NAME=127.0.0.1\nPORT=%1\n"
                                "DATABASE NAME=%2\nUSER NAME=%3\n")
                     .arg(qEnvironmentVariable("TAVO_TEST_PG_PORT"), base, qEnvironmentVariable("TAVO_TEST_PG_USER"))
                     .toUtf8());
    moteur.close();

    bool dansLaLimite = true;
    for (const QStringList &c : std::as_const(commandes)) {
        // The first run of each creates its catalogue (demonstration rows):
        // not timed.
        if (lancer(fichier, c) < 0 || lancer(serveur, c) < 0) {
            dansLaLimite = false;
            continue;
        }
        QList<qint64> tf, ts;
        for (int i = 0; i < tours; ++i) {
            const qint64 a = lancer(fichier, c), b = lancer(serveur, c);
            if (a < 0 || b < 0)
                return 1;
            tf << a;
            ts << b;
        }
        const qint64 mf = mediane(tf), ms = mediane(ts);
        std::printf("%s : fichier %lld ms, serveur %lld ms (médianes de %d), écart %lld ms (limite %lld ms)\n",
                    qPrintable(QFileInfo(c.first()).fileName()), mf, ms, tours, ms - mf, LimiteMs);
        dansLaLimite = dansLaLimite && ms - mf <= LimiteMs;
    }
    administrerServeur(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(base));
    return dansLaLimite ? 0 : 1;
}
