/*
 * Runs PoutreS without its window: it reads the options, refuses them on the first fault, builds
 * the study as the window would, calculates, and hands the outcome back as plain text, JSON or a
 * PDF page. `LigneCommandeDemandee` decides whether the window is skipped at all;
 * `ExecuterLigneCommande` then checks option names, beam and floor choices, each element's values,
 * whether the structure can be drawn, and the bounds, in that order. Every value goes into an
 * `EtudePS` as a field text, so the study's own rules and calculation apply unchanged. The outcome
 * is gathered in a `FinLigneCommande` that `TerminerLigneCommande` writes out.
 */
#include "LigneCommandePS.h"

#include "EtudePS.h"
#include "R_PS.h"

#include "Formatage.h"
#include "Interface.h"
#include "LigneCommande.h"
#include "LimitesSaisie.h"
#include "Messages.h"
#include "UConst.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace tavo::poutres;

namespace {

// Printed for the help request; it also tells the user that values inside a floor option take a
// decimal point, because the comma separates the four numbers.
const QString Usage = QStringLiteral(
    "Prédimensionnement des poutres de stock sous une structure.\n"
    "\n"
    "  PoutreS                        ouvre la fenêtre\n"
    "  PoutreS --calcul [options]     calcule sans fenêtre\n"
    "\n"
    "Options du calcul :\n"
    "  --portee L                 portée de la poutre, en m (4.00 ou 4,00)\n"
    "  --poutre 20x20|7.5x15      PR 20 x 20 SS, ou PR 7.5 x 15 SS jumelées\n"
    "  --plancher-associe N       0 : Hourdis Béton 12+4, 1 : Hourdis Béton 16+4,\n"
    "                             2 : Hourdis polyst. 12+5, 3 : Hourdis polyst. 15+5\n"
    "  --plancher1 L,PP,G,Q       plancher à gauche de la poutre : portée (m), poids propre,\n"
    "                             charges permanentes et d'exploitation (daN/m²) ; décimales avec un point\n"
    "  --plancher2 L,PP,G,Q       plancher à droite de la poutre\n"
    "  --mur1 H                   mur sur la poutre, hauteur en m (sous un plancher intermédiaire)\n"
    "  --plancher3 L,PP,G,Q       plancher intermédiaire à gauche\n"
    "  --plancher4 L,PP,G,Q       plancher intermédiaire à droite\n"
    "  --mur2 H                   mur au-dessus du plancher intermédiaire\n"
    "  --couverture5 L,PP,G,Q     pan de toiture à gauche\n"
    "  --couverture6 L,PP,G,Q     pan de toiture à droite\n"
    "  --mur H                    mur unique de la poutre à la toiture, sans plancher intermédiaire\n"
    "                             (remplace --mur1 et --mur2)\n"
    "  --json                     écrit le résultat en JSON : \"messages\" (textes des messages dans l'ordre),\n"
    "                             \"convient\", \"LbGtotal\", \"LbQtotal\", \"Label36\", \"Label37\" (textes de\n"
    "                             l'écran), \"etaiement\" (les trois lignes d'étaiement) et \"valeurs\" (G, Q,\n"
    "                             L1, L2, pu, M, V, b, h, n, dp, k, Vr, e, t, beff, F, Mr, As_rive, l_rive,\n"
    "                             As_cont, l_cont) ; null pour ce qui n'est pas calculé\n"
    "  --pdf FICHIER              écrit la page imprimée dans un fichier PDF (quand la poutre convient)\n"
    "\n"
    "La structure suit les règles du dessin : un mur repose sur un plancher à côté de la poutre, un plancher\n"
    "intermédiaire ou le mur 2 sur le mur 1, une couverture sur le mur 2 ou sur le mur unique.\n"
    "\n"
    "Code de sortie : 0 quand le calcul a eu lieu (la poutre convient ou non), 2 quand une donnée l'arrête.");

// One element option: `nom` is the option without its dashes and is also the name used in error
// texts, `boite` is the study box it fills, and `plancher` tells whether it takes four
// comma-separated numbers (floor or roof slope) or a single wall height.
struct OptionElement {
    const char *nom;
    EtudePS::Boite boite;
    bool plancher;
};

// The loops follow this order, so when several options are faulty the first one in this list is
// reported, and the elements are placed in the study in this order.
const OptionElement Options[] = {
    {"plancher1", EtudePS::BPlancher1, true},
    {"plancher2", EtudePS::BPlancher2, true},
    {"mur1", EtudePS::BMur1, false},
    {"plancher3", EtudePS::BPlancher3, true},
    {"plancher4", EtudePS::BPlancher4, true},
    {"mur2", EtudePS::BMur2, false},
    {"couverture5", EtudePS::BCouverture5, true},
    {"couverture6", EtudePS::BCouverture6, true},
    {"mur", EtudePS::BMur, false},
};

// A span or a height as the field shows it once left; any other text as given,
// for the study to judge.
QString texteLongueur(const QString &t)
{
    // The number is rewritten with two decimals, as the field shows it once left: "4" reads as 4
    // and becomes "4.00"; an unreadable text is only trimmed, so the study itself refuses it.
    double v = 0;
    return tavo::LireNombre(t, v) ? tavo::FormatFloat(QStringLiteral("#####0.00"), v) : t.trimmed();
}

// Same rule as `texteLongueur`, but a readable number takes the short form of `TexteCourt` instead
// of two fixed decimals.
QString texteNombre(const QString &t)
{
    double v = 0;
    return tavo::LireNombre(t, v) ? tavo::TexteCourt(v) : t.trimmed();
}

// A JSON null stands for a value that was not calculated, as the usage text promises.
QJsonValue texteOuNul(bool present, const QString &texte)
{
    return present ? QJsonValue(texte) : QJsonValue(QJsonValue::Null);
}

// Reads the `present` flag of the structure member that matches the box; a value outside the
// listed boxes gives false.
bool present(const StructurePS &s, EtudePS::Boite b)
{
    switch (b) {
    case EtudePS::BPlancher1:
        return s.plancher1.present;
    case EtudePS::BPlancher2:
        return s.plancher2.present;
    case EtudePS::BMur1:
        return s.mur1.present;
    case EtudePS::BPlancher3:
        return s.plancher3.present;
    case EtudePS::BPlancher4:
        return s.plancher4.present;
    case EtudePS::BMur2:
        return s.mur2.present;
    case EtudePS::BCouverture5:
        return s.couverture5.present;
    case EtudePS::BCouverture6:
        return s.couverture6.present;
    case EtudePS::BMur:
        return s.murUnique.present;
    }
    return false;
}

// Only ever sets a flag to true; one call per option given on the command line.
void marquer(StructurePS &s, EtudePS::Boite b)
{
    switch (b) {
    case EtudePS::BPlancher1:
        s.plancher1.present = true;
        break;
    case EtudePS::BPlancher2:
        s.plancher2.present = true;
        break;
    case EtudePS::BMur1:
        s.mur1.present = true;
        break;
    case EtudePS::BPlancher3:
        s.plancher3.present = true;
        break;
    case EtudePS::BPlancher4:
        s.plancher4.present = true;
        break;
    case EtudePS::BMur2:
        s.mur2.present = true;
        break;
    case EtudePS::BCouverture5:
        s.couverture5.present = true;
        break;
    case EtudePS::BCouverture6:
        s.couverture6.present = true;
        break;
    case EtudePS::BMur:
        s.murUnique.present = true;
        break;
    }
}

} // namespace

// True for the help request or a calculation request; either way the window is not needed.
bool LigneCommandeDemandee(const QStringList &arguments)
{
    const tavo::LigneCommande lc(arguments);
    return lc.aide() || lc.calcul();
}

int ExecuterLigneCommande(const QStringList &arguments)
{
    const tavo::LigneCommande lc(arguments);
    // Help is answered before any check, so it succeeds even alongside faulty options.
    if (lc.aide()) {
        tavo::EcrireSortie(Usage);
        return tavo::SortieOk;
    }

    // Any option outside these names, the three general ones and one per element, makes `verifier`
    // return an error text; an empty text means no fault and gates every later step.
    QStringList connus = {QStringLiteral("portee"), QStringLiteral("poutre"), QStringLiteral("plancher-associe")};
    for (const OptionElement &o : Options)
        connus << QLatin1String(o.nom);
    QString erreur = lc.verifier(connus);

    // The beam and its floor; when one is missing the study says so.
    int poutre = -1;
    // The beam value is trimmed and lowered, so "7.5X15" is accepted like "7.5x15".
    if (erreur.isEmpty() && lc.present(QStringLiteral("poutre"))) {
        const QString v = lc.valeur(QStringLiteral("poutre")).value_or(QString()).trimmed().toLower();
        const QStringList admis = {QStringLiteral("20x20"), QStringLiteral("7.5x15"), QStringLiteral("7,5x15")};
        poutre = int(admis.indexOf(v));
        if (poutre < 0)
            erreur
                = QStringLiteral("La valeur « %1 » de --poutre n'est pas admise (valeurs possibles : 20x20, 7.5x15).")
                      .arg(tavo::Abreger(lc.valeur(QStringLiteral("poutre")).value_or(QString())));
        // Both spellings of the twin beams end as index 1: "7,5x15" is index 2 in the list and is
        // folded here, so only 0, 1 or -1 remain.
        poutre = poutre == 2 ? 1 : poutre;
    }
    int plancher = -1;
    // `choix` sets `plancher` to the position of the value in the list, so "2" gives 2, or writes
    // the refusal into `erreur`.
    if (erreur.isEmpty() && lc.present(QStringLiteral("plancher-associe")))
        lc.choix(QStringLiteral("plancher-associe"),
                 {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, plancher,
                 &erreur);

    // The elements: four values for a floor or a roof slope, one for a wall.
    StructurePS structure;
    // One text list per box, indexed by the box; only the boxes of the options given are filled.
    QList<QStringList> textes(EtudePS::NbBoites);
    for (const OptionElement &o : Options) {
        if (!erreur.isEmpty())
            break;
        const QString nom = QLatin1String(o.nom);
        if (!lc.present(nom))
            continue;
        const QString v = lc.valeur(nom).value_or(QString());
        // The split is on commas only: "4.00,250,100,150" gives four parts, whereas
        // "4,00,250,100,150" gives five and is refused.
        const QStringList parties = o.plancher ? v.split(QChar(',')) : QStringList{v};
        if (v.trimmed().isEmpty() || (o.plancher && parties.size() != 4)) {
            erreur = o.plancher ? QStringLiteral("La valeur « %1 » de --%2 doit être formée de 4 nombres séparés par "
                                                 "des virgules : portée, poids propre, G, Q (décimales avec un point).")
                                      .arg(tavo::Abreger(v), nom)
                                : QStringLiteral("La valeur de --%1 manque : la hauteur du mur, en m.").arg(nom);
            break;
        }
        // The element is marked before its values are checked against bounds; those checks come
        // after the drawing rules.
        marquer(structure, o.boite);
        textes[o.boite] = parties;
    }
    std::string raison;
    // The drawing rules, a wall on a floor beside the beam and so on, are checked before any
    // number bound, and their reason text becomes the refusal.
    if (erreur.isEmpty() && !StructureDessinable(structure, raison))
        erreur = QString::fromStdString(raison);
    // A beam of span 0 carries nothing: it would always "suit"; the elements'
    // numbers within what a floor, a wall or a roof can be.
    if (erreur.isEmpty())
        erreur = lc.horsBornes(QStringLiteral("portee"),
                               tavo::Bornes::Positif(tavo::LongueurSaisieMaxi, QStringLiteral("m")));
    // Element spans, heights and loads may be zero, unlike the beam's span, and are capped by the
    // same input limits as the window.
    const tavo::Bornes longueur = tavo::Bornes::Entre(0.0, tavo::LongueurSaisieMaxi, QStringLiteral("m"));
    const tavo::Bornes charge = tavo::Bornes::Entre(0.0, tavo::ChargeSurfaciqueMaxi, QStringLiteral("daN/m²"));
    // For a floor the current error text is passed to `PremiereFaute` with the four named bounds,
    // one per comma-separated value; a wall is checked only while no fault is known yet.
    for (const OptionElement &o : Options) {
        const QString nom = QLatin1String(o.nom);
        if (o.plancher)
            erreur = tavo::PremiereFaute(erreur, lc, nom,
                                         {{QStringLiteral("portée"), longueur},
                                          {QStringLiteral("poids propre"), charge},
                                          {QStringLiteral("G"), charge},
                                          {QStringLiteral("Q"), charge}});
        else if (erreur.isEmpty())
            erreur = lc.horsBornes(nom, longueur);
    }
    // A refusal still gives the full set of keys, with `convient` false and every other key null,
    // so a reader of the JSON finds the same keys on either issue.
    if (!erreur.isEmpty()) {
        QJsonObject vide;
        vide.insert(QStringLiteral("convient"), false);
        for (const char *cle : {"LbGtotal", "LbQtotal", "Label36", "Label37", "etaiement", "valeurs"})
            vide.insert(QLatin1String(cle), QJsonValue(QJsonValue::Null));
        return tavo::RefuserLigneCommande(lc, erreur, vide);
    }

    // Created before the study so that the messages raised from here on, including during the
    // calculation, can be read back into `fin.messages`.
    tavo::EnregistreurMessages messages;
    // What the main window's creation does: the recorded path and the update level.
    tavo::DescriptionOutil outil;
    outil.valeurChemin = tavo::ValCheminPS;
    outil.valeurNiveau = tavo::ValNiveauPS;
    outil.niveau = tavo::NiveauMiseAJour;
    tavo::DemarrerFenetrePrincipale(outil);
    // From here the study is filled as the window would fill it: span first, then beam and floor
    // choices, then each element with its values.
    EtudePS etude;

    // The values go into the study as if typed and left in the window, the
    // choices are made, the structure is drawn: from here on it is the
    // window's own calculation.
    etude.saisirPorteePoutre(texteLongueur(lc.valeur(QStringLiteral("portee")).value_or(QString())));
    if (poutre == 0)
        etude.choisirPoutre(TypePoutre::PR2020);
    else if (poutre == 1)
        etude.choisirPoutre(TypePoutre::PR7515Jumelees);
    if (plancher >= 0)
        etude.choisirPlancher(plancher);
    // Each element is put in place before its values are entered, in the order of `Options`.
    for (const OptionElement &o : Options) {
        if (!present(structure, o.boite))
            continue;
        etude.poserElement(o.boite, true);
        const QStringList &t = textes[o.boite];
        // `IndicePlancher` is negative for a wall, so the single text of a wall option goes to its
        // height through `IndiceMur`.
        const int i = EtudePS::IndicePlancher(o.boite);
        if (i >= 0) {
            etude.saisir(EtudePS::DPortee, i, texteLongueur(t[0]));
            etude.saisir(EtudePS::DPoidsPropre, i, texteNombre(t[1]));
            etude.saisir(EtudePS::DCharge, i, texteNombre(t[2]));
            etude.saisir(EtudePS::DSurcharge, i, texteNombre(t[3]));
        } else {
            etude.saisirHauteur(EtudePS::IndiceMur(o.boite), texteLongueur(t[0]));
        }
    }
    etude.calculer();

    // `calcule` is false when the study stopped before calculating on a missing or unreadable
    // input; `convient` also needs a suitable beam to be displayed.
    const bool calcule = !etude.entreeRefusee();
    const bool convient = calcule && !etude.sansResultat();
    const CalculPS &c = etude.calcul();

    tavo::FinLigneCommande fin;
    fin.issue = calcule ? tavo::IssueCalcul::Faite : tavo::IssueCalcul::EntreeRefusee;
    fin.messages = messages.textes();
    QJsonObject &sortie = fin.resultat;
    sortie.insert(QStringLiteral("convient"), convient);
    sortie.insert(QStringLiteral("LbGtotal"), texteOuNul(calcule, etude.texteGtotal()));
    sortie.insert(QStringLiteral("LbQtotal"), texteOuNul(calcule, etude.texteQtotal()));
    // Keys named after the screen labels; the two hat steel texts exist only when the beam suits.
    sortie.insert(QStringLiteral("Label36"), texteOuNul(convient, etude.texteAcierRive()));
    sortie.insert(QStringLiteral("Label37"), texteOuNul(convient, etude.texteAcierContinuite()));
    QStringList etaiement;
    if (calcule) {
        // The shoring lines are kept whole in the JSON, blank lines included.
        etaiement = etude.etaiement();
        sortie.insert(QStringLiteral("etaiement"), QJsonArray::fromStringList(etaiement));
    } else {
        sortie.insert(QStringLiteral("etaiement"), QJsonValue(QJsonValue::Null));
    }
    if (calcule) {
        QJsonObject v;
        // Each working value of the calculation goes into the "valeurs" object under the key
        // listed in the usage text.
        auto n = [&](const char *nom, double x) { v.insert(QLatin1String(nom), tavo::NombreJson(x)); };
        n("G", c.G);
        n("Q", c.Q);
        n("L1", c.L1);
        n("L2", c.L2);
        n("pu", c.pu);
        n("M", c.M);
        n("V", c.V);
        n("b", c.b);
        n("h", c.h);
        n("n", c.n);
        n("dp", c.dp);
        n("k", c.k);
        n("Vr", c.Vr);
        n("e", c.e);
        n("t", c.t);
        n("beff", c.beff);
        n("F", c.F);
        // When the study reports no resisting moment, `Mr` is null rather than a number.
        v.insert(QStringLiteral("Mr"), c.momentResistantExiste ? tavo::NombreJson(c.Mr) : QJsonValue(QJsonValue::Null));
        n("As_rive", c.AsRive);
        n("l_rive", c.lRive);
        n("As_cont", c.AsCont);
        n("l_cont", c.lCont);
        sortie.insert(QStringLiteral("valeurs"), v);
    } else {
        sortie.insert(QStringLiteral("valeurs"), QJsonValue(QJsonValue::Null));
    }

    // Plain text: what the screen shows.
    if (calcule) {
        const QString unite = QLatin1Char(' ') + EtudePS::UniteChargeLineaire();
        fin.lignes << EtudePS::TexteChargesPermanentes() + etude.texteGtotal() + unite
                   << EtudePS::TexteChargesExploitation() + etude.texteQtotal() + unite
                   << etude.nomPoutre() + QStringLiteral(" ") + EtudePS::TexteAssociee() + QStringLiteral(" ")
                + etude.nomPlancher();
        if (convient) {
            fin.lignes << EtudePS::TexteConvient()
                       << EtudePS::TexteRive() + QStringLiteral(" ") + etude.texteAcierRive()
                       << EtudePS::TexteContinuite() + QStringLiteral(" ") + etude.texteAcierContinuite();
            // Blank shoring lines are left out of the plain text only.
            for (const QString &l : etaiement)
                if (!l.trimmed().isEmpty())
                    fin.lignes << l;
        } else {
            fin.lignes << EtudePS::TexteNeConvientPas();
        }
    }
    // The PDF is written only for a suitable beam; otherwise `sansPdf` is the reason given.
    fin.imprimable = convient;
    fin.sansPdf = QStringLiteral("La poutre ne convient pas : le fichier PDF n'est pas écrit.");
    // The writer captures `etude` by reference, so it may only be called before this function
    // returns, which `TerminerLigneCommande` does.
    fin.ecrirePdf = [&](const QString &fichier, QString *raison) {
        TFEditionPS edition;
        return edition.EcrirePdf(etude, fichier, raison);
    };
    return tavo::TerminerLigneCommande(lc, fin);
}
