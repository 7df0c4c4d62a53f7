#pragma once
// The suite's shared settings store.
//
// Each tool records there the full file name of its executable and its update
// level; the palette reads the paths to know which tools are installed. Values
// are strings under a key path and a subkey ("App Paths"), shared by every
// program of the suite on the machine. The store is kept in Qt's INI settings
// format in the configuration folder, one file per key path.

#include <QString>
#include <functional>

namespace tavo {

// Test telling whether the process is a 32-bit program on a 64-bit system and
// must use the "Wow6432Node" twin of the key (on Windows, the query
// "IsWow64Process" of "kernel32.dll", looked up by name). Returns false when the
// query itself fails. On this platform the query does not exist and the answer
// is always "native"; the seam lets tests exercise the other branches.
struct RequeteWow64 {
    bool disponible = false;                     // the system offers the query at all
    std::function<bool(bool &estWow64)> appeler; // false when the call fails
};
void DefinirRequeteWow64(RequeteWow64 requete);

// Chooses the key path once, before any window: the native key, or the
// Wow6432Node key. Throws std::runtime_error("Bad process handle") when the
// query fails, which stops start-up.
void ChoisirRacineOutils();
// The key chosen (chosen on first use when ChoisirRacineOutils was not called).
QString RacineOutils();
void EffacerRacineOutils();

// Portane keeps its values under an older key and subkey; it switches the
// helpers to that layout at start.
void UtiliserDispositionPortane(bool portane);

// File that holds the values of a key path.
QString FichierReglages(const QString &cle);

// Values set once for the whole workstation by a package or an administrator:
// the file of the same name as the user's store (FichierReglages(RacineOutils()))
// under the machine-wide folder (DossierConfigurationMachine()). Read only.
// `nom` may name a group ("App Paths/CheminPoutrelle"); a value outside any
// group sits before the first section or under [General]. False when the file
// or the value is missing or the file is unreadable.
QString FichierReglagesMachine();
bool LireValeurMachine(const QString &nom, QString &texte);

// The five helpers. Values live under RacineOutils() + the subkey. The two
// readers look in the user's own store first and, when the value is missing or
// empty there, in the workstation's file (same key and subkey): the package
// records every tool's path there for all users. Writers and ValeurOutilsExiste
// see the user's store only, so a tool still records its own path there.
bool LireValeurOutils(const QString &nom, QString &texte);         // missing/empty -> "0"
bool EcrireValeurOutils(const QString &nom, const QString &texte); // errors ignored
bool ValeurOutilsExiste(const QString &nom);
// Writes a path value; a failure of the store is reported to the user through
// the message seam (error box) and the result is false.
bool EcrireCheminOutils(const QString &nom, const QString &texte);
bool LireCheminOutil(const QString &nom, QString &texte);

// Error text of the last failed access to the store (French, names the file).
QString DerniereErreurReglages();

// A value of the suite's store outside "App Paths" (catalogue settings such as
// the table password); returns defaut when missing or unreadable.
QString LireReglage(const QString &groupe, const QString &nom, const QString &defaut);
bool EcrireReglage(const QString &groupe, const QString &nom, const QString &valeur);

} // namespace tavo
