#include "OutilPN.h"

#include "MoteurPortane.h"

#include "Formatage.h"
#include "Interface.h"
#include "Messages.h"
#include "ReglagesOutils.h"
#include "UConst.h"

#include <QCoreApplication>
#include <QDir>

namespace tavo::portane {

dalle::ParametresDalle ParametresPortanes()
{
    dalle::ParametresDalle p;
    p.famille = FamillePortane;
    p.porteeMaxi = PorteeMaxiPortane;
    p.messagePorteeMaxi = QStringLiteral("Pour des portées supérieures à 8.50 m consultez notre burau d'études");
    p.messagePorteeNulle = QStringLiteral("Entrez la portée du plancher (de 1.00 à 8.50 m)");
    p.messagePsi1 = QStringLiteral("Entrez le coefficient Psi 1 (voir la norme NF P 006-01)");
    p.messagePsi2 = QStringLiteral("Entrez le coefficient Psi 2 (voir la norme NF P 006-01");
    // No thickness list: the wide slabs are only offered with the 5 cm topping.
    p.epaisseurFixe = EpaisseurTablePortane;
    p.note = {QStringLiteral("Ce logiciel ne peut être utilisé que pour des charges "),
              QStringLiteral("uniformément réparties."), QString(),
              QStringLiteral("La flèche est calculée suivant l'article 109-2 du CPT "),
              QStringLiteral("Plancher Titre III")};
    p.prefixeType = QString();
    p.prefixeEpaisseur = QString();
    p.suffixeEpaisseur = QStringLiteral(" cm");
    p.imageSansTable = QStringLiteral("Images/PortaneST.png");
    p.imageAvecTable = QStringLiteral("Images/PortaneAT.png");
    return p;
}

// Start-up in Portane's own older key. Unlike the other tools, a failed write of
// the update level is reported like a failed write of the path; the window
// still opens.
void DemarrerPortane()
{
    UtiliserDispositionPortane(true);
    const QString executable = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
    if (!ValeurOutilsExiste(ValCheminPortane))
        EcrireCheminOutils(ValCheminPortane, executable);

    QString texte;
    LireValeurOutils(ValNiveauPortane, texte);
    int niveau = 0;
    if (!LireEntier(texte, niveau))
        MessageErreur(QStringLiteral("« %1 » n'est pas une valeur entière correcte (niveau de mise à jour « %2 »).")
                          .arg(texte, ValNiveauPortane));
    else if (niveau < NiveauMiseAJourPortane)
        // The update step does no work and always succeeds.
        EcrireCheminOutils(ValNiveauPortane, QString::number(NiveauMiseAJourPortane));

    DefinirFichierAide(QCoreApplication::applicationDirPath() + QLatin1Char('/') + FichierAide);
}

} // namespace tavo::portane
