/*
 * Builds the printed page of a jfl study and either opens it in a print preview or writes it as a
 * PDF file. QRBand1BeforePrint clears the page, then places every text, picture, text block and
 * line at fixed millimetre positions. The contents come from the study's inputs and choices and
 * from the row the search stopped on. Apercu and EcrirePdf both refill the page first, so each
 * output shows the study as it is at that call. The filled page stays in m_page between calls.
 */
#include "R_JFL.h"

#include "EtudeJFL.h"
#include "TextesJFL.h"

#include "Formatage.h"
#include "Installation.h"

#include <QImage>

#include <algorithm>

using namespace tavo::jfl;

namespace {

// Width and height in millimetres of a picture printed at its natural size.
QSizeF tailleNaturelle(const QImage &image)
{
    // Treats the picture as 96 pixels per inch. For example, a picture 192 pixels wide prints 192
    // × 25.4 / 96 = 50.8 mm wide.
    return QSizeF(image.width() * 25.4 / 96.0, image.height() * 25.4 / 96.0);
}

} // namespace

TFEditionJFL::TFEditionJFL(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("FEditionJFL"));
}

QString TFEditionJFL::Titre()
{
    return QStringLiteral("Edition du prédimensionnement du plancher");
}

void TFEditionJFL::QRBand1BeforePrint(const tavo::jfl::EtudeJFL &etude)
{
    using tavo::PoliceArial;
    using Champ = tavo::jfl::EtudeJFL::Champ;
    const tavo::jfl::RechercheJFL &r = etude.recherche();
    tavo::PageEtat &p = m_page;
    // The page is emptied first, so a second call does not stack a new copy on top of the old
    // contents.
    p.vider();
    const QFont normale = PoliceArial(10);
    const QFont grasse = PoliceArial(10, true);

    // Heading, title and the hypotheses entered, as they read on the screen.
    p.texte(QStringLiteral("LFamille"), 74.1, 85.1, tavo::jfl::Description(r.famille).entete, PoliceArial(12, true));
    const QImage logo(tavo::jfl::EtudeJFL::DossierImages() + QLatin1Char('/') + TextesJFL::ImageLogo);
    // A logo file that cannot be read leaves its space blank instead of stopping the page.
    if (!logo.isNull())
        p.image(QStringLiteral("Image1"), QRectF(1.3, 1.9, 51.6, 15.3), logo, true);
    // The title with its version is longer than the width left of it: it wraps
    // onto a second line instead of running off the page.
    const double largeurBloc = p.taillePage().width() - p.marges().left() - p.marges().right();
    p.texteDans(QStringLiteral("LTitre"), QRectF(61.4, 6.6, largeurBloc - 61.4, 16.0), tavo::jfl::EtudeJFL::Titre(),
                PoliceArial(14, true, true), Qt::AlignLeft | Qt::AlignTop);

    // Hypothesis rows share three columns: the caption at 39.8, the bold value at 100.1 and the
    // unit at 115.1. Rows are about 5 mm apart.
    p.texte(QStringLiteral("QRLabelPortee"), 39.8, 29.2, TextesJFL::EtatPortee, normale);
    p.texte(QStringLiteral("LPortee"), 100.1, 29.2, etude.texte(Champ::Portee), grasse);
    p.texte(QStringLiteral("QRLabelUnitePortee"), 115.1, 29.2, TextesJFL::UnitePortee, normale);
    p.texte(QStringLiteral("QRLabelCharge"), 39.8, 34.3, TextesJFL::EtatCharge, normale);
    p.texte(QStringLiteral("LCharge"), 100.1, 34.3, etude.texte(Champ::Charge), grasse);
    p.texte(QStringLiteral("QRLabelUniteCharge"), 115.1, 34.3, TextesJFL::EtatUniteCharge, normale);
    p.texte(QStringLiteral("LRevetement"), 130.2, 34.3, TextesJFL::EtatRevetement, normale);
    p.texte(QStringLiteral("QRLabelSurcharge"), 39.8, 39.8, TextesJFL::EtatSurcharge, normale);
    p.texte(QStringLiteral("LSurcharge"), 100.1, 39.8, etude.texte(Champ::Surcharge), grasse);
    p.texte(QStringLiteral("QRLabelUniteSurcharge"), 115.1, 39.8, TextesJFL::EtatUniteCharge, normale);
    p.texte(QStringLiteral("QRLabelLargeur"), 39.8, 45.1, TextesJFL::EtatLargeur, normale);
    p.texte(QStringLiteral("LLargeur"), 100.1, 45.1, etude.texte(Champ::Largeur), grasse);
    p.texte(QStringLiteral("QRLabelUniteLargeur"), 115.1, 45.1, TextesJFL::EtatUniteLargeur, normale);

    // Hat steel texts of the screen.
    p.texte(QStringLiteral("QRLabelAciers"), 104.8, 107.3, TextesJFL::EtatTitreAciers, normale);
    p.texte(QStringLiteral("LResultatGauche"), 104.8, 116.0, etude.texteGauche(), normale);
    // Anchored by its right edge at 188.4, so a longer text grows to the left.
    p.texte(QStringLiteral("LResultatDroite"), 188.4, 116.0, etude.texteDroite(), normale, Qt::AlignRight);

    // The result block: the build-up actually proposed (twin joists when the
    // search had to switch to them), its spacing, propping and weight.
    const QString entraxe = tavo::TexteCourt(r.valeurs.a * 100.0);
    // The empty strings print as blank lines between the three lines of the block.
    const QStringList resultat = {
        etude.lignePoutrelle() + QStringLiteral(", ") + etude.ligneEntrevous() + QStringLiteral(", ")
            + etude.ligneTableCompression(),
        QString(),
        TextesJFL::EtatEntraxe + entraxe + QStringLiteral(" cm, ") + etude.ligneEtaiement(),
        QString(),
        etude.lignePoids(),
    };
    p.bloc(QStringLiteral("QRMemoResultat"), QRectF(4.0, 163.0, 181.0, 47.4), resultat, PoliceArial(12, true),
           Qt::AlignHCenter | Qt::AlignTop);

    // The options as they are on the screen now.
    p.texte(QStringLiteral("QRLabelEtaiement"), 39.8, 50.6, TextesJFL::EtatEtaiement, normale);
    p.texte(QStringLiteral("LEtaiement"), 100.1, 50.6, etude.etaiement() ? TextesJFL::Oui : TextesJFL::Non, grasse);
    p.texte(QStringLiteral("QRLabelContinuite"), 39.8, 55.9, TextesJFL::EtatContinuite, normale);
    // Any continuity other than 0 or 1 prints as continuity on both sides.
    const QString &continuite = r.cas.cont == 0 ? TextesJFL::EtatContinuiteNon
        : r.cas.cont == 1                       ? TextesJFL::EtatContinuiteUnCote
                                                : TextesJFL::EtatContinuiteDeuxCotes;
    p.texte(QStringLiteral("LContinuite"), 100.1, 55.9, continuite, grasse);
    p.texte(QStringLiteral("LPoutrelles"), 39.8, 61.2,
            etude.choixPoutrelle() == 1 ? TextesJFL::EtatPoutrelleSimple : TextesJFL::EtatPoutrelleJumelee, normale);
    const bool etage = etude.plancherEtage();
    const QString &position = etage ? TextesJFL::PlancherHautEtage : TextesJFL::VideSanitaire;
    p.texte(QStringLiteral("LPosition"), 39.8, 66.5, position, normale);
    // The site-load text starts 2 mm after the end of the position text. Its width is measured in
    // the same font, so the two never overlap.
    p.texte(QStringLiteral("LChargeChantier"), 39.8 + tavo::PageEtat::largeurTexte(position, normale) + 2.0, 66.5,
            etage ? TextesJFL::EtatChantier50 : TextesJFL::EtatChantier30, normale);

    // The two pictures of the screen; an empty one prints nothing.
    if (!etude.imageMontage().isNull())
        p.image(QStringLiteral("Image"), QRectF(QPointF(4.0, 99.1), tailleNaturelle(etude.imageMontage())),
                etude.imageMontage(), false);
    if (!etude.imageContinuite().isNull())
        p.image(QStringLiteral("ImageResultat"), QRectF(104.5, 121.2, 83.9, 14.6), etude.imageContinuite(), true);

    // The imposed floor, only when a build-up was kept or imposed.
    if (etude.conserver() || etude.imposer()) {
        p.texte(QStringLiteral("QRLabelImpose"), 40.0, 72.0, TextesJFL::EtatEpaisseurImposee, normale);
        // The value follows its caption about 2 mm after its end, whatever the font's width.
        const double apres = 40.0 + tavo::PageEtat::largeurTexte(TextesJFL::EtatEpaisseurImposee, normale) + 2.0;
        // Never placed left of 92.7. For example, a caption 60 mm wide gives 40 + 60 + 2 = 102, so
        // the value starts at 102.
        p.texte(QStringLiteral("LImpose"), std::max(92.7, apres), 72.0,
                r.ligne.entrevous + TextesJFL::Plus + QString::number(r.ligne.epTable), grasse);
    }

    p.texte(QStringLiteral("QRLabelMontage"), 34.1, 85.1, TextesJFL::EtatMontagePropose,
            PoliceArial(12, true, false, true));
    p.texte(QStringLiteral("QRLabelConseil"), 9.7, 213.6, TextesJFL::EtatConseil, grasse);
    p.bloc(QStringLiteral("QRMemoHypotheses"), QRectF(4.2, 219.3, 185.7, 38.1), TextesJFL::EtatHypotheses, normale);

    // Legal lines and the design office footer.
    const QFont legale = PoliceArial(4);
    p.texte(QStringLiteral("QRLabelLegal1"), 4.4, 257.8, TextesJFL::EtatLegal1, legale);
    p.texte(QStringLiteral("QRLabelLegal2"), 109.9, 257.8, TextesJFL::EtatLegal2, legale);
    p.trait(QStringLiteral("QRShapeTrait"), 5.0, 260.9, 180.2, 0.5);
    // The footer address, phone, fax and mail come from the installation settings.
    const tavo::CoordonneesInstallation c = tavo::Coordonnees();
    p.texte(QStringLiteral("QRLabelBureau"), 27.3, 262.7, TextesJFL::EtatBureau, grasse);
    p.texte(QStringLiteral("QRLabelAdresse"), 67.5, 262.7, c.adresse, normale);
    // Prints the caption, then the bold value directly after the caption's measured width, with no
    // gap. The names become "QRLabel…" and "L…".
    auto valeur = [&](const QString &nom, double x, const QString &libelle, const QString &texte) {
        p.texte(QStringLiteral("QRLabel") + nom, x, 268.4, libelle, normale);
        p.texte(QStringLiteral("L") + nom, x + tavo::PageEtat::largeurTexte(libelle, normale), 268.4, texte, grasse);
    };
    valeur(QStringLiteral("Tel"), 5.1, TextesJFL::EtatTel, c.telephone);
    valeur(QStringLiteral("Fax"), 37.9, TextesJFL::EtatFax, c.fax);
    p.texte(QStringLiteral("QRLabelMel"), 71.5, 268.4, TextesJFL::EtatMel, normale);
    p.texte(QStringLiteral("LMelCommercial"), 80.6, 268.4, c.mailCommercial, grasse);
    p.texte(QStringLiteral("LMelBureau"), 132.1, 268.4, c.mailBureauEtudes, grasse);
}

void TFEditionJFL::Apercu(const tavo::jfl::EtudeJFL &etude, QWidget *parent)
{
    // Refilled on every call, so the preview shows the study's current state.
    QRBand1BeforePrint(etude);
    tavo::OuvrirApercu(m_page, Titre(), parent);
}

bool TFEditionJFL::EcrirePdf(const tavo::jfl::EtudeJFL &etude, const QString &fichier, QString *erreur)
{
    QRBand1BeforePrint(etude);
    // Returns whatever the page's PDF writer reports. The erreur argument may be null, which is
    // its default.
    return m_page.ecrirePdf(fichier, Titre(), erreur);
}
