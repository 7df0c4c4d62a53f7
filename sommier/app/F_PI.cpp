/*
 * Builds and drives the window of the industrial beam study: the drawing with the three element
 * boxes, the floor kinds, the span and thickness, the imposed dimension, the result panel and the
 * commands. Each widget change is copied into the EtudePI member through saisir, choisirPlancher,
 * imposer, choisirLargeur and choisirRetombee, and texts rewritten by the study come back through
 * ecrireTextes. Leaving an edit runs the study's rule for its field, guarded by m_retour so that
 * one refused field does not set off the rules of the others. A click on the drawing goes to
 * cliquerElement, after which montrerElements brings boxes, kinds and thickness in line with the
 * study.
 */
#include "F_PI.h"

#include "R_PI.h"

#include "Catalogue.h"
#include "EditNumerique.h"
#include "Formatage.h"
#include "Interface.h"
#include "Messages.h"
#include "UConst.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace tavo::sommier;
using tavo::sommier::ElementPI;

namespace {

// Help topic numbers handed to AfficherAide; AideOutil is also given to
// InstallerTouchesPrincipales.
const int AideOutil = 11;
const int AideHypotheses = 5;

const QString TitreFiche = QStringLiteral("Prédimensionnement des Poutres de Indutrielles");

// Captions and object names of the floor-kind buttons, in kind order. The button at index i stands
// for kind i in typePlancherChoisi and choisirPlancher, and the buttons below SansPlancher are the
// kinds that need a floor.
const char *const LibellesPlancher[NbTypesPlancher] = {
    "Hourdis Béton ",
    "Hourdis Polystyrène",
    "Dalle pleine ou prédalle",
    "Dalles alvéolée sans table",
    "Dalle alvéolée avec table de 5 cm",
    "Pas de planchers associés",
};
const char *const NomsPlancher[NbTypesPlancher] = {
    "RBHourdisBeton",      "RBHourdisPolystyrene", "RBDallePleine",
    "RBAlveoleeSansTable", "RBAlveoleeAvecTable",  "RBSansPlancher",
};

QLabel *etiquette(const QString &texte, QWidget *parent, const QString &nom = {})
{
    // Plain text format, so a caption is never read as rich text.
    auto *l = new QLabel(texte, parent);
    l->setTextFormat(Qt::PlainText);
    if (!nom.isEmpty())
        l->setObjectName(nom);
    return l;
}

tavo::EditNumerique *editNumerique(const QString &nom, QWidget *parent, const QString &bulle = {})
{
    // Every numeric edit has the same fixed width of 80 pixels and is right aligned.
    auto *e = new tavo::EditNumerique(parent);
    e->setObjectName(nom);
    e->setFixedWidth(80);
    e->setAlignment(Qt::AlignRight);
    if (!bulle.isEmpty())
        e->setToolTip(bulle);
    return e;
}

QPushButton *bouton(const QString &nom, const QString &texte, const QString &bulle, QWidget *parent)
{
    // Because command buttons take no focus, a click on Calculer or Imprimer does not leave the
    // edit being typed in, so its leaving rule has not run yet; SBPrintClick runs it itself.
    auto *b = new QPushButton(texte, parent);
    b->setObjectName(nom);
    b->setToolTip(bulle);
    // Command buttons never take the focus from the edit being typed in.
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumWidth(92);
    return b;
}

// Unchecks a button of an exclusive set.
void decocher(QRadioButton *b)
{
    // An auto-exclusive button cannot be unchecked on its own, so exclusivity is lifted around
    // setChecked(false). The uncheck still emits toggled, which reaches lireDimension or
    // choisirPlancher.
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(true);
}

void garderPlace(QWidget *w)
{
    // A hidden widget keeps its room in the layout, so showing and hiding boxes, lists and result
    // labels never moves the other controls.
    QSizePolicy sp = w->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    w->setSizePolicy(sp);
}


// A text the study rewrote, written back into its field.
void ecrire(tavo::EditNumerique *e, const QString &texte)
{
    // A differing text goes through setText, whose textChanged also runs saisir and
    // EffacerResultat; an equal text is left alone.
    if (e->text() != texte)
        e->setText(texte);
}

} // namespace

TFPI::TFPI(QWidget *parent) : QWidget(parent)
{
    // The widgets are built first, because the rewrite callback and FormCreate use them.
    setObjectName(QStringLiteral("FPI"));
    construireFiche();
    // A rule that rewrites a text (a span, a thickness, an empty G) shows it at once.
    m_etude.surReecriture([this] { ecrireTextes(); });
    m_edition = new TFEditionPI(this);
    FormCreate();
}

TFPI::~TFPI() = default;

void TFPI::FormCreate()
{
    // Sommier records its update level only: its path is recorded by the installation.
    tavo::DescriptionOutil outil;
    outil.valeurNiveau = tavo::ValNiveauSommier;
    outil.niveau = tavo::NiveauMiseAJour;
    tavo::DemarrerFenetrePrincipale(outil);
    tavo::Catalogue::ConnecterCatalogue();

    tavo::PreparerLabelAvertissement(LAvertissement);
    tavo::InstallerAvertissement(this, LAvertissement);
    tavo::InstallerTouchesPrincipales(this, AideOutil);
    // The option that holds the focus shows it, however the focus came there.
    tavo::MontrerFocusOptions(this);
}

void TFPI::construireFiche()
{
    setWindowTitle(TitreFiche);

    // One column: the warning, then the structure zone, which takes the spare height, then floor,
    // beam and result side by side, then the command bar.
    auto *racine = new QVBoxLayout(this);
    racine->setContentsMargins(12, 10, 12, 10);
    racine->setSpacing(8);

    LAvertissement = etiquette(QString(), this, QStringLiteral("LAvertissement"));
    LAvertissement->setAlignment(Qt::AlignCenter);
    {
        // The warning keeps its room once it hides: the drawing under it stays put.
        QSizePolicy sp = LAvertissement->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        LAvertissement->setSizePolicy(sp);
    }
    racine->addWidget(LAvertissement);

    racine->addLayout(construireZoneStructure(), 1);
    // Associated floor, beam and imposed dimension, then the result.
    auto *milieu = new QHBoxLayout;
    milieu->setSpacing(10);
    milieu->addWidget(construireZonePlancher());
    milieu->addLayout(construireZonePoutre());
    milieu->addLayout(construireZoneResultats(), 1);
    racine->addLayout(milieu);
    racine->addLayout(construireBarreCommandes());

    // Signals are connected only after every widget exists, since the connections name them.
    brancherCommandes();
    brancherEdits();
}

// The drawing of the beam with the boxes of its elements: the floors on either side, the line load above.
QLayout *TFPI::construireZoneStructure()
{
    // Three columns: the left floor box, the centre (the linear load box over the drawing) and the
    // right floor box. Only the centre stretches, and the floor boxes sit on its bottom line.
    auto *haut = new QGridLayout;
    haut->setHorizontalSpacing(10);
    // Each element box starts hidden and keeps its room; montrerElements shows it once the study
    // has that element.
    auto boiteElement = [&](const QString &nom, const QString &titre) {
        auto *g = new QGroupBox(titre, this);
        g->setObjectName(nom);
        garderPlace(g);
        g->hide();
        return g;
    };
    // Builds a floor box's four edits, named EL, EPP, EG and EQ followed by the side number, and
    // stores them in the member pointers passed by reference. Each caption is the buddy of its
    // edit.
    auto lignesPlancher = [&](QGroupBox *g, tavo::EditNumerique *&L, tavo::EditNumerique *&PP, tavo::EditNumerique *&G,
                              tavo::EditNumerique *&Q, const QString &n) {
        auto *grille = new QGridLayout(g);
        L = editNumerique(QStringLiteral("EL") + n, g);
        PP = editNumerique(QStringLiteral("EPP") + n, g);
        G = editNumerique(QStringLiteral("EG") + n, g);
        Q = editNumerique(QStringLiteral("EQ") + n, g);
        const std::pair<QString, tavo::EditNumerique *> lignes[] = {
            {QStringLiteral("Portée (m):"), L},
            {QStringLiteral("Pp (daN/m²):"), PP},
            {QStringLiteral("G (daN/m²):"), G},
            {QStringLiteral("Q (daN/m²):"), Q},
        };
        int r = 0;
        for (const auto &[libelle, edit] : lignes) {
            auto *lib = etiquette(libelle, g);
            lib->setBuddy(edit);
            grille->addWidget(lib, r, 0);
            grille->addWidget(edit, r, 1);
            ++r;
        }
    };
    PPlancherGauche = boiteElement(QStringLiteral("PPlancherGauche"), NomElement(ElementPI::PlancherGauche));
    lignesPlancher(PPlancherGauche, EL1, EPP1, EG1, EQ1, QStringLiteral("1"));
    PPlancherDroite = boiteElement(QStringLiteral("PPlancherDroite"), NomElement(ElementPI::PlancherDroite));
    lignesPlancher(PPlancherDroite, EL2, EPP2, EG2, EQ2, QStringLiteral("2"));

    PChargeLineaire = boiteElement(QStringLiteral("PChargeLineaire"), NomElement(ElementPI::ChargeLineaire));
    {
        auto *l = new QHBoxLayout(PChargeLineaire);
        EG3 = editNumerique(QStringLiteral("EG3"), PChargeLineaire);
        EQ3 = editNumerique(QStringLiteral("EQ3"), PChargeLineaire);
        // These two are loads per metre of beam, added as they are.
        auto *lg = etiquette(QStringLiteral("G (daN/ml):"), PChargeLineaire);
        lg->setBuddy(EG3);
        auto *lq = etiquette(QStringLiteral("Q (daN/ml):"), PChargeLineaire);
        lq->setBuddy(EQ3);
        l->addWidget(lg);
        l->addWidget(EG3);
        l->addSpacing(12);
        l->addWidget(lq);
        l->addWidget(EQ3);
    }

    // The drawing's zoneCliquee signal drives IPoutreClick.
    IPoutre = new tavo::sommier::DessinPoutre(this);
    auto *centre = new QVBoxLayout;
    centre->addWidget(PChargeLineaire, 0, Qt::AlignHCenter);
    centre->addWidget(IPoutre, 1);
    haut->addWidget(PPlancherGauche, 0, 0, Qt::AlignBottom);
    haut->addLayout(centre, 0, 1);
    haut->addWidget(PPlancherDroite, 0, 2, Qt::AlignBottom);
    haut->setColumnStretch(1, 1);
    return haut;
}

// The floor associated with the beam.
QWidget *TFPI::construireZonePlancher()
{
    GBPlancher = new QGroupBox(QStringLiteral("   Plancher associé     "), this);
    GBPlancher->setObjectName(QStringLiteral("GBPlancher"));
    GBPlancher->setToolTip(QStringLiteral("Définition du plancher associé à la poutre"));
    {
        auto *l = new QVBoxLayout(GBPlancher);
        for (int i = 0; i < NbTypesPlancher; ++i) {
            auto *rb = new QRadioButton(QString::fromUtf8(LibellesPlancher[i]), GBPlancher);
            rb->setObjectName(QLatin1String(NomsPlancher[i]));
            // The filter turns Enter into a move to the thickness, and a focus arrival into
            // RBPlancherEnter (see eventFilter).
            rb->installEventFilter(this);
            RBPlancher[i] = rb;
            l->addWidget(rb);
        }
        l->addStretch(1);
    }
    return GBPlancher;
}

// The beam: its span, the floor thickness, the imposed dimension.
QLayout *TFPI::construireZonePoutre()
{
    auto *colonne = new QVBoxLayout;
    auto *poutre = new QGroupBox(QStringLiteral("Définition de la poutre"), this);
    poutre->setObjectName(QStringLiteral("GBPoutre"));
    {
        auto *g = new QGridLayout(poutre);
        EPortee = editNumerique(QStringLiteral("EPortee"), poutre, QStringLiteral("Portée de la poutre"));
        EEpPlancher = editNumerique(QStringLiteral("EEpPlancher"), poutre,
                                    QStringLiteral("Epaisseur totale du plancher associé"));
        auto *lp = etiquette(QStringLiteral("Portée :"), poutre);
        lp->setBuddy(EPortee);
        g->addWidget(lp, 0, 0);
        g->addWidget(EPortee, 0, 1);
        g->addWidget(etiquette(QStringLiteral("m"), poutre), 0, 2);
        LEpaisseur1 = etiquette(QStringLiteral("Epaisseur totale "), poutre, QStringLiteral("LEpaisseur1"));
        LEpaisseur2 = etiquette(QStringLiteral("du plancher associé"), poutre, QStringLiteral("LEpaisseur2"));
        LUniteEpaisseur = etiquette(QStringLiteral("cm"), poutre, QStringLiteral("LUniteEpaisseur"));
        auto *lignesEp = new QVBoxLayout;
        lignesEp->setSpacing(0);
        lignesEp->addWidget(LEpaisseur1);
        lignesEp->addWidget(LEpaisseur2);
        g->addLayout(lignesEp, 1, 0);
        g->addWidget(EEpPlancher, 1, 1);
        g->addWidget(LUniteEpaisseur, 1, 2);
        g->setColumnStretch(3, 1);
        // The thickness edit is hidden and its captions greyed until a floor kind asks for it
        // (montrerEpaisseur).
        garderPlace(EEpPlancher);
        EEpPlancher->hide();
        for (QLabel *l : {LEpaisseur1, LEpaisseur2, LUniteEpaisseur})
            l->setEnabled(false);
    }
    colonne->addWidget(poutre);

    GBDimension = new QGroupBox(EtudePI::TexteDimensionImposee(), this);
    GBDimension->setObjectName(QStringLiteral("GBDimension"));
    GBDimension->setToolTip(QStringLiteral("Permet d'imposer une dimension à la poutre"));
    {
        auto *g = new QGridLayout(GBDimension);
        RBLargeur = new QRadioButton(QStringLiteral("Largeur :"), GBDimension);
        RBLargeur->setObjectName(QStringLiteral("RBLargeur"));
        RBLargeur->setToolTip(QStringLiteral("Impose une largeur de poutre"));
        RBRetombee = new QRadioButton(QStringLiteral("Retombée :"), GBDimension);
        RBRetombee->setObjectName(QStringLiteral("RBRetombee"));
        RBRetombee->setToolTip(QStringLiteral("Impose une retombée de poutre"));
        // The filter shows a dimension button's list as soon as the button takes the focus.
        RBLargeur->installEventFilter(this);
        RBRetombee->installEventFilter(this);
        CBLargeur = new QComboBox(GBDimension);
        CBLargeur->setObjectName(QStringLiteral("CBLargeur"));
        CBLargeur->addItems(EtudePI::ValeursLargeur());
        CBHauteur = new QComboBox(GBDimension);
        CBHauteur->setObjectName(QStringLiteral("CBHauteur"));
        CBHauteur->addItems(EtudePI::ValeursRetombee());
        // Both lists start on 20, the value the study holds before any choice, so window and study
        // agree from the start.
        CBLargeur->setCurrentText(QStringLiteral("20"));
        CBHauteur->setCurrentText(QStringLiteral("20"));
        LUniteLargeur = etiquette(QStringLiteral("cm"), GBDimension, QStringLiteral("LUniteLargeur"));
        LUniteHauteur = etiquette(QStringLiteral("cm"), GBDimension, QStringLiteral("LUniteHauteur"));
        // The lists and their units stay hidden until a dimension button is clicked or focused.
        for (QWidget *w : std::initializer_list<QWidget *>{CBLargeur, CBHauteur, LUniteLargeur, LUniteHauteur}) {
            garderPlace(w);
            w->hide();
        }
        SBEffacer = bouton(QStringLiteral("SBEffacer"), QStringLiteral("Effacer"),
                           QStringLiteral("Efface les dimensions imposées"), GBDimension);
        g->addWidget(RBLargeur, 0, 0);
        g->addWidget(CBLargeur, 0, 1);
        g->addWidget(LUniteLargeur, 0, 2);
        g->addWidget(RBRetombee, 1, 0);
        g->addWidget(CBHauteur, 1, 1);
        g->addWidget(LUniteHauteur, 1, 2);
        // The erase button spans both dimension rows.
        g->addWidget(SBEffacer, 0, 3, 2, 1, Qt::AlignVCenter);
        g->setColumnStretch(4, 1);
    }
    colonne->addWidget(GBDimension);
    return colonne;
}

// The load take-down and the result, hidden until a calculation finds a beam.
QLayout *TFPI::construireZoneResultats()
{
    auto *droite = new QVBoxLayout;
    auto *descente = new QGroupBox(QStringLiteral(" Descente de charge "), this);
    descente->setObjectName(QStringLiteral("GBDescente"));
    descente->setToolTip(QStringLiteral("Résultat de la descente de charge"));
    {
        auto *g = new QGridLayout(descente);
        // The load totals are filled by AffichageResultat and emptied by EffacerResultat.
        LbGtotal = etiquette(QString(), descente, QStringLiteral("LbGtotal"));
        LbQtotal = etiquette(QString(), descente, QStringLiteral("LbQtotal"));
        for (QLabel *l : {LbGtotal, LbQtotal}) {
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
            tavo::FigerTailleEtiquette(l, QStringLiteral("888 888"));
        }
        g->addWidget(etiquette(EtudePI::TexteChargesPermanentes(), descente), 0, 0);
        g->addWidget(LbGtotal, 0, 1);
        g->addWidget(etiquette(EtudePI::UniteChargeLineaire(), descente), 0, 2);
        g->addWidget(etiquette(EtudePI::TexteChargesExploitation(), descente), 1, 0);
        g->addWidget(LbQtotal, 1, 1);
        g->addWidget(etiquette(EtudePI::UniteChargeLineaire(), descente), 1, 2);
        g->setColumnStretch(3, 1);
    }
    droite->addWidget(descente);

    auto *panneau = new QFrame(this);
    panneau->setObjectName(QStringLiteral("PResultat"));
    panneau->setFrameShape(QFrame::StyledPanel);
    {
        auto *l = new QVBoxLayout(panneau);
        // The beam name is bold and a quarter larger than the default font.
        LNomPoutre = etiquette(QString(), panneau, QStringLiteral("LNomPoutre"));
        QFont f = LNomPoutre->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.25);
        LNomPoutre->setFont(f);
        LNomPoutre->setAlignment(Qt::AlignCenter);
        LbEtaiPoutre = etiquette(QString(), panneau, QStringLiteral("LbEtaiPoutre"));
        LbEtaiPlancher = etiquette(QString(), panneau, QStringLiteral("LbEtaiPlancher"));
        for (QLabel *e : {LbEtaiPoutre, LbEtaiPlancher})
            e->setAlignment(Qt::AlignCenter);
        LChapeauRive = etiquette(EtudePI::TexteRive(), panneau, QStringLiteral("LChapeauRive"));
        LAcierRive = etiquette(QString(), panneau, QStringLiteral("LAcierRive"));
        LChapeauContinuite = etiquette(EtudePI::TexteContinuite(), panneau, QStringLiteral("LChapeauContinuite"));
        LAcierContinuite = etiquette(QString(), panneau, QStringLiteral("LAcierContinuite"));
        for (QLabel *e : {LAcierRive, LAcierContinuite}) {
            QFont g = e->font();
            g.setBold(true);
            e->setFont(g);
        }
        l->setSpacing(3);
        l->addWidget(LNomPoutre);
        l->addWidget(LbEtaiPoutre);
        l->addWidget(LbEtaiPlancher);
        l->addSpacing(4);
        // Each hat steel under its caption: the bar text is long.
        auto *chapeaux = new QGridLayout;
        chapeaux->setVerticalSpacing(1);
        chapeaux->setColumnMinimumWidth(0, 16);
        chapeaux->addWidget(LChapeauRive, 0, 0, 1, 2);
        chapeaux->addWidget(LAcierRive, 1, 1);
        chapeaux->addWidget(LChapeauContinuite, 2, 0, 1, 2);
        chapeaux->addWidget(LAcierContinuite, 3, 1);
        chapeaux->setColumnStretch(1, 1);
        l->addLayout(chapeaux);
        l->addStretch(1);
        // Every result label starts hidden with its room kept; AffichageResultat shows them and
        // EffacerResultat hides them.
        for (QLabel *e : {LNomPoutre, LbEtaiPoutre, LbEtaiPlancher, LChapeauRive, LAcierRive, LChapeauContinuite,
                          LAcierContinuite}) {
            garderPlace(e);
            e->hide();
        }
        tavo::FigerTailleEtiquette(LNomPoutre, QStringLiteral("88 x 88 (Retombée)"));
        for (QLabel *e : {LbEtaiPoutre, LbEtaiPlancher})
            tavo::FigerTailleEtiquette(e, QStringLiteral("Poutre  étayée au 2/5 et 3/5 de la portée"));
        for (QLabel *e : {LAcierRive, LAcierContinuite})
            tavo::FigerTailleEtiquette(e, QStringLiteral("section: 88,88 cm²  Longueur: 88,88m"));
    }
    panneau->setMinimumWidth(330);
    droite->addWidget(panneau, 1);
    return droite;
}

// Commands.
QLayout *TFPI::construireBarreCommandes()
{
    auto *commandes = new QHBoxLayout;
    SBCalculer = bouton(QStringLiteral("SBCalculer"), QStringLiteral("Calculer"),
                        QStringLiteral("Calcule le prédimensionnement"), this);
    SBPrint
        = bouton(QStringLiteral("SBPrint"), QStringLiteral("Imprimer"), QStringLiteral("Imprime le résultat"), this);
    SBHypotheses = bouton(QStringLiteral("SBHypotheses"), QStringLiteral("Hypotheses"),
                          QStringLiteral("Hypothèses de calcul"), this);
    SBAide = bouton(QStringLiteral("SBAide"), QStringLiteral("Aide"), QStringLiteral("Aide à l'utilisation"), this);
    SBFermer = bouton(QStringLiteral("SBFermer"), QStringLiteral("Fermer"), QStringLiteral("Ferme la fenêtre"), this);
    commandes->addWidget(SBCalculer);
    commandes->addWidget(SBPrint);
    // The stretch keeps Calculer and Imprimer on the left and the other three commands on the
    // right.
    commandes->addStretch(1);
    commandes->addWidget(SBHypotheses);
    commandes->addWidget(SBAide);
    commandes->addWidget(SBFermer);
    return commandes;
}

// The drawing, the buttons and the choices.
void TFPI::brancherCommandes()
{
    connect(IPoutre, &tavo::sommier::DessinPoutre::zoneCliquee, this, &TFPI::IPoutreClick);
    connect(SBCalculer, &QPushButton::clicked, this, &TFPI::SBCalculerClick);
    connect(SBPrint, &QPushButton::clicked, this, &TFPI::SBPrintClick);
    connect(SBEffacer, &QPushButton::clicked, this, &TFPI::SBEffacerClick);
    connect(SBAide, &QPushButton::clicked, this, &TFPI::SBAideClick);
    connect(SBHypotheses, &QPushButton::clicked, this, &TFPI::SBHypothesesClick);
    connect(SBFermer, &QPushButton::clicked, this, &QWidget::close);

    // The study follows the choices as they change.
    for (int i = 0; i < NbTypesPlancher; ++i) {
        // toggled also fires when montrerElements or decocher changes a button, so the study
        // follows those changes too. The kind sent is whichever button is checked at that moment,
        // or PlancherNonChoisi.
        connect(RBPlancher[i], &QRadioButton::toggled, this, [this] { m_etude.choisirPlancher(typePlancherChoisi()); });
        // clicked fires only on a user action. RBPlancherEnter runs before the focus test, so the
        // thickness edit is already shown or hidden for the kind that was clicked.
        connect(RBPlancher[i], &QRadioButton::clicked, this, [this, i] {
            EffacerResultat();
            RBPlancherEnter(i);
            // Choosing a floor kind leads on to its thickness.
            if (i != SansPlancher && !EEpPlancher->isHidden())
                EEpPlancher->setFocus(Qt::OtherFocusReason);
        });
    }
    connect(RBRetombee, &QRadioButton::clicked, this, [this] {
        EffacerResultat();
        RBRetombeeEnter();
    });
    connect(RBLargeur, &QRadioButton::clicked, this, [this] {
        EffacerResultat();
        RBLargeurEnter();
    });
    // lireDimension runs on toggled, so the unchecks made by SBEffacerClick also set the study's
    // dimension back to Aucune.
    for (QRadioButton *rb : {RBRetombee, RBLargeur})
        connect(rb, &QRadioButton::toggled, this, &TFPI::lireDimension);
    // Any change of a list clears the result; the text is then handed to the study, which stores
    // it only if its list holds it.
    connect(CBLargeur, &QComboBox::currentIndexChanged, this, &TFPI::EffacerResultat);
    connect(CBHauteur, &QComboBox::currentIndexChanged, this, &TFPI::EffacerResultat);
    connect(CBLargeur, &QComboBox::currentTextChanged, this, [this](const QString &t) { m_etude.choisirLargeur(t); });
    connect(CBHauteur, &QComboBox::currentTextChanged, this, [this](const QString &t) { m_etude.choisirRetombee(t); });
}

void TFPI::brancherEdits()
{
    // This array follows the order of EtudePI::Champ, so index i is field i; edit() keeps the same
    // order.
    const std::array<tavo::EditNumerique *, 12> tous{EL1, EPP1, EG1, EQ1, EL2,     EPP2,
                                                     EG2, EQ2,  EG3, EQ3, EPortee, EEpPlancher};
    for (int i = 0; i < EtudePI::NbChamps; ++i) {
        tavo::EditNumerique *e = tous[i];
        const auto champ = static_cast<EtudePI::Champ>(i);
        e->installEventFilter(this);
        // Connected in this order, so the study holds the new text before the result is cleared.
        connect(e, &QLineEdit::textChanged, this, [this, champ](const QString &t) { m_etude.saisir(champ, t); });
        connect(e, &QLineEdit::textChanged, this, &TFPI::EffacerResultat);
        // Leaving a field runs the study's rule.
        controler(e, [this, champ] { return m_etude.controler(champ); });
    }

    // Enter goes round a floor's box, and between the two loads of the linear load.
    auto suivant = [this](tavo::EditNumerique *de, tavo::EditNumerique *vers) {
        connect(de, &tavo::EditNumerique::toucheEntree, this, [vers] { vers->setFocus(Qt::TabFocusReason); });
    };
    // Example of the cycle: Enter in EL1 goes to EPP1, then EG1, then EQ1, then back to EL1; the
    // right box does the same, and EG3 and EQ3 swap.
    suivant(EL1, EPP1);
    suivant(EPP1, EG1);
    suivant(EG1, EQ1);
    suivant(EQ1, EL1);
    suivant(EL2, EPP2);
    suivant(EPP2, EG2);
    suivant(EG2, EQ2);
    suivant(EQ2, EL2);
    suivant(EG3, EQ3);
    suivant(EQ3, EG3);
}

// --- Leaving checks -----------------------------------------------------------

void TFPI::controler(tavo::EditNumerique *e, std::function<bool()> controle)
{
    // The refused field is entered again, so the guard set for it ends.
    connect(e, &tavo::EditNumerique::entree, this, [this, e] {
        if (m_retour == e)
            m_retour = nullptr;
    });
    e->definirControle([this, e, controle = std::move(controle)] {
        // While another field is being returned to, this field's rule is skipped, so the focus
        // passing through on its way back raises no second message.
        if (m_retour && m_retour != e)
            return true;
        if (controle())
            return true;
        // The focus comes back once the current event is over; the guard
        // lasts until then (or, should the focus never come back, until the
        // pending events have run).
        m_retour = e;
        // The first zero timer runs after the current event and posts a second one, so the guard
        // is cleared only after the events queued in between, the focus coming back among them,
        // have run.
        QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, this, [this] { m_retour = nullptr; }); });
        return false;
    });
}

tavo::EditNumerique *TFPI::edit(EtudePI::Champ c) const
{
    // Same order as EtudePI::Champ; c is used as an index with no check, so it must be one of the
    // twelve fields.
    const std::array<tavo::EditNumerique *, EtudePI::NbChamps> tous{EL1, EPP1, EG1, EQ1, EL2,     EPP2,
                                                                    EG2, EQ2,  EG3, EQ3, EPortee, EEpPlancher};
    return tous[c];
}

void TFPI::ecrireTextes()
{
    // Every field is written back, not only the one a rule rewrote; ecrire leaves equal texts
    // alone.
    for (int i = 0; i < EtudePI::NbChamps; ++i)
        ecrire(edit(static_cast<EtudePI::Champ>(i)), m_etude.texte(static_cast<EtudePI::Champ>(i)));
}

// --- Keys and focus -------------------------------------------------------------

bool TFPI::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // For a key on an edit, returning true swallows the key.
        if (auto *edit = qobject_cast<tavo::EditNumerique *>(o)) {
            // No leading zero, and a single point in the lengths.
            if (k->text() == QLatin1String("0") && edit->text().isEmpty())
                return true;
            // The single-point limit applies only to the lengths EL1, EL2, EPortee and
            // EEpPlancher; in the load fields this filter lets a second point through.
            if (k->text() == QLatin1String(".") && edit->text().contains(QLatin1Char('.'))
                && (edit == EL1 || edit == EL2 || edit == EPortee || edit == EEpPlancher))
                return true;
            return false;
        }
        // On a floor-kind button other than the no-floor one, Enter is always swallowed, and it
        // moves to the thickness only when that field is shown; on other objects the key goes on.
        const bool entree = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        for (int i = 0; i < SansPlancher; ++i) {
            if (o == RBPlancher[i] && entree) {
                if (!EEpPlancher->isHidden())
                    EEpPlancher->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        return false;
    }
    if (e->type() == QEvent::FocusIn) {
        const auto raison = static_cast<QFocusEvent *>(e)->reason();
        // Focus that returns with the window's activation or after a popup closes is not an
        // arrival, so the enter handlers do not run again.
        if (raison == Qt::ActiveWindowFocusReason || raison == Qt::PopupFocusReason)
            return false;
        // A floor kind taking the focus shows or hides the thickness for that kind even before it
        // is checked; a dimension button shows its own list.
        for (int i = 0; i < NbTypesPlancher; ++i)
            if (o == RBPlancher[i])
                RBPlancherEnter(i);
        if (o == RBRetombee)
            RBRetombeeEnter();
        else if (o == RBLargeur)
            RBLargeurEnter();
    }
    // QWidget::eventFilter lets the focus event go on to the button.
    return QWidget::eventFilter(o, e);
}

void TFPI::RBPlancherEnter(int type)
{
    m_etude.entrerPlancher(type);
    montrerEpaisseur();
}

void TFPI::montrerEpaisseur()
{
    const bool demandee = m_etude.epaisseurDemandee();
    for (QLabel *l : {LEpaisseur1, LEpaisseur2, LUniteEpaisseur})
        l->setEnabled(demandee);
    // The field takes the study's text before it shows, so a thickness emptied for SansPlancher is
    // emptied on screen too.
    ecrire(EEpPlancher, m_etude.texte(EtudePI::EEpPlancher));
    EEpPlancher->setVisible(demandee);
}

void TFPI::lireDimension()
{
    // Retombée is tested first; with neither button checked the dimension is Aucune.
    m_etude.imposer(RBRetombee->isChecked()      ? DimensionImposee::Retombee
                        : RBLargeur->isChecked() ? DimensionImposee::Largeur
                                                 : DimensionImposee::Aucune);
}

void TFPI::RBRetombeeEnter()
{
    // Only the chosen dimension's list and unit are shown; the other ones keep their value but
    // hide.
    CBHauteur->show();
    LUniteHauteur->show();
    CBLargeur->hide();
    LUniteLargeur->hide();
}

void TFPI::RBLargeurEnter()
{
    CBLargeur->show();
    LUniteLargeur->show();
    CBHauteur->hide();
    LUniteHauteur->hide();
}

void TFPI::SBEffacerClick()
{
    // Unchecking emits toggled, so lireDimension sets the study's dimension to Aucune; the list
    // values stay as chosen.
    decocher(RBLargeur);
    decocher(RBRetombee);
    for (QWidget *w : std::initializer_list<QWidget *>{CBLargeur, CBHauteur, LUniteLargeur, LUniteHauteur})
        w->hide();
    // The imposed dimension is an input: a beam found with it no longer stands.
    EffacerResultat();
}

// --- The drawing ----------------------------------------------------------------

bool TFPI::estPresent(ElementPI e) const
{
    return m_etude.present(e);
}

void TFPI::montrerElements()
{
    // Each element's presence in the study is copied to the drawing and to the visibility of its
    // box.
    const std::pair<ElementPI, QGroupBox *> boites[] = {{ElementPI::PlancherGauche, PPlancherGauche},
                                                        {ElementPI::PlancherDroite, PPlancherDroite},
                                                        {ElementPI::ChargeLineaire, PChargeLineaire}};
    bool change = false;
    for (const auto &[e, boite] : boites) {
        const bool present = m_etude.present(e);
        // change records whether the drawing showed any element differently before this call.
        change = change || present != IPoutre->estPresent(e);
        IPoutre->definirPresent(e, present);
        boite->setVisible(present);
    }
    // Without a floor only "Pas de planchers associés" can be chosen.
    for (int i = 0; i < SansPlancher; ++i)
        RBPlancher[i]->setEnabled(!m_etude.sansPlancher());
    // The checked kind follows the study. A kind of 0 or more checks its button, which emits
    // toggled and sends the same kind back; any other value unchecks the checked button. Example:
    // a linear load clicked on an empty beam disables the floor kinds and checks the no-floor
    // button.
    const int type = m_etude.typePlancher();
    if (type != typePlancherChoisi()) {
        if (type >= 0)
            RBPlancher[type]->setChecked(true);
        else
            for (QRadioButton *rb : RBPlancher)
                if (rb->isChecked())
                    decocher(rb);
    }
    // The thickness follows as well; entering the no-floor state has already emptied it in the
    // study.
    montrerEpaisseur();
    // The loads have changed: the beam shown no longer answers them.
    if (change)
        EffacerResultat();
}

void TFPI::IPoutreClick(ElementPI e)
{
    // The study answers first, montrerElements then updates the screen, and the returned field
    // takes the focus; for example, a left floor just added gives EL1, and -1 leaves the focus
    // alone.
    const int suivant = m_etude.cliquerElement(e);
    montrerElements();
    if (suivant >= 0)
        edit(static_cast<EtudePI::Champ>(suivant))->setFocus(Qt::OtherFocusReason);
}

// --- Calculation ------------------------------------------------------------------

int TFPI::typePlancherChoisi() const
{
    // The index of the first checked button is the kind; with none checked, the result is
    // PlancherNonChoisi.
    for (int i = 0; i < NbTypesPlancher; ++i)
        if (RBPlancher[i]->isChecked())
            return i;
    return PlancherNonChoisi;
}

void TFPI::EffacerResultat()
{
    // Hides the result panel, empties the totals on screen, and clears the study's own load texts.
    for (QLabel *l :
         {LNomPoutre, LAcierRive, LAcierContinuite, LChapeauRive, LChapeauContinuite, LbEtaiPoutre, LbEtaiPlancher})
        l->hide();
    LbGtotal->clear();
    LbQtotal->clear();
    m_etude.effacerResultat();
}

void TFPI::SBCalculerClick()
{
    EtudePI::Suivi suivi;
    // The focus goes to what the validation found missing.
    suivi.refus = [this](EtudePI::Refus r) {
        // Refus::Dessin has no widget to focus, so the focus stays where it is.
        QWidget *focus = r == EtudePI::Refus::Portee ? static_cast<QWidget *>(EPortee)
            : r == EtudePI::Refus::Plancher          ? static_cast<QWidget *>(GBPlancher)
            : r == EtudePI::Refus::Epaisseur         ? static_cast<QWidget *>(EEpPlancher)
                                                     : nullptr;
        if (focus)
            focus->setFocus(Qt::OtherFocusReason);
    };
    // The wait cursor is set when the search starts and restored when it ends; calculer calls both
    // around the search.
    suivi.recherche = [](bool debut) {
        if (debut)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    // The panel is filled only when a beam was found; on a refusal or failure, calculer has
    // already shown its message.
    if (m_etude.calculer(suivi))
        AffichageResultat();
}

QString TFPI::designation() const
{
    return m_etude.designation();
}

void TFPI::AffichageResultat()
{
    // Totals, name and beam propping are always shown; floor propping and hat steel appear only
    // when a floor continues over the beam.
    LbGtotal->setText(m_etude.texteGtotal());
    LbQtotal->setText(m_etude.texteQtotal());
    LNomPoutre->setText(m_etude.designation());
    LNomPoutre->show();

    LbEtaiPoutre->setText(m_etude.etaiementPoutre());
    LbEtaiPoutre->show();
    if (m_etude.chapeauxMontres()) {
        LbEtaiPlancher->setText(m_etude.etaiementPlancher());
        LbEtaiPlancher->show();
        // Hat steel only where a floor continues over the beam.
        LAcierRive->setText(m_etude.texteAcierRive());
        LAcierContinuite->setText(m_etude.texteAcierContinuite());
        for (QLabel *l : {LChapeauRive, LAcierRive, LChapeauContinuite, LAcierContinuite})
            l->show();
    }
}

void TFPI::SBPrintClick()
{
    // The field being typed in is left first: the page prints its value as
    // the leaving rules write it (the floor's thickness with its decimal).
    if (!tavo::ControlerSaisieEnCours(this))
        return;
    // When ControlerSaisieEnCours returns false, nothing is printed. Otherwise the calculation
    // runs again so the page matches the current inputs, and the preview opens only when a beam
    // was found.
    SBCalculerClick();
    if (m_etude.resultat())
        m_edition->Apercu(m_etude, this);
}

void TFPI::SBAideClick()
{
    tavo::AfficherAide(tavo::FichierAideCourant(), AideOutil);
}

void TFPI::SBHypothesesClick()
{
    tavo::AfficherAide(tavo::FichierAideCourant(), AideHypotheses);
}

void TFPI::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // The window is sized and placed once, on the first show the program asks for; spontaneous
    // shows coming from the window system keep the size the user left.
    if (m_premierAffichage && !e->spontaneous()) {
        m_premierAffichage = false;
        // Within a 1366 x 768 laptop under its title bar and task bar, even
        // where the desktop does not tell the task bar's room.
        const QSize portable = QSize(1366, 728).shrunkBy(tavo::MargesCadreHabituelles);
        // The size hint is raised to at least 980 x 700 and then bounded by the laptop size less
        // the usual frame margins. boundedTo comes last, so the bound wins over the minimum; for
        // example, a hint of 900 x 650 becomes 980 x 700 before the bound applies.
        tavo::PlacerDansEcran(this, sizeHint().expandedTo(QSize(980, 700)).boundedTo(portable));
    }
    // The title is set again on every show, with the version text appended to the form title.
    setWindowTitle(TitreFiche + tavo::TexteVersion(QStringLiteral("  Version ")));
}
