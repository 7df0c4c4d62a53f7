#include "F_PI.h"

#include "CataloguePI.h"
#include "R_PI.h"

#include "AciersChapeau.h"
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

using namespace tavo::sommier;
using ecranpi::ElementPI;

namespace {

const int AideOutil = 11;
const int AideHypotheses = 5;

const QString TitreFiche = QStringLiteral("Prédimensionnement des Poutres de Indutrielles");

const QString MsgPorteePoutre = QStringLiteral("Vous devez donner la portée de la poutre");
const QString MsgPlancherAssocie =
    QStringLiteral("Vous devez sélectionner un plancher associé à la poutre ou \"pas de plancher associé\".");
const QString MsgDefinirPlancher =
    QStringLiteral("Vous devez définir, en cliquant sur le schéma, le plancher associé à la poutre.");
const QString MsgEpaisseur =
    QStringLiteral("Vous devez l'épaisseur du plancher associé à la poutre ou sélectionner \"pas de plancher associé\".");
const QString MsgAucunePoutre = QStringLiteral(
    "Aucune poutre ne convient avec ces hypothèses, modifiez les ou contacter notre bureau d'études");
const QString MsgManqueDonnees = QStringLiteral("Il manque des données pour lancer le calcul");
const QString MsgPortee = QStringLiteral("Vous devez entrer une portée ou supprimer l'élement");
const QString MsgPoidsPropre = QStringLiteral("Vous devez entrer le poids propre de l'élément");
const QString MsgSurcharge = QStringLiteral("Vous devez entrer une charge d'exploitation (minimun 100 daN/m²)");
const QString MsgEffacerPlancher = QStringLiteral("Voulez-vous effacer ce plancher ?");
const QString MsgEffacerMur = QStringLiteral("Voulez-vous effacer ce mur ?");

const char *const LibellesPlancher[NbTypesPlancher] = {
    "Hourdis Béton ",
    "Hourdis Polystyrène",
    "Dalle pleine ou prédalle",
    "Dalles alvéolée sans table",
    "Dalle alvéolée avec table de 5 cm",
    "Pas de planchers associés",
};
const char *const NomsPlancher[NbTypesPlancher] = {
    "RBHourdisBeton", "RBHourdisPolystyrene", "RBDallePleine",
    "RBAlveoleeSansTable", "RBAlveoleeAvecTable", "RBSansPlancher",
};

QLabel *etiquette(const QString &texte, QWidget *parent, const QString &nom = {})
{
    auto *l = new QLabel(texte, parent);
    l->setTextFormat(Qt::PlainText);
    if (!nom.isEmpty())
        l->setObjectName(nom);
    return l;
}

tavo::EditNumerique *editNumerique(const QString &nom, QWidget *parent, const QString &bulle = {})
{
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
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(true);
}

void garderPlace(QWidget *w)
{
    QSizePolicy sp = w->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    w->setSizePolicy(sp);
}

QString texteAcier(double As, double longueur)
{
    return QString::fromStdString(
        tavo::poutres::TexteAcierChapeau(As, longueur, tavo::SeparateurDecimal().toLatin1()));
}

} // namespace

TFPI::TFPI(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FPI"));
    construireFiche();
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

    auto *racine = new QVBoxLayout(this);
    racine->setContentsMargins(12, 10, 12, 10);
    racine->setSpacing(8);

    LAvertissement = etiquette(QString(), this, QStringLiteral("LAvertissement"));
    LAvertissement->setAlignment(Qt::AlignCenter);
    racine->addWidget(LAvertissement);

    // --- The drawing with the boxes of its elements --------------------------
    auto *haut = new QGridLayout;
    haut->setHorizontalSpacing(10);
    auto boiteElement = [&](const QString &nom, const QString &titre) {
        auto *g = new QGroupBox(titre, this);
        g->setObjectName(nom);
        garderPlace(g);
        g->hide();
        return g;
    };
    auto lignesPlancher = [&](QGroupBox *g, tavo::EditNumerique *&L, tavo::EditNumerique *&PP,
                              tavo::EditNumerique *&G, tavo::EditNumerique *&Q, const QString &n) {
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
    PPlancherGauche = boiteElement(QStringLiteral("PPlancherGauche"), QStringLiteral("Plancher à gauche"));
    lignesPlancher(PPlancherGauche, EL1, EPP1, EG1, EQ1, QStringLiteral("1"));
    PPlancherDroite = boiteElement(QStringLiteral("PPlancherDroite"), QStringLiteral("Plancher à droite"));
    lignesPlancher(PPlancherDroite, EL2, EPP2, EG2, EQ2, QStringLiteral("2"));

    PChargeLineaire = boiteElement(QStringLiteral("PChargeLineaire"), QStringLiteral("Charge linéaire"));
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

    IPoutre = new ecranpi::DessinPoutre(this);
    auto *centre = new QVBoxLayout;
    centre->addWidget(PChargeLineaire, 0, Qt::AlignHCenter);
    centre->addWidget(IPoutre, 1);
    haut->addWidget(PPlancherGauche, 0, 0, Qt::AlignBottom);
    haut->addLayout(centre, 0, 1);
    haut->addWidget(PPlancherDroite, 0, 2, Qt::AlignBottom);
    haut->setColumnStretch(1, 1);
    racine->addLayout(haut, 1);

    // --- Associated floor, beam, imposed dimension ---------------------------
    auto *milieu = new QHBoxLayout;
    milieu->setSpacing(10);

    GBPlancher = new QGroupBox(QStringLiteral("   Plancher associé     "), this);
    GBPlancher->setObjectName(QStringLiteral("GBPlancher"));
    GBPlancher->setToolTip(QStringLiteral("Définition du plancher associé à la poutre"));
    {
        auto *l = new QVBoxLayout(GBPlancher);
        for (int i = 0; i < NbTypesPlancher; ++i) {
            auto *rb = new QRadioButton(QString::fromUtf8(LibellesPlancher[i]), GBPlancher);
            rb->setObjectName(QLatin1String(NomsPlancher[i]));
            rb->installEventFilter(this);
            RBPlancher[i] = rb;
            l->addWidget(rb);
        }
        l->addStretch(1);
    }
    milieu->addWidget(GBPlancher);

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
        garderPlace(EEpPlancher);
        EEpPlancher->hide();
        for (QLabel *l : {LEpaisseur1, LEpaisseur2, LUniteEpaisseur})
            l->setEnabled(false);
    }
    colonne->addWidget(poutre);

    GBDimension = new QGroupBox(QStringLiteral("Dimension imposée"), this);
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
        RBLargeur->installEventFilter(this);
        RBRetombee->installEventFilter(this);
        CBLargeur = new QComboBox(GBDimension);
        CBLargeur->setObjectName(QStringLiteral("CBLargeur"));
        for (int v = 20; v <= 45; v += 5)
            CBLargeur->addItem(QString::number(v));
        CBHauteur = new QComboBox(GBDimension);
        CBHauteur->setObjectName(QStringLiteral("CBHauteur"));
        for (int v = 15; v <= 75; v += 5)
            CBHauteur->addItem(QString::number(v));
        CBLargeur->setCurrentText(QStringLiteral("20"));
        CBHauteur->setCurrentText(QStringLiteral("20"));
        LUniteLargeur = etiquette(QStringLiteral("cm"), GBDimension, QStringLiteral("LUniteLargeur"));
        LUniteHauteur = etiquette(QStringLiteral("cm"), GBDimension, QStringLiteral("LUniteHauteur"));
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
        g->addWidget(SBEffacer, 0, 3, 2, 1, Qt::AlignVCenter);
        g->setColumnStretch(4, 1);
    }
    colonne->addWidget(GBDimension);
    milieu->addLayout(colonne);

    auto *droite = new QVBoxLayout;
    auto *descente = new QGroupBox(QStringLiteral(" Descente de charge "), this);
    descente->setObjectName(QStringLiteral("GBDescente"));
    descente->setToolTip(QStringLiteral("Résultat de la descente de charge"));
    {
        auto *g = new QGridLayout(descente);
        LbGtotal = etiquette(QString(), descente, QStringLiteral("LbGtotal"));
        LbQtotal = etiquette(QString(), descente, QStringLiteral("LbQtotal"));
        for (QLabel *l : {LbGtotal, LbQtotal}) {
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setMinimumWidth(60);
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        g->addWidget(etiquette(QStringLiteral("Charges permanentes :"), descente), 0, 0);
        g->addWidget(LbGtotal, 0, 1);
        g->addWidget(etiquette(QStringLiteral("daN/ml"), descente), 0, 2);
        g->addWidget(etiquette(QStringLiteral("Charges d'exploitation :"), descente), 1, 0);
        g->addWidget(LbQtotal, 1, 1);
        g->addWidget(etiquette(QStringLiteral("daN/ml"), descente), 1, 2);
        g->setColumnStretch(3, 1);
    }
    droite->addWidget(descente);

    auto *panneau = new QFrame(this);
    panneau->setObjectName(QStringLiteral("PResultat"));
    panneau->setFrameShape(QFrame::StyledPanel);
    {
        auto *l = new QVBoxLayout(panneau);
        Label35 = etiquette(QString(), panneau, QStringLiteral("Label35"));
        QFont f = Label35->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.25);
        Label35->setFont(f);
        Label35->setAlignment(Qt::AlignCenter);
        LbEtaiPoutre = etiquette(QString(), panneau, QStringLiteral("LbEtaiPoutre"));
        LbEtaiPlancher = etiquette(QString(), panneau, QStringLiteral("LbEtaiPlancher"));
        for (QLabel *e : {LbEtaiPoutre, LbEtaiPlancher})
            e->setAlignment(Qt::AlignCenter);
        LChapeauRive = etiquette(QStringLiteral("Acier de chapeau en rive:"), panneau, QStringLiteral("LChapeauRive"));
        Label36 = etiquette(QString(), panneau, QStringLiteral("Label36"));
        LChapeauContinuite = etiquette(QStringLiteral("Acier de chapeau sur continuité:"), panneau,
                                       QStringLiteral("LChapeauContinuite"));
        Label37 = etiquette(QString(), panneau, QStringLiteral("Label37"));
        for (QLabel *e : {Label36, Label37}) {
            QFont g = e->font();
            g.setBold(true);
            e->setFont(g);
        }
        l->setSpacing(3);
        l->addWidget(Label35);
        l->addWidget(LbEtaiPoutre);
        l->addWidget(LbEtaiPlancher);
        l->addSpacing(4);
        // Each hat steel under its caption: the bar text is long.
        auto *chapeaux = new QGridLayout;
        chapeaux->setVerticalSpacing(1);
        chapeaux->setColumnMinimumWidth(0, 16);
        chapeaux->addWidget(LChapeauRive, 0, 0, 1, 2);
        chapeaux->addWidget(Label36, 1, 1);
        chapeaux->addWidget(LChapeauContinuite, 2, 0, 1, 2);
        chapeaux->addWidget(Label37, 3, 1);
        chapeaux->setColumnStretch(1, 1);
        l->addLayout(chapeaux);
        l->addStretch(1);
        for (QLabel *e : {Label35, LbEtaiPoutre, LbEtaiPlancher, LChapeauRive, Label36, LChapeauContinuite, Label37}) {
            garderPlace(e);
            e->hide();
        }
    }
    panneau->setMinimumWidth(330);
    droite->addWidget(panneau, 1);
    milieu->addLayout(droite, 1);
    racine->addLayout(milieu);

    // --- Commands -------------------------------------------------------------
    auto *commandes = new QHBoxLayout;
    SBCalculer = bouton(QStringLiteral("SBCalculer"), QStringLiteral("Calculer"),
                        QStringLiteral("Calcule le prédimensionnement"), this);
    SBPrint = bouton(QStringLiteral("SBPrint"), QStringLiteral("Imprimer"), QStringLiteral("Imprime le résultat"), this);
    SBHypotheses = bouton(QStringLiteral("SBHypotheses"), QStringLiteral("Hypotheses"),
                          QStringLiteral("Hypothèses de calcul"), this);
    SBAide = bouton(QStringLiteral("SBAide"), QStringLiteral("Aide"), QStringLiteral("Aide à l'utilisation"), this);
    SBFermer = bouton(QStringLiteral("SBFermer"), QStringLiteral("Fermer"), QStringLiteral("Ferme la fenêtre"), this);
    commandes->addWidget(SBCalculer);
    commandes->addWidget(SBPrint);
    commandes->addStretch(1);
    commandes->addWidget(SBHypotheses);
    commandes->addWidget(SBAide);
    commandes->addWidget(SBFermer);
    racine->addLayout(commandes);

    // --- Behaviour ------------------------------------------------------------
    connect(IPoutre, &ecranpi::DessinPoutre::zoneCliquee, this, &TFPI::IPoutreClick);
    connect(SBCalculer, &QPushButton::clicked, this, &TFPI::SBCalculerClick);
    connect(SBPrint, &QPushButton::clicked, this, &TFPI::SBPrintClick);
    connect(SBEffacer, &QPushButton::clicked, this, &TFPI::SBEffacerClick);
    connect(SBAide, &QPushButton::clicked, this, &TFPI::SBAideClick);
    connect(SBHypotheses, &QPushButton::clicked, this, &TFPI::SBHypothesesClick);
    connect(SBFermer, &QPushButton::clicked, this, &QWidget::close);

    for (int i = 0; i < NbTypesPlancher; ++i) {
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
    connect(CBLargeur, &QComboBox::currentIndexChanged, this, &TFPI::EffacerResultat);
    connect(CBHauteur, &QComboBox::currentIndexChanged, this, &TFPI::EffacerResultat);

    brancherEdits();
}

void TFPI::brancherEdits()
{
    const std::array<tavo::EditNumerique *, 12> tous{EL1, EPP1, EG1, EQ1, EL2, EPP2, EG2, EQ2, EG3, EQ3, EPortee, EEpPlancher};
    for (tavo::EditNumerique *e : tous) {
        e->installEventFilter(this);
        connect(e, &QLineEdit::textChanged, this, &TFPI::EffacerResultat);
    }

    // Leaving a field.
    controler(EL1, [this] { return controlePortee(EL1); });
    controler(EL2, [this] { return controlePortee(EL2); });
    controler(EPP1, [this] { return controlePoidsPropre(EPP1); });
    controler(EPP2, [this] { return controlePoidsPropre(EPP2); });
    controler(EG1, [this] { return controleCharge(EG1); });
    controler(EG2, [this] { return controleCharge(EG2); });
    controler(EQ1, [this] { return controleSurcharge(EQ1); });
    controler(EQ2, [this] { return controleSurcharge(EQ2); });
    controler(EQ3, [this] { return controleSurcharge(EQ3); });
    controler(EG3, [this] { return controleChargeLineaire(); });
    controler(EPortee, [this] { return controlePorteePoutre(); });
    controler(EEpPlancher, [this] { return controleEpaisseur(); });

    // Enter goes round a floor's box, and between the two loads of the linear load.
    auto suivant = [this](tavo::EditNumerique *de, tavo::EditNumerique *vers) {
        connect(de, &tavo::EditNumerique::toucheEntree, this, [vers] { vers->setFocus(Qt::TabFocusReason); });
    };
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
    connect(e, &tavo::EditNumerique::entree, this, [this, e] {
        if (m_retour == e)
            m_retour = nullptr;
    });
    e->definirControle([this, e, controle = std::move(controle)] {
        if (m_retour && m_retour != e)
            return true;
        if (controle())
            return true;
        // The focus comes back once the current event is over; the guard
        // lasts until then (or, should the focus never come back, until the
        // pending events have run).
        m_retour = e;
        QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, this, [this] { m_retour = nullptr; }); });
        return false;
    });
}

bool TFPI::controlePortee(tavo::EditNumerique *e)
{
    if (m_effacement)
        return true;
    if (e->text().trimmed().isEmpty()) {
        tavo::MessageAvertissement(MsgPortee);
        return false;
    }
    double v = 0;
    if (e->valeur(v))
        e->setText(tavo::FormatFloat(QStringLiteral("#####0.00"), v));
    return true;
}

bool TFPI::controlePoidsPropre(tavo::EditNumerique *e)
{
    if (m_effacement || !e->text().trimmed().isEmpty())
        return true;
    tavo::MessageAvertissement(MsgPoidsPropre);
    return false;
}

bool TFPI::controleCharge(tavo::EditNumerique *e)
{
    // An empty permanent load of a floor is a load of nothing.
    if (e->text().trimmed().isEmpty())
        e->setText(QStringLiteral("0"));
    return true;
}

bool TFPI::controleSurcharge(tavo::EditNumerique *e)
{
    if (m_effacement || !e->text().trimmed().isEmpty())
        return true;
    tavo::MessageAvertissement(MsgSurcharge);
    return false;
}

bool TFPI::controleChargeLineaire()
{
    // The message is given, but the user may go on elsewhere.
    if (!m_effacement && EG3->text().trimmed().isEmpty())
        tavo::MessageAvertissement(MsgPoidsPropre);
    return true;
}

bool TFPI::controlePorteePoutre()
{
    double v = 0;
    if (!EPortee->text().trimmed().isEmpty() && EPortee->valeur(v))
        EPortee->setText(tavo::FormatFloat(QStringLiteral(" #####0.00"), v));
    return true;
}

bool TFPI::controleEpaisseur()
{
    double v = 0;
    if (!EEpPlancher->text().trimmed().isEmpty() && EEpPlancher->valeur(v))
        EEpPlancher->setText(tavo::FormatFloat(QStringLiteral(" ### ##0.0"), v));
    return true;
}

// --- Keys and focus -------------------------------------------------------------

bool TFPI::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (auto *edit = qobject_cast<tavo::EditNumerique *>(o)) {
            // No leading zero, and a single point in the lengths.
            if (k->text() == QLatin1String("0") && edit->text().isEmpty())
                return true;
            if (k->text() == QLatin1String(".") && edit->text().contains(QLatin1Char('.'))
                && (edit == EL1 || edit == EL2 || edit == EPortee || edit == EEpPlancher))
                return true;
            return false;
        }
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
        if (raison == Qt::ActiveWindowFocusReason || raison == Qt::PopupFocusReason)
            return false;
        for (int i = 0; i < NbTypesPlancher; ++i)
            if (o == RBPlancher[i])
                RBPlancherEnter(i);
        if (o == RBRetombee)
            RBRetombeeEnter();
        else if (o == RBLargeur)
            RBLargeurEnter();
    }
    return QWidget::eventFilter(o, e);
}

void TFPI::RBPlancherEnter(int type)
{
    if (type == SansPlancher) {
        for (QLabel *l : {LEpaisseur1, LEpaisseur2, LUniteEpaisseur})
            l->setEnabled(false);
        EEpPlancher->clear();
        EEpPlancher->hide();
    } else if (TypePlancherValide(type)) {
        for (QLabel *l : {LEpaisseur1, LEpaisseur2, LUniteEpaisseur})
            l->setEnabled(true);
        EEpPlancher->show();
    }
}

void TFPI::RBRetombeeEnter()
{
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
    return IPoutre->estPresent(e);
}

void TFPI::entrerSansPlancher()
{
    m_sansPlancher = true;
    for (int i = 0; i < SansPlancher; ++i)
        RBPlancher[i]->setEnabled(false);
    for (QLabel *l : {LEpaisseur1, LEpaisseur2, LUniteEpaisseur})
        l->setEnabled(false);
    EEpPlancher->clear();
    EEpPlancher->hide();
    RBPlancher[SansPlancher]->setChecked(true);
}

void TFPI::quitterSansPlancher()
{
    m_sansPlancher = false;
    for (int i = 0; i < SansPlancher; ++i)
        RBPlancher[i]->setEnabled(true);
    // The user chooses the kind of the floor again.
    decocher(RBPlancher[SansPlancher]);
}

void TFPI::ajouterElement(ElementPI e)
{
    IPoutre->definirPresent(e, true);
    switch (e) {
    case ElementPI::PlancherGauche: PPlancherGauche->show(); break;
    case ElementPI::PlancherDroite: PPlancherDroite->show(); break;
    case ElementPI::ChargeLineaire: PChargeLineaire->show(); break;
    }
    // The loads have changed: the beam shown no longer answers them.
    EffacerResultat();
}

void TFPI::retirerElement(ElementPI e)
{
    m_effacement = true;
    IPoutre->definirPresent(e, false);
    switch (e) {
    case ElementPI::PlancherGauche: PPlancherGauche->hide(); break;
    case ElementPI::PlancherDroite: PPlancherDroite->hide(); break;
    case ElementPI::ChargeLineaire: PChargeLineaire->hide(); break;
    }
    EffacerResultat();
}

void TFPI::IPoutreClick(ElementPI e)
{
    m_effacement = false;
    const bool gauche = estPresent(ElementPI::PlancherGauche);
    const bool droite = estPresent(ElementPI::PlancherDroite);
    switch (e) {
    case ElementPI::PlancherGauche:
    case ElementPI::PlancherDroite: {
        const bool present = e == ElementPI::PlancherGauche ? gauche : droite;
        const bool autre = e == ElementPI::PlancherGauche ? droite : gauche;
        if (!present) {
            if (m_sansPlancher)
                quitterSansPlancher();
            ajouterElement(e);
            (e == ElementPI::PlancherGauche ? EL1 : EL2)->setFocus(Qt::OtherFocusReason);
        } else if (tavo::DemanderOuiNon(MsgEffacerPlancher) == tavo::BoutonOui) {
            retirerElement(e);
            if (!autre)
                entrerSansPlancher();
        }
        break;
    }
    case ElementPI::ChargeLineaire:
        if (!estPresent(e)) {
            if (!gauche && !droite)
                entrerSansPlancher();
            ajouterElement(e);
            EG3->setFocus(Qt::OtherFocusReason);
        } else if (tavo::DemanderOuiNon(MsgEffacerMur) == tavo::BoutonOui) {
            retirerElement(e);
            if (!gauche && !droite)
                quitterSansPlancher();
        } else {
            EG3->setFocus(Qt::OtherFocusReason);
        }
        break;
    }
}

// --- Calculation ------------------------------------------------------------------

int TFPI::typePlancherChoisi() const
{
    for (int i = 0; i < NbTypesPlancher; ++i)
        if (RBPlancher[i]->isChecked())
            return i;
    return PlancherNonChoisi;
}

void TFPI::EffacerResultat()
{
    for (QLabel *l : {Label35, Label36, Label37, LChapeauRive, LChapeauContinuite, LbEtaiPoutre, LbEtaiPlancher})
        l->hide();
    LbGtotal->clear();
    LbQtotal->clear();
}

bool TFPI::lireNombres(CalculPI &c) const
{
    auto lire = [](const tavo::EditNumerique *e, double &v) { return e->valeur(v); };
    bool ok = lire(EPortee, c.Portee);
    if (ok && estPresent(ElementPI::PlancherGauche)) {
        PlancherPI &p = c.elements.gauche;
        p.present = true;
        ok = lire(EL1, p.portee) && lire(EPP1, p.poidsPropre) && lire(EG1, p.charge) && lire(EQ1, p.surcharge);
    }
    if (ok && estPresent(ElementPI::PlancherDroite)) {
        PlancherPI &p = c.elements.droite;
        p.present = true;
        ok = lire(EL2, p.portee) && lire(EPP2, p.poidsPropre) && lire(EG2, p.charge) && lire(EQ2, p.surcharge);
    }
    if (ok && estPresent(ElementPI::ChargeLineaire)) {
        ChargeLineairePI &l = c.elements.lineaire;
        l.present = true;
        ok = lire(EG3, l.charge) && lire(EQ3, l.surcharge);
    }
    c.EpPlancher = 0;
    if (ok && !EEpPlancher->isHidden())
        ok = lire(EEpPlancher, c.EpPlancher);
    if (ok && RBRetombee->isChecked()) {
        c.dimension = DimensionImposee::Retombee;
        ok = tavo::LireNombre(CBHauteur->currentText(), c.valeurImposee);
    } else if (ok && RBLargeur->isChecked()) {
        c.dimension = DimensionImposee::Largeur;
        ok = tavo::LireNombre(CBLargeur->currentText(), c.valeurImposee);
    }
    return ok;
}

void TFPI::SBCalculerClick()
{
    if (m_calculEnCours)
        return;
    m_pasDeResultat = false;
    m_entreeRefusee = false;
    m_erreurBase = false;

    auto refuser = [this](const QString &message, QWidget *focus) {
        tavo::MessageAvertissement(message);
        if (focus)
            focus->setFocus(Qt::OtherFocusReason);
        m_entreeRefusee = true;
        m_pasDeResultat = true;
    };

    if (EPortee->text().trimmed().isEmpty())
        return refuser(MsgPorteePoutre, EPortee);
    const int type = typePlancherChoisi();
    if (type == PlancherNonChoisi)
        return refuser(MsgPlancherAssocie, GBPlancher);
    if (type != SansPlancher && !estPresent(ElementPI::PlancherGauche) && !estPresent(ElementPI::PlancherDroite))
        return refuser(MsgDefinirPlancher, nullptr);
    if (!EEpPlancher->isHidden() && EEpPlancher->text().trimmed().isEmpty())
        return refuser(MsgEpaisseur, EEpPlancher);

    CalculPI c;
    c.typePlancher = type;
    if (!lireNombres(c)) {
        tavo::MessageErreur(MsgManqueDonnees);
        m_entreeRefusee = true;
        m_pasDeResultat = true;
        return;
    }

    m_calculEnCours = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool trouve = false;
    QString erreur;
    ecranpi::RequetePoutres requete;
    if (CalculGQTotal(c.elements, c.G, c.Q, c.L1, c.L2)) {
        ValoriserVariable(c);
        if (!requete.PreparerRequete(c.dimension, c.valeurImposee, &erreur)) {
            m_erreurBase = true;
        } else if (!requete.aucune()) {
            trouve = ChoixPoutre(
                c, [&](LignePoutre &l) { return requete.ligneSuivante(l); },
                [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
            if (!requete.erreur().isEmpty()) {
                erreur = requete.erreur();
                m_erreurBase = true;
                trouve = false;
            }
        }
        if (trouve)
            trouve = SectionAcier(c.M, c.Portee, c.HP, c.e, c.AsRive, c.lRive, c.AsCont, c.lCont);
    }
    QApplication::restoreOverrideCursor();
    m_calculEnCours = false;
    m_calcul = c;

    if (m_erreurBase) {
        m_pasDeResultat = true;
        tavo::MessageErreur(erreur);
        return;
    }
    if (!trouve) {
        m_pasDeResultat = true;
        tavo::MessageInformation(MsgAucunePoutre);
        return;
    }
    AffichageResultat();
}

QString TFPI::designation() const
{
    return QString::fromStdString(Designation(m_calcul.BP, m_calcul.HP, tavo::SeparateurDecimal().toLatin1()));
}

void TFPI::AffichageResultat()
{
    const CalculPI &c = m_calcul;
    LbGtotal->setText(tavo::FormatFloat(QStringLiteral("## ##0"), c.G));
    LbQtotal->setText(tavo::FormatFloat(QStringLiteral("## ##0"), c.Q));
    Label35->setText(designation());
    Label35->show();

    LbEtaiPoutre->setText(QString::fromStdString(EtaiementPoutre(c.typePlancher, c.Portee)));
    LbEtaiPoutre->show();
    if (c.typePlancher != SansPlancher) {
        LbEtaiPlancher->setText(QString::fromStdString(EtaiementPlancher(c.typePlancher)));
        LbEtaiPlancher->show();
        // Hat steel only where a floor continues over the beam.
        Label36->setText(texteAcier(c.AsRive, c.lRive));
        Label37->setText(texteAcier(c.AsCont, c.lCont));
        for (QLabel *l : {LChapeauRive, Label36, LChapeauContinuite, Label37})
            l->show();
    }
}

void TFPI::SBPrintClick()
{
    // The field being typed in is left first: the page prints its value as
    // the leaving rules write it (the floor's thickness with its decimal).
    if (!tavo::ControlerSaisieEnCours(this))
        return;
    SBCalculerClick();
    if (!m_pasDeResultat)
        m_edition->Apercu(*this);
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
    if (m_premierAffichage && !e->spontaneous()) {
        m_premierAffichage = false;
        tavo::PlacerDansEcran(this, sizeHint().expandedTo(QSize(980, 700)));
    }
    setWindowTitle(TitreFiche + tavo::TexteVersion(QStringLiteral("  Version ")));
}
