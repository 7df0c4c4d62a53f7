#pragma once
// Chiffrage --plan: the laying and propping plan of one floor from a document,
// as JSON, as a short text, as pages to scale (PDF) and as a drawing (DXF).

#include <QStringList>

namespace tavo::chiffrage {

// Chiffrage --plan-devis N: the plans of the spans of stored quote N that
// have an outline.

// True when the arguments ask for a plan (--plan, --plan-devis).
bool PlanDemande(const QStringList &arguments);
// Runs it; the exit status of the suite (0 laid, 2 refused, 3 catalogue error).
int ExecuterLigneCommandePlan(const QStringList &arguments);

} // namespace tavo::chiffrage
