/*
 * Builds the parameter editor dialog, with seven tabs over one TableParametre that holds whichever
 * table the shown tab (and, on Entrevous, the chosen family) selects. Each tab has a ChampsLies
 * for its edits and a grid registered in m_grilles. lierGrille attaches the open table to the grid
 * whose table name matches. Every move away from the current row (tab change, family change, grid
 * row change, close, Valider) goes through ConfirmerEnregistrement, which asks Oui/Non/Annuler
 * about a pending change. m_garde mutes the tab and family handlers while the code itself switches
 * them. Printing lays out the shown tab's rows on a PageEtat in millimetres.
 */
#include "F_Parametre.h"

#include "ChampsLies.h"
#include "EditNumerique.h"
#include "GrilleParametre.h"
#include "Messages.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tavo {

namespace {

// These questions are asked by ConfirmerEnregistrement, which picks between the first two by the
// table's state, and by SBSupprimerClick.
const QString TexteModifier = QStringLiteral("Modifier l'enregistrement ?");
const QString TexteAjouter = QStringLiteral("Ajouter l'enregistrement ?");
const QString TexteSupprimer = QStringLiteral("Supprimer l'enregistrement ?");

// Indexed by m_famille. The order must match the grids built in construireOngletEntrevous: PENTBET
// for FamilleBeton, PENTPOL for FamillePolystyrene and PENTAUT for FamilleAutre.
const char *const TablesFamille[3] = {"PENTBET", "PENTPOL", "PENTAUT"};

// The chooser is a function-local static, so it exists on first use whatever the order of static
// initialisation.
ChoixFichier &choixFichier()
{
    static ChoixFichier c;
    return c;
}

// An installed chooser replaces the file dialog entirely. Either way, an empty result means the
// user cancelled, and SBCheminLogoClick then does nothing.
QString choisirFichier(QWidget *parent, const QString &titre, const QString &dossier, const QString &filtre)
{
    if (choixFichier())
        return choixFichier()(parent, titre, dossier, filtre);
    return QFileDialog::getOpenFileName(parent, titre, dossier, filtre);
}

// A command button: no focus, so that clicking it does not leave the edit being typed in.
QPushButton *bouton(const QString &nom, const QString &texte, QWidget *parent)
{
    auto *b = new QPushButton(texte, parent);
    b->setObjectName(nom);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// A caption and its edit in a band laid out as pairs of columns.
void placer(QGridLayout *g, int ligne, int paire, const QString &libelle, QWidget *w, int paires = 1)
{
    auto *l = new QLabel(libelle);
    // The label's name comes from the edit's name, for example "EPoutrellePrix" gives
    // "LPoutrellePrix". The buddy lets the label's mnemonic move the focus to the edit.
    l->setObjectName(QStringLiteral("L") + w->objectName().mid(1));
    l->setBuddy(w);
    g->addWidget(l, ligne, paire * 2);
    // Pair p takes columns 2p and 2p+1. With paires = 3 and pair 0, the edit starts in column 1
    // and spans 5 columns, reaching column 5. Column 6 is the stretch set by the tab builders.
    g->addWidget(w, ligne, paire * 2 + 1, 1, paires * 2 - 1);
}

QGridLayout *bande()
{
    auto *g = new QGridLayout;
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(6);
    return g;
}

// Shortens a text to a width in mm on the printed page.
QString raccourcir(const QString &texte, const QFont &police, double largeur)
{
    // Characters are dropped from the end one at a time until the text plus "…" fits. When nothing
    // fits, the result is "…" alone.
    if (PageEtat::largeurTexte(texte, police) <= largeur)
        return texte;
    QString t = texte;
    while (!t.isEmpty() && PageEtat::largeurTexte(t + QStringLiteral("…"), police) > largeur)
        t.chop(1);
    return t + QStringLiteral("…");
}

} // namespace

// Returns the chooser it replaces, so the caller can put it back afterwards.
ChoixFichier InstallerChoixFichier(ChoixFichier choix)
{
    ChoixFichier ancien = std::move(choixFichier());
    choixFichier() = std::move(choix);
    return ancien;
}

TFParametres::TFParametres(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FParametres"));
    setWindowTitle(QStringLiteral("Paramètrage des outils"));
    m_table = new TableParametre(this);
    m_table->setObjectName(QStringLiteral("TParametre"));
    // One ChampsLies and one focus list per tab, indexed by the tab constants. Both must exist
    // before construire, because creerEdit indexes them.
    for (int i = 0; i < NombreOnglets; ++i) {
        m_champs << new ChampsLies(m_table, this);
        m_ordreSaisie << QList<QWidget *>();
    }
    construire();
    connect(m_table, &TableParametre::etatChange, this, &TFParametres::majBoutons);
    // When the table moves to another row on its own, the grid selection follows and the buttons
    // are updated.
    connect(m_table, &TableParametre::ligneCouranteChangee, this, [this] {
        synchroniserGrille();
        majBoutons();
    });
    majBoutons();
}

TFParametres::~TFParametres()
{
    // The table goes before the grids that show it.
    for (const Grille &g : std::as_const(m_grilles))
        g.vue->setModel(nullptr);
}

// ---------------------------------------------------------------------------
// Construction

QLineEdit *TFParametres::creerEdit(const QString &nom, int onglet, const QString &champ, const QString &libelle,
                                   bool numerique, bool lectureSeule)
{
    // Numeric edits use EditNumerique. Read-only edits stay out of m_ordreSaisie, so
    // focaliserPremierChamp never lands on them.
    QLineEdit *e = numerique ? new EditNumerique : new QLineEdit;
    e->setObjectName(nom);
    if (numerique) {
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(110);
    }
    m_champs[onglet]->ajouter(e, champ, libelle, lectureSeule);
    if (!lectureSeule)
        m_ordreSaisie[onglet] << e;
    return e;
}

GrilleParametre *TFParametres::creerGrille(const QString &nom, const QString &table,
                                           const QList<ColonneGrille> &colonnes, bool editionEnPlace)
{
    auto *g = new GrilleParametre;
    g->setObjectName(nom);
    g->definirEditionEnPlace(editionEnPlace);
    // The grid asks avantChangementLigne before leaving a row, so a click on another row can be
    // refused while a change is pending.
    g->definirAvantChangementLigne([this](int ligne) { return avantChangementLigne(ligne); });
    connect(g, &GrilleParametre::saisieRefusee, this, [](const QString &m) { MessageErreur(m); });
    Grille gr;
    gr.vue = g;
    gr.table = table;
    // The Grille record keeps the table name, columns and edit mode that lierGrille passes to the
    // table when this grid is bound.
    gr.colonnes = colonnes;
    gr.editionEnPlace = editionEnPlace;
    m_grilles << gr;
    return g;
}

QWidget *TFParametres::construireOngletPoutrelles()
{
    const int o = OngletPoutrelles;
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TSPoutrelles"));
    auto *v = new QVBoxLayout(page);
    auto *g = bande();
    placer(g, 0, 0, QStringLiteral("Type"),
           creerEdit(QStringLiteral("EPoutrelleType"), o, QStringLiteral("Type"), QStringLiteral("Type"), false));
    auto *stock = new QCheckBox(QStringLiteral("Poutrelle en stock"));
    stock->setObjectName(QStringLiteral("CBPoutrelleStock"));
    // The stock flag is stored in the field Utilisable as "Oui" or "Non", and the box spans
    // columns 3 and 4 of the first row.
    m_champs[o]->ajouterCase(stock, QStringLiteral("Utilisable"), QStringLiteral("Poutrelle en stock"));
    m_ordreSaisie[o] << stock;
    g->addWidget(stock, 0, 3, 1, 2);
    placer(g, 1, 0, QStringLiteral("Prix au ml"),
           creerEdit(QStringLiteral("EPoutrellePrix"), o, QStringLiteral("Prix"), QStringLiteral("Prix au ml"), true));
    placer(
        g, 1, 1, QStringLiteral("Poids"),
        creerEdit(QStringLiteral("EPoutrellePoids"), o, QStringLiteral("Poids"), QStringLiteral("Poids"), true, true));
    placer(
        g, 1, 2, QStringLiteral("Remise (%)"),
        creerEdit(QStringLiteral("EPoutrelleRemise"), o, QStringLiteral("Remise"), QStringLiteral("Remise (%)"), true));
    placer(g, 2, 0, QStringLiteral("Longueur mini"),
           creerEdit(QStringLiteral("EPoutrelleLongMini"), o, QStringLiteral("LongMiniTavo"),
                     QStringLiteral("Longueur mini"), true));
    placer(g, 2, 1, QStringLiteral("Longueur maxi"),
           creerEdit(QStringLiteral("EPoutrelleLongMaxi"), o, QStringLiteral("LongMaxiTavo"),
                     QStringLiteral("Longueur maxi"), true));
    placer(g, 3, 0, QStringLiteral("Commentaire"),
           creerEdit(QStringLiteral("EPoutrelleCommentaire"), o, QStringLiteral("Commentaire"),
                     QStringLiteral("Commentaire"), false),
           3);
    g->setColumnStretch(6, 1);
    v->addLayout(g);
    v->addWidget(creerGrille(QStringLiteral("DBGPoutrelles"), QStringLiteral("PPOUTREL"),
                             {{QStringLiteral("Type"), {}, true},
                              {QStringLiteral("LongMiniTavo"), QStringLiteral("Long. Mini")},
                              {QStringLiteral("LongMaxiTavo"), QStringLiteral("Long. Maxi")},
                              {QStringLiteral("Prix"), {}},
                              {QStringLiteral("Remise"), {}},
                              {QStringLiteral("Poids"), {}, true},
                              {QStringLiteral("Utilisable"), QStringLiteral("Stock")},
                              {QStringLiteral("Commentaire"), {}}},
                             false),
                 1);
    return page;
}

QWidget *TFParametres::construireOngletEntrevous()
{
    const int o = OngletEntrevous;
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TSEntrevous"));
    auto *v = new QVBoxLayout(page);

    auto *familles = new QGroupBox(QStringLiteral("Famille d'entrevous"));
    familles->setObjectName(QStringLiteral("GBFamille"));
    auto *hf = new QHBoxLayout(familles);
    const QString noms[3] = {QStringLiteral("RBBeton"), QStringLiteral("RBPolystyrene"), QStringLiteral("RBAutre")};
    const QString textes[3] = {QStringLiteral("Béton"), QStringLiteral("Polystyrène"), QStringLiteral("Autre")};
    for (int f = 0; f < 3; ++f) {
        m_rbFamille[f] = new QRadioButton(textes[f]);
        m_rbFamille[f]->setObjectName(noms[f]);
        hf->addWidget(m_rbFamille[f]);
        // clicked, not toggled, is used, so the program's setChecked calls in afficherFamille do
        // not reach FamilleClick.
        connect(m_rbFamille[f], &QRadioButton::clicked, this, [this, f] { FamilleClick(f); });
    }
    hf->addStretch(1);
    m_rbFamille[FamilleBeton]->setChecked(true);
    v->addWidget(familles);

    auto *g = bande();
    placer(g, 0, 0, QStringLiteral("Désignation"),
           creerEdit(QStringLiteral("EEntrevousDesignation"), o, QStringLiteral("Designation"),
                     QStringLiteral("Désignation"), false));
    placer(
        g, 0, 1, QStringLiteral("Prix unitaire"),
        creerEdit(QStringLiteral("EEntrevousPrix"), o, QStringLiteral("Prix"), QStringLiteral("Prix unitaire"), true));
    placer(
        g, 0, 2, QStringLiteral("Remise (%)"),
        creerEdit(QStringLiteral("EEntrevousRemise"), o, QStringLiteral("Remise"), QStringLiteral("Remise (%)"), true));
    placer(g, 1, 0, QStringLiteral("Hauteur (cm)"),
           creerEdit(QStringLiteral("EEntrevousHauteur"), o, QStringLiteral("Hauteur"), QStringLiteral("Hauteur (cm)"),
                     true));
    placer(g, 1, 1, QStringLiteral("Largeur (cm)"),
           creerEdit(QStringLiteral("EEntrevousLargeur"), o, QStringLiteral("Largeur"), QStringLiteral("Largeur (cm)"),
                     true));
    placer(
        g, 1, 2, QStringLiteral("Coupe (cm)"),
        creerEdit(QStringLiteral("EEntrevousCoupe"), o, QStringLiteral("Coupe"), QStringLiteral("Coupe (cm)"), true));
    placer(g, 2, 0, QStringLiteral("DaN"),
           creerEdit(QStringLiteral("EEntrevousDaN"), o, QStringLiteral("DaN"), QStringLiteral("DaN"), true, true));
    placer(g, 3, 0, QStringLiteral("Commentaire"),
           creerEdit(QStringLiteral("EEntrevousCommentaire"), o, QStringLiteral("Commentaire"),
                     QStringLiteral("Commentaire"), false),
           3);
    g->setColumnStretch(6, 1);
    v->addLayout(g);

    // The three block grids share one place; only the selected family's shows.
    const QList<ColonneGrille> beton = {{QStringLiteral("Designation"), QStringLiteral("Désignation")},
                                        {QStringLiteral("Hauteur"), {}},
                                        {QStringLiteral("Largeur"), {}},
                                        {QStringLiteral("Coupe"), {}},
                                        {QStringLiteral("Prix"), QStringLiteral("Prix unitaire")},
                                        {QStringLiteral("DaN"), QStringLiteral("daN/unité"), true},
                                        {QStringLiteral("Remise"), {}},
                                        {QStringLiteral("Commentaire"), {}}};
    const QList<ColonneGrille> autres = {{QStringLiteral("Designation"), {}},
                                         {QStringLiteral("Hauteur"), {}},
                                         {QStringLiteral("Largeur"), {}},
                                         {QStringLiteral("Coupe"), {}},
                                         {QStringLiteral("Prix"), QStringLiteral("Prix unitaire")},
                                         {QStringLiteral("DaN"), QStringLiteral("daN/unité")},
                                         {QStringLiteral("Remise"), {}},
                                         {QStringLiteral("Commentaire"), {}}};
    // All three family grids sit in the same cell (0, 0); afficherFamille shows one of them. Only
    // the polystyrene and other grids allow in-place editing.
    auto *place = new QGridLayout;
    m_grilleFamille[FamilleBeton]
        = creerGrille(QStringLiteral("DBGEntrevousBeton"), QStringLiteral("PENTBET"), beton, false);
    m_grilleFamille[FamillePolystyrene]
        = creerGrille(QStringLiteral("DBGEntrevousPolystyrene"), QStringLiteral("PENTPOL"), autres, true);
    m_grilleFamille[FamilleAutre]
        = creerGrille(QStringLiteral("DBGEntrevousAutre"), QStringLiteral("PENTAUT"), autres, true);
    for (GrilleParametre *gr : m_grilleFamille)
        place->addWidget(gr, 0, 0);
    v->addLayout(place, 1);
    afficherFamille(FamilleBeton);
    return page;
}

QWidget *TFParametres::construireOngletPoutres(const QString &prefixe, int o)
{
    auto *page = new QWidget;
    // The same builder serves both stock-beam tabs. The tab constant chooses the page name, and
    // the prefix chooses the edit names (for example "EPoutrePrix" or "EPrelinteauPrix").
    page->setObjectName(o == OngletPoutres ? QStringLiteral("TSPoutres") : QStringLiteral("TSPrelinteaux"));
    auto *v = new QVBoxLayout(page);
    auto *g = bande();
    placer(g, 0, 0, QStringLiteral("Type"),
           creerEdit(QStringLiteral("E%1Type").arg(prefixe), o, QStringLiteral("Type"), QStringLiteral("Type"), false));
    placer(g, 1, 0, QStringLiteral("Prix au ml"),
           creerEdit(QStringLiteral("E%1Prix").arg(prefixe), o, QStringLiteral("Prix"), QStringLiteral("Prix au ml"),
                     true));
    placer(g, 1, 1, QStringLiteral("Poids"),
           creerEdit(QStringLiteral("E%1Poids").arg(prefixe), o, QStringLiteral("Poids"), QStringLiteral("Poids"), true,
                     true));
    placer(g, 1, 2, QStringLiteral("Remise (%)"),
           creerEdit(QStringLiteral("E%1Remise").arg(prefixe), o, QStringLiteral("Remise"),
                     QStringLiteral("Remise (%)"), true));
    placer(g, 2, 0, QStringLiteral("Commentaire"),
           creerEdit(QStringLiteral("E%1Commentaire").arg(prefixe), o, QStringLiteral("Commentaire"),
                     QStringLiteral("Commentaire"), false),
           3);
    g->setColumnStretch(6, 1);
    v->addLayout(g);
    const QList<ColonneGrille> colonnes = {{QStringLiteral("Type"), {}, true},
                                           {QStringLiteral("Prix"), QStringLiteral("Prix unitaire")},
                                           {QStringLiteral("Remise"), {}},
                                           {QStringLiteral("Poids"), {}, true},
                                           {QStringLiteral("Commentaire"), {}}};
    v->addWidget(o == OngletPoutres
                     ? creerGrille(QStringLiteral("DBGPoutres"), QStringLiteral("PPOUTRE"), colonnes, false)
                     : creerGrille(QStringLiteral("DBGPrelinteaux"), QStringLiteral("PPRELINT"), colonnes, false),
                 1);
    return page;
}

QWidget *TFParametres::construireOngletTransport()
{
    const int o = OngletTransport;
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TSTransport"));
    auto *v = new QVBoxLayout(page);
    auto *g = bande();
    placer(g, 0, 0, QStringLiteral("Designation"),
           creerEdit(QStringLiteral("ETransportDesignation"), o, QStringLiteral("Designation"),
                     QStringLiteral("Designation"), false));
    placer(
        g, 0, 1, QStringLiteral("Tonnage"),
        creerEdit(QStringLiteral("ETransportTonnage"), o, QStringLiteral("Tonnage"), QStringLiteral("Tonnage"), true));
    QList<ColonneGrille> colonnes
        = {{QStringLiteral("Designation"), QStringLiteral("Désignation")}, {QStringLiteral("Tonnage"), {}}};
    // Captions of the edits and titles of the grid columns, zone by zone.
    const QString libelles[5]
        = {QStringLiteral("Prix Zone 1"), QStringLiteral("Prix Zone 2"), QStringLiteral("Prix Zone 3"),
           QStringLiteral("Prix Zone 4"), QStringLiteral("Prix Zone 5")};
    // The grid titles have no space before the zone number, unlike the edit captions in libelles.
    const QString titres[5] = {QStringLiteral("Prix Zone1"), QStringLiteral("Prix Zone2"), QStringLiteral("Prix Zone3"),
                               QStringLiteral("Prix Zone4"), QStringLiteral("Prix Zone5")};
    for (int z = 1; z <= 5; ++z) {
        // Zones fill rows of three pairs: zone 1 goes to (1,0), zone 3 to (1,2), zone 4 to (2,0)
        // and zone 5 to (2,1). Row 3 is left for the comment.
        placer(g, 1 + (z - 1) / 3, (z - 1) % 3, libelles[z - 1],
               creerEdit(QStringLiteral("ETransportPrixZone%1").arg(z), o, QStringLiteral("Prix_Zone%1").arg(z),
                         libelles[z - 1], true));
        colonnes << ColonneGrille{QStringLiteral("Prix_Zone%1").arg(z), titres[z - 1]};
    }
    colonnes << ColonneGrille{QStringLiteral("Commentaire"), {}};
    placer(g, 3, 0, QStringLiteral("Commentaire"),
           creerEdit(QStringLiteral("ETransportCommentaire"), o, QStringLiteral("Commentaire"),
                     QStringLiteral("Commentaire"), false),
           3);
    g->setColumnStretch(6, 1);
    v->addLayout(g);
    v->addWidget(creerGrille(QStringLiteral("DBGTransport"), QStringLiteral("PTRANSP"), colonnes, false), 1);
    return page;
}

QWidget *TFParametres::construireOngletTaxes()
{
    const int o = OngletTaxes;
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TSTaxes"));
    auto *v = new QVBoxLayout(page);
    auto *g = bande();
    placer(g, 0, 0, QStringLiteral("Taxe"),
           creerEdit(QStringLiteral("ETaxeTaxes"), o, QStringLiteral("Taxes"), QStringLiteral("Taxe"), false));
    placer(g, 0, 1, QStringLiteral("Taux"),
           creerEdit(QStringLiteral("ETaxeTaux"), o, QStringLiteral("Taux"), QStringLiteral("Taux"), true));
    g->setColumnStretch(4, 1);
    v->addLayout(g);
    v->addWidget(creerGrille(QStringLiteral("DBGTaxes"), QStringLiteral("PTAXES"),
                             {{QStringLiteral("Taxes"), {}, true}, {QStringLiteral("Taux"), {}}}, false),
                 1);
    return page;
}

QWidget *TFParametres::construireOngletSociete()
{
    const int o = OngletSociete;
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TSSociete"));
    auto *v = new QVBoxLayout(page);
    auto *g = bande();
    struct Ligne {
        const char *nom;
        const char *champ;
        QString libelle;
    };
    const Ligne lignes[] = {
        {"ESocieteRaisonSociale", "Raison Sociale", QStringLiteral("Raison sociale")},
        {"ESocieteAgence", "Agence", QStringLiteral("Agence")},
        {"ESocieteAdresse1", "Adresse1", QStringLiteral("Adresse")},
        {"ESocieteAdresse2", "Adresse2", QStringLiteral("Adresse")},
        {"ESocieteCodePostal", "CodePostal", QStringLiteral("Code postal")},
        {"ESocieteVille", "Ville", QStringLiteral("Ville")},
        {"ESocieteTel", "Tel", QStringLiteral("Téléphone")},
        {"ESocieteFax", "Fax", QStringLiteral("Fax")},
        {"ESocieteMail", "Mail", QStringLiteral("Mel")},
        {"ESocieteCheminLogo", "CheminLogo", QStringLiteral("Chemin du logo")},
    };
    int r = 0;
    for (const Ligne &l : lignes) {
        QLineEdit *e = creerEdit(QLatin1String(l.nom), o, QLatin1String(l.champ), l.libelle, false);
        auto *lib = new QLabel(l.libelle);
        lib->setObjectName(QStringLiteral("L") + e->objectName().mid(1));
        lib->setBuddy(e);
        g->addWidget(lib, r, 0);
        // Postal code, phone and fax are capped at 160 pixels; every other company field is at
        // least 420 pixels wide.
        const bool court = QLatin1String(l.champ) == QLatin1String("CodePostal")
            || QLatin1String(l.champ) == QLatin1String("Tel") || QLatin1String(l.champ) == QLatin1String("Fax");
        if (court)
            e->setMaximumWidth(160);
        g->addWidget(e, r, 1, Qt::AlignLeft);
        if (!court)
            e->setMinimumWidth(420);
        ++r;
    }
    m_sbCheminLogo = bouton(QStringLiteral("SBCheminLogo"), QStringLiteral("..."), page);
    m_sbCheminLogo->setToolTip(QStringLiteral("Choisir le fichier du logo"));
    m_sbCheminLogo->setMaximumWidth(40);
    connect(m_sbCheminLogo, &QPushButton::clicked, this, &TFParametres::SBCheminLogoClick);
    // r - 1 is the last row of lignes, the logo path, so the "..." button sits beside that edit.
    g->addWidget(m_sbCheminLogo, r - 1, 2);
    g->setColumnStretch(3, 1);
    v->addLayout(g);
    v->addStretch(1);
    return page;
}

void TFParametres::construire()
{
    auto *v = new QVBoxLayout(this);
    m_pageControl = new QTabWidget;
    m_pageControl->setObjectName(QStringLiteral("PageControl"));
    // The tab indexes stand for the Onglet constants in PageControlChange, tableOnglet and
    // FormShow, so the addTab calls must follow the order of those constants.
    m_pageControl->addTab(construireOngletPoutrelles(), QStringLiteral("Poutrelles"));
    m_pageControl->addTab(construireOngletEntrevous(), QStringLiteral("Entrevous"));
    m_pageControl->addTab(construireOngletPoutres(QStringLiteral("Poutre"), OngletPoutres),
                          QStringLiteral("Poutres de stock"));
    m_pageControl->addTab(construireOngletPoutres(QStringLiteral("Prelinteau"), OngletPrelinteaux),
                          QStringLiteral("Prélinteaux"));
    m_pageControl->addTab(construireOngletTransport(), QStringLiteral("Forfaits transport"));
    m_pageControl->addTab(construireOngletTaxes(), QStringLiteral("Taxes"));
    m_pageControl->addTab(construireOngletSociete(), QStringLiteral("Société"));
    connect(m_pageControl, &QTabWidget::currentChanged, this, &TFParametres::PageControlChange);
    v->addWidget(m_pageControl, 1);

    auto *h = new QHBoxLayout;
    m_sbAjouter = bouton(QStringLiteral("SBAjouter"), QStringLiteral("Ajouter"), this);
    m_sbSupprimer = bouton(QStringLiteral("SBSupprimer"), QStringLiteral("Supprimer"), this);
    m_sbValider = bouton(QStringLiteral("SBValider"), QStringLiteral("Valider"), this);
    m_sbAnnuler = bouton(QStringLiteral("SBAnnuler"), QStringLiteral("Annuler"), this);
    m_sbImprimer = bouton(QStringLiteral("SBImprimer"), QStringLiteral("Imprimer"), this);
    // The button stays hidden; printing is reached through the menu entry and its Ctrl+P shortcut.
    m_sbImprimer->setVisible(false);
    m_sbFermer = bouton(QStringLiteral("SBFermer"), QStringLiteral("Fermer"), this);
    m_sbFermer->setToolTip(QStringLiteral("Ferme la fiche"));
    for (QPushButton *b : {m_sbAjouter, m_sbSupprimer, m_sbValider, m_sbAnnuler, m_sbImprimer})
        h->addWidget(b);
    h->addStretch(1);
    h->addWidget(m_sbFermer);
    v->addLayout(h);
    connect(m_sbAjouter, &QPushButton::clicked, this, &TFParametres::SBAjouterClick);
    connect(m_sbSupprimer, &QPushButton::clicked, this, &TFParametres::SBSupprimerClick);
    connect(m_sbValider, &QPushButton::clicked, this, &TFParametres::SBValiderClick);
    connect(m_sbAnnuler, &QPushButton::clicked, this, &TFParametres::SBAnnulerClick);
    connect(m_sbImprimer, &QPushButton::clicked, this, &TFParametres::SBImprimerClick);
    connect(m_sbFermer, &QPushButton::clicked, this, &TFParametres::SBFermerClick);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PMParametres"));
    auto action = [this](const QString &nom, const QString &texte, void (TFParametres::*slot)()) {
        QAction *a = m_menu->addAction(texte);
        a->setObjectName(nom);
        connect(a, &QAction::triggered, this, slot);
        // Adding the action to the dialog as well makes its shortcut work even when the menu is
        // closed.
        addAction(a); // its shortcut works anywhere in the window
        return a;
    };
    m_miAjouter = action(QStringLiteral("MIAjouter"), QStringLiteral("Ajouter"), &TFParametres::SBAjouterClick);
    m_miSupprimer = action(QStringLiteral("MISupprimer"), QStringLiteral("Supprimer"), &TFParametres::SBSupprimerClick);
    m_miValider = action(QStringLiteral("MIValider"), QStringLiteral("Valider"), &TFParametres::SBValiderClick);
    m_miAnnuler = action(QStringLiteral("MIAnnuler"), QStringLiteral("Annuler"), &TFParametres::SBAnnulerClick);
    m_menu->addSeparator();
    m_miImprimer = action(QStringLiteral("MIImprimer"), QStringLiteral("Imprimer"), &TFParametres::SBImprimerClick);
    m_miImprimer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    m_menu->addSeparator();
    m_miQuitter = action(QStringLiteral("MIQuitter"), QStringLiteral("Quitter"), &TFParametres::SBFermerClick);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { m_menu->popup(mapToGlobal(p)); });

    resize(900, 580);
}

// ---------------------------------------------------------------------------
// Showing and closing

void TFParametres::Afficher()
{
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    show();
}

void TFParametres::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events, such as restoring a minimised window, skip FormShow. Only a show by
    // the program resets the editor.
    if (!e->spontaneous())
        FormShow();
}

void TFParametres::FormShow()
{
    // Every tab but Poutrelles is unbound; Poutrelles is bound again below, once its table is
    // open.
    for (int o = OngletEntrevous; o < NombreOnglets; ++o)
        m_champs[o]->delier();
    {
        // The concrete family is selected again; the open table is not changed by it.
        QScopedValueRollback<bool> g(m_garde, true);
        // Under m_garde, neither the radio button nor the tab switch reaches FamilleClick or
        // PageControlChange. Those handlers would otherwise ask questions and open tables of their
        // own.
        afficherFamille(FamilleBeton);
        m_pageControl->setCurrentIndex(OngletPoutrelles);
    }
    m_onglet = OngletPoutrelles;
    OuvrirLaTableParametre(QStringLiteral("PPOUTREL"));
    m_champs[OngletPoutrelles]->lier();
    signalerChampsAbsents(OngletPoutrelles);
    majBoutons();
}

bool TFParametres::Fermer()
{
    // Closing an editor that is not shown succeeds at once.
    if (!isVisible())
        return true;
    // Annuler keeps the editor open with the change: closing would drop it.
    if (!ConfirmerEnregistrement())
        return false;
    // This calls the base reject directly, because the override below calls Fermer and would loop.
    QDialog::reject();
    return true;
}

void TFParametres::reject()
{
    // Every path that rejects the dialog goes through Fermer, so a pending change is asked about
    // first.
    Fermer();
}

void TFParametres::done(int r)
{
    QDialog::done(r);
    // After the dialog hides, any cell edit is dropped, the table is closed and the tabs return to
    // Poutrelles under m_garde, ready for the next FormShow.
    if (m_grilleLiee)
        m_grilleLiee->abandonnerEdition();
    m_table->fermer();
    QScopedValueRollback<bool> g(m_garde, true);
    m_pageControl->setCurrentIndex(OngletPoutrelles);
    m_onglet = OngletPoutrelles;
}

void TFParametres::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        // With a change pending, Escape only cancels it; a second Escape then closes the editor.
        if (m_table->enSaisie())
            SBAnnulerClick();
        else
            Fermer();
        return;
    }
    QDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------------------
// Tables, tabs and families

QString TFParametres::tableOnglet(int onglet) const
{
    switch (onglet) {
    case OngletPoutrelles:
        return QStringLiteral("PPOUTREL");
    // The table of the family shown, so that the grid and the rows always agree.
    case OngletEntrevous:
        // The table comes from the family shown, so the grid and the rows always agree.
        return QLatin1String(TablesFamille[m_famille]);
    case OngletPoutres:
        return QStringLiteral("PPOUTRE");
    case OngletPrelinteaux:
        return QStringLiteral("PPRELINT");
    case OngletTransport:
        return QStringLiteral("PTRANSP");
    case OngletTaxes:
        return QStringLiteral("PTAXES");
    default:
        return QStringLiteral("PSOCIETE");
    }
}

bool TFParametres::OuvrirLaTableParametre(const QString &nom)
{
    // An unfinished cell edit of the old grid is dropped before the table under it is replaced.
    if (m_grilleLiee)
        m_grilleLiee->abandonnerEdition();
    QString err;
    const bool ok = m_table->ouvrir(nom, &err);
    // On failure the grid is unbound (an empty name matches no grid). The buttons are updated
    // before the error box appears.
    lierGrille(ok ? m_table->nom() : QString());
    majBoutons();
    if (!ok)
        MessageErreur(err);
    return ok;
}

void TFParametres::lierGrille(const QString &table)
{
    const Grille *cible = nullptr;
    // Names are compared without case. With several matching grids, the last one registered wins.
    for (const Grille &g : std::as_const(m_grilles))
        if (!table.isEmpty() && g.table.compare(table, Qt::CaseInsensitive) == 0)
            cible = &g;
    if (m_grilleLiee && (!cible || cible->vue != m_grilleLiee)) {
        QItemSelectionModel *ancien = m_grilleLiee->selectionModel();
        // The old grid is detached. setModel does not delete the old selection model, so it is
        // scheduled for deletion here.
        m_grilleLiee->setModel(nullptr);
        if (ancien)
            ancien->deleteLater();
    }
    m_table->definirEditionEnPlace(cible && cible->editionEnPlace);
    // The edit mode and columns are set even with no grid. For PSOCIETE, which has no grid, the
    // column list is empty.
    m_table->definirColonnes(cible ? cible->colonnes : QList<ColonneGrille>());
    m_grilleLiee = cible ? cible->vue : nullptr;
    if (!m_grilleLiee)
        return;
    if (m_grilleLiee->model() != m_table) {
        QItemSelectionModel *ancien = m_grilleLiee->selectionModel();
        m_grilleLiee->setModel(m_table);
        if (ancien && ancien != m_grilleLiee->selectionModel())
            ancien->deleteLater();
        // setModel creates a new selection model, so the row signal is connected only when the
        // model actually changes. Otherwise the connection would be made twice.
        connect(m_grilleLiee->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                &TFParametres::grilleLigneChangee);
    }
    m_grilleLiee->resizeColumnsToContents();
    for (int c = 0; c < m_table->columnCount(); ++c)
        m_grilleLiee->setColumnWidth(c, qMin(qMax(m_grilleLiee->columnWidth(c), 70), 260));
    synchroniserGrille();
}

void TFParametres::synchroniserGrille()
{
    if (!m_grilleLiee || m_grilleLiee->model() != m_table)
        return;
    // While m_synchro is set, grilleLigneChangee ignores the selection moves made here.
    QScopedValueRollback<bool> g(m_synchro, true);
    const int ligne = m_table->ligneCourante();
    if (ligne < 0 || m_table->columnCount() == 0) {
        m_grilleLiee->selectionModel()->clear();
        return;
    }
    // The grid keeps its current column, clamped to the table's columns. An invalid index (column
    // -1) becomes column 0.
    const int colonne = qBound(0, m_grilleLiee->currentIndex().column(), m_table->columnCount() - 1);
    const QModelIndex idx = m_table->index(ligne, colonne);
    m_grilleLiee->selectionModel()->setCurrentIndex(idx,
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_grilleLiee->scrollTo(idx);
}

bool TFParametres::avantChangementLigne(int ligne)
{
    // Staying on the same row, or leaving a row with no pending change, needs no question.
    if (ligne == m_table->ligneCourante() || !m_table->enSaisie())
        return true;
    return ConfirmerEnregistrement();
}

void TFParametres::grilleLigneChangee(const QModelIndex &courant)
{
    // The selection moves made by synchroniserGrille, and moves onto the row already current, are
    // ignored.
    if (m_synchro || !courant.isValid() || courant.row() == m_table->ligneCourante())
        return;
    // Other ways into another row (a row removed, a selection by program): the
    // same question as a click on the row.
    if (m_table->enSaisie() && !ConfirmerEnregistrement()) {
        // On refusal, the grid is put back on the table's row through a zero timer. It runs once
        // control returns to the event loop, after the selection change in progress.
        QTimer::singleShot(0, this, &TFParametres::synchroniserGrille);
        return;
    }
    // If the table cannot move to the clicked row, the grid is likewise sent back to the table's
    // row.
    if (!m_table->allerA(courant.row()))
        QTimer::singleShot(0, this, &TFParametres::synchroniserGrille);
}

void TFParametres::PageControlChange(int nouveau)
{
    if (m_garde)
        return;
    const int ancien = m_onglet;
    if (nouveau == ancien)
        return;
    {
        // The tab changes only once the pending change is settled.
        QScopedValueRollback<bool> g(m_garde, true);
        // When currentChanged arrives, the new tab is already showing. The old tab is put back
        // while the question is asked, so Annuler leaves the user where the change is.
        m_pageControl->setCurrentIndex(ancien);
    }
    if (!ConfirmerEnregistrement())
        return;
    // Only after the change is settled is the old tab unbound, the new table opened and the new
    // tab bound.
    m_champs[ancien]->delier();
    {
        QScopedValueRollback<bool> g(m_garde, true);
        m_pageControl->setCurrentIndex(nouveau);
    }
    m_onglet = nouveau;
    OuvrirLaTableParametre(tableOnglet(nouveau));
    m_champs[nouveau]->lier();
    signalerChampsAbsents(nouveau);
    majBoutons();
}

void TFParametres::afficherFamille(int famille)
{
    m_famille = famille;
    {
        QScopedValueRollback<bool> g(m_garde, true);
        // Only the radio button and the grid shown change; no table is opened. On a tab other than
        // Entrevous, m_famille takes effect when tableOnglet is next used.
        m_rbFamille[famille]->setChecked(true);
    }
    for (int f = 0; f < 3; ++f)
        m_grilleFamille[f]->setVisible(f == famille);
}

void TFParametres::FamilleClick(int famille)
{
    if (m_garde || famille == m_famille)
        return;
    // Switching the family closes the table: a pending change is asked about first.
    if (!ConfirmerEnregistrement()) {
        // The radio button of the current family is checked again, undoing the user's click.
        afficherFamille(m_famille);
        return;
    }
    afficherFamille(famille);
    // On another tab, only the family shown changes; its table opens when the Entrevous tab is
    // chosen.
    if (m_onglet == OngletEntrevous)
        OuvrirLaTableParametre(QLatin1String(TablesFamille[famille]));
}

GrilleParametre *TFParametres::grilleVisible() const
{
    return m_grilleLiee;
}

void TFParametres::signalerChampsAbsents(int onglet)
{
    const QStringList absents = m_champs[onglet]->champsAbsents();
    if (absents.isEmpty())
        return;
    // For example, a tab missing Remise and Coupe gets the plural message with « Remise », « Coupe
    // ».
    MessageErreur(
        absents.size() == 1
            ? QStringLiteral("Le champ « %1 » est absent de la table « %2 ».").arg(absents.first(), m_table->nom())
            : QStringLiteral("Les champs « %1 » sont absents de la table « %2 ».")
                  .arg(absents.join(QStringLiteral(" », « ")), m_table->nom()));
}

// ---------------------------------------------------------------------------
// Commands

void TFParametres::majBoutons()
{
    const bool ouverte = m_table->estOuverte();
    const bool saisie = m_table->enSaisie();
    // Add and delete need an open table with no pending change. Validate and cancel need a pending
    // change.
    m_sbAjouter->setEnabled(ouverte && !saisie);
    m_sbSupprimer->setEnabled(ouverte && !saisie);
    m_sbValider->setEnabled(saisie);
    m_sbAnnuler->setEnabled(saisie);
    m_miAjouter->setEnabled(ouverte && !saisie);
    m_miSupprimer->setEnabled(ouverte && !saisie);
    m_miValider->setEnabled(saisie);
    m_miAnnuler->setEnabled(saisie);
    m_miImprimer->setEnabled(ouverte);
    m_sbImprimer->setEnabled(ouverte);
    // The logo button needs the Société tab bound with an open table, and either a current row or
    // permission to add one, since SBCheminLogoClick may start that row.
    m_sbCheminLogo->setEnabled(ouverte && m_onglet == OngletSociete && m_champs[OngletSociete]->estLie()
                               && (m_table->ligneCourante() >= 0 || m_table->ajoutAutorise()));
}

bool TFParametres::ConfirmerEnregistrement()
{
    // A cell being typed in goes into the row first.
    if (m_grilleLiee) {
        QString message;
        // A refused cell text stops everything: true comes back only when the caller may go on.
        if (!m_grilleLiee->terminerEdition(&message)) {
            MessageErreur(message);
            return false;
        }
    }
    if (!m_table->enSaisie())
        return true;
    const QString question = m_table->etat() == TableParametre::Etat::Modification ? TexteModifier : TexteAjouter;
    // Oui goes on only if the save succeeds. Non drops the change and goes on. Annuler, or closing
    // the box, keeps the change and stops the caller.
    switch (DemanderOuiNonAnnuler(question)) {
    case BoutonOui:
        return enregistrer();
    case BoutonNon:
        m_table->annuler();
        return true;
    default:
        return false;
    }
}

bool TFParametres::enregistrer()
{
    // Every tab's links are scanned, but only bound ones can report. The first refused text gets
    // the focus so the user can correct it.
    for (ChampsLies *c : std::as_const(m_champs)) {
        QString message;
        if (QWidget *w = c->champInvalide(&message)) {
            MessageErreur(message);
            w->setFocus();
            return false;
        }
    }
    QString err;
    if (!m_table->valider(&err)) {
        MessageErreur(err);
        return false;
    }
    return true;
}

void TFParametres::focaliserPremierChamp()
{
    // Edits are tried in creation order, skipping disabled or hidden ones. With none available,
    // the focus stays where it was.
    for (QWidget *w : std::as_const(m_ordreSaisie[m_onglet]))
        if (w->isEnabled() && w->isVisible()) {
            w->setFocus();
            return;
        }
}

void TFParametres::SBAjouterClick()
{
    if (m_table->enSaisie())
        return;
    // Refused silently for the tables whose rows come with the catalogue.
    if (m_table->ajouter())
        focaliserPremierChamp();
}

void TFParametres::SBSupprimerClick()
{
    // Refused silently, without a question, for the tables whose rows are fixed.
    if (!m_table->suppressionAutorisee() || m_table->ligneCourante() < 0)
        return;
    if (DemanderOuiNon(TexteSupprimer, BoutonNon) != BoutonOui)
        return;
    // The state is checked again after the question, since the box returns control to the event
    // loop before the row is deleted.
    if (m_table->enSaisie())
        return;
    QString err;
    // A refusal with no text is silent.
    if (!m_table->supprimer(&err) && !err.isEmpty())
        MessageErreur(err);
}

void TFParametres::SBValiderClick()
{
    // With no pending change, this only commits a cell being edited in the grid.
    ConfirmerEnregistrement();
}

void TFParametres::SBAnnulerClick()
{
    if (m_grilleLiee)
        m_grilleLiee->abandonnerEdition();
    if (m_table->enSaisie())
        m_table->annuler();
}

void TFParametres::SBFermerClick()
{
    Fermer();
}

void TFParametres::SBCheminLogoClick()
{
    if (!m_table->estOuverte() || m_onglet != OngletSociete)
        return;
    const QString actuel = m_table->texte(QStringLiteral("CheminLogo"));
    // The dialog opens in the folder of the current logo, or in its default folder when no path is
    // set.
    const QString dossier = actuel.isEmpty() ? QString() : QFileInfo(QDir::fromNativeSeparators(actuel)).absolutePath();
    const QString f = choisirFichier(this, QStringLiteral("Chemin du logo"), dossier,
                                     QStringLiteral("Images (*.bmp *.jpg *.jpeg *.png *.gif);;Tous les fichiers (*)"));
    if (f.isEmpty())
        return;
    // With no company row yet, the logo starts one.
    if (m_table->ligneCourante() < 0 && !m_table->ajouter())
        return;
    m_table->modifier();
    QString err;
    // The path is stored as an absolute path with native separators, whatever form the chooser
    // returned.
    if (!m_table->definirTexte(QStringLiteral("CheminLogo"), QDir::toNativeSeparators(QFileInfo(f).absoluteFilePath()),
                               &err))
        MessageErreur(QStringLiteral("Chemin du logo : %1").arg(err));
}

// ---------------------------------------------------------------------------
// Printing: the list of the tab shown.

PageEtat TFParametres::pageImpression() const
{
    PageEtat p;
    // The printable width and height are in millimetres. The title goes at y 0, the tab name at y
    // 8 and the rule at y 15, with rows starting at y 19, one every 5 mm.
    const double largeur = p.taillePage().width() - p.marges().left() - p.marges().right();
    const double hauteur = p.taillePage().height() - p.marges().top() - p.marges().bottom();
    QString sousTitre = m_pageControl->tabText(m_onglet);
    if (m_onglet == OngletEntrevous)
        sousTitre += QStringLiteral(" - ") + m_rbFamille[m_famille]->text();
    p.texte(QStringLiteral("LTitre"), 0, 0, windowTitle(), PoliceArial(14, true));
    p.texte(QStringLiteral("LOnglet"), 0, 8, sousTitre, PoliceArial(12, true));
    p.trait(QStringLiteral("TTitre"), 0, 15, largeur, 0.4);
    if (!m_table->estOuverte())
        return p;

    const QFont entete = PoliceArial(9, true);
    const QFont police = PoliceArial(9);
    const double pas = 5;
    double y = 19;

    if (m_onglet == OngletSociete) {
        struct Ligne {
            const char *champ;
            QString libelle;
        };
        const Ligne lignes[] = {{"Raison Sociale", QStringLiteral("Raison sociale")},
                                {"Agence", QStringLiteral("Agence")},
                                {"Adresse1", QStringLiteral("Adresse")},
                                {"Adresse2", QStringLiteral("Adresse")},
                                {"CodePostal", QStringLiteral("Code postal")},
                                {"Ville", QStringLiteral("Ville")},
                                {"Tel", QStringLiteral("Téléphone")},
                                {"Fax", QStringLiteral("Fax")},
                                {"Mail", QStringLiteral("Mel")},
                                {"CheminLogo", QStringLiteral("Chemin du logo")}};
        // Each company row takes 10 lines of 5 mm plus a 5 mm gap, 55 mm in all. No new row starts
        // once y reaches 60 mm above the bottom.
        for (int r = 0; r < m_table->nombreLignes() && y < hauteur - 60; ++r) {
            for (const Ligne &l : lignes) {
                p.texte(QStringLiteral("L%1_%2").arg(QLatin1String(l.champ)).arg(r), 0, y, l.libelle, entete);
                p.texte(QStringLiteral("V%1_%2").arg(QLatin1String(l.champ)).arg(r), 40, y,
                        raccourcir(m_table->texte(r, QLatin1String(l.champ)), police, largeur - 40), police);
                y += pas;
            }
            y += pas;
        }
        return p;
    }

    const QList<ColonneGrille> &cols = m_table->colonnes();
    if (cols.isEmpty())
        return p;
    QList<double> larg;
    double total = 0;
    for (const ColonneGrille &c : cols) {
        const QString titre = c.titre.isEmpty() ? c.champ : c.titre;
        // A column is as wide as its widest text, title included, plus a 3 mm gap.
        double w = PageEtat::largeurTexte(titre, entete);
        for (int r = 0; r < m_table->nombreLignes(); ++r)
            w = qMax(w, PageEtat::largeurTexte(m_table->texte(r, c.champ), police));
        larg << w + 3;
        total += w + 3;
    }
    // The comment (last column) gives way when the page is too narrow.
    if (total > largeur)
        larg.last() = qMax(20.0, larg.last() - (total - largeur));
    QList<bool> droite;
    for (const ColonneGrille &c : cols) {
        const TableParametre::Champ *ch = m_table->champ(c.champ);
        // Numeric fields are right-aligned, except Utilisable when the table converts it.
        droite << (ch && ch->numerique && !(m_table->conversionUtilisable() && c.champ == QLatin1String("Utilisable")));
    }
    double x = 0;
    for (int i = 0; i < cols.size(); ++i) {
        const QString titre = cols[i].titre.isEmpty() ? cols[i].champ : cols[i].titre;
        if (droite[i])
            p.texte(QStringLiteral("H%1").arg(i), x + larg[i] - 1.5, y, titre, entete, Qt::AlignRight);
        else
            p.texte(QStringLiteral("H%1").arg(i), x, y, titre, entete);
        x += larg[i];
    }
    y += pas;
    // The rule under the headings stops at the last column or at the page edge, whichever comes
    // first.
    p.trait(QStringLiteral("TEntete"), 0, y - 0.8, qMin(largeur, x), 0.2);
    const int n = m_table->nombreLignes();
    for (int r = 0; r < n; ++r) {
        if (y > hauteur - pas * 2) {
            // Rows that do not fit are counted, not printed: with 40 rows and room for 30, the
            // page ends with "… 10 ligne(s) non imprimée(s)".
            p.texte(QStringLiteral("LSuite"), 0, y, QStringLiteral("… %1 ligne(s) non imprimée(s)").arg(n - r), police);
            break;
        }
        x = 0;
        for (int i = 0; i < cols.size(); ++i) {
            const QString t = raccourcir(m_table->texte(r, cols[i].champ), police, larg[i] - 1.5);
            if (droite[i])
                p.texte(QStringLiteral("C%1_%2").arg(r).arg(i), x + larg[i] - 1.5, y, t, police, Qt::AlignRight);
            else
                p.texte(QStringLiteral("C%1_%2").arg(r).arg(i), x, y, t, police);
            x += larg[i];
        }
        y += pas;
    }
    return p;
}

void TFParametres::SBImprimerClick()
{
    if (!m_table->estOuverte())
        return;
    OuvrirApercu(pageImpression(), windowTitle(), this);
}

} // namespace tavo
