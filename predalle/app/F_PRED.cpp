#include "F_PRED.h"

#include "R_PRED.h"
#include "TextesPred.h"

#include "EditNumerique.h"
#include "Formatage.h"
#include "Interface.h"
#include "Messages.h"
#include "UConst.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace predalle;

namespace {

// Spans beyond this are outside what the tool may pre-size on its own.
constexpr double PorteeMaxiConseillee = 7.5;
// Range of thicknesses the sheet is made for; outside, the user is only warned.
constexpr double EpaisseurMini = 12.0;
// Thickness taken when the user leaves the wished thickness empty.
constexpr double EpaisseurParDefaut = 12.0;
// Own weight shown to the user, daN/m² per cm of floor.
constexpr double PoidsAfficheParCm = 25.0;

const int AideOutil = 10;
const int AideHypotheses = 4;

QLabel *etiquette(const QString &texte, QWidget *parent)
{
    auto *l = new QLabel(texte, parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

tavo::EditNumerique *editNumerique(const QString &nom, QWidget *parent)
{
    auto *e = new tavo::EditNumerique(parent);
    e->setObjectName(nom);
    e->setFixedWidth(90);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QPushButton *bouton(const QString &nom, const QString &texte, const QString &bulle, QWidget *parent)
{
    auto *b = new QPushButton(texte, parent);
    b->setObjectName(nom);
    if (!bulle.isEmpty())
        b->setToolTip(bulle);
    // The buttons of the sheet never take the focus away from the edit being typed in.
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumWidth(96);
    return b;
}

// Reads a typed number; shows the conversion message when it is not one.
bool lireNombre(const QString &texte, double &valeur)
{
    if (tavo::LireNombre(texte, valeur))
        return true;
    tavo::MessageErreur(TextesPred::MessageConversion.arg(texte.trimmed()));
    return false;
}

} // namespace

TFPredalle::TFPredalle(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FPredalle"));
    construireFiche();
    m_edition = new TFEditionPred(this);
    FormCreate();
}

TFPredalle::~TFPredalle() = default;

void TFPredalle::FormCreate()
{
    m_resultat = false;
    tavo::DescriptionOutil outil;
    outil.valeurChemin = tavo::ValCheminPredalle;
    outil.valeurNiveau = tavo::ValNiveauPredalle;
    outil.niveau = tavo::NiveauMiseAJour;
    outil.quitterAuDessus = true;
    m_quitter = tavo::DemarrerFenetrePrincipale(outil) == tavo::ResultatDemarrage::Quitter;
}

void TFPredalle::construireFiche()
{
    setWindowTitle(TextesPred::TitreFiche);

    auto *racine = new QVBoxLayout(this);
    racine->setContentsMargins(14, 12, 14, 12);
    racine->setSpacing(10);

    // Logo and the warning on arrival.
    auto *entete = new QHBoxLayout;
    ILogo = new QLabel(this);
    ILogo->setObjectName(QStringLiteral("ILogo"));
    ILogo->setPixmap(TextesPred::Image(TextesPred::ImageLogo, QSize(150, 60), devicePixelRatioF()));
    entete->addWidget(ILogo);
    entete->addSpacing(16);
    LAvertissement = new QLabel(this);
    LAvertissement->setObjectName(QStringLiteral("LAvertissement"));
    tavo::PreparerLabelAvertissement(LAvertissement);
    LAvertissement->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    entete->addWidget(LAvertissement, 1);
    racine->addLayout(entete);

    // Inputs.
    auto *donnees = new QGroupBox(this);
    donnees->setObjectName(QStringLiteral("PDonnees"));
    auto *grille = new QGridLayout(donnees);
    grille->setHorizontalSpacing(8);
    grille->setColumnStretch(3, 1);
    EPortee = editNumerique(QStringLiteral("EPortee"), donnees);
    ECharge = editNumerique(QStringLiteral("ECharge"), donnees);
    ESurcharge = editNumerique(QStringLiteral("ESurcharge"), donnees);
    ELargeur = editNumerique(QStringLiteral("ELargeur"), donnees);
    const struct {
        const QString &libelle;
        tavo::EditNumerique *edit;
        const QString &unite;
    } lignes[] = {
        {TextesPred::LibellePortee, EPortee, TextesPred::UnitePortee},
        {TextesPred::LibelleCharge, ECharge, TextesPred::UniteCharge},
        {TextesPred::LibelleSurcharge, ESurcharge, TextesPred::UniteCharge},
        {TextesPred::LibelleEpaisseur, ELargeur, TextesPred::UniteEpaisseur},
    };
    int rang = 0;
    for (const auto &l : lignes) {
        auto *lib = etiquette(l.libelle, donnees);
        lib->setBuddy(l.edit);
        grille->addWidget(lib, rang, 0);
        grille->addWidget(l.edit, rang, 1);
        grille->addWidget(etiquette(l.unite, donnees), rang, 2);
        ++rang;
    }

    auto *continuite = new QGroupBox(TextesPred::LibelleContinuite, this);
    continuite->setObjectName(QStringLiteral("RGContinuite"));
    auto *ligneContinuite = new QHBoxLayout(continuite);
    RBAucunCote = new QRadioButton(TextesPred::ContinuiteNon, continuite);
    RBAucunCote->setObjectName(QStringLiteral("RBAucunCote"));
    RBUnCote = new QRadioButton(TextesPred::ContinuiteUnCote, continuite);
    RBUnCote->setObjectName(QStringLiteral("RBUnCote"));
    RBDeuxCote = new QRadioButton(TextesPred::ContinuiteDeuxCotes, continuite);
    RBDeuxCote->setObjectName(QStringLiteral("RBDeuxCote"));
    RBAucunCote->setChecked(true);
    ligneContinuite->addWidget(RBAucunCote);
    ligneContinuite->addWidget(RBUnCote);
    ligneContinuite->addWidget(RBDeuxCote);
    ligneContinuite->addStretch(1);
    grille->addWidget(continuite, rang, 0, 1, 4);
    racine->addWidget(donnees);

    // Commands.
    auto *commandes = new QHBoxLayout;
    SBCalculer = bouton(QStringLiteral("SBCalculer"), TextesPred::Calculer, TextesPred::BulleCalculer, this);
    SBImprimer = bouton(QStringLiteral("SBImprimer"), TextesPred::Imprimer, TextesPred::BulleImprimer, this);
    SBAide = bouton(QStringLiteral("SBAide"), TextesPred::Aide, QString(), this);
    SBHypotheses = bouton(QStringLiteral("SBHypotheses"), TextesPred::Hypotheses, QString(), this);
    SBFermer = bouton(QStringLiteral("SBFermer"), TextesPred::Fermer, TextesPred::BulleFermer, this);
    commandes->addWidget(SBCalculer);
    commandes->addWidget(SBImprimer);
    commandes->addStretch(1);
    commandes->addWidget(SBAide);
    commandes->addWidget(SBHypotheses);
    commandes->addWidget(SBFermer);
    racine->addLayout(commandes);

    // Result, hidden until a calculation succeeds; its room is kept so the window does not jump.
    auto *zone = new QFrame(this);
    zone->setObjectName(QStringLiteral("PResultat"));
    zone->setFrameShape(QFrame::StyledPanel);
    auto *res = new QVBoxLayout(zone);
    QFont gras = font();
    gras.setBold(true);
    gras.setPointSizeF(gras.pointSizeF() + 1);
    auto resultat = [&](const QString &nom) {
        auto *l = new QLabel(zone);
        l->setObjectName(nom);
        l->setTextFormat(Qt::PlainText);
        l->setFont(gras);
        res->addWidget(l);
        return l;
    };
    LEpaisseur = resultat(QStringLiteral("LEpaisseur"));
    LEpaisseurTotale = resultat(QStringLiteral("LEpaisseurTotale"));
    LPoidsPlancher = resultat(QStringLiteral("LPoidsPlancher"));
    LFileEtaiement = resultat(QStringLiteral("LFileEtaiement"));
    IPlancher = new QLabel(zone);
    IPlancher->setObjectName(QStringLiteral("IPlancher"));
    IPlancher->setAlignment(Qt::AlignCenter);
    IPlancher->setPixmap(TextesPred::Image(TextesPred::ImagePlancher, QSize(480, 220), devicePixelRatioF()));
    res->addWidget(IPlancher);
    LCommentaire = etiquette(TextesPred::CommentaireEcran, zone);
    LCommentaire->setObjectName(QStringLiteral("LCommentaire"));
    LCommentaire->setWordWrap(true);
    QFont italique = font();
    italique.setItalic(true);
    LCommentaire->setFont(italique);
    res->addWidget(LCommentaire);
    racine->addWidget(zone, 1);
    for (QWidget *w : {static_cast<QWidget *>(LEpaisseur), static_cast<QWidget *>(LEpaisseurTotale),
                       static_cast<QWidget *>(LPoidsPlancher), static_cast<QWidget *>(LFileEtaiement),
                       static_cast<QWidget *>(IPlancher), static_cast<QWidget *>(LCommentaire)}) {
        QSizePolicy sp = w->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        w->setSizePolicy(sp);
        w->hide();
    }

    // Pop-up menu of the window.
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    auto *aCalculer = PopupMenu->addAction(TextesPred::Calculer, this, &TFPredalle::SBCalculerClick);
    aCalculer->setObjectName(QStringLiteral("MICalculer"));
    aCalculer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    auto *aImprimer = PopupMenu->addAction(TextesPred::Imprimer, this, &TFPredalle::SBImprimerClick);
    aImprimer->setObjectName(QStringLiteral("MIImprimer"));
    aImprimer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    auto *aQuitter = PopupMenu->addAction(TextesPred::Quitter, this, &QWidget::close);
    aQuitter->setObjectName(QStringLiteral("MIQuitter"));
    // The shortcuts work anywhere in the window; an edit keeps Ctrl+C for copying.
    addAction(aCalculer);
    addAction(aImprimer);

    // Tab order of the inputs.
    setTabOrder(EPortee, ECharge);
    setTabOrder(ECharge, ESurcharge);
    setTabOrder(ESurcharge, ELargeur);
    setTabOrder(ELargeur, RBAucunCote);
    setTabOrder(RBAucunCote, RBUnCote);
    setTabOrder(RBUnCote, RBDeuxCote);

    // Behaviour of the inputs.
    const tavo::EditNumerique *edits[] = {EPortee, ECharge, ESurcharge, ELargeur};
    for (const auto *e : edits)
        connect(e, &tavo::EditNumerique::entree, this, &TFPredalle::EffacerResultat);
    // Leaving an edit runs its action, except for the focus moves of a calculation,
    // which runs the actions itself.
    EPortee->definirControle([this] {
        bool revenir = false;
        return m_calculEnCours || (EPorteeExit(&revenir) && !revenir);
    });
    ECharge->definirControle([this] { return m_calculEnCours || EChargeExit(); });
    ESurcharge->definirControle([this] { return m_calculEnCours || ESurchargeExit(); });
    ELargeur->definirControle([this] { return m_calculEnCours || ELargeurExit(); });
    // Enter moves on to the next input.
    connect(EPortee, &tavo::EditNumerique::toucheEntree, this, [this] { ECharge->setFocus(Qt::TabFocusReason); });
    connect(ECharge, &tavo::EditNumerique::toucheEntree, this, [this] { ESurcharge->setFocus(Qt::TabFocusReason); });
    connect(ESurcharge, &tavo::EditNumerique::toucheEntree, this, [this] { ELargeur->setFocus(Qt::TabFocusReason); });
    connect(ELargeur, &tavo::EditNumerique::toucheEntree, this, [this] { RBAucunCote->setFocus(Qt::TabFocusReason); });
    for (QRadioButton *rb : {RBAucunCote, RBUnCote, RBDeuxCote})
        rb->installEventFilter(this);
    connect(RBAucunCote, &QRadioButton::clicked, this, &TFPredalle::RBAucunCoteClick);
    connect(RBUnCote, &QRadioButton::clicked, this, &TFPredalle::RBUnCoteClick);
    connect(RBDeuxCote, &QRadioButton::clicked, this, &TFPredalle::RBDeuxCoteClick);

    connect(SBCalculer, &QPushButton::clicked, this, &TFPredalle::SBCalculerClick);
    connect(SBImprimer, &QPushButton::clicked, this, &TFPredalle::SBImprimerClick);
    connect(SBFermer, &QPushButton::clicked, this, &QWidget::close);
    connect(SBAide, &QPushButton::clicked, this, &TFPredalle::SBAideClick);
    connect(SBHypotheses, &QPushButton::clicked, this, &TFPredalle::SBHypothesesClick);

    // Keys of the window: Esc closes, F1 opens the help.
    tavo::InstallerTouchesPrincipales(this, AideOutil);

    tavo::InstallerAvertissement(this, LAvertissement);
    EPortee->setFocus(Qt::OtherFocusReason);
}

void TFPredalle::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    setWindowTitle(TextesPred::TitreFiche + tavo::TexteVersion(QStringLiteral("  Version ")));
}

bool TFPredalle::eventFilter(QObject *o, QEvent *e)
{
    if (o == RBAucunCote || o == RBUnCote || o == RBDeuxCote) {
        if (e->type() == QEvent::FocusIn) {
            const auto raison = static_cast<QFocusEvent *>(e)->reason();
            if (raison != Qt::ActiveWindowFocusReason && raison != Qt::PopupFocusReason)
                EffacerResultat();
        } else if (e->type() == QEvent::KeyPress) {
            const int touche = static_cast<QKeyEvent *>(e)->key();
            if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
                SBCalculerClick();
                return true;
            }
        }
    }
    return QWidget::eventFilter(o, e);
}

void TFPredalle::contextMenuEvent(QContextMenuEvent *e)
{
    PopupMenu->popup(e->globalPos());
}

void TFPredalle::afficherResultat(bool visible)
{
    for (QWidget *w : {static_cast<QWidget *>(LEpaisseur), static_cast<QWidget *>(LEpaisseurTotale),
                       static_cast<QWidget *>(LPoidsPlancher), static_cast<QWidget *>(LFileEtaiement),
                       static_cast<QWidget *>(IPlancher), static_cast<QWidget *>(LCommentaire)})
        w->setVisible(visible);
}

void TFPredalle::EffacerResultat()
{
    if (m_calculEnCours)
        return;
    afficherResultat(false);
    RBAucunCote->setChecked(true);
    m_valeurs.Continuite = ContinuiteAucune;
    // A result no longer on the screen cannot be printed.
    m_resultat = false;
}

void TFPredalle::RBAucunCoteClick()
{
    m_valeurs.Continuite = ContinuiteAucune;
}

void TFPredalle::RBUnCoteClick()
{
    m_valeurs.Continuite = ContinuiteUnCote;
}

void TFPredalle::RBDeuxCoteClick()
{
    m_valeurs.Continuite = ContinuiteDeuxCotes;
}

bool TFPredalle::EPorteeExit(bool *revenir)
{
    if (revenir)
        *revenir = false;
    const QString texte = EPortee->text().trimmed();
    if (!texte.isEmpty()) {
        double v = 0;
        if (!lireNombre(texte, v)) {
            if (revenir)
                *revenir = true;
            return false;
        }
        EPortee->setText(tavo::FormatFloat(QStringLiteral("##0.00"), v));
        if (!tavo::LireNombre(EPortee->text(), m_valeurs.L))
            m_valeurs.L = v;
    } else {
        // An emptied span is no span: the previous value must not be computed again.
        m_valeurs.L = 0.0;
    }
    m_valeurs.NbFiles = NombreFilesEtaiement(m_valeurs.L);
    if (m_valeurs.L > PorteeMaxiConseillee) {
        tavo::MessageInformation(QString(TextesPred::PorteeTropGrande).replace(QStringLiteral("%s"),
                                                                              tavo::TexteCourt(PorteeMaxiConseillee))
                                 + TextesPred::ContacterBureau);
        if (revenir)
            *revenir = true;
    }
    return true;
}

bool TFPredalle::lireCharge(tavo::EditNumerique *edit, double &valeur)
{
    const QString texte = edit->text().trimmed();
    if (texte.isEmpty()) {
        // An emptied load is no load.
        valeur = 0.0;
        return true;
    }
    double v = 0;
    if (!lireNombre(texte, v))
        return false;
    edit->setText(tavo::FormatFloat(QStringLiteral("###0"), v));
    if (!tavo::LireNombre(edit->text(), valeur))
        valeur = v;
    return true;
}

bool TFPredalle::EChargeExit()
{
    return lireCharge(ECharge, m_valeurs.G);
}

bool TFPredalle::ESurchargeExit()
{
    return lireCharge(ESurcharge, m_valeurs.Q);
}

bool TFPredalle::ELargeurExit()
{
    const QString texte = ELargeur->text().trimmed();
    if (!texte.isEmpty()) {
        double v = 0;
        if (!lireNombre(texte, v))
            return false;
        m_valeurs.h = v;
    } else {
        ELargeur->setText(QStringLiteral("12"));
        m_valeurs.h = EpaisseurParDefaut;
    }
    if (m_valeurs.h > EpaisseurMaxi || m_valeurs.h < EpaisseurMini)
        tavo::MessageInformation(TextesPred::EpaisseurHorsBornes);
    return true;
}

void TFPredalle::SBCalculerClick()
{
    if (m_calculEnCours)
        return;
    // While the calculation runs, the focus moves it makes (back to the span
    // edit, to an edit in error) neither run the leaving actions a second time
    // nor clear the screen: the search must use the continuity the user chose.
    m_calculEnCours = true;
    struct Fin {
        bool &drapeau;
        ~Fin() { drapeau = false; }
    } fin{m_calculEnCours};

    m_resultat = false;
    m_rechercheFaite = false;
    m_entreeRefusee = false;
    afficherResultat(false);

    // The leaving actions again, in the order of the sheet; their messages do not
    // stop the calculation, a text that is not a number does.
    bool revenirPortee = false;
    if (!EPorteeExit(&revenirPortee)) {
        m_entreeRefusee = true;
        EPortee->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (revenirPortee)
        EPortee->setFocus(Qt::OtherFocusReason);
    for (auto [edit, lecture] : {std::pair{ECharge, &TFPredalle::EChargeExit},
                                 std::pair{ESurcharge, &TFPredalle::ESurchargeExit},
                                 std::pair{ELargeur, &TFPredalle::ELargeurExit}}) {
        if (!(this->*lecture)()) {
            m_entreeRefusee = true;
            edit->setFocus(Qt::OtherFocusReason);
            return;
        }
    }

    ECharge->setText(tavo::TexteCourt(m_valeurs.G));
    ESurcharge->setText(tavo::TexteCourt(m_valeurs.Q));
    ELargeur->setText(tavo::TexteCourt(m_valeurs.h));

    if (m_valeurs.L == 0.0) {
        m_entreeRefusee = true;
        tavo::MessageErreur(TextesPred::PorteeManquante);
        EPortee->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (m_valeurs.G == 0.0 && m_valeurs.Q == 0.0) {
        m_entreeRefusee = true;
        tavo::MessageErreur(TextesPred::SurchargeManquante);
        ECharge->setFocus(Qt::OtherFocusReason);
        return;
    }

    AffecterContinuite(m_valeurs);
    m_issue = RechercherEpaisseur(m_valeurs);
    m_rechercheFaite = true;
    switch (m_issue) {
    case IssueRecherche::Echec:
        tavo::MessageInformation(TextesPred::AucuneSolution);
        return;
    case IssueRecherche::TropEpaisse:
        tavo::MessageInformation(TextesPred::CasDeCharge);
        return;
    case IssueRecherche::Trouvee:
        break;
    }

    const double h = m_valeurs.h;
    LEpaisseur->setText(TextesPred::TexteEpaisseur(h));
    LEpaisseurTotale->setText(TextesPred::TexteEpaisseurTotale(h));
    LPoidsPlancher->setText(TextesPred::TextePoids(PoidsAfficheParCm * h));
    LFileEtaiement->setText(TextesPred::TexteFiles(m_valeurs.NbFiles));
    afficherResultat(true);
    m_resultat = true;
}

void TFPredalle::SBImprimerClick()
{
    SBCalculerClick();
    if (m_resultat)
        m_edition->Apercu(*this);
}

void TFPredalle::SBAideClick()
{
    tavo::AfficherAide(tavo::FichierAideCourant(), AideOutil);
}

void TFPredalle::SBHypothesesClick()
{
    tavo::AfficherAide(tavo::FichierAideCourant(), AideHypotheses);
}
