// Laying a floor of 250 m² (an L of 20 × 15 m less a 10 × 5 m corner) with
// three openings, the bearing side at an angle to the axes.
//
//   cmake --build <build> --target chiffrage_plan_bench && <build>/bench/chiffrage_plan_bench

#include "UPlanPose.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

tavo::chiffrage::EntreePlan plancher(bool tourne)
{
    using namespace tavo::chiffrage;
    EntreePlan e;
    e.contour = {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 15}, {0, 15}};
    if (tourne)
        e.contour.insert(e.contour.begin() + 1, {10, -0.5}); // a bearing side slightly askew
    e.appui = 1;
    e.tremies = {{2, 2, 1.2, 2.4}, {12, 3, 0.9, 0.9}, {4, 11, 2.0, 1.5}};
    e.b = 0.10;
    e.lb = 0.46;
    e.c = 0.20;
    return e;
}

void BM_PoserPlancher(benchmark::State &state)
{
    const tavo::chiffrage::EntreePlan e = plancher(state.range(0) != 0);
    tavo::chiffrage::ResultatPlan r;
    tavo::chiffrage::RefusPlan refus;
    for (auto _ : state) {
        if (!tavo::chiffrage::PoserPlancher(e, r, refus))
            state.SkipWithError("refusé");
        benchmark::DoNotOptimize(r);
    }
    state.counters["poutrelles"] = double(r.poutrelles.size());
    state.counters["surface"] = r.surfacePosee;
}
BENCHMARK(BM_PoserPlancher)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
