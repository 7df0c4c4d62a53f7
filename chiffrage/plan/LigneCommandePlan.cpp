#include "LigneCommandePlan.h"

#include "DxfPlan.h"
#include "EtudePlan.h"
#include "R_PlanPose.h"

#include "Catalogue.h"
#include "LectureStricte.h"
#include "LigneCommande.h"
#include "Messages.h"

namespace tavo::chiffrage {

namespace {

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

} // namespace

bool PlanDemande(const QStringList &arguments)
{
    for (const QString &a : arguments)
        if (a == QStringLiteral("--plan") || a.startsWith(QStringLiteral("--plan=")))
            return true;
    return false;
}

int ExecuterLigneCommandePlan(const QStringList &arguments)
{
    const LigneCommande lc(arguments);
    if (lc.aide()) {
        EcrireSortie(Usage);
        return SortieOk;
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
        if (LireFichierBorne(fichier, TailleDocumentPlanMax, octets, erreur))
            LireDocumentPlan(octets, etude.saisie(), erreur);
    }
    if (!erreur.isEmpty())
        return RefuserLigneCommande(lc, erreur, EtudePlan::jsonVide(), messages.textes());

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
    if (issue != EtudePlan::Issue::Posee) {
        fin.issue = issue == EtudePlan::Issue::Refusee ? IssueCalcul::EntreeRefusee : IssueCalcul::ErreurBase;
        fin.resultat = EtudePlan::jsonVide();
        fin.sansPdf = QStringLiteral("Aucun plan n'est écrit : le plancher n'a pas été posé.");
        return TerminerLigneCommande(lc, fin);
    }
    if (lc.present(QStringLiteral("dxf")) && !EcrireDxfPlan(etude, dxf, &erreur)) {
        fin.issue = IssueCalcul::EntreeRefusee;
        fin.messages << erreur;
        fin.resultat = EtudePlan::jsonVide();
        return TerminerLigneCommande(lc, fin);
    }
    fin.resultat = etude.enJson();
    fin.lignes = etude.resume();
    fin.imprimable = true;
    fin.ecrirePdf = [&etude](const QString &f, QString *raison) { return EcrirePdfPlan(etude, f, raison); };
    return TerminerLigneCommande(lc, fin);
}

} // namespace tavo::chiffrage
