/*
 * Builds the palette window: six links, each to a separate program of the suite, grouped under two
 * headings with a mark showing whether the program was found. At construction the links are made,
 * laid out and the context menu filled; FormCreate then resolves each program's path from the
 * settings or beside the palette and sets the marks. The six OutilPalette entries in m_outils tie
 * a settings value, a link, a mark and the resolved path together, and their index decides which
 * click handler runs. Hovering a link highlights it through m_surligne, which a leave, a
 * deactivation or a move over the bare window clears.
 */
#include "FPalette.h"

#include "Erreur.h"
#include "FHistoriquePrix.h"
#include "FRecupDonnees.h"
#include "ProgrammesSuite.h"
#include "FReprise.h"

#include "Formatage.h"
#include "Interface.h"
#include "ReglagesOutils.h"
#include "UConst.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Shared launcher that tests replace through InstallerLanceur; while it is empty, LancerOutil
// starts the program with QProcess.
TFMain::Lanceur &lanceur()
{
    static TFMain::Lanceur l;
    return l;
}

// Folder set by DefinirDossierProgrammes; while it is empty, DossierProgrammes answers the
// palette's own folder.
QString &dossierImpose()
{
    static QString d;
    return d;
}

const QColor CouleurSurlignage(0, 128, 0);

// Loads a mark from the resources, converted to premultiplied ARGB before it becomes a pixmap.
QPixmap marque(const QString &image)
{
    return QPixmap::fromImage(QImage(image).convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

QLabel *titre(QWidget *parent, const QString &nom, const QString &texte)
{
    auto *l = new QLabel(texte, parent);
    l->setObjectName(nom);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Sets both the underline and the text colour; used for the normal black look and for the green
// highlight.
void colorer(QLabel *l, const QColor &couleur, bool souligne)
{
    QFont f = l->font();
    f.setUnderline(souligne);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, couleur);
    l->setPalette(p);
}

} // namespace

TFMain::TFMain()
    : QWidget(nullptr,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(QStringLiteral("Les outils T.A.V.O."));
    setMouseTracking(true);

    // Index 0 is the installed mark and index 1 the missing one, as AfficherDisponibilite reads
    // them.
    ImageList = {marque(QStringLiteral(":/outils/present.png")), marque(QStringLiteral(":/outils/absent.png"))};

    // Order matters: the layout places the labels and the m_outils entries that construireLiens
    // creates.
    construireLiens();
    construireDisposition();
    construireMenu();

    // Fixed size: the narrow column of the design, wider when the fonts of
    // this desktop need it, and wide enough for the title bar to show the
    // title whole.
    LblVersion->setText(tavo::TexteVersion(QStringLiteral("Version ")));
    // The version text is set just before sizeHint so its line is counted. Example: a hint of 150
    // by 200 and a title needing 190 pixels give a fixed size of 190 by 212.
    const QSize voulu = sizeHint().expandedTo(QSize(std::max(161, tavo::LargeurTitre(windowTitle())), 212));
    setFixedSize(voulu);
    move(0, 104);

    // Paths and marks are read once the widgets exist; the contact and import windows are made
    // after that.
    FormCreate();

    FErreur = new TFErreur(this);
    FRecupData = new TFRecupData(this);
}

// The two headings and a link per tool, each with the mark telling whether it is installed.
void TFMain::construireLiens()
{
    LPredimensionnement = titre(this, QStringLiteral("LPredimensionnement"), QStringLiteral("Prédimensionnement"));
    LEtudeDePrix = titre(this, QStringLiteral("LEtudeDePrix"), QStringLiteral("Etude de prix"));

    // Label and image are taken by reference so the lambda fills the member pointers; the event
    // filter routes the link's mouse moves and clicks to eventFilter.
    auto lien
        = [this](const QString &nom, const QString &texte, QLabel *&label, const QString &nomImage, QLabel *&image) {
              label = new QLabel(texte, this);
              label->setObjectName(nom);
              label->setCursor(Qt::PointingHandCursor);
              label->setMouseTracking(true);
              label->installEventFilter(this);
              colorer(label, Qt::black, false);
              image = new QLabel(this);
              image->setObjectName(nomImage);
              image->setFixedSize(16, 16);
          };
    lien(QStringLiteral("LPlancher"), QStringLiteral("Plancher poutrelles hourdis"), LPlancher, QStringLiteral("IJFL"),
         IJFL);
    lien(QStringLiteral("LDalle"), QStringLiteral("Dalles alvéolées"), LDalle, QStringLiteral("IDA"), IDA);
    lien(QStringLiteral("LPredalle"), QStringLiteral("Prédalles"), LPredalle, QStringLiteral("IPRED"), IPRED);
    lien(QStringLiteral("LSommier"), QStringLiteral("Poutres industrielles"), LSommier, QStringLiteral("IPI"), IPI);
    lien(QStringLiteral("LPoutreS"), QStringLiteral("Poutres de stock"), LPoutreS, QStringLiteral("IPS"), IPS);
    lien(QStringLiteral("LEtudePPXPlancher"), QStringLiteral("Plancher poutrelles hourdis"), LEtudePPXPlancher,
         QStringLiteral("IDevis"), IDevis);

    // The order of these six entries is the index used by the click handlers and by eventFilter's
    // switch; the first five are laid out under the first heading.
    m_outils = {OutilPalette{tavo::ValCheminPoutrelle, LPlancher, IJFL, {}, false},
                OutilPalette{tavo::ValCheminDalle, LDalle, IDA, {}, false},
                OutilPalette{tavo::ValCheminPredalle, LPredalle, IPRED, {}, false},
                OutilPalette{tavo::ValCheminPI, LSommier, IPI, {}, false},
                OutilPalette{tavo::ValCheminPS, LPoutreS, IPS, {}, false},
                OutilPalette{tavo::ValCheminDevis, LEtudePPXPlancher, IDevis, {}, false}};
}

// The links in one column under their headings, the version at the foot.
void TFMain::construireDisposition()
{
    LblVersion = new QLabel(this);
    LblVersion->setObjectName(QStringLiteral("LblVersion"));
    auto *trait = new QFrame(this);
    trait->setFrameShape(QFrame::HLine);
    trait->setFrameShadow(QFrame::Sunken);

    auto *grille = new QGridLayout;
    grille->setContentsMargins(0, 0, 0, 0);
    grille->setHorizontalSpacing(6);
    grille->setVerticalSpacing(5);
    int ligne = 0;
    grille->addWidget(LPredimensionnement, ligne++, 0, 1, 2);
    // The first five tools go under Prédimensionnement; the sixth goes alone under Etude de prix
    // after a 6-pixel gap.
    for (int i = 0; i < 5; ++i) {
        grille->addWidget(m_outils[i].image, ligne, 0);
        grille->addWidget(m_outils[i].lien, ligne++, 1);
    }
    grille->setRowMinimumHeight(ligne++, 6);
    grille->addWidget(LEtudeDePrix, ligne++, 0, 1, 2);
    grille->addWidget(IDevis, ligne, 0);
    grille->addWidget(LEtudePPXPlancher, ligne++, 1);
    grille->setColumnStretch(1, 1);

    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(10, 8, 10, 6);
    principal->setSpacing(4);
    principal->addLayout(grille);
    // The stretch keeps the rule and the version at the foot when the fixed height is taller than
    // the grid.
    principal->addStretch(1);
    principal->addWidget(trait);
    principal->addWidget(LblVersion);
}

// The actions of the palette's context menu.
void TFMain::construireMenu()
{
    // The import window is reached from the palette's context menu or Ctrl+I.
    auto *importer = new QAction(QStringLiteral("Importation des données Excel…"), this);
    importer->setObjectName(QStringLiteral("ActImportation"));
    importer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    importer->setShortcutContext(Qt::WindowShortcut);
    connect(importer, &QAction::triggered, this, &TFMain::AfficherImportation);
    // Actions added to the widget are what contextMenuEvent lists, in the order they are added
    // here.
    addAction(importer);
    auto *reprendre = new QAction(QStringLiteral("Reprendre les données d'une installation existante…"), this);
    reprendre->setObjectName(QStringLiteral("ActReprise"));
    connect(reprendre, &QAction::triggered, this, [this] { ReprendreDonneesInstallation(this); });
    addAction(reprendre);
    auto *historique = new QAction(QStringLiteral("Historique des prix…"), this);
    historique->setObjectName(QStringLiteral("ActHistorique"));
    connect(historique, &QAction::triggered, this, [this] {
        // Made at first use with the palette as parent, then reused: later choices only bring the
        // same window forward.
        if (!FHistoriquePrix)
            FHistoriquePrix = new TFHistoriquePrix(this);
        FHistoriquePrix->show();
        FHistoriquePrix->raise();
        FHistoriquePrix->activateWindow();
    });
    addAction(historique);
}

TFMain::~TFMain() = default;

TFMain::Lanceur TFMain::InstallerLanceur(Lanceur l)
{
    // Returns the previous launcher so a test can put it back.
    Lanceur ancien = std::move(lanceur());
    lanceur() = std::move(l);
    return ancien;
}

void TFMain::FormCreate()
{
    // The description carries the palette's own settings values and its update level before the
    // main window is started.
    tavo::DescriptionOutil outil;
    outil.valeurChemin = tavo::ValCheminOutils;
    outil.valeurNiveau = tavo::ValNiveauOutils;
    outil.niveau = tavo::NiveauMiseAJour;
    tavo::DemarrerFenetrePrincipale(outil);
    LireCheminsOutils();
    AfficherDisponibilite();
    // No link is highlighted at start.
    m_surligne = nullptr;
}

void TFMain::FormShow()
{
    // The version text is rebuilt at each showing.
    LblVersion->setText(tavo::TexteVersion(QStringLiteral("Version ")));
}

QString TFMain::DossierProgrammes()
{
    return dossierImpose().isEmpty() ? QCoreApplication::applicationDirPath() : dossierImpose();
}

void TFMain::DefinirDossierProgrammes(const QString &dossier)
{
    dossierImpose() = dossier;
}

void TFMain::LireCheminsOutils()
{
    // Each entry is reset first, so a path that has gone from the settings leaves nothing behind
    // from an earlier read.
    for (OutilPalette &o : m_outils) {
        o.chemin.clear();
        o.existe = false;
        QString chemin;
        // A recorded path wins even when its file is gone: the entry is then marked missing and no
        // search beside the palette is made.
        if (tavo::LireCheminOutil(o.valeurChemin, chemin)) {
            o.chemin = chemin;
            o.existe = FichierExiste(chemin);
            continue;
        }
        // A tool that has never run and that no installation step recorded:
        // the suite's programs are installed together, so it is looked for
        // beside the palette. Nothing is written: each program records its
        // own path when it starts.
        for (const tavo::outils::ProgrammeSuite &p : tavo::outils::ProgrammesEnregistres()) {
            // Only registered programs sharing this entry's settings value are tried; the loop
            // does not stop at the first, so a later match that is an executable file replaces an
            // earlier one.
            if (p.valeurChemin != o.valeurChemin)
                continue;
            const QFileInfo voisin(tavo::outils::FichierProgramme(DossierProgrammes(), p.fichier));
            // A directory, or a file of that name that is not executable, is not taken.
            if (voisin.isFile() && voisin.isExecutable()) {
                o.chemin = QDir::toNativeSeparators(voisin.absoluteFilePath());
                o.existe = true;
            }
        }
    }
}

bool TFMain::FichierExiste(const QString &nom)
{
    // A directory entry of exactly that name, whatever its kind.
    if (nom.isEmpty())
        return false;
    // Example: a directory of that name counts as present here, unlike the executable-file test
    // used when searching beside the palette.
    return QFileInfo::exists(nom);
}

void TFMain::AfficherDisponibilite()
{
    // Marks follow the existe flags that LireCheminsOutils computed.
    for (OutilPalette &o : m_outils)
        o.image->setPixmap(ImageList[o.existe ? 0 : 1]);
}

void TFMain::LancerOutil(const QString &chemin)
{
    // An empty or absent path opens the contact window modally instead of starting anything.
    if (!FichierExiste(chemin)) {
        FErreur->exec();
        return;
    }
    // The tool runs on its own: the palette neither waits for it nor follows it.
    const QString dossier = QFileInfo(chemin).absolutePath();
    // An installed launcher replaces the process start entirely; its bool result is not read.
    if (lanceur()) {
        lanceur()(chemin, dossier);
        return;
    }
    QProcess p;
    p.setProgram(chemin);
    p.setWorkingDirectory(dossier);
    // startDetached runs the program apart from p, which is destroyed on return without ending it.
    p.startDetached();
}

void TFMain::Surligner()
{
    // Green and underlined; nothing happens when no link is marked.
    if (m_surligne)
        colorer(m_surligne, CouleurSurlignage, true);
}

void TFMain::EffacerSurlignage()
{
    if (!m_surligne)
        return;
    // Back to black without underline, and the pointer is cleared so a second call does nothing.
    colorer(m_surligne, Qt::black, false);
    m_surligne = nullptr;
}

void TFMain::LPlancherClick()
{
    // Each click handler launches the path at its fixed m_outils index, 0 here.
    LancerOutil(m_outils[0].chemin);
}
void TFMain::LDalleClick()
{
    LancerOutil(m_outils[1].chemin);
}
void TFMain::LPredalleClick()
{
    LancerOutil(m_outils[2].chemin);
}
void TFMain::LSommierClick()
{
    LancerOutil(m_outils[3].chemin);
}
void TFMain::LPoutreSClick()
{
    LancerOutil(m_outils[4].chemin);
}
void TFMain::LEtudePPXPlancherClick()
{
    LancerOutil(m_outils[5].chemin);
}

void TFMain::LPlancherMouseMove(QLabel *label)
{
    // Moving within the same link changes nothing, which avoids a repaint at each mouse move.
    if (label == m_surligne)
        return;
    // The previous link is restored before the new one is marked, so at most one link is green.
    EffacerSurlignage();
    m_surligne = label;
    Surligner();
}

void TFMain::FormMouseMove()
{
    EffacerSurlignage();
}

void TFMain::FormDeactivate()
{
    EffacerSurlignage();
}

void TFMain::AfficherImportation()
{
    FRecupData->show();
    FRecupData->raise();
    FRecupData->activateWindow();
}

bool TFMain::eventFilter(QObject *objet, QEvent *evenement)
{
    // Finds the link's index in m_outils; an object that is not one of the six links goes to the
    // base filter.
    auto *label = qobject_cast<QLabel *>(objet);
    int index = -1;
    for (int i = 0; label && i < int(m_outils.size()); ++i)
        if (m_outils[i].lien == label)
            index = i;
    if (index < 0)
        return QWidget::eventFilter(objet, evenement);

    if (evenement->type() == QEvent::MouseMove) {
        LPlancherMouseMove(label);
        // The move is consumed so it does not reach the palette's mouseMoveEvent, which would
        // clear the highlight just set.
        return true;
    }
    if (evenement->type() == QEvent::MouseButtonRelease) {
        auto *souris = static_cast<QMouseEvent *>(evenement);
        // Only a left release inside the label launches, so a press dragged off the link does
        // nothing; releases of other buttons are swallowed too.
        if (souris->button() == Qt::LeftButton && label->rect().contains(souris->position().toPoint())) {
            switch (index) {
            case 0:
                LPlancherClick();
                break;
            case 1:
                LDalleClick();
                break;
            case 2:
                LPredalleClick();
                break;
            case 3:
                LSommierClick();
                break;
            case 4:
                LPoutreSClick();
                break;
            case 5:
                LEtudePPXPlancherClick();
                break;
            }
        }
        return true;
    }
    return QWidget::eventFilter(objet, evenement);
}

void TFMain::keyPressEvent(QKeyEvent *evenement)
{
    // Escape closes the palette; other keys keep the default handling.
    if (evenement->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(evenement);
}

void TFMain::mouseMoveEvent(QMouseEvent *evenement)
{
    // The pointer is over the window and not over a link, whose moves eventFilter consumes, so the
    // highlight goes.
    FormMouseMove();
    QWidget::mouseMoveEvent(evenement);
}

void TFMain::leaveEvent(QEvent *evenement)
{
    // The mouse left the palette: nothing stays highlighted behind it.
    EffacerSurlignage();
    QWidget::leaveEvent(evenement);
}

void TFMain::changeEvent(QEvent *evenement)
{
    // When another window becomes active the highlight is cleared.
    if (evenement->type() == QEvent::ActivationChange && !isActiveWindow())
        FormDeactivate();
    QWidget::changeEvent(evenement);
}

void TFMain::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    FormShow();
}

void TFMain::closeEvent(QCloseEvent *evenement)
{
    // Closing the palette ends the program, its other windows with it.
    FRecupData->close();
    FErreur->close();
    // The history window exists only once it has been opened from the menu, hence the test.
    if (FHistoriquePrix)
        FHistoriquePrix->close();
    QWidget::closeEvent(evenement);
}

void TFMain::contextMenuEvent(QContextMenuEvent *evenement)
{
    // The menu is built at each right click from the widget's actions; exec blocks until a choice
    // or dismissal.
    QMenu menu(this);
    menu.addActions(actions());
    menu.exec(evenement->globalPos());
}
