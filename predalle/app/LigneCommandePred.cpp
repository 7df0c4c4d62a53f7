/*
 * Runs Predalle without a window: checks the options, fills an EtudePred from the arguments
 * exactly as typing, clicking and Calculer would, then hands the outcome to
 * tavo::TerminerLigneCommande for output. The checks run in a fixed order, unknown options, then
 * the continuity value, then the bounds option by option, and the first error found stops
 * everything. Messages raised during start-up and calculation are collected and returned with the
 * JSON result, and the PDF is written through the same sheet as the window's preview.
 */
#include "LigneCommandePred.h"

#include "EtudePred.h"
#include "OutilPred.h"
#include "R_PRED.h"

#include "LigneCommande.h"
#include "LimitesSaisie.h"
#include "Messages.h"

#include <QJsonArray>
#include <QJsonObject>

#include <utility>

using namespace tavo::predalle;

namespace {

// Text written for the help request; its description of the JSON keys and exit codes has to stay
// in step with what ExecuterLigneCommande inserts below.
const QString Usage = QStringLiteral(
    "Prédimensionnement d'un plancher sur prédalles.\n"
    "\n"
    "  Predalle                       ouvre la fenêtre\n"
    "  Predalle --calcul [options]    calcule sans fenêtre\n"
    "\n"
    "Options du calcul :\n"
    "  --portee L        portée entre appuis, en m (6.20 ou 6,20)\n"
    "  --g G             charges permanentes, en daN/m²\n"
    "  --q Q             charges d'exploitation, en daN/m²\n"
    "  --epaisseur H     épaisseur de plancher souhaitée, en cm (12 si absente)\n"
    "  --continuite C    0 : Non, 1 : D'un coté, 2 : Des 2 cotés (0 si absente)\n"
    "  --json            écrit le résultat en JSON : \"messages\" (textes des messages dans l'ordre),\n"
    "                    \"solution\" (null si une donnée arrête le calcul ; sinon h, \"issue\" parmi\n"
    "                    \"trouvee\", \"trop_epaisse\", \"echec\", et les quatre lignes du résultat, null\n"
    "                    sans épaisseur trouvée) et \"valeurs\" (M0, alpha, Mt, Mr, Vu, Vr, f, a1, a2\n"
    "                    pour l'épaisseur trouvée, null sinon)\n"
    "  --pdf FICHIER     écrit la fiche imprimée dans un fichier PDF (quand une épaisseur est trouvée)\n"
    "\n"
    "Code de sortie : 0 quand le calcul a eu lieu, 2 quand une donnée l'arrête.");

// Names each search outcome for the "issue" key; a value outside the three cases gives an empty
// string.
QString nomIssue(IssueRecherche issue)
{
    switch (issue) {
    case IssueRecherche::Trouvee:
        return QStringLiteral("trouvee");
    case IssueRecherche::TropEpaisse:
        return QStringLiteral("trop_epaisse");
    case IssueRecherche::Echec:
        return QStringLiteral("echec");
    }
    return QString();
}

// Gives a JSON null instead of the text when nothing was found; for example present false and any
// text yields null.
QJsonValue texteOuNul(bool present, const QString &texte)
{
    return present ? QJsonValue(texte) : QJsonValue(QJsonValue::Null);
}

} // namespace

// Any other argument list opens the window.
bool LigneCommandeDemandee(const QStringList &arguments)
{
    const tavo::LigneCommande lc(arguments);
    return lc.aide() || lc.calcul();
}

int ExecuterLigneCommande(const QStringList &arguments)
{
    const tavo::LigneCommande lc(arguments);
    // Help is answered before any option is checked.
    if (lc.aide()) {
        tavo::EcrireSortie(Usage);
        return tavo::SortieOk;
    }
    // The error text stays empty when only the listed options are used; each later step runs only
    // while it is still empty.
    QString erreur = lc.verifier({QStringLiteral("portee"), QStringLiteral("g"), QStringLiteral("q"),
                                  QStringLiteral("epaisseur"), QStringLiteral("continuite")});
    // Without --continuite the study gets no continuity; choix accepts only "0", "1" or "2" and
    // writes its refusal into erreur.
    int continuite = ContinuiteAucune;
    if (erreur.isEmpty() && lc.present(QStringLiteral("continuite")))
        lc.choix(QStringLiteral("continuite"), {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")},
                 continuite, &erreur);
    // A span of 0 is no floor; a load no floor carries, or a thickness no
    // floor has, would only end in "no solution".
    const tavo::Bornes charge = tavo::Bornes::Entre(0.0, tavo::ChargeSurfaciqueMaxi, QStringLiteral("daN/m²"));
    // Span and thickness must be positive up to their input maxima; both loads use the range from
    // 0 to the surface load maximum.
    const std::pair<const char *, tavo::Bornes> bornes[]
        = {{"portee", tavo::Bornes::Positif(tavo::LongueurSaisieMaxi, QStringLiteral("m"))},
           {"g", charge},
           {"q", charge},
           {"epaisseur", tavo::Bornes::Positif(tavo::EpaisseurSaisieMaxi, QStringLiteral("cm"))}};
    // The first option out of its bounds sets erreur, and the options after it are not checked.
    for (const auto &[option, b] : bornes)
        if (erreur.isEmpty())
            erreur = lc.horsBornes(QString::fromLatin1(option), b);
    if (!erreur.isEmpty())
        return tavo::RefuserLigneCommande(lc, erreur);

    // Created before the start-up and the calculation, so the messages they raise are in
    // messages.textes() when fin is filled.
    tavo::EnregistreurMessages messages;
    // The start-up of the window, without the window: a newer installation's
    // settings stop the program here too.
    if (tavo::DemarrerFenetrePrincipale(TextesPred::Demarrage()) == tavo::ResultatDemarrage::Quitter)
        return tavo::SortieOk;

    // The values as if typed, the continuity as if clicked, then "Calculer".
    EtudePred etude;
    // An absent option reaches the study as an empty string, as an edit left empty would.
    etude.saisirPortee(lc.valeur(QStringLiteral("portee")).value_or(QString()));
    etude.saisirCharge(lc.valeur(QStringLiteral("g")).value_or(QString()));
    etude.saisirSurcharge(lc.valeur(QStringLiteral("q")).value_or(QString()));
    etude.saisirEpaisseur(lc.valeur(QStringLiteral("epaisseur")).value_or(QString()));
    etude.choisirContinuite(continuite);
    etude.calculer();

    const bool trouvee = etude.resultat();
    const ValeursPred &v = etude.valeurs();

    tavo::FinLigneCommande fin;
    // The issue tells whether an input stopped the calculation or the calculation took place.
    fin.issue = etude.entreeRefusee() ? tavo::IssueCalcul::EntreeRefusee : tavo::IssueCalcul::Faite;
    fin.messages = messages.textes();
    QJsonObject &sortie = fin.resultat;
    // A search that ran gives a solution object even without a thickness; for example an outcome
    // of trop_epaisse gives h, "issue" and four null lines.
    if (etude.rechercheFaite()) {
        QJsonObject solution;
        solution.insert(QStringLiteral("h"), tavo::NombreJson(v.h));
        solution.insert(QStringLiteral("issue"), nomIssue(etude.issue()));
        solution.insert(QStringLiteral("LEpaisseur"), texteOuNul(trouvee, etude.texteEpaisseur()));
        solution.insert(QStringLiteral("LEpaisseurTotale"), texteOuNul(trouvee, etude.texteEpaisseurTotale()));
        solution.insert(QStringLiteral("LPoidsPlancher"), texteOuNul(trouvee, etude.textePoids()));
        solution.insert(QStringLiteral("LFileEtaiement"), texteOuNul(trouvee, etude.texteFiles()));
        sortie.insert(QStringLiteral("solution"), solution);
    } else {
        sortie.insert(QStringLiteral("solution"), QJsonValue(QJsonValue::Null));
    }
    // The detailed values exist only for a thickness found; otherwise "valeurs" is null.
    if (trouvee) {
        QJsonObject valeurs;
        valeurs.insert(QStringLiteral("M0"), tavo::NombreJson(v.M0));
        valeurs.insert(QStringLiteral("alpha"), tavo::NombreJson(v.Alpha));
        valeurs.insert(QStringLiteral("Mt"), tavo::NombreJson(v.Mt));
        valeurs.insert(QStringLiteral("Mr"), tavo::NombreJson(v.Mr));
        valeurs.insert(QStringLiteral("Vu"), tavo::NombreJson(v.Vu));
        valeurs.insert(QStringLiteral("Vr"), tavo::NombreJson(v.Vr));
        valeurs.insert(QStringLiteral("f"), tavo::NombreJson(v.f));
        valeurs.insert(QStringLiteral("a1"), tavo::NombreJson(v.a1));
        valeurs.insert(QStringLiteral("a2"), tavo::NombreJson(v.a2));
        sortie.insert(QStringLiteral("valeurs"), valeurs);
    } else {
        sortie.insert(QStringLiteral("valeurs"), QJsonValue(QJsonValue::Null));
    }

    if (trouvee)
        fin.lignes = etude.lignesResultat();
    // The PDF can only be written when a thickness was found; sansPdf is the text for the other
    // case.
    fin.imprimable = trouvee;
    fin.sansPdf = QStringLiteral("Aucune épaisseur trouvée : le fichier PDF n'est pas écrit.");
    // Captures etude by reference, which holds because TerminerLigneCommande runs before this
    // function returns; each call prints through its own sheet object.
    fin.ecrirePdf = [&](const QString &fichier, QString *raison) {
        TFEditionPred edition;
        return edition.EcrirePdf(etude, fichier, raison);
    };
    return tavo::TerminerLigneCommande(lc, fin);
}
