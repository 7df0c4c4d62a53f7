/*
 * Builds the import window: a source file and a destination table, typed or chosen through a file
 * dialog, and a run button that hands both to ImporterFichier. The import reports through a
 * progress callback that updates the status panel, keeps the window responsive and can stop it
 * after a close; the bilan it fills gives the summary and any error. The last folder chosen is
 * kept in the settings under Importation/Dossier and shared by both browse buttons, and tests
 * replace the dialog through InstallerChoixFichier.
 */
#include "FRecupDonnees.h"

#include "Catalogue.h"
#include "Messages.h"
#include "ReglagesOutils.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStringListModel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString GroupeImport = QStringLiteral("Importation");
const QString CleDossier = QStringLiteral("Dossier");

// Shared dialog replacement; while it is empty, choisirFichier opens the standard open-file
// dialog.
TFRecupData::ChoixFichier &choixFichier()
{
    static TFRecupData::ChoixFichier c;
    return c;
}

QToolButton *boutonPlat(QWidget *parent, const QString &nom, QStyle::StandardPixmap icone)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nom);
    b->setAutoRaise(true);
    b->setIcon(parent->style()->standardIcon(icone));
    b->setIconSize(QSize(20, 20));
    // Like the other command buttons of the suite: a click does not take the focus.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

TFRecupData::TFRecupData(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FRecupData"));
    setWindowTitle(QStringLiteral("Importation des données Excel"));

    SBRecup = boutonPlat(this, QStringLiteral("SBRecup"), QStyle::SP_MediaPlay);
    SBRecup->setToolTip(QStringLiteral("Lancer L'importation"));
    SBQuit = boutonPlat(this, QStringLiteral("SBQuit"), QStyle::SP_DialogCloseButton);
    SBQuit->setToolTip(QStringLiteral("Ferme la fiche"));
    SBQuit->setCursor(Qt::PointingHandCursor);

    auto *lSource = new QLabel(QStringLiteral("Source"), this);
    ESource = new QLineEdit(this);
    ESource->setObjectName(QStringLiteral("ESource"));
    lSource->setBuddy(ESource);
    SBSource = boutonPlat(this, QStringLiteral("SBSource"), QStyle::SP_DirOpenIcon);
    SBSource->setToolTip(QStringLiteral("Choisir le fichier à importer"));

    auto *lDestination = new QLabel(QStringLiteral("Destination"), this);
    EDestination = new QLineEdit(this);
    EDestination->setObjectName(QStringLiteral("EDestination"));
    EDestination->setPlaceholderText(QStringLiteral("CaractDA.DB"));
    EDestination->setToolTip(QStringLiteral("Table du catalogue à remplir"));
    lDestination->setBuddy(EDestination);
    SBDestination = boutonPlat(this, QStringLiteral("SBDestination"), QStyle::SP_DirOpenIcon);
    SBDestination->setToolTip(QStringLiteral("Choisir la table à remplir"));
    // The completer starts with an empty list, which FormShow fills with the catalogue's tables at
    // each showing.
    m_tables = new QCompleter(new QStringListModel(this), this);
    m_tables->setCaseSensitivity(Qt::CaseInsensitive);
    EDestination->setCompleter(m_tables);

    SB = new QStatusBar(this);
    SB->setObjectName(QStringLiteral("SB"));
    // m_panneau keeps a minimum width for the status text, while m_resume takes the rest of the
    // bar.
    m_panneau = new QLabel(SB);
    m_panneau->setMinimumWidth(50);
    m_resume = new QLabel(SB);
    SB->addWidget(m_panneau);
    SB->addWidget(m_resume, 1);

    auto *boutons = new QHBoxLayout;
    boutons->setSpacing(2);
    boutons->addWidget(SBRecup);
    boutons->addWidget(SBQuit);
    boutons->addStretch(1);

    auto *grille = new QGridLayout;
    grille->setHorizontalSpacing(6);
    grille->setVerticalSpacing(2);
    grille->addWidget(lSource, 0, 0);
    grille->addWidget(ESource, 0, 1);
    grille->addWidget(SBSource, 0, 2);
    grille->addWidget(lDestination, 1, 0);
    grille->addWidget(EDestination, 1, 1);
    grille->addWidget(SBDestination, 1, 2);
    grille->setColumnStretch(1, 1);

    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(0);
    auto *contenu = new QVBoxLayout;
    contenu->setContentsMargins(6, 2, 6, 2);
    contenu->setSpacing(2);
    contenu->addLayout(boutons);
    contenu->addLayout(grille);
    principal->addLayout(contenu);
    // The stretch keeps the status bar at the bottom when the window is taller than its contents.
    principal->addStretch(1);
    principal->addWidget(SB);

    connect(SBRecup, &QToolButton::clicked, this, &TFRecupData::SBRecupClick);
    connect(SBQuit, &QToolButton::clicked, this, &TFRecupData::SBQuitClick);
    connect(SBSource, &QToolButton::clicked, this, &TFRecupData::SBSourceClick);
    connect(SBDestination, &QToolButton::clicked, this, &TFRecupData::SBDestinationClick);

    resize(607, 119);
}

TFRecupData::ChoixFichier TFRecupData::InstallerChoixFichier(ChoixFichier choix)
{
    // Returns the previous choice so a test can restore it.
    ChoixFichier ancien = std::move(choixFichier());
    choixFichier() = std::move(choix);
    return ancien;
}

void TFRecupData::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    FormShow();
}

void TFRecupData::FormShow()
{
    // Skipped during an import, so showing the window then leaves the catalogue connection and the
    // completer list alone.
    if (m_enCours)
        return;
    tavo::Catalogue::ConnecterCatalogue();
    QStringList tables = tavo::Catalogue::tables();
    // Sorted without regard to case, like the completer's case-insensitive lookup.
    tables.sort(Qt::CaseInsensitive);
    static_cast<QStringListModel *>(m_tables->model())->setStringList(tables);
}

QString TFRecupData::choisirFichier(const QString &titre)
{
    QString dossier = tavo::LireReglage(GroupeImport, CleDossier, QString());
    // A stored folder that no longer exists falls back to the user's documents folder.
    if (dossier.isEmpty() || !QFileInfo(dossier).isDir())
        dossier = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString fichier;
    if (choixFichier())
        fichier = choixFichier()(this, titre, dossier);
    else
        fichier = QFileDialog::getOpenFileName(this, titre, dossier,
                                               QStringLiteral("Fichiers texte (*.csv *.txt);;Tous les fichiers (*)"));
    // A cancelled dialog returns empty and keeps the stored folder; otherwise the chosen file's
    // folder is stored for the next browse, from either button.
    if (!fichier.isEmpty())
        tavo::EcrireReglage(GroupeImport, CleDossier, QFileInfo(fichier).absolutePath());
    return fichier;
}

void TFRecupData::SBSourceClick()
{
    const QString f = choisirFichier(QStringLiteral("Fichier à importer"));
    // Native separators, for example backslashes on Windows.
    if (!f.isEmpty())
        ESource->setText(QDir::toNativeSeparators(f));
}

void TFRecupData::SBDestinationClick()
{
    const QString f = choisirFichier(QStringLiteral("Table à remplir"));
    if (!f.isEmpty())
        EDestination->setText(QDir::toNativeSeparators(f));
}

void TFRecupData::SBQuitClick()
{
    close();
}

void TFRecupData::closeEvent(QCloseEvent *evenement)
{
    // An import in progress stops after the batch being stored.
    if (m_enCours)
        m_interrompre = true;
    QWidget::closeEvent(evenement);
}

QString TFRecupData::texteStatut() const
{
    return m_panneau->text();
}

void TFRecupData::SBRecupClick()
{
    // A second run is refused while one is in progress, since processEvents in the progress
    // callback can deliver such a click.
    if (m_enCours)
        return;
    m_resume->clear();

    tavo::outils::OptionsImport options;
    // The batch size comes from definirLignesParLot, 5000 unless changed.
    options.lignesParLot = m_lignesParLot;
    options.progression = [this](int faites, int total) {
        const QLocale l;
        m_panneau->setText(
            QStringLiteral("Traitement en cours : ligne %1 sur %2").arg(l.toString(faites), l.toString(total)));
        // The window stays alive between two batches (moved, redrawn, closed).
        QCoreApplication::processEvents();
        // Returning false asks the import to stop; closeEvent sets m_interrompre for that.
        return !m_interrompre;
    };
    // The last argument sets the busy state: status text, flags, disabled button and busy cursor,
    // which the lines below undo once the import returns true.
    const bool lu = tavo::outils::ImporterFichier(ESource->text(), EDestination->text(), options, m_bilan, [this] {
        m_panneau->setText(QStringLiteral("Traitement en cours"));
        m_enCours = true;
        m_interrompre = false;
        SBRecup->setEnabled(false);
        QApplication::setOverrideCursor(Qt::BusyCursor);
    });
    if (!lu)
        return;

    // Pairs with the override cursor set in the busy-state callback.
    QApplication::restoreOverrideCursor();
    m_enCours = false;
    SBRecup->setEnabled(true);
    m_panneau->setText(QStringLiteral("Traitement terminé"));
    // The summary is written only when the bilan names a table; an error in the bilan is shown
    // even after a true result.
    if (!m_bilan.table.isEmpty())
        m_resume->setText(tavo::outils::ResumeBilan(m_bilan));
    if (!m_bilan.erreur.isEmpty())
        tavo::MessageErreur(m_bilan.erreur);
}
