/*
 * Binds the line edits and check boxes of one tab to fields of a TableParametre. Each ajouter or
 * ajouterCase call appends a Lien, and the widget's signal handler captures that Lien's index.
 * lier connects the table's valeursChangees and etatChange signals to afficher, which copies the
 * current row into the widgets. Typing flows the other way, through saisie into definirTexte. A
 * text the table refuses is flagged on its Lien, and champInvalide reads that flag back when the
 * row is saved.
 */
#include "ChampsLies.h"

#include "TableParametre.h"

#include <QCheckBox>
#include <QLineEdit>

namespace tavo {

ChampsLies::ChampsLies(TableParametre *table, QObject *parent) : QObject(parent), m_table(table) {}

void ChampsLies::ajouter(QLineEdit *edit, const QString &champ, const QString &libelle, bool lectureSeule)
{
    Lien l;
    l.widget = edit;
    l.champ = champ;
    l.libelle = libelle;
    l.lectureSeule = lectureSeule;
    edit->setReadOnly(lectureSeule);
    // Every widget starts disabled; only afficher enables it, once the links are bound and the
    // table has a current row.
    edit->setEnabled(false);
    // The handler keeps the index and not a reference, so m_liens may grow later. Links are only
    // ever appended, never removed, so each index stays valid.
    const int i = m_liens.size();
    m_liens << l;
    connect(edit, &QLineEdit::textEdited, this, [this, i](const QString &t) { saisie(i, t); });
}

void ChampsLies::ajouterCase(QCheckBox *caseACocher, const QString &champ, const QString &libelle)
{
    Lien l;
    l.widget = caseACocher;
    l.champ = champ;
    l.libelle = libelle;
    l.caseACocher = true;
    caseACocher->setEnabled(false);
    const int i = m_liens.size();
    m_liens << l;
    connect(caseACocher, &QCheckBox::clicked, this, [this, i](bool coche) {
        // The box may be partly checked when the row has no flag yet. The first click drops the
        // third state for good, so the box goes on switching between Oui and Non.
        if (auto *c = qobject_cast<QCheckBox *>(m_liens[i].widget.data()))
            c->setTristate(false);
        saisie(i, coche ? QStringLiteral("Oui") : QStringLiteral("Non"));
    });
}

void ChampsLies::lier()
{
    // The guard stops a second lier from connecting the table signals twice. afficher still runs
    // each time, to refresh the widgets.
    if (!m_lie) {
        m_lie = true;
        m_connexions << connect(m_table, &TableParametre::valeursChangees, this, &ChampsLies::afficher);
        m_connexions << connect(m_table, &TableParametre::etatChange, this, &ChampsLies::afficher);
    }
    afficher();
}

void ChampsLies::delier()
{
    for (const auto &c : std::as_const(m_connexions))
        disconnect(c);
    m_connexions.clear();
    m_lie = false;
    afficher();
}

QStringList ChampsLies::champsAbsents() const
{
    QStringList l;
    // With no open table, no field counts as missing. This keeps a failed open from adding a
    // second error after its own.
    if (!m_table->estOuverte())
        return l;
    for (const Lien &lien : m_liens)
        if (m_table->champVerifie(lien.champ).isEmpty())
            l << lien.champ;
    return l;
}

QWidget *ChampsLies::champInvalide(QString *message) const
{
    // Unbound links never report an error, so enregistrer can scan every tab and hear only from
    // the bound one.
    if (!m_lie)
        return nullptr;
    for (const Lien &l : m_liens) {
        if (l.invalide && l.widget) {
            if (message)
                *message = QStringLiteral("%1 : %2").arg(l.libelle, l.erreur);
            return l.widget;
        }
    }
    return nullptr;
}

QWidget *ChampsLies::widgetDe(const QString &champ) const
{
    for (const Lien &l : m_liens)
        if (l.champ.compare(champ, Qt::CaseInsensitive) == 0)
            return l.widget;
    return nullptr;
}

void ChampsLies::saisie(int i, const QString &texte)
{
    if (!m_lie || !m_table->estOuverte() || m_table->ligneCourante() < 0)
        return;
    Lien &l = m_liens[i];
    // modifier and definirTexte may make the table emit the signals that run afficher. m_enSaisie
    // makes afficher skip this edit, so the text is not rewritten under the cursor while the user
    // types.
    m_enSaisie = i;
    // The first keystroke puts the row in edit mode, even before the text is a value.
    m_table->modifier();
    QString err;
    const bool ok = m_table->definirTexte(l.champ, texte, &err);
    m_enSaisie = -1;
    // A refused text stays in the edit and is flagged here. The next afficher clears the flag when
    // it rewrites the widget.
    l.invalide = !ok;
    l.erreur = err;
}

void ChampsLies::afficher()
{
    // A widget is enabled only when the links are bound, the table is open, there is a current row
    // and the table has the field.
    const bool ligne = m_lie && m_table->estOuverte() && m_table->ligneCourante() >= 0;
    for (int i = 0; i < m_liens.size(); ++i) {
        Lien &l = m_liens[i];
        if (!l.widget || i == m_enSaisie)
            continue;
        const TableParametre::Champ *c = m_lie ? m_table->champ(l.champ) : nullptr;
        const QString texte = (ligne && c) ? m_table->texte(l.champ) : QString();
        l.invalide = false;
        l.erreur.clear();
        l.widget->setEnabled(ligne && c);
        if (l.caseACocher) {
            auto *cb = static_cast<QCheckBox *>(l.widget.data());
            const QSignalBlocker b(cb);
            if (texte == QLatin1String("Oui")) {
                cb->setTristate(false);
                cb->setCheckState(Qt::Checked);
            } else if (texte == QLatin1String("Non")) {
                cb->setTristate(false);
                cb->setCheckState(Qt::Unchecked);
            } else if (ligne && c) {
                // No stock flag yet: neither ticked nor unticked.
                cb->setCheckState(Qt::PartiallyChecked);
            } else {
                cb->setTristate(false);
                cb->setCheckState(Qt::Unchecked);
            }
        } else {
            auto *e = static_cast<QLineEdit *>(l.widget.data());
            // A text longer than its field (written by another program) is shown whole.
            e->setMaxLength(c && c->largeur > 0 ? qMax(c->largeur, int(texte.size())) : 32767);
            if (e->text() != texte)
                e->setText(texte);
        }
    }
}

} // namespace tavo
