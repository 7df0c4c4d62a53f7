#include "EditNumerique.h"

#include "Formatage.h"
#include "UAutresFonctions.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

namespace tavo {

EditNumerique::EditNumerique(QWidget *parent) : QLineEdit(parent) {}

bool EditNumerique::valeur(double &v) const
{
    return LireNombre(text(), v);
}

namespace {
// The edit whose value was refused and to which the focus is being sent back.
// Meanwhile the edit the user had moved to is left without running its own
// check: two refusing neighbours would otherwise send the focus to each other
// for ever.
QPointer<EditNumerique> &enRetour()
{
    static QPointer<EditNumerique> e;
    return e;
}
} // namespace

void EditNumerique::revenir()
{
    QPointer<EditNumerique> moi(this);
    enRetour() = this;
    QTimer::singleShot(0, this, [moi] {
        if (moi) {
            moi->setFocus(Qt::OtherFocusReason);
            moi->selectAll();
        }
        if (enRetour() == moi)
            enRetour() = nullptr;
    });
}

bool EditNumerique::controler()
{
    if (!m_controle || m_dansControle)
        return true;
    m_dansControle = true;
    const bool ok = m_controle();
    m_dansControle = false;
    return ok;
}

void EditNumerique::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        emit toucheEntree();
        e->accept();
        return;
    }
    if (m_filtre) {
        if (e->matches(QKeySequence::Paste)) {
            // Only the characters the filter lets through are pasted.
            QString t;
            for (QChar c : QApplication::clipboard()->text())
                if (ToucheNumeriqueAutorisee(c) && c.unicode() != 13)
                    t += c;
            insert(t);
            e->accept();
            return;
        }
        const QString t = e->text();
        if (t.size() == 1 && t[0].isPrint() && !ToucheNumeriqueAutorisee(t[0])) {
            e->accept(); // dropped without a word
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void EditNumerique::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
        emit entree();
}

void EditNumerique::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    // Switching to another window or opening a menu does not leave the edit.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason || m_dansControle)
        return;
    if (enRetour() && enRetour() != this)
        return;
    emit sortie();
    if (!controler())
        revenir();
}

bool ControlerSaisieEnCours(QWidget *fenetre)
{
    if (!fenetre)
        return true;
    auto *edit = qobject_cast<EditNumerique *>(fenetre->window()->focusWidget());
    if (!edit || !fenetre->isAncestorOf(edit))
        return true;
    // The edit keeps the focus either way: it was not left.
    emit edit->sortie();
    return edit->controler();
}

} // namespace tavo
