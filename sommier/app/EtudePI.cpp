/*
 * Holds the state of the industrial beam study and applies its rules: the typed texts of the
 * twelve fields, which elements sit on the beam, the floor kind, whether its thickness is asked
 * for, and the imposed dimension. A click on the drawing goes to cliquerElement, which adds or
 * removes an element and moves the study in and out of the no-floor state, where the kind is
 * forced to SansPlancher. Leaving a field runs controler; a rule may rewrite a text and then call
 * the rewrite callback so the window copies it back. calculer checks the inputs in a fixed order,
 * reads every number into a CalculPI, runs the take-down and walks the catalogue rows, then keeps
 * the result texts that the window and the printed page read.
 */
#include "EtudePI.h"

#include "CataloguePI.h"

#include "AciersChapeau.h"
#include "Formatage.h"
#include "LimitesSaisie.h"
#include "Messages.h"

#include <QCoreApplication>

namespace tavo::sommier {

namespace {

// Messages shown through the message seam by calculer and by the leaving rules; MsgEffacerPlancher
// and MsgEffacerMur are the yes/no questions asked by cliquerElement.
const QString MsgPorteePoutre = QStringLiteral("Vous devez donner la portée de la poutre");
const QString MsgPlancherAssocie
    = QStringLiteral("Vous devez sélectionner un plancher associé à la poutre ou \"pas de plancher associé\".");
const QString MsgDefinirPlancher
    = QStringLiteral("Vous devez définir, en cliquant sur le schéma, le plancher associé à la poutre.");
const QString MsgEpaisseur = QStringLiteral(
    "Vous devez l'épaisseur du plancher associé à la poutre ou sélectionner \"pas de plancher associé\".");
const QString MsgAucunePoutre
    = QStringLiteral("Aucune poutre ne convient avec ces hypothèses, modifiez les ou contacter notre bureau d'études");
const QString MsgManqueDonnees = QStringLiteral("Il manque des données pour lancer le calcul");
const QString MsgPortee = QStringLiteral("Vous devez entrer une portée ou supprimer l'élement");
const QString MsgPoidsPropre = QStringLiteral("Vous devez entrer le poids propre de l'élément");
const QString MsgSurcharge = QStringLiteral("Vous devez entrer une charge d'exploitation (minimun 100 daN/m²)");
const QString MsgEffacerPlancher = QStringLiteral("Voulez-vous effacer ce plancher ?");
const QString MsgEffacerMur = QStringLiteral("Voulez-vous effacer ce mur ?");

// Text of a hat steel of section As over the given length, built by TexteAcierChapeau with the
// decimal separator passed as a single Latin-1 character.
QString texteAcier(double As, double longueur)
{
    return QString::fromStdString(tavo::poutres::TexteAcierChapeau(As, longueur, SeparateurDecimal().toLatin1()));
}

// Values from de to a inclusive, in steps of 5, as text: valeurs(20, 45) gives the six items 20,
// 25, 30, 35, 40, 45, and nothing comes back when de is above a.
QStringList valeurs(int de, int a)
{
    QStringList l;
    for (int v = de; v <= a; v += 5)
        l << QString::number(v);
    return l;
}

// The item of a list whose value is the number typed; empty when none.
QString itemDe(const QStringList &liste, const QString &texte)
{
    // The typed text and each item are compared as numbers read by LireNombre, so a text that
    // reads as the same number as an item picks that item and the item's own spelling is returned;
    // a text that does not read matches nothing.
    double v = 0;
    if (!LireNombre(texte, v))
        return {};
    for (const QString &item : liste) {
        double x = 0;
        if (LireNombre(item, x) && x == v)
            return item;
    }
    return {};
}

} // namespace

QStringList EtudePI::ValeursLargeur()
{
    return valeurs(20, 45);
}

// Downstands from 15 to 75 cm in steps of 5: thirteen items.
QStringList EtudePI::ValeursRetombee()
{
    return valeurs(15, 75);
}

bool EtudePI::choisirLargeur(const QString &valeur)
{
    // The stored value is the list's item, not the typed text, so it matches an entry the combo
    // shows; a refused value leaves the previous one in place.
    const QString item = itemDe(ValeursLargeur(), valeur);
    if (item.isEmpty())
        return false;
    m_largeur = item;
    return true;
}

bool EtudePI::choisirRetombee(const QString &valeur)
{
    const QString item = itemDe(ValeursRetombee(), valeur);
    if (item.isEmpty())
        return false;
    m_retombee = item;
    return true;
}

// --- The elements -----------------------------------------------------------------

void EtudePI::entrerSansPlancher()
{
    // Entering the no-floor state empties the thickness text and stops asking for it, and sets the
    // kind to SansPlancher, the only kind choisirPlancher accepts in this state.
    m_sansPlancher = true;
    m_textes[EEpPlancher].clear();
    m_epaisseurDemandee = false;
    m_type = SansPlancher;
}

void EtudePI::quitterSansPlancher()
{
    m_sansPlancher = false;
    // The user chooses the kind of the floor again.
    if (m_type == SansPlancher)
        m_type = PlancherNonChoisi;
}

int EtudePI::cliquerElement(ElementPI e)
{
    // Every click ends the removal state left by an earlier yes, so the leaving checks run again.
    m_effacement = false;
    const bool gauche = present(ElementPI::PlancherGauche);
    const bool droite = present(ElementPI::PlancherDroite);
    // Sets the presence of one element and empties the load totals, so no total stays shown for a
    // beam whose loads have changed.
    auto poser = [this](ElementPI x, bool p) {
        m_presents[static_cast<int>(x)] = p;
        // The loads have changed: the beam shown no longer answers them.
        effacerResultat();
    };
    switch (e) {
    case ElementPI::PlancherGauche:
    case ElementPI::PlancherDroite: {
        // estLa tells whether the clicked floor is already on the beam; autre tells whether the
        // floor on the other side is.
        const bool estLa = e == ElementPI::PlancherGauche ? gauche : droite;
        const bool autre = e == ElementPI::PlancherGauche ? droite : gauche;
        // Adding a floor ends the no-floor state that a linear load alone may have started, and
        // returns the span field of that side, EL1 or EL2, to receive the focus.
        if (!estLa) {
            if (m_sansPlancher)
                quitterSansPlancher();
            poser(e, true);
            return e == ElementPI::PlancherGauche ? EL1 : EL2;
        }
        // Removal asks first. When the other side has no floor either, the study enters the
        // no-floor state, even if no linear load is left. The focus is not moved, so the answer is
        // -1 whether the user says yes or no.
        if (DemanderOuiNon(MsgEffacerPlancher) == BoutonOui) {
            m_effacement = true;
            poser(e, false);
            if (!autre)
                entrerSansPlancher();
        }
        return -1;
    }
    case ElementPI::ChargeLineaire:
        // A linear load added to a beam with no floor starts the no-floor state. Example: on an
        // empty beam, a click here sets the kind to SansPlancher and returns EG3.
        if (!present(e)) {
            if (!gauche && !droite)
                entrerSansPlancher();
            poser(e, true);
            return EG3;
        }
        if (DemanderOuiNon(MsgEffacerMur) == BoutonOui) {
            m_effacement = true;
            poser(e, false);
            // With neither a floor nor a linear load left, the no-floor state ends so that any
            // floor kind can be chosen again.
            if (!gauche && !droite)
                quitterSansPlancher();
            return -1;
        }
        // When the answer is no, the focus goes back to the load's G field.
        return EG3;
    }
    return -1;
}

// --- The associated floor ------------------------------------------------------------

bool EtudePI::choisirPlancher(int type)
{
    // Without a floor, only "Pas de planchers associés" can be chosen.
    if (m_sansPlancher && type != SansPlancher)
        return false;
    m_type = type;
    return true;
}

void EtudePI::entrerPlancher(int type)
{
    // SansPlancher empties the thickness and stops asking for it; a kind that TypePlancherValide
    // accepts asks for it; any other value changes nothing.
    if (type == SansPlancher) {
        m_textes[EEpPlancher].clear();
        m_epaisseurDemandee = false;
    } else if (TypePlancherValide(type)) {
        m_epaisseurDemandee = true;
    }
}

// --- Leaving the fields ------------------------------------------------------------------

void EtudePI::reecrit()
{
    // The window's callback, set through surReecriture; without one, the rewritten text stays in
    // the study only.
    if (m_reecriture)
        m_reecriture();
}

void EtudePI::reecrit(Champ c, const QString &masque)
{
    double v = 0;
    // A blank text or one that does not read as a number is left as typed. Only a number is
    // rewritten through the mask, and the callback then runs so the field shows the new text.
    if (!m_textes[c].trimmed().isEmpty() && LireNombre(m_textes[c], v)) {
        m_textes[c] = FormatFloat(masque, v);
        reecrit();
    }
}

bool EtudePI::controlerPortee(int cote)
{
    // During a removal the box's fields are left as the box hides, so their rules let the focus
    // go.
    if (m_effacement)
        return true;
    // cote 1 is the left span EL1; any other value reads EL2.
    const Champ c = cote == 1 ? EL1 : EL2;
    // Only a blank span is refused here. A text that does not read as a number passes, and is
    // caught at calculer by lireNombres.
    if (m_textes[c].trimmed().isEmpty()) {
        MessageAvertissement(MsgPortee);
        return false;
    }
    reecrit(c, QStringLiteral("#####0.00"));
    return true;
}

bool EtudePI::controlerPoidsPropre(int cote)
{
    // Only a blank text is refused; the value is not read here.
    if (m_effacement || !m_textes[cote == 1 ? EPP1 : EPP2].trimmed().isEmpty())
        return true;
    MessageAvertissement(MsgPoidsPropre);
    return false;
}

bool EtudePI::controlerCharge(int cote)
{
    // An empty permanent load of a floor is a load of nothing.
    const Champ c = cote == 1 ? EG1 : EG2;
    // Runs even during a removal: a blank G becomes 0 and the window is told to show it. This rule
    // never refuses.
    if (m_textes[c].trimmed().isEmpty()) {
        m_textes[c] = QStringLiteral("0");
        reecrit();
    }
    return true;
}

bool EtudePI::controlerSurcharge(int cote)
{
    // cote 1 and 2 select the floors' Q; any other value selects the linear load's EQ3.
    const Champ c = cote == 1 ? EQ1 : cote == 2 ? EQ2 : EQ3;
    if (m_effacement || !m_textes[c].trimmed().isEmpty())
        return true;
    MessageAvertissement(MsgSurcharge);
    return false;
}

bool EtudePI::controlerChargeLineaire()
{
    // The message is given, but the user may go on elsewhere.
    if (!m_effacement && m_textes[EG3].trimmed().isEmpty())
        MessageAvertissement(MsgPoidsPropre);
    return true;
}

bool EtudePI::controlerPorteePoutre()
{
    // Never refuses; a span that reads as a number is rewritten through its mask.
    reecrit(EPortee, QStringLiteral(" #####0.00"));
    return true;
}

bool EtudePI::controlerEpaisseur()
{
    // Never refuses; a thickness that reads as a number is rewritten through its mask.
    reecrit(EEpPlancher, QStringLiteral(" ### ##0.0"));
    return true;
}

bool EtudePI::controler(Champ c)
{
    // Each field runs its rule with its side. EL1 and EL2 run the span check, EPP1 and EPP2 the
    // self-weight check, EG1 and EG2 a floor's permanent load, EQ1 to EQ3 the live load, and EG3
    // the linear load's remark.
    switch (c) {
    case EL1:
        return controlerPortee(1);
    case EL2:
        return controlerPortee(2);
    case EPP1:
        return controlerPoidsPropre(1);
    case EPP2:
        return controlerPoidsPropre(2);
    case EG1:
        return controlerCharge(1);
    case EG2:
        return controlerCharge(2);
    case EQ1:
        return controlerSurcharge(1);
    case EQ2:
        return controlerSurcharge(2);
    case EQ3:
        return controlerSurcharge(3);
    case EG3:
        return controlerChargeLineaire();
    case EPortee:
        return controlerPorteePoutre();
    case EEpPlancher:
        return controlerEpaisseur();
    }
    return true;
}

// --- "Calculer" -------------------------------------------------------------------------

void EtudePI::effacerResultat()
{
    // Only the two load totals are emptied; the result flags and the other result texts stay as
    // the last calculation left them.
    m_texteG.clear();
    m_texteQ.clear();
}

bool EtudePI::lireNombres(CalculPI &c) const
{
    // Reading stops at the first text LireNombre refuses: each && skips the fields after a
    // failure, and each later block is skipped once ok is false.
    auto lire = [this](Champ ch, double &v) { return LireNombre(m_textes[ch], v); };
    bool ok = lire(EPortee, c.Portee);
    // Only the elements present are read and marked present in the CalculPI; absent ones keep the
    // values the CalculPI was built with.
    if (ok && present(ElementPI::PlancherGauche)) {
        PlancherPI &p = c.elements.gauche;
        p.present = true;
        ok = lire(EL1, p.portee) && lire(EPP1, p.poidsPropre) && lire(EG1, p.charge) && lire(EQ1, p.surcharge);
    }
    if (ok && present(ElementPI::PlancherDroite)) {
        PlancherPI &p = c.elements.droite;
        p.present = true;
        ok = lire(EL2, p.portee) && lire(EPP2, p.poidsPropre) && lire(EG2, p.charge) && lire(EQ2, p.surcharge);
    }
    if (ok && present(ElementPI::ChargeLineaire)) {
        ChargeLineairePI &l = c.elements.lineaire;
        l.present = true;
        ok = lire(EG3, l.charge) && lire(EQ3, l.surcharge);
    }
    // The thickness is 0 unless the chosen kind asks for it.
    c.EpPlancher = 0;
    if (ok && m_epaisseurDemandee)
        ok = lire(EEpPlancher, c.EpPlancher);
    // The imposed value comes from the stored list text; for example, "25" with Largeur gives
    // valeurImposee 25. With no dimension imposed, c.dimension keeps its construction value.
    if (ok && m_dimension == DimensionImposee::Retombee) {
        c.dimension = DimensionImposee::Retombee;
        ok = LireNombre(m_retombee, c.valeurImposee);
    } else if (ok && m_dimension == DimensionImposee::Largeur) {
        c.dimension = DimensionImposee::Largeur;
        ok = LireNombre(m_largeur, c.valeurImposee);
    }
    return ok;
}

bool EtudePI::calculer(const Suivi &suivi)
{
    // A second calculer is refused while a search runs; the window events handled between
    // catalogue rows could otherwise start one.
    if (m_calculEnCours)
        return false;
    // The three result flags are reset on each run, and every refusal or failure below sets
    // m_pasDeResultat again.
    m_pasDeResultat = false;
    m_entreeRefusee = false;
    m_erreurBase = false;

    // A refusal shows the warning, then calls the window's callback, which moves the focus, then
    // sets both flags.
    auto refuser = [&](const QString &message, Refus r) {
        MessageAvertissement(message);
        if (suivi.refus)
            suivi.refus(r);
        m_entreeRefusee = true;
        m_pasDeResultat = true;
        return false;
    };
    // A span of 0 is no beam: it would carry nothing and any beam would suit.
    double portee = 0;
    // A blank span, or one that reads as 0 or less, is refused. A text that is not a number passes
    // here and fails later in lireNombres.
    if (m_textes[EPortee].trimmed().isEmpty() || (LireNombre(m_textes[EPortee], portee) && portee <= 0))
        return refuser(MsgPorteePoutre, Refus::Portee);
    // The checks run in this order, and the first that fails decides the refusal: span, floor
    // kind, a floor drawn for that kind, then thickness.
    const int type = m_type;
    if (type == PlancherNonChoisi)
        return refuser(MsgPlancherAssocie, Refus::Plancher);
    // A floor kind other than SansPlancher needs a floor drawn on at least one side.
    if (type != SansPlancher && !present(ElementPI::PlancherGauche) && !present(ElementPI::PlancherDroite))
        return refuser(MsgDefinirPlancher, Refus::Dessin);
    if (m_epaisseurDemandee && m_textes[EEpPlancher].trimmed().isEmpty())
        return refuser(MsgEpaisseur, Refus::Epaisseur);

    CalculPI c;
    c.typePlancher = type;
    // Numbers that cannot be read give an error message but no Refus, so the callback is not
    // called and the focus stays where it is.
    if (!lireNombres(c)) {
        MessageErreur(MsgManqueDonnees);
        m_entreeRefusee = true;
        m_pasDeResultat = true;
        return false;
    }
    // A span or a load no building has is a slip (a digit held down, another
    // unit): refused, never searched with.
    auto plancherPlausible = [](const PlancherPI &p) {
        return !p.present
            || (p.portee <= LongueurSaisieMaxi && p.poidsPropre <= ChargeSurfaciqueMaxi
                && p.charge <= ChargeSurfaciqueMaxi && p.surcharge <= ChargeSurfaciqueMaxi);
    };
    const ChargeLineairePI &l = c.elements.lineaire;
    // A span above LongueurSaisieMaxi, a surface load above ChargeSurfaciqueMaxi, or a linear load
    // above ChargeLineiqueMaxi refuses the whole run with Refus::Dessin, for which the window
    // moves no focus.
    if (c.Portee > LongueurSaisieMaxi || !plancherPlausible(c.elements.gauche) || !plancherPlausible(c.elements.droite)
        || (l.present && (l.charge > ChargeLineiqueMaxi || l.surcharge > ChargeLineiqueMaxi)))
        return refuser(
            QStringLiteral("Une valeur dépasse ce qu'une poutre ou un plancher peut être (portées jusqu'à "
                           "%1 m, charges jusqu'à %2 daN/m², charge linéaire jusqu'à %3 daN/ml) : "
                           "vérifiez les valeurs tapées.")
                .arg(TexteCourt(LongueurSaisieMaxi), TexteCourt(ChargeSurfaciqueMaxi), TexteCourt(ChargeLineiqueMaxi)),
            Refus::Dessin);

    // The guard and the search callback frame the whole search; both are undone below, on every
    // path, before any message is shown.
    m_calculEnCours = true;
    if (suivi.recherche)
        suivi.recherche(true);
    bool trouve = false;
    QString erreur;
    tavo::sommier::RequetePoutres requete;
    // When CalculGQTotal fails, nothing is searched and trouve stays false, which ends in the
    // no-beam message.
    if (CalculGQTotal(c.elements, c.G, c.Q, c.L1, c.L2)) {
        ValoriserVariable(c);
        // A request that cannot be prepared is a base error carrying the text PreparerRequete
        // wrote into erreur. An empty request (aucune) leaves trouve false.
        if (!requete.PreparerRequete(c.dimension, c.valeurImposee, &erreur)) {
            m_erreurBase = true;
        } else if (!requete.aucune()) {
            // Pending window events run between the rows, the user's input excepted.
            trouve = ChoixPoutre(
                c, [&](LignePoutre &l) { return requete.ligneSuivante(l); },
                [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
            // A request error met while reading rows overrides any beam found, and the run ends as
            // a base error.
            if (!requete.erreur().isEmpty()) {
                erreur = requete.erreur();
                m_erreurBase = true;
                trouve = false;
            }
        }
        // The hat steel is sized only for a beam that was found; if SectionAcier fails, the run
        // becomes "no beam found".
        if (trouve)
            trouve = SectionAcier(c.M, c.Portee, c.HP, c.e, c.AsRive, c.lRive, c.AsCont, c.lCont);
    }
    if (suivi.recherche)
        suivi.recherche(false);
    m_calculEnCours = false;
    // The CalculPI is kept whether or not a beam was found, so designation reads the last one
    // computed.
    m_calcul = c;

    // A base error is checked before the no-beam case and shows the request's own text.
    if (m_erreurBase) {
        m_pasDeResultat = true;
        MessageErreur(erreur);
        return false;
    }
    if (!trouve) {
        m_pasDeResultat = true;
        MessageInformation(MsgAucunePoutre);
        return false;
    }

    m_texteG = FormatFloat(QStringLiteral("## ##0"), c.G);
    m_texteQ = FormatFloat(QStringLiteral("## ##0"), c.Q);
    m_etaiPoutre = QString::fromStdString(EtaiementPoutre(c.typePlancher, c.Portee));
    // Without a floor, the floor propping and the two steel texts are not rewritten and keep the
    // previous run's values; chapeauxMontres keeps them off the screen.
    if (c.typePlancher != SansPlancher) {
        // Propping of the floor and hat steel only where a floor continues over the beam.
        m_etaiPlancher = QString::fromStdString(EtaiementPlancher(c.typePlancher));
        m_texteRive = texteAcier(c.AsRive, c.lRive);
        m_texteCont = texteAcier(c.AsCont, c.lCont);
    }
    return true;
}

QString EtudePI::designation() const
{
    // The beam sizes BP and HP of the last kept calculation, with the decimal separator passed as
    // a Latin-1 character.
    return QString::fromStdString(Designation(m_calcul.BP, m_calcul.HP, SeparateurDecimal().toLatin1()));
}

} // namespace tavo::sommier
