/*
 * Dialog that computes a span's surface from one or more simple shapes, on top of an EtudeSurface
 * that holds the state and the database writes. The static Calculer builds the dialog and runs it
 * modally; on acceptance it returns the total read back from its displayed text. Buttons, radio
 * group, grid and dimension fields call into m_etude, then afficher rebuilds grid, total, caption
 * and field texts from it. placerCotes sets the fields over DessinForme at the middle of the
 * arrows that flecheDe gives. m_maj mutes grid signals during a refresh, rejecting restores the
 * shapes found at opening, and an event filter limits the keys the fields accept.
 */
#include "F_CalculSurface.h"

#include "Formatage.h"
#include "Interface.h"
#include "Messages.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace tavo::chiffrage {

namespace {

// Size of the drawing area, in pixels.
constexpr int LargeurDessin = 400;
// Every coordinate in flecheDe, paintEvent and placerCotes is in pixels of this fixed area; the
// widest arrow reaches x 345 and the lowest y 232.
constexpr int HauteurDessin = 270;

// A dimension arrow from a to b, with a head at each end.
struct Fleche {
    QPointF a, b;
};

// The dimension arrows of a shape, L1 … L4 (none when the shape does not use it).
std::optional<Fleche> flecheDe(Forme f, int i)
{
    // The same four constants as in paintEvent; they must stay equal there so that arrows line up
    // with the drawn outline.
    const double g = 110, d = 320, h = 50, bas = 210;
    // Shapes use L1 and L2 (rectangle, parallelogram), L1 to L3 (trapeze), L2 and L3 (triangle),
    // L3 alone (circle, half-circle) or all four (L shape); a dimension with no arrow gets no
    // visible field.
    switch (f) {
    case Forme::Rectangle:
        if (i == 1)
            return Fleche{{g, 30}, {d, 30}};
        if (i == 2)
            return Fleche{{d + 25, h}, {d + 25, bas}};
        break;
    case Forme::Parallelogramme:
        if (i == 1)
            return Fleche{{g + 50, 30}, {d, 30}};
        if (i == 2)
            return Fleche{{d + 25, h}, {d + 25, bas}};
        break;
    case Forme::Trapeze:
        if (i == 1)
            return Fleche{{g + 60, 30}, {d - 60, 30}};
        if (i == 2)
            return Fleche{{d + 25, h}, {d + 25, bas}};
        if (i == 3)
            return Fleche{{g, bas + 22}, {d, bas + 22}};
        break;
    case Forme::Triangle:
        if (i == 2)
            return Fleche{{d + 25, h}, {d + 25, bas}};
        if (i == 3)
            return Fleche{{g, bas + 22}, {d, bas + 22}};
        break;
    case Forme::Cercle:
        // The circle has radius 80 around x 215, so 135 to 295 spans exactly its diameter.
        if (i == 3)
            return Fleche{{135, bas + 22}, {295, bas + 22}};
        break;
    case Forme::DemiCercle:
        // Just under the flat side that paintEvent draws at y 170.
        if (i == 3)
            return Fleche{{135, 185}, {295, 185}};
        break;
    case Forme::EnL:
        // L1 is the width of the upper arm (g to g + 90), L2 the height of the lower arm (150 to
        // bas), L3 the full width and L4 the full height, on the left.
        if (i == 1)
            return Fleche{{g, 30}, {g + 90, 30}};
        if (i == 2)
            return Fleche{{d + 25, 150}, {d + 25, bas}};
        if (i == 3)
            return Fleche{{g, bas + 22}, {d, bas + 22}};
        if (i == 4)
            return Fleche{{g - 45, h}, {g - 45, bas}};
        break;
    }
    return std::nullopt;
}

void dessinerFleche(QPainter &p, const Fleche &f)
{
    p.drawLine(f.a, f.b);
    // u is the unit vector along the arrow and n its perpendicular.
    const QPointF u = (f.b - f.a) / std::hypot(f.b.x() - f.a.x(), f.b.y() - f.a.y());
    const QPointF n(-u.y(), u.x());
    // s = 1 moves from a toward b and s = -1 from b toward a, so both heads point outward. For
    // (0,0) to (10,0) the head at a is (0,0), (9,4), (9,-4).
    for (const auto &[pt, s] : {std::pair{f.a, 1.0}, std::pair{f.b, -1.0}}) {
        QPolygonF pointe;
        pointe << pt << pt + s * 9 * u + 4 * n << pt + s * 9 * u - 4 * n;
        p.drawPolygon(pointe);
    }
}

} // namespace

// The state lives in the dynamic property that SaisieRefusee and accept read; the early return
// skips resetting an unchanged style sheet, and an empty style sheet removes the red frame.
void MarquerSaisieRefusee(QLineEdit *champ, bool refusee)
{
    if (SaisieRefusee(champ) == refusee)
        return;
    champ->setProperty("saisieRefusee", refusee);
    champ->setStyleSheet(refusee ? QStringLiteral("QLineEdit { border: 2px solid #c00000; background: #fff0f0; }")
                                 : QString());
}

bool SaisieRefusee(const QLineEdit *champ)
{
    // A property never set reads as false, so a new field counts as accepted.
    return champ->property("saisieRefusee").toBool();
}

// The drawing of the chosen shape with its dimension arrows.
class DessinForme : public QWidget {
public:
    explicit DessinForme(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("PDessin"));
        // Fixed so that the hard-coded coordinates stay valid; the dimension fields are children
        // of this widget and are placed in its coordinates.
        setFixedSize(LargeurDessin, HauteurDessin);
    }
    void definir(bool choisie, Forme f)
    {
        m_choisie = choisie;
        m_forme = f;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), Qt::white);
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        // Only the frame until a shape is chosen.
        if (!m_choisie)
            return;
        const double g = 110, d = 320, h = 50, bas = 210;
        p.setPen(QPen(QColor(0x1f, 0x4e, 0x79), 2));
        p.setBrush(QColor(0xd9, 0xe6, 0xf2));
        switch (m_forme) {
        case Forme::Rectangle:
            p.drawRect(QRectF(QPointF(g, h), QPointF(d, bas)));
            break;
        case Forme::Parallelogramme:
            p.drawPolygon(QPolygonF({QPointF(g + 50, h), QPointF(d, h), QPointF(d - 50, bas), QPointF(g, bas)}));
            break;
        case Forme::Trapeze:
            p.drawPolygon(QPolygonF({QPointF(g + 60, h), QPointF(d - 60, h), QPointF(d, bas), QPointF(g, bas)}));
            break;
        case Forme::Triangle:
            p.drawPolygon(QPolygonF({QPointF((g + d) / 2, h), QPointF(d, bas), QPointF(g, bas)}));
            break;
        case Forme::Cercle:
            p.drawEllipse(QPointF(215, 130), 80, 80);
            break;
        // Order matters: the white rectangle drawn after the circle hides everything below y 170
        // from x 125 to 305, and the diameter is then drawn again with the outline pen.
        case Forme::DemiCercle: {
            // The circle, its lower half masked in white.
            p.drawEllipse(QPointF(215, 170), 80, 80);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(125, 171, 180, 90));
            p.setPen(QPen(QColor(0x1f, 0x4e, 0x79), 2));
            p.drawLine(QPointF(135, 170), QPointF(295, 170));
            break;
        }
        case Forme::EnL:
            p.drawPolygon(QPolygonF({QPointF(g, h), QPointF(g + 90, h), QPointF(g + 90, 150), QPointF(d, 150),
                                     QPointF(d, bas), QPointF(g, bas)}));
            break;
        }
        // Arrows come last so they sit over the filled shape; the black brush fills the heads.
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::black);
        for (int i = 1; i <= 4; ++i)
            if (const auto f = flecheDe(m_forme, i))
                dessinerFleche(p, *f);
    }

private:
    bool m_choisie = false;
    Forme m_forme = Forme::Rectangle;
};

// surface is written only when the dialog is accepted; on Annuler it is left as it was and false
// is returned.
bool TFCalculSurface::Calculer(QWidget *parent, const QString &numDevis, const QString &numLigne,
                               const QString &chantier, double &surface, const QString &travee,
                               const QString &entreprise, const QString &lieu)
{
    TFCalculSurface f(parent, numDevis, numLigne, chantier, travee, entreprise, lieu);
    if (f.exec() != QDialog::Accepted)
        return false;
    surface = f.m_etude.surfaceRetournee();
    return true;
}

TFCalculSurface::TFCalculSurface(QWidget *parent, const QString &numDevis, const QString &numLigne,
                                 const QString &chantier, const QString &travee, const QString &entreprise,
                                 const QString &lieu)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FCalculSurface"));
    setWindowTitle(QStringLiteral("Calcul de la surface"));
    bool ok = false;
    // A blank line number gives 0; text that toInt cannot read gives 0 as well.
    const int ligne = numLigne.trimmed().isEmpty() ? 0 : numLigne.toInt(&ok);
    // Must run before afficher below, which reads the shapes from m_etude.
    m_etude.ouvrir(numDevis, ligne);

    auto *v = new QVBoxLayout(this);

    // Header: the quote and the span, Valider and Annuler.
    auto *entete = new QGroupBox(this);
    auto *he = new QGridLayout(entete);
    auto valeur = [entete](const QString &nom, const QString &texte) {
        auto *l = new QLabel(texte, entete);
        l->setObjectName(nom);
        l->setStyleSheet(QStringLiteral("QLabel { color: #007000; font-weight: bold; }"));
        return l;
    };
    he->addWidget(new QLabel(QStringLiteral("Chantier"), entete), 0, 0);
    he->addWidget(valeur(QStringLiteral("LChantier"), chantier), 0, 1);
    he->addWidget(new QLabel(QStringLiteral("Lieu"), entete), 0, 2);
    he->addWidget(valeur(QStringLiteral("LLieu"), lieu), 0, 3);
    he->addWidget(new QLabel(QStringLiteral("Entreprise"), entete), 1, 0);
    he->addWidget(valeur(QStringLiteral("LEntreprise"), entreprise), 1, 1);
    he->addWidget(new QLabel(QStringLiteral("Travée"), entete), 1, 2);
    he->addWidget(valeur(QStringLiteral("LTravee"), travee), 1, 3);
    auto *bValider = new QPushButton(QStringLiteral("Valider"), entete);
    bValider->setObjectName(QStringLiteral("BValider"));
    auto *bAnnuler = new QPushButton(QStringLiteral("Annuler"), entete);
    bAnnuler->setObjectName(QStringLiteral("BAnnuler"));
    // Not auto-default, so Enter does not press them; with NoFocus, keyboard focus stays in the
    // dimension fields.
    for (QPushButton *b : {bValider, bAnnuler}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    he->setColumnStretch(1, 1);
    he->setColumnStretch(3, 1);
    he->addWidget(bValider, 0, 4);
    he->addWidget(bAnnuler, 1, 4);
    v->addWidget(entete);
    // Both go through the accept and reject overrides below.
    connect(bValider, &QPushButton::clicked, this, &QDialog::accept);
    connect(bAnnuler, &QPushButton::clicked, this, &QDialog::reject);

    auto *consigne = new QLabel(QStringLiteral("Choisissez une forme et entrez les cotes en m"), this);
    consigne->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    v->addWidget(consigne);
    const QString debutNote = QStringLiteral(
        "(Si la travée est de forme complexe vous pouvez la décomposer en plusieurs formes simples, celles-ci seront cumulées dans le resultat ");
    auto *note = new QLabel(debutNote + QStringLiteral("\"Surface totale\"") + QStringLiteral(")"), this);
    note->setWordWrap(true);
    v->addWidget(note);

    auto *milieu = new QHBoxLayout;
    auto *formes = new QGroupBox(QStringLiteral("Formes"), this);
    formes->setObjectName(QStringLiteral("RGFormes"));
    auto *vf = new QVBoxLayout(formes);
    RGFormes = new QButtonGroup(formes);
    for (int i = 0; i < NombreFormes; ++i) {
        auto *rb = new QRadioButton(NomForme(Forme(i)), formes);
        rb->setObjectName(QStringLiteral("RBForme%1").arg(i));
        // Button ids equal Forme indices, so idClicked gives the shape and afficher can check
        // RGFormes->button(int(forme)).
        RGFormes->addButton(rb, i);
        vf->addWidget(rb);
    }
    vf->addStretch();
    connect(RGFormes, &QButtonGroup::idClicked, this, [this](int i) { choisirForme(i); });
    milieu->addWidget(formes);

    m_dessin = new DessinForme(this);
    for (int i = 0; i < 4; ++i) {
        // Placed by hand over the drawing in placerCotes and hidden until a shape shows them; the
        // event filter handles their keys.
        m_cotes[i] = new QLineEdit(QStringLiteral("0"), m_dessin);
        m_cotes[i]->setObjectName(QStringLiteral("EL%1").arg(i + 1));
        m_cotes[i]->setFixedWidth(56);
        m_cotes[i]->setAlignment(Qt::AlignCenter);
        m_cotes[i]->installEventFilter(this);
        m_cotes[i]->hide();
        m_legendesCotes[i] = new QLabel(QStringLiteral("L%1").arg(i + 1), m_dessin);
        m_legendesCotes[i]->hide();
        // textEdited fires only on user edits, not on setText, so the refresh in afficher does not
        // feed back into m_etude.
        connect(m_cotes[i], &QLineEdit::textEdited, this, [this, i](const QString &t) {
            m_etude.saisirCote(i + 1, t);
            // A text that cannot be a number shows at once; the message comes
            // with the calculation.
            double v = 0;
            // Blank text is not marked here; a blank field is refused only by the calculation.
            // "4,5,6" turns red at once.
            MarquerSaisieRefusee(m_cotes[i], !t.trimmed().isEmpty() && !LireNombre(t, v));
        });
    }
    milieu->addWidget(m_dessin);

    auto *commandes = new QVBoxLayout;
    auto *bCalculer = new QPushButton(QStringLiteral("&Calculer la surface"), this);
    bCalculer->setObjectName(QStringLiteral("BCalculer"));
    auto *bSupprimer = new QPushButton(QStringLiteral("&Supprimer la forme"), this);
    bSupprimer->setObjectName(QStringLiteral("BSupprimer"));
    auto *bNouvelle = new QPushButton(QStringLiteral("&Nouvelle forme"), this);
    bNouvelle->setObjectName(QStringLiteral("BNouvelle"));
    for (QPushButton *b : {bCalculer, bSupprimer, bNouvelle}) {
        b->setAutoDefault(false);
        commandes->addWidget(b);
    }
    connect(bCalculer, &QPushButton::clicked, this, [this] { BCalculerClick(); });
    connect(bSupprimer, &QPushButton::clicked, this, [this] { BSupprimerClick(); });
    connect(bNouvelle, &QPushButton::clicked, this, [this] { BNouvelleClick(); });
    LSurface = new QLabel(this);
    LSurface->setObjectName(QStringLiteral("LSurface"));
    LSurface->hide();
    ESurface = new QLineEdit(this);
    ESurface->setObjectName(QStringLiteral("ESurface"));
    ESurface->setReadOnly(true);
    ESurface->setAlignment(Qt::AlignRight);
    auto *hs = new QHBoxLayout;
    hs->addWidget(ESurface);
    hs->addWidget(new QLabel(QStringLiteral("m2"), this));
    commandes->addSpacing(10);
    commandes->addWidget(LSurface);
    commandes->addLayout(hs);
    DBGFormes = new QTableWidget(0, 3, this);
    DBGFormes->setObjectName(QStringLiteral("DBGFormes"));
    DBGFormes->setHorizontalHeaderLabels(
        {QStringLiteral("N°"), QStringLiteral("Forme"), QStringLiteral("Surface (m²)")});
    DBGFormes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGFormes->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGFormes->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGFormes->verticalHeader()->hide();
    DBGFormes->horizontalHeader()->setStretchLastSection(true);
    DBGFormes->setMinimumWidth(330);
    DBGFormes->setColumnWidth(0, 85);
    DBGFormes->setColumnWidth(1, 120);
    DBGFormes->verticalHeader()->setDefaultSectionSize(DBGFormes->fontMetrics().height() + 6);
    // Refreshing the grid changes the current cell, hence the m_maj guard; it also acts only while
    // the dialog is the active window.
    connect(DBGFormes, &QTableWidget::currentCellChanged, this, [this](int r) {
        if (!m_maj && isActiveWindow())
            allerAForme(r);
    });
    // Covers a click on the row that is already current, which does not change the current cell.
    connect(DBGFormes, &QTableWidget::cellClicked, this, [this](int r) {
        if (!m_maj)
            allerAForme(r);
    });
    commandes->addWidget(DBGFormes, 1);
    milieu->addLayout(commandes, 1);
    v->addLayout(milieu);

    auto *attention
        = new QLabel(QStringLiteral("Le logiciel tient compte d'un appui de 5 cm sur la périphérie de la pièce"), this);
    attention->setObjectName(QStringLiteral("LAppui"));
    attention->setAlignment(Qt::AlignCenter);
    attention->setStyleSheet(
        QStringLiteral("QLabel { background: #c00000; color: yellow; font-weight: bold; padding: 4px; }"));
    v->addWidget(attention);
    auto *ht = new QHBoxLayout;
    ht->addStretch();
    ht->addWidget(new QLabel(QStringLiteral("Surface totale : "), this));
    ETotal = new QLineEdit(this);
    ETotal->setObjectName(QStringLiteral("ETotal"));
    ETotal->setReadOnly(true);
    ETotal->setAlignment(Qt::AlignRight);
    ETotal->setMaximumWidth(120);
    ht->addWidget(ETotal);
    ht->addWidget(new QLabel(QStringLiteral("m2"), this));
    v->addLayout(ht);
    // First refresh once every widget exists.
    afficher();
    // A span computed before shows its current shape with its dimensions: the
    // next calculation changes that shape, as the grid says.
    if (!m_etude.formes().isEmpty())
        allerAForme(m_etude.indiceForme());
}

void TFCalculSurface::accept()
{
    // Only visible fields are checked; validating does not calculate, so the total returned is the
    // one already stored.
    for (int i = 1; i <= 4; ++i) {
        QLineEdit *e = m_cotes[i - 1];
        if (!e->isHidden() && SaisieRefusee(e)) {
            MessageErreur(e->text().trimmed().isEmpty() ? TexteCoteVide(i)
                                                        : TexteCoteIllisible(i, e->text().trimmed()));
            e->setFocus();
            e->selectAll();
            return;
        }
    }
    QDialog::accept();
}

void TFCalculSurface::reject()
{
    // Left without validation: the span keeps the shapes it had at the opening.
    m_etude.retablir();
    QDialog::reject();
}

void TFCalculSurface::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    PlacerDansEcran(this);
}

void TFCalculSurface::placerCotes()
{
    const bool choisie = m_etude.formeChoisie();
    const Forme f = m_etude.forme();
    m_dessin->definir(choisie, f);
    for (int i = 1; i <= 4; ++i) {
        QLineEdit *e = m_cotes[i - 1];
        QLabel *l = m_legendesCotes[i - 1];
        // No shape chosen: every field and caption is hidden.
        const auto fl = choisie ? flecheDe(f, i) : std::nullopt;
        if (!fl) {
            e->hide();
            l->hide();
            continue;
        }
        // The field at the middle of its arrow.
        const QPointF m = (fl->a + fl->b) / 2;
        const QSize s = e->sizeHint();
        // The 56-pixel field is centred on the arrow: for the rectangle's L1 from (110,30) to
        // (320,30) the middle is (215,30) and the field starts at x 187.
        e->setGeometry(int(m.x() - 28), int(m.y() - s.height() / 2.0), 56, s.height());
        e->show();
        // Captions are shown only for the L shape.
        if (f == Forme::EnL) {
            // The caption beside its field, clear of the arrow: above it on a
            // horizontal arrow, outside the shape on a vertical one.
            l->adjustSize();
            // Distinct x means a horizontal arrow; of the vertical ones, L2 is on the right of the
            // shape and L4 on its left, so each caption goes outward.
            if (fl->a.x() != fl->b.x())
                l->move(int(m.x() - l->width() / 2.0), e->y() - l->height() - 1);
            else if (i == 2)
                l->move(e->x() + e->width() + 2, int(m.y() - l->height() / 2.0));
            else
                l->move(e->x() - l->width() - 2, int(m.y() - l->height() / 2.0));
            l->show();
        } else {
            l->hide();
        }
    }
}

void TFCalculSurface::afficher()
{
    // Held for the whole refresh so that signals from setRowCount, setItem and selectRow do not
    // call allerAForme back.
    m_maj = true;
    const QList<FormeTravee> &formes = m_etude.formes();
    DBGFormes->setRowCount(int(formes.size()));
    for (int r = 0; r < formes.size(); ++r) {
        const QStringList t
            = {QString::number(formes[r].NumForme), formes[r].Forme, TexteCourt(formes[r].Surface, QLatin1Char('.'))};
        for (int c = 0; c < 3; ++c) {
            auto *it = new QTableWidgetItem(t[c]);
            if (c != 1)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            DBGFormes->setItem(r, c, it);
        }
    }
    // With no current shape, no row is selected.
    if (m_etude.indiceForme() >= 0)
        DBGFormes->selectRow(m_etude.indiceForme());
    ETotal->setText(m_etude.texteTotal());
    // With no shape chosen, the caption and the radio buttons are left as they are.
    if (m_etude.formeChoisie()) {
        LSurface->setText(LegendeSurface(m_etude.forme()));
        LSurface->show();
        if (QAbstractButton *b = RGFormes->button(int(m_etude.forme())))
            b->setChecked(true);
    }
    // setText only where the text differs, so a field that already shows its value keeps its
    // cursor and selection.
    for (int i = 1; i <= 4; ++i)
        if (m_cotes[i - 1]->text() != m_etude.cote(i))
            m_cotes[i - 1]->setText(m_etude.cote(i));
    placerCotes();
    m_maj = false;
}

void TFCalculSurface::choisirForme(int indice)
{
    // afficher shows "0" in every field because the study reset them; the red marks then go with
    // the old values.
    m_etude.choisirForme(Forme(indice));
    afficher();
    for (QLineEdit *e : m_cotes)
        MarquerSaisieRefusee(e, false);
    // The first field of the shape takes the focus, its text selected.
    for (QLineEdit *e : m_cotes)
        if (!e->isHidden()) {
            e->setFocus();
            e->selectAll();
            break;
        }
}

void TFCalculSurface::BCalculerClick()
{
    // The study takes the fields' current text even where textEdited did not fire.
    for (int i = 1; i <= 4; ++i)
        m_etude.saisirCote(i, m_cotes[i - 1]->text());
    const bool calculee = m_etude.calculerSurface();
    const QList<int> refusees = m_etude.cotesRefusees();
    // On failure ESurface keeps the last computed surface.
    if (calculee)
        ESurface->setText(TexteCourt(m_etude.surfaceForme(), QLatin1Char('.')));
    afficher();
    // Set after afficher: refused fields turn red and all others are cleared, including marks left
    // from typing; for an L shape with L3 and L4 refused both turn red and L3 gets the focus.
    for (int i = 1; i <= 4; ++i)
        MarquerSaisieRefusee(m_cotes[i - 1], refusees.contains(i));
    if (!refusees.isEmpty()) {
        QLineEdit *e = m_cotes[refusees.first() - 1];
        e->setFocus();
        e->selectAll();
    }
}

void TFCalculSurface::BSupprimerClick()
{
    m_etude.supprimerForme();
    afficher();
}

void TFCalculSurface::BNouvelleClick()
{
    // Nothing is redrawn: the grid only changes at the next calculation.
    m_etude.nouvelleForme();
}

void TFCalculSurface::allerAForme(int ligne)
{
    m_etude.allerAForme(ligne);
    afficher();
    // The fields now hold stored text, so earlier marks no longer apply.
    for (QLineEdit *e : m_cotes)
        MarquerSaisieRefusee(e, false);
}

bool TFCalculSurface::eventFilter(QObject *o, QEvent *e)
{
    // The filter is installed only on the four fields; other objects fall through to the base.
    if (e->type() == QEvent::KeyPress) {
        for (int i = 0; i < 4; ++i) {
            if (o != m_cotes[i])
                continue;
            auto *k = static_cast<QKeyEvent *>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                // Enter: the next visible field, L1, L2, L3, L4, L1…
                for (int j = 1; j <= 4; ++j) {
                    // (i + j) % 4 wraps round: from L4 (i = 3) j = 1 gives L1; hidden fields are
                    // skipped, and when only this field is visible, j = 4 lands back on it.
                    QLineEdit *suivant = m_cotes[(i + j) % 4];
                    if (!suivant->isHidden()) {
                        suivant->setFocus();
                        suivant->selectAll();
                        break;
                    }
                }
                // Enter is consumed so the dialog never receives it.
                return true;
            }
            const QString t = k->text();
            // Backspace and keys with no text, such as the arrows or Delete, keep their normal
            // role.
            if (k->key() == Qt::Key_Backspace || t.isEmpty())
                return false;
            const QChar c = t.at(0);
            // Non-printable text such as Tab or Escape passes; the minus sign and letters are
            // refused here, while text arriving without a key press is judged only by the
            // textEdited mark.
            if (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char(',') || !c.isPrint())
                return false; // digits, the decimal comma or point, and Tab or Escape keep their role
            return true;      // any other character is refused
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace tavo::chiffrage
