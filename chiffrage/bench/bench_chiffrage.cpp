// Benchmark: a 500-line quote document priced (and stored) from the command
// line, and CalculerTotaux on a stored 500-line quote. Prints the figures;
// fails when one exceeds the second promised for it.

#include "EtudeDevis.h"
#include "Fixture.h"

#include "Messages.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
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
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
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
    std::printf("Chiffrage --calcul, document de 500 lignes : %.0f ms (médiane de 5)\n", mCalcul);
    std::printf("Chiffrage --calcul --enregistrer, 500 lignes : %.0f ms (médiane de 5)\n", mEnr);
    std::printf("CalculerTotaux et enregistrement de l'en-tête, devis de 500 lignes : %.2f ms (médiane de 20)\n",
                mTotaux);
    return mCalcul < 1000 && mEnr < 1000 && mTotaux < 1000 ? 0 : 1;
}
