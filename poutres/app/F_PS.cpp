/*
 * The window of the stock beam study: it builds the house drawing with the element boxes at the
 * height of their elements, the beam, floor, take-down and result panels and the command buttons,
 * and keeps the EtudePS member equal to them. Each field hands every change of its text to the
 * study and clears the result, each field's leaving check calls the matching study rule, and the
 * study's rewriting callback writes the rewritten texts back through ecrireTextes. A click on the
 * drawing goes to the study's cliquerElement, then montrerStructure copies the study's presence
 * flags into the boxes and pictures and the focus goes to the field the study names. "Calculer"
 * copies the radio choices into the study and runs its calculation, with callbacks that move the
 * focus on a refusal and fill the result panel. Printing first leaves the field in progress,
 * recalculates and opens the preview only when a suitable beam is shown.
 */
#include "F_PS.h"

#include "R_PS.h"

#include "EditNumerique.h"
#include "Formatage.h"
#include "Interface.h"
#include "Messages.h"
#include "UConst.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace tavo::poutres;
using tavo::EditNumerique;

namespace {

// Texts of the window.
const QString TitreFiche = QStringLiteral("Prédimensionnement des Poutres de Stock");
// Help topic of the Aide button and of the window's help keys; SujetHypotheses is the topic of the
// Hypotheses button.
constexpr int SujetAide = 12;
constexpr int SujetHypotheses = 6;

// The picture of each element box (the single wall shows both wall pictures).
ElementMaison imageDe(TFPS::Boite b)
{
    // Each box has one picture of its own, except the single wall, which has none.
    switch (b) {
    case TFPS::BPlancher1:
        return ElementMaison::Plancher1;
    case TFPS::BPlancher2:
        return ElementMaison::Plancher2;
    case TFPS::BMur1:
        return ElementMaison::MurBas;
    case TFPS::BPlancher3:
        return ElementMaison::Plancher3;
    case TFPS::BPlancher4:
        return ElementMaison::Plancher4;
    case TFPS::BMur2:
        return ElementMaison::MurHaut;
    case TFPS::BCouverture5:
        return ElementMaison::Couverture5;
    case TFPS::BCouverture6:
        return ElementMaison::Couverture6;
    // BMur never arrives here from poserElement, which sends it to poserMurUnique or
    // retirerMurUnique; the fallback returns the lower wall picture.
    case TFPS::BMur:
        break;
    }
    return ElementMaison::MurBas;
}

// Thin wrappers over the study's mapping: indexPlancher gives -1 for a wall, indexMur -1 for a
// floor, which is how focaliser tells a floor box from a wall box.
int indexPlancher(TFPS::Boite b)
{
    return EtudePS::IndicePlancher(b);
}

int indexMur(TFPS::Boite b)
{
    return EtudePS::IndiceMur(b);
}

// A text the study rewrote, written back into its field.
void ecrire(EditNumerique *e, const QString &texte)
{
    // A text is set only when it differs, because every setText is seen by the textChanged
    // connections, which hand the text to the study again and clear the result through RazClick.
    if (e->text() != texte)
        e->setText(texte);
}

} // namespace

TFPS::TFPS(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FPS"));
    // The widgets must exist before brancherChamps connects them and installs the filters, so
    // these two calls keep this order.
    construire();
    brancherChamps();
    // A rule that rewrites a text (a span, a height, an empty G) shows it at once.
    m_etude.surReecriture([this] { ecrireTextes(); });

    // The print preview, a child of the window, used only by SBPrintClick.
    m_edition = new TFEditionPS(this);

    tavo::DescriptionOutil outil;
    outil.valeurChemin = tavo::ValCheminPS;
    outil.valeurNiveau = tavo::ValNiveauPS;
    outil.niveau = tavo::NiveauMiseAJour;
    tavo::DemarrerFenetrePrincipale(outil);

    // The window's help keys open the same topic as the Aide button.
    tavo::InstallerTouchesPrincipales(this, SujetAide);
    tavo::InstallerAvertissement(this, LAvertissement);
    // Enter in the span moves the focus to the beams: the option holding it shows it.
    tavo::MontrerFocusOptions(this);
    setWindowTitle(TitreFiche);
}

TFPS::~TFPS() = default;

// --- Construction -------------------------------------------------------------

QGroupBox *TFPS::creerBoitePlancher(Boite b, int i, const QString &titre)
{
    auto *gb = new QGroupBox(titre, this);
    // The object name is the title without its spaces, e.g. "Couverture 5" gives "GBCouverture5".
    gb->setObjectName(QStringLiteral("GB") + QString(titre).remove(' '));
    auto *f = new QFormLayout(gb);
    f->setContentsMargins(8, 6, 8, 6);
    f->setVerticalSpacing(4);
    // The fields get a 1-based suffix: the box of index 0 holds EL1, EPP1, EG1 and EQ1.
    const QString n = QString::number(i + 1);
    auto creer = [&](const QString &nom, const QString &libelle) {
        auto *e = new EditNumerique(gb);
        e->setObjectName(nom + n);
        e->setMaximumWidth(90);
        e->setAlignment(Qt::AlignRight);
        f->addRow(libelle, e);
        return e;
    };
    EL[i] = creer(QStringLiteral("EL"), QStringLiteral("Portée (m):"));
    EPP[i] = creer(QStringLiteral("EPP"), QStringLiteral("Pp (daN/m²):"));
    EG[i] = creer(QStringLiteral("EG"), QStringLiteral("G (daN/m²):"));
    EQ[i] = creer(QStringLiteral("EQ"), QStringLiteral("Q (daN/m²):"));
    // Indices 4 and 5 are the roof slopes Couverture 5 and 6; only their Q gets the snow and wind
    // tooltip.
    if (i >= 4)
        EQ[i]->setToolTip(QStringLiteral("Voir Règlement Neige et Vents"));
    // Mouse tracking and the filter let a move over the box reach eventFilter, which hides the
    // floor-weight note there.
    gb->setMouseTracking(true);
    gb->installEventFilter(this);
    // Every box starts hidden until its element is placed; keeping its room while hidden stops the
    // drawing and the other boxes from moving when it appears or goes.
    gb->setVisible(false);
    QSizePolicy sp = gb->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    gb->setSizePolicy(sp);
    m_boites[b] = gb;
    return gb;
}

QGroupBox *TFPS::creerBoiteMur(Boite b, int i, const QString &titre)
{
    auto *gb = new QGroupBox(titre, this);
    // Index 2 is the single wall, named "GBMur"; indices 0 and 1 give "GBMur1" and "GBMur2".
    gb->setObjectName(i == 2 ? QStringLiteral("GBMur") : QStringLiteral("GBMur") + QString::number(i + 1));
    auto *f = new QFormLayout(gb);
    f->setContentsMargins(8, 6, 8, 6);
    auto *e = new EditNumerique(gb);
    // EH1 and EH2 for walls 1 and 2, EH3 for the single wall, matching EH[0] to EH[2].
    e->setObjectName(QStringLiteral("EH") + QString::number(i + 1));
    e->setMaximumWidth(90);
    e->setAlignment(Qt::AlignRight);
    e->setToolTip(QStringLiteral("Poids propre: 300 daN/m²"));
    f->addRow(QStringLiteral("Hauteur (m):"), e);
    EH[i] = e;
    gb->setMouseTracking(true);
    gb->installEventFilter(this);
    gb->setVisible(false);
    QSizePolicy sp = gb->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    gb->setSizePolicy(sp);
    m_boites[b] = gb;
    return gb;
}

void TFPS::construire()
{
    setMouseTracking(true);
    // The window filters its own events so that moving over its background hides the floor-weight
    // note.
    installEventFilter(this);

    auto *racine = new QVBoxLayout(this);
    racine->setContentsMargins(10, 8, 10, 10);
    racine->setSpacing(8);
    racine->addWidget(construireAvertissement());
    // The stretch of 1 gives the extra height of the window to the drawing and its boxes.
    racine->addLayout(construireZoneMaison(), 1);
    // Called after the drawing zone because the note is a child of IMaison, which
    // construireZoneMaison creates.
    construireNotePoids();

    // Bottom: the beam, its floor, the load take-down, the result and the commands.
    auto *bas = new QHBoxLayout;
    bas->setSpacing(10);
    racine->addLayout(bas);
    bas->addWidget(construireZonePoutre());
    bas->addWidget(construireZonePlancher());
    bas->addWidget(construireZoneDescente());
    bas->addWidget(construireZoneResultat(), 1);
    bas->addLayout(construireBarreBoutons());

    // Tab order: the beam first, then the boxes in the order of the take-down.
    setTabOrder(EPortee, RB2020);
    setTabOrder(RB2020, RB7515);
    setTabOrder(RB7515, RBPlancher[0]);
}

// The warning on arrival, above everything; its room is kept when it hides.
QWidget *TFPS::construireAvertissement()
{
    LAvertissement = new QLabel(this);
    LAvertissement->setObjectName(QStringLiteral("LAvertissement"));
    tavo::PreparerLabelAvertissement(LAvertissement);
    LAvertissement->setAlignment(Qt::AlignCenter);
    {
        QSizePolicy sp = LAvertissement->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        LAvertissement->setSizePolicy(sp);
    }
    return LAvertissement;
}

// The drawing in the middle, the element boxes beside it at the height of
// their element, the walls under it.
QLayout *TFPS::construireZoneMaison()
{
    auto *milieu = new QHBoxLayout;
    milieu->setSpacing(10);

    auto *gauche = new QVBoxLayout;
    // Top to bottom the left column holds Couverture 5, Plancher 3 and Plancher 1, the right one
    // Couverture 6, Plancher 4 and Plancher 2, so each box sits near its element; the stretches
    // spread them over the drawing's height.
    gauche->addWidget(creerBoitePlancher(BCouverture5, 4, QStringLiteral("Couverture 5")));
    gauche->addStretch(1);
    gauche->addWidget(creerBoitePlancher(BPlancher3, 2, QStringLiteral("Plancher 3")));
    gauche->addStretch(1);
    gauche->addWidget(creerBoitePlancher(BPlancher1, 0, QStringLiteral("Plancher 1")));
    milieu->addLayout(gauche);

    auto *centre = new QVBoxLayout;
    IMaison = new DessinMaison(this);
    IMaison->setObjectName(QStringLiteral("IMaison"));
    centre->addWidget(IMaison, 1);
    auto *murs = new QHBoxLayout;
    murs->addStretch(1);
    // The three wall boxes share one row under the drawing; each is shown only while the study has
    // its wall present.
    murs->addWidget(creerBoiteMur(BMur2, 1, QStringLiteral("Mur 2")));
    murs->addWidget(creerBoiteMur(BMur1, 0, QStringLiteral("Mur 1")));
    murs->addWidget(creerBoiteMur(BMur, 2, QStringLiteral("Mur ")));
    murs->addStretch(1);
    centre->addLayout(murs);
    milieu->addLayout(centre, 1);

    auto *droite = new QVBoxLayout;
    droite->addWidget(creerBoitePlancher(BCouverture6, 5, QStringLiteral("Couverture 6")));
    droite->addStretch(1);
    droite->addWidget(creerBoitePlancher(BPlancher4, 3, QStringLiteral("Plancher 4")));
    droite->addStretch(1);
    droite->addWidget(creerBoitePlancher(BPlancher2, 1, QStringLiteral("Plancher 2")));
    milieu->addLayout(droite);
    return milieu;
}

// The note on floor weights floats over the drawing's sky while a
// self-weight is typed.
void TFPS::construireNotePoids()
{
    // A child of the drawing and outside any layout, so it floats over it at (8, 8) and can be
    // shown and hidden without moving anything.
    MmPoids = new QPlainTextEdit(IMaison);
    MmPoids->setObjectName(QStringLiteral("MmPoids"));
    MmPoids->setReadOnly(true);
    MmPoids->setFocusPolicy(Qt::NoFocus);
    MmPoids->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MmPoids->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MmPoids->setStyleSheet(QStringLiteral(
        "QPlainTextEdit { background: #fffbe6; border: 1px solid #c9a227; border-radius: 4px; color: #333; }"));
    QStringList lignes;
    for (const QString &l :
         {QStringLiteral("Quelques poids de planchers:"), QStringLiteral("12+4 Hourdis béton : 227 daN/m²"),
          QStringLiteral("16+ 4 Hourdis béton : 260 daN/m²"), QStringLiteral("12+5 Hourdis polyst. : 177 daN/m²"),
          QStringLiteral("15+5 Hourdis polyst. : 206 daN/m²"), QStringLiteral("Portane de 12 : 225 daN/m²")}) {
        // An empty line goes before each of the six texts: 12 lines, the first one empty, which is
        // the height given just below (12 line spacings plus 16 px).
        lignes << QString() << l;
    }
    MmPoids->setPlainText(lignes.join('\n'));
    MmPoids->move(8, 8);
    MmPoids->resize(230, 12 * MmPoids->fontMetrics().lineSpacing() + 16);
    MmPoids->setVisible(false);
}

// The beam: its span and the two stock beams.
QWidget *TFPS::construireZonePoutre()
{
    auto *gbPoutre = new QGroupBox(QStringLiteral("Définition de la poutre"), this);
    gbPoutre->setObjectName(QStringLiteral("GBPoutre"));
    auto *gp = new QGridLayout(gbPoutre);
    gp->addWidget(new QLabel(QStringLiteral("Portée :"), gbPoutre), 0, 0);
    EPortee = new EditNumerique(gbPoutre);
    EPortee->setObjectName(QStringLiteral("EPortee"));
    EPortee->setMaximumWidth(80);
    EPortee->setAlignment(Qt::AlignRight);
    gp->addWidget(EPortee, 0, 1);
    gp->addWidget(new QLabel(QStringLiteral("m"), gbPoutre), 0, 2);
    // The two beam buttons share the same parent, so Qt's auto-exclusive radio buttons let only
    // one be checked without a button group.
    RB2020 = new QRadioButton(QStringLiteral("PR 20 x 20 SS"), gbPoutre);
    RB2020->setObjectName(QStringLiteral("RB2020"));
    gp->addWidget(RB2020, 1, 0, 1, 3);
    RB7515 = new QRadioButton(QStringLiteral("PR 7.5 x 15 SS "), gbPoutre);
    RB7515->setObjectName(QStringLiteral("RB7515"));
    gp->addWidget(RB7515, 2, 0, 1, 3);
    // Indented under the text of RB7515: that button stands for the twin beams, mapped to
    // TypePoutre::PR7515Jumelees by typePoutre.
    auto *jumelees = new QLabel(QStringLiteral("jumelées"), gbPoutre);
    jumelees->setContentsMargins(22, 0, 0, 0);
    gp->addWidget(jumelees, 3, 0, 1, 3);
    gp->setRowStretch(4, 1);
    return gbPoutre;
}

// The floor associated with the beam.
QWidget *TFPS::construireZonePlancher()
{
    RGTypePlancher = new QGroupBox(QStringLiteral("   Plancher associé     "), this);
    RGTypePlancher->setObjectName(QStringLiteral("RGTypePlancher"));
    auto *gt = new QVBoxLayout(RGTypePlancher);
    // The group makes the four floor buttons exclusive; button i stands for floor index i, the
    // index typePlancher returns and NomPlancher takes.
    auto *groupe = new QButtonGroup(RGTypePlancher);
    const QString items[4] = {QStringLiteral("Hourdis Béton 12+4"), QStringLiteral("Hourdis Béton 16+4"),
                              QStringLiteral("Hourdis polyst. 12+5"), QStringLiteral("Hourdis polyst. 15+5")};
    for (int i = 0; i < 4; ++i) {
        RBPlancher[i] = new QRadioButton(items[i], RGTypePlancher);
        RBPlancher[i]->setObjectName(QStringLiteral("RBPlancher%1").arg(i));
        groupe->addButton(RBPlancher[i], i);
        gt->addWidget(RBPlancher[i]);
    }
    gt->addStretch(1);
    return RGTypePlancher;
}

// The load take-down.
QWidget *TFPS::construireZoneDescente()
{
    auto *gbCharges = new QGroupBox(QStringLiteral(" Descente de charge "), this);
    gbCharges->setObjectName(QStringLiteral("GBDescente"));
    auto *gc = new QGridLayout(gbCharges);
    LbGtotal = new QLabel(gbCharges);
    LbGtotal->setObjectName(QStringLiteral("LbGtotal"));
    LbQtotal = new QLabel(gbCharges);
    LbQtotal->setObjectName(QStringLiteral("LbQtotal"));
    for (QLabel *l : {LbGtotal, LbQtotal}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(70);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        // The labels are sized from a sample of the widest total, so the panel keeps its size when
        // the totals are cleared or written.
        tavo::FigerTailleEtiquette(l, QStringLiteral("  888 888"));
    }
    gc->addWidget(new QLabel(EtudePS::TexteChargesPermanentes(), gbCharges), 0, 0);
    gc->addWidget(LbGtotal, 0, 1);
    gc->addWidget(new QLabel(EtudePS::UniteChargeLineaire(), gbCharges), 0, 2);
    gc->addWidget(new QLabel(EtudePS::TexteChargesExploitation(), gbCharges), 1, 0);
    gc->addWidget(LbQtotal, 1, 1);
    gc->addWidget(new QLabel(EtudePS::UniteChargeLineaire(), gbCharges), 1, 2);
    gc->setRowStretch(2, 1);
    return gbCharges;
}

// The result, hidden until a calculation.
QWidget *TFPS::construireZoneResultat()
{
    PResultat = new QFrame(this);
    PResultat->setObjectName(QStringLiteral("PResultat"));
    PResultat->setFrameShape(QFrame::StyledPanel);
    PResultat->setMouseTracking(true);
    PResultat->installEventFilter(this);
    auto *gr = new QGridLayout(PResultat);
    // Every result label starts hidden and keeps its room while hidden, so the panel's layout does
    // not shift between an empty, a suitable and an unsuitable result.
    auto label = [this](const QString &nom, const QString &texte = QString()) {
        auto *l = new QLabel(texte, PResultat);
        l->setObjectName(nom);
        QSizePolicy sp = l->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        l->setSizePolicy(sp);
        l->setVisible(false);
        return l;
    };
    LNomPoutre = label(QStringLiteral("LNomPoutre"));
    LAssociee = label(QStringLiteral("LAssociee"), EtudePS::TexteAssociee());
    LNomPlancher = label(QStringLiteral("LNomPlancher"));
    LConvient = label(QStringLiteral("LConvient"), EtudePS::TexteConvient());
    LRive = label(QStringLiteral("LRive"), EtudePS::TexteRive());
    LAcierRive = label(QStringLiteral("LAcierRive"));
    LContinuite = label(QStringLiteral("LContinuite"), EtudePS::TexteContinuite());
    LAcierContinuite = label(QStringLiteral("LAcierContinuite"));
    LNeConvientPas = label(QStringLiteral("LNeConvientPas"), EtudePS::TexteNeConvientPas());
    for (QLabel *l : {LNomPoutre, LNomPlancher}) {
        QFont f = l->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.15);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color: #1f4f82;"));
    }
    // Bold through the font, not the style sheet: the labels are measured
    // while hidden, before any style sheet applies, and must show their whole
    // text once shown.
    for (QLabel *l : {LConvient, LNeConvientPas, LAcierRive, LAcierContinuite}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    // The sample texts are the longest beam name, floor name and hat-steel text the labels must
    // show.
    tavo::FigerTailleEtiquette(LNomPoutre, QStringLiteral("PR 7.5 x 15 SS"));
    tavo::FigerTailleEtiquette(LNomPlancher, QStringLiteral("Hourdis polyst. 15+5"));
    for (QLabel *l : {LAcierRive, LAcierContinuite})
        tavo::FigerTailleEtiquette(l, QStringLiteral("section: 88,88 cm²  Longueur: 88,88m"));
    LConvient->setStyleSheet(QStringLiteral("color: #1d6b2a;"));
    LNeConvientPas->setStyleSheet(QStringLiteral("color: #b3261e;"));
    gr->addWidget(LNomPoutre, 0, 0, 1, 2);
    gr->addWidget(LAssociee, 1, 0);
    gr->addWidget(LNomPlancher, 1, 1);
    gr->addWidget(LConvient, 2, 0, 1, 2);
    gr->addWidget(LRive, 3, 0);
    gr->addWidget(LAcierRive, 3, 1);
    gr->addWidget(LContinuite, 4, 0);
    gr->addWidget(LAcierContinuite, 4, 1);
    gr->addWidget(LNeConvientPas, 5, 0, 1, 2);
    gr->setColumnStretch(1, 1);
    gr->setRowStretch(6, 1);
    // At least 400 px wide, and wider as the texts of a result need: the
    // panel is measured from its labels, so a hat-steel text never shows cut
    // (the window widens if it must).
    gr->addItem(new QSpacerItem(380, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), 6, 0, 1, 2);
    return PResultat;
}

// Commands.
QLayout *TFPS::construireBarreBoutons()
{
    auto *boutons = new QVBoxLayout;
    boutons->setSpacing(4);
    auto bouton = [this, boutons](const QString &nom, const QString &texte, const QString &bulle) {
        auto *b = new QPushButton(texte, this);
        b->setObjectName(nom);
        // No button takes the focus, so a click leaves the field being typed in without running
        // its leaving check; SBPrintClick therefore asks for that check itself.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumWidth(110);
        if (!bulle.isEmpty())
            b->setToolTip(bulle);
        boutons->addWidget(b);
        return b;
    };
    SBCalculer = bouton(QStringLiteral("SBCalculer"), QStringLiteral("Calculer"),
                        QStringLiteral("Calcule le prédimensionnement"));
    SBPrint = bouton(QStringLiteral("SBPrint"), QStringLiteral("Imprimer"), QStringLiteral("Imprime le résultat"));
    SBHypothese = bouton(QStringLiteral("SBHypothese"), QStringLiteral("Hypotheses"), QString());
    SBAide = bouton(QStringLiteral("SBAide"), QStringLiteral("Aide"), QString());
    SBQuit = bouton(QStringLiteral("SBQuit"), QStringLiteral("Fermer"), QStringLiteral("Ferme la fiche"));
    boutons->addStretch(1);
    return boutons;
}

void TFPS::brancherChamps()
{
    connect(IMaison, &DessinMaison::zoneCliquee, this, &TFPS::IMaisonClick);
    // Any hover reported by the drawing hides the floor-weight note.
    connect(IMaison, &DessinMaison::survole, MmPoids, &QWidget::hide);
    connect(SBCalculer, &QPushButton::clicked, this, &TFPS::SBCalculerClick);
    connect(SBPrint, &QPushButton::clicked, this, &TFPS::SBPrintClick);
    connect(SBAide, &QPushButton::clicked, this, &TFPS::SBAideClick);
    connect(SBHypothese, &QPushButton::clicked, this, &TFPS::SBHypotheseClick);
    connect(SBQuit, &QPushButton::clicked, this, &QWidget::close);

    // The study follows the choices and the texts of the fields as they change.
    for (QRadioButton *rb : {RB2020, RB7515}) {
        // toggled keeps the study's choices equal to the buttons; Qt emits it before clicked, so
        // when RazClick runs the study already holds the new beam.
        connect(rb, &QRadioButton::toggled, this, &TFPS::lireChoix);
        connect(rb, &QRadioButton::clicked, this, &TFPS::RazClick);
    }
    for (QRadioButton *rb : RBPlancher) {
        connect(rb, &QRadioButton::toggled, this, &TFPS::lireChoix);
        connect(rb, &QRadioButton::clicked, this, &TFPS::RazClick);
        // Leaving a floor button shows the chosen floor's name through RGTypePlancherExit in
        // eventFilter.
        rb->installEventFilter(this);
    }
    // The filter watches RB7515 gaining the focus, to check the span against the twin beams.
    RB7515->installEventFilter(this);

    QList<EditNumerique *> tous;
    for (int i = 0; i < 6; ++i) {
        // The index is copied so that each lambda keeps the index of its own box.
        const int n = i;
        EL[i]->definirControle([this, n] { return controlerPortee(n); });
        EPP[i]->definirControle([this, n] { return controlerPoidsPropre(n); });
        EG[i]->definirControle([this, n] { return controlerCharge(n); });
        EQ[i]->definirControle([this, n] { return controlerSurcharge(n); });
        // Enter walks through the box: span, self-weight, G, Q and back to the span.
        connect(EL[i], &EditNumerique::toucheEntree, EPP[i], [this, n] { EPP[n]->setFocus(Qt::TabFocusReason); });
        connect(EPP[i], &EditNumerique::toucheEntree, EG[i], [this, n] { EG[n]->setFocus(Qt::TabFocusReason); });
        connect(EG[i], &EditNumerique::toucheEntree, EQ[i], [this, n] { EQ[n]->setFocus(Qt::TabFocusReason); });
        connect(EQ[i], &EditNumerique::toucheEntree, EL[i], [this, n] { EL[n]->setFocus(Qt::TabFocusReason); });
        tous << EL[i] << EPP[i] << EG[i] << EQ[i];
        connect(EL[i], &QLineEdit::textChanged, this,
                [this, n](const QString &t) { m_etude.saisir(EtudePS::DPortee, n, t); });
        connect(EPP[i], &QLineEdit::textChanged, this,
                [this, n](const QString &t) { m_etude.saisir(EtudePS::DPoidsPropre, n, t); });
        connect(EG[i], &QLineEdit::textChanged, this,
                [this, n](const QString &t) { m_etude.saisir(EtudePS::DCharge, n, t); });
        connect(EQ[i], &QLineEdit::textChanged, this,
                [this, n](const QString &t) { m_etude.saisir(EtudePS::DSurcharge, n, t); });
    }
    // Only the four floors (indices 0 to 3) show the weight note when their self-weight is
    // entered; the roof slopes never do.
    for (int i = 0; i < 4; ++i) {
        connect(EPP[i], &EditNumerique::entree, MmPoids, &QWidget::show);
        EPP[i]->setMouseTracking(true);
    }
    for (int i = 0; i < 3; ++i) {
        const int n = i;
        EH[i]->definirControle([this, n] { return controlerHauteur(n); });
        connect(EH[i], &QLineEdit::textChanged, this, [this, n](const QString &t) { m_etude.saisirHauteur(n, t); });
        tous << EH[i];
    }
    // The window's own wrapper is used so that a refusal from the twin check calls revenir on the
    // span field.
    EPortee->definirControle([this] { return controlerPorteePoutre(); });
    connect(EPortee, &QLineEdit::textChanged, this, [this](const QString &t) { m_etude.saisirPorteePoutre(t); });
    connect(EPortee, &EditNumerique::toucheEntree, RB2020, [this] { RB2020->setFocus(Qt::TabFocusReason); });
    tous << EPortee;

    for (EditNumerique *e : tous) {
        e->installEventFilter(this);
        // Every change of any numeric field, typed or written back by a rule, clears the result
        // and shows the chosen beam and floor again.
        connect(e, &QLineEdit::textChanged, this, &TFPS::RazClick);
    }
}

void TFPS::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Only the first show asked by the program sizes and places the window; spontaneous shows come
    // from the window system, e.g. on restoring it.
    if (m_premierAffichage && !e->spontaneous()) {
        // Roomy, but within a 1366 x 768 laptop under its title bar and task
        // bar even where the desktop does not tell the task bar's room.
        m_premierAffichage = false;
        // E.g. a size hint of 1100 x 700 grows to 1240 x 840, then is cut to at most 1366 x 728
        // shrunk by the usual frame margins.
        const QSize portable = QSize(1366, 728).shrunkBy(tavo::MargesCadreHabituelles);
        tavo::PlacerDansEcran(this, sizeHint().expandedTo(QSize(1240, 840)).boundedTo(portable));
    }
    // The title is rewritten on every show, the version text appended.
    setWindowTitle(TitreFiche + tavo::TexteVersion(QStringLiteral(" Version ")));
    // The window opens with no field in hand: the first click on the drawing
    // must not be met by the check of an untouched span.
    if (!focusWidget())
        setFocus(Qt::OtherFocusReason);
}

bool TFPS::eventFilter(QObject *objet, QEvent *e)
{
    // Typing rules on top of the numeric filter: no leading zero anywhere, and
    // a single point in the spans and heights.
    if (e->type() == QEvent::KeyPress) {
        if (auto *edit = qobject_cast<EditNumerique *>(objet)) {
            const QString t = static_cast<QKeyEvent *>(e)->text();
            // Returning true swallows the key: a "0" typed into an empty field never reaches it.
            if (t == QLatin1String("0") && edit->text().isEmpty())
                return true;
            // The single-point rule holds only for the lengths: the beam span, the element spans
            // and the wall heights; loads are left to the numeric filter.
            const bool longueur = edit == EPortee || std::find(EL.begin(), EL.end(), edit) != EL.end()
                || std::find(EH.begin(), EH.end(), edit) != EH.end();
            if (t == QLatin1String(".") && longueur && edit->text().contains('.'))
                return true;
        }
        // Other keys and keys on other objects go through unchanged.
        return false;
    }

    // The note on floor weights: shown over a floor's self-weight, hidden over
    // the rest of the window.
    if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove) {
        // Only the self-weights of the four floors show the note; the roof slopes' EPP[4] and
        // EPP[5] are outside the range searched.
        if (std::find(EPP.begin(), EPP.begin() + 4, objet) != EPP.begin() + 4) {
            MmPoids->show();
        } else if (objet == this || objet == PResultat
                   || std::find(m_boites.begin(), m_boites.end(), objet) != m_boites.end()) {
            MmPoids->hide();
        }
        return false;
    }

    if (e->type() == QEvent::FocusIn && objet == RB7515) {
        const auto raison = static_cast<QFocusEvent *>(e)->reason();
        // Focus brought back by activating the window or closing a popup is not a choice of the
        // twin beams, so it runs no check.
        if (raison != Qt::ActiveWindowFocusReason && raison != Qt::PopupFocusReason) {
            // Once the click has chosen the twin beams, check the span against them.
            QPointer<TFPS> moi(this);
            // Posting with zero delay lets the click finish checking the button before the span is
            // checked; the QPointer guards against the window being gone by then.
            QTimer::singleShot(0, this, [moi] {
                if (moi)
                    moi->controlerJumelees();
            });
        }
        return false;
    }

    // Leaving any of the four floor buttons refreshes the floor's name in the result panel.
    if (e->type() == QEvent::FocusOut && std::find(RBPlancher.begin(), RBPlancher.end(), objet) != RBPlancher.end()) {
        RGTypePlancherExit();
        return false;
    }
    // Every other event goes on to the base class.
    return QWidget::eventFilter(objet, e);
}

// --- Leaving the fields ---------------------------------------------------------

void TFPS::ecrireTextes()
{
    // Only the texts the rules rewrite are written back: element spans, G, wall heights and the
    // beam span; self-weights and Q are never rewritten.
    for (int i = 0; i < 6; ++i) {
        ecrire(EL[i], m_etude.texte(EtudePS::DPortee, i));
        ecrire(EG[i], m_etude.texte(EtudePS::DCharge, i));
    }
    for (int i = 0; i < 3; ++i)
        ecrire(EH[i], m_etude.hauteur(i));
    ecrire(EPortee, m_etude.porteePoutre());
}

bool TFPS::controlerPortee(int i)
{
    return m_etude.controlerPortee(i);
}

bool TFPS::controlerPoidsPropre(int i)
{
    const bool ok = m_etude.controlerPoidsPropre(i);
    // A valid self-weight hides the note, but not while the erasing flag is set; roof slopes (i of
    // 4 or 5) never showed it.
    if (ok && !m_etude.effacement() && i < 4)
        MmPoids->hide();
    return ok;
}

bool TFPS::controlerCharge(int i)
{
    return m_etude.controlerCharge(i);
}

bool TFPS::controlerSurcharge(int i)
{
    return m_etude.controlerSurcharge(i);
}

bool TFPS::controlerHauteur(int i)
{
    return m_etude.controlerHauteur(i);
}

bool TFPS::controlerPorteePoutre()
{
    bool jumelees = false;
    const bool ok = m_etude.controlerPorteePoutre(&jumelees);
    // Only a refusal from the twin check calls revenir on the span field; the other refusals are
    // left to the field's own leaving check.
    if (jumelees)
        EPortee->revenir();
    return ok;
}

bool TFPS::controlerJumelees()
{
    // Called once RB7515 has taken the focus; a refusal calls revenir on the span field, as a twin
    // refusal does when the span is left.
    if (m_etude.controlerJumelees())
        return true;
    EPortee->revenir();
    return false;
}

// --- The drawing ------------------------------------------------------------------

bool TFPS::imageVisible(ElementMaison e) const
{
    return IMaison->estVisible(e);
}

void TFPS::focaliser(Boite b)
{
    const int p = indexPlancher(b);
    // A floor or roof box takes its span field, a wall box its height: BMur gives IndiceMur 2,
    // hence EH[2].
    EditNumerique *e = p >= 0 ? EL[p] : EH[indexMur(b)];
    e->setFocus(Qt::OtherFocusReason);
}

void TFPS::montrerStructure()
{
    // A field that goes away hands the focus to the window itself, not to the
    // next field of the chain, whose own check would then run (the study has
    // already set the erasing flag).
    QWidget *focus = focusWidget();
    // The focus moves before any box is hidden, since hiding the box that holds it would pass it
    // on to a field whose check would run.
    for (int b = 0; b < NbBoites; ++b)
        if (!m_etude.present(Boite(b)) && focus && m_boites[b]->isAncestorOf(focus))
            setFocus(Qt::OtherFocusReason);
    for (int b = 0; b < NbBoites; ++b)
        m_boites[b]->setVisible(m_etude.present(Boite(b)));
    // Each picture of the drawing follows the study's imageVisible for its drawing index.
    for (int i = 0; i < NbElementsMaison; ++i)
        IMaison->definirVisible(static_cast<ElementMaison>(i), m_etude.imageVisible(i));
    // The single wall shows both wall pictures under one name and leaves the
    // intermediate floors without a zone.
    const bool unique = m_etude.murUnique();
    IMaison->definirLibelle(ElementMaison::MurBas, unique ? QStringLiteral("Mur ") : QStringLiteral("Mur 1"));
    IMaison->definirLibelle(ElementMaison::MurHaut, unique ? QString() : QStringLiteral("Mur 2"));
    // With the single wall the intermediate floors 3 and 4 cannot be clicked on the drawing.
    IMaison->definirZoneActive(ElementMaison::Plancher3, !unique);
    IMaison->definirZoneActive(ElementMaison::Plancher4, !unique);
}

void TFPS::poserMurUnique()
{
    // Sets the same pictures, wall names and zones as montrerStructure does for a single wall,
    // then clears the result, since the structure changed.
    m_etude.poserElement(BMur, true);
    m_boites[BMur]->setVisible(true);
    IMaison->definirVisible(ElementMaison::MurBas, true);
    IMaison->definirVisible(ElementMaison::MurHaut, true);
    IMaison->definirLibelle(ElementMaison::MurBas, QStringLiteral("Mur "));
    IMaison->definirLibelle(ElementMaison::MurHaut, QString());
    IMaison->definirZoneActive(ElementMaison::Plancher3, false);
    IMaison->definirZoneActive(ElementMaison::Plancher4, false);
    EffacerResultat();
}

void TFPS::retirerMurUnique()
{
    m_etude.poserElement(BMur, false);
    m_boites[BMur]->setVisible(false);
    // Without the single wall each wall picture follows walls 1 and 2 again, under their own
    // names, and floors 3 and 4 become clickable.
    IMaison->definirVisible(ElementMaison::MurBas, m_etude.present(BMur1));
    IMaison->definirVisible(ElementMaison::MurHaut, m_etude.present(BMur2));
    IMaison->definirLibelle(ElementMaison::MurBas, QStringLiteral("Mur 1"));
    IMaison->definirLibelle(ElementMaison::MurHaut, QStringLiteral("Mur 2"));
    IMaison->definirZoneActive(ElementMaison::Plancher3, true);
    IMaison->definirZoneActive(ElementMaison::Plancher4, true);
}

void TFPS::poserElement(Boite b, bool present)
{
    // Nothing is done when the element is already in the asked state.
    if (present == m_etude.present(b))
        return;
    if (b == BMur) {
        if (present)
            poserMurUnique();
        else
            retirerMurUnique();
        return;
    }
    // As in montrerStructure, a box about to hide that holds the focus hands it to the window
    // first.
    if (!present && focusWidget() && m_boites[b]->isAncestorOf(focusWidget()))
        setFocus(Qt::OtherFocusReason);
    // The study's flag, the box and the element's picture change together.
    m_etude.poserElement(b, present);
    m_boites[b]->setVisible(present);
    IMaison->definirVisible(imageDe(b), present);
}

void TFPS::IMaisonClick(ElementMaison e)
{
    // The picture's enum value is the drawing index the study expects; the study decides whether
    // to add, remove or ask.
    const EtudePS::Clic clic = m_etude.cliquerElement(static_cast<int>(e));
    montrerStructure();
    // The structure changed: the result shown no longer answers it.
    if (clic.change)
        EffacerResultat();
    // champ is -1 when no field is to be typed next.
    if (clic.champ >= 0)
        focaliser(Boite(clic.champ));
}

// --- Result ------------------------------------------------------------------------

void TFPS::EffacerResultat()
{
    // The beam and floor names stay shown; only the verdict, the steels and the totals go, and the
    // study forgets its result too.
    for (QLabel *l : {LConvient, LRive, LAcierRive, LContinuite, LAcierContinuite, LNeConvientPas})
        l->setVisible(false);
    LbGtotal->clear();
    LbQtotal->clear();
    m_etude.effacerResultat();
}

void TFPS::RazClick()
{
    EffacerResultat();
    // The beam's name shows only once a beam is chosen; the study already holds the new choice,
    // since toggled runs before clicked.
    if (RB2020->isChecked() || RB7515->isChecked()) {
        LNomPoutre->setText(m_etude.nomPoutre());
        LNomPoutre->setVisible(true);
    }
    // The floor's name is refreshed too, when a floor is chosen.
    RGTypePlancherExit();
}

void TFPS::RGTypePlancherExit()
{
    const int p = typePlancher();
    // No floor chosen: the floor labels are left as they are.
    if (p < 0)
        return;
    LNomPlancher->setText(EtudePS::NomPlancher(p));
    LNomPlancher->setVisible(true);
    LAssociee->setVisible(true);
}

TypePoutre TFPS::typePoutre() const
{
    if (RB2020->isChecked())
        return TypePoutre::PR2020;
    if (RB7515->isChecked())
        return TypePoutre::PR7515Jumelees;
    return TypePoutre::Aucune;
}

int TFPS::typePlancher() const
{
    // The group is exclusive, so at most one button is checked; -1 when none is.
    for (int i = 0; i < 4; ++i)
        if (RBPlancher[i]->isChecked())
            return i;
    return -1;
}

void TFPS::lireChoix()
{
    m_etude.choisirPoutre(typePoutre());
    m_etude.choisirPlancher(typePlancher());
}

void TFPS::AffichageResultat()
{
    // All verdict labels are hidden first, so a result that changed from suitable to unsuitable
    // leaves none of the old texts showing.
    for (QLabel *l : {LConvient, LRive, LAcierRive, LContinuite, LAcierContinuite, LNeConvientPas})
        l->setVisible(false);
    LbGtotal->setText(m_etude.texteGtotal());
    LbQtotal->setText(m_etude.texteQtotal());
    // An unsuitable beam shows the totals and the single sentence, without steels.
    if (!m_etude.convient()) {
        LNeConvientPas->setVisible(true);
        return;
    }
    LAcierRive->setText(m_etude.texteAcierRive());
    LAcierContinuite->setText(m_etude.texteAcierContinuite());
    for (QLabel *l : {LConvient, LRive, LAcierRive, LContinuite, LAcierContinuite})
        l->setVisible(true);
}

void TFPS::SBCalculerClick()
{
    // The study's beam and floor are made equal to the buttons before it validates them.
    lireChoix();
    EtudePS::Suivi suivi;
    // The focus goes to the choice the validation found missing.
    suivi.refus = [this](EtudePS::Refus r) {
        (r == EtudePS::Refus::PlancherAssocie ? static_cast<QWidget *>(RBPlancher[0])
             : r == EtudePS::Refus::Portee    ? static_cast<QWidget *>(EPortee)
                                              : RB2020)
            ->setFocus(Qt::OtherFocusReason);
    };
    suivi.resultat = [this] { AffichageResultat(); };
    // The return value is not used: the refusal and verdict messages go through the study's
    // message seam and the panel is filled by the resultat callback.
    m_etude.calculer(suivi);
}

void TFPS::SBPrintClick()
{
    // The field being typed in is left first: the page prints its value as
    // the leaving rules write it.
    if (!tavo::ControlerSaisieEnCours(this))
        return;
    // The calculation runs again so the page answers the current inputs; the preview opens only
    // when a suitable beam was found.
    SBCalculerClick();
    if (!m_etude.sansResultat())
        m_edition->Apercu(m_etude, this);
}

void TFPS::SBAideClick()
{
    tavo::AfficherAide(tavo::FichierAideCourant(), SujetAide);
}

void TFPS::SBHypotheseClick()
{
    tavo::AfficherAide(tavo::FichierAideCourant(), SujetHypotheses);
}
