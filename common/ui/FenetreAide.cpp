/*
 * Shows the suite's help pages in one program-wide window. PagesAide reads a folder of HTML pages,
 * orders them by the contents page and then by file name, and keeps each page's text folded by
 * TexteRecherche for searching. FenetreAide shows a contents tree, a search tab and a browser.
 * afficher and suivreLien reload the folder through chargerDossier only when the page lies in
 * another folder. Every clicked link goes through suivreLien: HTML pages stay in the window, other
 * files and addresses go to the system. A search result keeps its file and query, so surlignerMots
 * can highlight the words once the page is open.
 */
#include "FenetreAide.h"

#include "Interface.h"
#include "Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tavo {

namespace {

// The program's single help window. A QPointer reads null once the window is deleted (deleteLater
// at quit), and instance() then creates a new one.
QPointer<FenetreAide> &fenetreDuProgramme()
{
    static QPointer<FenetreAide> f;
    return f;
}

// Read as UTF-8. An unreadable file gives an empty string: no entries from a missing contents
// page, no style sheet without aide.css, an empty title and text for a page.
QString lireFichier(const QString &chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The text a piece of markup shows (entities decoded, tags dropped).
QString texteDe(const QString &html)
{
    return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

// The first title element, matched lazily across lines and in any case. Empty when there is none;
// the constructor then falls back to the file name.
QString titreDe(const QString &html)
{
    static const QRegularExpression titre(QStringLiteral("<title[^>]*>(.*?)</title>"),
                                          QRegularExpression::DotMatchesEverythingOption
                                              | QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = titre.match(html);
    return m.hasMatch() ? texteDe(m.captured(1)) : QString();
}

// Topic pages ("7.html") by number, then the other pages by name.
bool avantDansLeDossier(const QString &a, const QString &b)
{
    bool nombreA = false, nombreB = false;
    const int na = QFileInfo(a).completeBaseName().toInt(&nombreA);
    const int nb = QFileInfo(b).completeBaseName().toInt(&nombreB);
    // Example: "7.html" comes before "12.html" (7 < 12, whereas as strings "12" sorts first), and
    // "7.html" comes before "index.html". Two named pages compare as plain strings.
    if (nombreA && nombreB)
        return na < nb;
    if (nombreA != nombreB)
        return nombreA;
    return a < b;
}

// Only .html and .htm pages, in any case, are shown in the browser; suivreLien hands any other
// file to the system.
bool estPageHtml(const QString &fichier)
{
    const QString suffixe = QFileInfo(fichier).suffix().toLower();
    return suffixe == QLatin1String("html") || suffixe == QLatin1String("htm");
}

} // namespace

// Folds a text to the form that search and highlighting compare. Example: "Cœur d’Été" becomes
// "coeur d'ete": É splits into E plus an accent that is dropped, œ is spelled out, the curly quote
// becomes a straight one, and everything is case-folded. The result can be longer than the input,
// which surlignerMots maps back.
QString TexteRecherche(const QString &texte)
{
    // The compatibility decomposition parts letters from their accents (and
    // turns no-break spaces into spaces); the accents are then dropped.
    const QString decompose = texte.normalized(QString::NormalizationForm_KD);
    QString r;
    r.reserve(decompose.size());
    for (const QChar c : decompose) {
        switch (c.category()) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            continue;
        default:
            break;
        }
        switch (c.unicode()) {
        case 0x0152: // Œ œ
        case 0x0153:
            r += QLatin1String("oe");
            continue;
        case 0x00C6: // Æ æ
        case 0x00E6:
            r += QLatin1String("ae");
            continue;
        case 0x2018: // ‘ ’ ʼ
        case 0x2019:
        case 0x02BC:
            r += QLatin1Char('\'');
            continue;
        default:
            r += c.toCaseFolded();
        }
    }
    return r;
}

// Builds m_pages in contents order. First come the pages the contents page links, each under the
// last h2 heading seen before its link, with the link text as its label. Then come the folder's
// other pages, in avantDansLeDossier order, with no label or section. Each page is then read for
// its title and searchable text, so m_textes[i] always belongs to m_pages[i].
PagesAide::PagesAide(const QString &dossier) : m_dossier(QDir(dossier).absolutePath())
{
    const QDir d(m_dossier);
    QStringList fichiers = d.entryList({QStringLiteral("*.html"), QStringLiteral("*.htm")}, QDir::Files);
    // The contents page itself is never an entry; accueil() opens it instead.
    fichiers.removeAll(PageSommaire);
    std::sort(fichiers.begin(), fichiers.end(), avantDansLeDossier);

    // The contents page: its headings and, under each, the links to the pages.
    static const QRegularExpression balise(
        QStringLiteral(R"(<h2[^>]*>(.*?)</h2>|<a\s[^>]*href\s*=\s*"([^"#?]*)[^"]*"[^>]*>(.*?)</a>)"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    QSet<QString> places;
    QString rubrique;
    // Headings and links come in page order: a heading sets the section of the links that follow
    // it.
    for (auto it = balise.globalMatch(lireFichier(d.filePath(PageSommaire))); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart(1) >= 0) {
            rubrique = texteDe(m.captured(1));
            continue;
        }
        const QString nom = m.captured(2);
        // A link counts only when it names a page of this very folder: relative, no subfolder,
        // among the listed files, and the first link to it (a page linked twice stays where it
        // first appears). The pattern cuts anchors and queries, so "3.html#a" counts as "3.html".
        if (nom.isEmpty() || !QUrl(nom).isRelative() || nom.contains(QLatin1Char('/')) || !fichiers.contains(nom)
            || places.contains(nom))
            continue;
        places.insert(nom);
        m_pages.append(Page{d.filePath(nom), {}, texteDe(m.captured(3)), rubrique});
    }
    for (const QString &nom : std::as_const(fichiers))
        if (!places.contains(nom))
            m_pages.append(Page{d.filePath(nom), {}, {}, {}});

    // The title falls back to the file name, and the label falls back to the title.
    for (Page &p : m_pages) {
        const QString html = lireFichier(p.fichier);
        p.titre = titreDe(html);
        if (p.titre.isEmpty())
            p.titre = QFileInfo(p.fichier).fileName();
        if (p.libelle.isEmpty())
            p.libelle = p.titre;
        // The page's text as the browser renders it (entities decoded, tags dropped), folded for
        // search.
        QTextDocument document;
        document.setHtml(html);
        m_textes.append(TexteRecherche(document.toPlainText()));
    }
}

// The contents page when the folder has one, otherwise the first page; empty when the folder holds
// no page.
QString PagesAide::accueil() const
{
    const QString sommaire = QDir(m_dossier).filePath(PageSommaire);
    if (QFileInfo::exists(sommaire))
        return sommaire;
    return m_pages.isEmpty() ? QString() : m_pages.first().fichier;
}

// Example: « Dalle, "alvéolée" dalle » gives "dalle" and "alveolee". The guillemets alone become
// empty and are skipped, the comma and quotes are trimmed, and the second "dalle" is a duplicate.
QStringList PagesAide::motsRecherches(const QString &requete)
{
    static const QRegularExpression blancs(QStringLiteral("\\s+"));
    QStringList mots;
    for (QString mot : TexteRecherche(requete).split(blancs, Qt::SkipEmptyParts)) {
        // Quotes and punctuation around a word are not part of it.
        while (!mot.isEmpty() && !mot.front().isLetterOrNumber())
            mot.remove(0, 1);
        while (!mot.isEmpty() && !mot.back().isLetterOrNumber())
            mot.chop(1);
        if (!mot.isEmpty() && !mots.contains(mot))
            mots.append(mot);
    }
    return mots;
}

// A page is found only when it holds every word. Pages are ranked by total occurrences, most
// first; the sort is stable, so equal totals keep contents order. Example: with "dalle" and
// "prix", a page with 3 and 1 (total 4) ranks before one with 2 and 1 (total 3), and a page
// without "prix" is left out.
QList<PagesAide::Page> PagesAide::rechercher(const QString &requete) const
{
    const QStringList mots = motsRecherches(requete);
    if (mots.isEmpty())
        return {};
    struct Trouvee {
        qsizetype occurrences;
        qsizetype index;
    };
    QList<Trouvee> trouvees;
    for (qsizetype i = 0; i < m_textes.size(); ++i) {
        qsizetype total = 0;
        bool tous = true;
        for (const QString &mot : mots) {
            // Counts substrings, not whole words: "dalle" is also counted inside "dalles".
            const qsizetype n = m_textes[i].count(mot);
            if (n == 0) {
                tous = false;
                break;
            }
            total += n;
        }
        if (tous)
            trouvees.append({total, i});
    }
    std::stable_sort(trouvees.begin(), trouvees.end(),
                     [](const Trouvee &a, const Trouvee &b) { return a.occurrences > b.occurrences; });
    QList<Page> pages;
    for (const Trouvee &t : std::as_const(trouvees))
        pages.append(m_pages[t.index]);
    return pages;
}

// Creates the window on the first call, or after the previous one was deleted; it is not shown
// here, afficher does that.
FenetreAide *FenetreAide::instance()
{
    if (!fenetreDuProgramme()) {
        auto *f = new FenetreAide;
        fenetreDuProgramme() = f;
        // The window is the program's: it goes with it.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, f, &QObject::deleteLater);
    }
    return fenetreDuProgramme();
}

// Null when no window was created yet or it is gone; never creates one.
FenetreAide *FenetreAide::existante()
{
    return fenetreDuProgramme();
}

// The window is built unplaced and unloaded; afficher loads a folder and places the window the
// first time it shows.
FenetreAide::FenetreAide() : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("FenetreAide"));
    setWindowTitle(QStringLiteral("Aide"));
    // The help stays beside the tool: closing the tool's window still ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    Navigateur = new QTextBrowser;
    Navigateur->setObjectName(QStringLiteral("Navigateur"));
    // Every link goes through suivreLien: help pages here, the rest outside.
    Navigateur->setOpenLinks(false);
    Navigateur->setOpenExternalLinks(false);
    connect(Navigateur, &QTextBrowser::anchorClicked, this, &FenetreAide::suivreLien);
    connect(Navigateur, &QTextBrowser::sourceChanged, this, &FenetreAide::pageChangee);

    ArbreSommaire = new QTreeWidget;
    ArbreSommaire->setObjectName(QStringLiteral("ArbreSommaire"));
    ArbreSommaire->setHeaderHidden(true);
    // Section headings carry no file, so clicking them opens nothing.
    auto ouvrirArbre = [this](QTreeWidgetItem *item) {
        const QString fichier = item ? item->data(0, Qt::UserRole).toString() : QString();
        if (!fichier.isEmpty())
            ouvrirEntree(fichier);
    };
    connect(ArbreSommaire, &QTreeWidget::itemClicked, this, ouvrirArbre);
    connect(ArbreSommaire, &QTreeWidget::itemActivated, this, ouvrirArbre);

    ERecherche = new QLineEdit;
    ERecherche->setObjectName(QStringLiteral("ERecherche"));
    ERecherche->setPlaceholderText(QStringLiteral("Mots à chercher"));
    ERecherche->setClearButtonEnabled(true);
    SBRechercher = new QPushButton(QStringLiteral("Rechercher"));
    SBRechercher->setObjectName(QStringLiteral("SBRechercher"));
    LResultats = new QLabel;
    LResultats->setObjectName(QStringLiteral("LResultats"));
    LResultats->setWordWrap(true);
    ListeResultats = new QListWidget;
    ListeResultats->setObjectName(QStringLiteral("ListeResultats"));
    // Long page titles wrap rather than hide behind a scroll bar.
    ListeResultats->setWordWrap(true);
    ListeResultats->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(ERecherche, &QLineEdit::returnPressed, this, &FenetreAide::rechercher);
    connect(SBRechercher, &QPushButton::clicked, this, &FenetreAide::rechercher);
    // Each result carries its file and the query it came from, so the highlight uses that search's
    // words even when the field has changed since. The page is opened first, because changing the
    // page clears the highlights in pageChangee.
    auto ouvrirResultat = [this](QListWidgetItem *item) {
        if (!item)
            return;
        ouvrirEntree(item->data(Qt::UserRole).toString());
        surlignerMots(PagesAide::motsRecherches(item->data(Qt::UserRole + 1).toString()));
    };
    connect(ListeResultats, &QListWidget::itemClicked, this, ouvrirResultat);
    connect(ListeResultats, &QListWidget::itemActivated, this, ouvrirResultat);

    auto *recherche = new QWidget;
    auto *dispositionRecherche = new QVBoxLayout(recherche);
    auto *ligne = new QHBoxLayout;
    ligne->addWidget(ERecherche, 1);
    ligne->addWidget(SBRechercher);
    dispositionRecherche->addLayout(ligne);
    dispositionRecherche->addWidget(LResultats);
    dispositionRecherche->addWidget(ListeResultats, 1);

    Onglets = new QTabWidget;
    Onglets->setObjectName(QStringLiteral("Onglets"));
    Onglets->addTab(ArbreSommaire, QStringLiteral("Sommaire"));
    Onglets->addTab(recherche, QStringLiteral("Rechercher"));
    // Tab 1 is the search tab, added second.
    connect(Onglets, &QTabWidget::currentChanged, this, [this](int onglet) {
        if (onglet == 1)
            ERecherche->setFocus();
    });

    SBPrecedent = new QPushButton(QStringLiteral("Précédent"));
    SBPrecedent->setObjectName(QStringLiteral("SBPrecedent"));
    SBSuivant = new QPushButton(QStringLiteral("Suivant"));
    SBSuivant->setObjectName(QStringLiteral("SBSuivant"));
    SBSommaire = new QPushButton(QStringLiteral("Sommaire"));
    SBSommaire->setObjectName(QStringLiteral("SBSommaire"));
    SBFermer = new QPushButton(QStringLiteral("Fermer"));
    SBFermer->setObjectName(QStringLiteral("SBFermer"));
    SBPrecedent->setEnabled(false);
    SBSuivant->setEnabled(false);
    // The history buttons follow the browser's own back and forward availability.
    connect(SBPrecedent, &QPushButton::clicked, Navigateur, &QTextBrowser::backward);
    connect(SBSuivant, &QPushButton::clicked, Navigateur, &QTextBrowser::forward);
    connect(Navigateur, &QTextBrowser::backwardAvailable, SBPrecedent, &QWidget::setEnabled);
    connect(Navigateur, &QTextBrowser::forwardAvailable, SBSuivant, &QWidget::setEnabled);
    connect(SBSommaire, &QPushButton::clicked, this, [this] {
        if (m_pages && !m_pages->accueil().isEmpty())
            ouvrirEntree(m_pages->accueil());
    });
    connect(SBFermer, &QPushButton::clicked, this, &QWidget::close);
    auto *echap = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(echap, &QShortcut::activated, this, &QWidget::close);

    auto *barre = new QHBoxLayout;
    barre->addWidget(SBPrecedent);
    barre->addWidget(SBSuivant);
    barre->addWidget(SBSommaire);
    barre->addStretch(1);
    barre->addWidget(SBFermer);

    auto *separation = new QSplitter(Qt::Horizontal);
    separation->addWidget(Onglets);
    separation->addWidget(Navigateur);
    // The browser takes any extra width; the tabs start at 280 of the first 1000 pixels and cannot
    // be collapsed.
    separation->setStretchFactor(0, 0);
    separation->setStretchFactor(1, 1);
    separation->setSizes({280, 720});
    separation->setChildrenCollapsible(false);

    auto *principal = new QVBoxLayout(this);
    principal->addLayout(barre);
    principal->addWidget(separation, 1);

    setMinimumSize(560, 360);
    resize(1000, 700);
}

FenetreAide::~FenetreAide() = default;

// Anything other than an existing local file gives an error message and false. The page's folder
// is loaded only when it differs from the loaded one. A minimized window is restored, and the
// window is raised and activated either way.
bool FenetreAide::afficher(const QUrl &page)
{
    const QFileInfo info(page.toLocalFile());
    if (!page.isLocalFile() || !info.isFile()) {
        MessageErreur(QStringLiteral("La page d'aide %1 est introuvable.")
                          .arg(QDir::toNativeSeparators(page.isLocalFile() ? page.toLocalFile() : page.toString())));
        return false;
    }
    // Compared as absolute paths, the form PagesAide keeps its folder in.
    if (!m_pages || m_pages->dossier() != info.absolutePath())
        chargerDossier(info.absolutePath());
    Navigateur->setSource(page);
    if (!m_placee) {
        // The first opening: within the screen (a 1366 x 768 laptop included), centred.
        PlacerDansEcran(this, QSize(1000, 700));
        m_placee = true;
    }
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
    return true;
}

QUrl FenetreAide::pageCourante() const
{
    return Navigateur->source();
}

void FenetreAide::suivreLien(const QUrl &lien)
{
    // Resolved against the current page, so a relative "5.html" points into the same folder as
    // that page.
    const QUrl cible = Navigateur->source().resolved(lien);
    if (!cible.isLocalFile()) {
        if (!OuvrirAdresse(cible))
            MessageErreur(QStringLiteral("L'adresse %1 ne peut pas être ouverte : aucun programme n'est disponible "
                                         "pour l'afficher.")
                              .arg(cible.toString()));
        return;
    }
    const QString fichier = cible.toLocalFile();
    if (!QFileInfo(fichier).isFile()) {
        MessageErreur(QStringLiteral("La page d'aide %1 est introuvable.").arg(QDir::toNativeSeparators(fichier)));
        return;
    }
    if (estPageHtml(fichier)) {
        // An HTML page from another folder rebuilds the contents and search for that folder before
        // it is shown.
        if (!m_pages || m_pages->dossier() != QFileInfo(fichier).absolutePath())
            chargerDossier(QFileInfo(fichier).absolutePath());
        Navigateur->setSource(cible);
        return;
    }
    // Another kind of file (a document, a drawing): the user's own viewer.
    if (!OuvrirAdresse(cible))
        MessageErreur(QStringLiteral("Le fichier %1 ne peut pas être ouvert : aucun programme n'est disponible pour "
                                     "l'afficher.")
                          .arg(QDir::toNativeSeparators(fichier)));
}

// A query with no word left, such as punctuation only, asks for words. Before any folder is loaded
// (m_pages null), every search finds nothing.
void FenetreAide::rechercher()
{
    ListeResultats->clear();
    const QString requete = ERecherche->text();
    if (PagesAide::motsRecherches(requete).isEmpty()) {
        LResultats->setText(QStringLiteral("Tapez les mots à chercher."));
        return;
    }
    const QList<PagesAide::Page> trouvees = m_pages ? m_pages->rechercher(requete) : QList<PagesAide::Page>();
    if (trouvees.isEmpty())
        LResultats->setText(QStringLiteral("Aucune page ne contient « %1 ».").arg(requete.simplified()));
    else if (trouvees.size() == 1)
        LResultats->setText(QStringLiteral("1 page trouvée :"));
    else
        LResultats->setText(QStringLiteral("%1 pages trouvées :").arg(trouvees.size()));
    for (const PagesAide::Page &p : trouvees) {
        auto *item = new QListWidgetItem(p.titre, ListeResultats);
        item->setToolTip(p.titre);
        item->setData(Qt::UserRole, p.fichier);
        item->setData(Qt::UserRole + 1, requete);
    }
    if (ListeResultats->count() > 0)
        ListeResultats->setCurrentRow(0);
}

// Replaces the pages and clears the previous results. Pages with a section go under one bold
// heading per section, created at that section's first page; the heading is enabled but not
// selectable. The other pages sit at the top level. Each item holds the page's absolute path,
// which pageChangee compares.
void FenetreAide::chargerDossier(const QString &dossier)
{
    m_pages = std::make_unique<PagesAide>(dossier);
    // The common look of the pages (the stylesheet they link), which the
    // browser applies to every page of the folder.
    Navigateur->document()->setDefaultStyleSheet(lireFichier(QDir(dossier).filePath(QStringLiteral("aide.css"))));
    ArbreSommaire->clear();
    ListeResultats->clear();
    LResultats->clear();
    QHash<QString, QTreeWidgetItem *> rubriques;
    for (const PagesAide::Page &p : m_pages->sommaire()) {
        QTreeWidgetItem *parent = nullptr;
        if (!p.rubrique.isEmpty()) {
            parent = rubriques.value(p.rubrique);
            if (!parent) {
                parent = new QTreeWidgetItem(ArbreSommaire, {p.rubrique});
                parent->setFlags(Qt::ItemIsEnabled);
                QFont f = parent->font(0);
                f.setBold(true);
                parent->setFont(0, f);
                rubriques.insert(p.rubrique, parent);
            }
        }
        auto *item
            = parent ? new QTreeWidgetItem(parent, {p.libelle}) : new QTreeWidgetItem(ArbreSommaire, {p.libelle});
        item->setData(0, Qt::UserRole, p.fichier);
        item->setToolTip(0, p.titre);
    }
    ArbreSommaire->expandAll();
}

// Tree and result entries open here; a file deleted since the folder was read gives a message
// instead of an empty page.
void FenetreAide::ouvrirEntree(const QString &fichier)
{
    if (!QFileInfo(fichier).isFile()) {
        MessageErreur(QStringLiteral("La page d'aide %1 est introuvable.").arg(QDir::toNativeSeparators(fichier)));
        return;
    }
    Navigateur->setSource(QUrl::fromLocalFile(fichier));
}

void FenetreAide::pageChangee(const QUrl &page)
{
    // A new page drops the previous page's highlights, so surlignerMots must run after the page is
    // set.
    Navigateur->setExtraSelections({});
    const QString titre = Navigateur->documentTitle();
    setWindowTitle(titre.isEmpty() ? QStringLiteral("Aide") : QStringLiteral("Aide - %1").arg(titre));
    // The contents follow the page shown.
    // (the browser tells the new page before its source() has caught up)
    const QString fichier = QFileInfo(page.toLocalFile()).absoluteFilePath();
    for (QTreeWidgetItemIterator it(ArbreSommaire); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toString() == fichier) {
            ArbreSommaire->setCurrentItem(*it);
            return;
        }
    }
    // No item is selected when the page is not in the tree: the contents page itself, or a page of
    // another folder.
    ArbreSommaire->setCurrentItem(nullptr);
}

// For each block, compare holds the folded text and origine[k] the index in the block of compare's
// character k. Example: in block "Œuvre", "Œ" folds to "oe", so compare is "oeuvre" with origine
// 0,0,1,2,3,4. "uvre" is found at 2, and its highlight covers characters 1 to 4 of the page's
// text. A character that folds to nothing adds no entry.
void FenetreAide::surlignerMots(const QStringList &mots)
{
    // Each block's text compared as the search compares it, character by
    // character, so that a place found maps back to the page's own text.
    QList<QTextEdit::ExtraSelection> surlignes;
    QTextCharFormat format;
    format.setBackground(QColor(255, 230, 90));
    QTextDocument *document = Navigateur->document();
    for (QTextBlock bloc = document->begin(); bloc.isValid(); bloc = bloc.next()) {
        const QString texte = bloc.text();
        QString compare;
        QList<int> origine;
        for (int i = 0; i < texte.size(); ++i) {
            const QString c = TexteRecherche(texte.mid(i, 1));
            compare += c;
            for (qsizetype k = 0; k < c.size(); ++k)
                origine.append(i);
        }
        for (const QString &mot : mots) {
            // The search resumes after each match, so matches of one word never overlap; matches
            // of different words can.
            for (qsizetype p = compare.indexOf(mot); p >= 0; p = compare.indexOf(mot, p + mot.size())) {
                QTextCursor curseur(document);
                curseur.setPosition(bloc.position() + origine[p]);
                curseur.setPosition(bloc.position() + origine[p + mot.size() - 1] + 1, QTextCursor::KeepAnchor);
                surlignes.append({curseur, format});
            }
        }
    }
    // Sorted by start, so the first highlight is the earliest on the page. The cursor goes there
    // without a selection, so only the highlights show, and the view scrolls to it.
    std::sort(surlignes.begin(), surlignes.end(),
              [](const QTextEdit::ExtraSelection &a, const QTextEdit::ExtraSelection &b) {
                  return a.cursor.selectionStart() < b.cursor.selectionStart();
              });
    Navigateur->setExtraSelections(surlignes);
    if (!surlignes.isEmpty()) {
        QTextCursor premier = surlignes.first().cursor;
        premier.clearSelection();
        Navigateur->setTextCursor(premier);
        Navigateur->ensureCursorVisible();
    }
}

} // namespace tavo
