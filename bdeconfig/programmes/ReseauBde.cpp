// ReseauBde PATH=folder | PATH=DEFAUT_TAVO: the Paradox driver's network
// control directory, every Paradox alias kept.
#include "BdeOutils.h"
#include "LigneCommande.h"
#include "UtilitairesBde.h"

using namespace tavo;
using namespace tavo::bde;

int main(int argc, char **argv)
{
    return ExecuterUtilitaire(argc, argv, QStringLiteral("ReseauBde"), UsageReseauBde, [] {
        if (UpdateBdeNetDir(GetCommandLineValue(QStringLiteral("PATH"))) == 0)
            return int(SortieBdeOk);
        EcrireErreur(QStringLiteral("Des alias n'ont pas pu être rétablis : voir le journal « %1 ».")
                         .arg(LogFolder() + QStringLiteral("/MajNetDir.Log")));
        return int(SortieBdeEntree);
    });
}
