// ImportBde INI=file: creates or re-points the aliases listed in section
// "ALIAS" of the file.
#include "BdeOutils.h"
#include "LigneCommande.h"
#include "UtilitairesBde.h"

using namespace tavo;
using namespace tavo::bde;

int main(int argc, char **argv)
{
    return ExecuterUtilitaire(argc, argv, QStringLiteral("ImportBde"), UsageImportBde, [] {
        if (ImporterAlias(GetCommandLineValue(QStringLiteral("INI"))) == 0)
            return int(SortieBdeOk);
        EcrireErreur(QStringLiteral("Des alias n'ont pas pu être importés : voir le journal « %1 ».")
                         .arg(LogFolder() + QStringLiteral("/Load_StdAliasFromINI.Log")));
        return int(SortieBdeEntree);
    });
}
