/*
 * Shows the floor plan dialog and its live preview. ApercuPlan keeps its own copy of a laid result
 * and paints it scaled to fit the widget. TFPlanPose builds a form with the products, an outline
 * table, the bearing side and an openings table. Every edit calls invalider, which blanks the
 * preview and the summary so a plan that no longer matches the controls is never shown.
 * SBPoserClick reads the controls into the study's input through lireControles, runs the
 * calculation, and shows the plan and summary only on success. Print, PDF, DXF and report each lay
 * the plan again first, so they work from the controls as they are now.
 */
#include "F_PlanPose.h"

#include "DxfPlan.h"
#include "R_PlanPose.h"

#include "Formatage.h"
#include "Messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace tavo::chiffrage {

// ------------------------------------------------------------------ preview

ApercuPlan::ApercuPlan(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(480, 400);
    // The widget fills its own background with the white palette, so an empty preview, where
    // paintEvent draws nothing, still shows a blank white area.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

void ApercuPlan::montrer(const ResultatPlan *r)
{
    // A null pointer marks the preview as empty; otherwise the result is stored by value in
    // m_resultat, so the caller's object need not outlive the widget.
    m_vide = r == nullptr;
    m_resultat = r ? *r : ResultatPlan();
    update();
}

void ApercuPlan::paintEvent(QPaintEvent *)
{
    // Returning early for an empty outline also keeps the front() calls below from reading an
    // empty container.
    if (m_vide || m_resultat.contour.empty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Bounding box of the outline, seeded from its first point, in the outline's own units (metres
    // in the dialog).
    double xmin = m_resultat.contour.front().x, xmax = xmin, ymin = m_resultat.contour.front().y, ymax = ymin;
    for (const PointPlan &q : m_resultat.contour) {
        xmin = std::min(xmin, q.x);
        xmax = std::max(xmax, q.x);
        ymin = std::min(ymin, q.y);
        ymax = std::max(ymax, q.y);
    }
    // At 96 logical dpi this gives 96 / 25.4 ≈ 3.78 pixels per millimetre, so the margins below
    // keep the same physical size on any screen.
    const double k = logicalDpiX() / 25.4; // pixels per mm
    // Leaves 12 mm on the left and right and 8 mm at the top and bottom around the drawing.
    const QRectF cadre = QRectF(rect()).adjusted(12 * k, 8 * k, -12 * k, -8 * k);
    // One scale for both axes, the smaller of the two fits, so the plan keeps its proportions. For
    // example, a 400 × 300 px frame and a 4 × 5.2 m outline give 100 and about 57.7 px/m, and 57.7
    // is kept. The 1e-6 floor avoids a division by zero when every point lies on one horizontal or
    // vertical line.
    const double u
        = std::min(cadre.width() / std::max(xmax - xmin, 1e-6), cadre.height() / std::max(ymax - ymin, 1e-6));
    DessinerPlan(p, cadre, m_resultat, u, k);
}

// ------------------------------------------------------------------- dialog

namespace {

// Editor put into each table cell: a frameless, right-aligned line edit. The table takes it over
// through setCellWidget.
QLineEdit *cellule(const QString &texte)
{
    auto *e = new QLineEdit(texte);
    e->setFrame(false);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

QString texteCoord(double v)
{
    return TexteCourt(v);
}

// A coordinate may be negative: the sign, then a number as the suite reads them.
bool lireCoord(const QString &texte, double &v)
{
    // Surrounding spaces are removed before the sign test. A leading minus is stripped so that
    // LireNombre only sees the magnitude; "-2" becomes "2", reads as 2 and is returned as -2.
    QString t = texte.trimmed();
    const bool negatif = t.startsWith(QLatin1Char('-'));
    if (negatif)
        t = t.mid(1);
    if (!LireNombre(t, v))
        return false;
    if (negatif)
        v = -v;
    return true;
}

} // namespace

// Delegates with an empty list, which gives the four blank rows of the other constructor.
TFPlanPose::TFPlanPose(QWidget *parent) : TFPlanPose(QList<QPointF>(), parent) {}

TFPlanPose::TFPlanPose(const QList<QPointF> &contour, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Plan de pose et d'étaiement"));
    construire();
    // With no outline given, four blank rows are offered for a quadrilateral; otherwise there is
    // one filled row per given point, in order.
    if (contour.isEmpty())
        for (int i = 0; i < 4; ++i)
            ajouterPoint(QPointF(), true);
    for (const QPointF &p : contour)
        ajouterPoint(p);
    // Puts the initial prompt in the summary label and leaves the preview empty.
    invalider();
}

void TFPlanPose::construire()
{
    auto *produits = new QGroupBox(QStringLiteral("Produits"));
    auto *gp = new QVBoxLayout(produits);
    CBPoutrelle = new QComboBox;
    CBPoutrelle->setObjectName(QStringLiteral("CBPoutrelle"));
    CBJumelee = new QCheckBox(QStringLiteral("Jumelée"));
    CBJumelee->setObjectName(QStringLiteral("CBJumelee"));
    auto *ligneP = new QHBoxLayout;
    ligneP->addWidget(new QLabel(QStringLiteral("Poutrelle")));
    ligneP->addWidget(CBPoutrelle, 1);
    ligneP->addWidget(CBJumelee);
    gp->addLayout(ligneP);
    RBBeton = new QRadioButton(QStringLiteral("Béton"));
    RBPolystyrene = new QRadioButton(QStringLiteral("Polystyrène"));
    RBAutre = new QRadioButton(QStringLiteral("Autre"));
    RBBeton->setChecked(true);
    // The group is owned by the dialog and makes the three family buttons mutually exclusive. Its
    // buttonClicked signal drives the refill of the block list below.
    auto *familles = new QButtonGroup(this);
    auto *ligneF = new QHBoxLayout;
    for (QRadioButton *b : {RBBeton, RBPolystyrene, RBAutre}) {
        familles->addButton(b);
        ligneF->addWidget(b);
    }
    gp->addLayout(ligneF);
    CBEntrevous = new QComboBox;
    CBEntrevous->setObjectName(QStringLiteral("CBEntrevous"));
    auto *ligneE = new QHBoxLayout;
    ligneE->addWidget(new QLabel(QStringLiteral("Entrevous")));
    ligneE->addWidget(CBEntrevous, 1);
    gp->addLayout(ligneE);
    CBAcoustique = new QCheckBox(QStringLiteral("Acoustique"));
    CBEtaye = new QCheckBox(QStringLiteral("Etayé"));
    CBEtaye->setChecked(true);
    auto *ligneC = new QHBoxLayout;
    ligneC->addWidget(CBAcoustique);
    ligneC->addWidget(CBEtaye);
    gp->addLayout(ligneC);

    auto *groupeContour = new QGroupBox(QStringLiteral("Contour (m) : le côté k va du point k au point k + 1"));
    auto *gc = new QVBoxLayout(groupeContour);
    TContour = new QTableWidget(0, 2);
    TContour->setObjectName(QStringLiteral("TContour"));
    TContour->setHorizontalHeaderLabels({QStringLiteral("x (m)"), QStringLiteral("y (m)")});
    TContour->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    gc->addWidget(TContour);
    auto *boutonsC = new QHBoxLayout;
    auto *ajouterP = new QPushButton(QStringLiteral("Ajouter un point"));
    auto *retirerP = new QPushButton(QStringLiteral("Retirer le point"));
    boutonsC->addWidget(ajouterP);
    boutonsC->addWidget(retirerP);
    gc->addLayout(boutonsC);
    EAppui = new QSpinBox;
    EAppui->setObjectName(QStringLiteral("EAppui"));
    // The side number is 1-based. Its range is fixed here and is not changed when outline rows are
    // added or removed.
    EAppui->setRange(1, PointsContourMaxi);
    auto *ligneA = new QHBoxLayout;
    ligneA->addWidget(new QLabel(QStringLiteral("Côté d'appui (les poutrelles lui sont perpendiculaires)")));
    ligneA->addWidget(EAppui);
    gc->addLayout(ligneA);

    auto *groupeTremies = new QGroupBox(QStringLiteral("Trémies (m)"));
    auto *gt = new QVBoxLayout(groupeTremies);
    TTremies = new QTableWidget(0, 4);
    TTremies->setObjectName(QStringLiteral("TTremies"));
    TTremies->setHorizontalHeaderLabels(
        {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("Largeur"), QStringLiteral("Longueur")});
    TTremies->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    gt->addWidget(TTremies);
    auto *boutonsT = new QHBoxLayout;
    auto *ajouterT = new QPushButton(QStringLiteral("Ajouter une trémie"));
    auto *retirerT = new QPushButton(QStringLiteral("Retirer la trémie"));
    boutonsT->addWidget(ajouterT);
    boutonsT->addWidget(retirerT);
    gt->addLayout(boutonsT);

    auto *gauche = new QVBoxLayout;
    gauche->addWidget(produits);
    gauche->addWidget(groupeContour, 3);
    gauche->addWidget(groupeTremies, 2);

    IApercu = new ApercuPlan;
    LResultat = new QLabel;
    LResultat->setObjectName(QStringLiteral("LResultat"));
    LResultat->setWordWrap(true);
    LResultat->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LResultat->setMinimumHeight(110);
    SBPoser = new QPushButton(QStringLiteral("Poser le plancher"));
    SBImprimer = new QPushButton(QStringLiteral("Imprimer"));
    SBPdf = new QPushButton(QStringLiteral("PDF…"));
    SBDxf = new QPushButton(QStringLiteral("DXF…"));
    SBReporter = new QPushButton(QStringLiteral("Reporter la surface"));
    auto *fermer = new QPushButton(QStringLiteral("Fermer"));
    auto *boutons = new QHBoxLayout;
    for (QPushButton *b : {SBPoser, SBImprimer, SBPdf, SBDxf, SBReporter, fermer}) {
        // Command buttons take no focus: a click does not leave the cell being typed.
        b->setFocusPolicy(Qt::NoFocus);
        // Without auto-default, pressing Enter in a cell does not fire one of these buttons.
        b->setAutoDefault(false);
        boutons->addWidget(b);
    }
    // The add and remove buttons of both tables follow the same focus and Enter rules as the
    // command buttons.
    for (QPushButton *b : {ajouterP, retirerP, ajouterT, retirerT}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
    }
    auto *droite = new QVBoxLayout;
    droite->addWidget(IApercu, 1);
    droite->addWidget(LResultat);
    droite->addLayout(boutons);

    auto *tout = new QHBoxLayout(this);
    tout->addLayout(gauche, 2);
    tout->addLayout(droite, 3);
    resize(1100, 680);

    QStringList types;
    QString err;
    // A failure to list the joists shows a message but the dialog still opens. An empty joist list
    // is then caught later by lireControles.
    if (!ListePoutrelles(types, &err))
        MessageErreur(err);
    CBPoutrelle->addItems(types);
    // The first fill uses the family checked above (concrete). It runs before the change signals
    // are connected, so it does not call invalider.
    remplirEntrevous();

    connect(ajouterP, &QPushButton::clicked, this, [this] {
        ajouterPoint(QPointF(), true);
        invalider();
    });
    connect(retirerP, &QPushButton::clicked, this, [this] {
        // Removes the selected row, or the last row when none is selected. On an empty table r is
        // -1 and nothing is removed.
        const int r = TContour->currentRow() >= 0 ? TContour->currentRow() : TContour->rowCount() - 1;
        if (r >= 0)
            TContour->removeRow(r);
        invalider();
    });
    connect(ajouterT, &QPushButton::clicked, this, [this] {
        ajouterTremie(QRectF(), true);
        invalider();
    });
    connect(retirerT, &QPushButton::clicked, this, [this] {
        const int r = TTremies->currentRow() >= 0 ? TTremies->currentRow() : TTremies->rowCount() - 1;
        if (r >= 0)
            TTremies->removeRow(r);
        invalider();
    });
    // A family change refills the block list, which depends on the family, before invalidating.
    connect(familles, &QButtonGroup::buttonClicked, this, [this] {
        remplirEntrevous();
        invalider();
    });
    for (QComboBox *c : {CBPoutrelle, CBEntrevous})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { invalider(); });
    for (QCheckBox *c : {CBJumelee, CBAcoustique, CBEtaye})
        connect(c, &QCheckBox::toggled, this, [this] { invalider(); });
    connect(EAppui, &QSpinBox::valueChanged, this, [this] { invalider(); });
    connect(SBPoser, &QPushButton::clicked, this, [this] { SBPoserClick(); });
    connect(SBImprimer, &QPushButton::clicked, this, &TFPlanPose::SBImprimerClick);
    connect(SBPdf, &QPushButton::clicked, this, &TFPlanPose::SBPdfClick);
    connect(SBDxf, &QPushButton::clicked, this, &TFPlanPose::SBDxfClick);
    connect(SBReporter, &QPushButton::clicked, this, &TFPlanPose::SBReporterClick);
    // Closing rejects the dialog, so surfaceReportee is not emitted.
    connect(fermer, &QPushButton::clicked, this, &QDialog::reject);
}

void TFPlanPose::remplirEntrevous()
{
    // The family follows the checked radio button, with concrete as the fallback.
    const FamillePlan f = RBPolystyrene->isChecked() ? FamillePlan::Polystyrene
        : RBAutre->isChecked()                       ? FamillePlan::Autre
                                                     : FamillePlan::Beton;
    QStringList d;
    QString err;
    if (!ListeEntrevous(f, d, &err))
        MessageErreur(err);
    // The list is replaced as a whole, so the block choice resets to the first entry of the new
    // list.
    CBEntrevous->clear();
    CBEntrevous->addItems(d);
}

void TFPlanPose::choisirProduits(const QString &poutrelle, bool jumelee, FamillePlan famille, const QString &entrevous)
{
    // A joist not in the list leaves the current choice unchanged.
    const int p = CBPoutrelle->findText(poutrelle);
    if (p >= 0)
        CBPoutrelle->setCurrentIndex(p);
    CBJumelee->setChecked(jumelee);
    (famille == FamillePlan::Polystyrene ? RBPolystyrene
         : famille == FamillePlan::Autre ? RBAutre
                                         : RBBeton)
        ->setChecked(true);
    // setChecked does not emit QButtonGroup::buttonClicked, so the block list for the new family
    // is refilled here explicitly, before the block is looked up in it.
    remplirEntrevous();
    // A block not in the refilled list leaves the first entry of that list selected.
    const int e = CBEntrevous->findText(entrevous);
    if (e >= 0)
        CBEntrevous->setCurrentIndex(e);
    invalider();
}

void TFPlanPose::ajouterPoint(const QPointF &p, bool vide)
{
    const int r = TContour->rowCount();
    TContour->insertRow(r);
    for (int c = 0; c < 2; ++c) {
        // Each cell gets an empty text when vide is set, or the formatted x or y value otherwise.
        QLineEdit *e = cellule(vide ? QString() : texteCoord(c == 0 ? p.x() : p.y()));
        // Object names are built from the row at creation: row index 2 gives "EPoint3x" and
        // "EPoint3y". They are not renumbered when earlier rows are removed.
        e->setObjectName(QStringLiteral("EPoint%1%2").arg(r + 1).arg(c == 0 ? QLatin1Char('x') : QLatin1Char('y')));
        // textEdited fires only on user typing, so filling the cells in code does not invalidate.
        connect(e, &QLineEdit::textEdited, this, [this] { invalider(); });
        TContour->setCellWidget(r, c, e);
    }
}

void TFPlanPose::ajouterTremie(const QRectF &t, bool vide)
{
    const int r = TTremies->rowCount();
    TTremies->insertRow(r);
    // Columns follow QRectF: x and y of the corner, then width (Largeur, along x) and height
    // (Longueur, along y).
    const double v[4] = {t.x(), t.y(), t.width(), t.height()};
    static const char *noms[4] = {"x", "y", "Largeur", "Longueur"};
    for (int c = 0; c < 4; ++c) {
        QLineEdit *e = cellule(vide ? QString() : texteCoord(v[c]));
        // For example, the first opening's width cell is named "ETremie1Largeur".
        e->setObjectName(QStringLiteral("ETremie%1%2").arg(r + 1).arg(QLatin1String(noms[c])));
        connect(e, &QLineEdit::textEdited, this, [this] { invalider(); });
        TTremies->setCellWidget(r, c, e);
    }
}

void TFPlanPose::invalider()
{
    // Only the display is cleared. m_etude is left as it is, so contourPose and surfaceAChiffrer
    // still answer from the last calculation.
    IApercu->montrer(nullptr);
    LResultat->setText(QStringLiteral("Saisissez le contour et les trémies, puis « Poser le plancher »."));
}

bool TFPlanPose::lireControles()
{
    SaisiePlan &s = m_etude.saisie();
    // The input is reset first because the contour and openings below are appended with <<.
    // Without the reset, each lay would add the previous rows again.
    s = SaisiePlan();
    s.poutrelle = CBPoutrelle->currentText();
    s.jumelee = CBJumelee->isChecked();
    s.famille = RBPolystyrene->isChecked() ? FamillePlan::Polystyrene
        : RBAutre->isChecked()             ? FamillePlan::Autre
                                           : FamillePlan::Beton;
    s.entrevous = CBEntrevous->currentText();
    s.acoustique = CBAcoustique->isChecked();
    s.etaye = CBEtaye->isChecked();
    s.appui = EAppui->value();
    // Products are checked before any cell is read, so this message comes first.
    if (s.poutrelle.isEmpty() || s.entrevous.isEmpty()) {
        MessageErreur(QStringLiteral("Choisissez la poutrelle et l'entrevous du plancher."));
        return false;
    }
    // Reads one cell. A missing editor counts as empty text. On failure it reports either an empty
    // cell or the text that is not a number, then puts the cursor in that cell with its text
    // selected, ready to retype.
    auto lire = [&](QTableWidget *t, int r, int c, const QString &quoi, double &v) {
        auto *e = qobject_cast<QLineEdit *>(t->cellWidget(r, c));
        const QString texte = e ? e->text() : QString();
        if (lireCoord(texte, v))
            return true;
        MessageErreur(texte.trimmed().isEmpty() ? QStringLiteral("%1 est vide.").arg(quoi)
                                                : QStringLiteral("%1 « %2 » n'est pas un nombre.").arg(quoi, texte));
        if (e) {
            t->setCurrentCell(r, c);
            e->setFocus();
            e->selectAll();
        }
        return false;
    };
    // Row k becomes point k + 1, in table order, which is the order the sides are numbered in.
    // Reading stops at the first bad cell, checking x before y.
    for (int r = 0; r < TContour->rowCount(); ++r) {
        double x = 0, y = 0;
        if (!lire(TContour, r, 0, QStringLiteral("Le x du point %1 du contour").arg(r + 1), x)
            || !lire(TContour, r, 1, QStringLiteral("Le y du point %1 du contour").arg(r + 1), y))
            return false;
        s.contour << QPointF(x, y);
    }
    static const char *noms[4] = {"Le x", "Le y", "La largeur", "La longueur"};
    for (int r = 0; r < TTremies->rowCount(); ++r) {
        double v[4];
        for (int c = 0; c < 4; ++c)
            if (!lire(TTremies, r, c, QStringLiteral("%1 de la trémie %2").arg(QString::fromUtf8(noms[c])).arg(r + 1),
                      v[c]))
                return false;
        // Width is taken along x and length along y, matching the column order.
        s.tremies << QRectF(v[0], v[1], v[2], v[3]);
    }
    return true;
}

bool TFPlanPose::SBPoserClick()
{
    if (!lireControles())
        return false;
    // On any outcome other than a laid plan the display is blanked, so an earlier plan is not left
    // showing.
    if (m_etude.calculer() != EtudePlan::Issue::Posee) {
        invalider();
        return false;
    }
    IApercu->montrer(&m_etude.resultat());
    // The summary lines of the study are shown one per line.
    LResultat->setText(m_etude.resume().join(QLatin1Char('\n')));
    return true;
}

void TFPlanPose::montrerContour(const DocumentContour &d)
{
    // Both tables are emptied before refilling, so stored rows replace what was typed. The
    // products are left untouched.
    TContour->setRowCount(0);
    for (const QPointF &p : d.contour)
        ajouterPoint(p);
    TTremies->setRowCount(0);
    for (const QRectF &r : d.tremies)
        ajouterTremie(r);
    // QSpinBox::setValue clamps the side number to the range 1 to PointsContourMaxi.
    EAppui->setValue(d.appui);
    CBAcoustique->setChecked(d.acoustique);
    CBEtaye->setChecked(d.etaye);
    invalider();
}

DocumentContour TFPlanPose::contourPose() const
{
    DocumentContour d;
    // An empty document is returned until the study reports a laid plan.
    if (!m_etude.posee())
        return d;
    const SaisiePlan &s = m_etude.saisie();
    // Values come from the input read at the last lay, not from the tables as they are now.
    d.contour = s.contour;
    d.appui = s.appui;
    d.tremies = s.tremies;
    d.acoustique = s.acoustique;
    d.etaye = s.etaye;
    return d;
}

double TFPlanPose::surfaceAChiffrer() const
{
    return m_etude.posee() ? m_etude.resultat().surfaceAChiffrer : 0.0;
}

void TFPlanPose::SBImprimerClick()
{
    // Each output lays the plan again first, so an unlaid or changed form produces nothing but its
    // message.
    if (!SBPoserClick())
        return;
    // The pages are stored in m_pages before being passed to OuvrirApercu.
    m_pages = PagesPlan(m_etude);
    OuvrirApercu(m_pages, QStringLiteral("Plan de pose et d'étaiement"), this);
}

void TFPlanPose::SBPdfClick()
{
    if (!SBPoserClick())
        return;
    const QString titre = QStringLiteral("Enregistrer le plan en PDF");
    const QString filtre = QStringLiteral("Documents PDF (*.pdf)");
    // An installed chooser answers instead of the save dialog. An empty name from either one
    // cancels without a message.
    const QString f
        = m_choixFichier ? m_choixFichier(titre, filtre) : QFileDialog::getSaveFileName(this, titre, QString(), filtre);
    if (f.isEmpty())
        return;
    QString err;
    if (!EcrirePdfPlan(m_etude, f, &err))
        MessageErreur(err);
}

void TFPlanPose::SBDxfClick()
{
    if (!SBPoserClick())
        return;
    const QString titre = QStringLiteral("Exporter le plan en DXF");
    const QString filtre = QStringLiteral("Dessins DXF (*.dxf)");
    // Same choice as for the PDF: the installed function if there is one, otherwise a save dialog;
    // an empty name cancels.
    const QString f
        = m_choixFichier ? m_choixFichier(titre, filtre) : QFileDialog::getSaveFileName(this, titre, QString(), filtre);
    if (f.isEmpty())
        return;
    QString err;
    if (!EcrireDxfPlan(m_etude, f, &err))
        MessageErreur(err);
}

void TFPlanPose::SBReporterClick()
{
    if (!SBPoserClick())
        return;
    // The surface is emitted before accept closes the dialog with an accepted result.
    emit surfaceReportee(surfaceAChiffrer());
    accept();
}

} // namespace tavo::chiffrage
