/*
 * Main window for entering floor quotes ("études de prix"). It has a search page that lists stored
 * quotes and a study page that edits one quote: its header, its spans, its stock beams, its
 * lintels, its transport and a summary. The window holds no prices or totals of its own. Every
 * user action calls the EtudeDevis m_etude and then afficherTout, which redraws every control from
 * the study through poser, and poser leaves alone any field the user is still typing in. Number
 * fields are registered with lierNombre and checked by saisiesAcceptees before any command runs.
 * Tab changes, duplication, price refresh and printing first save the pending records through
 * enregistrerTout. The surface calculator and the laying plan are opened through function objects
 * that can be swapped out.
 */
#include "F_Devis.h"
#include "ModelesDevis.h"

#include "ContourTravee.h"
#include "EtudeSurface.h"
#include "F_CalculSurface.h"
#include "F_PlanPose.h"
#include "R_Devis.h"

#include "Catalogue.h"
#include "EditNumerique.h"
#include "F_Parametre.h"
#include "Formatage.h"
#include "Interface.h"
#include "Messages.h"
#include "UConst.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>
#include <memory>

namespace tavo::chiffrage {

namespace {

// Masks handed to FormatFloat by nombre. MasqueMontant is used for prices, discounts, tonnages and
// totals. MasqueSurface is used for a span's surface. MasqueCourt is used for beam and lintel
// lengths and unit prices, and for the TPF and TVA rates shown in the summary labels.
const QString MasqueMontant = QStringLiteral("### ### ### ##0.00");
const QString MasqueSurface = QStringLiteral("##########0.00");
const QString MasqueCourt = QStringLiteral("### ##0.00");

// A record counts as being typed in both when an existing row is being changed and when a new row
// is being added. Every check on the state of a record in this window goes through this test.
bool enEdition(EtatTable e)
{
    return e == EtatTable::Edition || e == EtatTable::Insertion;
}

// A non-finite value (NaN or infinity) gives an empty text, so it never reaches FormatFloat. The
// formatted text is trimmed because the masks can leave leading blanks before the first digit.
QString nombre(const QString &masque, double v)
{
    if (!std::isfinite(v))
        return QString();
    return FormatFloat(masque, v).trimmed();
}

// The search compares texts without their accents and capitals: "beton"
// finds "BÉTON". The text typed is folded to plain capitals, and each of its
// letters then stands for itself in either case and with any of its accents.
const std::pair<const char16_t *, const char *> LettresPliees[]
    = {{u"À", "A"},  {u"Â", "A"},  {u"Ä", "A"},  {u"Á", "A"}, {u"Ã", "A"}, {u"à", "A"}, {u"â", "A"}, {u"ä", "A"},
       {u"á", "A"},  {u"ã", "A"},  {u"Ç", "C"},  {u"ç", "C"}, {u"É", "E"}, {u"È", "E"}, {u"Ê", "E"}, {u"Ë", "E"},
       {u"é", "E"},  {u"è", "E"},  {u"ê", "E"},  {u"ë", "E"}, {u"Î", "I"}, {u"Ï", "I"}, {u"Í", "I"}, {u"Ì", "I"},
       {u"î", "I"},  {u"ï", "I"},  {u"í", "I"},  {u"ì", "I"}, {u"Ô", "O"}, {u"Ö", "O"}, {u"Ó", "O"}, {u"Ò", "O"},
       {u"ô", "O"},  {u"ö", "O"},  {u"ó", "O"},  {u"ò", "O"}, {u"Ù", "U"}, {u"Û", "U"}, {u"Ü", "U"}, {u"Ú", "U"},
       {u"ù", "U"},  {u"û", "U"},  {u"ü", "U"},  {u"ú", "U"}, {u"Ÿ", "Y"}, {u"ÿ", "Y"}, {u"Ñ", "N"}, {u"ñ", "N"},
       {u"Œ", "OE"}, {u"œ", "OE"}, {u"Æ", "AE"}, {u"æ", "AE"}};

// Each accented letter in the table is replaced by its plain capital form first, then the whole
// text is put in upper case. For example "Béton" becomes "BETON" and "cœur" becomes "COEUR".
QString plier(const QString &texte)
{
    QString t = texte;
    for (const auto &[lettre, simple] : LettresPliees)
        t.replace(QString::fromUtf16(lettre), QLatin1String(simple));
    return t.toUpper();
}

// The pattern of the rows whose value begins with a text typed in a search
// field (a bound value, never pasted into the query): a GLOB pattern for the
// embedded catalogue, a regular expression for the server.
QString motifRecherche(const QString &texte, bool serveur)
{
    // A regular expression on the server is anchored with "^" so that it only matches at the start
    // of the value. A GLOB always matches the whole value, so it gets a trailing "*" at the end
    // instead.
    QString motif = serveur ? QStringLiteral("^") : QString();
    for (const QChar c : plier(texte)) {
        if (c.isLetter()) {
            // Each letter becomes a bracket class holding its capital, its lower case and every
            // accented form that folds to it alone. For example "be" gives "[Bb][EeÉÈÊËéèêë]"
            // followed by "*" for GLOB. The two-letter entries (Œ, Æ) add nothing to any class.
            QString classe = QString(c) + c.toLower();
            for (const auto &[lettre, simple] : LettresPliees)
                if (simple[1] == '\0' && QLatin1Char(simple[0]) == c)
                    classe += QString::fromUtf16(lettre);
            motif += QLatin1Char('[') + classe + QLatin1Char(']');
        } else if (c.isLetterOrNumber() || c == QLatin1Char(' ')) {
            motif += c;
        } else if (serveur) {
            motif += QString(QLatin1Char('\\')) + c; // a character that is not a letter or digit stands for itself
        } else {
            // GLOB gives a special meaning to "*", "?" and "[", so each of these is wrapped in
            // brackets to match itself. For example "A*" gives "[Aa…][*]*". Other punctuation is
            // literal in GLOB and is copied as it is.
            const bool special = c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('[');
            motif += special ? QLatin1Char('[') + QString(c) + QLatin1Char(']') : QString(c);
        }
    }
    return serveur ? motif : motif + QLatin1Char('*');
}

// Puts a value in an edit unless the user is typing in it (an edit keeps
// what is typed until it is left or its record is saved or dropped).
void poser(QLineEdit *e, const QString &texte)
{
    // A field the user has changed but not yet left or saved keeps its text. afficherTout clears
    // the modified flag once the field's record is no longer being typed, and only then does this
    // function overwrite it.
    if (e->isModified())
        return;
    if (e->text() != texte)
        e->setText(texte);
    e->setModified(false);
}

// A drop-down list that shows the record's value even when the list does not
// hold it (the "Aucun" of a forfait, a joist removed from the price base).
void poserListe(QComboBox *c, const QString &texte)
{
    // The blocker keeps a refill or redisplay from raising the list's change signals. When the
    // text is not in the list, findText returns -1 and the list shows no current item. The
    // read-only line edit still shows the text.
    const QSignalBlocker b(c);
    const int i = c->findText(texte);
    c->setCurrentIndex(i);
    if (c->lineEdit())
        c->lineEdit()->setText(texte);
}

QComboBox *nouvelleListe(const QString &nom, QWidget *parent)
{
    // The list is editable only so that its line edit can show a value the list does not hold (see
    // poserListe). That line edit is read-only and nothing typed is ever inserted. eventFilter
    // turns a click on the text into opening the list.
    auto *c = new QComboBox(parent);
    c->setObjectName(nom);
    c->setEditable(true);
    c->lineEdit()->setReadOnly(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumContentsLength(14);
    return c;
}

void remplirListe(QComboBox *c, const QStringList &entrees)
{
    // The text shown before the list is emptied is read here and put back after the refill. So a
    // refill never changes what the record shows, even when the new entries no longer contain that
    // value.
    const QString garde = c->lineEdit() ? c->lineEdit()->text() : c->currentText();
    const QSignalBlocker b(c);
    c->clear();
    c->addItems(entrees);
    poserListe(c, garde);
}

QPushButton *bouton(const QString &nom, const QString &texte, QWidget *parent, const QString &bulle = {})
{
    auto *b = new QPushButton(texte, parent);
    b->setObjectName(nom);
    if (!bulle.isEmpty())
        b->setToolTip(bulle);
    // A click on a button does not take the focus, so the edit being typed keeps it and is not
    // told it was left. Each command therefore starts with saisiesAcceptees, which checks every
    // pending field itself.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    return b;
}

EditNumerique *editNombre(const QString &nom, QWidget *parent, bool lectureSeule = false)
{
    auto *e = new EditNumerique(parent);
    e->setObjectName(nom);
    e->setAlignment(Qt::AlignRight);
    e->setReadOnly(lectureSeule);
    // A price the user cannot type is not a stop on the way through the
    // fields: Tab and a tab shown with no line go past it.
    if (lectureSeule)
        e->setFocusPolicy(Qt::ClickFocus);
    e->setMaximumWidth(110);
    return e;
}

QTableView *grille(const QString &nom, QWidget *parent)
{
    auto *g = new QTableView(parent);
    g->setObjectName(nom);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Each row is six pixels taller than a line of text. Columns fit their contents with a minimum
    // width, and the last column takes the remaining width. Selection is one whole row at a time
    // and cells cannot be edited in place.
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    g->horizontalHeader()->setMinimumSectionSize(78);
    g->horizontalHeader()->setStretchLastSection(true);
    g->setAlternatingRowColors(true);
    return g;
}

// A caption with its unit after the field.
QWidget *avecUnite(QWidget *champ, const QString &unite, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(champ);
    if (!unite.isEmpty())
        h->addWidget(new QLabel(unite, w));
    h->addStretch();
    return w;
}

TFDevis::OuvreurCalculSurface &ouvreurCalcul()
{
    // The opener of the surface calculator is kept in a function-local static.
    // InstallerCalculSurface can replace it, and the default forwards to
    // TFCalculSurface::Calculer. SBCalculGraphiqueClick only goes through this object, so a
    // replacement gets the same arguments and must give back the surface and whether it was
    // validated.
    static TFDevis::OuvreurCalculSurface o
        = [](QWidget *parent, const QString &numDevis, const QString &numLigne, const QString &chantier,
             double &surface, const QString &travee, const QString &entreprise, const QString &lieu) {
              return TFCalculSurface::Calculer(parent, numDevis, numLigne, chantier, surface, travee, entreprise, lieu);
          };
    return o;
}

TFDevis::MontreurPlanPose &montreurPlan()
{
    // By default the laying-plan dialog runs modally with exec. BPlanPoseClick connects a handler
    // that refers to the dialog on its own stack, so a replacement must show the dialog before it
    // returns and must not keep it.
    static TFDevis::MontreurPlanPose m = [](TFPlanPose &d) { d.exec(); };
    return m;
}

} // namespace

// The window title. FormShow adds the version text to it each time the window is shown.
QString TitreFenetreDevis()
{
    return QStringLiteral("Saisie d'une étude de prix Plancher Poutrelles Hourdis");
}

// ------------------------------------------------------------------ grid model

ModeleLignesDevis::ModeleLignesDevis(QStringList titres, std::function<int()> nombre, Cellule cellule, QObject *parent)
    : QAbstractTableModel(parent), m_titres(std::move(titres)), m_nombre(std::move(nombre)),
      m_cellule(std::move(cellule))
{}

int ModeleLignesDevis::rowCount(const QModelIndex &parent) const
{
    // The model stores no rows. The count comes from the callback each time it is asked for, so
    // the grid sees spans or lines added or removed as soon as relire resets it.
    return parent.isValid() ? 0 : m_nombre();
}

int ModeleLignesDevis::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_titres.size());
}

QVariant ModeleLignesDevis::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::TextAlignmentRole))
        return {};
    // The role is packed into the column argument. Bit 0x100 is set for the text and clear for the
    // alignment, so column 2 asks for 0x102 for its text and 2 for its alignment. The cell
    // callbacks split this with c & 0x100 and c & 0xff, which limits a grid to 256 columns.
    const QVariant v = m_cellule(index.row(), index.column() | (role == Qt::DisplayRole ? 0x100 : 0));
    return v;
}

QVariant ModeleLignesDevis::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section < m_titres.size())
        return m_titres[section];
    return QAbstractTableModel::headerData(section, o, role);
}

void ModeleLignesDevis::relire()
{
    // The reset has nothing between its begin and its end. Its only effect is that every attached
    // view drops what it cached and asks the callbacks again for the row count and every cell.
    beginResetModel();
    endResetModel();
}

// ------------------------------------------------------------------ creation

TFDevis::MontreurPlanPose TFDevis::InstallerPlanPose(MontreurPlanPose m)
{
    // The previous object is returned so that the caller can put it back later. The replacement
    // takes effect for the next BPlanPoseClick.
    MontreurPlanPose avant = montreurPlan();
    montreurPlan() = std::move(m);
    return avant;
}

TFDevis::OuvreurCalculSurface TFDevis::InstallerCalculSurface(OuvreurCalculSurface o)
{
    // The same swap as InstallerPlanPose, here for the surface calculator opener used by
    // SBCalculGraphiqueClick.
    OuvreurCalculSurface avant = ouvreurCalcul();
    ouvreurCalcul() = std::move(o);
    return avant;
}

TFDevis::TFDevis(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FDevis"));
    // Fields the user cannot type in look so.
    setStyleSheet(QStringLiteral(
        "QLineEdit[readOnly=\"true\"] { background: palette(window); } QHeaderView::section { padding: 0 8px; }"));
    // FormCreate: the path and update level of the tool, the help file.
    DescriptionOutil outil;
    // The tool description passes the path and update-level keys and the level number to
    // DemarrerFenetrePrincipale before any control exists.
    outil.valeurChemin = ValCheminDevis;
    outil.valeurNiveau = ValNiveauChiffrage;
    outil.niveau = 400;
    DemarrerFenetrePrincipale(outil);
    // The line being typed is kept on the workstation at each field left.
    m_etude.garderLignesEnCours(true);
    construire();
    m_parametres = new TFParametres(this);
    // The filter is installed on the whole application, so it sees events for every widget,
    // including edits and the line edits inside lists. eventFilter only acts on widgets whose
    // window is this one, because other windows also pass through it.
    qApp->installEventFilter(this);
    MontrerFocusOptions(this);
    setWindowTitle(TitreFenetreDevis());
}

TFDevis::~TFDevis()
{
    // The filter is removed first, so that no event reaches a window that is half destroyed.
    qApp->removeEventFilter(this);
    // The window hides after its study is gone: the edit holding the focus
    // must not report its leaving to it.
    for (QObject *o : findChildren<QObject *>())
        o->disconnect(this);
    // Every number edit holds a check (set by lierNombre) that captures this window. Emptying the
    // checks keeps an edit from running one of them while its children are being destroyed.
    for (EditNumerique *e : findChildren<EditNumerique *>())
        e->definirControle({});
}

void TFDevis::lierChamp(QLineEdit *e, TableDevis table)
{
    // The pair (field, table) is what afficherTout, saisiesAcceptees, confirmerFermeture and the
    // Escape key scan to find which record a field belongs to.
    m_champsTable.append({e, table});
    connect(e, &QLineEdit::editingFinished, this, [this, e, table] {
        // A message box or another window taking the focus does not leave the
        // field: what is being typed stays as typed.
        const QWidget *active = QApplication::activeWindow();
        // The field is treated as left only when its own window is active, or when it no longer
        // holds that window's focus. A message box that pops up during the typing therefore
        // triggers nothing.
        if (active && active != e->window() && e->window()->focusWidget() == e)
            return;
        // Site, place and contractor are saved as soon as they are left: a
        // program stopped meanwhile loses at most the field being typed.
        if (table == TableDevis::Entete && e != DBEPrixTonne && e->isModified() && enEdition(m_etude.etatEntete()))
            m_etude.EnregistrerEnAttente(TableDevis::Entete);
        // A line is stored only at its validation: until then its draft is
        // kept on the workstation.
        m_etude.quitterChamp(table);
        // The flag is cleared before the redisplay, so that poser may show the value as the study
        // stored or changed it.
        e->setModified(false);
        afficherTout();
    });
}

EtatTable TFDevis::etatDe(TableDevis table) const
{
    switch (table) {
    case TableDevis::Entete:
        return m_etude.etatEntete();
    case TableDevis::Travees:
        return m_etude.etatTravees();
    case TableDevis::Poutres:
        return m_etude.etatLignes(Lineaire::Poutre);
    case TableDevis::Prelinteaux:
        return m_etude.etatLignes(Lineaire::Prelinteau);
    }
    // This is reached only for a value that is not in the enum. It is treated as a closed table,
    // which is never in edition.
    return EtatTable::Fermee;
}

void TFDevis::lierNombre(EditNumerique *e, TableDevis table, const QString &libelle, bool entier,
                         std::function<void(double)> saisir, std::function<double()> relu)
{
    m_champsTable.append({e, table});
    // This runs at each key press. It keeps the record's state and the red frame up to date while
    // the user types, well before the field is left.
    connect(e, &QLineEdit::textEdited, this, [this, e, table, entier](const QString &t) {
        // The first key typed into a stored line asks whether to change it;
        // No puts the stored value back.
        const bool avant = enEdition(etatDe(table));
        if (!m_etude.editer(table)) {
            e->setModified(false);
            MarquerSaisieRefusee(e, false);
            afficherTout();
            return;
        }
        double v = 0;
        // The field turns red as soon as its non-blank text cannot be read as a number (or as an
        // integer for "Nombre"). An empty field is not flagged while it is being typed.
        MarquerSaisieRefusee(e, !t.trimmed().isEmpty() && !LireChampNombre(t, entier, v));
        if (!avant)
            afficherBoutons();
    });
    // The check is stored in the edit itself, so that saisiesAcceptees and the Enter key can call
    // controler() without knowing the table, the caption or the accessors.
    e->definirControle([this, e, table, libelle, entier, saisir, relu] {
        return validerNombre(e, table, libelle, entier, saisir, relu);
    });
    connect(e, &EditNumerique::toucheEntree, e, [e] {
        // Enter runs the same check as leaving the field. On a refusal the whole text is selected,
        // so the next key replaces it.
        if (!e->controler())
            e->selectAll();
    });
}

bool TFDevis::validerNombre(EditNumerique *e, TableDevis table, const QString &libelle, bool entier,
                            const std::function<void(double)> &saisir, const std::function<double()> &relu)
{
    // There is nothing to check when the user changed nothing and no earlier refusal is pending. A
    // disabled or read-only field is never checked.
    if ((!e->isModified() && !SaisieRefusee(e)) || !e->isEnabled() || e->isReadOnly())
        return true;
    if (!enEdition(etatDe(table))) {
        // The record was saved or dropped meanwhile: nothing is pending here.
        e->setModified(false);
        MarquerSaisieRefusee(e, false);
        afficherTout();
        return true;
    }
    const QString texte = e->text().trimmed();
    double v = 0;
    // An unreadable text keeps the red frame and shows a message naming the field and what was
    // typed. It returns false, so the calling command stops.
    if (!LireChampNombre(texte, entier, v)) {
        MarquerSaisieRefusee(e, true);
        MessageErreur(TexteChampIllisible(libelle, texte, entier));
        return false;
    }
    saisir(v);
    // The value is written and then read back. If the study kept a different value, its own rules
    // refused the entry. For example, typing 150 into a discount it does not allow leaves the
    // stored value in place and relu returns that value, not 150.
    if (relu() != v) {
        // Refused by the study's rules, whose message was shown.
        MarquerSaisieRefusee(e, true);
        return false;
    }
    MarquerSaisieRefusee(e, false);
    e->setModified(false);
    // The only header field with a number is DBEPrixTonne, so a header table here means the price
    // per tonne. Every other table ends with quitterChamp on its line.
    if (table == TableDevis::Entete)
        m_etude.quitterPrixTonne();
    else
        m_etude.quitterChamp(table);
    afficherTout();
    return true;
}

bool TFDevis::saisiesAcceptees()
{
    // The window's field in progress is checked first. A refusal there stops everything before the
    // registered fields are looked at.
    if (!ControlerSaisieEnCours(this))
        return false;
    // Every other field typed and not yet taken: the desktop does not always
    // tell a field it was left (the focus moved while another window was
    // active), and a field refused earlier may have lost the focus (a click on
    // a grid).
    for (const auto &[e, table] : std::as_const(m_champsTable)) {
        auto *n = qobject_cast<EditNumerique *>(e);
        // The loop stops at the first field whose check fails, so at most one refusal message is
        // shown per command. A field that is neither modified nor flagged is skipped without being
        // checked.
        if (n && n->isEnabled() && (n->isModified() || SaisieRefusee(n)) && !n->controler()) {
            n->revenir();
            return false;
        }
    }
    return true;
}

void TFDevis::construire()
{
    auto *centre = new QWidget(this);
    auto *v = new QVBoxLayout(centre);
    v->setContentsMargins(4, 4, 4, 4);
    v->addWidget(construireBarre());
    PageControl = new QTabWidget(centre);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // The search page is index 0 and the study page is index 1. FormShow, ouvrirDevis,
    // SBAjoutClick and the Insert key all rely on these indices.
    PageControl->addTab(construireRecherche(), QStringLiteral("Recherche"));
    PageControl->addTab(construireEtude(), QStringLiteral("Etude de Prix"));
    v->addWidget(PageControl, 1);
    setCentralWidget(centre);
    // The text fields are tied to their table here, after construireEtude and
    // construireOngletPlancher have created them. lierChamp dereferences them at once.
    for (QLineEdit *e : {DBEChantier, DBELieu, DBEEntreprise})
        lierChamp(e, TableDevis::Entete);
    lierChamp(DBETravee, TableDevis::Travees);
    lierNombre(
        DBEPrixTonne, TableDevis::Entete, QStringLiteral("Prix à la tonne"), false,
        [this](double v) { m_etude.saisirPrixTonne(v); }, [this] { return m_etude.entete().PrixTonneTransp; });
    lierNombre(
        DBESurface, TableDevis::Travees, QStringLiteral("Surface"), false,
        [this](double v) { m_etude.saisirSurface(v); }, [this] { return m_etude.travee().Surface; });
    lierNombre(
        DBERemisePout, TableDevis::Travees, QStringLiteral("Remise (poutrelle)"), false,
        [this](double v) { m_etude.saisirRemisePoutrelle(v); }, [this] { return m_etude.travee().RemisePoutrelle; });
    lierNombre(
        DBERemiseEnt, TableDevis::Travees, QStringLiteral("Remise (entrevous)"), false,
        [this](double v) { m_etude.saisirRemiseEntrevous(v); }, [this] { return m_etude.travee().RemiseEntrevous; });
    // Each kind of line (stock beams, lintels) gets the same three number fields, tied to its own
    // table. "Nombre" is read as an integer and stored with int(v).
    for (Lineaire g : {Lineaire::Poutre, Lineaire::Prelinteau}) {
        const TableDevis table = g == Lineaire::Poutre ? TableDevis::Poutres : TableDevis::Prelinteaux;
        const ControlesLineaire &c = m_lin[int(g)];
        lierNombre(
            c.longueur, table, QStringLiteral("Longueur"), false, [this, g](double v) { m_etude.saisirLongueur(g, v); },
            [this, g] { return m_etude.ligne(g).Longueur; });
        lierNombre(
            c.nombre, table, QStringLiteral("Nombre"), true, [this, g](double v) { m_etude.saisirNombre(g, int(v)); },
            [this, g] { return double(m_etude.ligne(g).Nombre); });
        lierNombre(
            c.remise, table, QStringLiteral("Remise"), false, [this, g](double v) { m_etude.saisirRemise(g, v); },
            [this, g] { return m_etude.ligne(g).Remise; });
    }
    // Only the search page reacts here. The study's inner tabs go through OngletChange instead.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 0) {
            // Back on the search: the filters are emptied, which removes the filter.
            for (QLineEdit *f : m_filtres) {
                const QSignalBlocker b(f);
                f->clear();
            }
            appliquerFiltre();
        }
    });

    // Context menu, repeating the commands; Ctrl+P prints the customer copy.
    auto action = [this](const QString &nom, const QString &texte, auto &&f) {
        auto *a = new QAction(texte, this);
        a->setObjectName(nom);
        // Each action repeats a toolbar command through the same handler, so the context menu and
        // the buttons always do the same thing. afficherBoutons enables each action exactly when
        // its button is enabled.
        connect(a, &QAction::triggered, this, f);
        addAction(a);
        return a;
    };
    AAjouter = action(QStringLiteral("Ajouter1"), QStringLiteral("Ajouter"), [this] { SBAjoutClick(); });
    ASupprimer = action(QStringLiteral("Supprimer1"), QStringLiteral("Supprimer"), [this] { SBSupprimerClick(); });
    AValider = action(QStringLiteral("Valider1"), QStringLiteral("Valider"), [this] { SBValiderClick(); });
    AAnnuler = action(QStringLiteral("Annuler1"), QStringLiteral("Annuler"), [this] { SBAnnulerClick(); });
    AImprimer = action(QStringLiteral("Imprimer1"), QStringLiteral("Imprimer"), [this] { SBPrintClick(); });
    AImprimer->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    AImprimer->setShortcutContext(Qt::WindowShortcut);
    AQuitter = action(QStringLiteral("Quitter1"), QStringLiteral("Quitter"), [this] { close(); });
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

QWidget *TFDevis::construireBarre()
{
    auto *barre = new QWidget(this);
    barre->setObjectName(QStringLiteral("PBarre"));
    auto *h = new QHBoxLayout(barre);
    h->setContentsMargins(2, 2, 2, 2);
    auto *logo = new QLabel(barre);
    logo->setObjectName(QStringLiteral("ILogo"));
    // The logo is read from the Images folder next to the program. When the file is missing or
    // unreadable, the label stays empty and the bar still lays out.
    QPixmap p(QCoreApplication::applicationDirPath() + QStringLiteral("/Images/Logo.png"));
    if (!p.isNull())
        logo->setPixmap(p.scaledToHeight(40, Qt::SmoothTransformation));
    h->addWidget(logo);
    h->addSpacing(12);
    SBParams = bouton(QStringLiteral("SBParams"), QStringLiteral("Base de prix"), barre, QStringLiteral("Paramètres"));
    SBPrint = bouton(QStringLiteral("SBPrint"), QStringLiteral("Client"), barre,
                     QStringLiteral("Imprime l'exemplaire client"));
    SBPrintNeg = bouton(QStringLiteral("SBPrintNeg"), QStringLiteral("Négociant"), barre,
                        QStringLiteral("Imprime l'exemplaire négociant"));
    BDupliquer = bouton(QStringLiteral("BDupliquer"), QStringLiteral("Dupliquer"), barre,
                        QStringLiteral("Enregistre une copie de l'étude sous un nouveau numéro"));
    BActualiser = bouton(QStringLiteral("BActualiser"), QStringLiteral("Actualiser les prix"), barre,
                         QStringLiteral("Chiffre l'étude aux prix du jour de la base de prix"));
    SBHelp = bouton(QStringLiteral("SBHelp"), QStringLiteral("Aide"), barre);
    SBQuit = bouton(QStringLiteral("SBQuit"), QStringLiteral("Fermer"), barre, QStringLiteral("Ferme la fiche"));
    SBAjout = bouton(QStringLiteral("SBAjout"), QStringLiteral("Ajouter"), barre);
    SBSupprimer = bouton(QStringLiteral("SBSupprimer"), QStringLiteral("Supprimer"), barre);
    SBValider = bouton(QStringLiteral("SBValider"), QStringLiteral("Valider"), barre);
    SBAnnuler = bouton(QStringLiteral("SBAnnuler"), QStringLiteral("Annuler"), barre);
    // The general commands sit on the left. The record commands (Ajouter, Supprimer, Valider,
    // Annuler) are pushed to the right by the stretch.
    for (QPushButton *b : {SBParams, SBPrint, SBPrintNeg, BDupliquer, BActualiser, SBHelp, SBQuit})
        h->addWidget(b);
    h->addStretch();
    for (QPushButton *b : {SBAjout, SBSupprimer, SBValider, SBAnnuler})
        h->addWidget(b);
    connect(SBParams, &QPushButton::clicked, this, [this] { SBParamsClick(); });
    connect(SBPrint, &QPushButton::clicked, this, [this] { SBPrintClick(); });
    connect(SBPrintNeg, &QPushButton::clicked, this, [this] { SBPrintNegClick(); });
    connect(BDupliquer, &QPushButton::clicked, this, [this] { BDupliquerClick(); });
    connect(BActualiser, &QPushButton::clicked, this, [this] { BActualiserClick(); });
    connect(SBHelp, &QPushButton::clicked, this, [] { AfficherAide(FichierAideCourant(), 14); });
    connect(SBQuit, &QPushButton::clicked, this, [this] { close(); });
    connect(SBAjout, &QPushButton::clicked, this, [this] { SBAjoutClick(); });
    connect(SBSupprimer, &QPushButton::clicked, this, [this] { SBSupprimerClick(); });
    connect(SBValider, &QPushButton::clicked, this, [this] { SBValiderClick(); });
    connect(SBAnnuler, &QPushButton::clicked, this, [this] { SBAnnulerClick(); });
    return barre;
}

QWidget *TFDevis::construireRecherche()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TSRecherche"));
    auto *v = new QVBoxLayout(page);
    auto *g = new QGridLayout;
    const QStringList libelles = {QStringLiteral("Numéro :"), QStringLiteral("Chantier :"), QStringLiteral("Lieu :"),
                                  QStringLiteral("Entreprise :")};
    const QStringList noms = {QStringLiteral("ENumero"), QStringLiteral("EChantier"), QStringLiteral("ELieu"),
                              QStringLiteral("EEntreprise")};
    // Filter i matches column i of the search query in appliquerFiltre. Index 0 is the number,
    // which is compared as typed. Indices 1 to 3 are put in upper case by saisirFiltre.
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(libelles[i], page);
        m_filtres[i] = new QLineEdit(page);
        m_filtres[i]->setObjectName(noms[i]);
        l->setBuddy(m_filtres[i]);
        g->addWidget(l, 0, i);
        g->addWidget(m_filtres[i], 1, i);
        connect(m_filtres[i], &QLineEdit::textEdited, this, [this, i](const QString &t) { saisirFiltre(i, t); });
    }
    v->addLayout(g);
    DBGDevis = grille(QStringLiteral("DBGDevis"), page);
    DBGDevis->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGDevis->horizontalHeader()->setStretchLastSection(true);
    m_modeleDevis = new QSqlQueryModel(this);
    DBGDevis->setModel(m_modeleDevis);
    v->addWidget(DBGDevis, 1);
    // A double click opens the quote on that row. ouvrirDevis first checks the typing in progress
    // on the study page.
    connect(DBGDevis, &QTableView::doubleClicked, this, [this](const QModelIndex &i) { ouvrirDevis(i.row()); });
    return page;
}

QWidget *TFDevis::construireEtude()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TSEtude"));
    auto *v = new QVBoxLayout(page);

    auto *bande = new QGroupBox(page);
    bande->setObjectName(QStringLiteral("PEntete"));
    auto *h = new QHBoxLayout(bande);
    // The lambda captures the group box and its layout by reference. It is only called inside this
    // function, while both still exist.
    auto champ = [&](const QString &nom, const QString &libelle, int largeur) {
        auto *e = new QLineEdit(bande);
        e->setObjectName(nom);
        auto *l = new QLabel(libelle, bande);
        l->setBuddy(e);
        h->addWidget(l);
        h->addWidget(e, largeur);
        return e;
    };
    DBENumero = champ(QStringLiteral("DBENumero"), QStringLiteral("Numéro"), 1);
    DBENumero->setReadOnly(true);
    DBENumero->setMaximumWidth(100);
    DBEChantier = champ(QStringLiteral("DBEChantier"), QStringLiteral("Chantier : "), 3);
    DBELieu = champ(QStringLiteral("DBELieu"), QStringLiteral("Lieu :"), 3);
    DBEEntreprise = champ(QStringLiteral("DBEEntreprise"), QStringLiteral("Entreprise : "), 3);
    // Site, place and contractor are typed in upper case.
    auto majuscules = [this](QLineEdit *e, void (EtudeDevis::*saisir)(const QString &)) {
        connect(e, &QLineEdit::textEdited, this, [this, e, saisir](const QString &t) {
            // The text is replaced by its upper-case form at the same cursor position, so typing
            // in the middle of a word does not jump to the end. setText clears the modified flag,
            // so it is set again here. Otherwise poser would overwrite the field and lierChamp
            // would not save it when it is left.
            const int pos = e->cursorPosition();
            if (t != t.toUpper()) {
                e->setText(t.toUpper());
                e->setCursorPosition(pos);
                e->setModified(true);
            }
            (m_etude.*saisir)(t);
            apresAction();
        });
    };
    majuscules(DBEChantier, &EtudeDevis::saisirChantier);
    majuscules(DBELieu, &EtudeDevis::saisirLieu);
    majuscules(DBEEntreprise, &EtudeDevis::saisirEntreprise);
    v->addWidget(bande);

    PCDevis = new QTabWidget(page);
    PCDevis->setObjectName(QStringLiteral("PCDevis"));
    PCDevis->addTab(construireOngletPlancher(), QStringLiteral("Saisie Plancher"));
    PCDevis->addTab(construireOngletLineaire(Lineaire::Poutre), QStringLiteral("Poutres de stock"));
    PCDevis->addTab(construireOngletLineaire(Lineaire::Prelinteau), QStringLiteral("Prélinteaux"));
    PCDevis->addTab(construireOngletTransport(), QStringLiteral("Transport"));
    PCDevis->addTab(construireOngletRecap(), QStringLiteral("Recapitulatif"));
    // The new index goes to OngletChange, which may refuse the change and put the previous tab
    // back.
    connect(PCDevis, &QTabWidget::currentChanged, this, [this](int i) { OngletChange(i); });
    v->addWidget(PCDevis, 1);
    return page;
}

QWidget *TFDevis::construireOngletPlancher()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TSPlancher"));
    auto *v = new QVBoxLayout(page);
    auto *boutons = new QHBoxLayout;
    BNewTravee = bouton(QStringLiteral("BNewTravee"), QStringLiteral("Nouvelle travée"), page);
    BValiderPoutrelle = bouton(QStringLiteral("BValiderPoutrelle"), QStringLiteral("Valider la travée"), page);
    BSupprimerPoutrelle = bouton(QStringLiteral("BSupprimerPoutrelle"), QStringLiteral("Supprimer la travée"), page);
    boutons->addWidget(BNewTravee);
    boutons->addWidget(BValiderPoutrelle);
    boutons->addWidget(BSupprimerPoutrelle);
    boutons->addStretch();
    v->addLayout(boutons);

    auto *g = new QGridLayout;
    // Span: name, surface, graphic calculation.
    DBETravee = new QLineEdit(page);
    DBETravee->setObjectName(QStringLiteral("DBETravee"));
    // A span name is limited to 50 characters as it is typed.
    DBETravee->setMaxLength(50);
    DBESurface = editNombre(QStringLiteral("DBESurface"), page);
    SBCalculGraphique = bouton(QStringLiteral("SBCalculGraphique"), QStringLiteral("Calcul graphique"), page,
                               QStringLiteral("Cliquer sur le bouton pour effectuer le calcul de la surface"));
    g->addWidget(new QLabel(QStringLiteral("Travée"), page), 0, 0);
    g->addWidget(DBETravee, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Surface"), page), 0, 2);
    g->addWidget(avecUnite(DBESurface, QStringLiteral("m2"), page), 0, 3);
    BPlanPose = bouton(QStringLiteral("BPlanPose"), QStringLiteral("Plan de pose"), page,
                       QStringLiteral("Poser le plancher de la travée sur son contour : plan, quantitatif, étais"));
    auto *boutonsSurface = new QHBoxLayout;
    boutonsSurface->addWidget(SBCalculGraphique);
    boutonsSurface->addWidget(BPlanPose);
    g->addLayout(boutonsSurface, 0, 4);

    // Joist.
    auto *gPoutrelle = new QGroupBox(page);
    auto *gp = new QGridLayout(gPoutrelle);
    DBCBPoutrelle = nouvelleListe(QStringLiteral("DBCBPoutrelle"), gPoutrelle);
    RBSimple = new QRadioButton(QStringLiteral("Simple"), gPoutrelle);
    RBSimple->setObjectName(QStringLiteral("RBSimple"));
    RBJumelee = new QRadioButton(QStringLiteral("Jumelée"), gPoutrelle);
    RBJumelee->setObjectName(QStringLiteral("RBJumelee"));
    RBSimple->setChecked(true);
    DBEPrixPout = editNombre(QStringLiteral("DBEPrixPout"), gPoutrelle, true);
    DBERemisePout = editNombre(QStringLiteral("DBERemisePout"), gPoutrelle);
    gp->addWidget(new QLabel(QStringLiteral("Poutrelle"), gPoutrelle), 0, 0);
    gp->addWidget(DBCBPoutrelle, 0, 1);
    gp->addWidget(RBSimple, 0, 2);
    gp->addWidget(RBJumelee, 0, 3);
    gp->addWidget(new QLabel(QStringLiteral("Prix à l'unité"), gPoutrelle), 1, 0);
    gp->addWidget(avecUnite(DBEPrixPout, QStringLiteral("€"), gPoutrelle), 1, 1);
    gp->addWidget(new QLabel(QStringLiteral("Remise"), gPoutrelle), 1, 2);
    gp->addWidget(avecUnite(DBERemisePout, QStringLiteral("%"), gPoutrelle), 1, 3);
    // Both radio buttons are grouped so that only one of Simple and Jumelée is checked. Each one's
    // click handler tells the study which was chosen.
    auto *groupeJum = new QButtonGroup(gPoutrelle);
    groupeJum->addButton(RBSimple);
    groupeJum->addButton(RBJumelee);

    // Block.
    auto *gEntrevous = new QGroupBox(page);
    auto *ge = new QGridLayout(gEntrevous);
    RBBeton = new QRadioButton(QStringLiteral("Béton"), gEntrevous);
    RBBeton->setObjectName(QStringLiteral("RBBeton"));
    RBPolyst = new QRadioButton(QStringLiteral("Polystyrène"), gEntrevous);
    RBPolyst->setObjectName(QStringLiteral("RBPolyst"));
    RBAutre = new QRadioButton(QStringLiteral("Autre"), gEntrevous);
    RBAutre->setObjectName(QStringLiteral("RBAutre"));
    RBBeton->setChecked(true);
    auto *groupeFam = new QButtonGroup(gEntrevous);
    // The button id is the value of the Famille enum, so idClicked passes the family straight to
    // choisirFamille.
    groupeFam->addButton(RBBeton, int(Famille::Beton));
    groupeFam->addButton(RBPolyst, int(Famille::Polystyrene));
    groupeFam->addButton(RBAutre, int(Famille::Autre));
    DBCBEntrevous = nouvelleListe(QStringLiteral("DBCBEntrevous"), gEntrevous);
    DBEPrixEnt = editNombre(QStringLiteral("DBEPrixEnt"), gEntrevous, true);
    DBERemiseEnt = editNombre(QStringLiteral("DBERemiseEnt"), gEntrevous);
    // The three families side by side, not spread over the columns below.
    auto *familles = new QHBoxLayout;
    for (QRadioButton *rb : {RBBeton, RBPolyst, RBAutre})
        familles->addWidget(rb);
    familles->addStretch();
    ge->addLayout(familles, 0, 0, 1, 4);
    ge->addWidget(new QLabel(QStringLiteral("Entrevous"), gEntrevous), 1, 0);
    ge->addWidget(DBCBEntrevous, 1, 1, 1, 2);
    ge->addWidget(new QLabel(QStringLiteral("Prix à l'unité"), gEntrevous), 2, 0);
    ge->addWidget(avecUnite(DBEPrixEnt, QStringLiteral("€"), gEntrevous), 2, 1);
    ge->addWidget(new QLabel(QStringLiteral("Remise"), gEntrevous), 2, 2);
    ge->addWidget(avecUnite(DBERemiseEnt, QStringLiteral("%"), gEntrevous), 2, 3);

    g->addWidget(gPoutrelle, 1, 0, 1, 3);
    g->addWidget(gEntrevous, 1, 3, 1, 3);
    g->setColumnStretch(5, 1);
    v->addLayout(g);

    DBGPoutrelle = grille(QStringLiteral("DBGPoutrelle"), page);
    m_modeleTravees = new ModeleLignesDevis(
        TitresTravees(),
        [this] { return int(m_etude.travees().size()) + (m_etude.etatTravees() == EtatTable::Insertion ? 1 : 0); },
        [this](int r, int c) -> QVariant {
            const int role = (c & 0x100) ? Qt::DisplayRole : Qt::TextAlignmentRole;
            // The row being typed shows the study's working copy, not the stored span. For a row
            // past the end, value() returns an empty span instead of failing.
            const bool enCours = (m_etude.etatTravees() == EtatTable::Insertion && r == m_etude.travees().size())
                || (m_etude.etatTravees() == EtatTable::Edition && r == m_etude.indiceTravee());
            return CelluleTravee(enCours ? m_etude.travee() : m_etude.travees().value(r), c & 0xff, role);
        },
        this);
    DBGPoutrelle->setModel(m_modeleTravees);
    v->addWidget(DBGPoutrelle, 1);

    connect(BNewTravee, &QPushButton::clicked, this, [this] {
        // The focus goes to the span name only when a new span was really started. A refusal,
        // either of the typing in progress or by the study, leaves the focus where it was.
        if (saisiesAcceptees() && m_etude.nouvelleTravee()) {
            apresAction();
            DBETravee->setFocus();
        }
    });
    connect(BValiderPoutrelle, &QPushButton::clicked, this, [this] {
        if (saisiesAcceptees())
            m_etude.EnregistrerEnAttente(TableDevis::Travees);
        apresAction();
    });
    connect(BSupprimerPoutrelle, &QPushButton::clicked, this, [this] {
        // Deleting cannot be undone: the question defaults to No.
        if (saisiesAcceptees()
            && DemanderOuiNon(QStringLiteral("Supprimer l'enregistrement ?"), BoutonNon) == BoutonOui)
            m_etude.supprimerTravee();
        apresAction();
    });
    connect(SBCalculGraphique, &QPushButton::clicked, this, [this] { SBCalculGraphiqueClick(); });
    connect(BPlanPose, &QPushButton::clicked, this, [this] { BPlanPoseClick(); });
    connect(DBETravee, &QLineEdit::textEdited, this, [this](const QString &t) {
        m_etude.saisirNomTravee(t);
        apresAction();
    });
    connect(DBCBPoutrelle, &QComboBox::activated, this, [this](int i) {
        m_etude.choisirPoutrelle(DBCBPoutrelle->itemText(i));
        apresAction();
    });
    connect(DBCBEntrevous, &QComboBox::activated, this, [this](int i) {
        m_etude.choisirEntrevous(DBCBEntrevous->itemText(i));
        apresAction();
    });
    connect(RBSimple, &QRadioButton::clicked, this, [this] {
        m_etude.choisirJumelee(false);
        apresAction();
    });
    connect(RBJumelee, &QRadioButton::clicked, this, [this] {
        m_etude.choisirJumelee(true);
        apresAction();
    });
    connect(groupeFam, &QButtonGroup::idClicked, this, [this](int id) {
        m_etude.choisirFamille(Famille(id));
        remplirListeEntrevous();
        apresAction();
    });
    // When the typing is refused, the redisplay puts the selection back on the current row, so the
    // grid does not point at a row that was never reached.
    connect(DBGPoutrelle, &QTableView::clicked, this, [this](const QModelIndex &i) {
        if (!saisiesAcceptees()) {
            afficherTout();
            return;
        }
        // A click on the row already being edited does nothing. While a new span is being typed,
        // any click moves, and that includes a click on the draft's own row.
        if (i.row() != m_etude.indiceTravee() || m_etude.etatTravees() == EtatTable::Insertion)
            m_etude.allerATravee(i.row());
        apresAction();
    });
    for (QLineEdit *e : {static_cast<QLineEdit *>(DBETravee), static_cast<QLineEdit *>(DBESurface),
                         static_cast<QLineEdit *>(DBERemisePout), static_cast<QLineEdit *>(DBERemiseEnt)})
        e->installEventFilter(this);
    return page;
}

QWidget *TFDevis::construireOngletLineaire(Lineaire g)
{
    const bool poutre = g == Lineaire::Poutre;
    // The controls are stored by the integer value of the kind of line. construire and
    // afficherLigne read them back through the same index.
    ControlesLineaire &c = m_lin[int(g)];
    auto *page = new QWidget(this);
    page->setObjectName(poutre ? QStringLiteral("TSPoutres") : QStringLiteral("TSPrelinteaux"));
    auto *v = new QVBoxLayout(page);
    auto *boutons = new QHBoxLayout;
    c.nouveau = bouton(poutre ? QStringLiteral("BNewPoutre") : QStringLiteral("BNewPrelinteau"),
                       poutre ? QStringLiteral("Nouvelle poutre") : QStringLiteral("Nouveau prélinteau"), page);
    c.valider = bouton(poutre ? QStringLiteral("BValiderPoutre") : QStringLiteral("BValiderPrelinteau"),
                       poutre ? QStringLiteral("Valider la poutre") : QStringLiteral("Valider le prélinteau"), page);
    c.supprimer
        = bouton(poutre ? QStringLiteral("BSupprimerPoutre") : QStringLiteral("BSupprimerPrelinteau"),
                 poutre ? QStringLiteral("Supprimer la poutre") : QStringLiteral("Supprimer le prélinteau"), page);
    boutons->addWidget(c.nouveau);
    boutons->addWidget(c.valider);
    boutons->addWidget(c.supprimer);
    boutons->addStretch();
    v->addLayout(boutons);

    // The object names end in "Poutre" or "Prelinteaux".
    const QString suffixe = poutre ? QStringLiteral("Poutre") : QStringLiteral("Prelinteaux");
    auto *grp = new QGroupBox(page);
    auto *gl = new QGridLayout(grp);
    c.longueur = editNombre(QStringLiteral("DBELongueur") + suffixe, grp);
    c.nombre = editNombre(QStringLiteral("DBENb") + suffixe, grp);
    c.type = nouvelleListe(QStringLiteral("DBCB") + suffixe, grp);
    c.prix = editNombre(QStringLiteral("DBEPu") + suffixe, grp, true);
    c.remise = editNombre(QStringLiteral("DBERemise") + suffixe, grp);
    gl->addWidget(new QLabel(QStringLiteral("Longueur"), grp), 0, 0);
    gl->addWidget(avecUnite(c.longueur, QStringLiteral("m"), grp), 0, 1);
    gl->addWidget(new QLabel(QStringLiteral("Nombre"), grp), 0, 2);
    gl->addWidget(c.nombre, 0, 3);
    gl->addWidget(new QLabel(poutre ? QStringLiteral("Poutre") : QStringLiteral("Prelinteau"), grp), 0, 4);
    gl->addWidget(c.type, 0, 5);
    gl->addWidget(new QLabel(QStringLiteral("Prix à l'unité"), grp), 1, 0);
    gl->addWidget(avecUnite(c.prix, QStringLiteral("€"), grp), 1, 1);
    gl->addWidget(new QLabel(QStringLiteral("Remise"), grp), 1, 2);
    gl->addWidget(avecUnite(c.remise, QStringLiteral("%"), grp), 1, 3);
    gl->setColumnStretch(6, 1);
    v->addWidget(grp);

    c.grille = grille(poutre ? QStringLiteral("DBGPoutre") : QStringLiteral("DBGPrelinteaux"), page);
    // This works like the span grid: the row count includes the draft while inserting, and the row
    // being typed shows the study's working copy of that kind of line.
    c.modele = new ModeleLignesDevis(
        TitresLineaires(g),
        [this, g] { return int(m_etude.lignes(g).size()) + (m_etude.etatLignes(g) == EtatTable::Insertion ? 1 : 0); },
        [this, g](int r, int col) -> QVariant {
            const int role = (col & 0x100) ? Qt::DisplayRole : Qt::TextAlignmentRole;
            const bool enCours = (m_etude.etatLignes(g) == EtatTable::Insertion && r == m_etude.lignes(g).size())
                || (m_etude.etatLignes(g) == EtatTable::Edition && r == m_etude.indiceLigne(g));
            return CelluleLineaire(enCours ? m_etude.ligne(g) : m_etude.lignes(g).value(r), col & 0xff, role);
        },
        this);
    c.grille->setModel(c.modele);
    v->addWidget(c.grille, 1);

    // The new line takes the focus on its length, the first field to type.
    connect(c.nouveau, &QPushButton::clicked, this, [this, g] {
        if (saisiesAcceptees() && m_etude.nouvelleLigne(g)) {
            apresAction();
            m_lin[int(g)].longueur->setFocus();
        }
    });
    connect(c.valider, &QPushButton::clicked, this, [this, g] {
        if (saisiesAcceptees())
            m_etude.enregistrerLigne(g);
        apresAction();
    });
    connect(c.supprimer, &QPushButton::clicked, this, [this, g] {
        if (saisiesAcceptees()
            && DemanderOuiNon(QStringLiteral("Supprimer l'enregistrement ?"), BoutonNon) == BoutonOui)
            m_etude.supprimerLigne(g);
        apresAction();
    });
    for (EditNumerique *e : {c.longueur, c.nombre, c.remise})
        e->installEventFilter(this);
    c.nombre->definirFiltre(true);
    connect(c.type, &QComboBox::activated, this, [this, g](int i) {
        m_etude.choisirType(g, m_lin[int(g)].type->itemText(i));
        apresAction();
    });
    connect(c.grille, &QTableView::clicked, this, [this, g](const QModelIndex &i) {
        if (!saisiesAcceptees()) {
            afficherTout();
            return;
        }
        // The same rule as for spans applies. A click on the line already being edited is ignored
        // unless a new line is being typed.
        if (i.row() != m_etude.indiceLigne(g) || m_etude.etatLignes(g) == EtatTable::Insertion)
            m_etude.allerALigne(g, i.row());
        apresAction();
    });
    return page;
}

QWidget *TFDevis::construireOngletTransport()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TSTransport"));
    auto *v = new QVBoxLayout(page);
    auto *haut = new QHBoxLayout;

    auto *gauche = new QGroupBox(page);
    auto *f = new QFormLayout(gauche);
    // The actual tonnage and the transport price are only displayed. They are disabled as well as
    // read-only, so they cannot even take the focus.
    DBETonnage = editNombre(QStringLiteral("DBETonnage"), gauche, true);
    DBETonnage->setEnabled(false);
    EChoix = new QLineEdit(gauche);
    EChoix->setObjectName(QStringLiteral("EChoix"));
    EChoix->setReadOnly(true);
    EChoix->setEnabled(false);
    EChoix->setMaximumWidth(110);
    DBEPrixTransport = editNombre(QStringLiteral("DBEPrixTransport"), gauche, true);
    DBEPrixTransport->setEnabled(false);
    f->addRow(QStringLiteral("Tonnage réel"), avecUnite(DBETonnage, QStringLiteral("T"), gauche));
    f->addRow(QStringLiteral("Choix"), EChoix);
    f->addRow(QStringLiteral("Prix du transport"), avecUnite(DBEPrixTransport, QStringLiteral("€"), gauche));
    haut->addWidget(gauche);

    auto *droite = new QGroupBox(page);
    auto *g = new QGridLayout(droite);
    auto *mode = new QGroupBox(droite);
    mode->setObjectName(QStringLiteral("DBRGTransport"));
    auto *hm = new QHBoxLayout(mode);
    DBRGTransport = new QButtonGroup(mode);
    const QStringList libelles = LibellesModeTransport();
    const QStringList noms = {QStringLiteral("RBAucun"), QStringLiteral("RBForfaitaire"), QStringLiteral("RBTonne")};
    // The radio button with id i stands for transport mode i. afficherTransport checks the button
    // whose id equals the stored TranspForfait, and idClicked passes the same number to
    // choisirModeTransport.
    for (int i = 0; i < 3; ++i) {
        auto *rb = new QRadioButton(libelles[i], mode);
        rb->setObjectName(noms[i]);
        DBRGTransport->addButton(rb, i);
        hm->addWidget(rb);
    }
    g->addWidget(mode, 0, 0, 1, 4);
    LForfait = new QLabel(QStringLiteral("Forfait"), droite);
    LForfait->setObjectName(QStringLiteral("LForfait"));
    LZone = new QLabel(QStringLiteral("Zone"), droite);
    LZone->setObjectName(QStringLiteral("LZone"));
    LPrixTonne = new QLabel(QStringLiteral("Prix à la tonne"), droite);
    LPrixTonne->setObjectName(QStringLiteral("LPrixTonne"));
    DBCBForfait = nouvelleListe(QStringLiteral("DBCBForfait"), droite);
    DBCBZone = nouvelleListe(QStringLiteral("DBCBZone"), droite);
    DBEPrixTonne = editNombre(QStringLiteral("DBEPrixTonne"), droite);
    BTransp = bouton(QStringLiteral("BTransp"), QStringLiteral("Valider le transport"), droite);
    g->addWidget(LForfait, 1, 0);
    g->addWidget(DBCBForfait, 1, 1);
    g->addWidget(LZone, 1, 2);
    g->addWidget(DBCBZone, 1, 3);
    g->addWidget(LPrixTonne, 2, 0);
    g->addWidget(avecUnite(DBEPrixTonne, QStringLiteral("€"), droite), 2, 1);
    g->addWidget(BTransp, 2, 3);
    haut->addWidget(droite, 1);
    v->addLayout(haut);

    auto *attention = new QLabel(
        QStringLiteral("ATTENTION : Tenir compte du volume des hourdis polystyrène dans le choix du transport"), page);
    attention->setObjectName(QStringLiteral("LAttentionTransport"));
    attention->setAlignment(Qt::AlignCenter);
    attention->setStyleSheet(
        QStringLiteral("QLabel { background: #c00000; color: yellow; font-weight: bold; padding: 4px; }"));
    v->addWidget(attention);

    DBGTransport = grille(QStringLiteral("DBGTransport"), page);
    m_modeleTransport = new QSqlQueryModel(this);
    DBGTransport->setModel(m_modeleTransport);
    v->addWidget(DBGTransport, 1);

    connect(DBRGTransport, &QButtonGroup::idClicked, this, [this](int id) {
        // A mode, a flat rate or a zone is applied only when no typing is refused. In every case
        // the redisplay that follows shows the study's actual choice again.
        if (saisiesAcceptees())
            m_etude.choisirModeTransport(id);
        apresAction();
    });
    connect(DBCBForfait, &QComboBox::activated, this, [this](int i) {
        if (saisiesAcceptees())
            m_etude.choisirForfait(DBCBForfait->itemText(i));
        apresAction();
    });
    connect(DBCBZone, &QComboBox::activated, this, [this](int i) {
        if (saisiesAcceptees())
            m_etude.choisirZone(DBCBZone->itemText(i));
        apresAction();
    });
    DBEPrixTonne->installEventFilter(this);
    // "Valider le transport" saves the header record, which is where the transport fields are
    // stored.
    connect(BTransp, &QPushButton::clicked, this, [this] {
        if (saisiesAcceptees())
            m_etude.EnregistrerEnAttente(TableDevis::Entete);
        apresAction();
    });
    return page;
}

QWidget *TFDevis::construireOngletRecap()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TSRecapitulatif"));
    auto *v = new QVBoxLayout(page);
    auto bandeau = [page](const QString &texte) {
        auto *l = new QLabel(texte, page);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(
            QStringLiteral("QLabel { background: #1f4e79; color: white; font-weight: bold; padding: 3px; }"));
        return l;
    };
    v->addWidget(bandeau(QStringLiteral("RECAPITULATIF")));
    // The summary has four fixed rows (floor, stock beams, lintels, transport) and five columns.
    // Its height is set to the header plus four rows plus a small margin, so it never scrolls.
    TRecap = new QTableWidget(4, 5, page);
    TRecap->setObjectName(QStringLiteral("TRecap"));
    TRecap->setHorizontalHeaderLabels({QStringLiteral("Prix total HT (€)"), QStringLiteral("Qté/u"),
                                       QStringLiteral("Prix/u (€/u)"), QStringLiteral("Poids/u (daN/u)"),
                                       QStringLiteral("Poids total (daN)")});
    TRecap->setVerticalHeaderLabels({QStringLiteral("Plancher (m2) :"), QStringLiteral("Poutre de stock (ml) :"),
                                     QStringLiteral("Prélinteaux (ml) :"), QStringLiteral("Transport :")});
    TRecap->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TRecap->setSelectionMode(QAbstractItemView::NoSelection);
    TRecap->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    TRecap->setFixedHeight(TRecap->horizontalHeader()->sizeHint().height()
                           + 4 * TRecap->verticalHeader()->defaultSectionSize() + 4);
    v->addWidget(TRecap);
    v->addWidget(bandeau(QStringLiteral("TOTAL CHANTIER")));
    auto *f = new QFormLayout;
    auto total = [page](const QString &nom) {
        auto *e = new QLineEdit(page);
        e->setObjectName(nom);
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(160);
        return e;
    };
    DBETotalHT = total(QStringLiteral("DBETotalHT"));
    DBEMontantTPF = total(QStringLiteral("DBEMontantTPF"));
    DBEMontantTVA = total(QStringLiteral("DBEMontantTVA"));
    DBETotalTTC = total(QStringLiteral("DBETotalTTC"));
    // The object name differs from the member name (DBETonnageReel for DBETonnageRecap).
    DBETonnageRecap = total(QStringLiteral("DBETonnageReel"));
    LTotalHT = new QLabel(QStringLiteral("Total HT :"), page);
    LTPF = new QLabel(QStringLiteral("TPF : "), page);
    LTPF->setObjectName(QStringLiteral("LTPF"));
    LTVA = new QLabel(QStringLiteral("TVA : "), page);
    LTVA->setObjectName(QStringLiteral("LTVA"));
    LTTC = new QLabel(QStringLiteral("Total TTC :"), page);
    LTTC->setObjectName(QStringLiteral("LTTC"));
    LTonnage = new QLabel(QStringLiteral("Poids en tonne :"), page);
    f->addRow(LTotalHT, DBETotalHT);
    f->addRow(LTPF, DBEMontantTPF);
    f->addRow(LTVA, DBEMontantTVA);
    f->addRow(LTTC, DBETotalTTC);
    f->addRow(LTonnage, DBETonnageRecap);
    v->addLayout(f);
    v->addStretch();
    return page;
}

// ------------------------------------------------------------------ showing and closing

void TFDevis::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // A window brought back from the task bar is not shown anew: its quote and
    // the edit in progress stay as they are.
    if (e->spontaneous())
        return;
    // Screen placement is done on the first showing only. FormShow runs at every showing that is
    // not spontaneous.
    if (!m_dejaAffichee) {
        m_dejaAffichee = true;
        PlacerDansEcran(this, QSize(1180, 720));
        // Before the desktop frames the window, its position may be taken as
        // that of the inside: the title bar then lies above the screen, out
        // of reach. Once the frame is known (a desktop tells it a little after
        // the window shows, and may still apply the first position after a
        // move asked meanwhile), the window is placed again with it, for as
        // long as the desktop may take to settle.
        auto *attente = new QTimer(this);
        attente->setInterval(50);
        // Counted: 2 s once the frame is known, 30 s without a frame (no
        // desktop frames it); not while a message shown at the opening (a
        // line brought back) holds the window.
        auto cadreVu = std::make_shared<int>(0);
        auto sansCadre = std::make_shared<int>(0);
        connect(attente, &QTimer::timeout, this, [this, attente, cadreVu, sansCadre] {
            const QRect zone = ZoneEcran(this);
            const QRect cadre = frameGeometry();
            // The frame is known once the outer geometry differs from the inner one. Until then
            // both are equal and no correction is tried.
            const bool connu = cadre != geometry();
            // Each tick lasts 50 ms, so 40 ticks make 2 s and 600 ticks make 30 s. While a modal
            // box is open, the counters are not even incremented, because of the && short-circuit.
            // The correction goes on during that time and the timer only stops once the box has
            // closed.
            if (!QApplication::activeModalWidget() && (connu ? ++*cadreVu >= 40 : ++*sansCadre >= 600)) {
                attente->stop();
                attente->deleteLater();
            }
            // The frame itself is placed, centred in the area.
            if (connu && !zone.isEmpty() && !zone.contains(cadre) && windowHandle())
                windowHandle()->setFramePosition(
                    QPoint(zone.left() + std::max(0, (zone.width() - cadre.width()) / 2),
                           zone.top() + std::max(0, (zone.height() - cadre.height()) / 2)));
        });
        attente->start();
    }
    FormShow();
}

void TFDevis::FormShow()
{
    // The catalogue is connected before the study opens, because the study and every list read
    // from it.
    Catalogue::ConnecterCatalogue();
    m_maj = true;
    PageControl->setCurrentIndex(0);
    m_maj = false;
    // The study opens after the search page is selected. Any line it brings back is then shown by
    // afficherTout through montrerLigneRetablie.
    m_etude.ouvrir();
    // The blocker keeps this default check from reaching choisirFamille. The block list is then
    // filled for that family.
    const QSignalBlocker b(RBBeton);
    RBBeton->setChecked(true);
    remplirListe(DBCBPoutrelle, m_etude.listePoutrelles());
    remplirListeEntrevous();
    LTPF->setText(QStringLiteral("TPF : ") + FormatFloat(MasqueCourt, m_etude.contexte().TPF) + QStringLiteral(" % "));
    LTVA->setText(QStringLiteral("TVA : ") + FormatFloat(MasqueCourt, m_etude.contexte().TVA) + QStringLiteral(" % "));
    setWindowTitle(TitreFenetreDevis() + TexteVersion(QStringLiteral("  Version ")));
    for (QLineEdit *f : m_filtres)
        f->clear();
    appliquerFiltre();
    // Through the catalogue layer, which names the table and its fields as the
    // catalogue stores them (a server keeps their capitals); in table order.
    QSqlQuery transport;
    QString err;
    if (Catalogue::preparer(
            transport,
            QStringLiteral("SELECT Tonnage, Designation, Prix_Zone1, Prix_Zone2, Prix_Zone3, Prix_Zone4, "
                           "Prix_Zone5, Commentaire FROM PTRANSP ORDER BY rowid"),
            &err)
        && Catalogue::executer(transport, &err)) {
        m_modeleTransport->setQuery(std::move(transport));
        const QStringList titres
            = {QStringLiteral("Tonnage (t)"), QStringLiteral("Désignation"), QStringLiteral("Zone 1 (€)"),
               QStringLiteral("Zone 2 (€)"),  QStringLiteral("Zone 3 (€)"),  QStringLiteral("Zone 4 (€)"),
               QStringLiteral("Zone 5 (€)"),  QStringLiteral("Commentaire")};
        for (int c = 0; c < titres.size(); ++c)
            m_modeleTransport->setHeaderData(c, Qt::Horizontal, titres[c]);
    } else
        m_modeleTransport->clear();
    afficherTout();
}

bool TFDevis::confirmerFermeture()
{
    bool enCours = false;
    // The study's state is asked about only while a quote is loaded. Without one, there is nothing
    // to confirm.
    for (TableDevis t : {TableDevis::Travees, TableDevis::Poutres, TableDevis::Prelinteaux, TableDevis::Entete})
        enCours = enCours || enEdition(etatDe(t));
    if (!enCours || !m_etude.aUnDevis())
        return true;
    // What is being typed is neither saved nor lost without the dealer's word.
    switch (DemanderOuiNonAnnuler(
        QStringLiteral("Une saisie est en cours. Voulez-vous l'enregistrer avant de fermer la fenêtre ?"), BoutonOui)) {
    case BoutonOui:
        // Yes only checks the pending fields here. The records themselves are saved by the call to
        // fermer in closeEvent.
        return saisiesAcceptees();
    case BoutonNon:
        // No drops the lines, then the span, then the header, using the same cancel calls as
        // Escape. Dropping the span goes through abandonnerTravee, so an unsaved new span leaves
        // no calculator shapes behind. Every field's marks are cleared afterwards, so nothing is
        // reported later.
        for (Lineaire g : {Lineaire::Poutre, Lineaire::Prelinteau})
            if (enEdition(m_etude.etatLignes(g)))
                m_etude.annulerLigne(g);
        if (enEdition(m_etude.etatTravees()))
            abandonnerTravee();
        if (enEdition(m_etude.etatEntete()))
            m_etude.annulerEntete();
        for (const auto &[champ, table] : std::as_const(m_champsTable)) {
            champ->setModified(false);
            MarquerSaisieRefusee(champ, false);
        }
        return true;
    default:
        return false;
    }
}

void TFDevis::closeEvent(QCloseEvent *e)
{
    // Closing saves the pending edits, once the dealer said so.
    if (!confirmerFermeture()) {
        e->ignore();
        afficherTout();
        return;
    }
    // fermer is called only when a quote is loaded. Its refusal keeps the window open with the
    // current record on screen.
    if (m_etude.aUnDevis() && !m_etude.fermer()) {
        // A span that cannot be saved (joist or block missing) keeps the window open.
        e->ignore();
        afficherTout();
        return;
    }
    QMainWindow::closeEvent(e);
}

bool TFDevis::eventFilter(QObject *o, QEvent *e)
{
    // Keys typed anywhere in this window go to toucheFenetre first. A key it handles is consumed
    // and never reaches the widget.
    if (e->type() == QEvent::KeyPress && o->isWidgetType() && static_cast<QWidget *>(o)->window() == this) {
        if (toucheFenetre(static_cast<QKeyEvent *>(e)->key()))
            return true;
    }
    // A click into an edit of the line tabs, or into the price per tonne,
    // selects its whole text.
    if (e->type() == QEvent::FocusIn && static_cast<QFocusEvent *>(e)->reason() == Qt::MouseFocusReason) {
        auto *le = qobject_cast<QLineEdit *>(o);
        if (le && le->window() == this && !le->isReadOnly()) {
            for (const auto &[champ, table] : m_champsTable)
                if (champ == le && (table != TableDevis::Entete || le == DBEPrixTonne))
                    QTimer::singleShot(0, le, [le] { le->selectAll(); });
        }
    }
    // A click on the text of a drop-down list opens it, as on its arrow. It
    // opens when the button is released: opened at the press, the list
    // would take that release for a click outside it and close at once.
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick
        || e->type() == QEvent::MouseButtonRelease) {
        auto *le = qobject_cast<QLineEdit *>(o);
        if (le && le->window() == this && le->isReadOnly())
            if (auto *liste = qobject_cast<QComboBox *>(le->parentWidget()); liste && liste->isEnabled()) {
                if (e->type() == QEvent::MouseButtonPress)
                    liste->setFocus(Qt::MouseFocusReason);
                else if (e->type() == QEvent::MouseButtonRelease
                         && le->rect().contains(static_cast<QMouseEvent *>(e)->position().toPoint()))
                    liste->showPopup();
                // All three mouse events are consumed, so the read-only text never starts a text
                // selection of its own. A release outside the field, after a drag, opens nothing.
                return true;
            }
    }
    return QMainWindow::eventFilter(o, e);
}

bool TFDevis::toucheFenetre(int touche)
{
    switch (touche) {
    case Qt::Key_Insert: {
        // Insert does nothing outside the study page, or when the typing in progress is refused.
        // The key is consumed all the same.
        if (PageControl->currentIndex() != 1 || !saisiesAcceptees())
            return true;
        const int o = PCDevis->currentIndex();
        if (o == OngletPlancher) {
            // Insert saves the current record and starts a new one. If the save is refused, no new
            // record is started and the record stays on screen with the study's message.
            if (m_etude.EnregistrerEnAttente(TableDevis::Travees) && m_etude.nouvelleTravee())
                DBETravee->setFocus();
        } else if (o == OngletPoutres || o == OngletPrelinteaux) {
            const Lineaire g = o == OngletPoutres ? Lineaire::Poutre : Lineaire::Prelinteau;
            if (m_etude.enregistrerLigne(g) && m_etude.nouvelleLigne(g))
                m_lin[int(g)].longueur->setFocus();
        }
        apresAction();
        return true;
    }
    case Qt::Key_Escape: {
        // Escape drops the first record being edited (floor line, beam line,
        // lintel line, header) once the dealer confirms; with none, it closes
        // the window.
        static const struct {
            TableDevis table;
            const char *question;
        } ordre[] = {{TableDevis::Travees, "Abandonner la saisie de la travée en cours ?"},
                     {TableDevis::Poutres, "Abandonner la saisie de la poutre en cours ?"},
                     {TableDevis::Prelinteaux, "Abandonner la saisie du prélinteau en cours ?"},
                     {TableDevis::Entete, "Abandonner les modifications de l'étude en cours ?"}};
        // Only the first record that is being typed is handled, so each press of Escape drops at
        // most one record. Answering No keeps the typing and consumes the key.
        for (const auto &[table, question] : ordre) {
            if (!enEdition(etatDe(table)))
                continue;
            if (DemanderOuiNon(QString::fromUtf8(question), BoutonNon) != BoutonOui)
                return true;
            switch (table) {
            case TableDevis::Travees:
                abandonnerTravee();
                break;
            case TableDevis::Poutres:
                m_etude.annulerLigne(Lineaire::Poutre);
                break;
            case TableDevis::Prelinteaux:
                m_etude.annulerLigne(Lineaire::Prelinteau);
                break;
            case TableDevis::Entete:
                m_etude.annulerEntete();
                break;
            }
            // Only the fields of the dropped record lose their modified flag and red frame. The
            // redisplay then shows their stored values again.
            for (const auto &[champ, t] : std::as_const(m_champsTable))
                if (t == table) {
                    champ->setModified(false);
                    MarquerSaisieRefusee(champ, false);
                }
            afficherTout();
            return true;
        }
        // With no record being typed, Escape closes the window, and the close still goes through
        // closeEvent.
        close();
        return true;
    }
    case Qt::Key_F1:
        AfficherAide(FichierAideCourant(), 14);
        return true;
    case Qt::Key_F2:
        // F2 and F3 move to the quote above or below in the search grid, without switching pages.
        allerDevisVoisin(-1);
        return true;
    case Qt::Key_F3:
        allerDevisVoisin(1);
        return true;
    default:
        return false;
    }
}

// ------------------------------------------------------------------ search

void TFDevis::saisirFiltre(int indice, const QString &texte)
{
    // Typing in one filter empties the three others; site, place and
    // contractor are typed in upper case.
    for (int i = 0; i < 4; ++i) {
        // The other filters are emptied with their signals blocked, so they do not call this
        // function again. At most one filter is then non-empty when appliquerFiltre runs.
        if (i != indice) {
            const QSignalBlocker b(m_filtres[i]);
            m_filtres[i]->clear();
        }
    }
    // Filter 0 (the number) keeps its text as typed. The other filters are put in upper case at
    // the same cursor position, which matches the folded pattern built by motifRecherche.
    if (indice > 0 && texte != texte.toUpper()) {
        const int pos = m_filtres[indice]->cursorPosition();
        const QSignalBlocker b(m_filtres[indice]);
        m_filtres[indice]->setText(texte.toUpper());
        m_filtres[indice]->setCursorPosition(pos);
    } else if (m_filtres[indice]->text() != texte) {
        const QSignalBlocker b(m_filtres[indice]);
        m_filtres[indice]->setText(texte);
    }
    appliquerFiltre();
}

void TFDevis::appliquerFiltre()
{
    // Column i is filtered by filter i. Only the column names come from this fixed table. The
    // typed text is always bound as a parameter.
    static const char *const champs[4] = {"NumeroDevis", "Chantier", "Lieu", "Entreprise"};
    QString sql = QStringLiteral("SELECT NumeroDevis, Chantier, Lieu, Entreprise FROM Devis");
    QString valeur;
    for (int i = 0; i < 4; ++i) {
        const QString t = m_filtres[i]->text();
        if (!t.isEmpty()) {
            // Rows whose value begins with the text; site, place and
            // contractor whatever their accents and capitals.
            const QString colonne = QLatin1String(champs[i]);
            if (i == 0) {
                // The number is matched as a prefix by comparing the first characters, exactly as
                // typed. For example, "12" gives "substr(NumeroDevis, 1, 2) = ?" with "12" bound.
                sql += QStringLiteral(" WHERE substr(%1, 1, %2) = ?").arg(colonne).arg(t.size());
                valeur = t;
            } else {
                // The server matches with the "~" regular-expression operator and the embedded
                // catalogue uses GLOB. motifRecherche builds the matching kind of pattern for the
                // same text.
                sql += QStringLiteral(" WHERE %1 %2 ?")
                           .arg(colonne, Catalogue::serveur() ? QStringLiteral("~") : QStringLiteral("GLOB"));
                valeur = motifRecherche(t, Catalogue::serveur());
            }
            // Only the first non-empty filter is used, in the order number, site, place,
            // contractor.
            break;
        }
    }
    sql += QStringLiteral(" ORDER BY NumeroDevis");
    QSqlQuery q(Catalogue::base());
    QString err;
    // A query that cannot be prepared or run empties the grid. The search never keeps old rows
    // under a new filter.
    if (!Catalogue::preparer(q, sql, &err)) {
        m_modeleDevis->clear();
        return;
    }
    if (!valeur.isEmpty())
        q.addBindValue(valeur);
    if (!Catalogue::executer(q, &err)) {
        m_modeleDevis->clear();
        return;
    }
    m_modeleDevis->setQuery(std::move(q));
    m_modeleDevis->setHeaderData(0, Qt::Horizontal, QStringLiteral("Numero"));
    m_modeleDevis->setHeaderData(1, Qt::Horizontal, QStringLiteral("Chantier"));
    m_modeleDevis->setHeaderData(2, Qt::Horizontal, QStringLiteral("Lieu"));
    m_modeleDevis->setHeaderData(3, Qt::Horizontal, QStringLiteral("Entreprise"));
    DBGDevis->setColumnWidth(0, 100);
    DBGDevis->setColumnWidth(1, 300);
    DBGDevis->setColumnWidth(2, 250);
    // After each new query, the quote open on the study page is selected again if the filter still
    // lists it.
    selectionnerDevisCourant();
}

int TFDevis::nombreDevisAffiches()
{
    // The model loads its rows in batches, and rowCount only counts the rows fetched so far. All
    // rows are fetched here before counting.
    while (m_modeleDevis->canFetchMore())
        m_modeleDevis->fetchMore();
    return m_modeleDevis->rowCount();
}

QString TFDevis::numeroDevisAffiche(int ligne)
{
    return m_modeleDevis->data(m_modeleDevis->index(ligne, 0)).toString();
}

void TFDevis::selectionnerDevisCourant()
{
    if (!m_etude.aUnDevis())
        return;
    const QString numero = m_etude.entete().NumeroDevis;
    // The rows are scanned as they are fetched, one more batch at a time. The scan ends on the
    // match or when the model has no more rows.
    for (int r = 0;; ++r) {
        if (r >= m_modeleDevis->rowCount()) {
            if (!m_modeleDevis->canFetchMore())
                return;
            m_modeleDevis->fetchMore();
            if (r >= m_modeleDevis->rowCount())
                return;
        }
        if (numeroDevisAffiche(r) == numero) {
            DBGDevis->selectRow(r);
            return;
        }
    }
}

void TFDevis::ouvrirDevis(int ligneGrille)
{
    if (!saisiesAcceptees())
        return;
    const QString numero = numeroDevisAffiche(ligneGrille);
    // An empty number, for example from a row that does not exist, opens nothing.
    if (numero.isEmpty())
        return;
    m_etude.allerAuDevis(numero);
    PageControl->setCurrentIndex(1);
    afficherTout();
}

void TFDevis::allerDevisVoisin(int sens)
{
    if (!saisiesAcceptees())
        return;
    // With no row selected, both F2 and F3 go to the first row. Otherwise the target is the next
    // row up or down. For example, from row 4 F3 aims at row 5.
    const int r = DBGDevis->currentIndex().isValid() ? DBGDevis->currentIndex().row() : -1;
    int cible = r + sens;
    if (r < 0)
        cible = 0;
    // Only one more batch is fetched, which is enough to step one row past the rows loaded so far.
    if (cible >= m_modeleDevis->rowCount() && m_modeleDevis->canFetchMore())
        m_modeleDevis->fetchMore();
    if (cible < 0 || cible >= m_modeleDevis->rowCount())
        return;
    DBGDevis->selectRow(cible);
    m_etude.allerAuDevis(numeroDevisAffiche(cible));
    afficherTout();
}

// ------------------------------------------------------------------ commands

void TFDevis::SBAjoutClick()
{
    if (!saisiesAcceptees())
        return;
    PageControl->setCurrentIndex(1);
    // When a quote header is already being typed, Ajouter only brings it to the front and does not
    // start another one.
    if (!enEdition(m_etude.etatEntete()))
        m_etude.nouveauDevis();
    afficherTout();
    DBEChantier->setFocus();
}

void TFDevis::SBSupprimerClick()
{
    // Deletion asks with No as the default. The search list is then queried again, so the deleted
    // quote disappears from it.
    if (!saisiesAcceptees()
        || DemanderOuiNon(QStringLiteral("Voulez-vous réellement supprimer l'études ?"), BoutonNon) != BoutonOui)
        return;
    m_etude.supprimerDevis();
    appliquerFiltre();
    afficherTout();
}

void TFDevis::BDupliquerClick()
{
    // The quote is saved in full first, so that the copy holds what is on the screen. With no
    // quote loaded there is nothing to copy.
    if (!enregistrerTout() || !m_etude.aUnDevis()) {
        afficherTout();
        return;
    }
    if (m_etude.dupliquerDevis())
        appliquerFiltre();
    afficherTout();
}

static QString TexteActualisation(const Actualisation &a)
{
    auto montant = [](double v) { return FormatFloat(QStringLiteral("### ### ### ##0.00"), v).trimmed(); };
    // The text lists the quote number, one line per changed unit price, then the HT and TTC totals
    // before and after, and the question last.
    QStringList lignes{QStringLiteral("Prix du jour de l'étude %1 :").arg(a.apres.devis.entete.NumeroDevis)};
    for (const EcartPrix &e : a.ecarts)
        lignes << TexteEcartPrix(e);
    const EnteteDevis &avant = a.avant.devis.entete, &apres = a.apres.devis.entete;
    lignes << QStringLiteral("Total HT : %1 → %2").arg(montant(avant.TotalHT), montant(apres.TotalHT))
           << QStringLiteral("Total TTC : %1 → %2").arg(montant(avant.TotalTTC), montant(apres.TotalTTC)) << QString()
           << QStringLiteral("Enregistrer l'étude aux nouveaux prix ?");
    return lignes.join(QLatin1Char('\n'));
}

void TFDevis::BActualiserClick()
{
    if (!enregistrerTout() || !m_etude.aUnDevis()) {
        afficherTout();
        return;
    }
    Actualisation a;
    // prixDuJour fills a with both versions of the quote and the price differences. A false from
    // it stops here, and nothing is stored.
    if (!m_etude.prixDuJour(a)) {
        afficherTout();
        return;
    }
    if (a.ecarts.isEmpty()) {
        MessageInformation(QStringLiteral("Aucun prix unitaire n'a changé : l'étude est aux prix du jour."));
        afficherTout();
        return;
    }
    // The dealer sees the differences before anything is stored.
    Message m;
    m.type = TypeMessage::Confirmation;
    m.texte = TexteActualisation(a);
    m.boutons = BoutonOk | BoutonAnnuler;
    m.defaut = BoutonAnnuler;
    // OK stores the new prices. Annuler, which is the default, and the close box store nothing.
    if (AfficherMessage(m) == BoutonOk && m_etude.accepterPrixDuJour(a))
        appliquerFiltre();
    afficherTout();
}

void TFDevis::SBValiderClick()
{
    if (!saisiesAcceptees())
        return;
    // The header is saved and the search list is queried again, because site, place or contractor
    // may have changed.
    m_etude.EnregistrerEnAttente(TableDevis::Entete);
    appliquerFiltre();
    afficherTout();
}

void TFDevis::SBAnnulerClick()
{
    // When the header is being typed, it is dropped and its three text fields lose their modified
    // flag. The redisplay then puts the stored values back.
    if (enEdition(m_etude.etatEntete())) {
        m_etude.annulerEntete();
        for (QLineEdit *e : {DBEChantier, DBELieu, DBEEntreprise})
            e->setModified(false);
    }
    afficherTout();
}

void TFDevis::SBParamsClick()
{
    // The parameters window is modal. The lists of the current tab are refilled once it closes.
    m_parametres->exec();
    // New prices reach the choices made from now on.
    remplirListesOnglet(PCDevis->currentIndex());
}

void TFDevis::abandonnerTravee()
{
    // A new span dropped before its first save must leave no calculator
    // shapes behind: the next new span takes the same line number and would
    // find them, with their total, as its own.
    const bool neuve = m_etude.etatTravees() == EtatTable::Insertion;
    const QString numero = m_etude.entete().NumeroDevis;
    const int ligne = m_etude.travee().NumeroLigne;
    m_etude.annulerTravee();
    // Shapes are deleted only for a new span that already had a line number, in a quote with a
    // number.
    if (!neuve || ligne <= 0 || numero.isEmpty())
        return;
    for (const LigneTravee &t : m_etude.travees())
        if (t.NumeroLigne == ligne)
            return; // a stored span holds that number: the shapes are its own
    QString err;
    if (!SupprimerFormesTravee(numero, ligne, &err))
        MessageErreur(QStringLiteral("Les formes de la travée abandonnée n'ont pas pu être effacées : elles "
                                     "reviendraient dans le calcul graphique de la prochaine travée.\n")
                      + err);
}

void TFDevis::SBCalculGraphiqueClick()
{
    if (!saisiesAcceptees())
        return;
    const LigneTravee t = m_etude.travee();
    // The calculator needs a quote, plus either a selected span or a new span being typed.
    if (!m_etude.aUnDevis() || (m_etude.indiceTravee() < 0 && m_etude.etatTravees() != EtatTable::Insertion))
        return;
    double surface = 0;
    // A span that has no line number yet passes an empty line text to the calculator.
    const QString ligne = t.NumeroLigne ? QString::number(t.NumeroLigne) : QString();
    if (ouvreurCalcul()(this, m_etude.entete().NumeroDevis, ligne, m_etude.entete().Chantier, surface, t.NomTravee,
                        m_etude.entete().Entreprise, m_etude.entete().Lieu)) {
        // The surface field's own typing is dropped first, so that poser shows the total from the
        // calculator.
        DBESurface->setModified(false);
        MarquerSaisieRefusee(DBESurface, false);
        m_etude.saisirSurface(surface);
        m_etude.quitterChamp(TableDevis::Travees);
    }
    afficherTout();
}

void TFDevis::BPlanPoseClick()
{
    if (!saisiesAcceptees())
        return;
    if (!m_etude.aUnDevis() || (m_etude.indiceTravee() < 0 && m_etude.etatTravees() != EtatTable::Insertion))
        return;
    const LigneTravee t = m_etude.travee();
    // The outline: the span's own, else its calculator shape when it is one
    // rectangle or one L, else points to type.
    DocumentContour contour;
    bool connu = false;
    const QString stocke = m_etude.contourTravee();
    QString err;
    // An unreadable stored outline is reported, and the calculator shapes are then tried in its
    // place.
    if (!stocke.isEmpty()) {
        connu = LireTexteContour(stocke, contour, err);
        if (!connu)
            MessageErreur(QStringLiteral("Le contour enregistré de la travée ne peut pas être lu : %1").arg(err));
    }
    if (!connu && t.NumeroLigne > 0) {
        QList<FormeTravee> formes;
        // Only a span made of exactly one shape is used. A rectangle uses its first two dimensions
        // and an L uses all four.
        if (ChargerFormes(m_etude.entete().NumeroDevis, t.NumeroLigne, formes, &err) && formes.size() == 1) {
            const FormeTravee &f = formes.first();
            double L[4] = {0, 0, 0, 0};
            bool lu = true;
            for (int k = 0; k < 4; ++k)
                lu = LireNombre(f.L[k], L[k]) && lu;
            if (lu && f.Forme == NomForme(Forme::Rectangle)) {
                contour.contour = ContourRectangle(L[0], L[1]);
                connu = true;
            } else if (lu && f.Forme == NomForme(Forme::EnL)) {
                contour.contour = ContourEnL(L[0], L[1], L[2], L[3]);
                connu = true;
            }
        }
    }
    TFPlanPose dialogue(this);
    if (connu)
        dialogue.montrerContour(contour);
    dialogue.choisirProduits(t.TypePoutrelle, t.Jumelee != 0, FamillePlan(int(t.FamilleEntrevous)), t.TypeEntrevous);
    // The handler refers to the dialog on the stack. This only holds while montreurPlan runs the
    // dialog before returning.
    connect(&dialogue, &TFPlanPose::surfaceReportee, this, [this, &dialogue](double surface) {
        DBESurface->setModified(false);
        MarquerSaisieRefusee(DBESurface, false);
        // To the square millimetre, as the plan gives it.
        m_etude.reporterPlan(std::round(surface * 1e6) / 1e6, TexteContour(dialogue.contourPose()));
        m_etude.quitterChamp(TableDevis::Travees);
        afficherTout();
    });
    montreurPlan()(dialogue);
    afficherTout();
}

void TFDevis::SBPrintClick()
{
    imprimer(false);
}

void TFDevis::SBPrintNegClick()
{
    imprimer(true);
}

bool TFDevis::enregistrerTout()
{
    if (!saisiesAcceptees())
        return false;
    if (!m_etude.aUnDevis())
        return true;
    m_etude.CalculerTotaux();
    // The totals are computed before anything is saved. The saves run in the order header, spans,
    // stock beams, lintels, and the first refusal stops the rest.
    return m_etude.EnregistrerEnAttente(TableDevis::Entete) && m_etude.EnregistrerEnAttente(TableDevis::Travees)
        && m_etude.EnregistrerEnAttente(TableDevis::Poutres) && m_etude.EnregistrerEnAttente(TableDevis::Prelinteaux);
}

void TFDevis::imprimer(bool negociant)
{
    // The copies print the quote as stored: pending edits are saved first.
    if (!enregistrerTout()) {
        afficherTout();
        return;
    }
    // The screen is redrawn before the preview opens, so it shows the quote as saved.
    afficherTout();
    if (!m_etude.aUnDevis())
        return;
    ApercuEditionDevis(m_etude, negociant, this);
}

// ------------------------------------------------------------------ inner tabs

bool TFDevis::afficherOnglet(Onglet o)
{
    PageControl->setCurrentIndex(1);
    PCDevis->setCurrentIndex(o);
    // Returns true only when the tab was really reached. OngletChange puts the previous tab back
    // when the save fails.
    return PCDevis->currentIndex() == o;
}

void TFDevis::afficherOngletPrincipal(int i)
{
    PageControl->setCurrentIndex(i);
}

void TFDevis::OngletChange(int nouveau)
{
    // While m_maj is set, an index change comes from this window itself (display or this
    // function's own moves) and is ignored.
    if (m_maj)
        return;
    // Before another tab shows: the totals, then the pending saves; the tab
    // changes only when they succeed. They run with the tab being left on
    // the screen, so that a refusal is read beside the line or field it is
    // about, not over the next tab.
    m_maj = true;
    // The tab being left is put back on screen while the saves run. The flag keeps this move from
    // calling this function again.
    PCDevis->setCurrentIndex(m_ongletCourant);
    m_maj = false;
    if (!enregistrerTout()) {
        afficherTout();
        return;
    }
    m_maj = true;
    PCDevis->setCurrentIndex(nouveau);
    m_maj = false;
    m_ongletCourant = nouveau;
    m_etude.rafraichirRecapitulatifs();
    remplirListesOnglet(nouveau);
    afficherTout();
}

void TFDevis::remplirListesOnglet(int onglet)
{
    switch (onglet) {
    case OngletPlancher:
        remplirListe(DBCBPoutrelle, m_etude.listePoutrelles());
        // The block list is refilled here only for the concrete family. The other families get
        // their list when the family is chosen.
        if (m_etude.famille() == Famille::Beton)
            remplirListeEntrevous();
        break;
    case OngletPoutres:
        remplirListe(m_lin[0].type, m_etude.listeTypes(Lineaire::Poutre));
        break;
    case OngletPrelinteaux:
        remplirListe(m_lin[1].type, m_etude.listeTypes(Lineaire::Prelinteau));
        break;
    case OngletTransport:
        remplirListe(DBCBForfait, m_etude.listeForfaits());
        remplirListe(DBCBZone, m_etude.listeZones());
        break;
    default:
        break;
    }
}

void TFDevis::remplirListeEntrevous()
{
    remplirListe(DBCBEntrevous, m_etude.listeEntrevous());
}

// ------------------------------------------------------------------ display

// A line brought back from before an abnormal stop is shown on its tab, as
// an edit in progress, without the saves of a tab change.
void TFDevis::montrerLigneRetablie()
{
    TableDevis table;
    if (!m_etude.prendreLigneRetablie(table))
        return;
    // A restored span and every other table open on the floor tab, beams and lintels on their own
    // tabs. m_maj keeps OngletChange and its saves out of the way.
    const Onglet o = table == TableDevis::Poutres ? OngletPoutres
        : table == TableDevis::Prelinteaux        ? OngletPrelinteaux
                                                  : OngletPlancher;
    m_maj = true;
    PageControl->setCurrentIndex(1);
    PCDevis->setCurrentIndex(o);
    m_maj = false;
    m_ongletCourant = o;
    remplirListesOnglet(o);
}

void TFDevis::apresAction()
{
    afficherTout();
}

void TFDevis::afficherTout()
{
    montrerLigneRetablie();
    m_maj = true;
    // Fields whose record is no longer being typed lose their modified flag and red frame, so the
    // poser calls below can overwrite them with the stored values.
    for (const auto &[e, table] : m_champsTable) {
        const EtatTable etat = table == TableDevis::Entete ? m_etude.etatEntete()
            : table == TableDevis::Travees                 ? m_etude.etatTravees()
            : table == TableDevis::Poutres                 ? m_etude.etatLignes(Lineaire::Poutre)
                                                           : m_etude.etatLignes(Lineaire::Prelinteau);
        if (!enEdition(etat)) {
            e->setModified(false);
            MarquerSaisieRefusee(e, false);
        }
    }
    afficherEntete();
    afficherTravee();
    afficherLigne(Lineaire::Poutre);
    afficherLigne(Lineaire::Prelinteau);
    afficherTransport();
    afficherRecap();
    afficherBoutons();
    m_maj = false;
}

void TFDevis::afficherEntete()
{
    const EnteteDevis &e = m_etude.entete();
    // With no quote loaded, the header fields are empty and disabled.
    const bool devis = m_etude.aUnDevis();
    poser(DBENumero, devis ? e.NumeroDevis : QString());
    poser(DBEChantier, devis ? e.Chantier : QString());
    poser(DBELieu, devis ? e.Lieu : QString());
    poser(DBEEntreprise, devis ? e.Entreprise : QString());
    for (QLineEdit *l : {DBEChantier, DBELieu, DBEEntreprise})
        l->setEnabled(devis);
}

void TFDevis::afficherTravee()
{
    const LigneTravee t = m_etude.travee();
    // The span fields are filled and enabled only when a span is selected or being typed.
    const bool ligne = m_etude.indiceTravee() >= 0 || enEdition(m_etude.etatTravees());
    poser(DBETravee, ligne ? t.NomTravee : QString());
    // A new line shows nothing in what the user types, not a 0 to type after.
    const bool neuve = m_etude.etatTravees() == EtatTable::Insertion;
    // A new span whose surface is still 0 shows an empty field. A stored span with 0 shows its
    // value.
    poser(DBESurface, ligne && !(neuve && t.Surface == 0) ? nombre(MasqueSurface, t.Surface) : QString());
    poserListe(DBCBPoutrelle, ligne ? t.TypePoutrelle : QString());
    poser(DBEPrixPout, ligne ? nombre(MasqueMontant, t.PuPoutrelle) : QString());
    poser(DBERemisePout, ligne ? nombre(MasqueMontant, t.RemisePoutrelle) : QString());
    // The block list shows the study's entrevousAffiche text, whether a span is selected or not.
    poserListe(DBCBEntrevous, m_etude.entrevousAffiche());
    poser(DBEPrixEnt, ligne ? nombre(MasqueMontant, t.PuEntrevous) : QString());
    poser(DBERemiseEnt, ligne ? nombre(MasqueMontant, t.RemiseEntrevous) : QString());
    {
        const QSignalBlocker b1(RBSimple), b2(RBJumelee);
        (m_etude.contexte().n == 2 ? RBJumelee : RBSimple)->setChecked(true);
    }
    {
        QRadioButton *f = m_etude.famille() == Famille::Beton ? RBBeton
            : m_etude.famille() == Famille::Polystyrene       ? RBPolyst
                                                              : RBAutre;
        // The family radio is checked only when it differs from the study, and then the block list
        // is refilled for that family. The blocker keeps the check from reaching choisirFamille.
        if (!f->isChecked()) {
            const QSignalBlocker b(f);
            f->setChecked(true);
            remplirListeEntrevous();
            poserListe(DBCBEntrevous, m_etude.entrevousAffiche());
        }
    }
    m_modeleTravees->relire();
    // While inserting, the draft is the last row (the stored count). Otherwise the current index
    // is used, and -1 selects nothing.
    const int r
        = m_etude.etatTravees() == EtatTable::Insertion ? int(m_etude.travees().size()) : m_etude.indiceTravee();
    if (r >= 0)
        DBGPoutrelle->selectRow(r);
    for (QWidget *w :
         std::initializer_list<QWidget *>{DBETravee, DBESurface, DBCBPoutrelle, DBERemisePout, DBCBEntrevous,
                                          DBERemiseEnt, RBSimple, RBJumelee, SBCalculGraphique, BPlanPose})
        w->setEnabled(ligne);
}

void TFDevis::afficherLigne(Lineaire g)
{
    ControlesLineaire &c = m_lin[int(g)];
    const LigneLineaireDevis l = m_etude.ligne(g);
    const bool ligne = m_etude.indiceLigne(g) >= 0 || enEdition(m_etude.etatLignes(g));
    const bool neuve = m_etude.etatLignes(g) == EtatTable::Insertion;
    // As for spans, a new line shows empty length and count fields while they are 0.
    poser(c.longueur, ligne && !(neuve && l.Longueur == 0) ? nombre(MasqueCourt, l.Longueur) : QString());
    poser(c.nombre, ligne && !(neuve && l.Nombre == 0) ? QString::number(l.Nombre) : QString());
    poserListe(c.type, ligne ? l.Type : QString());
    poser(c.prix, ligne ? nombre(MasqueCourt, l.Pu) : QString());
    poser(c.remise, ligne ? nombre(MasqueMontant, l.Remise) : QString());
    for (QWidget *w : std::initializer_list<QWidget *>{c.longueur, c.nombre, c.type, c.remise})
        w->setEnabled(ligne);
    c.modele->relire();
    const int r
        = m_etude.etatLignes(g) == EtatTable::Insertion ? int(m_etude.lignes(g).size()) : m_etude.indiceLigne(g);
    if (r >= 0)
        c.grille->selectRow(r);
}

void TFDevis::afficherTransport()
{
    const EnteteDevis &e = m_etude.entete();
    poser(DBETonnage, nombre(MasqueMontant, e.TonnageReel));
    poser(DBEPrixTransport, nombre(MasqueMontant, e.TotalTransp));
    poser(DBEPrixTonne, nombre(MasqueMontant, e.PrixTonneTransp));
    const int mode = e.TranspForfait;
    // An out-of-range mode has no button, so the previous check stays as it was.
    if (QAbstractButton *b = DBRGTransport->button(mode)) {
        const QSignalBlocker bl(DBRGTransport);
        b->setChecked(true);
    }
    for (QAbstractButton *b : DBRGTransport->buttons())
        b->setEnabled(m_etude.aUnDevis());
    // The controls follow the mode shown.
    const bool forfait = mode == TransportForfait;
    const bool tonne = mode == TransportTonne;
    for (QWidget *w : std::initializer_list<QWidget *>{LForfait, LZone, DBCBForfait, DBCBZone, DBGTransport})
        w->setEnabled(forfait);
    LPrixTonne->setEnabled(tonne);
    DBEPrixTonne->setEnabled(tonne);
    const QStringList choix = ChoixModeTransport();
    // A mode outside the list of choices shows an empty text.
    EChoix->setText(mode >= 0 && mode < choix.size() ? choix[mode] : QString());
    // Outside the flat-rate mode, both lists show the "none" text instead of the stored flat rate
    // and zone.
    if (forfait) {
        poserListe(DBCBForfait, e.Forfait);
        poserListe(DBCBZone, e.Zone);
    } else {
        poserListe(DBCBForfait, TexteAucun());
        poserListe(DBCBZone, TexteAucun());
    }
    BTransp->setEnabled(m_etude.aUnDevis());
}

void TFDevis::afficherRecap()
{
    const IndiceRecap lignes[3] = {RecapPlanchers, RecapPoutres, RecapPrelinteaux};
    auto poserCellule = [this](int r, int c, const QString &t) {
        // Each cell's item is created on first use, right-aligned, and then reused.
        QTableWidgetItem *it = TRecap->item(r, c);
        if (!it) {
            it = new QTableWidgetItem;
            it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            TRecap->setItem(r, c, it);
        }
        it->setText(t);
    };
    for (int r = 0; r < 3; ++r) {
        const Recapitulatif &rc = m_etude.recapitulatif(lignes[r]);
        poserCellule(r, 0, nombre(MasqueMontant, rc.PRIXTOTAL));
        poserCellule(r, 1, nombre(MasqueMontant, rc.QTE));
        poserCellule(r, 2, nombre(MasqueMontant, rc.PRIXMOYEN));
        poserCellule(r, 3, nombre(MasqueMontant, rc.POIDSMOYEN));
        poserCellule(r, 4, nombre(MasqueMontant, rc.POIDSTOTAL));
    }
    const EnteteDevis &e = m_etude.entete();
    // The transport row only fills its total price column.
    poserCellule(3, 0, nombre(MasqueMontant, e.TotalTransp));
    DBETotalHT->setText(nombre(MasqueMontant, e.TotalHT));
    DBEMontantTPF->setText(nombre(MasqueMontant, e.MontantTPF));
    DBEMontantTVA->setText(nombre(MasqueMontant, e.MontantTVA));
    DBETotalTTC->setText(nombre(MasqueMontant, e.TotalTTC));
    DBETonnageRecap->setText(nombre(MasqueMontant, e.TonnageReel));
}

void TFDevis::afficherBoutons()
{
    const EtatTable ee = m_etude.etatEntete();
    const bool ouverte = ee != EtatTable::Fermee;
    const bool edite = enEdition(ee);
    // The header commands follow the header's state. Adding or deleting needs a header that is not
    // being typed, and deleting also needs a quote. Saving or dropping needs a header that is
    // being typed.
    for (QWidget *w : std::initializer_list<QWidget *>{SBAjout})
        w->setEnabled(ouverte && !edite);
    SBSupprimer->setEnabled(ouverte && !edite && m_etude.aUnDevis());
    SBValider->setEnabled(ouverte && edite);
    SBAnnuler->setEnabled(ouverte && edite);
    AAjouter->setEnabled(SBAjout->isEnabled());
    ASupprimer->setEnabled(SBSupprimer->isEnabled());
    AValider->setEnabled(SBValider->isEnabled());
    AAnnuler->setEnabled(SBAnnuler->isEnabled());

    // "Supprimer …" needs a line to delete.
    auto regle = [this](EtatTable e, bool ligne, QPushButton *nouveau, QPushButton *valider, QPushButton *supprimer) {
        // The line commands follow each table's state and require a loaded quote. "Nouvelle" is
        // allowed only when no line is being typed, and "Valider" only while one is.
        const bool ouv = e != EtatTable::Fermee && m_etude.aUnDevis();
        nouveau->setEnabled(ouv && !enEdition(e));
        supprimer->setEnabled(ouv && !enEdition(e) && ligne);
        valider->setEnabled(ouv && enEdition(e));
    };
    regle(m_etude.etatTravees(), m_etude.indiceTravee() >= 0, BNewTravee, BValiderPoutrelle, BSupprimerPoutrelle);
    for (Lineaire g : {Lineaire::Poutre, Lineaire::Prelinteau})
        regle(m_etude.etatLignes(g), m_etude.indiceLigne(g) >= 0, m_lin[int(g)].nouveau, m_lin[int(g)].valider,
              m_lin[int(g)].supprimer);
    // Printing and its Ctrl+P action need a loaded quote.
    const bool print = m_etude.aUnDevis();
    SBPrint->setEnabled(print);
    SBPrintNeg->setEnabled(print);
    AImprimer->setEnabled(print);
}

} // namespace tavo::chiffrage
