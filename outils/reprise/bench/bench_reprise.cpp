// Takeover of a long build-up table: `Outils --reprendre` of a HOURDIAT.DB of
// 100 000 rows against the suite's own import (`Outils --importer`) of the
// same rows from a semicolon file.
//
//   outils_bench_reprise OUTILS [LIGNES]
//
// Each side starts from a fresh copy of the same catalogue whose HOURDIAT is
// empty, as a separate process (start-up included), three times; the best
// time of each is kept. The takeover must take no more than twice the
// import's time. Exit 0 when it does, 1 when not.

#include "EcrireParadox.h"

#include "Catalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

// Picked by row number in ligne, so the texts repeat with short periods; the entrevous names
// include a non-ASCII character.
const char *const Entrevous[] = {"Béton 12", "Béton 16", "Béton 20", "Polyst 16", "TCI 16"};
const char *const Poutrelles[] = {"113", "114", "115", "116", "117", "118", "137", "158"};

// The values of row i of the HOURDIAT layout (24 fields).
QVariantList ligne(int i)
{
    // Every value depends only on i. h cycles through 12, 16, 20 and 24. The first field runs from
    // 1 to 30000, then starts again. The sixth is (i / 2) % 2, so rows 0 and 1 give 0 and rows 2
    // and 3 give 1. Six fields come first, then 18 numbers, matching the 24 fields written in
    // main.
    const double h = 12 + 4 * (i % 4);
    QVariantList l{i % 30000 + 1,     QString::fromUtf8(Entrevous[i % 5]),
                   double(4 + i % 3), QString::fromLatin1(Poutrelles[i % 8]),
                   1 + i % 2,         i / 2 % 2};
    for (double v : {113.3 + h, 110.0, h + 4, 259.3 + i % 7, 658.2 + i % 11, 571.6, 77.8, 1575.0, 1890.8, 79.2, 4290.0,
                     8.0, 14.2, 12.0, 3514.0 + i % 13, 2342.4, 1.375, 12.5})
        l << v;
    return l;
}

// The same row as a design office's spreadsheet exports it.
QByteArray ligneTexte(const QVariantList &l)
{
    // Strings are quoted and encoded in Windows-1252. Doubles get 17 significant digits with a
    // decimal comma, so 4.0 gives 4 and 1.375 gives 1,375. Integers are written plain. Fields are
    // separated by semicolons, and each row ends with CRLF.
    QByteArray b;
    for (qsizetype k = 0; k < l.size(); ++k) {
        const QVariant &v = l.at(k);
        if (v.typeId() == QMetaType::QString)
            b += '"' + tavo::outils::test::EnWindows1252(v.toString()) + '"';
        else if (v.typeId() == QMetaType::Double)
            b += QByteArray::number(v.toDouble(), 'g', 17).replace('.', ',');
        else
            b += QByteArray::number(v.toInt());
        b += k + 1 < l.size() ? ";" : "\r\n";
    }
    return b;
}

qint64 compter(const QString &fichier)
{
    // Returns -1 when the catalogue cannot be opened or the count fails. The inner scope destroys
    // the connection's handles before removeDatabase runs.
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

void copier(const QString &de, const QString &vers)
{
    // The SQLite -wal and -shm side files are removed along with the catalogue, so the fresh copy
    // does not meet a previous run's journal.
    for (const QString &s : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(vers + s);
    QFile::copy(de, vers);
}

// The measured time includes process start-up. The wait lasts at most 600 s. ok holds only for a
// normal exit with code 0; otherwise the merged output is printed.
double executer(const QString &programme, const QStringList &arguments, bool &ok)
{
    QProcess p;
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: outils_bench_reprise OUTILS [LIGNES]\n");
        return 2;
    }
    const QString outils = args.at(1);
    // A row count that does not parse gives 0 rows.
    const int n = args.size() > 2 ? args.at(2).toInt() : 100000;

    QTemporaryDir dossier;
    // The child processes inherit this variable, so they find the same catalogue that is prepared
    // here.
    qputenv("TAVO_CONFIG_DIR", QFile::encodeName(dossier.filePath(QStringLiteral("config"))));
    if (!tavo::Catalogue::ConnecterCatalogue()) {
        std::fprintf(stderr, "%s\n", qPrintable(tavo::Catalogue::derniereErreur()));
        return 2;
    }
    {
        QSqlQuery q(tavo::Catalogue::base());
        // HOURDIAT is emptied and the catalogue is copied only after disconnecting, so every run
        // starts from the same empty table.
        q.exec(QStringLiteral("DELETE FROM HOURDIAT"));
    }
    const QString catalogue = tavo::Catalogue::fichier();
    tavo::Catalogue::Deconnecter();
    const QString modele = dossier.filePath(QStringLiteral("modele.sqlite"));
    copier(catalogue, modele);

    // The same rows, as the old installation's table and as a spreadsheet export.
    QList<QVariantList> lignes;
    lignes.reserve(n);
    for (int i = 0; i < n; ++i)
        lignes << ligne(i);
    const QString installation = dossier.filePath(QStringLiteral("installation"));
    QDir().mkpath(installation);
    QList<tavo::outils::test::ChampEcrit> champs
        = {{"Num_Ordre", pxfShort, 2}, {"Entrevous", pxfAlpha, 15},   {"Ep_Table", pxfNumber, 8},
           {"Poutrelle", pxfAlpha, 6}, {"Nb_Poutrelle", pxfShort, 2}, {"Etais", pxfShort, 2}};
    for (const char *nom : {"G1", "G2", "Hm", "MRB7", "Mra", "Mfl", "Mr_et", "Vu_mini", "Fa", "M", "Fp", "E", "Fbup",
                            "B", "Im", "Mb", "Alpha", "D"})
        champs << tavo::outils::test::ChampEcrit{nom, pxfNumber, 8};
    tavo::outils::test::EcrireTableParadox(installation + QStringLiteral("/HOURDIAT.DB"), champs, lignes);
    const QString source = dossier.filePath(QStringLiteral("montages.csv"));
    {
        QFile f(source);
        if (!f.open(QIODevice::WriteOnly))
            return 2;
        for (const QVariantList &l : lignes)
            f.write(ligneTexte(l));
    }

    double meilleurImport = std::numeric_limits<double>::max();
    double meilleureReprise = std::numeric_limits<double>::max();
    // Import and takeover alternate, each from a fresh copy of the model. A failed run, or a count
    // other than n, stops with exit code 2.
    for (int essai = 0; essai < 3; ++essai) {
        bool ok = false;
        copier(modele, catalogue);
        meilleurImport = std::min(
            meilleurImport, executer(outils, {QStringLiteral("--importer"), source, QStringLiteral("HOURDIAT")}, ok));
        if (!ok || compter(catalogue) != n) {
            std::fprintf(stderr, "Outils --importer n'a pas chargé les %d lignes\n", n);
            return 2;
        }
        copier(modele, catalogue);
        meilleureReprise
            = std::min(meilleureReprise, executer(outils, {QStringLiteral("--reprendre"), installation}, ok));
        if (!ok || compter(catalogue) != n) {
            std::fprintf(stderr, "Outils --reprendre n'a pas repris les %d lignes\n", n);
            return 2;
        }
    }
    // The ratio compares the best times: 2.4 s against 1.5 s gives 1.6, within the limit of 2, so
    // the exit code is 0.
    const double rapport = meilleureReprise / meilleurImport;
    std::printf("%d lignes : Outils --importer %.3f s, Outils --reprendre %.3f s, rapport %.2f (limite 2)\n", n,
                meilleurImport, meilleureReprise, rapport);
    return rapport <= 2.0 ? 0 : 1;
}
