/*
 * Builds a window that lists the catalogue's recorded price changes in a read-only grid, filtered
 * by a starting date and a product text. The filters are copied into the study member m_etude,
 * which checks them, reads the changes and hands them back. SBAfficherClick turns each change into
 * one grid row and writes a count in the summary label. Enter in either field, the Afficher button
 * and each showing of the window all run that same refresh, so the grid shows the result of the
 * last filters read.
 */
#include "FHistoriquePrix.h"

#include "Catalogue.h"
#include "Interface.h"
#include "Messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// Qt::Window makes it a top-level window of its own even with a parent, so it moves and closes
// apart from the parent that owns it.
TFHistoriquePrix::TFHistoriquePrix(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FHistoriquePrix"));
    setWindowTitle(QStringLiteral("Historique des prix"));

    auto *lDepuis = new QLabel(QStringLiteral("&Depuis le"), this);
    EDepuis = new QLineEdit(this);
    EDepuis->setObjectName(QStringLiteral("EDepuis"));
    EDepuis->setPlaceholderText(QStringLiteral("AAAA-MM-JJ"));
    EDepuis->setToolTip(QStringLiteral("Changements à partir de cette date (vide : depuis le début)"));
    EDepuis->setMaxLength(10);
    lDepuis->setBuddy(EDepuis);
    auto *lProduit = new QLabel(QStringLiteral("&Produit"), this);
    EProduit = new QLineEdit(this);
    EProduit->setObjectName(QStringLiteral("EProduit"));
    EProduit->setToolTip(QStringLiteral("Produits dont le nom contient ce texte (vide : tous)"));
    EProduit->setMaxLength(100);
    lProduit->setBuddy(EProduit);
    SBAfficher = new QPushButton(QStringLiteral("&Afficher"), this);
    SBAfficher->setObjectName(QStringLiteral("SBAfficher"));
    SBAfficher->setDefault(true);
    SBFermer = new QPushButton(QStringLiteral("&Fermer"), this);
    SBFermer->setObjectName(QStringLiteral("SBFermer"));

    // The column count comes from the study's own titles, so the headers and the number of columns
    // are set from one list.
    Grille = new QTableWidget(0, int(tavo::outils::EtudeHistorique::Titres().size()), this);
    Grille->setObjectName(QStringLiteral("Grille"));
    Grille->setHorizontalHeaderLabels(tavo::outils::EtudeHistorique::Titres());
    Grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grille->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grille->verticalHeader()->setVisible(false);
    Grille->horizontalHeader()->setStretchLastSection(true);
    LResume = new QLabel(this);
    LResume->setObjectName(QStringLiteral("LResume"));

    auto *filtres = new QHBoxLayout;
    filtres->addWidget(lDepuis);
    filtres->addWidget(EDepuis);
    filtres->addSpacing(12);
    filtres->addWidget(lProduit);
    filtres->addWidget(EProduit, 1);
    filtres->addWidget(SBAfficher);
    auto *bas = new QHBoxLayout;
    bas->addWidget(LResume, 1);
    bas->addWidget(SBFermer);
    auto *principal = new QVBoxLayout(this);
    principal->addLayout(filtres);
    principal->addWidget(Grille, 1);
    principal->addLayout(bas);

    connect(SBAfficher, &QPushButton::clicked, this, [this] { SBAfficherClick(); });
    connect(EDepuis, &QLineEdit::returnPressed, this, [this] { SBAfficherClick(); });
    connect(EProduit, &QLineEdit::returnPressed, this, [this] { SBAfficherClick(); });
    connect(SBFermer, &QPushButton::clicked, this, &QWidget::close);
    resize(820, 460);
}

// The window is placed on screen only at its first showing (m_place), so a window the user moved
// keeps its place when reopened; the list itself is read again at every showing.
void TFHistoriquePrix::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    if (!m_place) {
        tavo::PlacerDansEcran(this, size());
        m_place = true;
    }
    SBAfficherClick();
}

bool TFHistoriquePrix::SBAfficherClick()
{
    m_etude.depuis = EDepuis->text();
    m_etude.produit = EProduit->text();
    // The study gets both filters before checking them; a refusal leaves the grid as it was and
    // gives the focus to the date field, whichever filter was refused.
    if (const QString refus = m_etude.verifier(); !refus.isEmpty()) {
        tavo::MessageErreur(refus);
        EDepuis->setFocus();
        return false;
    }
    // The catalogue connection is made before every read, so the refresh relies on no earlier call
    // having made it.
    tavo::Catalogue::ConnecterCatalogue();
    const bool lu = m_etude.lire();
    // Old rows are dropped before the result is tested, so a failed read leaves an empty grid and
    // an empty summary rather than stale rows.
    Grille->setRowCount(0);
    if (!lu) {
        LResume->clear();
        tavo::MessageErreur(m_etude.erreur());
        return false;
    }
    const auto &changements = m_etude.changements();
    Grille->setRowCount(int(changements.size()));
    for (int i = 0; i < int(changements.size()); ++i) {
        const tavo::outils::ChangementPrix &c = changements.at(i);
        // Seven cells per change; only the old and new values go through TexteValeur, the other
        // fields are shown as stored.
        const QStringList cellules{c.dateHeure,
                                   c.table,
                                   c.produit,
                                   c.champ,
                                   tavo::outils::EtudeHistorique::TexteValeur(c.ancienne),
                                   tavo::outils::EtudeHistorique::TexteValeur(c.nouvelle),
                                   c.role};
        for (int j = 0; j < int(cellules.size()); ++j) {
            auto *item = new QTableWidgetItem(cellules.at(j));
            // Indices 4 and 5 are the old and new values, aligned right like numbers.
            if (j == 4 || j == 5)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Grille->setItem(i, j, item);
        }
    }
    // Widths follow the new contents, while the last column still stretches to the window's edge.
    Grille->resizeColumnsToContents();
    // Example: three changes read give "3 changement(s) de prix."; none gives the sentence for an
    // empty history.
    LResume->setText(changements.isEmpty() ? QStringLiteral("Aucun changement de prix enregistré.")
                                           : QStringLiteral("%1 changement(s) de prix.").arg(changements.size()));
    return true;
}
