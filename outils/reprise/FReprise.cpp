/*
 * Drives the takeover window. Demarrer picks a folder, using the installed chooser or the standard
 * folder dialog and starting from the last folder kept in the settings. Reprendre checks that
 * folder, connects the catalogue, asks what to do with tables that already hold rows, then runs
 * the takeover in place, feeding the progress bar through a callback. While m_enCours is set,
 * closing and Escape are ignored, so the window stays up until the takeover returns. The chooser
 * lives in a function-local static, so tests can swap it before any window exists.
 */
#include "FReprise.h"

#include "Catalogue.h"
#include "Messages.h"
#include "ReglagesOutils.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

const QString GroupeReprise = QStringLiteral("Reprise");
const QString CleDossier = QStringLiteral("Dossier");

// Built on first use and shared by every window. It stays empty until InstallerChoixDossier sets
// it, and while empty Demarrer falls back to QFileDialog.
TFReprise::ChoixDossier &choixDossier()
{
    static TFReprise::ChoixDossier c;
    return c;
}

} // namespace

// Swaps in a chooser and hands back the previous one, so a test can put it back after use;
// installing an empty function restores the standard dialog.
TFReprise::ChoixDossier TFReprise::InstallerChoixDossier(ChoixDossier choix)
{
    ChoixDossier ancien = std::move(choixDossier());
    choixDossier() = std::move(choix);
    return ancien;
}

TFReprise::TFReprise(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FReprise"));
    setWindowTitle(QStringLiteral("Reprise des données d'une installation existante"));
    resize(640, 420);

    LDossier = new QLabel(this);
    LDossier->setObjectName(QStringLiteral("LDossier"));
    LDossier->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LDossier->setWordWrap(true);
    LTable = new QLabel(this);
    LTable->setObjectName(QStringLiteral("LTable"));
    PBProgression = new QProgressBar(this);
    PBProgression->setObjectName(QStringLiteral("PBProgression"));
    // A range of 0 to 1 at value 0 shows an empty bar until a table reports its row count.
    PBProgression->setRange(0, 1);
    PBProgression->setValue(0);
    MBilan = new QPlainTextEdit(this);
    MBilan->setObjectName(QStringLiteral("MBilan"));
    MBilan->setReadOnly(true);
    MBilan->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    SBFermer = new QPushButton(QStringLiteral("Fermer"), this);
    SBFermer->setObjectName(QStringLiteral("SBFermer"));
    // Fermer accepts the dialog; it stays disabled for the whole run, so it can only close the
    // window once the summary is shown.
    connect(SBFermer, &QPushButton::clicked, this, &QDialog::accept);

    auto *bas = new QHBoxLayout;
    bas->addStretch(1);
    bas->addWidget(SBFermer);
    auto *l = new QVBoxLayout(this);
    l->addWidget(LDossier);
    l->addWidget(LTable);
    l->addWidget(PBProgression);
    l->addWidget(MBilan, 1);
    l->addLayout(bas);
}

void TFReprise::Demarrer()
{
    if (m_enCours)
        return;
    // Starts from the folder chosen last time, or from the home folder when none is kept or it is
    // no longer a folder.
    QString depart = tavo::LireReglage(GroupeReprise, CleDossier, QString());
    if (depart.isEmpty() || !QFileInfo(depart).isDir())
        depart = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    const QString titre = QStringLiteral("Dossier des tables de l'installation existante");
    const QString dossier = choixDossier() ? choixDossier()(parentWidget(), titre, depart)
                                           : QFileDialog::getExistingDirectory(parentWidget(), titre, depart);
    // An empty result means the dialog was cancelled: nothing is kept and nothing is taken over.
    if (dossier.isEmpty())
        return;
    // Kept before the takeover, so the next run starts here even when this folder is then refused.
    tavo::EcrireReglage(GroupeReprise, CleDossier, dossier);
    Reprendre(dossier);
}

bool TFReprise::Reprendre(const QString &dossier)
{
    if (m_enCours)
        return false;
    tavo::outils::RepriseDonnees reprise;
    QString erreur;
    if (!reprise.examiner(dossier, &erreur)) {
        tavo::MessageErreur(erreur);
        return false;
    }
    // The folder is checked before the catalogue is connected, so a bad folder is reported without
    // touching the database.
    if (!tavo::Catalogue::ConnecterCatalogue()) {
        tavo::MessageErreur(tavo::Catalogue::derniereErreur());
        return false;
    }

    tavo::outils::OptionsReprise options;
    // A counting error leaves the list partial and sets erreur, so the error text, not the list,
    // decides whether to stop.
    const QList<QPair<QString, int>> pleines = reprise.tablesNonVides(&erreur);
    if (!erreur.isEmpty()) {
        tavo::MessageErreur(erreur);
        return false;
    }
    if (!pleines.isEmpty()) {
        // Non is the default button. Annuler stops before the window is shown, while Non still
        // runs the takeover for the tables that are empty.
        const tavo::Bouton b = tavo::DemanderOuiNonAnnuler(
            QStringLiteral("Ces tables du catalogue contiennent déjà des lignes : %1.\n\n"
                           "Faut-il remplacer leurs lignes par celles de l'installation ?\n"
                           "(Non : elles restent telles quelles et seules les autres tables sont reprises.)")
                .arg(tavo::outils::TexteTablesNonVides(pleines)),
            tavo::BoutonNon);
        if (b == tavo::BoutonAnnuler)
            return false;
        options.remplacer = b == tavo::BoutonOui;
    }

    // Everything is reset before show(), because ReprendreDonneesInstallation reuses the same
    // window from one run to the next.
    LDossier->setText(QStringLiteral("Dossier : %1").arg(QDir::toNativeSeparators(dossier)));
    LTable->clear();
    MBilan->clear();
    PBProgression->setRange(0, 1);
    PBProgression->setValue(0);
    SBFermer->setEnabled(false);
    show();
    raise();
    activateWindow();

    // The takeover runs synchronously on this thread; m_enCours guards closeEvent, reject and
    // re-entry until it returns.
    m_enCours = true;
    // Progress every 2000 rows: a 100 000-row table gives 49 calls while writing (at 2000, 4000 …
    // 98000), plus one final call at 100000/100000 after its commit.
    options.pas = 2000;
    options.progression
        = [this](const QString &table, int faites, int total) { return progression(table, faites, total); };
    reprise.reprendre(options, m_bilan);
    m_enCours = false;

    // The bar is forced full, because the last progress call may have left it at a partial value.
    LTable->setText(QStringLiteral("Reprise terminée."));
    PBProgression->setRange(0, 1);
    PBProgression->setValue(1);
    MBilan->setPlainText(tavo::outils::TexteBilan(m_bilan));
    SBFermer->setEnabled(true);
    SBFermer->setFocus();
    return true;
}

bool TFReprise::progression(const QString &table, int faites, int total)
{
    LTable->setText(QStringLiteral("Table « %1 » : %2 / %3 lignes").arg(table).arg(faites).arg(total));
    // std::max keeps the range non-empty for a table with no rows, where total is 0.
    PBProgression->setRange(0, std::max(1, total));
    PBProgression->setValue(faites);
    // The window stays alive while a long table comes across.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Always true, so the takeover is never interrupted from this window.
    return true;
}

void TFReprise::closeEvent(QCloseEvent *evenement)
{
    // A table half written is never left behind: the window waits for the end.
    if (m_enCours) {
        // Ignoring the event keeps the window open; the close request is dropped, not deferred.
        evenement->ignore();
        return;
    }
    QDialog::closeEvent(evenement);
}

void TFReprise::reject()
{
    // Escape reaches reject(); during a run it is dropped for the same reason as in closeEvent.
    if (!m_enCours)
        QDialog::reject();
}

void ReprendreDonneesInstallation(QWidget *palette)
{
    // Reuses the window already created under the palette, found by the object name set in the
    // constructor; a null palette gives a new parentless window on each call.
    auto *fenetre = palette ? palette->findChild<TFReprise *>(QStringLiteral("FReprise")) : nullptr;
    if (!fenetre)
        fenetre = new TFReprise(palette);
    fenetre->Demarrer();
}
