/*
 * Builds the printed price study of a quote as page content. The data of a copy (header, lines,
 * summaries, company, tax captions) come from an open study, a stored quote or a priced quote,
 * then `TFEditionDevis::remplir` lays them out on the A4 pages of a `DocumentEtat`. `MiseEnPage`
 * holds the page being filled and the vertical position `y`; it draws each page's header and
 * footer when the page opens and calls back to repeat a section's column titles. `section`,
 * `titres` and `ligne` place the tables line by line, each line first asking `place` for room.
 * `remplir` must run before `apercu` or `ecrirePdf`, which only read the document it filled; the
 * dealer's copy adds discount columns.
 */
#include "R_Devis.h"

#include "BaseDevis.h"
#include "EtudeDevis.h"

#include "Catalogue.h"
#include "Formatage.h"
#include "Messages.h"

#include <QImage>
#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <functional>

namespace tavo::chiffrage {

namespace {

const QString Masque = QStringLiteral("### ### ### ##0.00");
const QString MasqueLongueur = QStringLiteral("########0.00");

// A value that is not finite, such as an average over a zero quantity, prints as an empty cell.
QString nombre(const QString &masque, double v)
{
    if (!std::isfinite(v))
        return QString();
    return FormatFloat(masque, v).trimmed();
}

// Layout of the block (mm, inside the 10 mm margins of an A4 page).
constexpr double Largeur = 190;
// 277 mm high and 190 mm wide are the 297 and 210 mm of an A4 page less two 10 mm margins.
constexpr double HauteurBloc = 277;
constexpr double Ligne = 5; // one line of a section holding one line of text

// Widths are in mm; a row lays its columns from the left, each x being the sum of the widths
// before it.
struct Colonne {
    QString titre;
    double largeur;
    bool nombre; // right-aligned, never cut
};

// A text column stands a little clear of a number column before it.
double retrait(const QList<Colonne> &cols, int i)
{
    // Any text column but the first gets 2 mm, whatever precedes it: in the floors' table both
    // Poutrelle and Hourdis are indented.
    return (!cols[i].nombre && i > 0) ? 2 : 0;
}

// The quote as the customer refers to it: its number and the date of the copy.
QString referenceDevis(const DonneesEdition &d)
{
    // A copy of an unsaved quote shows this text in place of a number.
    if (!d.enregistre)
        return QStringLiteral("Devis non enregistré");
    return QStringLiteral("Devis n° ") + d.entete.NumeroDevis;
}

QString dateDevis(const DonneesEdition &d)
{
    return QLocale(QLocale::French).toString(d.date, QStringLiteral("dd/MM/yyyy"));
}

// The pages being filled, one section line after the other.
class MiseEnPage {
public:
    // The logo is loaded only when a path is set, otherwise it stays a null image. The first page
    // is opened here, so page() is valid as soon as the object exists; no titles repeat on it
    // since m_enTete is still empty.
    MiseEnPage(DocumentEtat &doc, const DonneesEdition &d, const QString &titre) : m_doc(doc), m_d(d), m_titre(titre)
    {
        if (!d.societe.CheminLogo.isEmpty())
            m_logo = QImage(d.societe.CheminLogo);
        nouvellePage();
    }

    // Always the last page: callers must fetch it again after place(), which may have opened
    // another.
    PageEtat &page() { return m_doc.pages().last(); }
    double y = 0;

    // Room for h mm more on this page, else the next page.
    bool place(double h)
    {
        // Content stops 3 mm above the footer rule. For example y = 240, h = 10 and a footer at
        // 255: 250 ≤ 252, so the line fits. On false, y already stands below the new page's header
        // and any repeated titles.
        if (y + h <= m_debutPied - 3)
            return true;
        nouvellePage();
        return false;
    }

    void nouvellePage()
    {
        // Each page's element names start with "P" and its number, counted after the page is
        // added, so the first page uses "P1".
        PageEtat &p = m_doc.nouvellePage();
        const int n = int(m_doc.pages().size());
        const QString s = QStringLiteral("P%1").arg(n);
        // Header: the logo box at the left, the company centred over the
        // title, the quote's number and date at the right; long names wrap
        // and push what follows down.
        p.image(s + QStringLiteral("Logo"), QRectF(0, 0, 30, 30), m_logo, true);
        constexpr double Droite = 36; // the number's room at the right
        const double centre = Largeur - 2 * Droite;
        // The header's height grows with each wrapped name: 1 mm, the company, 0.5 mm, the agency,
        // then at least 17 mm before the title. For example a 5 mm company and a 4 mm agency give
        // 10.5, plus 2 is 12.5, raised to 17.
        double h = 1;
        h += p.texteCoupe(s + QStringLiteral("RaisonSociale"), Droite, h, centre, m_d.societe.RaisonSociale,
                          PoliceArial(13, true), Qt::AlignHCenter)
                 .rect.height();
        h += 0.5;
        h += p.texteCoupe(s + QStringLiteral("Agence"), Droite, h, centre, m_d.societe.Agence, PoliceArial(10, true),
                          Qt::AlignHCenter)
                 .rect.height();
        h = std::max(h + 2, 17.0);
        h += p.texteCoupe(s + QStringLiteral("Titre"), Droite, h, centre, m_titre, PoliceArial(16, true),
                          Qt::AlignHCenter)
                 .rect.height();
        // The reference and date print only when the quote has a number; the reference may still
        // read as unsaved when enregistre is false.
        if (!m_d.entete.NumeroDevis.isEmpty()) {
            const double n1 = p.texteCoupe(s + QStringLiteral("Numero"), Largeur - Droite + 2, 1, Droite - 2,
                                           referenceDevis(m_d), PoliceArial(9, true), Qt::AlignRight)
                                  .rect.height();
            p.texteCoupe(s + QStringLiteral("DateDevis"), Largeur - Droite + 2, 1 + n1, Droite - 2,
                         QStringLiteral("du ") + dateDevis(m_d), PoliceArial(9), Qt::AlignRight);
        }
        // The header takes at least 34 mm, its rule 2 mm above where content starts.
        const double hautHeader = std::max(h + 3, 34.0);
        p.trait(s + QStringLiteral("TraitHaut"), 0, hautHeader - 2, Largeur, 0.4);

        // Footer: address, town, telephone, fax and mail, from the bottom of
        // the block up; the page number at the right of the address.
        const QFont f = PoliceArial(8), g = PoliceArial(8, true);
        const double pas = PageEtat::interligne(f) + 1;
        const QString libAdresse = QStringLiteral("Adresse : ");
        const QString numeroPage = QStringLiteral("Page %1").arg(n);
        const double xAdresse = PageEtat::largeurTexte(libAdresse, g);
        const double largeurAdresse = Largeur - xAdresse - PageEtat::largeurTexte(numeroPage, f) - 4;
        // At least one address line is reserved, even for an empty address.
        const int lignesAdresse
            = std::max(1, int(PageEtat::couperTexte(m_d.societe.Adresse(), f, largeurAdresse).size()));
        // The footer holds the address lines, the town line and the contact line, measured up from
        // the block's foot. For example with a step of 4 mm and one address line: 277 − 1 − 12 − 2
        // = 262.
        m_debutPied = HauteurBloc - 1 - pas * (lignesAdresse + 2) - 2;
        double yp = m_debutPied + 2;
        p.trait(s + QStringLiteral("TraitBas"), 0, m_debutPied, Largeur, 0.4);
        p.texte(s + QStringLiteral("LibAdresse"), 0, yp, libAdresse, g);
        p.texteCoupe(s + QStringLiteral("LAdresse"), xAdresse, yp, largeurAdresse, m_d.societe.Adresse(), f);
        p.texte(s + QStringLiteral("Page"), Largeur, yp, numeroPage, f, Qt::AlignRight);
        yp += pas * lignesAdresse;
        p.texte(s + QStringLiteral("Ville"), 0, yp, m_d.societe.CodePostal + QLatin1Char(' ') + m_d.societe.Ville, f);
        yp += pas;
        // The captions are bold, the values plain.
        p.textesALaSuite(0, yp,
                         {{s + QStringLiteral("Tel"), QStringLiteral("Téléphone : "), m_d.societe.Tel},
                          {s + QStringLiteral("Fax"), QStringLiteral("Télécopie : "), m_d.societe.Fax},
                          {s + QStringLiteral("Mail"), QStringLiteral("Mél : "), m_d.societe.Mail}},
                         g, f, 8);
        // Content starts under the header; a section in progress repeats its titles here, which
        // moves y further down.
        y = hautHeader;
        if (m_enTete)
            m_enTete();
    }

    // Titles repeated at the top of a page when a section goes on there.
    std::function<void()> m_enTete;

private:
    DocumentEtat &m_doc;
    const DonneesEdition &m_d;
    QString m_titre;
    QImage m_logo;
    // Replaced by the constructor's first call to nouvellePage before any place() reads it.
    double m_debutPied = HauteurBloc - 18;
};

// The lines of a column title: a title wider than its column puts its unit
// under it, and a word still too wide wraps.
QStringList lignesTitre(const QString &titre, const QFont &f, double largeur)
{
    // A title that fits on one line, or has no unit in brackets, is kept as cut; otherwise the
    // unit is put on its own line and the whole is cut again. For example "Prix travée (€)" in a
    // narrow column gives "Prix travée" over "(€)".
    const QStringList l = PageEtat::couperTexte(titre, f, largeur);
    if (l.size() < 2 || !titre.contains(QStringLiteral(" (")))
        return l;
    return PageEtat::couperTexte(QString(titre).replace(QStringLiteral(" ("), QStringLiteral("\n(")), f, largeur);
}

// A block of lines already cut, printed one under the other from (x, y).
ElementEtat &lignesA(PageEtat &p, const QString &nom, double x, double y, double largeur, const QStringList &lignes,
                     const QFont &f, Qt::Alignment alignement)
{
    // The block is as tall as its lines times the line spacing and always top-aligned; its plain
    // text joins the lines with spaces.
    const double pas = PageEtat::interligne(f);
    ElementEtat &e = p.bloc(nom, QRectF(x, y, largeur, pas * lignes.size()), lignes, f, alignement | Qt::AlignTop);
    e.texte = lignes.join(QLatin1Char(' '));
    e.interligne = pas;
    return e;
}

// Height of the column titles: the dealer's "Remise" over its sub-titles, and
// as tall as the tallest title.
double hauteurTitres(const QList<Colonne> &cols, int nbRemises)
{
    // The last nbRemises columns are the discount sub-titles and need 5 mm more for the "Remise"
    // heading above them; the minimum is 12 mm with discounts, 9 without, and each height includes
    // 1 mm below.
    const QFont f = PoliceArial(7.5, true);
    double h = nbRemises ? 12 : 9;
    for (int i = 0; i < cols.size(); ++i)
        h = std::max(h,
                     (i < cols.size() - nbRemises ? 0 : 5)
                         + lignesTitre(cols[i].titre, f, cols[i].largeur - 1 - retrait(cols, i)).size()
                             * PageEtat::interligne(f)
                         + 1);
    return h;
}

// Column titles of a section, standing on the foot of their row; the dealer's
// "Remise" spans its sub-titles.
void titres(MiseEnPage &m, const QList<Colonne> &cols, int nbRemises, const QString &nom)
{
    // Every title stands on the foot of the titles' row: its top is y + h less its own lines'
    // height, so short titles line up with the bottom of tall ones.
    PageEtat &p = m.page();
    const QFont f = PoliceArial(7.5, true);
    const double pas = PageEtat::interligne(f);
    const int nbSimples = int(cols.size()) - nbRemises;
    const double h = hauteurTitres(cols, nbRemises);
    double x = 0;
    for (int i = 0; i < cols.size(); ++i) {
        const Colonne &c = cols[i];
        const double r = retrait(cols, i);
        const QStringList lignes = lignesTitre(c.titre, f, c.largeur - 1 - r);
        const double haut = m.y + h - pas * lignes.size();
        if (i < nbSimples) {
            lignesA(p, nom + QStringLiteral("T%1").arg(i), x + r, haut, c.largeur - 1 - r, lignes, f,
                    c.nombre ? Qt::AlignRight : Qt::AlignLeft);
        } else {
            // The "Remise" heading sits at the row's top over the first discount column and spans
            // the widths of all of them.
            if (i == nbSimples) {
                double l = 0;
                for (int j = nbSimples; j < cols.size(); ++j)
                    l += cols[j].largeur;
                p.texteCoupe(nom + QStringLiteral("TRemise"), x, m.y, l, QStringLiteral("Remise"), f, Qt::AlignHCenter);
            }
            // With a single discount column only the "Remise" heading shows, no sub-title.
            if (nbRemises > 1)
                lignesA(p, nom + QStringLiteral("T%1").arg(i), x, haut, c.largeur - 1, lignes, f, Qt::AlignRight);
        }
        x += c.largeur;
    }
    p.trait(nom + QStringLiteral("TraitTitres"), 0, m.y + h + 0.5, Largeur, 0.2);
    // The rule lies 0.5 mm under the titles; the first line starts 1.5 mm under them.
    m.y += h + 1.5;
}

// The lines each cell of a row takes: a text wraps within its column, a
// number stays whole.
QList<QStringList> cellules(const QList<Colonne> &cols, const QStringList &valeurs, const QFont &f)
{
    // The cells stop at the shorter of the columns and the values; numbers and empty values keep
    // one line.
    QList<QStringList> c;
    for (int i = 0; i < cols.size() && i < valeurs.size(); ++i)
        c << (cols[i].nombre || valeurs[i].isEmpty()
                  ? QStringList{valeurs[i]}
                  : PageEtat::couperTexte(valeurs[i], f, cols[i].largeur - 1 - retrait(cols, i)));
    return c;
}

// Height of a row: one section line, and one text line more for each line a
// long name wraps onto.
double hauteurLigne(const QList<Colonne> &cols, const QStringList &valeurs, bool gras = false)
{
    const QFont f = PoliceArial(8, gras);
    qsizetype n = 1;
    for (const QStringList &c : cellules(cols, valeurs, f))
        n = std::max(n, c.size());
    // For example a name wrapping onto three lines, with a line spacing of 3.5 mm, takes 5 + 2 ×
    // 3.5 = 12 mm.
    return Ligne + (n - 1) * PageEtat::interligne(f);
}

void ligne(MiseEnPage &m, const QList<Colonne> &cols, const QStringList &valeurs, const QString &nom, bool gras = false)
{
    PageEtat &p = m.page();
    const QFont f = PoliceArial(8, gras);
    const double pas = PageEtat::interligne(f);
    // Every cell's first line on the same line, centred in a section line.
    const double haut = m.y + (Ligne - pas) / 2;
    const QList<QStringList> c = cellules(cols, valeurs, f);
    double x = 0;
    for (int i = 0; i < c.size(); ++i) {
        const double r = retrait(cols, i);
        // An empty value draws nothing but its column still advances x; the element keeps the
        // whole value as its text, not the cut lines.
        if (!valeurs[i].isEmpty())
            lignesA(p, nom + QStringLiteral("C%1").arg(i), x + r, haut, cols[i].largeur - 1 - r, c[i], f,
                    cols[i].nombre ? Qt::AlignRight : Qt::AlignLeft)
                .texte
                = valeurs[i];
        x += cols[i].largeur;
    }
    m.y += hauteurLigne(cols, valeurs, gras);
}

// One section: heading, titles, lines, total line; the titles are repeated on
// each page the section goes on to.
void section(MiseEnPage &m, const QString &titre, const QString &nom, const QList<Colonne> &cols, int nbRemises,
             const QList<QStringList> &lignes, const QStringList &total)
{
    m.y += 3;
    // The heading, the titles and the first line are placed together, so a heading never stands
    // alone at the foot of a page; an empty section reserves one line.
    m.place(7 + hauteurTitres(cols, nbRemises) + 1.5 + (lignes.isEmpty() ? Ligne : hauteurLigne(cols, lignes.first())));
    m.page().texte(nom, 0, m.y, titre, PoliceArial(11, true, true));
    m.y += 7;
    titres(m, cols, nbRemises, nom);
    // Set after the first titles so that only following pages repeat them, under names ending in
    // "Suite". The lambda refers to m and cols by reference, so it is cleared at the end of this
    // section, before the caller's columns go away.
    m.m_enTete = [&m, &cols, nbRemises, nom] { titres(m, cols, nbRemises, nom + QStringLiteral("Suite")); };
    for (int i = 0; i < lignes.size(); ++i) {
        m.place(hauteurLigne(cols, lignes[i]));
        ligne(m, cols, lignes[i], nom + QStringLiteral("L%1").arg(i + 1));
    }
    // Room for the total's rule and line together, so they stay on one page.
    m.place(Ligne + 2);
    m.page().trait(nom + QStringLiteral("TraitTotal"), 0, m.y + 0.5, Largeur, 0.2);
    m.y += 1;
    // "Total" in plain text, the sums in bold under their columns.
    QStringList t = total;
    ligne(m, cols, t, nom + QStringLiteral("Total"), true);
    // ligne draws the whole total in bold; its first cell, named as ligne names cells, is set back
    // to the plain font.
    if (PageEtat &p = m.page(); ElementEtat *e = p.element(nom + QStringLiteral("TotalC0")))
        e->police = PoliceArial(8);
    m.m_enTete = nullptr;
}

QString pourcent(double v)
{
    // A value that is not finite prints as "%" alone.
    return nombre(Masque, v) + QStringLiteral("%");
}

// Both layouts total 190 mm, the block's width: 40+24+28+28+28+24+18 for the dealer,
// 45+25+30+30+30+30 otherwise.
void sectionLineaire(MiseEnPage &m, bool negociant, const QString &titre, const QString &nom,
                     const QList<LigneLineaireDevis> &lignes, const Recapitulatif &recap)
{
    QList<Colonne> cols;
    if (negociant)
        cols = {{QStringLiteral("Type"), 40, false},
                {QStringLiteral("Longueur (m)"), 24, true},
                {QStringLiteral("Prix unitaire (€/ml)"), 28, true},
                {QStringLiteral("Prix total (€)"), 28, true},
                {QStringLiteral("Poids unitaire (daN/ml)"), 28, true},
                {QStringLiteral("Poids total (daN)"), 24, true},
                {QStringLiteral("Remise"), 18, true}};
    else
        cols = {{QStringLiteral("Type"), 45, false},
                {QStringLiteral("Longueur (m)"), 25, true},
                {QStringLiteral("Prix unitaire (€/ml)"), 30, true},
                {QStringLiteral("Prix total (€)"), 30, true},
                {QStringLiteral("Poids unitaire (daN/ml)"), 30, true},
                {QStringLiteral("Poids total (daN)"), 30, true}};
    QList<QStringList> valeurs;
    for (const LigneLineaireDevis &l : lignes) {
        // The length shown is the line's total length, while the total row shows the summary's
        // quantity, the sum of length times count.
        QStringList v = {l.Type,
                         nombre(MasqueLongueur, l.LongueurTotale),
                         nombre(Masque, l.PuHT),
                         nombre(Masque, l.PrixHT),
                         nombre(Masque, l.PoidsUnitaire),
                         nombre(Masque, l.Poids)};
        if (negociant)
            v << pourcent(l.Remise);
        valeurs << v;
    }
    // The totals of the priced quote's summary.
    const QStringList total = {QStringLiteral("Total"),
                               nombre(Masque, recap.QTE),
                               QString(),
                               nombre(Masque, recap.PRIXTOTAL),
                               QString(),
                               nombre(Masque, recap.POIDSTOTAL)};
    // The dealer's discount column has no title row of its own: one sub-title.
    section(m, titre, nom, cols, 0, valeurs, total);
}

} // namespace

// ------------------------------------------------------------------ data

QString LibelleTaux(const QString &taxe, double taux)
{
    // The rate goes through the mask untrimmed, between the tax's name and " % ".
    return taxe + QStringLiteral(" : ") + FormatFloat(QStringLiteral("### ##0.00"), taux) + QStringLiteral(" % ");
}

bool LireSociete(SocieteDevis &s, QString *erreur)
{
    // The company is reset first, so an empty PSOCIETE table succeeds with an empty company; only
    // the first row by rowid is read.
    s = SocieteDevis();
    QSqlQuery q(Catalogue::base());
    if (!Catalogue::preparer(q, QStringLiteral("SELECT * FROM PSOCIETE ORDER BY rowid"), erreur)
        || !Catalogue::executer(q, erreur))
        return false;
    if (!q.next())
        return true;
    const QSqlRecord r = q.record();
    auto t = [&r](const char *champ) { return TexteDe(r, QString::fromUtf8(champ)); };
    s.RaisonSociale = t("Raison Sociale");
    s.Agence = t("Agence");
    s.Adresse1 = t("Adresse1");
    s.Adresse2 = t("Adresse2");
    s.CodePostal = t("CodePostal");
    s.Ville = t("Ville");
    s.Tel = t("Tel");
    s.Fax = t("Fax");
    s.Mail = t("Mail");
    s.CheminLogo = t("CheminLogo");
    return true;
}

namespace {
// The copies read the priced quote, its summary included: nothing is added up
// again here.
bool completer(DonneesEdition &d, const DevisChiffre &chiffre, double tpf, double tva, QString *erreur)
{
    // Every figure is copied from the priced quote; only the company is read from the catalogue
    // here, so building a copy needs the catalogue open.
    d.entete = chiffre.devis.entete;
    d.travees = chiffre.devis.travees;
    d.poutres = chiffre.devis.poutres();
    d.prelinteaux = chiffre.devis.prelinteaux();
    for (int i = 0; i < 3; ++i)
        d.recap[i] = chiffre.sommes.recap[i];
    if (!LireSociete(d.societe, erreur))
        return false;
    d.LTPF = LibelleTaux(QStringLiteral("TPF"), tpf);
    d.LTVA = LibelleTaux(QStringLiteral("TVA"), tva);
    return true;
}
} // namespace

bool DonneesDeLEtude(const EtudeDevis &etude, DonneesEdition &d, QString *erreur)
{
    // The study's entered quote and summaries are used as the study holds them, with the study's
    // TPF and VAT.
    d = DonneesEdition();
    DevisChiffre c;
    c.devis = etude.devisSaisi();
    for (int i = 0; i < 3; ++i)
        c.sommes.recap[i] = etude.recapitulatif(IndiceRecap(i));
    return completer(d, c, etude.contexte().TPF, etude.contexte().TVA, erreur);
}

bool DonneesDuDevis(const QString &numero, DonneesEdition &d, bool &trouve, QString *erreur)
{
    d = DonneesEdition();
    Devis devis;
    if (!ChargerDevis(numero, devis, trouve, erreur))
        return false;
    // A quote not found is not an error: true is returned with trouve false and empty data.
    if (!trouve)
        return true;
    QString err;
    // Both rates write into one error text, and either failure stops the copy.
    const double tpf = LireTaux(QStringLiteral("TPF"), &err);
    const double tva = LireTaux(QStringLiteral("TVA"), &err);
    if (!err.isEmpty()) {
        if (erreur)
            *erreur = err;
        return false;
    }
    // As stored: its figures are not priced again, its summary is that of its lines.
    DevisChiffre c;
    c.devis = devis;
    c.sommes = Sommer(devis.travees, devis.poutres(), devis.prelinteaux());
    return completer(d, c, tpf, tva, erreur);
}

bool DonneesDuDevisChiffre(const DevisChiffre &chiffre, const Tarif &tarif, DonneesEdition &d, QString *erreur)
{
    d = DonneesEdition();
    return completer(d, chiffre, tarif.TPF, tarif.TVA, erreur);
}

// ------------------------------------------------------------------ report

TFEditionDevis::TFEditionDevis(bool negociant) : m_negociant(negociant) {}

QString TFEditionDevis::titre() const
{
    return m_negociant ? QStringLiteral("ETUDE DE PRIX - Edition négociant") : QStringLiteral("ETUDE DE PRIX");
}

// The document is emptied first, so filling again does not add pages to an earlier copy. The title
// band comes before any place() call and so stands only on the first page.
void TFEditionDevis::remplir(const DonneesEdition &d)
{
    m_document = DocumentEtat();
    MiseEnPage m(m_document, d, titre());
    const EnteteDevis &e = d.entete;

    // Title band, first page only: the date, then the site and the place
    // side by side and the contractor under them, each name wrapping within
    // its own room.
    {
        PageEtat &p = m.page();
        const QFont f = PoliceArial(10), g = PoliceArial(10, true);
        p.texte(QStringLiteral("LDate"), 0, m.y, QStringLiteral("Le  ") + dateDevis(d), f);
        m.y += 6;
        // A caption in bold and its value wrapping after it, within [x, fin].
        auto paire = [&](const QString &nom, const QString &libelle, const QString &valeur, double x, double fin) {
            p.texte(QStringLiteral("Lib") + nom, x, m.y, libelle, g);
            const double xv = x + PageEtat::largeurTexte(libelle, g);
            return std::max(PageEtat::interligne(f),
                            p.texteCoupe(QStringLiteral("L") + nom, xv, m.y, fin - xv, valeur, f).rect.height());
        };
        constexpr double XLieu = 110;
        // The site ends 4 mm before the place starts at 110 mm; y moves down by the taller of the
        // two.
        m.y += std::max(paire(QStringLiteral("Chantier"), QStringLiteral("Chantier : "), e.Chantier, 0, XLieu - 4),
                        paire(QStringLiteral("Lieu"), QStringLiteral("Lieu : "), e.Lieu, XLieu, Largeur))
            + 1.5;
        m.y += paire(QStringLiteral("Entreprise"), QStringLiteral("Entreprise : "), e.Entreprise, 0, Largeur) + 2;
    }

    // Floors.
    {
        // Both layouts total 190 mm; the dealer's two last columns are the joist and block
        // discounts, drawn as sub-titles under "Remise" since nbRemises is 2.
        QList<Colonne> cols;
        if (m_negociant)
            cols = {{QStringLiteral("Travée"), 24, false},           {QStringLiteral("Surface (m²)"), 16, true},
                    {QStringLiteral("Poutrelle"), 20, false},        {QStringLiteral("Hourdis"), 22, false},
                    {QStringLiteral("Prix/m² (€/m²)"), 18, true},    {QStringLiteral("Prix travée (€)"), 20, true},
                    {QStringLiteral("Poids/m² (daN/m²)"), 18, true}, {QStringLiteral("Poids travée (daN)"), 22, true},
                    {QStringLiteral("Poutrelle"), 15, true},         {QStringLiteral("Entrevous"), 15, true}};
        else
            cols = {{QStringLiteral("Travée"), 30, false},           {QStringLiteral("Surface (m²)"), 18, true},
                    {QStringLiteral("Poutrelle"), 22, false},        {QStringLiteral("Hourdis"), 26, false},
                    {QStringLiteral("Prix/m² (€/m²)"), 22, true},    {QStringLiteral("Prix travée (€)"), 24, true},
                    {QStringLiteral("Poids/m² (daN/m²)"), 22, true}, {QStringLiteral("Poids travée (daN)"), 26, true}};
        QList<QStringList> valeurs;
        for (const LigneTravee &l : d.travees) {
            QStringList v = {l.NomTravee,
                             nombre(MasqueLongueur, l.Surface),
                             l.TypePoutrelle + (l.Jumelee == 0 ? QStringLiteral("_S") : QStringLiteral("_J")),
                             l.TypeEntrevous,
                             nombre(Masque, l.PrixUnitaire),
                             nombre(Masque, l.PrixHT),
                             nombre(Masque, l.PoidsM2),
                             nombre(Masque, l.PoidsTravee)};
            if (m_negociant)
                v << pourcent(l.RemisePoutrelle) << pourcent(l.RemiseEntrevous);
            valeurs << v;
        }
        const Recapitulatif &r = d.recap[RecapPlanchers];
        const QStringList total = {QStringLiteral("Total"),
                                   nombre(Masque, r.QTE),
                                   QString(),
                                   QString(),
                                   QString(),
                                   nombre(Masque, r.PRIXTOTAL),
                                   QString(),
                                   nombre(Masque, r.POIDSTOTAL)};
        section(m, QStringLiteral("PLANCHERS"), QStringLiteral("Planchers"), cols, m_negociant ? 2 : 0, valeurs, total);
    }
    sectionLineaire(m, m_negociant, QStringLiteral("POUTRES DE STOCK"), QStringLiteral("Poutres"), d.poutres,
                    d.recap[RecapPoutres]);
    sectionLineaire(m, m_negociant, QStringLiteral("PRELINTEAUX"), QStringLiteral("Prelinteaux"), d.prelinteaux,
                    d.recap[RecapPrelinteaux]);

    // Summary.
    {
        // Each value with its unit: the weights in daN (their total in
        // tonnes), the mean price per square metre of floor or per metre of
        // beam and lintel, the amounts in euros.
        const QList<Colonne> cols = {{QString(), 50, false},
                                     {QStringLiteral("Unité"), 20, false},
                                     {QStringLiteral("Poids total (daN)"), 38, true},
                                     {QStringLiteral("Prix moyen"), 38, true},
                                     {QStringLiteral("Prix total HT (€)"), 44, true}};
        m.y += 3;
        // Room for the whole summary is reserved at once: heading, titles and eight lines with the
        // 2 mm of the rule. Its eight lines are then drawn without further place() calls, so they
        // all stay on this page.
        m.place(7 + hauteurTitres(cols, 0) + 1.5 + 8 * Ligne + 2);
        PageEtat &p = m.page();
        p.texte(QStringLiteral("Recapitulatif"), 0, m.y, QStringLiteral("RECAPITULATIF"), PoliceArial(11, true, true));
        m.y += 7;
        titres(m, cols, 0, QStringLiteral("Recap"));
        const char *const libelles[3] = {"PLANCHERS", "POUTRES DE STOCK", "PRELINTEAUX"};
        const char *const unites[3] = {"m²", "ml", "ml"};
        for (int i = 0; i < 3; ++i) {
            const Recapitulatif &r = d.recap[i];
            const QString unite = QString::fromUtf8(unites[i]);
            // The mean price takes the table's unit, "€/m²" or "€/ml"; a mean that is not finite
            // prints only " €/" and the unit.
            ligne(m, cols,
                  {QString::fromUtf8(libelles[i]), unite, nombre(Masque, r.POIDSTOTAL),
                   nombre(Masque, r.PRIXMOYEN) + QStringLiteral(" €/") + unite, nombre(Masque, r.PRIXTOTAL)},
                  QStringLiteral("Recap%1").arg(i + 1));
        }
        ligne(m, cols, {QStringLiteral("TRANSPORT"), QString(), QString(), QString(), nombre(Masque, e.TotalTransp)},
              QStringLiteral("RecapTransport"));
        m.page().trait(QStringLiteral("RecapTrait"), 0, m.y + 0.5, Largeur, 0.2);
        m.y += 1;
        ligne(m, cols,
              {QString(), QString(), nombre(Masque, e.TonnageReel) + QStringLiteral(" t"), QString(),
               nombre(Masque, e.TotalHT)},
              QStringLiteral("RecapTotalHT"), true);
        ligne(m, cols, {d.LTPF, QString(), QString(), QString(), nombre(Masque, e.MontantTPF)},
              QStringLiteral("RecapTPF"));
        ligne(m, cols, {d.LTVA, QString(), QString(), QString(), nombre(Masque, e.MontantTVA)},
              QStringLiteral("RecapTVA"));
        ligne(m, cols, {d.LTTC, QString(), QString(), QString(), nombre(Masque, e.TotalTTC) + QStringLiteral(" €")},
              QStringLiteral("RecapTTC"));
        // The summary's lines are drawn plain; the taxed total's amount and the captions of TPF,
        // VAT and the taxed total are set to bold afterwards, looked up by the names ligne gives
        // each cell on the current page.
        for (const char *n : {"RecapTTCC4"})
            if (ElementEtat *el = m.page().element(QString::fromUtf8(n)))
                el->police = PoliceArial(8, true);
        for (const char *n : {"RecapTPFC0", "RecapTVAC0", "RecapTTCC0"})
            if (ElementEtat *el = m.page().element(QString::fromUtf8(n)))
                el->police = PoliceArial(8, true);
    }
}

void TFEditionDevis::apercu(QWidget *parent) const
{
    // Shows whatever the last remplir built, an empty document if it never ran.
    OuvrirApercu(m_document, titre(), parent);
}

bool TFEditionDevis::ecrirePdf(const QString &fichier, QString *erreur) const
{
    return m_document.ecrirePdf(fichier, titre(), erreur);
}

void ApercuEditionDevis(const EtudeDevis &etude, bool negociant, QWidget *parent)
{
    DonneesEdition d;
    QString err;
    // On failure the error is shown as a message and nothing is previewed.
    if (!DonneesDeLEtude(etude, d, &err)) {
        MessageErreur(err);
        return;
    }
    TFEditionDevis edition(negociant);
    edition.remplir(d);
    edition.apercu(parent);
}

} // namespace tavo::chiffrage

namespace tavo::chiffrage {

bool EcrirePdfDevis(const DevisChiffre &chiffre, const Tarif &tarif, bool negociant, bool enregistre,
                    const QString &fichier, QString *erreur)
{
    DonneesEdition d;
    if (!DonneesDuDevisChiffre(chiffre, tarif, d, erreur))
        return false;
    // Set after the data are gathered, since DonneesDuDevisChiffre resets them; it decides whether
    // the header shows the number or the unsaved text.
    d.enregistre = enregistre;
    TFEditionDevis edition(negociant);
    edition.remplir(d);
    return edition.ecrirePdf(fichier, erreur);
}

} // namespace tavo::chiffrage
