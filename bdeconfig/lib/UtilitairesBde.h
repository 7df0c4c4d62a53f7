#pragma once
// The work of the three utilities, on the configuration folder's moteur.ini.
// Each raises ErreurBde (message and exit code) when its work stops on an error.

#include <QString>
#include <QStringList>

#include <functional>

namespace tavo::bde {

// ReseauBde: points the Paradox driver's "NET DIR" at the folder given (or, for
// "DEFAUT_TAVO" in any case, at the machine's network folder) and re-applies
// every Paradox alias. An empty value changes nothing but saves. Log: MajNetDir.Log.
// Returns the number of aliases that could not be re-applied (each logged).
int UpdateBdeNetDir(const QString &valeur);
// The folder "DEFAUT_TAVO" stands for: the machine's "TavoNetDir", or the
// shared folder + "/TAVO_Applications/NetDir".
QString DossierReseauParDefaut();

// ImportBde: creates or re-points the aliases of section "ALIAS" of the file.
// Log: Load_StdAliasFromINI.Log. A missing file or an error while reading it or
// updating the configuration is logged ("Erreur " + message) and then raised,
// with the configuration left as it was.
// Returns the number of aliases that could not be updated (each logged).
int ImporterAlias(const QString &fichier);

// ExportBde: writes every Paradox alias into section "ALIAS" of the file (its
// other sections and entries kept). Log: Save_StdAliasToINI.Log.
void ExporterAlias(const QString &fichier);

// Usage messages shown when a utility is started without argument.
QString UsageReseauBde();
QString UsageImportBde();
QString UsageExportBde();

// main() of a utility: without argument shows the usage (standard output, and a
// message box when a display is present) and ends with 0; otherwise runs the
// work and ends with the code it returns, or with an error's code and its
// message on standard error.
int ExecuterUtilitaire(int argc, char **argv, const QString &nom, const std::function<QString()> &usage,
                       const std::function<int()> &travail);

} // namespace tavo::bde
