/*
 * Fills a one-page report of a slab study: logo and title, the inputs as the user typed them, the
 * picture of the proposed build-up, the chosen slab, the notes and a footer with the
 * installation's contact details. Every position and font size is multiplied by the configured
 * scale. Apercu and EcrirePdf both rebuild the page through Remplir before showing or writing it,
 * so each output shows the study as it stands at that moment.
 */
#include "EditionDalle.h"

#include "EtudeDalle.h"
#include "Formatage.h"
#include "Installation.h"

#include <QCoreApplication>

namespace tavo::dalle {

using Saisie = EtudeDalle::Saisie;

TEditionDalle::TEditionDalle(const ConfigEditionDalle &config, const EtudeDalle &etude)
    : m_config(config), m_etude(etude)
{}

void TEditionDalle::Remplir()
{
    // Every millimetre and point below is multiplied by f: with f = 1 the first input line sits at
    // 46 mm, with f = 0.9 at 41.4 mm.
    const double f = m_config.echelle;
    auto arial = [f](double pt, bool gras = false, bool italique = false, bool souligne = false) {
        return PoliceArial(pt * f, gras, italique, souligne);
    };
    PageEtat &p = m_page;
    // Emptying first keeps repeated calls from stacking a second copy of each element, which
    // element() would never reach because it finds by name.
    p.vider();

    // Logo and title.
    QImage logo(QCoreApplication::applicationDirPath() + QStringLiteral("/Images/Logo.png"));
    // When the picture is not beside the executable, it is looked for under the directory named by
    // TAVO_BIN_DIR; with neither found, the report has no logo.
    if (logo.isNull())
        logo = QImage(qEnvironmentVariable("TAVO_BIN_DIR") + QStringLiteral("/Images/Logo.png"));
    if (!logo.isNull()) {
        const double largeur = 45 * f;
        // The height keeps the picture's proportions: a 300 × 150 pixel logo is 45 mm wide and
        // 22.5 mm tall at f = 1.
        p.image(QStringLiteral("ILogo"), QRectF(0, 0, largeur, largeur * logo.height() / logo.width()), logo);
    }
    p.texteDans(QStringLiteral("LTitre"), QRectF(0, 28 * f, 190 * f, 10 * f), m_config.titre, arial(16, true, true),
                Qt::AlignHCenter | Qt::AlignTop);

    // Inputs, as the user typed them (the texts the screen shows).
    const double xLib = 15 * f, xVal = 82 * f, xUnite = 104 * f;
    double y = 46 * f;
    const double pas = 8 * f;
    // Writes the caption, the value in bold and, when given, the unit at three fixed columns,
    // naming them nom + "Lib", nom and nom + "Unite", then moves y one step down.
    auto ligne = [&](const QString &nom, const QString &libelle, const QString &valeur, const QString &unite) {
        p.texte(nom + QStringLiteral("Lib"), xLib, y, libelle, arial(11));
        p.texte(nom, xVal, y, valeur, arial(11, true));
        if (!unite.isEmpty())
            p.texte(nom + QStringLiteral("Unite"), xUnite, y, unite, arial(11));
        y += pas;
    };
    ligne(QStringLiteral("LPortee"), QStringLiteral("Portées entre appuis :"), m_etude.texte(Saisie::Portee),
          QStringLiteral("m"));
    ligne(QStringLiteral("LChargePerm"), QStringLiteral("Charges permanentes :"), m_etude.texte(Saisie::ChargePerm),
          QStringLiteral("daN/m2"));
    ligne(QStringLiteral("LChargeExpl"), QStringLiteral("Charges d'exploitation :"), m_etude.texte(Saisie::ChargeExpl),
          QStringLiteral("daN/m2"));
    // The ψ starts right after the width of "Coefficent " so it follows the caption, and its index
    // is set after the ψ's width, 1.6 mm lower and smaller, to read as a subscript.
    for (int i : {1, 2}) {
        const QString n = QString::number(i);
        const QFont police = arial(11);
        const double xPsi = xLib + PageEtat::largeurTexte(QStringLiteral("Coefficent "), police);
        p.texte(QStringLiteral("LCoef%1Lib").arg(i), xLib, y, QStringLiteral("Coefficent"), police);
        p.texte(QStringLiteral("LCoef%1Psi").arg(i), xPsi, y, QStringLiteral("ψ"), police);
        p.texte(QStringLiteral("LCoef%1Indice").arg(i), xPsi + PageEtat::largeurTexte(QStringLiteral("ψ"), police),
                y + 1.6 * f, n, arial(7.5));
        p.texte(QStringLiteral("LCoef%1").arg(i), xVal, y, m_etude.texte(i == 1 ? Saisie::Psi1 : Saisie::Psi2),
                arial(11, true));
        y += pas;
    }
    ligne(QStringLiteral("LOuvrage"), QStringLiteral("Ouvrage supportés de type"),
          m_etude.ouvrage() == EtudeDalle::Ouvrage::Fragile ? QStringLiteral("fragile") : QStringLiteral("non fragile"),
          {});

    // The build-up.
    const bool sansTable = m_etude.montage() == EtudeDalle::Montage::SansTable;
    p.texte(QStringLiteral("LMontage"), xLib, 98 * f, QStringLiteral("Montage proposé :"),
            arial(12, true, false, true));
    const ParametresDalle &parametres = m_etude.parametres();
    // The build-up picture depends on whether the study keeps a compression table; if it does not
    // load, the report simply has no picture.
    const QImage dessin(CheminImage(sansTable ? parametres.imageSansTable : parametres.imageAvecTable));
    if (!dessin.isNull()) {
        const double l = 130 * f;
        // Centred in the 190 mm width: at f = 1 the 130 mm picture starts at (190 − 130) / 2 = 30
        // mm.
        const double h = l * dessin.height() / dessin.width();
        p.image(QStringLiteral("IMontage"), QRectF((190 * f - l) / 2, 106 * f, l, h), dessin);
    }

    // Result.
    const QFont grasRes = arial(11, true);
    double x = xLib;
    y = 166 * f;
    // Places a text at x and moves x past it plus one space, so successive calls write one line of
    // texts side by side; y is left unchanged.
    auto suite = [&](const QString &nom, const QString &texte, const QFont &police, bool grise = false) {
        ElementEtat &e = p.texte(nom, x, y, texte, police);
        e.grise = grise;
        x += PageEtat::largeurTexte(texte + QLatin1Char(' '), police);
        return &e;
    };
    suite(QStringLiteral("LDalleType"), QStringLiteral("Dalle Alvéolée type"), grasRes);
    suite(QStringLiteral("LType"), QString::fromStdString(m_etude.ligne().Type), grasRes);
    suite(QStringLiteral("LMontageRes"),
          sansTable ? QStringLiteral("sans table de compression") : QStringLiteral("avec table de compression"),
          grasRes);

    x = xLib;
    y += pas;
    // Without a table the value is a single space. Otherwise a fixed thickness from the
    // configuration, when set, is used instead of the thickness the study computed.
    const QString epaisseur = sansTable    ? QStringLiteral(" ")
        : m_config.epaisseurFixe.isEmpty() ? TexteCourt(m_etude.donnees().EpTable)
                                           : m_config.epaisseurFixe;
    suite(QStringLiteral("LEpTableLib"), QStringLiteral("Epaisseur de la table de compression :"), arial(11),
          sansTable);
    suite(QStringLiteral("LEpTable"), epaisseur, arial(11, true));
    // Without a table, x is pushed on by the width of a two-digit value, so the greyed "cm" stands
    // at about the place it would have after a real thickness.
    if (sansTable)
        x += PageEtat::largeurTexte(QStringLiteral("10"), arial(11, true));
    suite(QStringLiteral("LEpTableUnite"), QStringLiteral("cm"), arial(11), sansTable);

    x = xLib;
    y += pas;
    suite(QStringLiteral("LPoidsLib"), QStringLiteral("Poids propre du plancher fini :"), arial(11));
    // The weight is the sum of G1 and G2 of the catalogue row the study chose.
    suite(QStringLiteral("LPoids"), TexteCourt(m_etude.ligne().G1 + m_etude.ligne().G2), arial(11, true));
    suite(QStringLiteral("LPoidsUnite"), QStringLiteral("daN/m2"), arial(11));

    // Comment, note and small print.
    p.texte(QStringLiteral("LCommentaire"), xLib, 194 * f,
            QStringLiteral("Ce prédimentionnement peut, dans certain cas, être optimisé par notre bureau d'études."),
            arial(10, true));
    // The empty string in the list prints as a blank line between the two paragraphs of the note.
    p.bloc(QStringLiteral("MNote"), QRectF(xLib, 204 * f, 180 * f, 30 * f),
           {QStringLiteral("Ce logiciel ne peut être utilisé que pour des charges uniformément réparties. "
                           "La limitation de la flèche est calculée "),
            QStringLiteral("Suivant l'article 109-2 du CPT plancher Titre III."), QString(),
            QStringLiteral("Les résultats obtenus à l'aide de ce logiciel de PREDIMENSIONNEMENT sont donnés à titre "
                           "purement indicatif et"),
            QStringLiteral("doivent être confirmés par notre bureau d'études.")},
           arial(8.5));
    p.texteDans(QStringLiteral("LPetitesLignes"), QRectF(0, 244 * f, 120 * f, 14 * f),
                QStringLiteral("Ce document n'est pas contractuel et ne remplace en aucun cas les documents "
                               "règlementaires officiels, notices techniques et plans de préconisation de pose de la "
                               "TAVO. "),
                arial(7), Qt::AlignLeft | Qt::AlignTop);
    p.texteDans(QStringLiteral("LReserve"), QRectF(124 * f, 244 * f, 66 * f, 14 * f),
                QStringLiteral("La TAVO se réserve le droit de modifier sans préavis les caractéristiques techniques "
                               "de ses produits"),
                arial(7), Qt::AlignLeft | Qt::AlignTop);

    // Footer.
    p.trait(QStringLiteral("TFiltre"), 0, 261 * f, 190 * f, 25.4 * 2 / 72);
    const CoordonneesInstallation c = Coordonnees();
    // The footer starts at the left edge of the block (x = 0), not at the captions' column.
    x = 0;
    y = 264 * f;
    suite(QStringLiteral("LBureau"), QStringLiteral("Bureau d'études TAVO"), arial(9, true));
    suite(QStringLiteral("LAdresse"), c.adresse, arial(9));
    x = 0;
    y += 5 * f;
    suite(QStringLiteral("LTelLib"), QStringLiteral("Tél : "), arial(9));
    suite(QStringLiteral("LTel"), c.telephone, arial(9, true));
    // Adds 3 mm (scaled) on top of the space suite already leaves, to set each caption and value
    // pair apart from the previous one.
    x += 3 * f;
    suite(QStringLiteral("LFaxLib"), QStringLiteral("Fax : "), arial(9));
    suite(QStringLiteral("LFax"), c.fax, arial(9, true));
    x += 3 * f;
    suite(QStringLiteral("LMelLib"), QStringLiteral("Mel : "), arial(9));
    suite(QStringLiteral("LMel"), c.mailCommercial + QStringLiteral(" - ") + c.mailBureauEtudes, arial(9, true));
}

void TEditionDalle::Apercu(QWidget *fenetre)
{
    Remplir();
    // Under the offscreen platform this opens nothing, so calling it from tests or the command
    // line is harmless.
    OuvrirApercu(m_page, m_config.titre, fenetre);
}

bool TEditionDalle::EcrirePdf(const QString &fichier, QString *erreur)
{
    Remplir();
    // The result and the message left in *erreur are those of PageEtat::ecrirePdf.
    return m_page.ecrirePdf(fichier, m_config.titre, erreur);
}

} // namespace tavo::dalle
