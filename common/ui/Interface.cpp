/*
 * Gathers the suite's graphical services behind free functions: message boxes installed as the
 * display of the message handler, Qt's French catalogue, measurement of the screen area and
 * placement of windows, option colours and focus frames, opening of addresses (help pages go to
 * the help window), the arrival warning, the keys of a main window, and the start-up checks.
 * Several of them share process-wide state kept in function-local statics: the opener, the help
 * file name, the imposed screen area and the translator. Whatever sets that state
 * (InstallerOuvreurAdresse, DefinirFichierAide, DefinirZoneEcran) must run before the readers
 * (OuvrirAdresse, estPageAide, ZoneEcran) for it to count. Each event filter is parented to the
 * window it serves, so it is deleted with that window.
 */
#include "Interface.h"

#include "FenetreAide.h"
#include "Plateforme.h"
#include "Formatage.h"
#include "Messages.h"
#include "ReglagesOutils.h"
#include "UConst.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tavo {

namespace {

// Builds a modal box from a Message. The type gives the icon and, when the message has no title,
// the title. Each flag set in m.boutons adds one button, in the order OK, Oui, Non, Annuler. The
// box returns the flag of the button that was clicked.
Bouton afficherBoite(const Message &m)
{
    QMessageBox boite(QApplication::activeWindow());
    switch (m.type) {
    case TypeMessage::Information:
        boite.setIcon(QMessageBox::Information);
        break;
    case TypeMessage::Avertissement:
        boite.setIcon(QMessageBox::Warning);
        break;
    case TypeMessage::Erreur:
        boite.setIcon(QMessageBox::Critical);
        break;
    case TypeMessage::Confirmation:
        boite.setIcon(QMessageBox::Question);
        break;
    }
    QString titre = m.titre;
    if (titre.isEmpty()) {
        switch (m.type) {
        case TypeMessage::Information:
            titre = QStringLiteral("Information");
            break;
        case TypeMessage::Avertissement:
            titre = QStringLiteral("Avertissement");
            break;
        case TypeMessage::Erreur:
            titre = QStringLiteral("Erreur");
            break;
        case TypeMessage::Confirmation:
            titre = QStringLiteral("Confirmation");
            break;
        }
    }
    boite.setWindowTitle(titre);
    boite.setText(m.texte);
    // addButton creates a new QPushButton each time, so the map is what ties a clicked button back
    // to its flag.
    QMap<QAbstractButton *, Bouton> boutons;
    auto ajouter = [&](Bouton b, const QString &texte, QMessageBox::ButtonRole role) {
        if (!(m.boutons & b))
            return;
        QPushButton *p = boite.addButton(texte, role);
        boutons.insert(p, b);
        if (m.defaut == b)
            boite.setDefaultButton(p);
        // Escape goes to Annuler when it is offered. With OK but no Annuler, OK takes Escape, so
        // Esc still closes a plain information box. For example, Ok|Annuler puts Escape on
        // Annuler, Ok alone puts it on Ok, and Oui|Non sets no escape button.
        if (b == BoutonAnnuler || (b == BoutonOk && !(m.boutons & BoutonAnnuler)))
            boite.setEscapeButton(p);
    };
    ajouter(BoutonOk, QStringLiteral("OK"), QMessageBox::AcceptRole);
    ajouter(BoutonOui, QStringLiteral("&Oui"), QMessageBox::YesRole);
    ajouter(BoutonNon, QStringLiteral("&Non"), QMessageBox::NoRole);
    ajouter(BoutonAnnuler, QStringLiteral("Annuler"), QMessageBox::RejectRole);
    boite.exec();
    // A clicked button that is not in the map (nothing clicked) answers Annuler when Annuler was
    // offered, and the default button otherwise.
    return boutons.value(boite.clickedButton(), (m.boutons & BoutonAnnuler) ? BoutonAnnuler : m.defaut);
}

// The opener installed with InstallerOuvreurAdresse. It is an empty std::function until one is
// installed, so OuvrirAdresse falls through to its own handling.
OuvreurAdresse &ouvreur()
{
    static OuvreurAdresse o;
    return o;
}

// The program's help file name. It stays empty until DefinirFichierAide is called.
QString &fichierAide()
{
    static QString f;
    return f;
}

} // namespace

void InstallerMessagesGraphiques()
{
    InstallerGestionnaireMessages(afficherBoite);
    InstallerTraductionsQt();
}

bool InstallerTraductionsQt()
{
    // A QPointer becomes null if the translator is destroyed along with its application, so a
    // later application gets a fresh translator instead of a dangling one.
    static QPointer<QTranslator> traduction;
    if (traduction)
        return true;
    // Without an application object there is nothing to parent or install the translator on. The
    // function returns false, and a later call may still succeed.
    if (!QCoreApplication::instance())
        return false;
    // Qt's catalogue of its own widgets; the suite speaks French only, so the
    // desktop's language is not asked.
    auto *t = new QTranslator(QCoreApplication::instance());
    const QString dossier = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // The qtbase catalogue is tried first and qt_fr is the fallback. When neither loads, the
    // translator is deleted and nothing is installed.
    if (!t->load(QStringLiteral("qtbase_fr"), dossier) && !t->load(QStringLiteral("qt_fr"), dossier)) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    traduction = t;
    return true;
}

namespace {
QRect &zoneImposee()
{
    // An empty rectangle means no imposed area, so ZoneEcran asks the real screen.
    static QRect zone;
    return zone;
}
} // namespace

void DefinirZoneEcran(const QRect &zone)
{
    zoneImposee() = zone;
}

// An imposed area is returned as it is, with no room kept for a task bar. Otherwise the window's
// own screen is used, else the primary screen. With no screen at all the result is an empty
// rectangle, which PlacerDansEcran takes as "leave the window alone". For example, a 1920 x 1080
// screen that reports no bar gives 1920 x 1040.
QRect ZoneEcran(const QWidget *fenetre)
{
    if (!zoneImposee().isEmpty())
        return zoneImposee();
    const QScreen *ecran = fenetre ? fenetre->screen() : nullptr;
    if (!ecran)
        ecran = QGuiApplication::primaryScreen();
    if (!ecran)
        return QRect();
    QRect zone = ecran->availableGeometry();
    // A desktop that tells of no task bar may still show one (a plain X
    // server, a panel that reserves nothing): room is kept for a common one,
    // so that a window placed there never hides under it.
    if (zone == ecran->geometry())
        zone.setBottom(zone.bottom() - HauteurBarreTachesHabituelle);
    return zone;
}

// Keeping its size when hidden makes the layout hold the label's room while it is invisible. The
// minimum width only grows, so a second call with a shorter text never shrinks the label.
void FigerTailleEtiquette(QLabel *l, const QString &plusLong)
{
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Fixed);
    sp.setRetainSizeWhenHidden(true);
    l->setSizePolicy(sp);
    const QFontMetrics fm = l->fontMetrics();
    l->setFixedHeight(fm.height());
    l->setMinimumWidth(std::max(l->minimumWidth(), fm.horizontalAdvance(plusLong)));
}

// For example, a mapped window whose measured frame is 1, 30, 1, 1 still gets 8, 38, 8, 8. A frame
// of 10, 45, 10, 10 is kept as measured.
QMargins MargesCadreFenetre(const QWidget *fenetre)
{
    // Before the window is mapped the desktop has not told its frame yet:
    // room is kept for a common title bar and border, or for the real frame
    // when it is known and larger.
    QMargins m = MargesCadreHabituelles;
    if (fenetre && fenetre->isVisible()) {
        const QRect cadre = fenetre->frameGeometry();
        const QRect dedans = fenetre->geometry();
        m = QMargins(std::max(m.left(), dedans.left() - cadre.left()), std::max(m.top(), dedans.top() - cadre.top()),
                     std::max(m.right(), cadre.right() - dedans.right()),
                     std::max(m.bottom(), cadre.bottom() - dedans.bottom()));
    }
    return m;
}

// The room is the area less the frame margins. The wanted size is first cut to that room, then
// raised to the minimum size and capped at the maximum size. For example, in a 1366 x 728 area
// with margins 8, 38, 8, 8, the room is 1350 x 682. A wanted 1200 x 900 becomes 1200 x 682, its
// frame is 1216 x 728, and the window lands 75 to the right of the area's left edge and at its
// top.
void PlacerDansEcran(QWidget *fenetre, const QSize &voulue)
{
    const QRect zone = ZoneEcran(fenetre);
    if (zone.isEmpty())
        return;
    const QMargins m = MargesCadreFenetre(fenetre);
    const QSize place(zone.width() - m.left() - m.right(), zone.height() - m.top() - m.bottom());
    QSize taille = (voulue.isValid() ? voulue : fenetre->size()).boundedTo(place);
    // The minimum size wins over the area. A window whose minimum is larger than the room
    // overflows it, and the max(0, …) below then keeps its top left corner inside the area.
    taille = taille.expandedTo(fenetre->minimumSize()).boundedTo(fenetre->maximumSize());
    if (taille != fenetre->size())
        fenetre->resize(taille);
    // The frame centred in the area; a window larger than the area keeps its
    // title bar and its top left corner on the screen.
    const QSize cadre(taille.width() + m.left() + m.right(), taille.height() + m.top() + m.bottom());
    const int x = zone.left() + std::max(0, (zone.width() - cadre.width()) / 2);
    const int y = zone.top() + std::max(0, (zone.height() - cadre.height()) / 2);
    // A window placed as it is being shown already has its native window but
    // no frame yet: a move then places the inside of the window, and the
    // title bar would go above the screen. The inside goes where it will be
    // once framed (a platform that draws no frame has none to keep room for).
    if (fenetre->testAttribute(Qt::WA_WState_Created) && fenetre->frameGeometry() == fenetre->geometry()
        && QGuiApplication::platformName() != QLatin1String("offscreen"))
        fenetre->move(x + m.left(), y + m.top());
    else
        fenetre->move(x, y);
}

void PlacerDansEcran(QWidget *fenetre)
{
    PlacerDansEcran(fenetre, QSize());
}

// Each of the icon and the buttons is counted as one title bar height on each side, plus the
// border on each side. For example, a title 200 px wide gives 200 + 2·38 + 2·8 = 292.
int LargeurTitre(const QString &titre)
{
    QFont police = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    police.setBold(true);
    const int bouton = MargesCadreHabituelles.top();
    return QFontMetrics(police).horizontalAdvance(titre) + 2 * bouton + 2 * MargesCadreHabituelles.left();
}

void PeindreOption(QAbstractButton *option, bool enEvidence)
{
    // An option paints its background in its own background role (the button
    // face), not in the window colour: both roles get the colour, so that it
    // shows whatever the style.
    const QPalette normale = QApplication::palette(option);
    // The colours come from the application's palette for this class of widget, not from the
    // option's current palette. Repeated calls therefore never build on an earlier colouring.
    const QColor fond = normale.color(enEvidence ? QPalette::ToolTipBase : QPalette::Button);
    const QColor texte = normale.color(enEvidence ? QPalette::ToolTipText : QPalette::ButtonText);
    QPalette p = option->palette();
    for (QPalette::ColorRole r : {QPalette::Window, QPalette::Button, option->backgroundRole()})
        p.setColor(r, fond);
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::ButtonText, option->foregroundRole()})
        p.setColor(r, texte);
    option->setAutoFillBackground(true);
    option->setPalette(p);
}

void RetablirOption(QAbstractButton *option)
{
    // Undoes both settings made by PeindreOption.
    option->setAutoFillBackground(false);
    option->setPalette(QPalette());
}

namespace {
// The styles draw the focus frame of an option only when the focus came from
// the keyboard's Tab; the screens move it with Enter too, so the window is
// told that the keyboard moves the focus whenever an option receives it.
class FiltreFocusOptions : public QObject {
public:
    // The filter is installed on the whole application because FocusIn goes to the option itself,
    // not to its window.
    explicit FiltreFocusOptions(QWidget *fenetre) : QObject(fenetre), m_fenetre(fenetre)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::FocusIn || !m_fenetre || !o->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(o);
        if (w->window() != m_fenetre || !(qobject_cast<QRadioButton *>(w) || qobject_cast<QCheckBox *>(w)))
            return false;
        // The attribute is set only once, and then the whole window is repainted. The option that
        // has just received the focus is always repainted so it draws its frame. Returning false
        // lets the focus event go on as usual.
        if (!m_fenetre->testAttribute(Qt::WA_KeyboardFocusChange)) {
            m_fenetre->setAttribute(Qt::WA_KeyboardFocusChange);
            m_fenetre->update();
        }
        w->update();
        return false;
    }

private:
    QPointer<QWidget> m_fenetre;
};
} // namespace

void MontrerFocusOptions(QWidget *fenetre)
{
    // Each call installs one more filter, so it is meant to be called once per window.
    new FiltreFocusOptions(fenetre);
}

OuvreurAdresse InstallerOuvreurAdresse(OuvreurAdresse o)
{
    // The previous opener is returned so a caller can put it back. Installing an empty function
    // restores the default routing.
    OuvreurAdresse ancien = std::move(ouvreur());
    ouvreur() = std::move(o);
    return ancien;
}

namespace {
// A page of the program's help folder, which the program shows itself.
bool estPageAide(const QUrl &url)
{
    // A help page is a local .html or .htm file whose folder is exactly the help folder. That
    // folder is the folder of topic 0 for the current help file, or of FichierAide beside the
    // executable when none is set. For example, with "/opt/x/OUTILS TAVO.HLP",
    // "/opt/x/aide/7.html" matches, while a page in "/opt/x/aide/images" does not.
    if (!url.isLocalFile())
        return false;
    const QFileInfo page(url.toLocalFile());
    const QString suffixe = page.suffix().toLower();
    if (suffixe != QLatin1String("html") && suffixe != QLatin1String("htm"))
        return false;
    const QString fichier = FichierAideCourant().isEmpty()
        ? QCoreApplication::applicationDirPath() + QLatin1Char('/') + FichierAide
        : FichierAideCourant();
    return page.absolutePath() == QFileInfo(PageAide(fichier, 0)).absolutePath();
}
} // namespace

bool OuvrirAdresse(const QUrl &url)
{
    // An installed opener sees every address, help pages included, before the help window or the
    // desktop is asked.
    if (ouvreur())
        return ouvreur()(url);
    if (estPageAide(url))
        return FenetreAide::instance()->afficher(url);
    return QDesktopServices::openUrl(url);
}

void DefinirFichierAide(const QString &fichier)
{
    fichierAide() = fichier;
}

QString FichierAideCourant()
{
    return fichierAide();
}

QString PageAide(const QString &fichier, int sujet)
{
    // Only the folder of the help file name is used. For example, "/opt/x/OUTILS TAVO.HLP" with
    // topic 7 gives "/opt/x/aide/7.html".
    const QString dossier = QFileInfo(fichier).absolutePath();
    return dossier + QStringLiteral("/aide/%1.html").arg(sujet);
}

bool AfficherAide(const QString &fichier, int sujet)
{
    // The help file is set first, so that estPageAide recognises the page through OuvrirAdresse.
    DefinirFichierAide(fichier);
    const QString page = PageAide(fichier, sujet);
    if (!QFileInfo::exists(page)) {
        MessageErreur(QStringLiteral("La rubrique d'aide n° %1 est introuvable (%2).")
                          .arg(sujet)
                          .arg(QDir::toNativeSeparators(page)));
        return false;
    }
    // The page opens in the program's own help window (OuvrirAdresse knows
    // the help folder); tests read the address instead.
    return OuvrirAdresse(QUrl::fromLocalFile(page));
}

namespace {
class FiltreAvertissement : public QObject {
public:
    // The timer restarts at each activation until it has fired once. The countdown therefore runs
    // from the most recent activation, and deactivating the window does not pause it. Once m_fini
    // is set, activations are ignored.
    FiltreAvertissement(QWidget *fenetre, QLabel *label, int delai) : QObject(fenetre), m_label(label)
    {
        m_minuterie.setInterval(delai);
        m_minuterie.setSingleShot(false);
        m_minuterie.stop();
        connect(&m_minuterie, &QTimer::timeout, this, [this] {
            m_minuterie.stop();
            m_fini = true;
            // The label is held through a QPointer, so a label deleted before the timer fires is
            // simply skipped.
            if (m_label)
                m_label->hide();
        });
        // The filter goes on the window alone, since WindowActivate is sent to the window. A
        // window that is already active may send no activation event, which is why the timer
        // starts at once in that case.
        fenetre->installEventFilter(this);
        if (fenetre->isActiveWindow())
            m_minuterie.start();
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::WindowActivate && !m_fini)
            m_minuterie.start();
        return QObject::eventFilter(o, e);
    }

private:
    QPointer<QLabel> m_label;
    QTimer m_minuterie;
    bool m_fini = false;
};
} // namespace

void InstallerAvertissement(QWidget *fenetre, QLabel *label, int delaiMs)
{
    new FiltreAvertissement(fenetre, label, delaiMs);
}

void PreparerLabelAvertissement(QLabel *label)
{
    label->setText(TexteAvertissement);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(p);
    label->setStyleSheet(QStringLiteral("color: red;"));
}

namespace {
class FiltreTouches : public QObject {
public:
    // The filter is installed application-wide so it sees a key before the focused control of the
    // window does. Keys in other windows, such as dialogs, pass through because their top-level
    // window differs.
    FiltreTouches(QWidget *fenetre, int sujet) : QObject(fenetre), m_fenetre(fenetre), m_sujet(sujet)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress || !m_fenetre || !o->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(o);
        if (w->window() != m_fenetre)
            return false;
        const int touche = static_cast<QKeyEvent *>(e)->key();
        // Esc and F1 are consumed (true), so no control of the window also handles them.
        if (touche == Qt::Key_Escape) {
            m_fenetre->close();
            return true;
        }
        if (touche == Qt::Key_F1 && m_sujet > 0) {
            // Uses the help file name last set, which DemarrerFenetrePrincipale sets beside the
            // executable.
            AfficherAide(FichierAideCourant(), m_sujet);
            return true;
        }
        return false;
    }

private:
    QPointer<QWidget> m_fenetre;
    int m_sujet;
};
} // namespace

void InstallerTouchesPrincipales(QWidget *fenetre, int sujetAide)
{
    new FiltreTouches(fenetre, sujetAide);
}

ResultatDemarrage DemarrerFenetrePrincipale(const DescriptionOutil &outil)
{
    const QString executable = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());

    // The tool's path is written only when the value does not exist yet, so an existing path is
    // never overwritten.
    if (!outil.valeurChemin.isEmpty() && !ValeurOutilsExiste(outil.valeurChemin))
        EcrireCheminOutils(outil.valeurChemin, executable);

    QString texteNiveau;
    LireValeurOutils(outil.valeurNiveau, texteNiveau);
    int niveau = 0;
    // When the stored level is not an integer, the user gets an error, nothing is updated and
    // start-up goes on.
    if (!LireEntier(texteNiveau, niveau)) {
        MessageErreur(QStringLiteral("« %1 » n'est pas une valeur entière correcte (niveau de mise à jour « %2 »).")
                          .arg(texteNiveau, outil.valeurNiveau));
    } else {
        // For example, with outil.niveau 400: a stored 300 runs the update step and, on success,
        // writes 400. A stored 500 quits when quitterAuDessus is set; otherwise it is left alone,
        // so the stored level is never lowered.
        if (outil.quitterAuDessus && niveau > outil.niveau)
            return ResultatDemarrage::Quitter;
        if (niveau < outil.niveau) {
            const bool ok = outil.mettreAJour ? outil.mettreAJour() : true;
            if (ok)
                EcrireValeurOutils(outil.valeurNiveau, QString::number(outil.niveau));
            else
                MessageErreur(MessageErreurMiseAJour);
        }
    }

    // The help file is set whatever happened with the level, after any update step has run.
    DefinirFichierAide(QCoreApplication::applicationDirPath() + '/' + FichierAide);
    return ResultatDemarrage::Continuer;
}

bool PreparerAffichage(int argc, char **argv)
{
    bool sansFenetre = false;
    // Any of these flags, anywhere after the program name, means no window is needed.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--calcul") || !std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")
            || !std::strcmp(argv[i], "--importer") || !std::strcmp(argv[i], "--installer"))
            sansFenetre = true;
    }
    if (sansFenetre) {
        // A platform already chosen in QT_QPA_PLATFORM is kept, so the user can still force one.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return true;
    }
    // A window is refused only when no platform is forced and no display is available.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !AffichageDisponible()) {
        std::fprintf(stderr, "%s\n",
                     QStringLiteral("Aucun affichage graphique n'est disponible (ni DISPLAY ni WAYLAND_DISPLAY) : "
                                    "lancez ce programme dans une session graphique, "
                                    "ou utilisez --calcul pour un calcul en ligne de commande (--help pour l'aide).")
                         .toLocal8Bit()
                         .constData());
        return false;
    }
    return true;
}

} // namespace tavo
