/*
 * Lays out the printed sheet of a study on the page m_page, then shows a preview of it or writes
 * it as a PDF. Remplir empties the page and places, at fixed positions from the top, the logo and
 * title, the inputs with the thickness found, the floor drawing, the proposed assembly, the notes
 * and disclaimers, and the design office's contact lines. Apercu and EcrirePdf both call Remplir
 * first, so each output reflects the study passed at that moment.
 */
#include "R_PRED.h"

#include "EtudePred.h"
#include "OutilPred.h"
#include "TextesPred.h"

#include "Formatage.h"
#include "Installation.h"

#include <QImage>

using namespace tavo::predalle;

namespace {

const QString TitreEtat = QStringLiteral("Prédimensionnement de Prédalle");
// Ten spaces indent the result lines inside the assembly block.
const QString Indentation = QStringLiteral("          ");

// A missing file gives a null QImage, which is passed on to the page as is.
QImage image(const QString &nom)
{
    return QImage(TextesPred::CheminImage(nom));
}

} // namespace

TFEditionPred::TFEditionPred(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("FEditionPred"));
}

QString TFEditionPred::Titre()
{
    return QStringLiteral("Edition du Predimentionnement");
}

void TFEditionPred::Remplir(const EtudePred &etude)
{
    using tavo::PoliceArial;
    tavo::PageEtat &p = m_page;
    // Emptied first, so printing a second time does not stack the new items over the old ones.
    p.vider();
    // Usable width between the side margins; the title, blocks and the centred drawing are laid
    // out across it.
    const double largeur = p.taillePage().width() - p.marges().left() - p.marges().right();

    // The logo is 45 wide and its height keeps the 116 by 390 proportion: 45 × 116 / 390 is about
    // 13.4.
    p.image(QStringLiteral("ILogo"), QRectF(0, 0, 45, 45.0 * 116.0 / 390.0), image(TextesPred::ImageLogo));
    p.texteDans(QStringLiteral("LTitre"), QRectF(0, 22, largeur, 10), TitreEtat, PoliceArial(18, true, true),
                Qt::AlignHCenter | Qt::AlignTop);

    // The inputs as the user sees them on the screen, then the thickness found.
    const QFont normale = PoliceArial(11);
    const QFont grasse = PoliceArial(11, true);
    // Label, value and unit columns; y starts at 40 and grows by 7, so the six lines sit at 40 to
    // 75.
    const double xLibelle = 12, xValeur = 78, xUnite = 108;
    double y = 40;
    auto ligne = [&](const QString &nom, const QString &libelle, const QString &valeur, const QString &unite) {
        p.texte(QStringLiteral("Lib") + nom, xLibelle, y, libelle, normale);
        p.texte(QStringLiteral("L") + nom, xValeur, y, valeur, grasse);
        if (!unite.isEmpty())
            p.texte(QStringLiteral("Unite") + nom, xUnite, y, unite, normale);
        y += 7;
    };
    // The inputs are printed as the study's texts, as they appear in the edits, not as numbers.
    ligne(QStringLiteral("Portee"), QStringLiteral("Portées entre appuis :"), etude.portee(), QStringLiteral("m"));
    ligne(QStringLiteral("Charge"), QStringLiteral("Surcharges permanentes :"), etude.charge(),
          QStringLiteral("daN/m2"));
    ligne(QStringLiteral("Surcharge"), QStringLiteral("Surcharges libres :"), etude.surcharge(),
          QStringLiteral("daN/m2"));
    ligne(QStringLiteral("EpaisseurSouhaitee"), QStringLiteral("Epaisseur souhaitée :"), etude.epaisseur(),
          QStringLiteral("cm"));
    ligne(QStringLiteral("EpaisseurCalculee"), QStringLiteral("Epaisseur calculée :"),
          tavo::TexteCourt(etude.valeurs().h), QStringLiteral("cm"));
    ligne(QStringLiteral("Continuite"), TextesPred::LibelleContinuite,
          TextesPred::TexteContinuite(etude.valeurs().Continuite), QString());

    const QFont rubrique = PoliceArial(12, true, false, true);
    p.texte(QStringLiteral("LSchema"), 0, 88, QStringLiteral("Schéma type :"), rubrique);
    // The drawing is 150 wide and 150 × 300 / 660, about 68.2, high; placed at y 96 it ends near
    // 164, before the heading at 171.
    const QSizeF tailleDessin(150, 150.0 * 300.0 / 660.0);
    p.image(QStringLiteral("IPlancher"), QRectF(QPointF((largeur - tailleDessin.width()) / 2, 96), tailleDessin),
            image(TextesPred::ImagePlancher));

    p.texte(QStringLiteral("LMontage"), 0, 171, QStringLiteral("Montage proposé :"), rubrique);
    // The first empty string leaves a blank line under the heading.
    const QStringList montage{
        QString(),
        Indentation + etude.texteEpaisseur() + QStringLiteral("  ") + etude.texteEpaisseurTotale(),
        Indentation + etude.textePoids(),
        Indentation + etude.texteFiles(),
        QStringLiteral(
            "          Ce plancher devra obligatoirement faire l'objet d'une étude de la part du bureau d'etudes"),
        QStringLiteral("de la TAVO qui fournira, à la commande, un plan de préconisation de pose et d'étaiement."),
    };
    p.bloc(QStringLiteral("MResultat"), QRectF(0, 177, largeur, 30), montage, PoliceArial(10, true));

    p.texte(QStringLiteral("LCommentaire"), 0, 210,
            QStringLiteral("Ce prédimentionnement peut, dans certain cas être optimisé par notre bureau d'études."),
            PoliceArial(10, true));

    const QStringList note{
        QStringLiteral(
            "Ce logiciel ne peut être utilisé que pour des charges uniformément réparties. La limitation de la flèche est calculée pour"),
        QStringLiteral("des ouvrages supportés de type fragiles."),
        QStringLiteral("Les continuités sont calculées par la méthode forfaitaire avec les hypothèses suivantes : "),
        QStringLiteral("  - Moments sur appuis égal à 50 % du moment isostatique en travée"),
        QStringLiteral("  - Rapport des portées de part et d'autre de l'appuis compris entre 0.80 et 1.25"),
        QStringLiteral("  - Epaisseurs des planchers identiques de part et d'autre de l'appuis"),
        QStringLiteral(
            "  - Surcharge libre inférieure à deux fois le total des surcharges permanentes et du poids propre"),
        QStringLiteral(
            "Les résultats obtenus à l'aide de ce logiciel de PREDIMENSIONNEMENT sont donnés à titre purement indicatif et"),
        QStringLiteral("doivent être confirmés par notre bureau d'études."),
    };
    p.bloc(QStringLiteral("MNote"), QRectF(0, 218, largeur, 34), note, PoliceArial(8));

    const QFont petite = PoliceArial(6.5);
    // Two small disclaimers share the line at y 254: the first 112 wide, the second from 118 to
    // the right edge, with a gap of 6.
    p.texteDans(
        QStringLiteral("LNonContractuel"), QRectF(0, 254, 112, 8),
        QStringLiteral("Ce document n'est pas contractuel et ne remplace en aucun cas les documents "
                       "règlementaires officiels, notices techniques et plans de préconisation de pose de la TAVO. "),
        petite);
    p.texteDans(
        QStringLiteral("LModification"), QRectF(118, 254, largeur - 118, 8),
        QStringLiteral(
            "La TAVO se réserve le droit de modifier sans préavis les caractéristiques techniques de ses produits"),
        petite);

    // 2-point rule above the design office's address.
    p.trait(QStringLiteral("TRegle"), 0, 263, largeur, 2.0 * 25.4 / 72.0);

    const tavo::CoordonneesInstallation c = tavo::Coordonnees();
    const QFont pied = PoliceArial(8);
    const QFont piedGras = PoliceArial(8, true);
    p.texte(QStringLiteral("LBureau"), 0, 265.5, c.bureauEtudes, piedGras);
    // The address starts 4 after the width of the bold office name, so the two read as one line.
    p.texte(QStringLiteral("LAdresse"), tavo::PageEtat::largeurTexte(c.bureauEtudes, piedGras) + 4, 265.5, c.adresse,
            pied);
    p.textesALaSuite(0, 270,
                     {{QStringLiteral("Tel"), QStringLiteral("Tél : "), c.telephone},
                      {QStringLiteral("Fax"), QStringLiteral("Fax : "), c.fax},
                      {QStringLiteral("Mel"), QStringLiteral("Mel : "),
                       c.mailCommercial + QStringLiteral("  -  ") + c.mailBureauEtudes}},
                     pied, piedGras, 8);
}

// Filled again at each preview, so the sheet shows the study as passed now.
void TFEditionPred::Apercu(const EtudePred &etude, QWidget *parent)
{
    Remplir(etude);
    tavo::OuvrirApercu(m_page, Titre(), parent);
}

// Returns what the page's PDF writing returns, with its reason left in erreur.
bool TFEditionPred::EcrirePdf(const EtudePred &etude, const QString &fichier, QString *erreur)
{
    Remplir(etude);
    return m_page.ecrirePdf(fichier, Titre(), erreur);
}
