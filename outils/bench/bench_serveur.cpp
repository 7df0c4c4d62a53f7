// A long import and a catalogue copy onto the office's server, side by side
// with the same work on the embedded catalogue (a file):
//
//   outils_bench_serveur OUTILS [LIGNES]
//
// 1. `Outils --importer` of a build-up file of LIGNES lines (100 000 by
//    default) into HOURDIAT, the catalogue being a file, then a database of
//    the PostgreSQL test server;
// 2. `Outils --copier-catalogue` of a catalogue holding those rows into an
//    empty catalogue file, then into an empty database of the server.
// Each run is a separate process (start-up included) on a fresh destination,
// the two sides taken in turn, three times; the best time of each is kept.
// The server must take no more than twice the file's time, for both. Exit 0
// when it does, 1 when not, 77 without a test server (TAVO_TEST_PG_PORT,
// TAVO_TEST_PG_USER, as scripts/serveur-essai.sh exports them) or without
// the build-up tables.

#include "Catalogue.h"
#include "DossierConfig.h"
#include "MoteurConfig.h"
#include "TestSupport.h"
#include "UConst.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

// One line of the HOURDIAT layout (24 fields), numbers with a decimal comma,
// as a design office's spreadsheet exports it.
QByteArray ligne(int i)
{
    static const char *const entrevous[] = {"B\xE9ton 12", "B\xE9ton 16", "B\xE9ton 20", "Polyst 16", "TCI 16"};
    static const char *const poutrelles[] = {"113", "114", "115", "116", "117", "118", "137", "158"};
    auto nombre = [](double v) {
        QByteArray b = QByteArray::number(v, 'f', 1);
        b.replace('.', ',');
        return b;
    };
    const double h = 12 + 4 * (i % 4);
    QByteArray l;
    l.reserve(200);
    l += QByteArray::number(i % 30000 + 1);
    l += ";\"";
    l += entrevous[i % 5];
    l += "\";";
    l += QByteArray::number(4 + i % 3) + ';';
    l += QByteArray(poutrelles[i % 8]) + ';';
    l += QByteArray::number(1 + i % 2) + ';';
    l += QByteArray::number(i / 2 % 2) + ';';
    const double valeurs[]
        = {113.3 + h, 110.0,  h + 4, 259.3 + i % 7, 658.2 + i % 11, 571.6,           77.8,   1575.0, 1890.8,
           79.2,      4290.0, 8.0,   14.2,          12.0,           3514.0 + i % 13, 2342.4, 1.375,  12.5};
    for (size_t k = 0; k < std::size(valeurs); ++k) {
        l += nombre(valeurs[k]);
        if (k + 1 < std::size(valeurs))
            l += ';';
    }
    l += "\r\n";
    return l;
}

// The configuration folder the catalogue layer of this process works with.
void utiliserConfiguration(const QString &dossier)
{
    tavo::Catalogue::Deconnecter();
    qputenv("TAVO_CONFIG_DIR", QFile::encodeName(dossier));
}

// One statement on the catalogue of the configuration in use; -1 when it failed.
qint64 valeur(const QString &sql)
{
    qint64 n = -1;
    QSqlQuery q;
    if (tavo::Catalogue::ConnecterCatalogue() && tavo::Catalogue::preparer(q, sql, nullptr)
        && tavo::Catalogue::executer(q, nullptr))
        n = q.next() ? q.value(0).toLongLong() : 0;
    else
        std::fprintf(stderr, "%s\n", qPrintable(tavo::Catalogue::derniereErreur()));
    q = QSqlQuery();
    tavo::Catalogue::Deconnecter();
    return n;
}

// Rows of HOURDIAT in a database of an alias.
qint64 compterAlias(const QString &alias)
{
    qint64 n = -1;
    const QString nom = QStringLiteral("compte");
    {
        QString err;
        if (tavo::Catalogue::OuvrirAlias(alias, nom, false, nullptr, &err)
            == tavo::Catalogue::OuvertureAlias::Ouverte) {
            QSqlDatabase db = QSqlDatabase::database(nom, false);
            QSqlQuery q(db);
            const QString table = tavo::Catalogue::tablesDe(db)
                                      .filter(QStringLiteral("HOURDIAT"), Qt::CaseInsensitive)
                                      .value(0, QStringLiteral("HOURDIAT"));
            if (q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(tavo::Catalogue::identifiant(table))) && q.next())
                n = q.value(0).toLongLong();
            db.close();
        } else {
            std::fprintf(stderr, "%s\n", qPrintable(err));
        }
    }
    QSqlDatabase::removeDatabase(nom);
    return n;
}

void copierFichier(const QString &de, const QString &vers)
{
    for (const QString &s : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(vers + s);
    QFile::copy(de, vers);
}

double executer(const QString &configuration, const QString &programme, const QStringList &arguments, bool &ok)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAVO_CONFIG_DIR"), configuration);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer t;
    t.start();
    p.start(programme, arguments);
    p.waitForFinished(600000);
    const double s = t.nsecsElapsed() / 1e9;
    ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok)
        std::fprintf(stderr, "%s : %s\n", qPrintable(programme), p.readAll().constData());
    return s;
}

void declarerAlias(const QString &alias, const QList<QPair<QString, QString>> &parametres)
{
    tavo::MoteurConfig m;
    m.charger(tavo::FichierMoteur());
    for (const auto &p : parametres)
        m.definirParametreAlias(alias, p.first, p.second);
    m.enregistrer(tavo::FichierMoteur());
}

QList<QPair<QString, QString>> aliasServeur(const QString &base)
{
    return {{QStringLiteral("DEFAULT DRIVER"), QStringLiteral("POSTGRESQL")},
            {QStringLiteral("SERVER NAME"), QStringLiteral("127.0.0.1")},
            {QStringLiteral("PORT"), qEnvironmentVariable("TAVO_TEST_PG_PORT")},
            {QStringLiteral("DATABASE NAME"), base},
            {QStringLiteral("USER NAME"), qEnvironmentVariable("TAVO_TEST_PG_USER")}};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: outils_bench_serveur OUTILS [LIGNES]\n");
        return 2;
    }
    const QString outils = args.at(1);
    const int n = args.size() > 2 ? args.at(2).toInt() : 100000;
    if (qEnvironmentVariableIsEmpty("TAVO_TEST_PG_PORT")) {
        std::fprintf(stderr, "Pas de serveur PostgreSQL d'essai (TAVO_TEST_PG_PORT) : banc sauté.\n");
        return 77;
    }

    QTemporaryDir dossier;
    // The file side: the demonstration catalogue, HOURDIAT emptied, kept as
    // the model of every run; an alias "Fichier" on a folder for the copies.
    const QString configFichier = dossier.filePath(QStringLiteral("config-fichier"));
    const QString configServeur = dossier.filePath(QStringLiteral("config-serveur"));
    const QString dossierCopie = dossier.filePath(QStringLiteral("copie"));
    QDir().mkpath(configFichier);
    QDir().mkpath(configServeur);
    QDir().mkpath(dossierCopie);
    utiliserConfiguration(configFichier);
    if (!tavo::Catalogue::ConnecterCatalogue()) {
        std::fprintf(stderr, "%s\n", qPrintable(tavo::Catalogue::derniereErreur()));
        return 2;
    }
    if (tavo::Catalogue::tableVerifiee(QStringLiteral("HOURDIAT")).isEmpty()) {
        std::printf("la table HOURDIAT n'est pas dans le catalogue : mesure impossible\n");
        return 77;
    }
    const QString catalogue = tavo::Catalogue::fichier();
    tavo::Catalogue::Deconnecter();
    if (valeur(QStringLiteral("DELETE FROM HOURDIAT")) < 0)
        return 2;
    const QString modele = dossier.filePath(QStringLiteral("modele.sqlite"));
    copierFichier(catalogue, modele);
    declarerAlias(
        QStringLiteral("Fichier"),
        {{QStringLiteral("DEFAULT DRIVER"), QStringLiteral("PARADOX")}, {QStringLiteral("PATH"), dossierCopie}});
    const QString baseCopie = QStringLiteral("tavo_bench_serveur_copie");
    declarerAlias(QStringLiteral("Serveur"), aliasServeur(baseCopie));

    // The server side: the same catalogue in a database of the test server.
    const QString base = QStringLiteral("tavo_bench_serveur");
    utiliserConfiguration(configServeur);
    const auto preparerServeur = [&] {
        utiliserConfiguration(configServeur);
        tavo::test::RecreerBaseServeur(base);
        tavo::test::EcrireMoteurServeur(base);
        return valeur(QStringLiteral("DELETE FROM HOURDIAT")) >= 0;
    };

    const QString source = dossier.filePath(QStringLiteral("montages.csv"));
    {
        QFile f(source);
        if (!f.open(QIODevice::WriteOnly))
            return 2;
        for (int i = 0; i < n; ++i)
            f.write(ligne(i));
    }
    const QStringList importer{QStringLiteral("--importer"), source, QStringLiteral("HOURDIAT")};

    double importFichier = std::numeric_limits<double>::max();
    double importServeur = importFichier, copieFichier = importFichier, copieServeur = importFichier;
    for (int essai = 0; essai < 3; ++essai) {
        bool ok = false;
        utiliserConfiguration(configFichier);
        copierFichier(modele, catalogue);
        importFichier = std::min(importFichier, executer(configFichier, outils, importer, ok));
        if (!ok || compterAlias(tavo::AliasCatalogue) != n) {
            std::fprintf(stderr, "Outils --importer n'a pas chargé les %d lignes dans le fichier\n", n);
            return 2;
        }
        if (!preparerServeur())
            return 2;
        importServeur = std::min(importServeur, executer(configServeur, outils, importer, ok));
        if (!ok || compterAlias(tavo::AliasCatalogue) != n) {
            std::fprintf(stderr, "Outils --importer n'a pas chargé les %d lignes sur le serveur\n", n);
            return 2;
        }

        // The file catalogue now holds the rows: copied whole, each way.
        utiliserConfiguration(configFichier);
        QDir(dossierCopie).removeRecursively();
        QDir().mkpath(dossierCopie);
        const QStringList copierFichierArgs{QStringLiteral("--copier-catalogue"), tavo::AliasCatalogue,
                                            QStringLiteral("Fichier")};
        copieFichier = std::min(copieFichier, executer(configFichier, outils, copierFichierArgs, ok));
        if (!ok || compterAlias(QStringLiteral("Fichier")) != n) {
            std::fprintf(stderr, "Outils --copier-catalogue n'a pas copié les %d lignes dans un fichier\n", n);
            return 2;
        }
        tavo::test::CreerBaseServeurVide(baseCopie);
        const QStringList copierServeurArgs{QStringLiteral("--copier-catalogue"), tavo::AliasCatalogue,
                                            QStringLiteral("Serveur")};
        copieServeur = std::min(copieServeur, executer(configFichier, outils, copierServeurArgs, ok));
        if (!ok || compterAlias(QStringLiteral("Serveur")) != n) {
            std::fprintf(stderr, "Outils --copier-catalogue n'a pas copié les %d lignes sur le serveur\n", n);
            return 2;
        }
    }
    const double rapportImport = importServeur / importFichier;
    const double rapportCopie = copieServeur / copieFichier;
    std::printf("%d lignes : Outils --importer %.3f s sur le fichier, %.3f s sur le serveur, rapport %.2f (limite 2)\n",
                n, importFichier, importServeur, rapportImport);
    std::printf("%d lignes : Outils --copier-catalogue %.3f s vers un fichier, %.3f s vers le serveur, rapport %.2f "
                "(limite 2)\n",
                n, copieFichier, copieServeur, rapportCopie);
    return rapportImport <= 2.0 && rapportCopie <= 2.0 ? 0 : 1;
}
