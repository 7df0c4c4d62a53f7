#include "EtudeDalle.h"

#include "CatalogueDalle.h"
#include "Formatage.h"
#include "LimitesSaisie.h"
#include "Messages.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <vector>

namespace tavo::dalle {

namespace {

// Characters of a typed text quoted in a message, before "…".
constexpr int LongueurCitee = 30;

const QString MsgChargesPermVides
    = QStringLiteral("ATTENTION\rLe calcul est fait avec des charges permanentes égales à Zéro");
const QString MsgChargesExplVides = QStringLiteral("Entrez les charges d'exploitation");
const QString MsgChargesExplNulles = QStringLiteral("ATTENTION\rVous devez entrer des charges d'exploitation");
const QString MsgTypePlancher = QStringLiteral("choisir le type de dalle de compression");
const QString MsgTypeOuvrage = QStringLiteral("sélectionner un type d'ouvrage supporté");
const QString MsgAucuneSolution = QStringLiteral(
    "Aucune solution n'est possible avec ces hypothèses. Modifiez les ou contactez notre bureau d'études");

// The message texts keep the line break of the old message boxes ("\r"); a box
// shows it as a new line.
QString texteAffiche(const QString &t)
{
    QString r = t;
    r.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return r;
}

} // namespace

QString TexteAvecSeparateur(const QString &texte)
{
    QString r = texte;
    r.replace(QLatin1Char('.'), SeparateurDecimal());
    return r;
}

QString CheminImage(const QString &relatif)
{
    if (relatif.isEmpty())
        return {};
    QStringList dossiers{QCoreApplication::applicationDirPath()};
    const QString bin = qEnvironmentVariable("TAVO_BIN_DIR");
    if (!bin.isEmpty())
        dossiers << bin;
    for (const QString &d : dossiers) {
        const QString f = d + QLatin1Char('/') + relatif;
        if (QFileInfo::exists(f))
            return f;
    }
    return {};
}

EtudeDalle::EtudeDalle(ParametresDalle parametres)
    : m_parametres(std::move(parametres)), m_psi1(TexteAvecSeparateur(QStringLiteral(" 1.00"))), m_psi2(m_psi1),
      m_epaisseur(m_parametres.epaisseurs.value(0))
{}

QString EtudeDalle::texte(Saisie s) const
{
    switch (s) {
    case Saisie::Portee:
        return m_portee;
    case Saisie::ChargePerm:
        return m_chargePerm;
    case Saisie::ChargeExpl:
        return m_chargeExpl;
    case Saisie::Psi1:
        return m_psi1;
    case Saisie::Psi2:
        return m_psi2;
    case Saisie::Epaisseur:
        return m_epaisseur;
    default:
        return {};
    }
}

void EtudeDalle::saisir(Saisie s, const QString &texte)
{
    switch (s) {
    case Saisie::Portee:
        m_portee = texte;
        break;
    case Saisie::ChargePerm:
        m_chargePerm = texte;
        break;
    case Saisie::ChargeExpl:
        m_chargeExpl = texte;
        break;
    case Saisie::Psi1:
        m_psi1 = texte;
        break;
    case Saisie::Psi2:
        m_psi2 = texte;
        break;
    case Saisie::Epaisseur:
        m_epaisseur = texte;
        break;
    default:
        break;
    }
}

namespace {

// A load no floor carries is a slip (a digit held down, another unit): it is
// refused, never searched with.
bool chargePlausible(double v)
{
    if (v <= tavo::ChargeSurfaciqueMaxi)
        return true;
    tavo::MessageAvertissement(QStringLiteral("La charge tapée (%1 daN/m²) dépasse %2 daN/m², ce qu'aucun plancher ne "
                                              "porte : vérifiez la valeur.")
                                   .arg(tavo::TexteCourt(v), tavo::TexteCourt(tavo::ChargeSurfaciqueMaxi)));
    return false;
}

} // namespace

bool EtudeDalle::lireNombre(const QString &texte, double &v) const
{
    if (LireNombre(texte, v))
        return true;
    // A long text is quoted shortened: the box must stay within the screen.
    MessageErreur(
        QStringLiteral("« %1 » n'est pas une valeur numérique correcte.").arg(Abreger(texte.trimmed(), LongueurCitee)));
    return false;
}

bool EtudeDalle::epaisseurDeLaListe(double v) const
{
    // One character may be typed in the list: a topping the list does not
    // offer ("4") is refused, as the command line refuses it.
    QStringList valeurs;
    for (const QString &item : m_parametres.epaisseurs) {
        double x = 0;
        if (LireNombre(item, x) && x == v)
            return true;
        valeurs << item.trimmed();
    }
    MessageAvertissement(QStringLiteral("L'épaisseur de la table de compression est à choisir dans la liste : %1 cm.")
                             .arg(valeurs.join(QStringLiteral(", "))));
    return false;
}

bool EtudeDalle::porteeAdmise(double v) const
{
    if (v > m_parametres.porteeMaxi) {
        MessageAvertissement(texteAffiche(m_parametres.messagePorteeMaxi));
        return false;
    }
    // The span is the value shown, two decimals: one shown as 0 is no floor.
    double affichee = v;
    LireNombre(FormatFloat(QStringLiteral("#####0.00"), v), affichee);
    if (affichee == 0.0) {
        MessageAvertissement(texteAffiche(m_parametres.messagePorteeNulle));
        return false;
    }
    return true;
}

bool EtudeDalle::controlerPortee()
{
    if (m_portee.isEmpty())
        return true;
    double v;
    if (!lireNombre(m_portee, v) || !porteeAdmise(v))
        return false;
    m_portee = FormatFloat(QStringLiteral("#####0.00"), v);
    return true;
}

bool EtudeDalle::controlerCharge(QString &texte)
{
    if (texte.isEmpty())
        return true;
    double v;
    if (!lireNombre(texte, v) || !chargePlausible(v))
        return false;
    texte = FormatFloat(QStringLiteral("  #####0"), v);
    return true;
}

bool EtudeDalle::controlerChargePerm()
{
    return controlerCharge(m_chargePerm);
}

bool EtudeDalle::controlerChargeExpl()
{
    return controlerCharge(m_chargeExpl);
}

bool EtudeDalle::controlerCoefficient(QString &texte, const QString &message)
{
    if (texte.isEmpty())
        texte = QStringLiteral("0");
    double v;
    if (!lireNombre(texte, v) || !coefficientAdmis(v, message))
        return false;
    texte = FormatFloat(QStringLiteral("#####0.00"), v);
    return true;
}

bool EtudeDalle::coefficientAdmis(double v, const QString &message) const
{
    if (v < 0.05 || v > 1.0) {
        MessageAvertissement(message);
        return false;
    }
    return true;
}

bool EtudeDalle::controlerPsi1()
{
    return controlerCoefficient(m_psi1, m_parametres.messagePsi1);
}

bool EtudeDalle::controlerPsi2()
{
    return controlerCoefficient(m_psi2, m_parametres.messagePsi2);
}

bool EtudeDalle::controler(Saisie s)
{
    switch (s) {
    case Saisie::Portee:
        return controlerPortee();
    case Saisie::ChargePerm:
        return controlerChargePerm();
    case Saisie::ChargeExpl:
        return controlerChargeExpl();
    case Saisie::Psi1:
        return controlerPsi1();
    case Saisie::Psi2:
        return controlerPsi2();
    default:
        return true;
    }
}

EtudeDalle::Issue EtudeDalle::arreter(Saisie s)
{
    m_arret = s;
    return m_issue;
}

EtudeDalle::Issue EtudeDalle::calculer(const tavo::dalle::EntreCandidats &entreCandidats)
{
    // A calculation stopped by an input leaves nothing to print.
    m_solutionTrouvee = false;
    m_issue = Issue::ArretSaisie;
    m_arret = Saisie::Aucune;

    // 1. The catalogue rows, in their order; they are not kept beyond the calculation.
    std::vector<tavo::dalle::CaractDA> lignes;
    QString erreur;
    if (!LireCaractDA(lignes, &erreur)) {
        m_issue = Issue::ErreurBase;
        MessageErreur(erreur);
        return m_issue;
    }

    // 2. Span. Its range is checked again: a span of 0 or beyond the
    // catalogue's reach typed just before "Calculer" (which takes no focus)
    // is refused as on leaving the edit (the text is rewritten on leaving only).
    if (m_portee.isEmpty()) {
        MessageAvertissement(texteAffiche(m_parametres.messagePorteeNulle));
        return arreter(Saisie::Portee);
    }
    if (!lireNombre(m_portee, m_donnees.Portee) || !porteeAdmise(m_donnees.Portee))
        return arreter(Saisie::Portee);
    // 3. Permanent load: an empty one is taken as zero, after a warning; the
    // user starts the calculation again.
    if (m_chargePerm.isEmpty()) {
        MessageAvertissement(texteAffiche(MsgChargesPermVides));
        m_chargePerm = QStringLiteral("0");
        return arreter(Saisie::Aucune);
    }
    if (!lireNombre(m_chargePerm, m_donnees.G) || !chargePlausible(m_donnees.G))
        return arreter(Saisie::ChargePerm);
    // 4. Imposed load, never zero.
    if (m_chargeExpl.isEmpty()) {
        MessageAvertissement(texteAffiche(MsgChargesExplVides));
        return arreter(Saisie::ChargeExpl);
    }
    if (!lireNombre(m_chargeExpl, m_donnees.Q) || !chargePlausible(m_donnees.Q))
        return arreter(Saisie::ChargeExpl);
    if (m_donnees.Q == 0.0) {
        MessageAvertissement(texteAffiche(MsgChargesExplNulles));
        return arreter(Saisie::ChargeExpl);
    }
    // 5. Build-up: the thickness typed in the list, or the fixed topping.
    switch (m_montage) {
    case Montage::SansTable:
        m_donnees.EpTable = 0;
        break;
    case Montage::AvecTable:
        if (m_parametres.epaisseurs.isEmpty())
            m_donnees.EpTable = m_parametres.epaisseurFixe;
        else if (!lireNombre(m_epaisseur, m_donnees.EpTable))
            return arreter(Saisie::Epaisseur);
        else if (!epaisseurDeLaListe(m_donnees.EpTable))
            return arreter(Saisie::Epaisseur);
        break;
    case Montage::Aucun:
        MessageAvertissement(texteAffiche(MsgTypePlancher));
        return arreter(Saisie::Montage);
    }
    // 6. Supported works.
    switch (m_ouvrage) {
    case Ouvrage::Fragile:
        m_donnees.Kf = 1.0;
        break;
    case Ouvrage::NonFragile:
        m_donnees.Kf = 2.0;
        break;
    case Ouvrage::Aucun:
        MessageAvertissement(texteAffiche(MsgTypeOuvrage));
        return arreter(Saisie::Ouvrage);
    }
    // 7. Coefficients: their range is checked again, as the span's.
    if (!lireNombre(m_psi1, m_donnees.Psi1) || !coefficientAdmis(m_donnees.Psi1, m_parametres.messagePsi1))
        return arreter(Saisie::Psi1);
    if (!lireNombre(m_psi2, m_donnees.Psi2) || !coefficientAdmis(m_donnees.Psi2, m_parametres.messagePsi2))
        return arreter(Saisie::Psi2);

    // 8-9. Search in catalogue order; the first row that passes is the solution.
    tavo::dalle::ValeursDalle v;
    const long i = tavo::dalle::RechercherLaDalle(m_donnees, lignes, m_parametres.famille, v, entreCandidats);
    m_solutionTrouvee = i >= 0;
    if (m_solutionTrouvee) {
        m_ligne = lignes[std::size_t(i)];
        m_valeurs = v;
        m_resultatAffiche = true;
        m_issue = Issue::Solution;
    } else {
        m_issue = Issue::SansSolution;
        MessageInformation(MsgAucuneSolution);
    }
    return m_issue;
}

bool EtudeDalle::effacerResultat()
{
    const bool affiche = m_resultatAffiche;
    m_resultatAffiche = false;
    return affiche;
}

QString EtudeDalle::texteTypeDalle() const
{
    return m_parametres.prefixeType + QString::fromStdString(m_ligne.Type);
}

QString EtudeDalle::texteEpaisseurTable() const
{
    return m_parametres.prefixeEpaisseur + TexteCourt(m_ligne.Ep_Table) + m_parametres.suffixeEpaisseur;
}

} // namespace tavo::dalle
