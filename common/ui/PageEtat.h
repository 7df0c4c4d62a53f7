#pragma once
// A one-page printed report of the tools.
//
// The page is a list of elements placed in millimetres from the top-left corner
// of the report's block (inside the page margins): texts with their font,
// blocks of lines, pictures, rules and drawings. A report window fills the
// elements from the main window just before printing; the same page is then
// drawn in the print preview, on the printer or into a PDF file, and tests read
// its texts back.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPainter;
class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace tavo {

// Arial at a size in points (Liberation Sans stands in for it where Arial is absent).
QFont PoliceArial(double points, bool gras = false, bool italique = false, bool souligne = false);

struct ElementEtat {
    enum class Genre { Texte, Bloc, Image, Trait, Cadre, Dessin };
    Genre genre = Genre::Texte;
    QString nom;        // to find it again (e.g. "LPortee")
    QRectF rect;        // mm; for a text, width/height 0 = natural size
    QString texte;      // Texte
    QStringList lignes; // Bloc
    QFont police = PoliceArial(10);
    Qt::Alignment alignement = Qt::AlignLeft | Qt::AlignTop;
    QColor couleur = Qt::black;
    QImage image;           // Image
    bool etiree = true;     // Image: stretched into rect; false = natural size at 96 dpi
    double epaisseur = 0.2; // Trait/Cadre: mm
    std::function<void(QPainter &, const QRectF &)> dessin; // Dessin: rect in device units
    double interligne = 0; // Bloc: mm from one line to the next, each line drawn on its own; 0 = the font's own
    bool visible = true;
    bool grise = false; // captions greyed (disabled) print in grey
};

class PageEtat {
public:
    PageEtat();

    QSizeF taillePage() const { return m_page; }  // mm, A4 portrait by default
    QMarginsF marges() const { return m_marges; } // mm
    void definirPage(const QSizeF &mm, const QMarginsF &margesMm);
    void vider() { m_elements.clear(); }

    // A single line at (x, y); alignRight puts its right edge at x.
    ElementEtat &texte(const QString &nom, double x, double y, const QString &texte, const QFont &police,
                       Qt::Alignment alignement = Qt::AlignLeft);
    // A text in a box (centred, wrapped...).
    ElementEtat &texteDans(const QString &nom, const QRectF &rect, const QString &texte, const QFont &police,
                           Qt::Alignment alignement = Qt::AlignLeft | Qt::AlignTop);
    ElementEtat &bloc(const QString &nom, const QRectF &rect, const QStringList &lignes, const QFont &police,
                      Qt::Alignment alignement = Qt::AlignLeft | Qt::AlignTop);
    // A text wrapped within a width, from (x, y): cut between words (and after
    // a hyphen), a word wider than the width cut where it must, every
    // character printed. It is a block of those lines, one under the other,
    // whose rect's height is the lines' own: a report moves down by it, and a
    // row of a table grows by it, so that nothing runs over its neighbours.
    // Only the horizontal alignment counts.
    ElementEtat &texteCoupe(const QString &nom, double x, double y, double largeur, const QString &texte,
                            const QFont &police, Qt::Alignment alignement = Qt::AlignLeft);
    ElementEtat &image(const QString &nom, const QRectF &rect, const QImage &image, bool etiree = true);
    ElementEtat &trait(const QString &nom, double x, double y, double largeur, double epaisseurMm = 0.5);
    ElementEtat &cadre(const QString &nom, const QRectF &rect, double epaisseurMm = 0.3);
    ElementEtat &dessin(const QString &nom, const QRectF &rect, std::function<void(QPainter &, const QRectF &)> f);

    ElementEtat *element(const QString &nom);
    const ElementEtat *element(const QString &nom) const;
    const QList<ElementEtat> &elements() const { return m_elements; }

    // Texts of the visible elements, in page order (top to bottom, then left to
    // right); block lines count one by one.
    QStringList textes() const;
    // Width in mm a text takes in a font (to place a text after another).
    static double largeurTexte(const QString &texte, const QFont &police);
    // The lines a text takes within a width in mm (a line break of the text
    // is kept); none for an empty text.
    static QStringList couperTexte(const QString &texte, const QFont &police, double largeur);
    // Mm from one line of a font to the next, as texteCoupe prints them.
    static double interligne(const QFont &police);

    // Caption and value pairs written one after the other on a line, from x,
    // the caption in `police` (element "Lib" + nom, left out when empty) and the
    // value in `gras` (element "L" + nom), `ecart` mm between two pairs, as in
    // the "Tél : … Fax : … Mel : …" line of the footers. Returns the x reached.
    struct Coordonnee {
        QString nom;
        QString libelle;
        QString valeur;
    };
    double textesALaSuite(double x, double y, const QList<Coordonnee> &paires, const QFont &police, const QFont &gras,
                          double ecart);

    // Draws the page on a painter whose device has the page's size.
    void dessiner(QPainter &p) const;
    bool ecrirePdf(const QString &fichier, const QString &titre, QString *erreur = nullptr) const;
    bool imprimer(QPrinter &imprimante) const;

private:
    QSizeF m_page;
    QMarginsF m_marges;
    QList<ElementEtat> m_elements;
};

// A report of several pages, each a PageEtat of the same size: a report
// whose lines do not fit on one page goes on over the next ones, its header
// and footer repeated on each.
class DocumentEtat {
public:
    // A new empty page at the end, with the size and margins of the first.
    PageEtat &nouvellePage();
    const QList<PageEtat> &pages() const { return m_pages; }
    QList<PageEtat> &pages() { return m_pages; }
    // Texts of every page, page after page.
    QStringList textes() const;
    bool ecrirePdf(const QString &fichier, const QString &titre, QString *erreur = nullptr) const;
    bool imprimer(QPrinter &imprimante) const;

private:
    QList<PageEtat> m_pages;
};

// Opens the print preview of a page, with print and "save as PDF".
// Does nothing under the offscreen platform used by tests and the command line.
void OuvrirApercu(const PageEtat &page, const QString &titre, QWidget *parent = nullptr);

// The preview window OuvrirApercu shows, ready to be opened: within the
// available screen, the whole page in view. The page must outlive it.
std::unique_ptr<QPrintPreviewDialog> CreerApercu(const PageEtat &page, const QString &titre, QWidget *parent = nullptr);
// The same for a report of several pages (the document must outlive it).
void OuvrirApercu(const DocumentEtat &document, const QString &titre, QWidget *parent = nullptr);
std::unique_ptr<QPrintPreviewDialog> CreerApercu(const DocumentEtat &document, const QString &titre,
                                                 QWidget *parent = nullptr);

} // namespace tavo
