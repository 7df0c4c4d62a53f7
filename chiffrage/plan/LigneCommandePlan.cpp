/*
 * Runs the floor plan from the command line. PlanDemande tells whether the arguments ask for a
 * plan, and ExecuterLigneCommandePlan dispatches to --plan or --plan-devis. With --plan, a
 * size-bounded JSON document is read into one EtudePlan, the catalogue is connected, the plan is
 * laid, and the JSON, summary lines and a PDF writer are handed to TerminerLigneCommande. With
 * --plan-devis, a stored quote is loaded and one study is laid per span that has an outline,
 * stopping at the first failure. Arguments and the DXF path are checked before any reading or
 * catalogue access, and DXF files are written only once the plans are laid.
 */
#include "LigneCommandePlan.h"

#include "DxfPlan.h"
#include "EtudePlan.h"
#include "R_PlanPose.h"

#include "BaseDevis.h"
#include "ContourTravee.h"

#include "Catalogue.h"
#include "LectureStricte.h"
#include "LigneCommande.h"
#include "Messages.h"

#include <QFileInfo>
#include <QJsonArray>

#include <algorithm>
#include <memory>
#include <vector>

namespace tavo::chiffrage {

namespace {

// Help text for --plan, shown when help is asked without --plan-devis.
const QString Usage = QStringLiteral(
    "Plan de pose et d'étaiement d'un plancher poutrelles hourdis.\n"
    "\n"
    "  Chiffrage --plan FICHIER.json [--json] [--pdf FICHIER.pdf] [--dxf FICHIER.dxf]\n"
    "      pose le plancher décrit dans le fichier (« - » : l'entrée standard) : poutrelles,\n"
    "      entrevous, files d'étais, chevêtres et quantitatif ; --pdf écrit le plan à l'échelle\n"
    "      (A4 ou A3 paysage) et le quantitatif, --dxf le dessin en mètres\n"
    "\n"
    "Le document (coordonnées en m) :\n"
    "  {\"poutrelle\": \"114\", \"jumelee\": false, \"famille\": \"beton\" | \"polystyrene\" | \"autre\",\n"
    "   \"entrevous\": \"Béton 16x50\", \"contour\": [[0, 0], [4, 0], [4, 5.2], [0, 5.2]], \"appui\": 1,\n"
    "   \"tremies\": [{\"x\": 1, \"y\": 1.5, \"largeur\": 1.2, \"longueur\": 2.4}],\n"
    "   \"acoustique\": false, \"etaye\": true}\n"
    "  Le côté k va du point k au point k + 1 (le dernier revient au point 1) ; les poutrelles\n"
    "  sont perpendiculaires au côté d'appui. Les trémies sont des rectangles (largeur selon x,\n"
    "  longueur selon y) dans le contour, sans se chevaucher. Par défaut : jumelee false,\n"
    "  famille beton, tremies aucune, acoustique false, etaye true.\n"
    "\n"
    "Sortie JSON : \"plan\", \"poutrelles\", \"entrevous\", \"etais\", \"chevetres\", \"quantitatif\"\n"
    "et \"messages\".\n"
    "\n"
    "Code de sortie : 0 quand le plancher est posé, 2 quand le document est refusé (rien n'est\n"
    "écrit), 3 pour une erreur du catalogue.");

// Help text shown when help is asked together with --plan-devis.
const QString UsageDevis
    = QStringLiteral("Plans de pose et d'étaiement des travées d'un devis enregistré.\n"
                     "\n"
                     "  Chiffrage --plan-devis NUMERO [--json] [--pdf FICHIER.pdf] [--dxf FICHIER.dxf]\n"
                     "      pose chaque travée du devis qui a un contour, avec sa poutrelle et son entrevous ;\n"
                     "      --json écrit la liste \"plans\" (NumeroLigne, NomTravee et les champs de --plan),\n"
                     "      --pdf les plans l'un après l'autre, --dxf le dessin (une seule travée : le fichier\n"
                     "      nommé ; plusieurs : un fichier par travée, FICHIER-T<numéro de ligne>.dxf)\n"
                     "\n"
                     "Code de sortie : 0 quand les plans sont posés, 2 quand le devis n'existe pas, n'a aucune\n"
                     "travée avec un contour ou qu'un contour est refusé (rien n'est écrit), 3 pour une erreur du\n"
                     "catalogue.");

// Matches the bare option or its "=value" form only. So "--plan-devis" does not match "plan": it
// is neither "--plan" nor starts with "--plan=".
bool estOption(const QString &a, const QString &nom)
{
    return a == QStringLiteral("--") + nom || a.startsWith(QStringLiteral("--") + nom + QLatin1Char('='));
}

// The DXF file of one span when the quote has several plans: "etage.dxf"
// gives "etage-T2.dxf" for line 2.
QString fichierDxfTravee(const QString &fichier, int numeroLigne)
{
    const QFileInfo f(fichier);
    const QString suffixe = f.suffix().isEmpty() ? QString() : QLatin1Char('.') + f.suffix();
    const QString base = suffixe.isEmpty() ? fichier : fichier.left(fichier.size() - suffixe.size());
    return QStringLiteral("%1-T%2%3").arg(base).arg(numeroLigne).arg(suffixe);
}

// Pairs a span line of the loaded quote with its study. The pointer points into devis.travees and
// stays valid while devis lives.
struct PlanTravee {
    const LigneTravee *ligne = nullptr;
    EtudePlan etude;
};

int executerPlanDevis(const LigneCommande &lc)
{
    EnregistreurMessages messages;
    // Each later check runs only while erreur is still empty, so the first problem found is the
    // one reported.
    QString erreur = lc.verifier({QStringLiteral("plan-devis"), QStringLiteral("dxf")});
    const QString numero = lc.valeur(QStringLiteral("plan-devis")).value_or(QString()).trimmed();
    const QString dxf = lc.valeur(QStringLiteral("dxf")).value_or(QString());
    // Result returned when nothing is laid: a null quote and an empty plan list.
    const QJsonObject vide{{QStringLiteral("devis"), QJsonValue()}, {QStringLiteral("plans"), QJsonArray()}};
    if (erreur.isEmpty() && lc.calcul())
        erreur = QStringLiteral("--plan-devis ne s'emploie pas avec --calcul.");
    if (erreur.isEmpty() && numero.isEmpty())
        erreur = QStringLiteral("Le numéro du devis manque après --plan-devis.");
    if (erreur.isEmpty() && lc.present(QStringLiteral("dxf"))) {
        const QString cause = CauseCheminFichier(dxf);
        if (!cause.isEmpty())
            erreur = QStringLiteral("Le fichier DXF « %1 » ne peut pas être écrit : %2").arg(dxf, cause);
    }
    if (!erreur.isEmpty())
        return RefuserLigneCommande(lc, erreur, vide, messages.textes());

    FinLigneCommande fin;
    fin.resultat = vide;
    fin.sansPdf = QStringLiteral("Aucun plan n'est écrit : les travées n'ont pas été posées.");
    // Ends the run with the messages collected so far. The final message is appended unless it is
    // already the last one, so it is not repeated.
    auto finir = [&](IssueCalcul issue, const QString &message) {
        fin.issue = issue;
        fin.messages = messages.textes();
        if (!message.isEmpty() && (fin.messages.isEmpty() || fin.messages.last() != message))
            fin.messages << message;
        return TerminerLigneCommande(lc, fin);
    };
    if (!Catalogue::ConnecterCatalogue())
        return finir(IssueCalcul::ErreurBase, Catalogue::derniereErreur());
    Devis devis;
    bool trouve = false;
    if (!ChargerDevis(numero, devis, trouve, &erreur))
        return finir(IssueCalcul::ErreurBase, erreur);
    if (!trouve) {
        erreur = QStringLiteral("Le devis « %1 » n'existe pas.").arg(numero);
        MessageErreur(erreur);
        return finir(IssueCalcul::EntreeRefusee, erreur);
    }

    // Each span with an outline laid with its own joist and block, read from
    // today's price base as the quote reads them.
    std::vector<std::unique_ptr<PlanTravee>> plans;
    // Each stored outline is matched to the span line with the same line number; if several match,
    // the last one wins. Outlines without a matching line are skipped.
    for (const ContourDeTravee &c : std::as_const(devis.contours)) {
        auto p = std::make_unique<PlanTravee>();
        for (const LigneTravee &l : std::as_const(devis.travees))
            if (l.NumeroLigne == c.NumeroLigne)
                p->ligne = &l;
        if (!p->ligne)
            continue;
        const QString travee = QStringLiteral("Travée %1 « %2 »").arg(p->ligne->NumeroLigne).arg(p->ligne->NomTravee);
        SaisiePlan &s = p->etude.saisie();
        DocumentContour d;
        // A stored outline that cannot be read ends the whole run as a base error.
        if (!LireTexteContour(c.Contour, d, erreur)) {
            erreur = QStringLiteral("%1 : le contour enregistré ne peut pas être lu : %2").arg(travee, erreur);
            MessageErreur(erreur);
            return finir(IssueCalcul::ErreurBase, erreur);
        }
        s.poutrelle = p->ligne->TypePoutrelle;
        s.jumelee = p->ligne->Jumelee != 0;
        // The stored family number is converted straight to FamillePlan.
        s.famille = FamillePlan(int(p->ligne->FamilleEntrevous));
        s.entrevous = p->ligne->TypeEntrevous;
        s.contour = d.contour;
        s.appui = d.appui;
        s.tremies = d.tremies;
        s.acoustique = d.acoustique;
        s.etaye = d.etaye;
        const EtudePlan::Issue issue = p->etude.calculer();
        // A refused input maps to EntreeRefusee and any other failure to ErreurBase. The first
        // failing span stops the run before any file is written.
        if (issue != EtudePlan::Issue::Posee) {
            erreur = QStringLiteral("%1 : %2").arg(travee, p->etude.refus());
            MessageErreur(erreur);
            return finir(issue == EtudePlan::Issue::Refusee ? IssueCalcul::EntreeRefusee : IssueCalcul::ErreurBase,
                         erreur);
        }
        plans.push_back(std::move(p));
    }
    // Reached when no outline matched a span line, including a quote with no outlines at all.
    if (plans.empty()) {
        erreur = QStringLiteral("Le devis %1 n'a aucune travée avec un contour").arg(devis.entete.NumeroDevis);
        MessageErreur(erreur);
        return finir(IssueCalcul::EntreeRefusee, erreur);
    }

    if (lc.present(QStringLiteral("dxf"))) {
        for (const auto &p : plans) {
            const QString f = plans.size() == 1 ? dxf : fichierDxfTravee(dxf, p->ligne->NumeroLigne);
            if (!EcrireDxfPlan(p->etude, f, &erreur))
                return finir(IssueCalcul::EntreeRefusee, erreur);
        }
    }

    QJsonArray liste;
    for (const auto &p : plans) {
        QJsonObject o = p->etude.enJson();
        o.insert(QStringLiteral("NumeroLigne"), p->ligne->NumeroLigne);
        o.insert(QStringLiteral("NomTravee"), p->ligne->NomTravee);
        liste.append(o);
        // The summary has a heading for each span followed by its summary lines. The DXF name is
        // listed only when a per-span name was derived.
        fin.lignes << QStringLiteral("Travée %1 « %2 »").arg(p->ligne->NumeroLigne).arg(p->ligne->NomTravee)
                   << p->etude.resume();
        if (lc.present(QStringLiteral("dxf")) && plans.size() > 1)
            fin.lignes << QStringLiteral("DXF : %1").arg(fichierDxfTravee(dxf, p->ligne->NumeroLigne));
    }
    fin.resultat = {{QStringLiteral("devis"), devis.entete.NumeroDevis}, {QStringLiteral("plans"), liste}};
    fin.imprimable = true;
    // Captures plans by reference; it is valid because TerminerLigneCommande is called within this
    // scope. All spans' pages are joined into one PDF, each page titled with its span.
    fin.ecrirePdf = [&plans](const QString &f, QString *raison) {
        DocumentEtat tout;
        for (const auto &p : plans)
            tout.pages() << PagesPlan(
                                p->etude,
                                QStringLiteral("Travée %1 « %2 »").arg(p->ligne->NumeroLigne).arg(p->ligne->NomTravee))
                                .pages();
        return tout.ecrirePdf(f, QStringLiteral("Plans de pose et d'étaiement"), raison);
    };
    fin.messages = messages.textes();
    return TerminerLigneCommande(lc, fin);
}

} // namespace

bool PlanDemande(const QStringList &arguments)
{
    for (const QString &a : arguments)
        if (estOption(a, QStringLiteral("plan")) || estOption(a, QStringLiteral("plan-devis")))
            return true;
    return false;
}

int ExecuterLigneCommandePlan(const QStringList &arguments)
{
    const LigneCommande lc(arguments);
    // Knowing whether the quote form is asked before the help check lets help show the matching
    // usage.
    const bool devis = std::any_of(arguments.begin(), arguments.end(),
                                   [](const QString &a) { return estOption(a, QStringLiteral("plan-devis")); });
    if (lc.aide()) {
        EcrireSortie(devis ? UsageDevis : Usage);
        return SortieOk;
    }
    if (devis) {
        // Asking for both forms is refused before anything is read.
        if (std::any_of(arguments.begin(), arguments.end(),
                        [](const QString &a) { return estOption(a, QStringLiteral("plan")); }))
            return RefuserLigneCommande(lc, QStringLiteral("Donnez --plan ou --plan-devis, pas les deux."),
                                        EtudePlan::jsonVide(), {});
        return executerPlanDevis(lc);
    }
    EnregistreurMessages messages;
    QString erreur = lc.verifier({QStringLiteral("plan"), QStringLiteral("dxf")});
    const QString fichier = lc.valeur(QStringLiteral("plan")).value_or(QString());
    const QString dxf = lc.valeur(QStringLiteral("dxf")).value_or(QString());
    if (erreur.isEmpty() && lc.calcul())
        erreur = QStringLiteral("--plan ne s'emploie pas avec --calcul.");
    if (erreur.isEmpty() && fichier.isEmpty())
        erreur = QStringLiteral("Le fichier du plan manque après --plan (« - » pour l'entrée standard).");
    if (erreur.isEmpty() && lc.present(QStringLiteral("dxf"))) {
        const QString cause = CauseCheminFichier(dxf);
        if (!cause.isEmpty())
            erreur = QStringLiteral("Le fichier DXF « %1 » ne peut pas être écrit : %2").arg(dxf, cause);
    }
    EtudePlan etude;
    if (erreur.isEmpty()) {
        QByteArray octets;
        // The document, or standard input for "-", is read with a size limit. It is parsed into
        // the study's input only if the read succeeded, and either failure leaves erreur set.
        if (LireFichierBorne(fichier, TailleDocumentPlanMax, octets, erreur))
            LireDocumentPlan(octets, etude.saisie(), erreur);
    }
    if (!erreur.isEmpty())
        return RefuserLigneCommande(lc, erreur, EtudePlan::jsonVide(), messages.textes());

    // The catalogue error is added to the messages already collected, and the result is the empty
    // plan JSON.
    if (!Catalogue::ConnecterCatalogue()) {
        FinLigneCommande fin;
        fin.issue = IssueCalcul::ErreurBase;
        fin.messages = messages.textes() << Catalogue::derniereErreur();
        fin.resultat = EtudePlan::jsonVide();
        return TerminerLigneCommande(lc, fin);
    }

    const EtudePlan::Issue issue = etude.calculer();
    FinLigneCommande fin;
    fin.messages = messages.textes();
    // When the plan is not laid, the empty JSON is returned and the PDF step is replaced by its
    // explanatory message.
    if (issue != EtudePlan::Issue::Posee) {
        fin.issue = issue == EtudePlan::Issue::Refusee ? IssueCalcul::EntreeRefusee : IssueCalcul::ErreurBase;
        fin.resultat = EtudePlan::jsonVide();
        fin.sansPdf = QStringLiteral("Aucun plan n'est écrit : le plancher n'a pas été posé.");
        return TerminerLigneCommande(lc, fin);
    }
    // The DXF is written only after a successful lay. A write failure returns the empty result as
    // refused input.
    if (lc.present(QStringLiteral("dxf")) && !EcrireDxfPlan(etude, dxf, &erreur)) {
        fin.issue = IssueCalcul::EntreeRefusee;
        fin.messages << erreur;
        fin.resultat = EtudePlan::jsonVide();
        return TerminerLigneCommande(lc, fin);
    }
    fin.resultat = etude.enJson();
    fin.lignes = etude.resume();
    fin.imprimable = true;
    // Captures etude by reference, which is valid because TerminerLigneCommande runs before this
    // function returns.
    fin.ecrirePdf = [&etude](const QString &f, QString *raison) { return EcrirePdfPlan(etude, f, raison); };
    return TerminerLigneCommande(lc, fin);
}

} // namespace tavo::chiffrage
