// ExportBde INI=file: writes every Paradox alias into section "ALIAS" of the file.
#include "BdeOutils.h"
#include "UtilitairesBde.h"

using namespace tavo::bde;

int main(int argc, char **argv)
{
    return ExecuterUtilitaire(argc, argv, QStringLiteral("ExportBde"), UsageExportBde, [] {
        ExporterAlias(GetCommandLineValue(QStringLiteral("INI")));
        return int(SortieBdeOk);
    });
}
