/*
 * Holds a beam study under a drawn building: which floors, roofs and walls are present, their
 * texts, and the beam's span, type and associated floor. Clicks on the drawing go through
 * cliquerElement, which asks the user, then adds an element or removes it along with what rests on
 * it. A removal sets m_effacement so the checks of the fields going away pass. The controler
 * methods check or reformat a field as it is left. calculer then rechecks the entries, reads each
 * present element into a StructurePS, refuses implausible values, runs CalculerPoutre and keeps
 * its result and texts, reporting through the Suivi callbacks.
 */
#include "EtudePS.h"

#include "AciersChapeau.h"

#include "Formatage.h"
#include "LimitesSaisie.h"
#include "Messages.h"

#include <cmath>

namespace tavo::poutres {

namespace {

// Absent elements always pass. A present floor or roof needs its span within LongueurSaisieMaxi
// and its three loads within ChargeSurfaciqueMaxi; a present wall needs its height within
// LongueurSaisieMaxi.
bool StructurePlausible(const StructurePS &s)
{
    auto plancher = [](const PlancherPS &p) {
        return !p.present
            || (p.portee <= LongueurSaisieMaxi && p.poidsPropre <= ChargeSurfaciqueMaxi
                && p.charge <= ChargeSurfaciqueMaxi && p.surcharge <= ChargeSurfaciqueMaxi);
    };
    auto mur = [](const MurPS &m) { return !m.present || m.hauteur <= LongueurSaisieMaxi; };
    return plancher(s.plancher1) && plancher(s.plancher2) && plancher(s.plancher3) && plancher(s.plancher4)
        && plancher(s.couverture5) && plancher(s.couverture6) && mur(s.mur1) && mur(s.mur2) && mur(s.murUnique);
}

const QString MsgManqueDonnees = QStringLiteral("Il manque des données pour lancer le calcul");
const QString MsgPlancherAssocie = QStringLiteral("Vous devez sélectionner un plancher associé à la poutre.");
const QString MsgTypePoutre = QStringLiteral("Vous devez sélectionner un type de poutre.");
const QString MsgNeConvientPas = QStringLiteral("La poutre ne convient pas pour ce cas de charge");
const QString MsgPortee = QStringLiteral("Vous devez entrer une portée ou supprimer l'élement");
const QString MsgPoidsPropre = QStringLiteral("Vous devez entrer le poids propre de l'élément");
const QString MsgSurchargePlancher = QStringLiteral("Vous devez entrer une charge d'exploitation (minimun 100 daN/m²)");
const QString MsgSurchargeToit
    = QStringLiteral("Vous devez entrer une charge d'exploitation (Voir Règlementation 'Neige et Vents')");
const QString MsgHauteur = QStringLiteral("Vous devez entrer la hauteur du mur");
const QString MsgPorteePoutre = QStringLiteral("Vous devez donner la portée de la poutre");
const QString MsgPorteeStock
    = QStringLiteral("La portée est trop grande pour une poutre de stock  portée maximum : 6.00 m");
const QString MsgPorteeJumelees
    = QStringLiteral("La portée est trop grande pour des poutres 7.5 x 15 jumelées  portée maximum : 4.50 m");

const QString QuestEffacerPlancher = QStringLiteral("Voulez-vous effacer ce plancher ?");
const QString QuestEffacerPlancherTout
    = QStringLiteral("Voulez-vous effacer ce plancher ? (Attention! tous les éléments audessus seront supprimés)");
const QString QuestEffacerMur
    = QStringLiteral("Voulez-vous effacer ce mur ? (Attention! tous les éléments audessus seront supprimés)");
const QString QuestEffacerElement = QStringLiteral("Voulez-vous effacer cet élément ?");
const QString QuestIntermediaire = QStringLiteral("Y a-t-il un plancher intermédiaire avant la couverture ?");
const QString MsgPlancherObligatoire
    = QStringLiteral("il doit y avoir obligatoirement un plancher associé à la poutre");
const QString MsgMurAvantNiveau2
    = QStringLiteral("Le mur porteur doit être sélectionné avant de sélectionner un plancher du 2ème niveau");
const QString MsgMurAvantCouverture
    = QStringLiteral("Le mur porteur doit être sélectionné avant de sélectionner la couverture");

// Masks given to FormatFloat: lengths get two decimals, loads none.
const QString MasqueLongueur = QStringLiteral("#####0.00");
const QString MasqueCharge = QStringLiteral("  ### ##0");

} // namespace

// A span or a height once left: rewritten with two decimals when it reads as a number.
void EtudePS::reecrit(QString &texte)
{
    double v = 0;
    // Text that does not read as a number is left untouched. Otherwise m_reecriture is called on
    // every rewrite, even when the text already had that form.
    if (LireNombre(texte, v)) {
        texte = FormatFloat(MasqueLongueur, v);
        if (m_reecriture)
            m_reecriture();
    }
}

QString EtudePS::TexteConvient()
{
    return QStringLiteral("Cette poutre convient avec comme aciers en chapeaux : ");
}

QString EtudePS::TexteNeConvientPas()
{
    return QStringLiteral("Cette poutre ne convient pas à ce cas de charge");
}

QString EtudePS::TexteAssociee()
{
    return QStringLiteral("associée à un plancher :");
}

QString EtudePS::TexteRive()
{
    return QStringLiteral("Aciers de chapeau en rive:");
}

QString EtudePS::TexteContinuite()
{
    return QStringLiteral("Aciers de chapeau sur continuité:");
}

QString EtudePS::TexteChargesPermanentes()
{
    return QStringLiteral("Charges permanentes :");
}

QString EtudePS::TexteChargesExploitation()
{
    return QStringLiteral("Charges d'exploitation :");
}

QString EtudePS::UniteChargeLineaire()
{
    return QStringLiteral("daN/ml");
}

// Any other floor code gives an empty name.
QString EtudePS::NomPlancher(int plancher)
{
    switch (plancher) {
    case PlancherBeton12_4:
        return QStringLiteral("Hourdis béton 12+4");
    case PlancherBeton16_4:
        return QStringLiteral("Hourdis béton 16+4");
    case PlancherPolyst12_5:
        return QStringLiteral("Hourdis polyst. 12+5");
    case PlancherPolyst15_5:
        return QStringLiteral("Hourdis polyst. 15+5");
    default:
        return QString();
    }
}

// Row of a floor or roof in m_textes: floors 0 to 3, roofs 4 and 5, -1 for any other box.
// controlerSurcharge relies on this split.
int EtudePS::IndicePlancher(Boite b)
{
    switch (b) {
    case BPlancher1:
        return 0;
    case BPlancher2:
        return 1;
    case BPlancher3:
        return 2;
    case BPlancher4:
        return 3;
    case BCouverture5:
        return 4;
    case BCouverture6:
        return 5;
    default:
        return -1;
    }
}

// Row in m_hauteurs: wall 1 is 0, wall 2 is 1, the single wall is 2, anything else -1.
int EtudePS::IndiceMur(Boite b)
{
    switch (b) {
    case BMur1:
        return 0;
    case BMur2:
        return 1;
    case BMur:
        return 2;
    default:
        return -1;
    }
}

bool EtudePS::imageVisible(int element) const
{
    // Only boxes numbered below BMur have an image here. Under the single wall, both wall images
    // show in its place.
    if (element < 0 || element >= BMur)
        return false;
    if ((element == BMur1 || element == BMur2) && murUnique())
        return true;
    return m_presents[element];
}

// --- The drawing ------------------------------------------------------------------

EtudePS::Clic EtudePS::cliquerElement(int element)
{
    // Reset on each click, so only a click that removes something suspends the field checks.
    m_effacement = false;
    Clic clic;
    // The zones of the intermediate floors do nothing under the single wall.
    if ((element == BPlancher3 || element == BPlancher4) && murUnique())
        return clic;
    auto oui = [](const QString &question) { return DemanderOuiNon(question) == BoutonOui; };
    // Reports the box just added in clic.champ.
    auto ajouter = [&](Boite b) {
        m_presents[b] = true;
        clic.champ = b;
        clic.change = true;
    };
    auto retirer = [&](std::initializer_list<Boite> boites) {
        // The checks of the fields going away must not fire on the way out.
        m_effacement = true;
        for (Boite b : boites)
            m_presents[b] = false;
        clic.change = true;
    };
    // Read before any change. Both wall flags are also true under the single wall, through
    // imageVisible.
    const bool murBas = imageVisible(BMur1);
    const bool murHaut = imageVisible(BMur2);
    const bool plancherBas = m_presents[BPlancher1] || m_presents[BPlancher2];
    const bool plancherIntermediaire = m_presents[BPlancher3] || m_presents[BPlancher4];

    switch (element) {
    case BPlancher1:
    case BPlancher2: {
        const Boite b = Boite(element);
        const Boite autre = b == BPlancher1 ? BPlancher2 : BPlancher1;
        // A floor already present goes alone if the other lower floor also exists or no wall
        // stands. Otherwise it carries the wall alone.
        if (!m_presents[b]) {
            ajouter(b);
        } else if (m_presents[autre] || !murBas) {
            if (oui(QuestEffacerPlancher))
                retirer({b});
        } else if (oui(QuestEffacerPlancherTout)) {
            // It carries the wall alone: everything above goes with it.
            retirer({b, BMur1, BMur, BPlancher3, BPlancher4, BMur2, BCouverture5, BCouverture6});
        }
        break;
    }
    case BMur1:
        // A lower wall needs a lower floor. The user's answer on an intermediate floor then picks
        // wall 1 (two levels) or the single wall.
        if (!murBas) {
            if (!plancherBas)
                MessageInformation(MsgPlancherObligatoire);
            else if (oui(QuestIntermediaire))
                ajouter(BMur1);
            else
                ajouter(BMur);
        } else if (oui(QuestEffacerMur)) {
            retirer({BMur1, BMur, BPlancher3, BPlancher4, BMur2, BCouverture5, BCouverture6});
        }
        break;
    case BPlancher3:
    case BPlancher4: {
        const Boite b = Boite(element);
        // Intermediate floors need a lower wall first.
        if (!m_presents[b]) {
            if (murBas)
                ajouter(b);
            else
                MessageInformation(MsgMurAvantNiveau2);
        } else if (oui(QuestEffacerPlancher)) {
            retirer({b});
        }
        break;
    }
    case BMur2:
        // murHaut is also true under the single wall, so there a click takes the removal branch,
        // which also removes BMur.
        if (!murHaut) {
            if (plancherIntermediaire) {
                ajouter(BMur2);
            } else if (!murBas) {
                MessageInformation(MsgMurAvantNiveau2);
            } else if (oui(QuestIntermediaire)) {
                ajouter(BMur1);
            } else {
                // No intermediate floor after all: wall 1 and what it carries
                // give way to the single wall.
                retirer({BMur1, BPlancher3, BPlancher4, BMur2, BCouverture5, BCouverture6});
                ajouter(BMur);
            }
        } else if (oui(QuestEffacerMur)) {
            if (murUnique())
                retirer({BMur2, BCouverture5, BCouverture6, BMur});
            else
                retirer({BMur2, BCouverture5, BCouverture6});
        }
        break;
    case BCouverture5:
    case BCouverture6: {
        const Boite b = Boite(element);
        // Roofs need an upper wall, which the single wall also provides.
        if (!m_presents[b]) {
            if (murHaut)
                ajouter(b);
            else
                MessageInformation(MsgMurAvantCouverture);
        } else if (oui(QuestEffacerElement)) {
            retirer({b});
        }
        break;
    }
    default:
        break;
    }
    return clic;
}

// --- Leaving the fields ---------------------------------------------------------

bool EtudePS::controlerPortee(int i)
{
    // Removed fields pass without a message.
    if (m_effacement)
        return true;
    QString &t = m_textes[DPortee][i];
    if (t.isEmpty()) {
        MessageInformation(MsgPortee);
        return false;
    }
    reecrit(t);
    return true;
}

bool EtudePS::controlerPoidsPropre(int i)
{
    if (m_effacement)
        return true;
    if (m_textes[DPoidsPropre][i].isEmpty()) {
        MessageInformation(MsgPoidsPropre);
        return false;
    }
    return true;
}

bool EtudePS::controlerCharge(int i)
{
    // Always, even right after a removal: no permanent load means 0.
    if (m_textes[DCharge][i].isEmpty()) {
        m_textes[DCharge][i] = QStringLiteral("0");
        if (m_reecriture)
            m_reecriture();
    }
    return true;
}

bool EtudePS::controlerSurcharge(int i)
{
    if (m_effacement)
        return true;
    if (m_textes[DSurcharge][i].isEmpty()) {
        // Rows 0 to 3 are floors and get the floor message; rows 4 and 5 are roofs and get the
        // roof message.
        MessageInformation(i < 4 ? MsgSurchargePlancher : MsgSurchargeToit);
        return false;
    }
    return true;
}

bool EtudePS::controlerHauteur(int i)
{
    if (m_effacement)
        return true;
    if (m_hauteurs[i].isEmpty()) {
        MessageInformation(MsgHauteur);
        return false;
    }
    reecrit(m_hauteurs[i]);
    return true;
}

bool EtudePS::controlerPorteePoutre(bool *jumelees)
{
    // *jumelees is set only when the twin-beam limit fails. At 5 m, twin beams pass the 6 m check,
    // then fail at 4.5 m. At 7 m the stock message wins and *jumelees stays false.
    if (jumelees)
        *jumelees = false;
    if (m_portee.isEmpty()) {
        MessageInformation(MsgPorteePoutre);
        return false;
    }
    reecrit(m_portee);
    double L = 0;
    if (!LireNombre(m_portee, L))
        return true; // "Calculer" reports a text that is not a number
    if (L > 6) {
        MessageInformation(MsgPorteeStock);
        return false;
    }
    if (m_poutre == TypePoutre::PR7515Jumelees && !controlerJumelees()) {
        if (jumelees)
            *jumelees = true;
        return false;
    }
    return true;
}

bool EtudePS::controlerJumelees()
{
    // A message only: the calculation still runs with the span as typed.
    double L = 0;
    if (LireNombre(m_portee, L) && L > 4.5) {
        MessageInformation(MsgPorteeJumelees);
        return false;
    }
    return true;
}

// --- "Calculer" -------------------------------------------------------------------

bool EtudePS::verifierEntree(const Suivi &suivi)
{
    // Cleared first, so earlier refusals do not carry over into this click.
    m_arret = false;
    double L = 0;
    if (!LireNombre(m_portee, L)) {
        MessageInformation(MsgManqueDonnees);
        return false;
    }
    // A beam of span 0 carries nothing: it would always suit.
    if (L <= 0) {
        MessageInformation(MsgPorteePoutre);
        if (suivi.refus)
            suivi.refus(Refus::Portee);
        return false;
    }
    // Both messages may follow each other in one click.
    if (m_plancher < 0) {
        MessageInformation(MsgPlancherAssocie);
        if (suivi.refus)
            suivi.refus(Refus::PlancherAssocie);
        m_arret = true;
    }
    if (m_poutre == TypePoutre::Aucune) {
        MessageInformation(MsgTypePoutre);
        if (suivi.refus)
            suivi.refus(Refus::TypePoutre);
        m_arret = true;
    }
    // Every applicable message has already been shown; false if either selection is missing.
    return !m_arret;
}

bool EtudePS::lireStructure(StructurePS &s) const
{
    bool ok = true;
    // Each element is reset first, so an absent one leaves defaults. Once ok is false, later reads
    // are skipped, but elements are still reset and marked present.
    auto plancher = [&](Boite b, PlancherPS &p) {
        p = PlancherPS{};
        if (!m_presents[b])
            return;
        const int i = IndicePlancher(b);
        p.present = true;
        ok = ok && LireNombre(m_textes[DPortee][i], p.portee) && LireNombre(m_textes[DPoidsPropre][i], p.poidsPropre)
            && LireNombre(m_textes[DCharge][i], p.charge) && LireNombre(m_textes[DSurcharge][i], p.surcharge);
    };
    auto mur = [&](Boite b, MurPS &m) {
        m = MurPS{};
        if (!m_presents[b])
            return;
        m.present = true;
        ok = ok && LireNombre(m_hauteurs[IndiceMur(b)], m.hauteur);
    };
    plancher(BPlancher1, s.plancher1);
    plancher(BPlancher2, s.plancher2);
    mur(BMur1, s.mur1);
    plancher(BPlancher3, s.plancher3);
    plancher(BPlancher4, s.plancher4);
    mur(BMur2, s.mur2);
    plancher(BCouverture5, s.couverture5);
    plancher(BCouverture6, s.couverture6);
    mur(BMur, s.murUnique);
    return ok;
}

void EtudePS::effacerResultat()
{
    m_texteG.clear();
    m_texteQ.clear();
    m_texteRive.clear();
    m_texteCont.clear();
}

bool EtudePS::calculer(const Suivi &suivi)
{
    // Results count as missing until the beam is found to suit.
    m_sansResultat = true;
    m_entreeRefusee = false;
    if (!verifierEntree(suivi) || m_arret) {
        m_entreeRefusee = true;
        return false;
    }

    CalculPS c;
    if (!lireStructure(c.structure)) {
        MessageInformation(MsgManqueDonnees);
        m_entreeRefusee = true;
        return false;
    }
    // A span, a wall or a load no building has is a slip (a digit held down,
    // another unit): refused, never computed.
    if (!StructurePlausible(c.structure)) {
        MessageAvertissement(
            QStringLiteral("Une valeur du dessin dépasse ce qu'un plancher, un mur ou une toiture peut "
                           "être (portées et hauteurs jusqu'à %1 m, charges jusqu'à %2 daN/m²) : "
                           "vérifiez les valeurs tapées.")
                .arg(TexteCourt(LongueurSaisieMaxi), TexteCourt(ChargeSurfaciqueMaxi)));
        m_entreeRefusee = true;
        return false;
    }
    // Already checked as a number in verifierEntree.
    LireNombre(m_portee, c.Portee);
    c.poutre = m_poutre;
    c.typePlancher = m_plancher;

    // Old results are cleared first, so a beam that does not suit shows no stale steel texts.
    effacerResultat();
    const bool convient = CalculerPoutre(c);
    // Kept even when the beam does not suit.
    m_calcul = c;
    // G and Q are only shown when finite; otherwise they stay empty.
    if (std::isfinite(c.G) && std::isfinite(c.Q)) {
        m_texteG = FormatFloat(MasqueCharge, c.G);
        m_texteQ = FormatFloat(MasqueCharge, c.Q);
    }
    if (convient) {
        // Steel texts use the user's decimal separator.
        const char sep = SeparateurDecimal().toLatin1();
        m_texteRive = QString::fromStdString(TexteAcierChapeau(c.AsRive, c.lRive, sep));
        m_texteCont = QString::fromStdString(TexteAcierChapeau(c.AsCont, c.lCont, sep));
        m_arret = false;
        m_sansResultat = false;
    }
    // The result callback runs before the warning about an unsuitable beam.
    if (suivi.resultat)
        suivi.resultat();
    if (!convient)
        MessageAvertissement(MsgNeConvientPas);
    return convient;
}

QString EtudePS::nomPoutre() const
{
    return QString::fromUtf8(NomPoutre(m_poutre));
}

QString EtudePS::nomPlancher() const
{
    return NomPlancher(m_plancher);
}

QStringList EtudePS::etaiement() const
{
    // A span that is not a number leaves L at 0 for the propping text.
    double L = 0;
    LireNombre(m_portee, L);
    return {QString::fromStdString(EtaiementPoutre(m_poutre, L)),
            QString::fromStdString(EtaiementPlancherLigne1(m_plancher)),
            QString::fromStdString(EtaiementPlancherLigne2())};
}

} // namespace tavo::poutres
