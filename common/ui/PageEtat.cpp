/*
 * Describes a report page in millimetres as a list of named elements: texts, wrapped blocks,
 * images, rules, frames and free drawings. The adder methods append elements, dessiner paints them
 * on any device, and the page can be written to PDF or printed; DocumentEtat chains pages that
 * share the first page's size. Text widths and line breaks are measured on a fixed 720 dpi image,
 * so the layout does not change with the screen or the printer. dessiner converts millimetres to
 * device pixels from the device's logical dpi and adds the page margins. Each adder returns a
 * reference into m_elements so the caller can adjust the element it just added; a later append may
 * move the list's storage, so the reference holds only until the next adder call.
 */
#include "PageEtat.h"

#include "Interface.h"
#include "LigneCommande.h"
#include "Messages.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextLayout>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QAction>

#include <algorithm>

namespace tavo {

QFont PoliceArial(double points, bool gras, bool italique, bool souligne)
{
    QFont f(QStringLiteral("Arial"));
    // The sans-serif hint lets a system without Arial fall back to another sans-serif face.
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(gras);
    f.setItalic(italique);
    f.setUnderline(souligne);
    return f;
}

namespace {

// Texts are measured on a 720 dpi image and brought back to millimetres.
constexpr double DpiMesure = 720;

const QImage &appareilMesure()
{
    // Only the image's dots per metre matter here: QFontMetricsF and QTextLayout read the device's
    // resolution from it. 720 / 0.0254 gives 28346 dots per metre once truncated.
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        i.setDotsPerMeterX(int(DpiMesure / 0.0254));
        i.setDotsPerMeterY(int(DpiMesure / 0.0254));
        return i;
    }();
    return image;
}

} // namespace

// The default page is A4 portrait, 210 x 297 mm, with 10 mm margins.
PageEtat::PageEtat() : m_page(210, 297), m_marges(10, 10, 10, 10) {}

void PageEtat::definirPage(const QSizeF &mm, const QMarginsF &margesMm)
{
    m_page = mm;
    m_marges = margesMm;
}

ElementEtat &PageEtat::texte(const QString &nom, double x, double y, const QString &t, const QFont &police,
                             Qt::Alignment alignement)
{
    ElementEtat e;
    e.genre = ElementEtat::Genre::Texte;
    e.nom = nom;
    // A zero width and height marks a free single line anchored at (x, y). AlignTop is always
    // added so the line hangs from y.
    e.rect = QRectF(x, y, 0, 0);
    e.texte = t;
    e.police = police;
    e.alignement = alignement | Qt::AlignTop;
    m_elements.append(e);
    return m_elements.last();
}

ElementEtat &PageEtat::texteDans(const QString &nom, const QRectF &rect, const QString &t, const QFont &police,
                                 Qt::Alignment alignement)
{
    // The caller's rectangle and alignment replace those set by texte, with no forced AlignTop. A
    // positive width selects wrapped drawing in a rectangle in dessiner; a zero width still draws
    // a free line.
    ElementEtat &e = texte(nom, rect.x(), rect.y(), t, police, alignement);
    e.rect = rect;
    e.alignement = alignement;
    return e;
}

ElementEtat &PageEtat::bloc(const QString &nom, const QRectF &rect, const QStringList &lignes, const QFont &police,
                            Qt::Alignment alignement)
{
    ElementEtat e;
    e.genre = ElementEtat::Genre::Bloc;
    e.nom = nom;
    e.rect = rect;
    e.lignes = lignes;
    e.police = police;
    // The block's interligne keeps the value ElementEtat gives it. dessiner places lines one by
    // one only when that value is positive, and otherwise draws them joined with the device's own
    // line spacing.
    e.alignement = alignement;
    m_elements.append(e);
    return m_elements.last();
}

ElementEtat &PageEtat::texteCoupe(const QString &nom, double x, double y, double largeur, const QString &t,
                                  const QFont &police, Qt::Alignment alignement)
{
    // The block's height is the line count times the measured spacing; for example, 3 lines at 4.2
    // mm give 12.6 mm. Only the horizontal alignment is kept, plus AlignTop. The whole text is
    // stored too, although textes() reads a block's lines.
    const QStringList lignes = couperTexte(t, police, largeur);
    const double pas = interligne(police);
    ElementEtat &e = bloc(nom, QRectF(x, y, largeur, pas * lignes.size()), lignes, police,
                          (alignement & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
    e.texte = t;
    e.interligne = pas;
    return e;
}

ElementEtat &PageEtat::image(const QString &nom, const QRectF &rect, const QImage &img, bool etiree)
{
    ElementEtat e;
    e.genre = ElementEtat::Genre::Image;
    e.nom = nom;
    e.rect = rect;
    e.image = img;
    // When etiree is false, dessiner draws the image at its natural size whatever the rectangle's
    // size.
    e.etiree = etiree;
    m_elements.append(e);
    return m_elements.last();
}

ElementEtat &PageEtat::trait(const QString &nom, double x, double y, double largeur, double epaisseurMm)
{
    ElementEtat e;
    e.genre = ElementEtat::Genre::Trait;
    e.nom = nom;
    // A rule is a rectangle of zero height. It is drawn along its top edge with a pen as thick as
    // epaisseurMm.
    e.rect = QRectF(x, y, largeur, 0);
    e.epaisseur = epaisseurMm;
    m_elements.append(e);
    return m_elements.last();
}

ElementEtat &PageEtat::cadre(const QString &nom, const QRectF &rect, double epaisseurMm)
{
    ElementEtat e;
    e.genre = ElementEtat::Genre::Cadre;
    e.nom = nom;
    e.rect = rect;
    e.epaisseur = epaisseurMm;
    m_elements.append(e);
    return m_elements.last();
}

ElementEtat &PageEtat::dessin(const QString &nom, const QRectF &rect, std::function<void(QPainter &, const QRectF &)> f)
{
    ElementEtat e;
    e.genre = ElementEtat::Genre::Dessin;
    e.nom = nom;
    e.rect = rect;
    e.dessin = std::move(f);
    m_elements.append(e);
    return m_elements.last();
}

ElementEtat *PageEtat::element(const QString &nom)
{
    // Returns the first element with that name; names are not checked for uniqueness. The pointer
    // holds only until the next element is added.
    for (ElementEtat &e : m_elements)
        if (e.nom == nom)
            return &e;
    return nullptr;
}

const ElementEtat *PageEtat::element(const QString &nom) const
{
    for (const ElementEtat &e : m_elements)
        if (e.nom == nom)
            return &e;
    return nullptr;
}

QStringList PageEtat::textes() const
{
    // Only visible texts and blocks are collected; images, rules, frames and drawings have no text
    // here.
    QList<const ElementEtat *> tries;
    for (const ElementEtat &e : m_elements)
        if (e.visible && (e.genre == ElementEtat::Genre::Texte || e.genre == ElementEtat::Genre::Bloc))
            tries << &e;
    // The order is reading order. Elements whose y differ by 0.5 mm or less count as the same row
    // and are ordered by x. For example, y = 10.0 with x = 50 comes after y = 10.3 with x = 20.
    // stable_sort keeps the insertion order of ties.
    std::stable_sort(tries.begin(), tries.end(), [](const ElementEtat *a, const ElementEtat *b) {
        if (qAbs(a->rect.y() - b->rect.y()) > 0.5)
            return a->rect.y() < b->rect.y();
        return a->rect.x() < b->rect.x();
    });
    QStringList l;
    for (const ElementEtat *e : tries) {
        if (e->genre == ElementEtat::Genre::Texte)
            l << e->texte;
        else
            l << e->lignes;
    }
    return l;
}

double PageEtat::largeurTexte(const QString &t, const QFont &police)
{
    const QFontMetricsF fm(police, &appareilMesure());
    // Converts from the measuring image's dots to millimetres; for example, 720 dots give 25.4 mm.
    // The result depends only on the font, never on the device drawn on later.
    return fm.horizontalAdvance(t) / DpiMesure * 25.4;
}

double PageEtat::interligne(const QFont &police)
{
    const QFontMetricsF fm(police, &appareilMesure());
    return fm.lineSpacing() / DpiMesure * 25.4;
}

QStringList PageEtat::couperTexte(const QString &texte, const QFont &police, double largeur)
{
    QStringList lignes;
    if (texte.isEmpty())
        return lignes;
    QString t = texte;
    // A written newline becomes a line separator, at which QTextLayout always starts a new line.
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout mise(t, police, &appareilMesure());
    QTextOption option;
    // A word wider than the width is cut where it overflows instead of running past the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    mise.setTextOption(option);
    // A hair narrower than asked: a printer's resolution can make a line come
    // out a little wider than measured here.
    const double largeurPoints = std::max(0.0, largeur - 0.3) / 25.4 * DpiMesure;
    mise.beginLayout();
    for (QTextLine l = mise.createLine(); l.isValid(); l = mise.createLine()) {
        l.setLineWidth(largeurPoints);
        QString ligne = t.mid(l.textStart(), l.textLength());
        // The blanks where a line was cut go; the text's own end stays as
        // written.
        if (l.textStart() + l.textLength() < t.size())
            while (!ligne.isEmpty() && ligne.back().isSpace())
                ligne.chop(1);
        lignes << ligne;
    }
    mise.endLayout();
    return lignes;
}

// Lays out label and value pairs side by side on one line, each advancing x by its measured width.
// A pair gives an element "Lib" + nom for its label, skipped when the label is empty, and "L" +
// nom for its value in the bold font. The gap is added after each value, the last one included,
// and the returned x is where a further text would start.
double PageEtat::textesALaSuite(double x, double y, const QList<Coordonnee> &paires, const QFont &police,
                                const QFont &gras, double ecart)
{
    for (const Coordonnee &c : paires) {
        if (!c.libelle.isEmpty()) {
            texte(QStringLiteral("Lib") + c.nom, x, y, c.libelle, police);
            x += largeurTexte(c.libelle, police);
        }
        texte(QStringLiteral("L") + c.nom, x, y, c.valeur, gras);
        x += largeurTexte(c.valeur, gras) + ecart;
    }
    return x;
}

void PageEtat::dessiner(QPainter &p) const
{
    // For example, a 600 dpi PDF gives 23.62 px per mm, so an element at (20, 30) with 10 mm
    // margins lands at about (708.7, 944.9). save and restore leave the painter as the caller gave
    // it for the next page.
    const double pxParMm = p.device()->logicalDpiX() / 25.4;
    const double pyParMm = p.device()->logicalDpiY() / 25.4;
    auto versDevice = [&](const QRectF &mm) {
        return QRectF((m_marges.left() + mm.x()) * pxParMm, (m_marges.top() + mm.y()) * pyParMm, mm.width() * pxParMm,
                      mm.height() * pyParMm);
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const ElementEtat &e : m_elements) {
        if (!e.visible)
            continue;
        QRectF r = versDevice(e.rect);
        switch (e.genre) {
        case ElementEtat::Genre::Texte: {
            p.setFont(e.police);
            p.setPen(e.grise ? QColor(Qt::gray) : e.couleur);
            if (e.rect.width() <= 0) {
                // single line at its natural size; right alignment anchors the right edge
                const QFontMetricsF fm(e.police, p.device());
                // The free line is as wide and as tall as the device measures its text, plus 2
                // device pixels. A right-aligned line ends at x; a centred line has its centre at
                // x. Its top is always at y.
                const double l = fm.horizontalAdvance(e.texte) + 2;
                const double h = fm.height() + 2;
                QRectF t(r.x(), r.y(), l, h);
                if (e.alignement & Qt::AlignRight)
                    t.moveRight(r.x());
                else if (e.alignement & Qt::AlignHCenter)
                    t.moveCenter(QPointF(r.x(), r.y() + h / 2));
                p.drawText(t, int(Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine), e.texte);
            } else {
                // A text with a width wraps at words inside its rectangle, with its own alignment.
                p.drawText(r, int(e.alignement) | Qt::TextWordWrap, e.texte);
            }
            break;
        }
        case ElementEtat::Genre::Bloc:
            p.setFont(e.police);
            p.setPen(e.grise ? QColor(Qt::gray) : e.couleur);
            // A line is never cut at the block's edge: the font's width varies a
            // little with the printer's resolution, and a line measured to fit
            // the PDF can come out a hair wider on a printer.
            if (e.interligne > 0) {
                // Each line where the report measured it, whatever the
                // device's own line spacing.
                const int h = int(e.alignement & Qt::AlignHorizontal_Mask);
                // Line i starts i·interligne mm below the top, in a box one interligne tall.
                for (int i = 0; i < e.lignes.size(); ++i)
                    p.drawText(QRectF(r.x(), r.y() + i * e.interligne * pyParMm, r.width(), e.interligne * pyParMm),
                               h | int(Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip), e.lignes[i]);
            } else {
                // A block without a measured spacing takes the device's line spacing for its
                // joined lines.
                p.drawText(r, int(e.alignement) | Qt::TextDontClip, e.lignes.join('\n'));
            }
            break;
        case ElementEtat::Genre::Image:
            if (e.image.isNull())
                break;
            // The natural size counts image pixels at 96 dpi; for example, 192 pixels give 50.8
            // mm. A stretched image whose rectangle has no area also falls back to it.
            if (!e.etiree || r.width() <= 0 || r.height() <= 0) {
                // natural size: screen pixels at 96 dpi
                r.setWidth(e.image.width() / 96.0 * 25.4 * pxParMm);
                r.setHeight(e.image.height() / 96.0 * 25.4 * pyParMm);
            }
            p.drawImage(r, e.image);
            break;
        case ElementEtat::Genre::Trait:
            // The pen's thickness in millimetres is scaled by the vertical resolution for both
            // rules and frames.
            p.setPen(QPen(e.couleur, e.epaisseur * pyParMm));
            p.drawLine(r.topLeft(), r.topRight());
            break;
        case ElementEtat::Genre::Cadre:
            p.setPen(QPen(e.couleur, e.epaisseur * pyParMm));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
            break;
        case ElementEtat::Genre::Dessin:
            if (e.dessin) {
                // The drawing gets the device rectangle. save and restore keep its pen, brush or
                // transform from reaching later elements.
                p.save();
                e.dessin(p, r);
                p.restore();
            }
            break;
        }
    }
    p.restore();
}

namespace {

// Why a file could not be written, and what to do, in the user's words.
QString causeFichier(const QString &fichier, const QFileDevice &f)
{
    // Problems with the path itself, as found by CauseCheminFichier, are reported before the
    // device's own error.
    const QString cause = CauseCheminFichier(fichier);
    if (!cause.isEmpty())
        return cause;
    switch (f.error()) {
    case QFileDevice::WriteError:
    case QFileDevice::ResourceError:
        return QStringLiteral("le disque n'a pas pu recevoir le fichier (disque plein ou retiré). Libérez de la place "
                              "ou choisissez un autre disque, puis recommencez.");
    case QFileDevice::PermissionsError:
        return QStringLiteral("vous n'avez pas le droit d'écrire ce fichier. Choisissez un autre dossier.");
    default:
        return QStringLiteral("%1. Vérifiez le nom et le dossier du fichier.").arg(TexteErreurFichier(f));
    }
}

// Draws pages one after the other on a paged device (PDF or printer).
bool ecrirePages(QPainter &p, QPagedPaintDevice &appareil, const QList<const PageEtat *> &pages)
{
    for (int i = 0; i < pages.size(); ++i) {
        // The first page is already open once the painter has begun, so a new page is started only
        // before each following page. A refused new page stops the run with false.
        if (i > 0 && !appareil.newPage())
            return false;
        pages[i]->dessiner(p);
    }
    return true;
}

bool ecrirePdfPages(const QList<const PageEtat *> &pages, const QString &fichier, const QString &titre, QString *erreur)
{
    // An empty list gives false and leaves erreur untouched.
    if (pages.isEmpty())
        return false;
    // The reason is found before Qt is asked to paint: its own report is a
    // bare "QPainter::begin(): Returned false". The file is written whole or
    // not at all.
    QString cause = CauseCheminFichier(fichier);
    if (cause.isEmpty()) {
        QSaveFile f(fichier);
        if (!f.open(QIODevice::WriteOnly)) {
            cause = causeFichier(fichier, f);
        } else {
            bool peint = false;
            {
                QPdfWriter pdf(&f);
                pdf.setTitle(titre);
                pdf.setCreator(QStringLiteral("Les Outils TAVO"));
                pdf.setResolution(600);
                // The size comes from the first page and the margins are zero, because each
                // PageEtat adds its own margins when it draws.
                pdf.setPageLayout(QPageLayout(QPageSize(pages.first()->taillePage(), QPageSize::Millimeter),
                                              QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
                QPainter p;
                if (p.begin(&pdf)) {
                    const bool toutes = ecrirePages(p, pdf, pages);
                    // p.end() is evaluated first, so the painter is always ended, even after a
                    // page has failed.
                    peint = p.end() && toutes;
                }
            }
            // The painter and the PDF writer are destroyed before the file is committed or
            // cancelled. A cancel leaves any earlier file of that name as it was.
            if (!peint) {
                f.cancelWriting();
                cause = QStringLiteral("la page n'a pas pu être dessinée dans le fichier. Recommencez ; si cela se "
                                       "reproduit, choisissez un autre dossier.");
            } else if (!f.commit()) {
                cause = causeFichier(fichier, f);
            }
        }
    }
    if (cause.isEmpty())
        return true;
    // erreur may be null; the cause is then only reflected in the false result.
    if (erreur)
        *erreur = QStringLiteral("Le fichier PDF « %1 » ne peut pas être écrit : %2")
                      .arg(QDir::toNativeSeparators(fichier), cause);
    return false;
}

bool imprimerPages(const QList<const PageEtat *> &pages, QPrinter &imprimante)
{
    if (pages.isEmpty())
        return false;
    // Full page means the printer adds no margin of its own. The size is the first page's, taken
    // as portrait.
    imprimante.setFullPage(true);
    imprimante.setPageSize(QPageSize(pages.first()->taillePage(), QPageSize::Millimeter));
    imprimante.setPageOrientation(QPageLayout::Portrait);
    QPainter p;
    if (!p.begin(&imprimante))
        return false;
    const bool ok = ecrirePages(p, imprimante, pages);
    p.end();
    return ok;
}

QList<const PageEtat *> pagesDe(const DocumentEtat &d)
{
    // The pointers point into the document's list and hold only while the document's pages are
    // unchanged.
    QList<const PageEtat *> l;
    for (const PageEtat &p : d.pages())
        l.append(&p);
    return l;
}
} // namespace

bool PageEtat::ecrirePdf(const QString &fichier, const QString &titre, QString *erreur) const
{
    // A single page is written as a one-page list through the same path as a document.
    return ecrirePdfPages({this}, fichier, titre, erreur);
}

bool PageEtat::imprimer(QPrinter &imprimante) const
{
    return imprimerPages({this}, imprimante);
}

PageEtat &DocumentEtat::nouvellePage()
{
    PageEtat p;
    // Each new page takes the first page's size and margins, which is the size the PDF and the
    // printer use for every page. The reference returned holds until the next call.
    if (!m_pages.isEmpty())
        p.definirPage(m_pages.first().taillePage(), m_pages.first().marges());
    m_pages.append(p);
    return m_pages.last();
}

QStringList DocumentEtat::textes() const
{
    QStringList t;
    for (const PageEtat &p : m_pages)
        t += p.textes();
    return t;
}

bool DocumentEtat::ecrirePdf(const QString &fichier, const QString &titre, QString *erreur) const
{
    return ecrirePdfPages(pagesDe(*this), fichier, titre, erreur);
}

bool DocumentEtat::imprimer(QPrinter &imprimante) const
{
    return imprimerPages(pagesDe(*this), imprimante);
}

namespace {
// Where the preview saves its PDF. The file window is always Qt's own, drawn
// by the program itself: the desktop's chooser (a toolkit's dialog or a
// portal, whichever the desktop offers) depends on services outside the
// program and may map its window long before it draws it. It opens in the
// folder of the last PDF saved, else in the user's documents.
QString demanderFichierPdf(QWidget *parent, const QString &titre)
{
    // The folder is remembered for the life of the program and changes only when the user accepts
    // a file.
    static QString dernierDossier;
    QString dossier = dernierDossier;
    if (dossier.isEmpty() || !QFileInfo(dossier).isDir())
        dossier = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dossier.isEmpty() || !QFileInfo(dossier).isDir())
        dossier = QDir::homePath();
    QFileDialog dialogue(parent, QStringLiteral("Enregistrer en PDF"));
    dialogue.setObjectName(QStringLiteral("DialogueEnregistrerPdf"));
    dialogue.setOption(QFileDialog::DontUseNativeDialog);
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setFileMode(QFileDialog::AnyFile);
    dialogue.setNameFilter(QStringLiteral("Document PDF (*.pdf)"));
    // The suffix is added when the user types a name without one.
    dialogue.setDefaultSuffix(QStringLiteral("pdf"));
    dialogue.setDirectory(dossier);
    dialogue.selectFile(titre + QStringLiteral(".pdf"));
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
        return {};
    const QString fichier = dialogue.selectedFiles().constFirst();
    dernierDossier = QFileInfo(fichier).absolutePath();
    return fichier;
}

std::unique_ptr<QPrintPreviewDialog> creerApercu(const QSizeF &taille, std::function<bool(QPrinter &)> imprimer,
                                                 std::function<bool(const QString &, QString *)> versPdf,
                                                 const QString &titre, QWidget *parent)
{
    // The printer at its full resolution lives as long as the dialog.
    auto *imprimante = new QPrinter(QPrinter::HighResolution);
    // The dialog is owned by the unique_ptr returned. The printer is deleted when the dialog is
    // destroyed.
    auto apercu = std::make_unique<QPrintPreviewDialog>(imprimante, parent);
    QPrintPreviewDialog *a = apercu.get();
    QObject::connect(a, &QObject::destroyed, [imprimante] { delete imprimante; });
    imprimante->setDocName(titre);
    imprimante->setFullPage(true);
    imprimante->setPageSize(QPageSize(taille, QPageSize::Millimeter));
    a->setWindowTitle(QStringLiteral("Aperçu avant impression - %1").arg(titre));
    // The preview repaints through imprimer whenever it needs the pages; the success flag is
    // ignored there.
    QObject::connect(a, &QPrintPreviewDialog::paintRequested, a, [imprimer](QPrinter *pr) { imprimer(*pr); });
    if (QToolBar *barre = a->findChild<QToolBar *>()) {
        QAction *pdf = barre->addAction(QStringLiteral("Enregistrer en PDF"));
        pdf->setObjectName(QStringLiteral("ActionPdf"));
        QObject::connect(pdf, &QAction::triggered, a, [versPdf, a, titre] {
            const QString f = demanderFichierPdf(a, titre);
            if (f.isEmpty())
                return;
            QString err;
            // A failed write is shown to the user with the reason found by ecrirePdfPages.
            if (!versPdf(f, &err))
                MessageErreur(err);
        });
    }
    // The whole page in view ("fit page"), in a window as tall as the screen
    // allows, as wide as an upright page needs and wide enough for every
    // command of the tool bar (print and PDF among them).
    if (auto *vue = a->findChild<QPrintPreviewWidget *>())
        vue->fitInView();
    const QRect zone = ZoneEcran(a);
    const QMargins m = MargesCadreFenetre(a);
    // For example, a 1040 px tall area with margins 38 and 8 gives a height of 994. The width is
    // then max(994·4/5 = 795, 480) = 795, or the tool bar's width plus 24 if that is larger. The
    // height is capped at 1000.
    const int hauteur = std::min(1000, zone.height() - m.top() - m.bottom());
    int largeur = std::max(hauteur * 4 / 5, 480);
    if (QToolBar *barre = a->findChild<QToolBar *>())
        largeur = std::max(largeur, barre->sizeHint().width() + 24);
    PlacerDansEcran(a, QSize(largeur, hauteur));
    return apercu;
}

} // namespace

std::unique_ptr<QPrintPreviewDialog> CreerApercu(const PageEtat &page, const QString &titre, QWidget *parent)
{
    // The lambdas hold the page by reference, so the page must outlive the dialog.
    return creerApercu(
        page.taillePage(), [&page](QPrinter &pr) { return page.imprimer(pr); },
        [&page, titre](const QString &f, QString *err) { return page.ecrirePdf(f, titre, err); }, titre, parent);
}

std::unique_ptr<QPrintPreviewDialog> CreerApercu(const DocumentEtat &document, const QString &titre, QWidget *parent)
{
    // An empty document previews on an A4 page.
    const QSizeF taille = document.pages().isEmpty() ? QSizeF(210, 297) : document.pages().first().taillePage();
    return creerApercu(
        taille, [&document](QPrinter &pr) { return document.imprimer(pr); },
        [&document, titre](const QString &f, QString *err) { return document.ecrirePdf(f, titre, err); }, titre,
        parent);
}

void OuvrirApercu(const DocumentEtat &document, const QString &titre, QWidget *parent)
{
    // Without a display nothing is shown, so a command-line run never blocks on a modal dialog.
    // The dialog, and with it the printer, is destroyed on return.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    std::unique_ptr<QPrintPreviewDialog> apercu = CreerApercu(document, titre, parent);
    apercu->exec();
}

void OuvrirApercu(const PageEtat &page, const QString &titre, QWidget *parent)
{
    // Same as for a document: no preview on the offscreen platform, and the dialog is destroyed
    // when exec returns.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    std::unique_ptr<QPrintPreviewDialog> apercu = CreerApercu(page, titre, parent);
    apercu->exec();
}

} // namespace tavo
