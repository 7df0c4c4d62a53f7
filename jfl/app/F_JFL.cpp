#include "F_JFL.h"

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
#include <QScopedValueRollback>
#include <QVBoxLayout>

using jfl::Famille;
using jfl::RechercheJFL;

namespace {

QString &dossierImagesImpose()
{
    static QString dossier;
    return dossier;
}

// Numbers typed in the edits are read with "," or "." as the decimal separator.
bool lire(const QString &texte, double &v)
{
    return tavo::LireNombre(texte, v);
}

QString messagePasUnNombre(const QString &texte, const QString &champ)
{
    return QStringLiteral("Le texte « %1 » tapé pour %2 n'est pas un nombre.").arg(texte.trimmed(), champ);
}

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

QString TFPlancherPoutrelle::DossierImages()
{
    if (!dossierImagesImpose().isEmpty())
        return dossierImagesImpose();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Images");
}

void TFPlancherPoutrelle::DefinirDossierImages(const QString &dossier)
{
    dossierImagesImpose() = dossier;
}

TFPlancherPoutrelle::TFPlancherPoutrelle(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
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
    delete m_edition;
}

// ---- Construction of the window ----

void TFPlancherPoutrelle::construire()
{
    setObjectName(QStringLiteral("FPlancherPoutrelle"));
    setWindowTitle(TextesJFL::TitreFenetre);

    auto nommer = [](QWidget *w, const char *nom) { w->setObjectName(QString::fromLatin1(nom)); };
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

    auto groupe = [this, &nommer, &serrer](const QString &titre, const char *nom,
                                           const QList<QRadioButton **> &options, const QStringList &textes,
                                           const QList<const char *> &noms) {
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
    GBEtaiement = groupe(TextesJFL::GroupeEtaiement, "GBEtaiement", {&RBOui, &RBNon},
                         {TextesJFL::Oui, TextesJFL::Non}, {"RBOui", "RBNon"});
    GBPoutrelle = groupe(TextesJFL::GroupePoutrelle, "GBPoutrelle", {&RBSimple, &RBJumelee},
                         {TextesJFL::Simple, TextesJFL::Jumelee}, {"RBSimple", "RBJumelee"});
    GBContinuite = groupe(TextesJFL::GroupeContinuite, "GBContinuite", {&RBAucunCote, &RBUnCote, &RBDeuxCote},
                          {TextesJFL::PasDeContinuite, TextesJFL::DUnCote, TextesJFL::DesDeuxCote},
                          {"RBAucunCote", "RBUnCote", "RBDeuxCote"});
    GBPosition = groupe(TextesJFL::GroupePosition, "GBPosition", {&RBPlancherHautEtage, &RBVideSanitaire},
                        {TextesJFL::PlancherHautEtage, TextesJFL::VideSanitaire},
                        {"RBPlancherHautEtage", "RBVideSanitaire"});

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

    EPortee->definirControle([this] { return EPorteeExit() == Validation::Valide; });
    // The G + Q message is advice: the user goes on where he was going.
    ECharge->definirControle([this] { return accepte(EChargeExit()); });
    ESurcharge->definirControle([this] { return accepte(ESurchargeExit()); });
    ELargeur->definirControle([this] { return ELargeurExit() == Validation::Valide; });
    for (tavo::EditNumerique *e : {EPortee, ECharge, ESurcharge, ELargeur})
        connect(e, &tavo::EditNumerique::entree, this, &TFPlancherPoutrelle::EPorteeEnter);
    // Enter moves on: span, G, Q, block width, then the first family option.
    connect(EPortee, &tavo::EditNumerique::toucheEntree, this, [this] { ECharge->setFocus(Qt::TabFocusReason); });
    connect(ECharge, &tavo::EditNumerique::toucheEntree, this, [this] { ESurcharge->setFocus(Qt::TabFocusReason); });
    connect(ESurcharge, &tavo::EditNumerique::toucheEntree, this,
            [this] { ELargeur->setFocus(Qt::TabFocusReason); });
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
        connect(f.option, &QRadioButton::toggled, this, [this, famille](bool coche) {
            if (coche)
                ChoisirFamille(famille);
        });
    }
    connect(RBOui, &QRadioButton::toggled, this, [this](bool coche) {
        m_recherche.cas.etaiement = coche;
        PeindreGroupe({RBOui, RBNon});
    });
    connect(RBSimple, &QRadioButton::toggled, this, [this](bool coche) {
        if (coche) {
            m_recherche.choixPoutrelle = 1;
            m_recherche.motPoutrelle = TextesJFL::MotSimple;
        }
        PeindreGroupe({RBSimple, RBJumelee});
    });
    connect(RBJumelee, &QRadioButton::toggled, this, [this](bool coche) {
        if (coche) {
            m_recherche.choixPoutrelle = 2;
            m_recherche.motPoutrelle = TextesJFL::MotJumelee;
        }
    });
    const QList<QRadioButton *> continuite = {RBAucunCote, RBUnCote, RBDeuxCote};
    for (int i = 0; i < 3; ++i) {
        connect(continuite[i], &QRadioButton::toggled, this, [this, i, continuite](bool coche) {
            if (coche)
                m_recherche.cas.cont = i;
            PeindreGroupe(continuite);
        });
    }
    connect(RBPlancherHautEtage, &QRadioButton::toggled, this, [this](bool coche) {
        m_recherche.cas.c = coche ? 50.0 : 30.0;
        PeindreGroupe({RBPlancherHautEtage, RBVideSanitaire});
    });
    connect(CBImposerEpaisseur, &QCheckBox::toggled, this, &TFPlancherPoutrelle::CBImposerEpaisseurClick);
    connect(CBConserver, &QCheckBox::toggled, this, &TFPlancherPoutrelle::CBConserverClick);
    connect(CBEpaisseur, &QComboBox::activated, this, &TFPlancherPoutrelle::CBEpaisseurChange);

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
    tavo::DescriptionOutil outil;
    outil.valeurChemin = tavo::ValCheminPoutrelle;
    outil.valeurNiveau = tavo::ValNiveauJFL;
    outil.niveau = tavo::NiveauMiseAJour;
    tavo::DemarrerFenetrePrincipale(outil);
    // The catalogue opens with the window and again each time it is shown.
    tavo::Catalogue::ConnecterCatalogue();
    EtatInitial();
}

void TFPlancherPoutrelle::EtatInitial()
{
    m_recherche = jfl::RechercheJFL();
    const QSignalBlocker b1(RBAvecTableCompres), b2(RBOui), b3(RBSimple), b4(RBAucunCote), b5(RBPlancherHautEtage);
    RBAvecTableCompres->setChecked(true);
    m_recherche.famille = Famille::AvecTable;
    m_recherche.cas.nonPolystyrene = true;
    m_recherche.cas.acoustique = false;
    RBOui->setChecked(true);
    m_recherche.cas.etaiement = true;
    CBImposerEpaisseur->setChecked(false);
    CBConserver->setChecked(false);
    CBConserver->setEnabled(false);
    CBEpaisseur->hide();
    LConserver->hide();
    RBSimple->setChecked(true);
    m_recherche.choixPoutrelle = 1;
    m_recherche.motPoutrelle = TextesJFL::MotSimple;
    RBAucunCote->setChecked(true);
    m_recherche.cas.cont = 0;
    RBPlancherHautEtage->setChecked(true);
    m_recherche.cas.c = 50.0;
    m_recherche.conserver = jfl::Restriction();
    m_recherche.imposer = jfl::Restriction();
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
    if (m_premierAffichage) {
        m_premierAffichage = false;
        tavo::PlacerDansEcran(this); // centred on the screen
    }
    FormShow();
}

void TFPlancherPoutrelle::FormShow()
{
    tavo::Catalogue::ConnecterCatalogue();
    RemplirListeMontages();
    setWindowTitle(TextesJFL::TitreFenetre + tavo::TexteVersion(QStringLiteral(" Version ")));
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
    m_recherche.famille = famille;
    m_recherche.cas.nonPolystyrene = famille != Famille::Polystyrene;
    m_recherche.cas.acoustique = famille == Famille::Acoustique;
    RemplirListeMontages();
    RBNon->setEnabled(true);
    PeindreGroupe({RBAvecTableCompres, RBSansTableCompres, RBTCI, RBPolystyrene, RBAcoustique});
    if (famille == Famille::Acoustique) {
        // An acoustic floor is always propped.
        RBNon->setEnabled(false);
        RBOui->setChecked(true);
    }
    ReinitialiserCoches();
}

void TFPlancherPoutrelle::ReinitialiserCoches()
{
    CBImposerEpaisseur->setChecked(false);
    CBConserver->setChecked(false);
    CBConserver->setEnabled(false);
    LConserver->hide();
    ReinitialiserAffichage();
}

void TFPlancherPoutrelle::ReinitialiserAffichage()
{
    RBSimple->setChecked(true);
    for (QLabel *l : {LTitreResultat, LResultatGauche, LResultatDroite, LPoutrelle, LEntrevous, LTableCompression,
                      LFileEtaiement, LPoids})
        l->hide();
    Image->clear();
    ImageResultat->clear();
    m_imageMontage = QImage();
    m_imageContinuite = QImage();
    if (CBConserver->isChecked())
        CBImposerEpaisseur->setChecked(false);
    else if (CBImposerEpaisseur->isChecked())
        CBConserver->setChecked(false);
    m_calculFait = false;
    RBPlancherHautEtage->setChecked(true);
    m_recherche.nomPremierSauve.clear();
}

void TFPlancherPoutrelle::RemplirListeMontages()
{
    CBImposerEpaisseur->setChecked(false);
    CBEpaisseur->clear();
    CBEpaisseur->hide();
    QStringList items;
    QString erreur;
    if (!jfl::RequeteListeMontages(m_recherche.famille, items, &erreur))
        tavo::MessageErreur(erreur);
    CBEpaisseur->addItems(items);
}

void TFPlancherPoutrelle::CBImposerEpaisseurClick(bool coche)
{
    if (coche) {
        CBConserver->setChecked(false);
        CBEpaisseur->setCurrentIndex(0);
        CBEpaisseur->show();
    } else {
        CBEpaisseur->hide();
    }
}

void TFPlancherPoutrelle::CBConserverClick(bool coche)
{
    if (coche)
        CBImposerEpaisseur->setChecked(false);
}

void TFPlancherPoutrelle::CBEpaisseurChange(int index)
{
    if (index <= 0)
        return; // "Aucun" changes nothing
    QString entrevous;
    int epTable = 0;
    QString erreur;
    if (!jfl::LireItemMontage(CBEpaisseur->itemText(index), entrevous, epTable, &erreur)) {
        tavo::MessageErreur(erreur);
        return;
    }
    m_recherche.imposer.entrevous = entrevous;
    m_recherche.imposer.epTable = epTable;
}

void TFPlancherPoutrelle::EPorteeEnter()
{
    if (m_sansReinitialisation)
        return;
    ReinitialiserAffichage();
    if (CBEpaisseur->isVisible()) {
        CBEpaisseur->hide();
        CBImposerEpaisseur->setChecked(false);
    }
}

void TFPlancherPoutrelle::RBOuiEnter()
{
    if (m_sansReinitialisation)
        return;
    ReinitialiserAffichage();
}

bool TFPlancherPoutrelle::eventFilter(QObject *objet, QEvent *e)
{
    auto *option = qobject_cast<QRadioButton *>(objet);
    if (!option)
        return QWidget::eventFilter(objet, e);

    if (e->type() == QEvent::FocusIn) {
        const auto raison = static_cast<QFocusEvent *>(e)->reason();
        if (raison != Qt::ActiveWindowFocusReason && raison != Qt::PopupFocusReason) {
            if (option == RBSansTableCompres || option == RBTCI || option == RBPolystyrene || option == RBAcoustique)
                EPorteeEnter();
            else if (option->parentWidget() != PEntrevous)
                RBOuiEnter();
        }
    } else if (e->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent *>(e)->key();
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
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

TFPlancherPoutrelle::Validation TFPlancherPoutrelle::EPorteeExit()
{
    QString texte = EPortee->text();
    if (texte.trimmed().isEmpty())
        texte = QStringLiteral("0");
    double v = 0;
    if (!lire(texte, v)) {
        tavo::MessageErreur(messagePasUnNombre(texte, QStringLiteral("la portée entre appuis")));
        return Validation::PasUnNombre;
    }
    EPortee->setText(tavo::FormatFloat(TextesJFL::MasquePortee, v));
    // The span is the value shown, two decimals.
    lire(EPortee->text(), m_recherche.cas.L);
    Validation resultat = Validation::Valide;
    if (m_recherche.cas.L < 0.5) {
        tavo::MessageAvertissement(TextesJFL::PorteeHorsBornes);
        resultat = Validation::Refusee;
    }
    while (m_recherche.cas.L > 8.0) {
        tavo::MessageInformation(QString(TextesJFL::PorteeTropGrande).replace(QStringLiteral("%s"), QStringLiteral("8"))
                                 + TextesJFL::ContacterBureau);
        EPortee->setText(tavo::FormatFloat(TextesJFL::MasquePortee, 0.0));
        m_recherche.cas.L = 0.0;
        resultat = Validation::Refusee;
    }
    return resultat;
}

TFPlancherPoutrelle::Validation TFPlancherPoutrelle::EChargeExit()
{
    if (ECharge->text().trimmed().isEmpty()) {
        ECharge->setText(QStringLiteral("0"));
        m_recherche.cas.G = 0.0;
    } else if (!lire(ECharge->text(), m_recherche.cas.G)) {
        tavo::MessageErreur(messagePasUnNombre(ECharge->text(), QStringLiteral("les charges permanentes G")));
        return Validation::PasUnNombre;
    }
    if (m_recherche.cas.G + m_recherche.cas.Q > 1000.0) {
        tavo::MessageAvertissement(TextesJFL::ChargesTropFortes);
        return Validation::Conseil;
    }
    return Validation::Valide;
}

TFPlancherPoutrelle::Validation TFPlancherPoutrelle::ESurchargeExit()
{
    if (ESurcharge->text().trimmed().isEmpty()) {
        ESurcharge->setText(QStringLiteral("0"));
        m_recherche.cas.Q = 0.0;
    } else if (!lire(ESurcharge->text(), m_recherche.cas.Q)) {
        tavo::MessageErreur(messagePasUnNombre(ESurcharge->text(), QStringLiteral("les charges d'exploitation Q")));
        return Validation::PasUnNombre;
    }
    if (m_recherche.cas.G + m_recherche.cas.Q > 1000.0) {
        tavo::MessageAvertissement(TextesJFL::ChargesTropFortes);
        return Validation::Conseil;
    }
    return Validation::Valide;
}

TFPlancherPoutrelle::Validation TFPlancherPoutrelle::ELargeurExit()
{
    if (!ELargeur->text().trimmed().isEmpty() && !lire(ELargeur->text(), m_recherche.cas.lb)) {
        tavo::MessageErreur(messagePasUnNombre(ELargeur->text(), QStringLiteral("la largeur entrevous")));
        return Validation::PasUnNombre;
    }
    if (m_recherche.cas.lb < 40.0 || m_recherche.cas.lb > 60.0) {
        tavo::MessageAvertissement(TextesJFL::LargeurHorsBornes);
        return Validation::Refusee;
    }
    return Validation::Valide;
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

bool TFPlancherPoutrelle::Valider()
{
    const struct {
        Validation (TFPlancherPoutrelle::*valider)();
        tavo::EditNumerique *edit;
    } controles[] = {{&TFPlancherPoutrelle::EPorteeExit, EPortee},
                     {&TFPlancherPoutrelle::EChargeExit, ECharge},
                     {&TFPlancherPoutrelle::ESurchargeExit, ESurcharge},
                     {&TFPlancherPoutrelle::ELargeurExit, ELargeur}};
    for (const auto &c : controles) {
        const Validation v = (this->*c.valider)();
        if (!accepte(v))
            RevenirSurEdit(c.edit);
        if (v == Validation::PasUnNombre)
            return false;
    }
    return true;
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

void TFPlancherPoutrelle::PourcentagesContinuite()
{
    auto &cas = m_recherche.cas;
    cas.pL = cas.cont >= 1 ? 50.0 : 0.0;
    cas.pR = cas.cont == 2 ? 50.0 : 0.0;
}

void TFPlancherPoutrelle::Calculer(RechercheJFL::Mode mode)
{
    // A calculation never starts inside another one (the window repaints
    // between the rows of a search).
    if (m_calculEnCours)
        return;
    const QScopedValueRollback<bool> enCours(m_calculEnCours, true);

    const bool surStock = mode == RechercheJFL::Mode::SurStock;
    auto &r = m_recherche;
    m_entreeRefusee = false;
    m_erreurCatalogue = false;
    if (surStock) {
        r.premierEnregistre = false;
        r.stockEnregistre = false;
        r.stockJumeleeTrouve = false;
        r.stockTrouve = false;
    }

    if (!Valider()) {
        m_entreeRefusee = true; // a text that is not a number: the handler stops
        return;
    }
    const bool vide = EPortee->text().isEmpty() || ECharge->text().isEmpty() || ESurcharge->text().isEmpty()
                      || ELargeur->text().isEmpty();
    if (vide) {
        m_entreeRefusee = true;
        if (!surStock && r.simpleAuDepart)
            RBSimple->setChecked(true);
        m_calculFait = true;
        return;
    }

    m_resultatAffiche = false;
    r.simpleAuDepart = RBSimple->isChecked();
    r.jumeleeAuDepart = RBJumelee->isChecked();
    r.montagePremier.entrevous.clear();
    r.montagePremier.epTable.clear();
    r.montageStock.entrevous.clear();
    r.montageStock.epTable.clear();
    r.proposerCommande = false;
    r.proposerRemplacement = false;
    r.aucuneSolution = false;
    PourcentagesContinuite();

    r.cas.textePortee = EPortee->text().toStdString();
    r.cas.separateurDecimal = tavo::SeparateurDecimal().toLatin1();
    r.conserver.active = CBConserver->isChecked();
    r.imposer.active = CBImposerEpaisseur->isChecked() && CBEpaisseur->currentIndex() > 0;

    QElapsedTimer montre;
    montre.start();
    r.passerEnJumelee = [this] { PasserEnJumelee(); };
    r.afficherResultat = [this] { return AfficherResultat(); };
    r.entreLignes = [&montre] {
        // Let the window repaint now and then during a long search; what the
        // user types or clicks meanwhile waits for the end of the search.
        if (montre.elapsed() >= 40) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            montre.restart();
        }
    };

    QString erreur;
    const RechercheJFL::Issue issue = r.CalculerMontage(mode, &erreur);
    r.entreLignes = nullptr;
    if (issue == RechercheJFL::Issue::ErreurBase) {
        m_erreurCatalogue = true;
        tavo::MessageErreur(erreur);
        return;
    }
    if (issue == RechercheJFL::Issue::AffichageEchoue)
        return;

    if (r.aucuneSolution)
        tavo::MessageInformation(TextesJFL::AucuneSolution);
    if (surStock) {
        if (r.proposerRemplacement)
            tavo::MessageInformation(r.MessageRemplacement());
        if (r.proposerCommande)
            tavo::MessageInformation(r.MessageCommande());
    }
    if (r.simpleAuDepart)
        RBSimple->setChecked(true);
    m_calculFait = true;
}

void TFPlancherPoutrelle::PasserEnJumelee()
{
    RBJumelee->setChecked(true);
}

bool TFPlancherPoutrelle::ChargerImage(const QString &fichier, QImage &image)
{
    const QString chemin = DossierImages() + QLatin1Char('/') + fichier;
    QImage lue;
    if (!lue.load(chemin)) {
        tavo::MessageErreur(QStringLiteral("L'image « %1 » est introuvable ou illisible.")
                                .arg(QDir::toNativeSeparators(chemin)));
        return false;
    }
    image = lue;
    return true;
}

bool TFPlancherPoutrelle::AfficherResultat()
{
    const auto &r = m_recherche;
    const jfl::DescriptionFamille &famille = jfl::Description(r.famille);
    const QString &continuite = r.cas.cont == 0 ? TextesJFL::ImageContinuiteSans
                                : r.cas.cont == 1 ? TextesJFL::ImageContinuite1
                                                  : TextesJFL::ImageContinuite2;
    QImage montage, cont;
    if (!ChargerImage(RBSimple->isChecked() ? famille.imageSimple : famille.imageJumelee, montage)
        || !ChargerImage(continuite, cont))
        return false;
    m_imageMontage = montage;
    m_imageContinuite = cont;
    Image->setPixmap(QPixmap::fromImage(montage));
    ImageResultat->setPixmap(QPixmap::fromImage(cont));

    LResultatGauche->setText(QString::fromStdString(r.valeurs.texteGauche));
    LResultatDroite->setText(QString::fromStdString(r.valeurs.texteDroite));
    LPoutrelle->setText(TextesJFL::LignePoutrelle + r.ligne.poutrelle
                        + (r.choixPoutrelle == 1 ? TextesJFL::SuffixeSimple : TextesJFL::SuffixeJumelee));
    LEntrevous->setText(TextesJFL::LigneEntrevous + r.materiau + TextesJFL::De + r.resteEntrevous + TextesJFL::Cm);
    LTableCompression->setText(TextesJFL::LigneTable + QString::number(r.ligne.epTable) + TextesJFL::EspaceCm);
    LFileEtaiement->setText(r.valeurs.r == 0 ? TextesJFL::SansEtai
                            : r.valeurs.r == 1 ? TextesJFL::UneFile
                                               : TextesJFL::DeuxFiles);
    LPoids->setText(TextesJFL::LignePoids
                    + tavo::FormatFloat(TextesJFL::MasquePoids, r.ligne.ligne.G1 + r.ligne.ligne.G2)
                    + TextesJFL::FinPoids);
    for (QLabel *l : {LTitreResultat, LResultatGauche, LResultatDroite, LPoutrelle, LEntrevous, LTableCompression,
                      LFileEtaiement, LPoids})
        l->show();

    LConserver->setText(TextesJFL::ConserverDebut + r.ligne.entrevous + TextesJFL::ConserverMilieu
                        + QString::number(r.ligne.epTable) + TextesJFL::EspaceCm);
    LConserver->show();
    CBConserver->setEnabled(true);
    m_recherche.conserver.entrevous = r.ligne.entrevous;
    m_recherche.conserver.epTable = r.ligne.epTable;

    LBCommentaire->show();
    m_resultatAffiche = true;
    return true;
}

// ---- Other commands ----

void TFPlancherPoutrelle::SBPrintClick()
{
    // The edit being typed in is left first, as a click elsewhere would.
    if (!tavo::ControlerSaisieEnCours(this))
        return;
    if (!m_calculFait) {
        tavo::MessageErreur(TextesJFL::CalculAvantImpression);
        return;
    }
    if (m_resultatAffiche)
        m_edition->Apercu(*this);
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
