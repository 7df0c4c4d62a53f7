#pragma once
// Command-line convention of the calculation tools.
//
//   TOOL --help                               prints the usage
//   TOOL --calcul [inputs…] [--json] [--pdf FILE]
//
// A calculation from the command line runs the same validation, search and
// messages as the window, without a display. Exit status: 0 when the
// calculation ran (solution found or not), 2 when an input stops it (the
// message goes to standard error, and to the JSON "messages" with --json), 3
// for a catalogue or database error.
//
// The command line is stricter than a window only where a window cannot go
// wrong: a flag given twice, a flag without its value, an empty value, a value
// that is not valid text, a number outside what the window can hold, flags
// that contradict each other are refused, never settled by a guess.

#include "Plateforme.h"
#include <QFileDevice>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tavo {

enum CodeSortie : int { SortieOk = 0, SortieEntree = 2, SortieBase = 3 };

// Limits of a number given on the command line.
struct Bornes {
    double min = -1e300;
    double max = 1e300;
    bool minInclus = true;
    bool maxInclus = true;
    QString unite; // written after the limits in the message ("m", "daN/m²")
    // Above 0 (a span, a thickness).
    static Bornes Positif() { return {0.0, 1e300, false, true, {}}; }
    // Above 0 and at most `max` (a span a real floor never reaches).
    static Bornes Positif(double max, const QString &unite = {}) { return {0.0, max, false, true, unite}; }
    static Bornes Entre(double a, double b, const QString &unite = {}) { return {a, b, true, true, unite}; }
};

class LigneCommande {
public:
    // Arguments without the program name. Flags are "--name" alone or followed
    // by a value ("--portee 4.50" or "--portee=4.50").
    // `sansValeur` lists the flags that take no value.
    LigneCommande(const QStringList &arguments, const QStringList &sansValeur = {});

    bool aide() const { return present(QStringLiteral("help")) || present(QStringLiteral("h")); }
    bool calcul() const { return present(QStringLiteral("calcul")); }
    bool json() const { return present(QStringLiteral("json")); }
    // The PDF file named, in Qt's form (a Windows path's backslashes included).
    QString pdf() const { return CheminSaisi(valeur(QStringLiteral("pdf")).value_or(QString())); }

    bool present(const QString &nom) const;
    std::optional<QString> valeur(const QString &nom) const;
    // Reads a number ("," or "." accepted); false with a French message naming
    // the flag (a sign or more digits than a number holds said as such).
    bool nombre(const QString &nom, double &v, QString *erreur) const;
    // The same, within limits: a value outside them is refused with a message
    // that gives them.
    bool nombre(const QString &nom, double &v, QString *erreur, const Bornes &bornes) const;
    // A value among a fixed list; false with a message listing the accepted values.
    bool choix(const QString &nom, const QStringList &valeurs, int &index, QString *erreur) const;
    // Comma-separated numbers ("L,PP,G,Q"); false with a message.
    bool nombres(const QString &nom, int combien, QList<double> &v, QString *erreur) const;

    // The first fault of the command line, as a French message (empty when
    // none): a malformed argument, a flag not in the list (nor a common one),
    // a flag given twice, a flag that takes a value given without one or with
    // an empty one, a value flag given a value, a value that is not valid text
    // (bytes of the terminal that do not form UTF-8).
    QString verifier(const QStringList &connus) const;
    // A number flag whose value must lie within limits (a span above 0, what
    // a window's edit can hold): a message when its value reads as a number
    // outside them, else empty. A value that is not a number is left to the
    // window's own check, so that the user meets the window's message.
    // A sign, or more digits than a number holds, is outside them too.
    QString horsBornes(const QString &nom, const Bornes &bornes) const;
    // The same for one value of a comma-separated list ("--plancher1 L,PP,G,Q"),
    // `partie` from 0, named by `libelle` in the message ("G").
    QString horsBornes(const QString &nom, int partie, const QString &libelle, const Bornes &bornes) const;
    // Flags that cannot be given together: a message naming those given, or
    // empty.
    QString exclusives(const QStringList &noms) const;

private:
    QMap<QString, QString> m_valeurs;
    QStringList m_ordre;
    QStringList m_sansValeur;
    QString m_erreur;
};

// `erreur` when it holds a fault already, else the first value of the
// comma-separated list of `nom` outside the limits of its part (each part named
// as in the usage: "L", "PP", "G", "Q"), else empty.
QString PremiereFaute(const QString &erreur, const LigneCommande &lc, const QString &nom,
                      const QList<QPair<QString, Bornes>> &parties);

// Why a file cannot be written at that path, as the end of a French sentence
// that also says what to do ("le dossier « … » n'existe pas. Créez-le …"); empty
// when nothing tells before writing. Shared by the printed page and the
// command line, which checks --pdf before any calculation.
QString CauseCheminFichier(const QString &fichier);

// How a calculation run from the command line ended.
enum class IssueCalcul {
    Faite,         // the calculation ran, a result found or not: SortieOk
    EntreeRefusee, // an input stopped it: SortieEntree
    ErreurBase     // the catalogue or the database stopped it: SortieBase
};

// What a calculation's command line writes at its end, for
// TerminerLigneCommande.
struct FinLigneCommande {
    IssueCalcul issue = IssueCalcul::Faite;
    QStringList messages; // the JSON's "messages": every message, in order
    QJsonObject resultat; // the JSON's other fields
    QStringList lignes;   // without --json: the result as text, after the messages
    // Without --json, the messages written before the result; none given:
    // every message but the one that stopped the calculation.
    std::optional<QStringList> messagesTexte;
    // Written on standard error when the calculation stops; none given: the
    // message that stopped it (the last one).
    std::optional<QStringList> erreurs;
    // --pdf once the calculation ran: `ecrirePdf` writes the page when there
    // is one to print (`imprimable`), else `sansPdf` says why none is written.
    // No `ecrirePdf`: the tool wrote its pages itself.
    bool imprimable = false;
    QString sansPdf;
    std::function<bool(const QString &fichier, QString *raison)> ecrirePdf;
};

// The one ending of a calculation's command line: the JSON object (its
// "messages" included) with --json, else the messages and the result as text;
// the stopping message on standard error; the PDF or the note that none is
// written. Returns the exit status (SortieEntree also when the PDF cannot be
// written, its cause on standard error).
int TerminerLigneCommande(const LigneCommande &lc, const FinLigneCommande &fin);

// Ends a command line refused before (or outside) the calculation: the message
// on standard error and, with --json, the JSON object a calculation writes,
// its "messages" holding `messagesAvant` then the refusal, each of `clesNulles`
// null. Returns SortieEntree.
int RefuserLigneCommande(const LigneCommande &lc, const QString &message,
                         const QStringList &clesNulles = {QStringLiteral("solution"), QStringLiteral("valeurs")},
                         const QStringList &messagesAvant = {});
// The same for a tool whose JSON result has other fields: `resultatVide` holds
// them as a refused calculation gives them.
int RefuserLigneCommande(const LigneCommande &lc, const QString &message, const QJsonObject &resultatVide,
                         const QStringList &messagesAvant = {});

// Why a file operation failed, in French ("accès refusé", "disque plein"…), from
// the system's error number, for messages that end with the cause. The Qt and
// system texts are English: they never reach the user.
QString TexteErreurSysteme(int numero);
// What a path the user typed lacks when nothing is found there: a name whose
// bytes are no UTF-8 reaches the program with them replaced, and names
// nothing. Empty for any other name.
QString CauseNomIllisible(const QString &chemin);
// The same for the last failure of a file (errno as the failing call left it,
// else the kind of failure the file reports).
QString TexteErreurFichier(const QFileDevice &fichier);

// Turns the warnings Qt writes on standard error into French lines (a PDF that
// cannot be written, a font or a plug-in that is missing), for the programs run
// from a terminal; their English text never reaches the user.
void InstallerAvertissementsFrancais();

// A number for the JSON output: shortest round-trip form, null when not finite.
QJsonValue NombreJson(double v);
// Writes one JSON object, indented, on standard output.
void EcrireJson(const QJsonObject &objet);
// Writes a line on standard output / standard error (UTF-8).
void EcrireSortie(const QString &texte);
void EcrireErreur(const QString &texte);

} // namespace tavo
