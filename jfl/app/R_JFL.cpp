#include "R_JFL.h"

#include "F_JFL.h"
#include "TextesJFL.h"

#include "EditNumerique.h"
#include "Formatage.h"
#include "Installation.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>

#include <algorithm>

namespace {

// Width and height in millimetres of a picture printed at its natural size.
QSizeF tailleNaturelle(const QImage &image)
{
    return QSizeF(image.width() * 25.4 / 96.0, image.height() * 25.4 / 96.0);
}

} // namespace

TFEditionJFL::TFEditionJFL(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("FEditionJFL"));
}

QString TFEditionJFL::Titre()
{
    return QStringLiteral("Edition du prédimensionnement du plancher");
}

void TFEditionJFL::QRBand1BeforePrint(const TFPlancherPoutrelle &fiche)
{
    using tavo::PoliceArial;
    const jfl::RechercheJFL &r = fiche.recherche();
    tavo::PageEtat &p = m_page;
    p.vider();
    const QFont normale = PoliceArial(10);
    const QFont grasse = PoliceArial(10, true);

    // Heading, title and the hypotheses entered, as they read on the screen.
    p.texte(QStringLiteral("LFamille"), 74.1, 85.1, jfl::Description(r.famille).entete, PoliceArial(12, true));
    const QImage logo(TFPlancherPoutrelle::DossierImages() + QLatin1Char('/') + TextesJFL::ImageLogo);
    if (!logo.isNull())
        p.image(QStringLiteral("Image1"), QRectF(1.3, 1.9, 51.6, 15.3), logo, true);
    // The title with its version is longer than the width left of it: it wraps
    // onto a second line instead of running off the page.
    const double largeurBloc = p.taillePage().width() - p.marges().left() - p.marges().right();
    p.texteDans(QStringLiteral("LTitre"), QRectF(61.4, 6.6, largeurBloc - 61.4, 16.0), fiche.windowTitle(),
                PoliceArial(14, true, true), Qt::AlignLeft | Qt::AlignTop);

    p.texte(QStringLiteral("QRLabelPortee"), 39.8, 29.2, TextesJFL::EtatPortee, normale);
    p.texte(QStringLiteral("LPortee"), 100.1, 29.2, fiche.EPortee->text(), grasse);
    p.texte(QStringLiteral("QRLabelUnitePortee"), 115.1, 29.2, TextesJFL::UnitePortee, normale);
    p.texte(QStringLiteral("QRLabelCharge"), 39.8, 34.3, TextesJFL::EtatCharge, normale);
    p.texte(QStringLiteral("LCharge"), 100.1, 34.3, fiche.ECharge->text(), grasse);
    p.texte(QStringLiteral("QRLabelUniteCharge"), 115.1, 34.3, TextesJFL::EtatUniteCharge, normale);
    p.texte(QStringLiteral("LRevetement"), 130.2, 34.3, TextesJFL::EtatRevetement, normale);
    p.texte(QStringLiteral("QRLabelSurcharge"), 39.8, 39.8, TextesJFL::EtatSurcharge, normale);
    p.texte(QStringLiteral("LSurcharge"), 100.1, 39.8, fiche.ESurcharge->text(), grasse);
    p.texte(QStringLiteral("QRLabelUniteSurcharge"), 115.1, 39.8, TextesJFL::EtatUniteCharge, normale);
    p.texte(QStringLiteral("QRLabelLargeur"), 39.8, 45.1, TextesJFL::EtatLargeur, normale);
    p.texte(QStringLiteral("LLargeur"), 100.1, 45.1, fiche.ELargeur->text(), grasse);
    p.texte(QStringLiteral("QRLabelUniteLargeur"), 115.1, 45.1, TextesJFL::EtatUniteLargeur, normale);

    // Hat steel texts of the screen.
    p.texte(QStringLiteral("QRLabelAciers"), 104.8, 107.3, TextesJFL::EtatTitreAciers, normale);
    p.texte(QStringLiteral("LResultatGauche"), 104.8, 116.0, fiche.LResultatGauche->text(), normale);
    p.texte(QStringLiteral("LResultatDroite"), 188.4, 116.0, fiche.LResultatDroite->text(), normale, Qt::AlignRight);

    // The result block: the build-up actually proposed (twin joists when the
    // search had to switch to them), its spacing, propping and weight.
    const QString entraxe = tavo::TexteCourt(r.valeurs.a * 100.0);
    const QStringList resultat = {
        fiche.LPoutrelle->text() + QStringLiteral(", ") + fiche.LEntrevous->text() + QStringLiteral(", ")
            + fiche.LTableCompression->text(),
        QString(),
        TextesJFL::EtatEntraxe + entraxe + QStringLiteral(" cm, ") + fiche.LFileEtaiement->text(),
        QString(),
        fiche.LPoids->text(),
    };
    p.bloc(QStringLiteral("QRMemoResultat"), QRectF(4.0, 163.0, 181.0, 47.4), resultat, PoliceArial(12, true),
           Qt::AlignHCenter | Qt::AlignTop);

    // The options as they are on the screen now.
    p.texte(QStringLiteral("QRLabelEtaiement"), 39.8, 50.6, TextesJFL::EtatEtaiement, normale);
    p.texte(QStringLiteral("LEtaiement"), 100.1, 50.6, fiche.RBOui->isChecked() ? TextesJFL::Oui : TextesJFL::Non,
            grasse);
    p.texte(QStringLiteral("QRLabelContinuite"), 39.8, 55.9, TextesJFL::EtatContinuite, normale);
    const QString &continuite = r.cas.cont == 0 ? TextesJFL::EtatContinuiteNon
                                : r.cas.cont == 1 ? TextesJFL::EtatContinuiteUnCote
                                                  : TextesJFL::EtatContinuiteDeuxCotes;
    p.texte(QStringLiteral("LContinuite"), 100.1, 55.9, continuite, grasse);
    p.texte(QStringLiteral("LPoutrelles"), 39.8, 61.2,
            fiche.RBSimple->isChecked() ? TextesJFL::EtatPoutrelleSimple : TextesJFL::EtatPoutrelleJumelee, normale);
    const bool etage = fiche.RBPlancherHautEtage->isChecked();
    const QString position = etage ? fiche.RBPlancherHautEtage->text() : fiche.RBVideSanitaire->text();
    p.texte(QStringLiteral("LPosition"), 39.8, 66.5, position, normale);
    p.texte(QStringLiteral("LChargeChantier"), 39.8 + tavo::PageEtat::largeurTexte(position, normale) + 2.0, 66.5,
            etage ? TextesJFL::EtatChantier50 : TextesJFL::EtatChantier30, normale);

    // The two pictures of the screen; an empty one prints nothing.
    if (!fiche.imageMontage().isNull())
        p.image(QStringLiteral("Image"), QRectF(QPointF(4.0, 99.1), tailleNaturelle(fiche.imageMontage())),
                fiche.imageMontage(), false);
    if (!fiche.imageContinuite().isNull())
        p.image(QStringLiteral("ImageResultat"), QRectF(104.5, 121.2, 83.9, 14.6), fiche.imageContinuite(), true);

    // The imposed floor, only when a build-up was kept or imposed.
    if (fiche.CBConserver->isChecked() || fiche.CBImposerEpaisseur->isChecked()) {
        p.texte(QStringLiteral("QRLabelImpose"), 40.0, 72.0, TextesJFL::EtatEpaisseurImposee, normale);
        // The value follows its caption about 2 mm after its end, whatever the font's width.
        const double apres = 40.0 + tavo::PageEtat::largeurTexte(TextesJFL::EtatEpaisseurImposee, normale) + 2.0;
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
    const tavo::CoordonneesInstallation c = tavo::Coordonnees();
    p.texte(QStringLiteral("QRLabelBureau"), 27.3, 262.7, TextesJFL::EtatBureau, grasse);
    p.texte(QStringLiteral("QRLabelAdresse"), 67.5, 262.7, c.adresse, normale);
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

void TFEditionJFL::Apercu(const TFPlancherPoutrelle &fiche, QWidget *parent)
{
    QRBand1BeforePrint(fiche);
    tavo::OuvrirApercu(m_page, Titre(), parent ? parent : const_cast<TFPlancherPoutrelle *>(&fiche));
}

bool TFEditionJFL::EcrirePdf(const TFPlancherPoutrelle &fiche, const QString &fichier, QString *erreur)
{
    QRBand1BeforePrint(fiche);
    return m_page.ecrirePdf(fichier, Titre(), erreur);
}
