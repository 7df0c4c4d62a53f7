/*
 * Builds and runs the main Predalle window: a header with logo and warning, four numeric edits
 * with three continuity radio buttons, a command bar, and a result zone that stays hidden until a
 * calculation succeeds. Each change of an edit's text goes straight to the study m_etude, and the
 * study calls montrerTexte back when one of its rules rewrites a field. Leaving an edit runs that
 * field's check in the study. SBCalculerClick runs the search with m_calculEnCours set, so the
 * focus moves it causes neither rerun the checks nor clear the screen, then fills the result
 * labels and shows them. Printing calculates first and opens the preview only when a result
 * exists.
 */
#include "F_PRED.h"

#include "OutilPred.h"
#include "R_PRED.h"
#include "TextesPred.h"

#include "EditNumerique.h"
#include "Formatage.h"
#include "Interface.h"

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
#include <QScopedValueRollback>
#include <QVBoxLayout>

using namespace tavo::predalle;

namespace {

// Help topic numbers passed to tavo::AfficherAide; AideOutil is also given to the window keys so
// that F1 opens the same topic as the Aide button.
const int AideOutil = 10;
const int AideHypotheses = 4;

// Plain text format, so a label text holding characters such as "<" is shown as written and never
// taken for rich text.
QLabel *etiquette(const QString &texte, QWidget *parent)
{
    auto *l = new QLabel(texte, parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// All four numeric edits share a fixed 90-pixel width and right alignment, so their values line up
// in the grid.
tavo::EditNumerique *editNumerique(const QString &nom, QWidget *parent)
{
    auto *e = new tavo::EditNumerique(parent);
    e->setObjectName(nom);
    e->setFixedWidth(90);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// The tooltip is set only when one is given, and the common minimum width of 96 keeps short labels
// such as Aide as wide as the others.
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

} // namespace

// Order matters: construireFiche creates every control and connection before anything uses them,
// the print object is parented to the window so Qt deletes it with the window, and FormCreate runs
// the start-up check last.
TFPredalle::TFPredalle(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FPredalle"));
    construireFiche();
    m_edition = new TFEditionPred(this);
    FormCreate();
}

TFPredalle::~TFPredalle() = default;

// Only records the start-up outcome; the window does not close itself, and its owner reads
// doitQuitter to stop the program.
void TFPredalle::FormCreate()
{
    m_quitter = tavo::DemarrerFenetrePrincipale(TextesPred::Demarrage()) == tavo::ResultatDemarrage::Quitter;
}

// The result zone gets stretch 1, so extra height goes to it and not to the inputs. Connections
// are made only after all zones exist, because they use the control pointers those zones set.
void TFPredalle::construireFiche()
{
    setWindowTitle(TextesPred::TitreFiche);

    auto *racine = new QVBoxLayout(this);
    racine->setContentsMargins(14, 12, 14, 12);
    racine->setSpacing(10);
    racine->addLayout(construireEntete());
    racine->addWidget(construireZoneSaisie());
    racine->addLayout(construireBarreCommandes());
    racine->addWidget(construireZoneResultat(), 1);
    construireMenu();
    brancherSaisies();
    brancherCommandes();

    // Keys of the window: Esc closes, F1 opens the help.
    tavo::InstallerTouchesPrincipales(this, AideOutil);

    // Must follow construireEntete, which creates LAvertissement.
    tavo::InstallerAvertissement(this, LAvertissement);
    // The span edit has the focus when the window opens, so typing can start at once.
    EPortee->setFocus(Qt::OtherFocusReason);
}

// Logo and the warning on arrival.
QLayout *TFPredalle::construireEntete()
{
    auto *entete = new QHBoxLayout;
    ILogo = new QLabel(this);
    ILogo->setObjectName(QStringLiteral("ILogo"));
    // The logo is scaled to fit 150 by 60 logical pixels at the screen's pixel ratio, which keeps
    // it sharp on high-density screens.
    ILogo->setPixmap(TextesPred::Image(TextesPred::ImageLogo, QSize(150, 60), devicePixelRatioF()));
    entete->addWidget(ILogo);
    entete->addSpacing(16);
    LAvertissement = new QLabel(this);
    LAvertissement->setObjectName(QStringLiteral("LAvertissement"));
    tavo::PreparerLabelAvertissement(LAvertissement);
    LAvertissement->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    entete->addWidget(LAvertissement, 1);
    return entete;
}

// Inputs: span, loads, wished thickness and continuity.
QWidget *TFPredalle::construireZoneSaisie()
{
    auto *donnees = new QGroupBox(this);
    donnees->setObjectName(QStringLiteral("PDonnees"));
    auto *grille = new QGridLayout(donnees);
    grille->setHorizontalSpacing(8);
    // Column 3 is empty and takes all spare width, keeping the label, edit and unit columns packed
    // on the left; the continuity box spans it.
    grille->setColumnStretch(3, 1);
    EPortee = editNumerique(QStringLiteral("EPortee"), donnees);
    ECharge = editNumerique(QStringLiteral("ECharge"), donnees);
    ESurcharge = editNumerique(QStringLiteral("ESurcharge"), donnees);
    ELargeur = editNumerique(QStringLiteral("ELargeur"), donnees);
    // Each row binds a label text, its edit and a unit text; the members are references to the
    // TextesPred strings, which the loop only reads.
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
    // After the loop rang is 4, the free row that receives the continuity box.
    int rang = 0;
    for (const auto &l : lignes) {
        auto *lib = etiquette(l.libelle, donnees);
        // Ties the label to its edit, so a mnemonic in the label moves the focus to that edit.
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
    // No continuity is the starting choice, the same one EffacerResultat restores.
    RBAucunCote->setChecked(true);
    ligneContinuite->addWidget(RBAucunCote);
    ligneContinuite->addWidget(RBUnCote);
    ligneContinuite->addWidget(RBDeuxCote);
    ligneContinuite->addStretch(1);
    grille->addWidget(continuite, rang, 0, 1, 4);
    return donnees;
}

// Commands.
QLayout *TFPredalle::construireBarreCommandes()
{
    // The stretch pushes Calculer and Imprimer to the left and Aide, Hypothèses and Fermer to the
    // right.
    auto *commandes = new QHBoxLayout;
    SBCalculer = bouton(QStringLiteral("SBCalculer"), TextesPred::Calculer, TextesPred::BulleCalculer, this);
    SBImprimer = bouton(QStringLiteral("SBImprimer"), TextesPred::Imprimer, TextesPred::BulleImprimer, this);
    // An empty QString makes bouton skip the tooltip.
    SBAide = bouton(QStringLiteral("SBAide"), TextesPred::Aide, QString(), this);
    SBHypotheses = bouton(QStringLiteral("SBHypotheses"), TextesPred::Hypotheses, QString(), this);
    SBFermer = bouton(QStringLiteral("SBFermer"), TextesPred::Fermer, TextesPred::BulleFermer, this);
    commandes->addWidget(SBCalculer);
    commandes->addWidget(SBImprimer);
    commandes->addStretch(1);
    commandes->addWidget(SBAide);
    commandes->addWidget(SBHypotheses);
    commandes->addWidget(SBFermer);
    return commandes;
}

// Result, hidden until a calculation succeeds; its room is kept so the window does not jump.
QWidget *TFPredalle::construireZoneResultat()
{
    auto *zone = new QFrame(this);
    zone->setObjectName(QStringLiteral("PResultat"));
    zone->setFrameShape(QFrame::StyledPanel);
    auto *res = new QVBoxLayout(zone);
    QFont gras = font();
    gras.setBold(true);
    // The result lines use the window font, bold and one point larger.
    gras.setPointSizeF(gras.pointSizeF() + 1);
    // Builds one result label; captures gras, zone and res by reference, which is sound because it
    // is only called inside this function.
    auto resultat = [&](const QString &nom) {
        auto *l = new QLabel(zone);
        l->setObjectName(nom);
        l->setTextFormat(Qt::PlainText);
        l->setFont(gras);
        // As tall empty as with its text: the result then fills the room kept
        // for it without moving what is above it.
        l->setText(QStringLiteral("Ég"));
        // The minimum height is measured while a sample text is set, then the text is cleared, so
        // an empty label keeps the height of a filled one.
        l->setMinimumHeight(l->sizeHint().height());
        l->clear();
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
    // All six result widgets keep their room while hidden and start hidden; afficherResultat later
    // switches the same six together.
    for (QWidget *w : {static_cast<QWidget *>(LEpaisseur), static_cast<QWidget *>(LEpaisseurTotale),
                       static_cast<QWidget *>(LPoidsPlancher), static_cast<QWidget *>(LFileEtaiement),
                       static_cast<QWidget *>(IPlancher), static_cast<QWidget *>(LCommentaire)}) {
        QSizePolicy sp = w->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        w->setSizePolicy(sp);
        w->hide();
    }

    return zone;
}

// Pop-up menu of the window.
void TFPredalle::construireMenu()
{
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    // The menu action calls the same slot as the Calculer button.
    auto *aCalculer = PopupMenu->addAction(TextesPred::Calculer, this, &TFPredalle::SBCalculerClick);
    aCalculer->setObjectName(QStringLiteral("MICalculer"));
    aCalculer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    auto *aImprimer = PopupMenu->addAction(TextesPred::Imprimer, this, &TFPredalle::SBImprimerClick);
    aImprimer->setObjectName(QStringLiteral("MIImprimer"));
    aImprimer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // Quitter has no shortcut and is not added to the window, so it only works from the menu.
    auto *aQuitter = PopupMenu->addAction(TextesPred::Quitter, this, &QWidget::close);
    aQuitter->setObjectName(QStringLiteral("MIQuitter"));
    // The shortcuts work anywhere in the window; an edit keeps Ctrl+C for copying.
    addAction(aCalculer);
    addAction(aImprimer);
}

// Setting the tab order here makes Tab follow the inputs top to bottom and then through the three
// radio buttons.
void TFPredalle::brancherSaisies()
{
    // Tab order of the inputs.
    setTabOrder(EPortee, ECharge);
    setTabOrder(ECharge, ESurcharge);
    setTabOrder(ESurcharge, ELargeur);
    setTabOrder(ELargeur, RBAucunCote);
    setTabOrder(RBAucunCote, RBUnCote);
    setTabOrder(RBUnCote, RBDeuxCote);

    // The edits show the study's inputs: what is typed goes to the study, what
    // a rule of the study rewrites comes back to the edit.
    connect(EPortee, &QLineEdit::textChanged, this, [this](const QString &t) { m_etude.saisirPortee(t); });
    connect(ECharge, &QLineEdit::textChanged, this, [this](const QString &t) { m_etude.saisirCharge(t); });
    connect(ESurcharge, &QLineEdit::textChanged, this, [this](const QString &t) { m_etude.saisirSurcharge(t); });
    connect(ELargeur, &QLineEdit::textChanged, this, [this](const QString &t) { m_etude.saisirEpaisseur(t); });
    // The study calls this whenever a rule rewrites a field; montrerTexte copies the study's text
    // into the matching edit.
    m_etude.definirSuiviTextes([this](EtudePred::Champ champ) { montrerTexte(champ); });

    // Behaviour of the inputs.
    const tavo::EditNumerique *edits[] = {EPortee, ECharge, ESurcharge, ELargeur};
    // The entree signal of any of the four edits clears the shown result through EffacerResultat.
    for (const auto *e : edits)
        connect(e, &tavo::EditNumerique::entree, this, &TFPredalle::EffacerResultat);
    // Leaving an edit runs its action, except for the focus moves of a calculation,
    // which runs the actions itself.
    EPortee->definirControle([this] { return m_calculEnCours || EPorteeExit(); });
    ECharge->definirControle([this] { return m_calculEnCours || EChargeExit(); });
    ESurcharge->definirControle([this] { return m_calculEnCours || ESurchargeExit(); });
    ELargeur->definirControle([this] { return m_calculEnCours || ELargeurExit(); });
    // Enter moves on to the next input.
    connect(EPortee, &tavo::EditNumerique::toucheEntree, this, [this] { ECharge->setFocus(Qt::TabFocusReason); });
    connect(ECharge, &tavo::EditNumerique::toucheEntree, this, [this] { ESurcharge->setFocus(Qt::TabFocusReason); });
    connect(ESurcharge, &tavo::EditNumerique::toucheEntree, this, [this] { ELargeur->setFocus(Qt::TabFocusReason); });
    connect(ELargeur, &tavo::EditNumerique::toucheEntree, this, [this] { RBAucunCote->setFocus(Qt::TabFocusReason); });
    // The window filters the radios' events: focus entry clears the result, and Enter or Return
    // calculates.
    for (QRadioButton *rb : {RBAucunCote, RBUnCote, RBDeuxCote})
        rb->installEventFilter(this);
    // clicked is emitted only by a user action, not by setChecked, so the reset of RBAucunCote in
    // EffacerResultat does not call choisirContinuite.
    connect(RBAucunCote, &QRadioButton::clicked, this, &TFPredalle::RBAucunCoteClick);
    connect(RBUnCote, &QRadioButton::clicked, this, &TFPredalle::RBUnCoteClick);
    connect(RBDeuxCote, &QRadioButton::clicked, this, &TFPredalle::RBDeuxCoteClick);
}

// Fermer closes the window directly, as the menu's Quitter does.
void TFPredalle::brancherCommandes()
{
    connect(SBCalculer, &QPushButton::clicked, this, &TFPredalle::SBCalculerClick);
    connect(SBImprimer, &QPushButton::clicked, this, &TFPredalle::SBImprimerClick);
    connect(SBFermer, &QPushButton::clicked, this, &QWidget::close);
    connect(SBAide, &QPushButton::clicked, this, &TFPredalle::SBAideClick);
    connect(SBHypotheses, &QPushButton::clicked, this, &TFPredalle::SBHypothesesClick);
}

// The title is set again at each show with the version text added after the sheet title.
void TFPredalle::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Centred on the screen at the first showing, not over the palette in its corner.
    if (m_premierAffichage && !e->spontaneous()) {
        m_premierAffichage = false;
        tavo::PlacerDansEcran(this);
    }
    setWindowTitle(TextesPred::TitreFiche + tavo::TexteVersion(QStringLiteral("  Version ")));
}

// A radio that did not have the focus gets it on a mouse press, so the result is cleared and
// RBAucunCote rechecked before the click checks the chosen radio and emits clicked. Focus coming
// back from another window or from a closed popup menu keeps the result.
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
                // Enter on a radio calculates; returning true consumes the key so the radio does
                // not handle it as well.
                SBCalculerClick();
                return true;
            }
        }
    }
    return QWidget::eventFilter(o, e);
}

void TFPredalle::contextMenuEvent(QContextMenuEvent *e)
{
    // popup shows the menu at the cursor without blocking; its actions call the slots.
    PopupMenu->popup(e->globalPos());
}

// Switches the same six widgets hidden in construireZoneResultat; hidden ones keep their room, so
// the window does not resize.
void TFPredalle::afficherResultat(bool visible)
{
    for (QWidget *w : {static_cast<QWidget *>(LEpaisseur), static_cast<QWidget *>(LEpaisseurTotale),
                       static_cast<QWidget *>(LPoidsPlancher), static_cast<QWidget *>(LFileEtaiement),
                       static_cast<QWidget *>(IPlancher), static_cast<QWidget *>(LCommentaire)})
        w->setVisible(visible);
}

// Maps a study field to its edit; the thickness field maps to ELargeur. Aucun, and any value not
// listed, gives nullptr, which every caller tests.
tavo::EditNumerique *TFPredalle::edit(EtudePred::Champ champ) const
{
    switch (champ) {
    case EtudePred::Champ::Portee:
        return EPortee;
    case EtudePred::Champ::Charge:
        return ECharge;
    case EtudePred::Champ::Surcharge:
        return ESurcharge;
    case EtudePred::Champ::Epaisseur:
        return ELargeur;
    case EtudePred::Champ::Aucun:
        break;
    }
    return nullptr;
}

// Nothing is shown for Aucun, since edit returns nullptr for it.
void TFPredalle::montrerTexte(EtudePred::Champ champ)
{
    if (auto *e = edit(champ))
        e->setText(m_etude.texte(champ));
}

// Ignored during a calculation, so the continuity the user chose survives the focus moves of the
// search. Only the radio is reset here; setChecked emits no clicked, so choisirContinuite is not
// called.
void TFPredalle::EffacerResultat()
{
    if (m_calculEnCours)
        return;
    afficherResultat(false);
    RBAucunCote->setChecked(true);
    m_etude.effacerResultat();
}

void TFPredalle::RBAucunCoteClick()
{
    m_etude.choisirContinuite(ContinuiteAucune);
}

void TFPredalle::RBUnCoteClick()
{
    m_etude.choisirContinuite(ContinuiteUnCote);
}

void TFPredalle::RBDeuxCoteClick()
{
    m_etude.choisirContinuite(ContinuiteDeuxCotes);
}

// The study may accept the span yet ask for the focus to come back through revenir. For example, a
// check that passes with revenir set to true returns false, and the focus stays in the span edit.
bool TFPredalle::EPorteeExit()
{
    bool revenir = false;
    return m_etude.controlerPortee(&revenir) && !revenir;
}

bool TFPredalle::EChargeExit()
{
    return m_etude.controlerCharge();
}

bool TFPredalle::ESurchargeExit()
{
    return m_etude.controlerSurcharge();
}

bool TFPredalle::ELargeurExit()
{
    return m_etude.controlerEpaisseur();
}

void TFPredalle::SBCalculerClick()
{
    // A calculation started from the menu or a radio while one is running is ignored.
    if (m_calculEnCours)
        return;
    // While the calculation runs, the focus moves it makes (back to the span
    // edit, to an edit in error) neither run the leaving actions a second time
    // nor clear the screen: the search must use the continuity the user chose.
    const QScopedValueRollback<bool> enCours(m_calculEnCours, true);

    // Hidden before the search, so a failed calculation leaves no old result on the screen.
    afficherResultat(false);
    const bool trouvee = m_etude.calculer();

    // The focus goes to the input that stopped the calculation, or back to a
    // span the tool does not pre-size on its own.
    if (auto *e = edit(m_etude.champRefuse()))
        e->setFocus(Qt::OtherFocusReason);
    else if (m_etude.porteeARevoir())
        EPortee->setFocus(Qt::OtherFocusReason);
    // On failure the result stays hidden; the focus has already gone to the input to correct.
    if (!trouvee)
        return;

    // The four lines are filled from the study's texts before the zone is shown, so the labels
    // never appear with stale text.
    LEpaisseur->setText(m_etude.texteEpaisseur());
    LEpaisseurTotale->setText(m_etude.texteEpaisseurTotale());
    LPoidsPlancher->setText(m_etude.textePoids());
    LFileEtaiement->setText(m_etude.texteFiles());
    afficherResultat(true);
}

// Calculates first, so the sheet matches the current inputs; the preview opens only when that
// calculation leaves a result.
void TFPredalle::SBImprimerClick()
{
    SBCalculerClick();
    if (m_etude.resultat())
        m_edition->Apercu(m_etude, this);
}

// Opens the help topic of the tool in the current help file.
void TFPredalle::SBAideClick()
{
    tavo::AfficherAide(tavo::FichierAideCourant(), AideOutil);
}

// Opens the topic on the calculation hypotheses in the same help file.
void TFPredalle::SBHypothesesClick()
{
    tavo::AfficherAide(tavo::FichierAideCourant(), AideHypotheses);
}
