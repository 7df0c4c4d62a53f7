// Benchmark: a quote of 10 000 spans priced and stored from the command line
// (its time must grow with the number of lines, not faster), a 500-line quote
// document priced (and stored), and CalculerTotaux on a stored 500-line quote.
// Prints the figures; fails when one exceeds the time promised for it. On the
// test server when TAVO_TEST_PG_BASE names its database (registered as
// chiffrage_bench_pg).

#include "EtudeDevis.h"
#include "Fixture.h"

#include "Messages.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace tavo::chiffrage;

namespace {

double mediane(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Wall time of one run of the program, in ms; -1 when it fails.
double lancer(const QStringList &arguments, QByteArray *sortie = nullptr)
{
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(tavo::test::DossierProgrammes() + QStringLiteral("/Chiffrage"), arguments);
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s\n", p.readAllStandardError().constData());
        return -1;
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (sortie)
        *sortie = p.readAllStandardOutput();
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString err;
    if (!essai::PreparerCatalogue(&err)) {
        std::fprintf(stderr, "%s\n", qPrintable(err));
        return 1;
    }
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("devis500.json"));
    QFile f(fichier);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(essai::EnJson(essai::DocumentLong(500)));
    f.close();

    // 10 000 spans, stored.
    const QString fichierTravees = dossier.filePath(QStringLiteral("travees10000.json"));
    QFile ft(fichierTravees);
    if (!ft.open(QIODevice::WriteOnly))
        return 1;
    QJsonObject travees = essai::DocumentLong(30000);
    travees.insert(QStringLiteral("poutres"), QJsonArray());
    travees.insert(QStringLiteral("prelinteaux"), QJsonArray());
    ft.write(essai::EnJson(travees));
    ft.close();
    QList<double> grand;
    for (int i = 0; i < 3; ++i)
        grand << lancer({QStringLiteral("--calcul"), fichierTravees, QStringLiteral("--enregistrer")});
    if (*std::min_element(grand.begin(), grand.end()) < 0)
        return 1;

    QList<double> calcul, enregistrement;
    QByteArray sortie;
    for (int i = 0; i < 5; ++i) {
        calcul << lancer({QStringLiteral("--calcul"), fichier, QStringLiteral("--json")});
        enregistrement << lancer(
            {QStringLiteral("--calcul"), fichier, QStringLiteral("--enregistrer"), QStringLiteral("--json")}, &sortie);
    }
    if (*std::min_element(calcul.begin(), calcul.end()) < 0
        || *std::min_element(enregistrement.begin(), enregistrement.end()) < 0)
        return 1;
    const QString numero = QJsonDocument::fromJson(sortie)
                               .object()
                               .value(QStringLiteral("devis"))
                               .toObject()
                               .value(QStringLiteral("NumeroDevis"))
                               .toString();

    tavo::EnregistreurMessages messages;
    EtudeDevis etude;
    if (!etude.ouvrir() || !etude.allerAuDevis(numero)) {
        std::fprintf(stderr, "devis %s introuvable\n", qPrintable(numero));
        return 1;
    }
    QList<double> totaux;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer t;
        t.start();
        if (!etude.CalculerTotaux() || !etude.enregistrerEntete())
            return 1;
        totaux << double(t.nsecsElapsed()) / 1e6;
    }
    const double mCalcul = mediane(calcul), mEnr = mediane(enregistrement), mTotaux = mediane(totaux);
    const double mGrand = mediane(grand);
    std::printf("Chiffrage --calcul --enregistrer, 10 000 travées : %.0f ms (médiane de 3)\n", mGrand);
    std::printf("Chiffrage --calcul, document de 500 lignes : %.0f ms (médiane de 5)\n", mCalcul);
    std::printf("Chiffrage --calcul --enregistrer, 500 lignes : %.0f ms (médiane de 5)\n", mEnr);
    std::printf("CalculerTotaux et enregistrement de l'en-tête, devis de 500 lignes : %.2f ms (médiane de 20)\n",
                mTotaux);
    return mCalcul < 1000 && mEnr < 1000 && mTotaux < 1000 && mGrand < 3000 ? 0 : 1;
}
