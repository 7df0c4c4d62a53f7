// Benchmark: a quote of 10 000 spans priced and stored from the command line,
// a quote of 500 spans priced to JSON against a quote without any line (whole
// program, medians; at most 1.3 times), the 500 spans stored, and
// CalculerTotaux on the stored quote. Prints the figures; fails when one
// exceeds the time promised for it. On the test server when TAVO_TEST_PG_BASE
// names its database (registered as chiffrage_bench_pg): its figure of the 500
// spans stored is compared with the catalogue file's.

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
    auto ecrire = [&](const QString &nom, const QJsonObject &doc) {
        const QString chemin = dossier.filePath(nom);
        QFile f(chemin);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(essai::EnJson(doc));
        return chemin;
    };
    // 500 spans alone, and a quote without any line: what pricing adds to
    // starting the program, opening the catalogue and writing the JSON.
    QJsonObject doc500 = essai::DocumentLong(1500);
    doc500.insert(QStringLiteral("poutres"), QJsonArray());
    doc500.insert(QStringLiteral("prelinteaux"), QJsonArray());
    const QString fichier = ecrire(QStringLiteral("travees500.json"), doc500);
    QJsonObject vide = essai::DocumentType();
    vide.remove(QStringLiteral("travees"));
    const QString fichierVide = ecrire(QStringLiteral("vide.json"), vide);
    // 10 000 spans, stored.
    QJsonObject travees = essai::DocumentLong(30000);
    travees.insert(QStringLiteral("poutres"), QJsonArray());
    travees.insert(QStringLiteral("prelinteaux"), QJsonArray());
    const QString fichierTravees = ecrire(QStringLiteral("travees10000.json"), travees);
    if (fichier.isEmpty() || fichierVide.isEmpty() || fichierTravees.isEmpty())
        return 1;

    QList<double> grand;
    for (int i = 0; i < 3; ++i)
        grand << lancer({QStringLiteral("--calcul"), fichierTravees, QStringLiteral("--enregistrer")});
    if (*std::min_element(grand.begin(), grand.end()) < 0)
        return 1;

    // Taken in turn, so that the machine's load weighs on both alike.
    QList<double> calculVide, calcul, enregistrement;
    QByteArray sortie;
    for (int i = 0; i < 7; ++i) {
        calculVide << lancer({QStringLiteral("--calcul"), fichierVide, QStringLiteral("--json")});
        calcul << lancer({QStringLiteral("--calcul"), fichier, QStringLiteral("--json")});
        enregistrement << lancer(
            {QStringLiteral("--calcul"), fichier, QStringLiteral("--enregistrer"), QStringLiteral("--json")}, &sortie);
    }
    for (const QList<double> *l : {&calculVide, &calcul, &enregistrement})
        if (*std::min_element(l->begin(), l->end()) < 0)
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
    const double mVide = mediane(calculVide), mCalcul = mediane(calcul), mEnr = mediane(enregistrement);
    const double mTotaux = mediane(totaux), mGrand = mediane(grand);
    const bool serveur = !qEnvironmentVariableIsEmpty("TAVO_TEST_PG_BASE");
    std::printf("Catalogue : %s\n", serveur ? "serveur" : "fichier");
    std::printf("Chiffrage --calcul --enregistrer, 10 000 travées : %.0f ms (médiane de 3)\n", mGrand);
    std::printf("Chiffrage --calcul --json, devis sans ligne : %.0f ms (médiane de 7)\n", mVide);
    std::printf("Chiffrage --calcul --json, 500 travées : %.0f ms (médiane de 7), %.2f fois le devis sans ligne\n",
                mCalcul, mCalcul / mVide);
    std::printf("Chiffrage --calcul --enregistrer, 500 travées : %.0f ms (médiane de 7)\n", mEnr);
    std::printf("CalculerTotaux et enregistrement de l'en-tête, devis de 500 travées : %.2f ms (médiane de 20)\n",
                mTotaux);
    return mCalcul <= 1.3 * mVide && mEnr < 1000 && mTotaux < 1000 && mGrand < 3000 ? 0 : 1;
}
