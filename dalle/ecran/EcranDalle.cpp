/*
 * Builds and runs the slab study window. It has the loads and span, two psi coefficient panels
 * with preset options, the floor type and supported works, the drawings, a result area and
 * buttons, all bound to the study it holds. Each edit's text and each floor or works choice is
 * pushed to the study as it changes, and leaving an edit applies the study's rule and writes its
 * text back. "Calculer" runs the study, re-reads its texts, moves the focus to the input it
 * stopped on and shows the result; a later change hides that result again. One event filter
 * handles the hint box, Enter moves and key filtering.
 */
#include "EcranDalle.h"

#include "Catalogue.h"
#include "EditNumerique.h"
#include "Formatage.h"
#include "Interface.h"
#include "Messages.h"
#include "UAutresFonctions.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tavo::dalle {

namespace {

// One preset option of a psi coefficient panel; construirePanneauCoefficient keeps those whose
// indice matches the panel.
struct PresetPsi {
    const char *nom;
    const char *libelle;
    int indice;         // 1 or 2
    const char *valeur; // written with a point
    const char *bulle;
};

// The order here is the order of the options in each panel: three for psi 1 and four for psi 2.
const PresetPsi PresetsPsi[] = {
    {"RBSalleReunion", "Salles de réunion...", 1, "0.65",
     "Salle de réunion à places assises, Halle diverse, Salle d'exposition,Salle de classe,  Restaurants,  Dortoirs"},
    {"RBArchives1", "Achives", 1, "0.90", "Salle d'archive"},
    {"RBAutres1", "Autres...", 1, "0.75", "Autres locaux n'entrant pas dans les cas précédants"},
    {"RBHalles", "Halles diverses,...", 2, "0.25",
     // clang-format off
     "Halles diverses, Salle d'exposition, Locaux principalement déstinés au transit des personnes,Salle de réunions, Lieu de culte, Salle ou tribune de sport,Salle de danse et tout autre lieu avec places debout et utilisation périodique"},
    // clang-format on
    {"RBArchives2", "Archives", 2, "0.80", "Salle d'archive"},
    {"RBSallesClasses", "Salles de classe", 2, "0.40",
     "Salle de classe, Restaurant,  Dortoirs, Salle de réunions avec places assises"},
    {"RBAutres2", "Autres", 2, "0.65", "Autres locaux n'entrant pas dans les cas précédants"},
};

QString symbolePsi(int indice)
{
    // This is rich text, so the label that shows it is set to Qt::RichText.
    return QStringLiteral("<i>ψ</i><sub>%1</sub>").arg(indice);
}

QPixmap chargerImage(const QString &relatif)
{
    // An image that CheminImage cannot find gives a null pixmap, which callers test or scale
    // without a picture.
    const QString f = CheminImage(relatif);
    return f.isEmpty() ? QPixmap() : QPixmap(f);
}

// The name is optional; only named labels are meant to be found with findChild.
QLabel *etiquette(QWidget *fenetre, const QString &texte, const char *nom = nullptr)
{
    auto *l = new QLabel(texte, fenetre);
    if (nom)
        l->setObjectName(QString::fromLatin1(nom));
    return l;
}

// A numeric edit whose keys the window sees first.
EditNumerique *editSaisie(QWidget *fenetre, const char *nom, QWidget *parent)
{
    auto *e = new EditNumerique(parent);
    e->setObjectName(QString::fromLatin1(nom));
    e->setMaximumWidth(90);
    e->setAlignment(Qt::AlignRight);
    e->installEventFilter(fenetre);
    return e;
}

// A control hidden until a result keeps its room, so that the window does not jump.
void garderPlace(QWidget *w)
{
    QSizePolicy sp = w->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    w->setSizePolicy(sp);
}

} // namespace

using Saisie = EtudeDalle::Saisie;

// construire runs once both members are set, and it reads the study's parameters for the thickness
// list, the note and the pictures.
TEcranDalle::TEcranDalle(const ConfigEcranDalle &config, ParametresDalle parametres, QWidget *parent)
    : QWidget(parent), m_config(config), m_etude(std::move(parametres))
{
    construire();
}

TEcranDalle::~TEcranDalle() = default;

void TEcranDalle::construire()
{
    setWindowTitle(m_config.titreFenetre);
    setMouseTracking(true);

    auto *racine = new QVBoxLayout(this);
    racine->addLayout(construireEntete());
    racine->addLayout(construireZoneCharges());
    racine->addLayout(construireZonePlancher());
    racine->addWidget(construireZoneResultat());
    racine->addLayout(construireBarreBoutons());
    construireBulle();
    construireMenu();

    // Keys of the window, seen before its controls: Esc closes, F1 opens the help.
    InstallerTouchesPrincipales(this, m_config.sujetAide);

    // Connections are made after every control exists, since the chain of Enter targets links
    // widgets from several zones.
    brancherSaisies();

    installEventFilter(this); // the form background hides the hint box
    InstallerAvertissement(this, LAvertissement);
    // Enter moves the focus into the option groups: the option that holds it shows it.
    MontrerFocusOptions(this);
    setMinimumWidth(820);
}

// Header: the maker's logo and the warning.
QLayout *TEcranDalle::construireEntete()
{
    auto *entete = new QHBoxLayout;
    auto *logo = etiquette(this, QString(), "ILogo");
    logo->setPixmap(chargerImage(QStringLiteral("Images/Logo.png")).scaledToHeight(56, Qt::SmoothTransformation));
    entete->addWidget(logo);
    entete->addSpacing(16);
    LAvertissement = etiquette(this, QString(), "LAvertissement");
    PreparerLabelAvertissement(LAvertissement);
    garderPlace(LAvertissement);
    entete->addWidget(LAvertissement, 1, Qt::AlignVCenter);
    return entete;
}

// Span and loads, and the two coefficient panels.
QLayout *TEcranDalle::construireZoneCharges()
{
    auto *pCharges = new QGroupBox(this);
    pCharges->setObjectName(QStringLiteral("PCharges"));
    auto *gCharges = new QGridLayout(pCharges);
    EPorte = editSaisie(this, "EPorte", pCharges);
    EChargePerm = editSaisie(this, "EChargePerm", pCharges);
    EChargeExpl = editSaisie(this, "EChargeExpl", pCharges);
    gCharges->addWidget(etiquette(this, QStringLiteral("Portée :")), 0, 0);
    gCharges->addWidget(EPorte, 0, 1);
    gCharges->addWidget(etiquette(this, QStringLiteral("m")), 0, 2);
    gCharges->addWidget(etiquette(this, QStringLiteral("Charges permanentes:   ")), 1, 0);
    gCharges->addWidget(EChargePerm, 1, 1);
    gCharges->addWidget(etiquette(this, QStringLiteral("daN/m2")), 1, 2);
    gCharges->addWidget(etiquette(this, QStringLiteral("Charges d'exploitation:")), 2, 0);
    gCharges->addWidget(EChargeExpl, 2, 1);
    gCharges->addWidget(etiquette(this, QStringLiteral("daN/m2")), 2, 2);
    // Column 3 takes the spare width, so the label, edit and unit columns stay packed at the left.
    gCharges->setColumnStretch(3, 1);

    // The two coefficient panels.
    construirePanneauCoefficient(1, ECoef1, PCoef1);
    construirePanneauCoefficient(2, ECoef2, PCoef2);

    auto *haut = new QHBoxLayout;
    haut->addWidget(pCharges, 3);
    haut->addWidget(PCoef1, 2);
    haut->addWidget(PCoef2, 2);
    return haut;
}

// Build-up, supported works and the drawing of the build-up.
QLayout *TEcranDalle::construireZonePlancher()
{
    auto *gbPlancher = new QGroupBox(QStringLiteral("Type de plancher"), this);
    gbPlancher->setObjectName(QStringLiteral("GBTypePlancher"));
    auto *vPlancher = new QVBoxLayout(gbPlancher);
    RBSansDalle = new QRadioButton(QStringLiteral("Sans table de compression"), gbPlancher);
    RBSansDalle->setObjectName(QStringLiteral("RBSansDalle"));
    RBAvecDalle = new QRadioButton(QStringLiteral("Avec table de compression"), gbPlancher);
    RBAvecDalle->setObjectName(QStringLiteral("RBAvecDalle"));
    vPlancher->addWidget(RBSansDalle);
    vPlancher->addWidget(RBAvecDalle);
    // With no thicknesses in the parameters no list is made, and each use of CBListeEp in this
    // class tests it first; the label then states a fixed 5 cm.
    const QStringList epaisseurs = m_etude.parametres().epaisseurs;
    if (!epaisseurs.isEmpty()) {
        // The thickness list sits inside the caption's gap, before "cm".
        auto *zone = new QWidget(gbPlancher);
        LEpTable = new QLabel(QStringLiteral("Epaisseur de la table                   cm"), zone);
        LEpTable->setObjectName(QStringLiteral("LEpTable"));
        LEpTable->adjustSize();
        CBListeEp = new QComboBox(zone);
        CBListeEp->setObjectName(QStringLiteral("CBListeEp"));
        // Editable so that the keyboard and the command line can set a value; NoInsert keeps typed
        // values out of the items.
        CBListeEp->setEditable(true);
        CBListeEp->setInsertPolicy(QComboBox::NoInsert);
        CBListeEp->addItems(epaisseurs);
        CBListeEp->setCurrentIndex(0);
        // Index 0 is selected first and then overridden by the study's text; both happen before
        // the connection below, so neither writes back into the study.
        CBListeEp->setEditText(m_etude.texte(Saisie::Epaisseur));
        connect(CBListeEp, &QComboBox::editTextChanged, this,
                [this](const QString &t) { m_etude.saisir(Saisie::Epaisseur, t); });
        CBListeEp->lineEdit()->installEventFilter(this);
        const QFontMetrics fm(LEpTable->font());
        // The list is laid over the label's run of spaces: x is the width of the words before the
        // gap, and the width is the gap less 4 pixels, with at least 52.
        const int x = fm.horizontalAdvance(QStringLiteral("Epaisseur de la table "));
        const int largeur = fm.horizontalAdvance(QStringLiteral("                  ")) - 4;
        CBListeEp->setGeometry(x, 0, std::max(largeur, 52), CBListeEp->sizeHint().height());
        // The label is centred on the list's height, and the zone is sized to the whole caption so
        // that the layout reserves room for both.
        LEpTable->move(0, (CBListeEp->height() - LEpTable->height()) / 2);
        zone->setMinimumSize(LEpTable->width() + 8, CBListeEp->height());
        vPlancher->addWidget(zone);
        // Hidden until "Avec table" is clicked.
        CBListeEp->hide();
    } else {
        LEpTable = new QLabel(QStringLiteral("de 5 cm d'épaisseur"), gbPlancher);
        LEpTable->setObjectName(QStringLiteral("LEpTable"));
        LEpTable->setIndent(22);
        vPlancher->addWidget(LEpTable);
    }
    // Greyed until a topping is chosen; RBAvecDalleClick enables it.
    LEpTable->setEnabled(false);
    vPlancher->addStretch(1);
    auto *groupePlancher = new QButtonGroup(gbPlancher);
    groupePlancher->addButton(RBSansDalle);
    groupePlancher->addButton(RBAvecDalle);
    connect(RBSansDalle, &QRadioButton::clicked, this, [this] { RBSansDalleClick(); });
    connect(RBAvecDalle, &QRadioButton::clicked, this, [this] { RBAvecDalleClick(); });
    // However an option gets checked (click, arrow keys), the study knows it.
    connect(RBSansDalle, &QRadioButton::toggled, this, [this](bool coche) {
        if (coche)
            m_etude.choisirMontage(EtudeDalle::Montage::SansTable);
    });
    connect(RBAvecDalle, &QRadioButton::toggled, this, [this](bool coche) {
        if (coche)
            m_etude.choisirMontage(EtudeDalle::Montage::AvecTable);
    });

    // Supported works.
    auto *gbOuvrages = new QGroupBox(QStringLiteral("Type d'ouvrages supportés"), this);
    gbOuvrages->setObjectName(QStringLiteral("GBTypeOuvrages"));
    auto *vOuvrages = new QVBoxLayout(gbOuvrages);
    RBOuvFrag = new QRadioButton(QStringLiteral("Ouvrages de type fragile"), gbOuvrages);
    RBOuvFrag->setObjectName(QStringLiteral("RBOuvFrag"));
    RBOuvNFrag = new QRadioButton(QStringLiteral("Ouvrages de type non fragile"), gbOuvrages);
    RBOuvNFrag->setObjectName(QStringLiteral("RBOuvNFrag"));
    vOuvrages->addWidget(RBOuvFrag);
    vOuvrages->addWidget(RBOuvNFrag);
    vOuvrages->addStretch(1);
    auto *groupeOuvrages = new QButtonGroup(gbOuvrages);
    groupeOuvrages->addButton(RBOuvFrag);
    groupeOuvrages->addButton(RBOuvNFrag);
    connect(RBOuvFrag, &QRadioButton::toggled, this, [this](bool coche) {
        if (coche)
            m_etude.choisirOuvrage(EtudeDalle::Ouvrage::Fragile);
    });
    connect(RBOuvNFrag, &QRadioButton::toggled, this, [this](bool coche) {
        if (coche)
            m_etude.choisirOuvrage(EtudeDalle::Ouvrage::NonFragile);
    });

    // The filter gives these four the Enter moves, the result reset on focus and the Ctrl+C
    // override.
    for (QRadioButton *rb : {RBSansDalle, RBAvecDalle, RBOuvFrag, RBOuvNFrag})
        rb->installEventFilter(this);

    // Drawings of the two build-ups, one at a time.
    auto *zoneDessin = new QWidget(this);
    auto *gDessin = new QGridLayout(zoneDessin);
    gDessin->setContentsMargins(0, 0, 0, 0);
    IDalleST = etiquette(this, QString(), "IDalleST");
    IDalleAT = etiquette(this, QString(), "IDalleAT");
    // The pictures are drawn large enough for the printed sheet; the screen shows them smaller.
    for (auto [i, image] : {std::pair{IDalleST, imageSansTable()}, {IDalleAT, imageAvecTable()}})
        if (!image.isNull())
            i->setPixmap(image.scaledToWidth(360, Qt::SmoothTransformation));
    for (QLabel *i : {IDalleST, IDalleAT}) {
        i->setAlignment(Qt::AlignCenter);
        i->setMinimumSize(360, 150);
        garderPlace(i);
        // Both pictures share one grid cell, so the one shown takes the same place; both start
        // hidden until a floor type is clicked.
        gDessin->addWidget(i, 0, 0);
        i->hide();
    }

    auto *milieu = new QHBoxLayout;
    auto *choix = new QVBoxLayout;
    choix->addWidget(gbPlancher);
    choix->addWidget(gbOuvrages);
    milieu->addLayout(choix, 2);
    milieu->addWidget(zoneDessin, 3);
    return milieu;
}

// Result, hidden until a calculation finds a slab.
QWidget *TEcranDalle::construireZoneResultat()
{
    auto *pResultat = new QFrame(this);
    pResultat->setObjectName(QStringLiteral("PResultat"));
    auto *gRes = new QGridLayout(pResultat);
    LTypeDalle = new QLabel(QStringLiteral("Type de dalle  :"), pResultat);
    LTypeDalle->setObjectName(QStringLiteral("LTypeDalle"));
    ETypeDalle = new QLineEdit(pResultat);
    ETypeDalle->setObjectName(QStringLiteral("ETypeDalle"));
    ETypeDalle->setReadOnly(true);
    ETypeDalle->setFocusPolicy(Qt::NoFocus);
    LResEpTable = new QLabel(QStringLiteral("Table de compression de"), pResultat);
    LResEpTable->setObjectName(QStringLiteral("LResEpTable"));
    EResEpTable = new QLineEdit(pResultat);
    EResEpTable->setObjectName(QStringLiteral("EResEpTable"));
    EResEpTable->setReadOnly(true);
    EResEpTable->setFocusPolicy(Qt::NoFocus);
    EResEpTable->setMaximumWidth(90);
    LResSTable = new QLabel(TexteSansTable(), pResultat);
    LResSTable->setObjectName(QStringLiteral("LResSTable"));
    Memo2 = new QLabel(m_etude.parametres().note.join(QLatin1Char('\n')), pResultat);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setFrameShape(QFrame::StyledPanel);
    LBCommentaire = new QLabel(
        QStringLiteral("Ce prédimensionnement, peut dans certains cas, être optimisé par notre bureau d'études."),
        pResultat);
    LBCommentaire->setObjectName(QStringLiteral("LBCommentaire"));
    QFont gras = LBCommentaire->font();
    gras.setBold(true);
    LBCommentaire->setFont(gras);
    ETypeDalle->setFont(gras);
    EResEpTable->setFont(gras);
    gRes->addWidget(LTypeDalle, 0, 0);
    gRes->addWidget(ETypeDalle, 0, 1);
    gRes->addWidget(LResEpTable, 1, 0);
    gRes->addWidget(EResEpTable, 1, 1, Qt::AlignLeft);
    // LResSTable shares the cells of the topping label and edit; afficherSolution shows one or the
    // other.
    gRes->addWidget(LResSTable, 1, 0, 1, 2);
    gRes->addWidget(Memo2, 0, 2, 2, 1);
    gRes->addWidget(LBCommentaire, 2, 0, 1, 3);
    gRes->setColumnStretch(2, 1);
    for (QWidget *w : std::initializer_list<QWidget *>{LTypeDalle, ETypeDalle, LResEpTable, EResEpTable, LResSTable,
                                                       Memo2, LBCommentaire}) {
        garderPlace(w);
        w->hide();
    }
    return pResultat;
}

// Buttons.
QLayout *TEcranDalle::construireBarreBoutons()
{
    auto *boutons = new QHBoxLayout;
    auto bouton = [&](const QString &texte, const char *nom, const QString &bulle) {
        auto *b = new QPushButton(texte, this);
        b->setObjectName(QString::fromLatin1(nom));
        if (!bulle.isEmpty())
            b->setToolTip(bulle);
        // Buttons take no focus, so a click leaves the focus in the edit being typed in;
        // SBImprimerClick checks that edit itself.
        b->setFocusPolicy(Qt::NoFocus);
        boutons->addWidget(b);
        return b;
    };
    SBCalculer = bouton(QStringLiteral("Calculer"), "SBCalculer", QStringLiteral("Calcule le prédimensionnement"));
    SBImprimer = bouton(QStringLiteral("Imprimer"), "SBImprimer", QStringLiteral("Imprime le résultat"));
    SBFermer = bouton(QStringLiteral("Fermer"), "SBFermer", QStringLiteral("Ferme la fiche"));
    boutons->addStretch(1);
    SBAide = bouton(QStringLiteral("Aide"), "SBAide", {});
    SBHypotheses = bouton(QStringLiteral("Hypotheses"), "SBHypotheses", {});
    connect(SBCalculer, &QPushButton::clicked, this, &TEcranDalle::SBCalculerClick);
    connect(SBImprimer, &QPushButton::clicked, this, &TEcranDalle::SBImprimerClick);
    connect(SBFermer, &QPushButton::clicked, this, &QWidget::close);
    connect(SBAide, &QPushButton::clicked, this, &TEcranDalle::SBAideClick);
    connect(SBHypotheses, &QPushButton::clicked, this, &TEcranDalle::SBHypothesesClick);
    return boutons;
}

// Floating box of the coefficient hints.
void TEcranDalle::construireBulle()
{
    Memo1 = new QLabel(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setWordWrap(true);
    Memo1->setFrameShape(QFrame::Box);
    Memo1->setMargin(4);
    Memo1->setAutoFillBackground(true);
    QPalette pb = Memo1->palette();
    pb.setColor(QPalette::Window, pb.color(QPalette::ToolTipBase));
    pb.setColor(QPalette::WindowText, pb.color(QPalette::ToolTipText));
    Memo1->setPalette(pb);
    Memo1->setFixedWidth(300);
    Memo1->hide();
}

// Pop-up menu.
void TEcranDalle::construireMenu()
{
    setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *aCalculer = new QAction(QStringLiteral("Calculer"), this);
    aCalculer->setObjectName(QStringLiteral("MCalculer"));
    // The ShortcutOverride case of eventFilter takes Ctrl+C from the edits, so this shortcut fires
    // even while typing.
    aCalculer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    aCalculer->setShortcutContext(Qt::WindowShortcut);
    auto *aImprimer = new QAction(QStringLiteral("Imprimer"), this);
    aImprimer->setObjectName(QStringLiteral("MImprimer"));
    aImprimer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    aImprimer->setShortcutContext(Qt::WindowShortcut);
    auto *aQuitter = new QAction(QStringLiteral("Quitter"), this);
    aQuitter->setObjectName(QStringLiteral("MQuitter"));
    addAction(aCalculer);
    addAction(aImprimer);
    addAction(aQuitter);
    connect(aCalculer, &QAction::triggered, this, &TEcranDalle::SBCalculerClick);
    connect(aImprimer, &QAction::triggered, this, &TEcranDalle::SBImprimerClick);
    connect(aQuitter, &QAction::triggered, this, &QWidget::close);
}

// Leaving checks, Enter and the reset of a shown result.
void TEcranDalle::brancherSaisies()
{
    // These are the same checks that controler() runs on the command-line path; each returns
    // whether the study accepted the value.
    EPorte->definirControle([this] { return EPorteExit(); });
    EChargePerm->definirControle([this] { return EChargePermExit(); });
    EChargeExpl->definirControle([this] { return EChargeExplExit(); });
    ECoef1->definirControle([this] { return ECoef1Exit(); });
    ECoef2->definirControle([this] { return ECoef2Exit(); });
    const QList<QPair<EditNumerique *, QWidget *>> suivants = {{EPorte, EChargePerm},
                                                               {EChargePerm, EChargeExpl},
                                                               {EChargeExpl, ECoef1},
                                                               {ECoef1, ECoef2},
                                                               {ECoef2, RBSansDalle}};
    for (const auto &[e, suivant] : suivants) {
        // Copied out because a structured binding cannot be captured by a lambda before C++20.
        QWidget *s = suivant;
        // Every text typed or written goes to the study first.
        const Saisie saisie = e == EPorte ? Saisie::Portee
            : e == EChargePerm            ? Saisie::ChargePerm
            : e == EChargeExpl            ? Saisie::ChargeExpl
            : e == ECoef1                 ? Saisie::Psi1
                                          : Saisie::Psi2;
        connect(e, &QLineEdit::textChanged, this, [this, saisie](const QString &t) { m_etude.saisir(saisie, t); });
        // Enter moves to the next input down the screen, and the last psi edit moves to the floor
        // type options.
        connect(e, &EditNumerique::toucheEntree, this, [s] { s->setFocus(Qt::TabFocusReason); });
        // Both a validated entry and any text change ask the study to clear its result, and the
        // shown result is hidden when it did.
        connect(e, &EditNumerique::entree, this, &TEcranDalle::InitialiserLesValeur);
        connect(e, &QLineEdit::textChanged, this, &TEcranDalle::InitialiserLesValeur);
    }
}

// A coefficient panel: its edit and the preset values of its kind of works.
void TEcranDalle::construirePanneauCoefficient(int indice, EditNumerique *&coef, QFrame *&cadre)
{
    cadre = new QFrame(this);
    cadre->setObjectName(indice == 1 ? QStringLiteral("PCoef1") : QStringLiteral("PCoef2"));
    cadre->setFrameShape(QFrame::StyledPanel);
    cadre->setMouseTracking(true);
    cadre->installEventFilter(this);
    auto *v = new QVBoxLayout(cadre);
    auto *ligne = new QHBoxLayout;
    // Both indices build the same text, "Coefficient " followed by the symbol.
    auto *titre = new QLabel((indice == 1 ? QStringLiteral("Coefficient ") : QStringLiteral("Coefficient"))
                                 + (indice == 1 ? QString() : QStringLiteral(" ")) + symbolePsi(indice),
                             cadre);
    titre->setTextFormat(Qt::RichText);
    ligne->addWidget(titre);
    coef = editSaisie(this, indice == 1 ? "ECoef1" : "ECoef2", cadre);
    // The edit starts from the study's text; its textChanged connection comes later, in
    // brancherSaisies, so this does not write back.
    coef->setText(m_etude.texte(indice == 1 ? Saisie::Psi1 : Saisie::Psi2));
    ligne->addWidget(coef);
    ligne->addStretch(1);
    v->addLayout(ligne);
    auto *groupe = new QButtonGroup(cadre);
    for (const PresetPsi &p : PresetsPsi) {
        if (p.indice != indice)
            continue;
        auto *rb = new QRadioButton(QString::fromUtf8(p.libelle), cadre);
        rb->setObjectName(QString::fromLatin1(p.nom));
        // The preset's value, hint and index are kept on the button as properties, read back by
        // choisirCoefficient, montrerBulle and the point check in eventFilter.
        rb->setProperty("valeurPsi", QString::fromLatin1(p.valeur));
        rb->setProperty("bullePsi", QString::fromUtf8(p.bulle));
        rb->setProperty("indicePsi", indice);
        rb->installEventFilter(this);
        groupe->addButton(rb);
        v->addWidget(rb);
        // m_radiosPsi tells preset options apart from the floor and works options.
        m_radiosPsi << rb;
        connect(rb, &QRadioButton::clicked, this, [this, rb] { choisirCoefficient(rb); });
    }
    v->addStretch(1);
}

QPixmap TEcranDalle::imageSansTable() const
{
    return chargerImage(m_etude.parametres().imageSansTable);
}

QPixmap TEcranDalle::imageAvecTable() const
{
    return chargerImage(m_etude.parametres().imageAvecTable);
}

void TEcranDalle::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Only a show the program asks for places the window, connects and retitles it, not one coming
    // from the window system.
    if (e->spontaneous())
        return;
    // The window is placed on screen once, so later shows keep wherever the user moved it.
    if (m_premierAffichage) {
        m_premierAffichage = false;
        PlacerDansEcran(this);
    }
    // A failed connection is reported by the first query, at "Calculer".
    Catalogue::ConnecterCatalogue();
    // The title is rebuilt from the config on each show, so the version suffix is never added
    // twice.
    setWindowTitle(m_config.ajouterVersion ? m_config.titreFenetre + TexteVersion(QStringLiteral("  Version "))
                                           : m_config.titreFenetre);
}

bool TEcranDalle::eventFilter(QObject *o, QEvent *e)
{
    auto *rb = qobject_cast<QRadioButton *>(o);
    // Preset options and the other radio buttons both pass through this filter and are told apart
    // here.
    const bool radioPsi = rb && m_radiosPsi.contains(rb);

    switch (e->type()) {
    case QEvent::Enter:
        // Entering a preset shows its hint under its panel; entering a panel or the window
        // background hides it.
        if (radioPsi)
            montrerBulle(rb);
        else if (o == PCoef1 || o == PCoef2 || o == this)
            cacherBulle();
        break;
    case QEvent::FocusIn:
        // Focus reaching any radio button, preset or not, clears a shown result as an edit change
        // would.
        if (rb)
            InitialiserLesValeur();
        break;
    case QEvent::ShortcutOverride: {
        // Ctrl+C belongs to the pop-up "Calculer", even in an edit.
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_C && k->modifiers() == Qt::ControlModifier) {
            // Ignoring the override keeps Ctrl+C from the edit's copy, so the window's shortcut
            // gets it; returning true stops the edit from seeing the event.
            e->ignore();
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(e);
        const bool entree = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (CBListeEp && o == CBListeEp->lineEdit()) {
            // At most one typed character in the thickness list.
            QLineEdit *le = CBListeEp->lineEdit();
            const QString t = k->text();
            // A printable key is dropped when the text left after replacing the selection is not
            // empty, so at most one character can be typed. With "5" selected, typing "7" gives
            // "7"; with "5" not selected, "7" is dropped. Picking " 10" from the items still
            // works.
            if (t.size() == 1 && t[0].isPrint() && le->text().size() - le->selectedText().size() >= 1)
                return true;
            break;
        }
        if (rb && entree) {
            // Enter in the floor type moves to the works options, and Enter in the works options
            // calculates. The key is consumed either way, also on a preset option, where it does
            // nothing.
            if (rb == RBSansDalle || rb == RBAvecDalle)
                RBOuvFrag->setFocus(Qt::TabFocusReason);
            else if (rb == RBOuvFrag || rb == RBOuvNFrag)
                SBCalculerClick();
            return true;
        }
        auto *edit = qobject_cast<QLineEdit *>(o);
        if (edit || radioPsi) {
            const QString t = k->text();
            if (t.size() == 1 && t[0].isPrint()) {
                // Keys that ToucheNumeriqueAutorisee refuses are swallowed, on a preset option as
                // in an edit.
                if (!ToucheNumeriqueAutorisee(t[0]))
                    return true;
                // A second point typed is dropped. A comma always goes through: a
                // value holding two separators ("4,5,6") is refused with a message
                // when the edit is left, as in every other window, never read as
                // another number.
                if (t[0] == QLatin1Char('.')) {
                    QLineEdit *cible = edit;
                    if (radioPsi)
                        cible = rb->property("indicePsi").toInt() == 1 ? ECoef1 : ECoef2;
                    // The text that would remain is the edit's text less its selection. With "4.5"
                    // all selected, a point goes through; with "4.5" and nothing selected, it is
                    // dropped.
                    QString reste = cible->text();
                    if (cible->hasSelectedText())
                        reste.remove(cible->selectionStart(), cible->selectedText().size());
                    if (reste.contains(QLatin1Char('.')))
                        return true;
                }
            }
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(o, e);
}

void TEcranDalle::montrerBulle(QRadioButton *rb)
{
    // Only the option under the mouse is painted and every other preset is restored, so one
    // highlight shows at a time.
    for (QRadioButton *r : std::as_const(m_radiosPsi)) {
        if (r == rb)
            PeindreOption(r, true);
        else
            RetablirOption(r);
    }
    Memo1->setText(rb->property("bullePsi").toString());
    Memo1->adjustSize();
    QWidget *panneau = rb->parentWidget();
    // The box sits 2 pixels below the panel's bottom-left corner, in window coordinates.
    const QPoint coin = panneau->mapTo(this, QPoint(0, panneau->height() + 2));
    int x = coin.x();
    // The box is pulled left when it would pass the right edge, kept 4 pixels in and never left of
    // 0. With a window 820 wide and the box 300 wide, a panel at x 600 puts it at 516.
    if (x + Memo1->width() > width())
        x = std::max(0, width() - Memo1->width() - 4);
    Memo1->move(x, coin.y());
    // Raised because it is a child laid over other widgets outside any layout.
    Memo1->raise();
    Memo1->show();
}

void TEcranDalle::cacherBulle()
{
    Memo1->hide();
    for (QRadioButton *r : std::as_const(m_radiosPsi))
        RetablirOption(r);
}

void TEcranDalle::choisirCoefficient(QRadioButton *rb)
{
    EditNumerique *cible = rb->property("indicePsi").toInt() == 1 ? ECoef1 : ECoef2;
    // The preset's value, written with a point, is turned into the shown form; setText then
    // reaches the study and clears any result through the textChanged connections.
    cible->setText(TexteAvecSeparateur(rb->property("valeurPsi").toString()));
    cacherBulle();
}

void TEcranDalle::RBSansDalleClick()
{
    // The thickness list is hidden when present and the drawing without topping is shown; the
    // study learns the choice from the toggled connection, not from here.
    LEpTable->setEnabled(false);
    if (CBListeEp)
        CBListeEp->hide();
    IDalleST->show();
    IDalleAT->hide();
}

void TEcranDalle::RBAvecDalleClick()
{
    LEpTable->setEnabled(true);
    if (CBListeEp)
        CBListeEp->show();
    IDalleAT->show();
    IDalleST->hide();
}

void TEcranDalle::InitialiserLesValeur()
{
    // The result is hidden only when the study reports it had a result to clear.
    if (m_etude.effacerResultat())
        cacherResultat();
}

void TEcranDalle::cacherResultat()
{
    for (QWidget *w : std::initializer_list<QWidget *>{LTypeDalle, ETypeDalle, LResEpTable, EResEpTable, LResSTable,
                                                       Memo2, LBCommentaire})
        w->hide();
}

// Only the five numeric inputs have an edit; any other Saisie gives null.
EditNumerique *TEcranDalle::edit(Saisie saisie) const
{
    switch (saisie) {
    case Saisie::Portee:
        return EPorte;
    case Saisie::ChargePerm:
        return EChargePerm;
    case Saisie::ChargeExpl:
        return EChargeExpl;
    case Saisie::Psi1:
        return ECoef1;
    case Saisie::Psi2:
        return ECoef2;
    default:
        return nullptr;
    }
}

// The edits show the texts the study wrote (a value rewritten by its rule, the
// permanent load set to "0").
void TEcranDalle::relireEtude()
{
    for (Saisie s : {Saisie::Portee, Saisie::ChargePerm, Saisie::ChargeExpl, Saisie::Psi1, Saisie::Psi2}) {
        EditNumerique *e = edit(s);
        // Only differing texts are written, so unchanged edits fire no textChanged, no study write
        // and no result reset.
        if (e->text() != m_etude.texte(s))
            e->setText(m_etude.texte(s));
    }
}

bool TEcranDalle::appliquerRegle(EditNumerique *e, Saisie saisie)
{
    // The study's check runs first since it may rewrite the text; the edit then shows the study's
    // text, even when the value is refused.
    const bool accepte = m_etude.controler(saisie);
    if (e->text() != m_etude.texte(saisie))
        e->setText(m_etude.texte(saisie));
    return accepte;
}

bool TEcranDalle::EPorteExit()
{
    return appliquerRegle(EPorte, Saisie::Portee);
}

bool TEcranDalle::EChargePermExit()
{
    return appliquerRegle(EChargePerm, Saisie::ChargePerm);
}

bool TEcranDalle::EChargeExplExit()
{
    return appliquerRegle(EChargeExpl, Saisie::ChargeExpl);
}

bool TEcranDalle::ECoef1Exit()
{
    return appliquerRegle(ECoef1, Saisie::Psi1);
}

bool TEcranDalle::ECoef2Exit()
{
    return appliquerRegle(ECoef2, Saisie::Psi2);
}

void TEcranDalle::SBCalculerClick()
{
    // A second call during the calculation's processEvents does nothing; the rollback clears the
    // flag on every return.
    if (m_enCalcul)
        return;
    const QScopedValueRollback<bool> enCours(m_enCalcul, true);

    const auto issue = m_etude.calculer([](std::size_t k) {
        // A long catalogue lets the window breathe between candidates.
        if (k % 512 == 0)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // Done after each calculation, whatever its issue, so the focus lands on an edit that already
    // shows the study's text.
    relireEtude();
    switch (m_etude.saisieArretee()) {
    case Saisie::Aucune:
        break;
    case Saisie::Montage:
        RBSansDalle->setFocus();
        break;
    case Saisie::Ouvrage:
        RBOuvFrag->setFocus();
        break;
    case Saisie::Epaisseur:
        if (CBListeEp)
            CBListeEp->setFocus();
        break;
    // The remaining stops are the numeric inputs, reached through edit().
    default:
        edit(m_etude.saisieArretee())->setFocus();
        break;
    }
    if (issue == EtudeDalle::Issue::Solution)
        afficherSolution();
}

void TEcranDalle::afficherSolution()
{
    LTypeDalle->show();
    ETypeDalle->setText(m_etude.texteTypeDalle());
    ETypeDalle->show();
    // Either the topping-thickness row or the no-topping line is shown, following the study's
    // table choice.
    const bool avecTable = m_etude.avecTable();
    LResEpTable->setVisible(avecTable);
    EResEpTable->setVisible(avecTable);
    LResSTable->setVisible(!avecTable);
    if (avecTable)
        EResEpTable->setText(m_etude.texteEpaisseurTable());
    Memo2->show();
    LBCommentaire->show();
}

void TEcranDalle::SBImprimerClick()
{
    // The edit being typed in is left first, as a click elsewhere would.
    if (!ControlerSaisieEnCours(this))
        return;
    // The study is recalculated before printing so the sheet follows the current values; the sheet
    // opens only when a solution was found and an opener was given.
    SBCalculerClick();
    if (m_etude.solutionTrouvee() && m_ouvrirEtat)
        m_ouvrirEtat();
}

void TEcranDalle::SBAideClick()
{
    // Help and hypotheses open the same help file at two topics from the config.
    AfficherAide(FichierAideCourant(), m_config.sujetAide);
}

void TEcranDalle::SBHypothesesClick()
{
    AfficherAide(FichierAideCourant(), m_config.sujetHypotheses);
}

} // namespace tavo::dalle
