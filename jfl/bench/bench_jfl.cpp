// Throughput of the floor engine: evaluation and checks of candidate rows.
//
//   cmake --build <build> --target jfl_bench && <build>/bin/jfl_bench
//
// The rows are generated around the values of real build-ups (16+4 to 25+5
// floors, joists from the lightest to the wide-heel ones) so that every check
// sometimes governs and the hat steel texts are written for each row.

#include "UCalculJFL.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

std::vector<jfl::LigneMontage> lignesGenerees(int nombre)
{
    static const char *poutrelles[] = {"113", "114", "115", "116", "117", "118", "137", "158"};
    std::mt19937 alea(20240611);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<jfl::LigneMontage> lignes;
    lignes.reserve(nombre);
    for (int i = 0; i < nombre; ++i) {
        jfl::LigneMontage l;
        const int type = i % 8;
        const double force = 0.4 + 0.2 * type;   // strand area, cm²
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

jfl::CasPlancher casOrdinaire()
{
    jfl::CasPlancher c;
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

// Evaluation (thirty computations and the hat steel texts) and the eight checks.
void BM_EvaluerVerifier(benchmark::State &etat)
{
    const auto lignes = lignesGenerees(10000);
    const jfl::CasPlancher cas = casOrdinaire();
    jfl::ValeursMontage v;
    std::size_t i = 0;
    int acceptees = 0;
    for (auto _ : etat) {
        const jfl::LigneMontage &l = lignes[i];
        const bool ok = jfl::EvaluerMontage(cas, l, v) && jfl::VerifierMontage(v, l);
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
        benchmark::DoNotOptimize(jfl::MomentIsostatique(250, 420, L, 0.65, M0));
        benchmark::DoNotOptimize(M0);
    }
    etat.SetItemsProcessed(etat.iterations());
}
BENCHMARK(BM_RoutineGardee);

} // namespace

BENCHMARK_MAIN();
