/*
 * Gives the fixed names and texts shared by the quote tables and the window: each block family's
 * parameter table, the captions of the transport modes, the field names of the beam and lintel
 * tables, and the refusal messages for typed numbers and texts. RefusNombre and RefusTexte both
 * return an empty string when the value is accepted, so callers test isEmpty to decide.
 */
#include "Devis.h"

#include "Formatage.h"
#include "LectureStricte.h"

#include <cmath>

namespace tavo::chiffrage {

QString TableFamille(Famille f)
{
    // Beton and any value outside the enum fall through to PENTBET.
    switch (f) {
    case Famille::Polystyrene:
        return QStringLiteral("PENTPOL");
    case Famille::Autre:
        return QStringLiteral("PENTAUT");
    case Famille::Beton:
        break;
    }
    return QStringLiteral("PENTBET");
}

QStringList LibellesModeTransport()
{
    return {QStringLiteral("Aucun"), QStringLiteral("Forfaitaire"), QStringLiteral("A la tonne")};
}

QStringList ChoixModeTransport()
{
    return {QStringLiteral("Aucun"), QStringLiteral("Forfait"), QStringLiteral("A la tonne")};
}

// The order matters: the two key fields come first, then the ten layout fields in the struct's
// order.
QStringList DescriptionLineaire::champs() const
{
    return {QStringLiteral("NumeroDevis"),
            QStringLiteral("NumeroLigne"),
            longueur,
            nombre,
            longueurTotale,
            type,
            pu,
            remise,
            puHT,
            prixHT,
            poidsUnitaire,
            poids};
}

// Both descriptions are built once, on the first call, and returned by reference, so the result
// stays valid for the rest of the run.
const DescriptionLineaire &Description(Lineaire l)
{
    static const DescriptionLineaire poutre{QStringLiteral("DPoutre"),
                                            QStringLiteral("PPOUTRE"),
                                            QStringLiteral("LongueurPoutre"),
                                            QStringLiteral("NbPoutre"),
                                            QStringLiteral("LongueurTotalePoutre"),
                                            QStringLiteral("TypePoutre"),
                                            QStringLiteral("PuPoutre"),
                                            QStringLiteral("RemisePoutre"),
                                            QStringLiteral("PuHTPoutre"),
                                            QStringLiteral("PrixHTPoutre"),
                                            QStringLiteral("PoidsUnitairePoutre"),
                                            QStringLiteral("PoidsPoutre")};
    static const DescriptionLineaire prelinteau{QStringLiteral("DPrelint"),
                                                QStringLiteral("PPRELINT"),
                                                QStringLiteral("LongueurPrelinteaux"),
                                                QStringLiteral("NbPrelinteaux"),
                                                QStringLiteral("LongueurTotalePrelinteaux"),
                                                QStringLiteral("TypePrelinteaux"),
                                                QStringLiteral("PuPrelinteaux"),
                                                QStringLiteral("RemisePrelinteaux"),
                                                QStringLiteral("PuHTPrelinteaux"),
                                                QStringLiteral("PrixHTPrelinteaux"),
                                                QStringLiteral("PoidsUnitaire"),
                                                QStringLiteral("PoidsPrelinteaux")};
    // Any value other than Poutre gives the lintel description.
    return l == Lineaire::Poutre ? poutre : prelinteau;
}

QString RefusNombre(GenreNombre genre, double v, const QString &champ)
{
    struct Domaine {
        double mini;
        bool miniExclu;
        double maxi;
        bool entier;
        const char *attendu;
    };
    // Indexed by int(genre), so the rows must follow GenreNombre's order: Surface, Longueur,
    // Remise, Nombre, PrixTonne.
    static const Domaine domaines[] = {
        {0, true, 100000, false, "une surface supérieure à 0 et d'au plus 100 000 m² est attendue"},
        {0, true, 1000, false, "une longueur supérieure à 0 et d'au plus 1 000 m est attendue"},
        {0, false, 100, false, "une remise de 0 à 100 % est attendue"},
        {1, false, 10000, true, "un nombre entier de 1 à 10 000 est attendu"},
        {0, false, 1000000, false, "un prix de 0 à 1 000 000 € la tonne est attendu"},
    };
    const Domaine &d = domaines[int(genre)];
    const QString attendu = QString::fromUtf8(d.attendu);
    // NaN fails every < and > comparison, so the range test alone would let it through for most
    // kinds.
    if (!std::isfinite(v))
        return QStringLiteral("« %1 » : la valeur n'est pas un nombre fini ; %2.").arg(champ, attendu);
    // A surface of 0 is out because its minimum is excluded, a discount of 0 is in, and a count of
    // 2.5 is out because it is not whole.
    const bool dehors = (d.miniExclu ? v <= d.mini : v < d.mini) || v > d.maxi || (d.entier && v != std::floor(v));
    if (!dehors)
        return {};
    // A value beyond all measure is quoted in powers of ten, not in its 309 digits.
    const QString valeur = std::abs(v) < 1e12
        ? TexteCourt(v)
        : QString::number(v, 'g', 6).replace(QLatin1Char('.'), SeparateurDecimal());
    return QStringLiteral("« %1 » : %2 est refusé ; %3.").arg(champ, valeur, attendu);
}

// A null avantMajuscules means the field keeps the text as typed. Otherwise the hint is added only
// when RefusTexteColonne accepts the typed text, so the capitals are what made it too long. For a
// width of 50, a typed name of 50 characters with one "ß" grows to 51 and gets the hint.
QString RefusTexte(const QString &texte, int largeur, const QString &champ, const QString &avantMajuscules)
{
    const QString refus = RefusTexteColonne(texte, largeur);
    if (refus.isEmpty())
        return {};
    QString message = QStringLiteral("« %1 » : %2").arg(champ, refus);
    if (!avantMajuscules.isNull() && RefusTexteColonne(avantMajuscules, largeur).isEmpty())
        message += QStringLiteral(" Le texte est enregistré en majuscules, qui l'allongent (« ß » devient « SS »).");
    return message;
}

} // namespace tavo::chiffrage
