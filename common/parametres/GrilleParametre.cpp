/*
 * A row-oriented table view for the parameter tables, with a delegate that supplies its cell
 * editors. Moves to another row, whether by mouse, keys or Tab from a cell editor, first go
 * through the check in m_avantChangement, which can refuse them. Cell editing stays off until
 * definirEditionEnPlace turns it on. A value the model rejects is held in m_refus. It is then
 * handed either to terminerEdition's caller or, later, to saisieRefusee, and never to both.
 */
#include "GrilleParametre.h"

#include "EditNumerique.h"
#include "TableParametre.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

namespace tavo {

// Whole rows are selected, one at a time, and editing stays off until definirEditionEnPlace. Every
// cell editor comes from DelegueGrille.
GrilleParametre::GrilleParametre(QWidget *parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setWordWrap(false);
    verticalHeader()->setVisible(false);
    // Row height follows the font, with 6 pixels of margin.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    setItemDelegate(new DelegueGrille(this));
}

void GrilleParametre::definirEditionEnPlace(bool oui)
{
    m_editionEnPlace = oui;
    // When on, a double click, the edit key, any typed key or a click on the selected cell opens
    // an editor. When off, nothing does.
    setEditTriggers(oui ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                        : QAbstractItemView::NoEditTriggers);
}

bool GrilleParametre::accepterLigne(int ligne)
{
    // With no check installed every row is accepted.
    return !m_avantChangement || m_avantChangement(ligne);
}

void GrilleParametre::mousePressEvent(QMouseEvent *e)
{
    const QModelIndex idx = indexAt(e->position().toPoint());
    // A click on another row is swallowed when the check refuses that row, so the current row
    // stays. Clicks on the same row or outside the cells pass through.
    if (idx.isValid() && idx.row() != currentIndex().row() && !accepterLigne(idx.row())) {
        e->accept();
        return;
    }
    QTableView::mousePressEvent(e);
}

void GrilleParametre::keyPressEvent(QKeyEvent *e)
{
    CursorAction action;
    bool deplacement = true;
    switch (e->key()) {
    case Qt::Key_Up:
        action = MoveUp;
        break;
    case Qt::Key_Down:
        action = MoveDown;
        break;
    case Qt::Key_PageUp:
        action = MovePageUp;
        break;
    case Qt::Key_PageDown:
        action = MovePageDown;
        break;
    case Qt::Key_Home:
        action = MoveHome;
        break;
    case Qt::Key_End:
        action = MoveEnd;
        break;
    case Qt::Key_Left:
        action = MoveLeft;
        break;
    case Qt::Key_Right:
        action = MoveRight;
        break;
    case Qt::Key_Tab:
        action = MoveNext;
        break;
    case Qt::Key_Backtab:
        action = MovePrevious;
        break;
    default:
        deplacement = false;
        // The action is only given a value here; it is not used when deplacement is false.
        action = MoveNext;
        break;
    }
    // The target is worked out the way the base view would move, so the check runs before the
    // move. While a cell is being edited, the keys go to the editor instead.
    if (deplacement && state() != EditingState && model()) {
        const QModelIndex cible = moveCursor(action, e->modifiers());
        if (cible.isValid() && cible.row() != currentIndex().row() && !accepterLigne(cible.row())) {
            e->accept();
            return;
        }
    }
    QTableView::keyPressEvent(e);
}

bool GrilleParametre::terminerEdition(QString *message)
{
    if (state() == EditingState) {
        if (QWidget *editeur = indexWidget(currentIndex())) {
            // commitData goes through setModelData, which may record a refusal in m_refus. That is
            // why m_refus is read only after the editor is closed.
            commitData(editeur);
            QTableView::closeEditor(editeur, QAbstractItemDelegate::NoHint);
        }
    }
    if (!m_refus.isEmpty()) {
        if (message)
            *message = m_refus;
        // Clearing the message here leaves the queued signalerRefus nothing to emit, so the user
        // sees it once.
        m_refus.clear();
        return false;
    }
    return true;
}

void GrilleParametre::abandonnerEdition()
{
    if (state() == EditingState)
        if (QWidget *editeur = indexWidget(currentIndex()))
            QTableView::closeEditor(editeur, QAbstractItemDelegate::RevertModelCache);
}

void GrilleParametre::refuserSaisie(const QString &message)
{
    m_refus = message;
    // Shown once the cell editor is gone, unless the editor's own end of typing reports it first.
    QMetaObject::invokeMethod(this, &GrilleParametre::signalerRefus, Qt::QueuedConnection);
}

void GrilleParametre::signalerRefus()
{
    // Empty when terminerEdition has already handed the message back to its caller.
    if (m_refus.isEmpty())
        return;
    const QString m = m_refus;
    m_refus.clear();
    emit saisieRefusee(m);
}

void GrilleParametre::closeEditor(QWidget *editeur, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab at the end of a row would move to the next row: ask first.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem) {
        const QModelIndex cible
            = moveCursor(hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious, Qt::NoModifier);
        if (cible.isValid() && cible.row() != currentIndex().row()) {
            // The editor is closed without a hint so the base view does not move by itself. If the
            // check refuses the row, the current cell stays and editing simply ends.
            QTableView::closeEditor(editeur, QAbstractItemDelegate::NoHint);
            if (accepterLigne(cible.row()))
                setCurrentIndex(cible);
            return;
        }
    }
    QTableView::closeEditor(editeur, hint);
}

DelegueGrille::DelegueGrille(GrilleParametre *grille) : QStyledItemDelegate(grille), m_grille(grille) {}

QWidget *DelegueGrille::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // When the model is not a TableParametre, or the column has no field, the result is a plain
    // QLineEdit with no length limit.
    auto *table = qobject_cast<TableParametre *>(const_cast<QAbstractItemModel *>(index.model()));
    const TableParametre::Champ *c = table && index.column() < table->colonnes().size()
        ? table->champ(table->colonnes()[index.column()].champ)
        : nullptr;
    QLineEdit *e;
    // Numeric fields get EditNumerique. Text fields are capped at the field's width when that
    // width is positive.
    if (c && c->numerique) {
        e = new EditNumerique(parent);
    } else {
        e = new QLineEdit(parent);
        if (c && c->largeur > 0)
            e->setMaxLength(c->largeur);
    }
    e->setFrame(false);
    if (table) {
        // The first keystroke puts the row in edit mode, as in the edit band.
        QPointer<TableParametre> t(table);
        // The QPointer lets an editor that outlives its table do nothing.
        connect(e, &QLineEdit::textEdited, table, [t] {
            if (t)
                t->modifier();
        });
    }
    return e;
}

void DelegueGrille::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *e = qobject_cast<QLineEdit *>(editor))
        e->setText(index.data(Qt::EditRole).toString());
}

void DelegueGrille::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *e = qobject_cast<QLineEdit *>(editor);
    if (!e)
        return;
    const QString texte = e->text();
    // Unchanged text is not written, so merely opening and closing a cell changes nothing.
    if (texte == index.data(Qt::EditRole).toString())
        return;
    // A rejected value with an error text is queued as "column header : error". A rejection
    // without error text stays silent.
    if (!model->setData(index, texte, Qt::EditRole)) {
        auto *table = qobject_cast<TableParametre *>(model);
        const QString err = table ? table->derniereErreur() : QString();
        if (!err.isEmpty())
            m_grille->refuserSaisie(
                QStringLiteral("%1 : %2").arg(model->headerData(index.column(), Qt::Horizontal).toString(), err));
    }
}

} // namespace tavo
