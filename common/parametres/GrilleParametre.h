#pragma once
// A grid of the parameter editor: whole rows selected, one row current.
//
// Moving to another row while the current one holds a change first asks the
// editor (which asks the user); a refusal keeps the grid where it is. Grids
// that edit in place put the row in edit mode on the first keystroke in a cell;
// a cell whose text is not a value of its field is refused with a message.

#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

namespace tavo {

class GrilleParametre : public QTableView {
    Q_OBJECT
public:
    explicit GrilleParametre(QWidget *parent = nullptr);

    // Called before the user moves to another row; false keeps the current row.
    void definirAvantChangementLigne(std::function<bool(int)> f) { m_avantChangement = std::move(f); }
    // Lets the cells of the editable columns be typed in.
    void definirEditionEnPlace(bool oui);
    bool editionEnPlace() const { return m_editionEnPlace; }

    // Ends the typing of a cell: its text goes into the row. False with a
    // message when the text is not a value of its field.
    bool terminerEdition(QString *message);
    // Drops the typing of a cell.
    void abandonnerEdition();

    // Called by the cell delegate when a typed text is refused.
    void refuserSaisie(const QString &message);

signals:
    // A cell's text was refused outside an explicit end of typing.
    void saisieRefusee(const QString &message);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    bool accepterLigne(int ligne);
    void signalerRefus();

    std::function<bool(int)> m_avantChangement;
    bool m_editionEnPlace = false;
    QString m_refus;
};

// Cell editor of the in-place grids: the numeric key filter for numbers, the
// field's width for texts.
class DelegueGrille : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DelegueGrille(GrilleParametre *grille);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    GrilleParametre *m_grille;
};

} // namespace tavo
