// Throughput of the floor engine: evaluation and checks of candidate rows.
//
//   cmake --build <build> --target jfl_bench && <build>/bench/jfl_bench
//
// The rows are generated around the values of real build-ups (16+4 to 25+5
// floors, joists from the lightest to the wide-heel ones) so that every check
// sometimes governs. A search writes the hat steel texts for the row it
// accepts only: the rows walked through are evaluated without them.

#include "RechercheJFL.h"
#include "UCalculJFL.h"

#include "Catalogue.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

std::vector<tavo::jfl::LigneMontage> lignesGenerees(int nombre)
{
    static const char *poutrelles[] = {"113", "114", "115", "116", "117", "118", "137", "158"};
    std::mt19937 alea(20240611);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<tavo::jfl::LigneMontage> lignes;
    lignes.reserve(nombre);
    for (int i = 0; i < nombre; ++i) {
        tavo::jfl::LigneMontage l;
        const int type = i % 8;
        const double force = 0.4 + 0.2 * type;      // strand area, cm²
        const double hb = 12.0 + 4.0 * (i / 8 % 4); // block height
        l.numOrdre = i + 1;
        l.entrevous = "Béton" + std::to_string(int(hb));
        l.epTable = 4 + (i / 32) % 3;
        l.poutrelle = poutrelles[type];
        l.nbPoutrelle = 1 + (i / 3) % 2;
        l.etais = (i / 5) % 2;
        l.Hm = hb + l.epTable;
        l.G1 = 100 + 4 * hb * (0.8 + 0.4 * u(alea));
        l.G2 = 25 * l.epTable + 20;
        l.MRB7 = force * 13852 * 4.8 / 100;
        l.Mra = l.nbPoutrelle * force * 13852 * (l.Hm - 4) / 100;
        l.Mfl = 0.75 * l.Mra;
        l.Mr_et = 0.3 * l.MRB7;
        l.Vu_mini = 11.7 * (10 * l.nbPoutrelle + 2) * 0.9 * (l.Hm - 3.5);
        l.Fa = 0.35 * l.nbPoutrelle * force * 13852;
        l.M = 100 + 50 * u(alea);
        l.Fp = l.nbPoutrelle * force * 11000;
        l.E = 0.6 * l.Hm - 3;
        l.Fbup = 14.2;
        l.B = 10 * l.nbPoutrelle + 2;
        l.Im = 0.45 * 60 * l.Hm * l.Hm * l.Hm / 12;
        l.Mb = 3 * l.Mra;
        l.Alpha = 1 + 6 / l.Hm;
        l.D = l.Hm - 3.5;
        lignes.push_back(std::move(l));
    }
    return lignes;
}

tavo::jfl::CasPlancher casOrdinaire()
{
    tavo::jfl::CasPlancher c;
    c.textePortee = "5,20";
    c.L = 5.2;
    c.G = 150;
    c.Q = 250;
    c.lb = 55;
    c.cont = 1;
    c.pL = 50;
    c.pR = 0;
    c.etaiement = true;
    return c;
}

// Evaluation (thirty computations, as a search makes them for each row it walks
// through) and the eight checks.
void BM_EvaluerVerifier(benchmark::State &etat)
{
    const auto lignes = lignesGenerees(10000);
    // Prepared once, as a search prepares its case before walking the rows.
    tavo::jfl::CasPrepare cas;
    tavo::jfl::PreparerCas(casOrdinaire(), cas);
    tavo::jfl::ValeursMontage v;
    std::size_t i = 0;
    int acceptees = 0;
    for (auto _ : etat) {
        const tavo::jfl::LigneMontage &l = lignes[i];
        const bool ok = tavo::jfl::EvaluerEtVerifier(cas, l, v);
        acceptees += ok;
        benchmark::DoNotOptimize(ok);
        if (++i == lignes.size())
            i = 0;
    }
    benchmark::DoNotOptimize(acceptees);
    etat.SetItemsProcessed(etat.iterations());
    etat.SetLabel("rows");
}
BENCHMARK(BM_EvaluerVerifier);

// One routine on its own, with its arithmetic guard.
void BM_RoutineGardee(benchmark::State &etat)
{
    double M0 = 0, L = 5.2;
    for (auto _ : etat) {
        benchmark::DoNotOptimize(tavo::jfl::MomentIsostatique(250, 420, L, 0.65, M0));
        benchmark::DoNotOptimize(M0);
    }
    etat.SetItemsProcessed(etat.iterations());
}
BENCHMARK(BM_RoutineGardee);

// One statement of the benchmark's set-up, through the catalogue layer (so
// that it reaches the server's tables too).
bool executer(const QString &sql, const QVariantList &valeurs = {})
{
    QSqlQuery q;
    QString erreur;
    bool ok = tavo::Catalogue::preparer(q, sql, &erreur);
    for (const QVariant &v : valeurs)
        q.addBindValue(v);
    ok = ok && tavo::Catalogue::executer(q, &erreur);
    if (!ok)
        std::fprintf(stderr, "%s\n", qPrintable(erreur));
    return ok;
}

// A whole search on stock over a family table of 10 000 rows, every one of
// which carries the floor but has a joist outside the stock: the stock is read
// once and looked up for each row, then the search tries twin joists, as the
// window does.
void rechercheSurStock10000(benchmark::State &etat)
{
    bool ok = executer(QStringLiteral("DELETE FROM HOURDIAT")) && tavo::Catalogue::base().transaction();
    for (int i = 1; ok && i <= 10000; ++i)
        ok = executer(
            QStringLiteral("INSERT INTO HOURDIAT VALUES (?, ?, 4, '137', 1, 1, 120, 110, 20, 1500, 1800, 1400, "
                           "200, 2000, 2500, 120, 8580, 10.5, 14.2, 12, 7000, 3000, 1.3, 16.5)"),
            {i, QStringLiteral("Béton%1").arg(12 + i % 4 * 4)});
    ok = ok && tavo::Catalogue::base().commit()
        && executer(QStringLiteral("UPDATE PPOUTREL SET Utilisable = 0 WHERE Type = '137'"));
    if (!ok) {
        etat.SkipWithError("la table de 10 000 lignes n'a pas pu être écrite");
        return;
    }

    tavo::jfl::RechercheJFL r;
    r.cas.textePortee = "4,50";
    r.cas.L = 4.5;
    r.cas.G = 150;
    r.cas.Q = 250;
    r.cas.lb = 50;
    QElapsedTimer montre;
    montre.start();
    r.entreLignes = [&montre] {
        if (montre.elapsed() >= 40) {
            QCoreApplication::processEvents();
            montre.restart();
        }
    };
    for (auto _ : etat) {
        r.choixPoutrelle = 1;
        r.premierEnregistre = r.stockTrouve = r.stockJumeleeTrouve = false;
        QString erreur;
        const auto issue = r.CalculerMontage(tavo::jfl::RechercheJFL::Mode::SurStock, &erreur);
        if (issue == tavo::jfl::RechercheJFL::Issue::ErreurBase || !r.proposerCommande
            || r.lignesExaminees() != 10000) {
            etat.SkipWithError("la recherche n'a pas parcouru les 10 000 lignes");
            break;
        }
    }
    etat.SetItemsProcessed(etat.iterations() * 10000);
}

void BM_RechercheSurStock10000(benchmark::State &etat)
{
    rechercheSurStock10000(etat);
}
BENCHMARK(BM_RechercheSurStock10000)->Unit(benchmark::kMillisecond);

// The same search with the catalogue on a PostgreSQL server: the throwaway
// server of the tests (scripts/serveur-essai.sh, TAVO_TEST_PG_PORT and
// TAVO_TEST_PG_USER), in a database of its own. Left out without one.
void BM_RechercheSurStock10000Serveur(benchmark::State &etat)
{
    QTemporaryDir dossier;
    const QByteArray embarque = qgetenv("TAVO_CONFIG_DIR");
    qputenv("TAVO_CONFIG_DIR", dossier.path().toUtf8());
    const QString base = QStringLiteral("tavo_jfl_bench");
    tavo::test::RecreerBaseServeur(base);
    tavo::test::EcrireMoteurServeur(base);
    if (!tavo::Catalogue::ConnecterCatalogue() || !tavo::Catalogue::serveur())
        etat.SkipWithError(qPrintable(tavo::Catalogue::derniereErreur()));
    else
        rechercheSurStock10000(etat);
    qputenv("TAVO_CONFIG_DIR", embarque);
    tavo::Catalogue::ConnecterCatalogue();
}

// The stock read as a search reads it (statement prepared and run once) and the
// look-up of a designation.
void BM_RequeteStock(benchmark::State &etat)
{
    for (auto _ : etat) {
        tavo::jfl::StockPoutrelles s;
        bool enStock = false;
        QString erreur;
        s.PoutrelleEnStock(4.5, QStringLiteral("137"), enStock, &erreur);
        benchmark::DoNotOptimize(enStock);
    }
}
BENCHMARK(BM_RequeteStock);

} // namespace

int main(int argc, char **argv)
{
    // A catalogue of its own in a temporary folder, never the user's.
    QTemporaryDir dossier;
    qputenv("TAVO_CONFIG_DIR", dossier.path().toUtf8());
    QCoreApplication app(argc, argv);
    if (!tavo::Catalogue::ConnecterCatalogue()) {
        std::fprintf(stderr, "%s\n", qPrintable(tavo::Catalogue::derniereErreur()));
        return 1;
    }
    if (!qEnvironmentVariableIsEmpty("TAVO_TEST_PG_PORT") && !qEnvironmentVariableIsEmpty("TAVO_TEST_PG_USER"))
        benchmark::RegisterBenchmark("BM_RechercheSurStock10000Serveur", BM_RechercheSurStock10000Serveur)
            ->Unit(benchmark::kMillisecond);
    else
        std::fprintf(stderr,
                     "Sans serveur d'essai (TAVO_TEST_PG_PORT, TAVO_TEST_PG_USER) : "
                     "BM_RechercheSurStock10000Serveur est laissé de côté.\n");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
