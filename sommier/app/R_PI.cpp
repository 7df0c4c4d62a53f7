/*
 * Lays out the single printed sheet of a beam pre-sizing study on a PageEtat. Each value on it is
 * read from the EtudePI when the page is filled. Remplir empties the page, then adds named items
 * at fixed page coordinates: logo and title, a layered drawing of the beam, the load blocks, the
 * chosen beam, propping and hat steel, then the notes and the design-office footer. Items that
 * depend on a floor or on an element being present are still added, but their visible flag is
 * switched off. Apercu and EcrirePdf both call Remplir before handing the page on.
 */
#include "R_PI.h"

#include "DessinPoutre.h"
#include "EtudePI.h"

#include "Installation.h"
#include "UCalculPI.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

using tavo::PoliceArial;
using tavo::sommier::ElementPI;
using tavo::sommier::PeintrePoutre;
using namespace tavo::sommier;

namespace {

// Looks first beside the executable, then in the folder named by TAVO_BIN_DIR. If both give a null
// image, Remplir prints no logo.
QImage logo()
{
    QImage image(QCoreApplication::applicationDirPath() + QStringLiteral("/Images/Logo.png"));
    if (image.isNull())
        image = QImage(qEnvironmentVariable("TAVO_BIN_DIR") + QStringLiteral("/Images/Logo.png"));
    return image;
}

// Lead of the floor description, by floor kind.
QString debutDescription(int type)
{
    // Gives the opening words to which Remplir appends the floor thickness and "cm d'épaisseur".
    // Any other kind, SansPlancher included, gets an empty string.
    switch (type) {
    case HourdisBeton:
        return QStringLiteral("hourdis béton de");
    case HourdisPolystyrene:
        return QStringLiteral("hourdis poystyrène de");
    case DallePleine:
        return QStringLiteral("Dalle pleine béton de ");
    case AlveoleeSansTable:
        return QStringLiteral("Dalle alvéolée sans table de ");
    case AlveoleeAvecTable:
        return QStringLiteral("Dalle alvéolée avec table (5 cm) de ");
    default:
        return QString();
    }
}

} // namespace

TFEditionPI::TFEditionPI(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("FEditionPI"));
}

QString TFEditionPI::Titre()
{
    return QStringLiteral("Prédimensionnement d'une Poutre industrielle");
}

void TFEditionPI::Remplir(const EtudePI &f)
{
    tavo::PageEtat &p = m_page;
    // Emptied first so each call starts from a blank page instead of adding to the previous fill.
    p.vider();
    // Usable width between the margins. Every centred text and the rule near the foot span it.
    const double largeur = p.taillePage().width() - p.marges().left() - p.marges().right();
    const int type = f.typePlancher();
    const bool avecPlancher = type != SansPlancher;

    const QImage image = logo();
    if (!image.isNull())
        p.image(QStringLiteral("ILogo"), QRectF(0, 0, 40, 40.0 * image.height() / image.width()), image);
    p.texteDans(QStringLiteral("LTitre"), QRectF(0, 18, largeur, 10), Titre(), PoliceArial(16, true, true),
                Qt::AlignHCenter | Qt::AlignTop);

    // --- The drawing: the beam, then each element present with its block -----
    const QRectF cadreDessin(47, 34, 96, 48);
    // The base layer is the beam alone, with no element and no contours. Each element is then
    // painted as its own layer on the same frame, so it can be hidden on its own.
    p.dessin(QStringLiteral("IPoutre"), cadreDessin, [](QPainter &peintre, const QRectF &r) {
        PeintrePoutre::Options o;
        o.contours = false;
        PeintrePoutre::peindre(peintre, r, {false, false, false}, o);
    });
    const QFont police = PoliceArial(8);
    const QFont policeTitre = PoliceArial(8, true);
    // For one element: draws the beam carrying only that element, prints the first entry of lignes
    // as a bold title at the block's top-left, and prints the rest as a block 4 lower. All three
    // items are added even when the element is absent; they are only hidden. lignes must hold at
    // least one entry, because first() is read unconditionally.
    auto element = [&](ElementPI e, const QString &nom, const QRectF &cadreBloc, const QStringList &lignes) {
        const bool present = f.present(e);
        tavo::sommier::PresenceElements seul{false, false, false};
        // The element's enum value is used directly as the index into the three-entry presence
        // set.
        seul[static_cast<int>(e)] = true;
        // Each reference is used at once: the page's list may move as it grows.
        p.dessin(QStringLiteral("I") + nom, cadreDessin,
                 [seul](QPainter &peintre, const QRectF &r) {
                     PeintrePoutre::Options o;
                     o.contours = false;
                     o.section = false;
                     PeintrePoutre::peindre(peintre, r, seul, o);
                 })
            .visible
            = present;
        p.texte(QStringLiteral("LTitre") + nom, cadreBloc.left(), cadreBloc.top(), lignes.first(), policeTitre).visible
            = present;
        p.bloc(QStringLiteral("M") + nom, cadreBloc.adjusted(0, 4, 0, 0), lignes.mid(1), police).visible = present;
    };
    // Builds a floor block: its title, then span, self-weight, permanent and imposed loads. The
    // Champ arguments choose the left (…1) or right (…2) set of fields.
    auto lignesPlancher
        = [&f](const QString &titre, EtudePI::Champ L, EtudePI::Champ PP, EtudePI::Champ G, EtudePI::Champ Q) {
              return QStringList{
                  titre,
                  QStringLiteral("Portée: ") + f.texte(L) + QStringLiteral(" m"),
                  QStringLiteral("Poids propre: ") + f.texte(PP) + QStringLiteral("daN/m²"),
                  QStringLiteral("Ch. permanentes: ") + f.texte(G) + QStringLiteral("daN/m²"),
                  QStringLiteral("Ch. exploitation: ") + f.texte(Q) + QStringLiteral("daN/m²"),
              };
          };
    // The left floor block sits at x 0 and the right one at x 146, on either side of the drawing
    // frame, which runs from 47 to 143. The linear-load block sits above the frame at y 33.
    element(
        ElementPI::PlancherGauche, QStringLiteral("PlancherGauche"), QRectF(0, 58, 46, 20),
        lignesPlancher(NomElement(ElementPI::PlancherGauche), EtudePI::EL1, EtudePI::EPP1, EtudePI::EG1, EtudePI::EQ1));
    element(
        ElementPI::PlancherDroite, QStringLiteral("PlancherDroite"), QRectF(146, 58, 44, 20),
        lignesPlancher(NomElement(ElementPI::PlancherDroite), EtudePI::EL2, EtudePI::EPP2, EtudePI::EG2, EtudePI::EQ2));
    element(ElementPI::ChargeLineaire, QStringLiteral("ChargeLineaire"), QRectF(104, 33, 44, 12),
            QStringList{QStringLiteral("Charges linéaires"),
                        QStringLiteral("Ch. permanentes: ") + f.texte(EtudePI::EG3) + QStringLiteral("daN/ml"),
                        QStringLiteral("Ch. exploitation: ") + f.texte(EtudePI::EQ3) + QStringLiteral("daN/ml")});

    // --- The case and the beam ------------------------------------------------
    const QFont normale = PoliceArial(11);
    const QFont grasse = PoliceArial(11, true);
    const double xLibelle = 22, xValeur = 104, xUnite = 106;
    // Label left-aligned at 22, value right-aligned so it ends at 104, unit starting at 106.
    // Values of any length therefore keep their units lined up.
    auto ligne
        = [&](const QString &nom, double y, const QString &libelle, const QString &valeur, const QString &unite) {
              p.texte(QStringLiteral("Lib") + nom, xLibelle, y, libelle, normale);
              p.texte(QStringLiteral("L") + nom, xValeur, y, valeur, grasse, Qt::AlignRight);
              p.texte(QStringLiteral("Unite") + nom, xUnite, y, unite, normale);
          };
    ligne(QStringLiteral("Portee"), 92, QStringLiteral("Portées entre appuis :"), f.texte(EtudePI::EPortee),
          QStringLiteral("m"));
    ligne(QStringLiteral("Gtotal"), 99, EtudePI::TexteChargesPermanentes(), f.texteGtotal(),
          EtudePI::UniteChargeLineaire());
    ligne(QStringLiteral("Qtotal"), 106, EtudePI::TexteChargesExploitation(), f.texteQtotal(),
          EtudePI::UniteChargeLineaire());

    // Imposed dimension, only when one is imposed.
    QString impose;
    // Built from the study's width or drop, e.g. "25cm de largeur". With no imposed dimension it
    // stays empty, and both items at y 114 are hidden.
    if (f.dimension() == DimensionImposee::Largeur)
        impose = f.largeur() + QStringLiteral("cm de largeur");
    else if (f.dimension() == DimensionImposee::Retombee)
        impose = f.retombee() + QStringLiteral("cm de retombée");
    p.texte(QStringLiteral("LibDimension"), xLibelle, 114, EtudePI::TexteDimensionImposee(), normale).visible
        = !impose.isEmpty();
    p.texte(QStringLiteral("LDimension"), xValeur - 30, 114, impose, grasse).visible = !impose.isEmpty();

    p.texte(QStringLiteral("LibPoutre"), xLibelle, 122, QStringLiteral("Poutre type :"), normale);
    // The catalogue designation of the beam found, in larger bold type.
    p.texte(QStringLiteral("LPoutre"), xValeur - 30, 122, f.designation(), PoliceArial(12, true));

    const QFont centre = PoliceArial(11, true);
    const QString association
        = avecPlancher ? QStringLiteral(" associée à un plancher ") : QStringLiteral(" sans plancher associé ");
    // Without a floor, a single space takes the place of the description on the second centred
    // line.
    const QString description = avecPlancher
        ? debutDescription(type) + f.texte(EtudePI::EEpPlancher) + QStringLiteral("cm d'épaisseur")
        : QStringLiteral(" ");
    p.texteDans(QStringLiteral("LAssociation"), QRectF(0, 131, largeur, 6), association, centre,
                Qt::AlignHCenter | Qt::AlignTop);
    p.texteDans(QStringLiteral("LPlancher"), QRectF(0, 137, largeur, 6), description, centre,
                Qt::AlignHCenter | Qt::AlignTop);

    // Propping, printed only with an associated floor.
    p.texteDans(QStringLiteral("LEtaiPoutre"), QRectF(0, 147, largeur, 6), f.etaiementPoutre(), centre,
                Qt::AlignHCenter | Qt::AlignTop)
        .visible
        = avecPlancher;
    p.texteDans(QStringLiteral("LEtaiPlancher"), QRectF(0, 153, largeur, 6), f.etaiementPlancher(), centre,
                Qt::AlignHCenter | Qt::AlignTop)
        .visible
        = avecPlancher;

    // Hat steel: blank values without an associated floor.
    p.texte(QStringLiteral("LibChapeaux"), xLibelle - 10, 163, QStringLiteral("Aciers de chapeaux :"),
            PoliceArial(11, true, false, true));
    p.texte(QStringLiteral("LibChapeauRive"), xLibelle, 170, QStringLiteral("Chapeaux de rives :"), normale);
    // Without a floor, the value items get empty text, so the labels still print with nothing
    // beside them.
    p.texte(QStringLiteral("LChapeauRive"), xValeur - 30, 170, avecPlancher ? f.texteAcierRive() : QString(), grasse);
    p.texte(QStringLiteral("LibChapeauContinuite"), xLibelle, 177, QStringLiteral("Chapeaux de continuité :"), normale);
    p.texte(QStringLiteral("LChapeauContinuite"), xValeur - 30, 177,
            avecPlancher ? f.texteAcierContinuite() : QString(), grasse);

    // --- Notes and reservations ---------------------------------------------------
    p.texteDans(
        QStringLiteral("LOptimisation"), QRectF(0, 190, largeur, 6),
        QStringLiteral("Ce prédimentionnement peut, dans certain cas, être optimisé par notre bureau d'études."),
        PoliceArial(10, true), Qt::AlignHCenter | Qt::AlignTop);
    const QStringList reserves{
        QStringLiteral(
            "Ce logiciel ne peut être utilisé que pour des charges uniformément réparties. La limitation de la flèche est calculée "),
        QStringLiteral("Suivant l'article 109-2 du CPT plancher Titre III."),
        QString(),
        QStringLiteral(
            "Les résultats obtenus à l'aide de ce logiciel de PREDIMENSIONNEMENT sont donnés à titre purement indicatif et"),
        QStringLiteral("doivent être confirmés par notre bureau d'études."),
    };
    // One block for both paragraphs; the empty entry gives the blank line between them.
    p.bloc(QStringLiteral("MReserves"), QRectF(0, 200, largeur, 24), reserves, PoliceArial(8));

    const QFont petite = PoliceArial(6.5);
    // The two small notices share the line at y 252: the first spans 0 to 112, the second runs
    // from 118 to the right margin.
    p.texteDans(
        QStringLiteral("LNonContractuel"), QRectF(0, 252, 112, 8),
        QStringLiteral("Ce document n'est pas contractuel et ne remplace en aucun cas les documents "
                       "règlementaires officiels, notices techniques et plans de préconisation de pose de la TAVO. "),
        petite);
    p.texteDans(
        QStringLiteral("LModification"), QRectF(118, 252, largeur - 118, 8),
        QStringLiteral(
            "La TAVO se réserve le droit de modifier sans préavis les caractéristiques techniques de ses produits"),
        petite);

    // A rule 0.5 high at y 262 across the full width, between the notes and the footer.
    p.trait(QStringLiteral("TRegle"), 0, 262, largeur, 0.5);

    // --- Footer: the design office ----------------------------------------------
    const tavo::CoordonneesInstallation c = tavo::Coordonnees();
    const QFont pied = PoliceArial(8);
    const QFont piedGras = PoliceArial(8, true);
    const QString bureau = QStringLiteral("Bureau d'études TAVO");
    p.texte(QStringLiteral("LBureau"), 0, 264.5, bureau, piedGras);
    // The address starts 4 after the measured width of the bold office name, so it follows the
    // name whatever width the font gives it.
    p.texte(QStringLiteral("LAdresse"), tavo::PageEtat::largeurTexte(bureau, piedGras) + 4, 264.5, c.adresse, pied);
    // Each triple gives the item name, a lead text and the value from the installation's
    // coordinates. The web site entry has no lead.
    p.textesALaSuite(0, 269.5,
                     {{QStringLiteral("Tel"), QStringLiteral("Tél : "), c.telephone},
                      {QStringLiteral("Fax"), QStringLiteral("Fax : "), c.fax},
                      {QStringLiteral("Site"), QString(), c.siteInternet},
                      {QStringLiteral("Mel"), QStringLiteral("Mel : "), c.mailCommercial}},
                     pied, piedGras, 7);
}

void TFEditionPI::Apercu(const EtudePI &etude, QWidget *parent)
{
    // Filling on every call makes the preview show the study as it stands now, not as it was at an
    // earlier print.
    Remplir(etude);
    tavo::OuvrirApercu(m_page, Titre(), parent);
}

bool TFEditionPI::EcrirePdf(const EtudePI &etude, const QString &fichier, QString *erreur)
{
    // Same order for the PDF: fill, then write. The result and any error text come from
    // PageEtat::ecrirePdf.
    Remplir(etude);
    return m_page.ecrirePdf(fichier, Titre(), erreur);
}
