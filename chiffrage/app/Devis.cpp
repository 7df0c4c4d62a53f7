#include "Devis.h"

namespace tavo::chiffrage {

QString TableFamille(Famille f)
{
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
    return l == Lineaire::Poutre ? poutre : prelinteau;
}

} // namespace tavo::chiffrage
