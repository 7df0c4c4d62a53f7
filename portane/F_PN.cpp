/*
 * Main window of the Portane tool. The static Configuration fills the slab screen settings:
 * family, title, maximum span 8.50 m, fixed 5 cm thickness, texts and images. The constructor
 * passes these settings to TEcranDalle, then Demarrer runs the start-up. Demarrer switches the
 * settings to the Portane layout, saves the program path if none is saved, raises a stored update
 * level that is too low, and sets the help file.
 */
#include "F_PN.h"

#include "Formatage.h"
#include "Interface.h"
#include "Messages.h"
#include "ReglagesOutils.h"
#include "UConst.h"

#include <QCoreApplication>
#include <QDir>

// Static so that it can be called in the constructor's base initializer, before the object exists.
tavo::dalle::ConfigEcranDalle TFPN::Configuration()
{
    tavo::dalle::ConfigEcranDalle c;
    c.famille = UCalculDA::Famille::Portanes;
    c.titreFenetre = QStringLiteral("Prédimentionnement d'un Plancher en Portanes Version 2.00");
    c.ajouterVersion = false;
    c.porteeMaxi = 8.5;
    c.messagePorteeMaxi = QStringLiteral("Pour des portées supérieures à 8.50 m consultez notre burau d'études");
    c.messagePorteeNulle = QStringLiteral("Entrez la portée du plancher (de 1.00 à 8.50 m)");
    c.messagePsi1 = QStringLiteral("Entrez le coefficient Psi 1 (voir la norme NF P 006-01)");
    c.messagePsi2 = QStringLiteral("Entrez le coefficient Psi 2 (voir la norme NF P 006-01");
    c.sujetAide = 8;
    c.sujetHypotheses = 2;
    // With no thickness list, the thickness is always the fixed 5, shown with the " cm" suffix.
    c.listeEpaisseurs = false;
    c.epaisseurFixe = 5;
    c.note = {QStringLiteral("Ce logiciel ne peut être utilisé que pour des charges "),
              QStringLiteral("uniformément réparties."), QString(),
              QStringLiteral("La flèche est calculée suivant l'article 109-2 du CPT "),
              QStringLiteral("Plancher Titre III")};
    c.prefixeType = QString();
    c.prefixeEpaisseur = QString();
    c.suffixeEpaisseur = QStringLiteral(" cm");
    c.imageSansTable = QStringLiteral("Images/PortaneST.png");
    c.imageAvecTable = QStringLiteral("Images/PortaneAT.png");
    return c;
}

TFPN::TFPN(QWidget *parent)
    : TEcranDalle(Configuration(), parent)
{
    setObjectName(QStringLiteral("FPN"));
    // Runs after the base screen is built, so the configuration is already in place.
    Demarrer();
}

// Start-up in Portane's own older key. Unlike the other tools, a failed write of
// the update level is reported like a failed write of the path; the window
// still opens.
void TFPN::Demarrer()
{
    // Selected before any setting below is read or written.
    tavo::UtiliserDispositionPortane(true);
    const QString executable = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
    // A path that is already saved is kept; it is written only when the value is missing.
    if (!tavo::ValeurOutilsExiste(tavo::ValCheminPortane))
        tavo::EcrireCheminOutils(tavo::ValCheminPortane, executable);

    QString texte;
    tavo::LireValeurOutils(tavo::ValNiveauPortane, texte);
    int niveau = 0;
    // A stored text that is not an integer is reported and left as it is; a valid level below
    // NiveauMiseAJourPortane is replaced by NiveauMiseAJourPortane.
    if (!tavo::LireEntier(texte, niveau))
        tavo::MessageErreur(QStringLiteral("« %1 » n'est pas une valeur entière correcte (niveau de mise à jour « %2 »).")
                                .arg(texte, tavo::ValNiveauPortane));
    else if (niveau < tavo::NiveauMiseAJourPortane)
        // The update step does no work and always succeeds.
        tavo::EcrireCheminOutils(tavo::ValNiveauPortane, QString::number(tavo::NiveauMiseAJourPortane));

    // The help file is looked for in the program's own folder.
    tavo::DefinirFichierAide(QCoreApplication::applicationDirPath() + QLatin1Char('/') + tavo::FichierAide);
}
