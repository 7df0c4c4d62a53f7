/*
 * Main window of the program. It builds its widgets and layout in code, maps each control to an
 * EtudeJFL, and mirrors the study's state back onto the widgets. Choices flow from widget signals
 * into the study; the Montrer methods then set the boxes, result lines and pictures from it.
 * During a calculation the study calls back through texteReecrit, apresControle,
 * choixPoutrelleChange and resultatPret, and the window's entreLignes lets it repaint. An event
 * filter on every option handles entering an option, which clears the result, and Enter, which
 * walks the groups and finally calculates on stock.
 */
#include "F_JFL.h"

#include "DemarrageJFL.h"

#include "R_JFL.h"
#include "TextesJFL.h"

#include "Catalogue.h"
#include "EditNumerique.h"
#include "Formatage.h"
#include "Interface.h"
#include "Messages.h"
#include "UConst.h"

#include "F_Parametre.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace tavo::jfl;

namespace {

// Result widgets keep their place when hidden, so that the window never jumps.
void garderPlace(QWidget *w)
{
    QSizePolicy sp = w->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    w->setSizePolicy(sp);
}

QLabel *libelle(const QString &texte, QWidget *parent)
{
    auto *l = new QLabel(texte, parent);
    return l;
}

} // namespace

// The widgets are built before FormCreate puts them in their initial state. The report window is
// created without a parent; the parameter editor is a child of this window.
TFPlancherPoutrelle::TFPlancherPoutrelle(QWidget *parent)
    : QWidget(parent,
              Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                  | Qt::WindowCloseButtonHint)
{
    construire();
    FormCreate();
    // The program's other windows: the report, then the parameter editor.
    m_edition = new TFEditionJFL;
    m_parametres = new TFParametres(this);
}

TFPlancherPoutrelle::~TFPlancherPoutrelle()
{
    // The report window has no parent, so it is deleted here; the parameter editor goes with this
    // window as its child.
    delete m_edition;
}

// ---- Construction of the window ----

void TFPlancherPoutrelle::construire()
{
    setObjectName(QStringLiteral("FPlancherPoutrelle"));
    setWindowTitle(TextesJFL::TitreFenetre);

    auto nommer = [](QWidget *w, const char *nom) { w->setObjectName(QString::fromLatin1(nom)); };
    // Every command button is made through this helper, with an empty tooltip when none is given.
    auto bouton = [this, &nommer](const QString &texte, const char *nom, const QString &bulle = {}) {
        auto *b = new QPushButton(texte, this);
        nommer(b, nom);
        b->setToolTip(bulle);
        // Command buttons take no focus: clicking one never leaves an edit.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        return b;
    };
    auto option = [&nommer](QGroupBox *groupe, const QString &texte, const char *nom) {
        auto *r = new QRadioButton(texte, groupe);
        nommer(r, nom);
        // The background is filled so that the colour each option is painted with shows.
        r->setAutoFillBackground(true);
        return r;
    };
    auto edit = [this, &nommer](const char *nom) {
        auto *e = new tavo::EditNumerique(this);
        nommer(e, nom);
        e->setFixedWidth(90);
        e->setAlignment(Qt::AlignRight);
        return e;
    };

    // Top band: logo, commands, warning.
    Image1 = new QLabel(this);
    nommer(Image1, "Image1");
    Image1->setFixedSize(190, 56);
    Image1->setScaledContents(true);
    // The logo is read once, at construction, from the pictures folder.
    Image1->setPixmap(QPixmap(DossierImages() + QLatin1Char('/') + TextesJFL::ImageLogo));

    SBAide = bouton(TextesJFL::Aide, "SBAide");
    SBHypothese = bouton(TextesJFL::Hypotheses, "SBHypothese");
    SBPrint = bouton(TextesJFL::Imprimer, "SBPrint", TextesJFL::BulleImprimer);
    SBParams = bouton(TextesJFL::StockPoutrelles, "SBParams", TextesJFL::BulleStock);
    SBQuit = bouton(TextesJFL::Fermer, "SBQuit", TextesJFL::BulleFermer);
    LAvertissement = new QLabel(this);
    nommer(LAvertissement, "LAvertissement");
    tavo::PreparerLabelAvertissement(LAvertissement);
    garderPlace(LAvertissement);

    // Inputs.
    EPortee = edit("EPortee");
    ECharge = edit("ECharge");
    ESurcharge = edit("ESurcharge");
    ELargeur = edit("ELargeur");
    auto *donnees = new QGroupBox(this);
    donnees->setObjectName(QStringLiteral("PDonnees"));
    auto *grille = new QGridLayout(donnees);
    const struct {
        const QString &libelle;
        tavo::EditNumerique *edit;
        const QString &unite;
    } lignes[] = {{TextesJFL::LibellePortee, EPortee, TextesJFL::UnitePortee},
                  {TextesJFL::LibelleCharge, ECharge, TextesJFL::UniteCharge},
                  {TextesJFL::LibelleSurcharge, ESurcharge, TextesJFL::UniteCharge},
                  {TextesJFL::LibelleLargeur, ELargeur, TextesJFL::UniteLargeur}};
    // Each row holds a label, its edit and a unit. The label is the edit's buddy, so the label's
    // mnemonic focuses the edit, and the unit column takes the spare width.
    for (int i = 0; i < 4; ++i) {
        auto *l = libelle(lignes[i].libelle, donnees);
        l->setBuddy(lignes[i].edit);
        grille->addWidget(l, i, 0);
        grille->addWidget(lignes[i].edit, i, 1);
        grille->addWidget(libelle(lignes[i].unite, donnees), i, 2);
    }
    grille->setColumnStretch(2, 1);

    PEntrevous = new QGroupBox(TextesJFL::GroupeEntrevous, this);
    nommer(PEntrevous, "PEntrevous");
    RBAvecTableCompres = option(PEntrevous, TextesJFL::FamilleAvecTable, "RBAvecTableCompres");
    RBSansTableCompres = option(PEntrevous, TextesJFL::FamilleSansTable, "RBSansTableCompres");
    RBTCI = option(PEntrevous, TextesJFL::FamilleTCI, "RBTCI");
    RBPolystyrene = option(PEntrevous, TextesJFL::FamillePolystyrene, "RBPolystyrene");
    RBAcoustique = option(PEntrevous, TextesJFL::FamilleAcoustique, "RBAcoustique");
    // The option groups are packed tight: the whole window, title bar
    // included, fits the height of a 1366 x 768 laptop's screen.
    auto serrer = [](QBoxLayout *v) {
        v->setSpacing(1);
        v->setContentsMargins(9, 3, 9, 3);
    };
    auto *vFamille = new QVBoxLayout(PEntrevous);
    serrer(vFamille);
    for (QRadioButton *r : {RBAvecTableCompres, RBSansTableCompres, RBTCI, RBPolystyrene, RBAcoustique})
        vFamille->addWidget(r);

    // Builds a titled group whose options are created in list order and stored through the given
    // pointers, so options, textes and noms must be the same length.
    auto groupe = [this, &nommer, &serrer](const QString &titre, const char *nom, const QList<QRadioButton **> &options,
                                           const QStringList &textes, const QList<const char *> &noms) {
        auto *g = new QGroupBox(titre, this);
        nommer(g, nom);
        auto *v = new QVBoxLayout(g);
        serrer(v);
        for (int i = 0; i < options.size(); ++i) {
            auto *r = new QRadioButton(textes[i], g);
            r->setObjectName(QString::fromLatin1(noms[i]));
            r->setAutoFillBackground(true);
            *options[i] = r;
            v->addWidget(r);
        }
        v->addStretch(1);
        return g;
    };
    GBEtaiement = groupe(TextesJFL::GroupeEtaiement, "GBEtaiement", {&RBOui, &RBNon}, {TextesJFL::Oui, TextesJFL::Non},
                         {"RBOui", "RBNon"});
    GBPoutrelle = groupe(TextesJFL::GroupePoutrelle, "GBPoutrelle", {&RBSimple, &RBJumelee},
                         {TextesJFL::Simple, TextesJFL::Jumelee}, {"RBSimple", "RBJumelee"});
    GBContinuite = groupe(TextesJFL::GroupeContinuite, "GBContinuite", {&RBAucunCote, &RBUnCote, &RBDeuxCote},
                          {TextesJFL::PasDeContinuite, TextesJFL::DUnCote, TextesJFL::DesDeuxCote},
                          {"RBAucunCote", "RBUnCote", "RBDeuxCote"});
    GBPosition
        = groupe(TextesJFL::GroupePosition, "GBPosition", {&RBPlancherHautEtage, &RBVideSanitaire},
                 {TextesJFL::PlancherHautEtage, TextesJFL::VideSanitaire}, {"RBPlancherHautEtage", "RBVideSanitaire"});

    CBImposerEpaisseur = new QCheckBox(TextesJFL::ImposerMontage, this);
    nommer(CBImposerEpaisseur, "CBImposerEpaisseur");
    CBEpaisseur = new QComboBox(this);
    nommer(CBEpaisseur, "CBEpaisseur");
    CBEpaisseur->setMinimumWidth(170);
    garderPlace(CBEpaisseur);
    CBConserver = new QCheckBox(TextesJFL::ConserverMontage, this);
    nommer(CBConserver, "CBConserver");
    LConserver = new QLabel(this);
    nommer(LConserver, "LConserver");
    garderPlace(LConserver);

    SBCalculer = bouton(TextesJFL::CalculSurStock, "SBCalculer",
                        TextesJFL::BulleSurStock1 + QLatin1Char('\n') + TextesJFL::BulleStock2);
    SBHorsStock = bouton(TextesJFL::CalculHorsStock, "SBHorsStock",
                         TextesJFL::BulleHorsStock1 + QLatin1Char('\n') + TextesJFL::BulleStock2);
    for (QPushButton *b : {SBCalculer, SBHorsStock}) {
        b->setMinimumHeight(34);
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }

    // Result panel.
    auto *resultat = new QGroupBox(this);
    resultat->setObjectName(QStringLiteral("PResultat"));
    resultat->setMinimumWidth(440);
    Image = new QLabel(resultat);
    nommer(Image, "Image");
    Image->setFixedSize(380, 185);
    Image->setAlignment(Qt::AlignCenter);
    auto centre = [resultat, &nommer](const char *nom, bool gras) {
        auto *l = new QLabel(resultat);
        nommer(l, nom);
        l->setAlignment(Qt::AlignCenter);
        if (gras) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        garderPlace(l);
        return l;
    };
    LPoutrelle = centre("LPoutrelle", true);
    LEntrevous = centre("LEntrevous", true);
    LTableCompression = centre("LTableCompression", true);
    LFileEtaiement = centre("LFileEtaiement", true);
    LPoids = centre("LPoids", true);
    LTitreResultat = new QLabel(TextesJFL::TitreResultat, resultat);
    nommer(LTitreResultat, "LTitreResultat");
    garderPlace(LTitreResultat);
    ImageResultat = new QLabel(resultat);
    nommer(ImageResultat, "ImageResultat");
    ImageResultat->setFixedSize(400, 70);
    ImageResultat->setScaledContents(true);
    LResultatGauche = new QLabel(resultat);
    nommer(LResultatGauche, "LResultatGauche");
    LResultatGauche->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    garderPlace(LResultatGauche);
    LResultatDroite = new QLabel(resultat);
    nommer(LResultatDroite, "LResultatDroite");
    LResultatDroite->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    garderPlace(LResultatDroite);
    LBCommentaire = new QLabel(TextesJFL::CommentaireEcran, resultat);
    nommer(LBCommentaire, "LBCommentaire");
    LBCommentaire->setWordWrap(true);
    LBCommentaire->setAlignment(Qt::AlignCenter);
    garderPlace(LBCommentaire);

    // From top to bottom: the build-up picture, the five result lines, the title, the continuity
    // picture with the left and right texts under its two ends, then the comment at the bottom.
    auto *vRes = new QVBoxLayout(resultat);
    vRes->addWidget(Image, 0, Qt::AlignHCenter);
    for (QLabel *l : {LPoutrelle, LEntrevous, LTableCompression, LFileEtaiement, LPoids})
        vRes->addWidget(l);
    vRes->addSpacing(6);
    vRes->addWidget(LTitreResultat);
    vRes->addWidget(ImageResultat, 0, Qt::AlignHCenter);
    auto *aciers = new QHBoxLayout;
    aciers->addWidget(LResultatGauche);
    aciers->addStretch(1);
    aciers->addWidget(LResultatDroite);
    vRes->addLayout(aciers);
    vRes->addStretch(1);
    vRes->addWidget(LBCommentaire);

    // Arrangement.
    auto *haut = new QHBoxLayout;
    haut->addWidget(Image1);
    haut->addSpacing(12);
    haut->addWidget(LAvertissement, 1);
    for (QPushButton *b : {SBAide, SBHypothese, SBPrint, SBParams, SBQuit})
        haut->addWidget(b, 0, Qt::AlignTop);

    auto *gauche = new QVBoxLayout;
    gauche->addWidget(donnees);
    gauche->addWidget(PEntrevous);
    auto *options1 = new QHBoxLayout;
    options1->addWidget(GBEtaiement);
    options1->addWidget(GBPoutrelle);
    gauche->addLayout(options1);
    auto *options2 = new QHBoxLayout;
    options2->addWidget(GBContinuite);
    options2->addWidget(GBPosition);
    gauche->addLayout(options2);
    auto *imposer = new QHBoxLayout;
    imposer->addWidget(CBImposerEpaisseur);
    imposer->addWidget(CBEpaisseur, 1);
    gauche->addLayout(imposer);
    gauche->addWidget(CBConserver);
    gauche->addWidget(LConserver);
    gauche->addStretch(1);
    auto *calculs = new QHBoxLayout;
    calculs->addWidget(SBCalculer);
    calculs->addWidget(SBHorsStock);
    gauche->addLayout(calculs);

    auto *milieu = new QHBoxLayout;
    milieu->addLayout(gauche);
    milieu->addWidget(resultat, 1);

    auto *principal = new QVBoxLayout(this);
    principal->addLayout(haut);
    principal->addLayout(milieu);
    principal->setSizeConstraint(QLayout::SetFixedSize); // fixed size

    // Context menu of the window.
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    QAction *aCalculer = PopupMenu->addAction(TextesJFL::MenuCalculer, this, &TFPlancherPoutrelle::SBCalculerClick);
    aCalculer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    QAction *aImprimer = PopupMenu->addAction(TextesJFL::Imprimer, this, &TFPlancherPoutrelle::SBPrintClick);
    aImprimer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    PopupMenu->addAction(TextesJFL::MenuQuitter, this, &QWidget::close);
    for (QAction *a : PopupMenu->actions())
        a->setShortcutContext(Qt::WidgetShortcut); // Ctrl+C keeps copying in the edits
    // A right-click anywhere in the window opens the menu at the pointer.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu->popup(mapToGlobal(p)); });

    // ---- Events ----
    connect(SBAide, &QPushButton::clicked, this, &TFPlancherPoutrelle::SBAideClick);
    connect(SBHypothese, &QPushButton::clicked, this, &TFPlancherPoutrelle::SBHypotheseClick);
    connect(SBPrint, &QPushButton::clicked, this, &TFPlancherPoutrelle::SBPrintClick);
    connect(SBParams, &QPushButton::clicked, this, &TFPlancherPoutrelle::SBParamsClick);
    connect(SBQuit, &QPushButton::clicked, this, &QWidget::close);
    connect(SBCalculer, &QPushButton::clicked, this, &TFPlancherPoutrelle::SBCalculerClick);
    connect(SBHorsStock, &QPushButton::clicked, this, &TFPlancherPoutrelle::SBHorsStockClick);

    // The span and the width pass the edit's control only on Valide; G and Q also pass on Conseil.
    EPortee->definirControle([this] { return EPorteeExit() == Validation::Valide; });
    // The G + Q message is advice: the user goes on where he was going.
    ECharge->definirControle([this] { return accepte(EChargeExit()); });
    ESurcharge->definirControle([this] { return accepte(ESurchargeExit()); });
    ELargeur->definirControle([this] { return ELargeurExit() == Validation::Valide; });
    // Entering any of the four edits clears the result, through the same handler.
    for (tavo::EditNumerique *e : {EPortee, ECharge, ESurcharge, ELargeur})
        connect(e, &tavo::EditNumerique::entree, this, &TFPlancherPoutrelle::EPorteeEnter);
    // Enter moves on: span, G, Q, block width, then the first family option.
    connect(EPortee, &tavo::EditNumerique::toucheEntree, this, [this] { ECharge->setFocus(Qt::TabFocusReason); });
    connect(ECharge, &tavo::EditNumerique::toucheEntree, this, [this] { ESurcharge->setFocus(Qt::TabFocusReason); });
    connect(ESurcharge, &tavo::EditNumerique::toucheEntree, this, [this] { ELargeur->setFocus(Qt::TabFocusReason); });
    connect(ELargeur, &tavo::EditNumerique::toucheEntree, this,
            [this] { RBAvecTableCompres->setFocus(Qt::TabFocusReason); });

    const struct {
        QRadioButton *option;
        Famille famille;
    } familles[] = {{RBAvecTableCompres, Famille::AvecTable},
                    {RBSansTableCompres, Famille::SansTable},
                    {RBTCI, Famille::TCI},
                    {RBPolystyrene, Famille::Polystyrene},
                    {RBAcoustique, Famille::Acoustique}};
    for (const auto &f : familles) {
        const Famille famille = f.famille;
        // Only the option being checked calls ChoisirFamille; the one its group unchecks emits
        // toggled with false and is ignored.
        connect(f.option, &QRadioButton::toggled, this, [this, famille](bool coche) {
            if (coche)
                ChoisirFamille(famille);
        });
    }
    // RBOui's toggled fires on check and on uncheck, so checking RBNon also lands here with false
    // and makes the floor unpropped; one repaint covers both options.
    connect(RBOui, &QRadioButton::toggled, this, [this](bool coche) {
        m_etude.ChoisirEtaiement(coche);
        PeindreGroupe({RBOui, RBNon});
    });
    // Only RBSimple repaints the pair, since it toggles whenever the pair changes.
    connect(RBSimple, &QRadioButton::toggled, this, [this](bool coche) {
        if (coche)
            m_etude.ChoisirPoutrelle(1);
        PeindreGroupe({RBSimple, RBJumelee});
    });
    connect(RBJumelee, &QRadioButton::toggled, this, [this](bool coche) {
        if (coche)
            m_etude.ChoisirPoutrelle(2);
    });
    const QList<QRadioButton *> continuite = {RBAucunCote, RBUnCote, RBDeuxCote};
    // Each option carries its index, 0, 1 or 2, as the number of continuous sides. All three
    // repaint because each toggles when the choice changes.
    for (int i = 0; i < 3; ++i) {
        connect(continuite[i], &QRadioButton::toggled, this, [this, i, continuite](bool coche) {
            if (coche)
                m_etude.ChoisirContinuite(i);
            PeindreGroupe(continuite);
        });
    }
    // One handler covers both options: checked means storey floor (c 50), unchecked means crawl
    // space (c 30).
    connect(RBPlancherHautEtage, &QRadioButton::toggled, this, [this](bool coche) {
        m_etude.ChoisirPosition(coche);
        PeindreGroupe({RBPlancherHautEtage, RBVideSanitaire});
    });
    connect(CBImposerEpaisseur, &QCheckBox::toggled, this, &TFPlancherPoutrelle::CBImposerEpaisseurClick);
    connect(CBConserver, &QCheckBox::toggled, this, &TFPlancherPoutrelle::CBConserverClick);
    // activated comes only from the user's choice and applies the item. currentIndexChanged also
    // follows clear and addItems, and only moves the study's index.
    connect(CBEpaisseur, &QComboBox::activated, this, &TFPlancherPoutrelle::CBEpaisseurChange);
    connect(CBEpaisseur, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_etude.DefinirIndexImpose(index); });

    // What the study tells the window during a calculation.
    m_etude.texteReecrit = [this](Champ champ) {
        // The edit's text is replaced only when it differs from the study's text.
        tavo::EditNumerique *e = Edit(champ);
        if (e->text() != m_etude.texte(champ))
            e->setText(m_etude.texte(champ));
    };
    m_etude.apresControle = [this](Champ champ, Validation v) {
        // A refused or non-number field takes the focus back, with its text selected.
        if (!accepte(v))
            RevenirSurEdit(Edit(champ));
    };
    // The search's joist changes and results reach the widgets through these.
    m_etude.choixPoutrelleChange = [this] { MontrerChoixPoutrelle(); };
    m_etude.resultatPret = [this] { MontrerResultat(); };

    // Entering an option and Enter on an option are seen through a filter.
    for (QRadioButton *r : findChildren<QRadioButton *>())
        r->installEventFilter(this);

    tavo::InstallerTouchesPrincipales(this, 7);
    tavo::InstallerAvertissement(this, LAvertissement);
    // Enter moves the focus from group to group: the option that holds it shows it.
    tavo::MontrerFocusOptions(this);
}

// ---- Creation and showing ----

void TFPlancherPoutrelle::FormCreate()
{
    // Called first, before the catalogue connects and the initial state is set.
    DemarrerJFL();
    // The catalogue opens with the window and again each time it is shown.
    tavo::Catalogue::ConnecterCatalogue();
    EtatInitial();
}

void TFPlancherPoutrelle::EtatInitial()
{
    m_etude.EtatInitial();
    // The five options checked below have their signals blocked, so their handlers neither call
    // the study, which was just reset, nor repaint; RepeindreGroupes paints everything at the end.
    // The two checkboxes are not blocked: unticking impose hides the list through its own handler.
    const QSignalBlocker b1(RBAvecTableCompres), b2(RBOui), b3(RBSimple), b4(RBAucunCote), b5(RBPlancherHautEtage);
    RBAvecTableCompres->setChecked(true);
    RBOui->setChecked(true);
    CBImposerEpaisseur->setChecked(false);
    CBConserver->setChecked(false);
    CBConserver->setEnabled(false);
    CBEpaisseur->hide();
    LConserver->hide();
    RBSimple->setChecked(true);
    RBAucunCote->setChecked(true);
    RBPlancherHautEtage->setChecked(true);
    for (QLabel *l : {LTitreResultat, LResultatGauche, LResultatDroite, LPoutrelle, LEntrevous, LTableCompression,
                      LFileEtaiement, LPoids, LBCommentaire})
        l->hide();
    RepeindreGroupes();
}

void TFPlancherPoutrelle::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (e->spontaneous())
        return; // restored from the task bar: not a new showing
    // The window is centred once, on the first real showing; every non-spontaneous showing then
    // reopens the catalogue and refills the list.
    if (m_premierAffichage) {
        m_premierAffichage = false;
        tavo::PlacerDansEcran(this); // centred on the screen
    }
    FormShow();
}

void TFPlancherPoutrelle::FormShow()
{
    m_etude.Ouvrir();
    RemplirListeMontages();
    setWindowTitle(tavo::jfl::EtudeJFL::Titre());
}

// ---- Option groups ----

void TFPlancherPoutrelle::PeindreGroupe(const QList<QRadioButton *> &options)
{
    // The selected option is painted on the tooltip background, the others on
    // the face colour.
    for (QRadioButton *r : options)
        tavo::PeindreOption(r, r->isChecked());
}

void TFPlancherPoutrelle::RepeindreGroupes()
{
    PeindreGroupe({RBAvecTableCompres, RBSansTableCompres, RBTCI, RBPolystyrene, RBAcoustique});
    PeindreGroupe({RBOui, RBNon});
    PeindreGroupe({RBSimple, RBJumelee});
    PeindreGroupe({RBAucunCote, RBUnCote, RBDeuxCote});
    PeindreGroupe({RBPlancherHautEtage, RBVideSanitaire});
}

void TFPlancherPoutrelle::ChoisirFamille(Famille famille)
{
    // The study changes first, then the list is refilled from it. RBNon is disabled for the
    // acoustic family, and when propping is on, checking RBOui lets its handler record it and
    // repaint.
    m_etude.ChoisirFamille(famille);
    RemplirListeMontages();
    RBNon->setEnabled(m_etude.etaiementModifiable());
    PeindreGroupe({RBAvecTableCompres, RBSansTableCompres, RBTCI, RBPolystyrene, RBAcoustique});
    if (m_etude.etaiement())
        RBOui->setChecked(true);
    ReinitialiserCoches();
}

void TFPlancherPoutrelle::ReinitialiserCoches()
{
    // The study's boxes are cleared and shown before the result is cleared.
    m_etude.ReinitialiserCoches();
    MontrerCoches();
    ReinitialiserAffichage();
}

void TFPlancherPoutrelle::ReinitialiserAffichage()
{
    m_etude.ReinitialiserAffichage();
    // The widgets then follow the study: joist option, result panel, boxes, and position, whose
    // toggled handler runs when the check changes it.
    MontrerChoixPoutrelle();
    MontrerResultat();
    MontrerCoches();
    RBPlancherHautEtage->setChecked(m_etude.plancherEtage());
}

void TFPlancherPoutrelle::RemplirListeMontages()
{
    // The study read the list (and told a catalogue error); the box shows it.
    const QSignalBlocker b(CBImposerEpaisseur);
    // Signals of the impose box are blocked because the study has already dropped imposing, so its
    // click handler is not needed.
    CBImposerEpaisseur->setChecked(false);
    // When the box had items, clear makes currentIndexChanged pass -1 to the study; addItems then
    // passes 0 when the list has items, the same index the study set itself.
    CBEpaisseur->clear();
    CBEpaisseur->hide();
    CBEpaisseur->addItems(m_etude.listeMontages());
}

void TFPlancherPoutrelle::CBImposerEpaisseurClick(bool coche)
{
    m_etude.CocherImposer(coche);
    if (coche) {
        // Unticking keep, if it was ticked, runs CBConserverClick with false through its signal.
        CBConserver->setChecked(false);
        // Index 0 means no restriction until the user picks an item.
        CBEpaisseur->setCurrentIndex(0);
        CBEpaisseur->show();
    } else {
        CBEpaisseur->hide();
    }
}

void TFPlancherPoutrelle::CBConserverClick(bool coche)
{
    m_etude.CocherConserver(coche);
    // Unticking impose, if it was ticked, runs its handler, which hides the list.
    if (coche)
        CBImposerEpaisseur->setChecked(false);
}

void TFPlancherPoutrelle::CBEpaisseurChange(int index)
{
    m_etude.ChoisirMontageImpose(index);
}

// Checking the option runs its toggled handler, which sets the same choice in the study and
// repaints the pair.
void TFPlancherPoutrelle::MontrerChoixPoutrelle()
{
    (m_etude.choixPoutrelle() == 1 ? RBSimple : RBJumelee)->setChecked(true);
}

void TFPlancherPoutrelle::MontrerCoches()
{
    if (CBImposerEpaisseur->isChecked() != m_etude.imposer())
        CBImposerEpaisseur->setChecked(m_etude.imposer());
    if (CBConserver->isChecked() != m_etude.conserver())
        CBConserver->setChecked(m_etude.conserver());
    // Keep is enabled, and its label shown, only once a result has offered a build-up.
    CBConserver->setEnabled(m_etude.conserverPossible());
    LConserver->setText(m_etude.texteConserver());
    LConserver->setVisible(m_etude.conserverPossible());
}

void TFPlancherPoutrelle::MontrerResultat()
{
    // Called with and without a result. Without one, the pictures are cleared and the lines
    // hidden, and the comment is left as it was.
    const bool visible = m_etude.resultatVisible();
    if (visible) {
        Image->setPixmap(QPixmap::fromImage(m_etude.imageMontage()));
        ImageResultat->setPixmap(QPixmap::fromImage(m_etude.imageContinuite()));
    } else {
        Image->clear();
        ImageResultat->clear();
    }
    LResultatGauche->setText(m_etude.texteGauche());
    LResultatDroite->setText(m_etude.texteDroite());
    LPoutrelle->setText(m_etude.lignePoutrelle());
    LEntrevous->setText(m_etude.ligneEntrevous());
    LTableCompression->setText(m_etude.ligneTableCompression());
    LFileEtaiement->setText(m_etude.ligneEtaiement());
    LPoids->setText(m_etude.lignePoids());
    for (QLabel *l : {LTitreResultat, LResultatGauche, LResultatDroite, LPoutrelle, LEntrevous, LTableCompression,
                      LFileEtaiement, LPoids})
        l->setVisible(visible);
    if (visible) {
        MontrerCoches();
        LBCommentaire->show();
    }
}

void TFPlancherPoutrelle::EPorteeEnter()
{
    // Nothing is cleared while RevenirSurEdit moves the focus. Otherwise the result is cleared
    // and, if the impose list is showing, imposing is unticked.
    if (m_sansReinitialisation)
        return;
    ReinitialiserAffichage();
    if (CBEpaisseur->isVisible()) {
        CBEpaisseur->hide();
        CBImposerEpaisseur->setChecked(false);
    }
}

// Like entering an edit, but the impose list is left as it is.
void TFPlancherPoutrelle::RBOuiEnter()
{
    if (m_sansReinitialisation)
        return;
    ReinitialiserAffichage();
}

bool TFPlancherPoutrelle::eventFilter(QObject *objet, QEvent *e)
{
    // Only radio options are handled here; every other object goes to the base filter.
    auto *option = qobject_cast<QRadioButton *>(objet);
    if (!option)
        return QWidget::eventFilter(objet, e);

    if (e->type() == QEvent::FocusIn) {
        const auto raison = static_cast<QFocusEvent *>(e)->reason();
        // Focus gained by activating the window or closing a popup does not count as entering the
        // option. Family options other than the first clear as an edit does. The first family
        // option, where Enter from the width edit lands, clears nothing. Options of the other
        // groups clear the result only.
        if (raison != Qt::ActiveWindowFocusReason && raison != Qt::PopupFocusReason) {
            if (option == RBSansTableCompres || option == RBTCI || option == RBPolystyrene || option == RBAcoustique)
                EPorteeEnter();
            else if (option->parentWidget() != PEntrevous)
                RBOuiEnter();
        }
    } else if (e->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent *>(e)->key();
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            // Enter moves to the checked option of the next group, or in the position group runs
            // the calculation on stock; the key is consumed in every group.
            QWidget *groupe = option->parentWidget();
            if (groupe == PEntrevous)
                (RBOui->isChecked() ? RBOui : RBNon)->setFocus(Qt::TabFocusReason);
            else if (groupe == GBEtaiement)
                (RBSimple->isChecked() ? RBSimple : RBJumelee)->setFocus(Qt::TabFocusReason);
            else if (groupe == GBPoutrelle)
                RBAucunCote->setFocus(Qt::TabFocusReason);
            else if (groupe == GBContinuite)
                RBPlancherHautEtage->setFocus(Qt::TabFocusReason);
            else if (groupe == GBPosition)
                SBCalculerClick();
            return true;
        }
    }
    return QWidget::eventFilter(objet, e);
}

// ---- Validations ----

tavo::EditNumerique *TFPlancherPoutrelle::Edit(Champ champ) const
{
    switch (champ) {
    case Champ::Portee:
        return EPortee;
    case Champ::Charge:
        return ECharge;
    case Champ::Surcharge:
        return ESurcharge;
    case Champ::Largeur:
        break;
    }
    return ELargeur;
}

TFPlancherPoutrelle::Validation TFPlancherPoutrelle::Controler(Champ champ)
{
    // The edit's current text is copied into the study before the rule reads it.
    m_etude.saisir(champ, Edit(champ)->text());
    return m_etude.Controler(champ);
}

void TFPlancherPoutrelle::RevenirSurEdit(tavo::EditNumerique *edit)
{
    // The focus goes back to the edit at once. Coming back there is not the
    // user entering the edit: the choices made for this calculation are kept
    // and the result about to be displayed stays on the screen.
    m_sansReinitialisation = true;
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    m_sansReinitialisation = false;
}

// ---- Calculations ----

void TFPlancherPoutrelle::SBCalculerClick()
{
    Calculer(RechercheJFL::Mode::SurStock);
}

void TFPlancherPoutrelle::SBHorsStockClick()
{
    Calculer(RechercheJFL::Mode::HorsStock);
}

void TFPlancherPoutrelle::Calculer(RechercheJFL::Mode mode)
{
    // A calculation already running is left alone; the study checks this too.
    if (m_etude.calculEnCours())
        return;
    // All four texts are copied in first, because the study checks what it stores, not the edits.
    for (Champ c : {Champ::Portee, Champ::Charge, Champ::Surcharge, Champ::Largeur})
        m_etude.saisir(c, Edit(c)->text());
    QElapsedTimer montre;
    montre.start();
    // The timer lives on this stack frame, so the callback is dropped as soon as the study's
    // Calculer returns.
    m_etude.entreLignes = [&montre] {
        // Let the window repaint now and then during a long search; what the
        // user types or clicks meanwhile waits for the end of the search.
        if (montre.elapsed() >= 40) {
            // Events are handled at most once every 40 ms, so a 1 s search repaints about 25
            // times.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            montre.restart();
        }
    };
    m_etude.Calculer(mode);
    m_etude.entreLignes = nullptr;
}

// ---- Other commands ----

void TFPlancherPoutrelle::SBPrintClick()
{
    // The edit being typed in is left first, as a click elsewhere would.
    if (!tavo::ControlerSaisieEnCours(this))
        return;
    // A calculation stopped on an empty edit still counts as done. The preview opens only when a
    // result has been displayed.
    if (!m_etude.calculFait()) {
        tavo::MessageErreur(TextesJFL::CalculAvantImpression);
        return;
    }
    if (m_etude.resultatAffiche())
        m_edition->Apercu(m_etude, this);
}

void TFPlancherPoutrelle::SBParamsClick()
{
    // The shared parameter editor, shown without blocking this window.
    m_parametres->Afficher();
}

void TFPlancherPoutrelle::closeEvent(QCloseEvent *e)
{
    // A change pending in the parameter editor is asked about before the
    // program ends; the user may choose to stay.
    if (m_parametres && m_parametres->isVisible() && !m_parametres->Fermer()) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

void TFPlancherPoutrelle::SBAideClick()
{
    tavo::AfficherAide(tavo::FichierAideCourant(), 7);
}

void TFPlancherPoutrelle::SBHypotheseClick()
{
    tavo::AfficherAide(tavo::FichierAideCourant(), 1);
}
