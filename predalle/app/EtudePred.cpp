#include "EtudePred.h"

#include "TextesPred.h"

#include "Formatage.h"
#include "LimitesSaisie.h"
#include "Messages.h"

namespace tavo::predalle {

namespace {

// Spans beyond this are outside what the tool may pre-size on its own.
constexpr double PorteeMaxiConseillee = 7.5;
// Range of thicknesses the sheet is made for; outside, the user is only warned.
constexpr double EpaisseurMini = 12.0;
// Thickness taken when the user leaves the wished thickness empty.
constexpr double EpaisseurParDefaut = 12.0;
// Own weight shown to the user, daN/m² per cm of floor.
constexpr double PoidsAfficheParCm = 25.0;

// Reads a typed number; shows the conversion message when it is not one.
bool lireNombre(const QString &texte, double &valeur)
{
    if (tavo::LireNombre(texte, valeur))
        return true;
    tavo::MessageErreur(TextesPred::MessageConversion.arg(texte.trimmed()));
    return false;
}

} // namespace

QString EtudePred::texte(Champ champ) const
{
    switch (champ) {
    case Champ::Portee:
        return m_portee;
    case Champ::Charge:
        return m_charge;
    case Champ::Surcharge:
        return m_surcharge;
    case Champ::Epaisseur:
        return m_epaisseur;
    case Champ::Aucun:
        break;
    }
    return QString();
}

void EtudePred::ecrire(Champ champ, const QString &texte)
{
    switch (champ) {
    case Champ::Portee:
        m_portee = texte;
        break;
    case Champ::Charge:
        m_charge = texte;
        break;
    case Champ::Surcharge:
        m_surcharge = texte;
        break;
    case Champ::Epaisseur:
        m_epaisseur = texte;
        break;
    case Champ::Aucun:
        return;
    }
    if (m_suivi)
        m_suivi(champ);
}

bool EtudePred::controlerPortee(bool *revenir)
{
    if (revenir)
        *revenir = false;
    const QString texte = m_portee.trimmed();
    if (!texte.isEmpty()) {
        double v = 0;
        if (!lireNombre(texte, v)) {
            if (revenir)
                *revenir = true;
            return false;
        }
        // A span no floor reaches is a slip (a digit held down, centimetres
        // for metres): refused, never searched with.
        if (v > tavo::LongueurSaisieMaxi) {
            tavo::MessageErreur(QStringLiteral("La portée tapée (%1 m) dépasse %2 m, ce qu'aucun plancher n'atteint : "
                                               "vérifiez la valeur.")
                                    .arg(tavo::TexteCourt(v), tavo::TexteCourt(tavo::LongueurSaisieMaxi)));
            if (revenir)
                *revenir = true;
            return false;
        }
        ecrire(Champ::Portee, tavo::FormatFloat(QStringLiteral("##0.00"), v));
        // The span computed is the one shown, to the hundredth.
        if (!tavo::LireNombre(m_portee, m_valeurs.L))
            m_valeurs.L = v;
    } else {
        // An emptied span is no span: the previous value must not be computed again.
        m_valeurs.L = 0.0;
    }
    m_valeurs.NbFiles = NombreFilesEtaiement(m_valeurs.L);
    if (m_valeurs.L > PorteeMaxiConseillee) {
        tavo::MessageInformation(
            QString(TextesPred::PorteeTropGrande).replace(QStringLiteral("%s"), tavo::TexteCourt(PorteeMaxiConseillee))
            + TextesPred::ContacterBureau);
        if (revenir)
            *revenir = true;
    }
    return true;
}

bool EtudePred::lireCharge(Champ champ, double &valeur)
{
    const QString texte = this->texte(champ).trimmed();
    if (texte.isEmpty()) {
        // An emptied load is no load.
        valeur = 0.0;
        return true;
    }
    double v = 0;
    if (!lireNombre(texte, v))
        return false;
    // A load no floor carries is a slip (a digit held down, another unit): it
    // is refused, never searched with.
    if (v > tavo::ChargeSurfaciqueMaxi) {
        tavo::MessageErreur(QStringLiteral("La charge tapée (%1 daN/m²) dépasse %2 daN/m², ce qu'aucun plancher ne "
                                           "porte : vérifiez la valeur.")
                                .arg(tavo::TexteCourt(v), tavo::TexteCourt(tavo::ChargeSurfaciqueMaxi)));
        return false;
    }
    ecrire(champ, tavo::FormatFloat(QStringLiteral("###0"), v));
    if (!tavo::LireNombre(this->texte(champ), valeur))
        valeur = v;
    return true;
}

bool EtudePred::controlerCharge()
{
    return lireCharge(Champ::Charge, m_valeurs.G);
}

bool EtudePred::controlerSurcharge()
{
    return lireCharge(Champ::Surcharge, m_valeurs.Q);
}

bool EtudePred::controlerEpaisseur()
{
    const QString texte = m_epaisseur.trimmed();
    if (!texte.isEmpty()) {
        double v = 0;
        if (!lireNombre(texte, v))
            return false;
        m_valeurs.h = v;
    } else {
        ecrire(Champ::Epaisseur, QStringLiteral("12"));
        m_valeurs.h = EpaisseurParDefaut;
    }
    if (m_valeurs.h > EpaisseurMaxi || m_valeurs.h < EpaisseurMini)
        tavo::MessageInformation(TextesPred::EpaisseurHorsBornes);
    return true;
}

void EtudePred::effacerResultat()
{
    m_valeurs.Continuite = ContinuiteAucune;
    // A result no longer on the screen cannot be printed.
    m_resultat = false;
}

bool EtudePred::calculer()
{
    m_resultat = false;
    m_rechercheFaite = false;
    m_porteeARevoir = false;
    m_champRefuse = Champ::Aucun;

    // The leaving rules again, in the order of the sheet; their messages do not
    // stop the calculation, a text that is not a number does.
    if (!controlerPortee(&m_porteeARevoir)) {
        m_porteeARevoir = false;
        m_champRefuse = Champ::Portee;
        return false;
    }
    if (!controlerCharge()) {
        m_champRefuse = Champ::Charge;
        return false;
    }
    if (!controlerSurcharge()) {
        m_champRefuse = Champ::Surcharge;
        return false;
    }
    if (!controlerEpaisseur()) {
        m_champRefuse = Champ::Epaisseur;
        return false;
    }

    ecrire(Champ::Charge, tavo::TexteCourt(m_valeurs.G));
    ecrire(Champ::Surcharge, tavo::TexteCourt(m_valeurs.Q));
    ecrire(Champ::Epaisseur, tavo::TexteCourt(m_valeurs.h));

    if (m_valeurs.L == 0.0) {
        m_champRefuse = Champ::Portee;
        tavo::MessageErreur(TextesPred::PorteeManquante);
        return false;
    }
    if (m_valeurs.G == 0.0 && m_valeurs.Q == 0.0) {
        m_champRefuse = Champ::Charge;
        tavo::MessageErreur(TextesPred::SurchargeManquante);
        return false;
    }

    AffecterContinuite(m_valeurs);
    m_issue = RechercherEpaisseur(m_valeurs);
    m_rechercheFaite = true;
    switch (m_issue) {
    case IssueRecherche::Echec:
        tavo::MessageInformation(TextesPred::AucuneSolution);
        return false;
    case IssueRecherche::TropEpaisse:
        tavo::MessageInformation(TextesPred::CasDeCharge);
        return false;
    case IssueRecherche::Trouvee:
        break;
    }

    const double h = m_valeurs.h;
    m_lignes = QStringList{TextesPred::TexteEpaisseur(h), TextesPred::TexteEpaisseurTotale(h),
                           TextesPred::TextePoids(PoidsAfficheParCm * h), TextesPred::TexteFiles(m_valeurs.NbFiles)};
    m_resultat = true;
    return true;
}

} // namespace tavo::predalle
