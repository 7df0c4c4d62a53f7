// Import of a long build-up file: the palette's import against the sqlite3
// shell's ".import" of the same file into the same table.
//
//   outils_bench_import OUTILS SQLITE3 [LIGNES]
//
// The file is what a design office exports from its spreadsheet: 100 000
// build-up lines of the HOURDIAT layout, designations between double quotes,
// decimal commas, Windows-1252, Windows line ends. Each side starts from a
// fresh copy of the same catalogue, as a separate process (start-up included),
// three times; the best time of each is kept. The import must take no more
// than twice the shell's time. Exit 0 when it does, 1 when not, 77 when the
// sqlite3 shell is missing.

#include "Catalogue.h"
#include "DossierConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

// One line of the HOURDIAT layout (24 fields), numbers with a decimal comma.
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

qint64 compter(const QString &fichier)
{
    qint64 n = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("compte"));
        db.setDatabaseName(fichier);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT count(*) FROM HOURDIAT")) && q.next())
                n = q.value(0).toLongLong();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("compte"));
    return n;
}

bool copier(const QString &de, const QString &vers)
{
    QFile::remove(vers);
    QFile::remove(vers + QStringLiteral("-wal"));
    QFile::remove(vers + QStringLiteral("-shm"));
    return QFile::copy(de, vers);
}

double executer(const QString &programme, const QStringList &arguments, const QByteArray &entree, bool &ok)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer t;
    t.start();
    p.start(programme, arguments);
    p.write(entree);
    p.closeWriteChannel();
    p.waitForFinished(600000);
    const double s = t.nsecsElapsed() / 1e9;
    ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok)
        std::fprintf(stderr, "%s : %s\n", qPrintable(programme), p.readAll().constData());
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: outils_bench_import OUTILS SQLITE3 [LIGNES]\n");
        return 2;
    }
    const QString outils = args.at(1);
    const QString sqlite = args.at(2);
    const int lignes = args.size() > 3 ? args.at(3).toInt() : 100000;
    if (sqlite.isEmpty() || !QFile::exists(sqlite)) {
        std::printf("sqlite3 absent : mesure impossible\n");
        return 77;
    }

    QTemporaryDir dossier;
    qputenv("TAVO_CONFIG_DIR", QFile::encodeName(dossier.filePath(QStringLiteral("config"))));

    // The demonstration catalogue, created once and copied for every run.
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
    const QString modele = dossier.filePath(QStringLiteral("modele.sqlite"));
    QFile::copy(catalogue, modele);
    const qint64 avant = compter(modele);

    const QString source = dossier.filePath(QStringLiteral("montages.csv"));
    {
        QFile f(source);
        if (!f.open(QIODevice::WriteOnly))
            return 2;
        for (int i = 0; i < lignes; ++i)
            f.write(ligne(i));
    }
    const QString coquille = dossier.filePath(QStringLiteral("coquille.sqlite"));
    const QByteArray script = ".mode csv\n.separator ;\n.import '" + QFile::encodeName(source) + "' HOURDIAT\n";

    double meilleurShell = std::numeric_limits<double>::max();
    double meilleurOutils = std::numeric_limits<double>::max();
    for (int essai = 0; essai < 3; ++essai) {
        bool ok = false;
        copier(modele, coquille);
        meilleurShell = std::min(meilleurShell, executer(sqlite, {coquille}, script, ok));
        if (!ok || compter(coquille) != avant + lignes) {
            std::fprintf(stderr, "sqlite3 .import n'a pas chargé les %d lignes\n", lignes);
            return 2;
        }
        copier(modele, catalogue);
        meilleurOutils
            = std::min(meilleurOutils,
                       executer(outils, {QStringLiteral("--importer"), source, QStringLiteral("HOURDIAT")}, {}, ok));
        if (!ok || compter(catalogue) != avant + lignes) {
            std::fprintf(stderr, "Outils --importer n'a pas chargé les %d lignes\n", lignes);
            return 2;
        }
    }
    const double rapport = meilleurOutils / meilleurShell;
    std::printf("%d lignes : sqlite3 .import %.3f s, Outils --importer %.3f s, rapport %.2f (limite 2)\n", lignes,
                meilleurShell, meilleurOutils, rapport);
    return rapport <= 2.0 ? 0 : 1;
}
