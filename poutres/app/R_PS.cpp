#include "R_PS.h"

#include "DessinMaison.h"
#include "EtudePS.h"

#include "Formatage.h"
#include "Installation.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>

using namespace tavo::poutres;

namespace {

const QString TitreEtat = QStringLiteral("Prédimensionnement d'une Poutre de Stock");

// Where the house is drawn on the page (mm), in the proportions of its plan.
const QRectF CadreDessin(0, 30, 190, 190.0 * 460.0 / 640.0);

// Maps an element's text frame from the house's own coordinates onto the page, through the
// transformation PeintreMaison gives for CadreDessin, so each block stays beside its picture
// wherever the frame is placed.
QRectF cadreBloc(ElementMaison e)
{
    return PeintreMaison::transformation(CadreDessin).mapRect(PeintreMaison::cadreTexte(e));
}

// Each entry must sit at the index of the ElementMaison it names, because the loop in Remplir
// casts the index to the element and uses the same index to name its picture.
const char *NomsElements[NbElementsMaison]
    = {"Plancher1", "Plancher2", "Mur1", "Plancher3", "Plancher4", "Mur2", "Couverture5", "Couverture6"};

// Height of a line of text in a font, in mm (measured at 720 dpi, as the page measures widths).
double interligneMm(const QFont &police)
{
    // The 1×1 image only serves as a paint device carrying a 720 dpi resolution. Line spacing
    // comes back in device pixels at that resolution, so dividing by 720 gives inches and
    // multiplying by 25.4 gives mm: for example, 72 px gives 0.1 in, which is 2.54 mm.
    QImage mesure(1, 1, QImage::Format_ARGB32);
    // 720 dots per inch divided by 0.0254 m per inch gives about 28346 dots per metre.
    mesure.setDotsPerMeterX(int(720 / 0.0254));
    mesure.setDotsPerMeterY(int(720 / 0.0254));
    return QFontMetricsF(police, &mesure).lineSpacing() / 720.0 * 25.4;
}

// Returns an empty string for PlancherAucun or any other value, so the floor line prints blank;
// its 7 mm row is still reserved in Remplir.
QString phrasePlancher(int type)
{
    switch (type) {
    case PlancherBeton12_4:
        return QStringLiteral("associée à un plancher 12+4 Hourdis béton ");
    case PlancherBeton16_4:
        return QStringLiteral("associée à un plancher 16+4 Hourdis béton ");
    case PlancherPolyst12_5:
        return QStringLiteral("associée à un plancher 12+5 Hourdis polystyrène");
    case PlancherPolyst15_5:
        return QStringLiteral("associée à un plancher 15+5 Hourdis polystyrène");
    default:
        return QString();
    }
}

} // namespace

TFEditionPS::TFEditionPS(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("FEditionPS"));
}

QString TFEditionPS::Titre()
{
    return QStringLiteral("Edition du Predimentionnement de Poutre de Stock");
}

void TFEditionPS::Remplir(const EtudePS &etude)
{
    using tavo::PoliceArial;
    tavo::PageEtat &p = m_page;
    // Clears the previous filling so repeated calls do not pile up items with the same names.
    p.vider();
    const double largeur = p.taillePage().width() - p.marges().left() - p.marges().right();

    // 1. The propping lines start empty.
    QString etaiementPoutre, etaiementPlancher1, etaiementPlancher2;

    // The logo is read from Images/Logo.png beside the executable. When it cannot be read it is
    // simply left out; otherwise it is 45 mm wide, with its height kept in the image's
    // proportions.
    const QImage logo(QCoreApplication::applicationDirPath() + QStringLiteral("/Images/Logo.png"));
    if (!logo.isNull())
        p.image(QStringLiteral("ILogo"), QRectF(0, 0, 45, 45.0 * logo.height() / logo.width()), logo);
    p.texteDans(QStringLiteral("LTitre"), QRectF(0, 16, largeur, 10), TitreEtat, PoliceArial(18, true, true),
                Qt::AlignHCenter | Qt::AlignTop);

    // The drawing: the house's frame, then each element shown on the screen
    // with its picture and its data.
    p.dessin(QStringLiteral("IMaison"), CadreDessin,
             [](QPainter &painter, const QRectF &r) { PeintreMaison::peindreCadre(painter, r, false); });
    const bool murUnique = etude.murUnique();
    // Every element gets its picture item, and the study decides whether that picture shows.
    for (int i = 0; i < NbElementsMaison; ++i) {
        const auto e = static_cast<ElementMaison>(i);
        auto &image
            = p.dessin(QStringLiteral("I") + QLatin1String(NomsElements[i]), CadreDessin,
                       [e](QPainter &painter, const QRectF &r) { PeintreMaison::peindreElement(painter, r, e); });
        image.visible = etude.imageVisible(int(e));
    }

    const QFont police = PoliceArial(7.5);
    const QFont titre = PoliceArial(7.5, true, false, true);
    const double interligne = interligneMm(police);
    // `lignes` is taken by value because takeFirst removes the title from it. The callers always
    // put the title first, and the data lines start one line spacing below the title's top.
    auto bloc = [&](ElementMaison e, const QString &nom, QStringList lignes, bool visible) {
        // The title of the block, underlined, over its data lines.
        const QRectF r = cadreBloc(e);
        p.texte(QStringLiteral("T") + nom, r.left(), r.top(), lignes.takeFirst(), titre).visible = visible;
        p.bloc(QStringLiteral("M") + nom, r.adjusted(0, interligne, 0, 0), lignes, police).visible = visible;
    };
    // `i` is the index of the floor or roof slope in the study's data, from 0 to 5 in take-down
    // order. The block is visible exactly when its picture is.
    auto blocPlancher = [&](ElementMaison e, const QString &nom, const QString &titreBloc, int i) {
        bloc(e, nom,
             {titreBloc, QStringLiteral("Portée: ") + etude.texte(EtudePS::DPortee, i) + QStringLiteral(" m"),
              QStringLiteral("Poids propre: ") + etude.texte(EtudePS::DPoidsPropre, i) + QStringLiteral("daN/m²"),
              QStringLiteral("Ch. permanentes: ") + etude.texte(EtudePS::DCharge, i) + QStringLiteral("daN/m²"),
              QStringLiteral("Ch. exploitation: ") + etude.texte(EtudePS::DSurcharge, i) + QStringLiteral("daN/m²")},
             etude.imageVisible(int(e)));
    };
    // The visibility is passed in because, for walls, it also depends on whether the study uses a
    // single wall.
    auto blocMur = [&](ElementMaison e, const QString &nom, const QString &titreBloc, int i, bool visible) {
        bloc(e, nom, {titreBloc, QStringLiteral("Hauteur: ") + etude.hauteur(i) + QStringLiteral(" m")}, visible);
    };
    blocPlancher(ElementMaison::Plancher1, QStringLiteral("Plancher1"), QStringLiteral("Plancher n°1"), 0);
    blocPlancher(ElementMaison::Plancher2, QStringLiteral("Plancher2"), QStringLiteral("Plancher n°2"), 1);
    // With a single wall, the blocks for walls 1 and 2 stay hidden even when their pictures show;
    // the block named "Mur" takes their place.
    blocMur(ElementMaison::MurBas, QStringLiteral("Mur1"), QStringLiteral("Mur n°1"), 0,
            !murUnique && etude.imageVisible(int(ElementMaison::MurBas)));
    blocPlancher(ElementMaison::Plancher3, QStringLiteral("Plancher3"), QStringLiteral("Plancher n°3"), 2);
    blocPlancher(ElementMaison::Plancher4, QStringLiteral("Plancher4"), QStringLiteral("Plancher n°4"), 3);
    blocMur(ElementMaison::MurHaut, QStringLiteral("Mur2"), QStringLiteral("Mur n°2"), 1,
            !murUnique && etude.imageVisible(int(ElementMaison::MurHaut)));
    blocPlancher(ElementMaison::Couverture5, QStringLiteral("Couverture5"), QStringLiteral("Couvertue n°5"), 4);
    blocPlancher(ElementMaison::Couverture6, QStringLiteral("Couverture6"), QStringLiteral("Couvertue n°6"), 5);
    // The single wall: both wall pictures, and one block in the place of the upper one.
    blocMur(ElementMaison::MurHaut, QStringLiteral("Mur"), QStringLiteral("Mur"), 2, murUnique);

    // 2. Span and loads, as the screen shows them.
    const QFont normale = PoliceArial(11);
    const QFont grasse = PoliceArial(11, true);
    // The label column starts at 30 mm. Values are right-aligned on 110 mm, and units start 3 mm
    // further on, at 113 mm.
    const double xLibelle = 30, xValeur = 110, xUnite = 113;
    // The cursor starts 4 mm under the drawing: 30 + 190 × 460 / 640 = 166.5625, so y begins at
    // 170.5625 mm.
    double y = CadreDessin.bottom() + 4;
    // Each row advances the cursor by 6 mm. The value is trimmed so that blanks around the
    // formatted text do not shift the right alignment.
    auto ligne = [&](const QString &nom, const QString &libelle, const QString &valeur, const QString &unite) {
        p.texte(QStringLiteral("Lib") + nom, xLibelle, y, libelle, normale);
        p.texte(QStringLiteral("L") + nom, xValeur, y, valeur.trimmed(), grasse, Qt::AlignRight);
        p.texte(QStringLiteral("Unite") + nom, xUnite, y, unite, normale);
        y += 6;
    };
    ligne(QStringLiteral("Portee"), QStringLiteral("Portées entre appuis :"), etude.porteePoutre(),
          QStringLiteral("m"));
    ligne(QStringLiteral("Gtotal"), EtudePS::TexteChargesPermanentes(), etude.texteGtotal(),
          EtudePS::UniteChargeLineaire());
    ligne(QStringLiteral("Qtotal"), EtudePS::TexteChargesExploitation(), etude.texteQtotal(),
          EtudePS::UniteChargeLineaire());

    // 3. The beam.
    const TypePoutre poutre = etude.poutre();
    // Any beam other than the twin 7.5×15 prints as "20x20 SS", including when no beam is chosen.
    const QString nomPoutre
        = poutre == TypePoutre::PR7515Jumelees ? QStringLiteral("7,5x15 SS jumelées") : QStringLiteral("20x20 SS");
    y += 1;
    p.texte(QStringLiteral("LibPoutre"), xLibelle, y, QStringLiteral("Poutre type :"), normale);
    // The beam name is placed 40 mm left of the value column, at 70 mm, in a larger bold font.
    p.texte(QStringLiteral("LPoutre"), xValeur - 40, y, nomPoutre, PoliceArial(12, true));
    y += 7;

    // 6.–8. Propping of the floor and of the beam, the floor sentence.
    const int plancher = etude.plancher();
    // The list must hold at least three entries: the beam propping, then the two floor propping
    // lines.
    const QStringList etaiement = etude.etaiement();
    etaiementPoutre = etaiement[0];
    etaiementPlancher1 = etaiement[1];
    etaiementPlancher2 = etaiement[2];

    // The floor sentence gets a 6 mm row and each propping line a 5 mm row, all centred across the
    // printable width.
    p.texteDans(QStringLiteral("LPlancher"), QRectF(0, y, largeur, 6), phrasePlancher(plancher), PoliceArial(11, true),
                Qt::AlignHCenter | Qt::AlignTop);
    y += 7;
    const QFont etai = PoliceArial(10, true);
    p.texteDans(QStringLiteral("LEtaiementPoutre"), QRectF(0, y, largeur, 5), etaiementPoutre, etai,
                Qt::AlignHCenter | Qt::AlignTop);
    y += 5;
    p.texteDans(QStringLiteral("LEtaiementPlancher1"), QRectF(0, y, largeur, 5), etaiementPlancher1, etai,
                Qt::AlignHCenter | Qt::AlignTop);
    y += 5;
    p.texteDans(QStringLiteral("LEtaiementPlancher2"), QRectF(0, y, largeur, 5), etaiementPlancher2, etai,
                Qt::AlignHCenter | Qt::AlignTop);
    y += 8;

    // Notes and reservations.
    p.texte(QStringLiteral("LOptimisation"), 0, y,
            QStringLiteral("Ce prédimentionnement peut, dans certain cas, être optimisé par notre bureau d'études."),
            PoliceArial(10, true));
    y += 6;
    const QStringList reserves = {
        QStringLiteral("Ce logiciel ne peut être utilisé que pour des charges uniformément réparties. La limitation "
                       "de la flèche est calculée "),
        QStringLiteral("Suivant l'article 109-2 du CPT plancher Titre III."),
        QString(),
        QStringLiteral("Les résultats obtenus à l'aide de ce logiciel de PREDIMENSIONNEMENT sont donnés à titre "
                       "purement indicatif et"),
        QStringLiteral("doivent être confirmés par notre bureau d'études."),
    };
    // The block runs from the cursor down to 250 mm, which leaves room for the two small notices
    // that start at 253 mm.
    p.bloc(QStringLiteral("MReserves"), QRectF(0, y, largeur, 262 - 12 - y), reserves, PoliceArial(8));

    const QFont petite = PoliceArial(6.5);
    // The two notices sit side by side in 9 mm high boxes: the left one is 112 mm wide, and the
    // right one runs from 118 mm to the right margin.
    p.texteDans(QStringLiteral("LNonContractuel"), QRectF(0, 253, 112, 9),
                QStringLiteral("Ce document n'est pas contractuel et ne remplace en aucun cas les documents "
                               "règlementaires officiels, notices techniques et plans de préconisation de pose de "
                               "la TAVO. "),
                petite);
    p.texteDans(QStringLiteral("LModification"), QRectF(118, 253, largeur - 118, 9),
                QStringLiteral("La TAVO se réserve le droit de modifier sans préavis les caractéristiques techniques "
                               "de ses produits"),
                petite);

    // The rule's thickness is 2 pt converted to mm: 2 × 25.4 / 72 ≈ 0.71 mm.
    p.trait(QStringLiteral("TRegle"), 0, 263, largeur, 2.0 * 25.4 / 72.0);

    const tavo::CoordonneesInstallation c = tavo::Coordonnees();
    const QFont pied = PoliceArial(8);
    const QFont piedGras = PoliceArial(8, true);
    p.texte(QStringLiteral("LBureau"), 0, 265.5, c.bureauEtudes, piedGras);
    // The address starts 4 mm after the measured width of the bold office name, so the two never
    // overlap, whatever the office name is.
    p.texte(QStringLiteral("LAdresse"), tavo::PageEtat::largeurTexte(c.bureauEtudes, piedGras) + 4, 265.5, c.adresse,
            pied);
    // The three label/value pairs are laid out one after another on the 270 mm line. The x this
    // call returns is where the web site text is placed.
    const double x = p.textesALaSuite(0, 270,
                                      {{QStringLiteral("Tel"), QStringLiteral("Tél : "), c.telephone},
                                       {QStringLiteral("Fax"), QStringLiteral("Fax : "), c.fax},
                                       {QStringLiteral("Mel"), QStringLiteral("Mel : "), c.mailCommercial}},
                                      pied, piedGras, 8);
    p.texte(QStringLiteral("LSite"), x, 270, c.siteInternet, piedGras);
}

void TFEditionPS::Apercu(const EtudePS &etude, QWidget *parent)
{
    Remplir(etude);
    tavo::OuvrirApercu(m_page, Titre(), parent);
}

bool TFEditionPS::EcrirePdf(const EtudePS &etude, const QString &fichier, QString *erreur)
{
    // The page is refilled before writing, so the PDF matches the study at this moment. `erreur`
    // may be null.
    Remplir(etude);
    return m_page.ecrirePdf(fichier, Titre(), erreur);
}
