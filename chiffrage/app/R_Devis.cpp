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

#include <cmath>
#include <functional>

namespace tavo::chiffrage {

namespace {

const QString Masque = QStringLiteral("### ### ### ##0.00");
const QString MasqueLongueur = QStringLiteral("########0.00");

QString nombre(const QString &masque, double v)
{
    if (!std::isfinite(v))
        return QString();
    return FormatFloat(masque, v).trimmed();
}

// Layout of the block (mm, inside the 10 mm margins of an A4 page).
constexpr double Largeur = 190;
constexpr double HautHeader = 34; // page header: logo, company, title
constexpr double DebutPied = 259; // page footer: the company's address
constexpr double Ligne = 5;       // one line of a section

struct Colonne {
    QString titre;
    double largeur;
    bool nombre; // right-aligned
};

// The pages being filled, one section line after the other.
class MiseEnPage {
public:
    MiseEnPage(DocumentEtat &doc, const DonneesEdition &d, const QString &titre) : m_doc(doc), m_d(d), m_titre(titre)
    {
        const QImage logo = d.societe.CheminLogo.isEmpty() ? QImage() : QImage(d.societe.CheminLogo);
        m_logo = logo;
        nouvellePage();
    }

    PageEtat &page() { return m_doc.pages().last(); }
    double y = 0;

    // Room for h mm more on this page, else the next page.
    bool place(double h)
    {
        if (y + h <= DebutPied - 3)
            return true;
        nouvellePage();
        return false;
    }

    void nouvellePage()
    {
        PageEtat &p = m_doc.nouvellePage();
        const int n = int(m_doc.pages().size());
        const QString s = QStringLiteral("P%1").arg(n);
        // Header: the logo box at the left, the company centred, the title.
        p.image(s + QStringLiteral("Logo"), QRectF(0, 0, 30, 30), m_logo, true);
        p.texteDans(s + QStringLiteral("RaisonSociale"), QRectF(35, 1, Largeur - 70, 7), m_d.societe.RaisonSociale,
                    PoliceArial(13, true), Qt::AlignHCenter | Qt::AlignTop);
        p.texteDans(s + QStringLiteral("Agence"), QRectF(35, 8, Largeur - 70, 6), m_d.societe.Agence,
                    PoliceArial(10, true), Qt::AlignHCenter | Qt::AlignTop);
        p.texteDans(s + QStringLiteral("Titre"), QRectF(35, 17, Largeur - 70, 9), m_titre, PoliceArial(16, true),
                    Qt::AlignHCenter | Qt::AlignTop);
        p.trait(s + QStringLiteral("TraitHaut"), 0, HautHeader - 2, Largeur, 0.4);
        // Footer: address, town, telephone, fax and mail.
        p.trait(s + QStringLiteral("TraitBas"), 0, DebutPied, Largeur, 0.4);
        const QFont f = PoliceArial(8), g = PoliceArial(8, true);
        p.textesALaSuite(0, DebutPied + 2,
                         {{s + QStringLiteral("Adresse"), QStringLiteral("Adresse : "), m_d.societe.Adresse()}}, g, f,
                         0);
        p.texte(s + QStringLiteral("Ville"), 0, DebutPied + 6.5,
                m_d.societe.CodePostal + QLatin1Char(' ') + m_d.societe.Ville, f);
        // The captions are bold, the values plain.
        p.textesALaSuite(0, DebutPied + 11,
                         {{s + QStringLiteral("Tel"), QStringLiteral("Téléphone : "), m_d.societe.Tel},
                          {s + QStringLiteral("Fax"), QStringLiteral("Télécopie : "), m_d.societe.Fax},
                          {s + QStringLiteral("Mail"), QStringLiteral("Mél : "), m_d.societe.Mail}},
                         g, f, 8);
        p.texte(s + QStringLiteral("Page"), Largeur, DebutPied + 11, QStringLiteral("Page %1").arg(n), f,
                Qt::AlignRight);
        y = HautHeader;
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
};

// Column titles of a section; the dealer's "Remise" spans its sub-titles.
void titres(MiseEnPage &m, const QList<Colonne> &cols, int nbRemises, const QString &nom)
{
    PageEtat &p = m.page();
    const QFont f = PoliceArial(7.5, true);
    const double h = nbRemises ? 12 : 9;
    double x = 0;
    const int nbSimples = int(cols.size()) - nbRemises;
    for (int i = 0; i < cols.size(); ++i) {
        const Colonne &c = cols[i];
        if (i < nbSimples) {
            // A title wider than its column goes on two lines, its unit under it.
            QString t = c.titre;
            if (PageEtat::largeurTexte(t, f) > c.largeur - 1.5)
                t.replace(QStringLiteral(" ("), QStringLiteral("\n("));
            const double retrait = (!c.nombre && i > 0) ? 2 : 0;
            p.texteDans(nom + QStringLiteral("T%1").arg(i), QRectF(x + retrait, m.y, c.largeur - 1 - retrait, h), t, f,
                        (c.nombre ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignBottom);
        } else {
            if (i == nbSimples) {
                double l = 0;
                for (int j = nbSimples; j < cols.size(); ++j)
                    l += cols[j].largeur;
                p.texteDans(nom + QStringLiteral("TRemise"), QRectF(x, m.y, l, 5), QStringLiteral("Remise"), f,
                            Qt::AlignHCenter | Qt::AlignTop);
            }
            if (nbRemises > 1)
                p.texteDans(nom + QStringLiteral("T%1").arg(i), QRectF(x, m.y + 5, c.largeur, h - 5), c.titre, f,
                            Qt::AlignRight | Qt::AlignBottom);
        }
        x += c.largeur;
    }
    p.trait(nom + QStringLiteral("TraitTitres"), 0, m.y + h + 0.5, Largeur, 0.2);
    m.y += h + 1.5;
}

void ligne(MiseEnPage &m, const QList<Colonne> &cols, const QStringList &valeurs, const QString &nom, bool gras = false)
{
    PageEtat &p = m.page();
    const QFont f = PoliceArial(8, gras);
    double x = 0;
    for (int i = 0; i < cols.size() && i < valeurs.size(); ++i) {
        // A text after a number column stands a little clear of it.
        const double retrait = (!cols[i].nombre && i > 0) ? 2 : 0;
        if (!valeurs[i].isEmpty())
            p.texteDans(nom + QStringLiteral("C%1").arg(i),
                        QRectF(x + retrait, m.y, cols[i].largeur - 1 - retrait, Ligne), valeurs[i], f,
                        (cols[i].nombre ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        x += cols[i].largeur;
    }
    m.y += Ligne;
}

// One section: heading, titles, lines, total line; the titles are repeated on
// each page the section goes on to.
void section(MiseEnPage &m, const QString &titre, const QString &nom, const QList<Colonne> &cols, int nbRemises,
             const QList<QStringList> &lignes, const QStringList &total)
{
    const double hTitres = (nbRemises ? 12 : 9) + 1.5;
    m.y += 3;
    m.place(7 + hTitres + Ligne);
    m.page().texte(nom, 0, m.y, titre, PoliceArial(11, true, true));
    m.y += 7;
    titres(m, cols, nbRemises, nom);
    m.m_enTete = [&m, &cols, nbRemises, nom] { titres(m, cols, nbRemises, nom + QStringLiteral("Suite")); };
    for (int i = 0; i < lignes.size(); ++i) {
        m.place(Ligne);
        ligne(m, cols, lignes[i], nom + QStringLiteral("L%1").arg(i + 1));
    }
    m.place(Ligne + 2);
    m.page().trait(nom + QStringLiteral("TraitTotal"), 0, m.y + 0.5, Largeur, 0.2);
    m.y += 1;
    // "Total" in plain text, the sums in bold under their columns.
    QStringList t = total;
    ligne(m, cols, t, nom + QStringLiteral("Total"), true);
    if (PageEtat &p = m.page(); ElementEtat *e = p.element(nom + QStringLiteral("TotalC0")))
        e->police = PoliceArial(8);
    m.m_enTete = nullptr;
}

double somme(const QList<LigneTravee> &l, double LigneTravee::*champ)
{
    double s = 0;
    for (const LigneTravee &x : l)
        s += x.*champ;
    return s;
}

double somme(const QList<LigneLineaireDevis> &l, double LigneLineaireDevis::*champ)
{
    double s = 0;
    for (const LigneLineaireDevis &x : l)
        s += x.*champ;
    return s;
}

QString pourcent(double v)
{
    return nombre(Masque, v) + QStringLiteral("%");
}

void sectionLineaire(MiseEnPage &m, bool negociant, const QString &titre, const QString &nom,
                     const QList<LigneLineaireDevis> &lignes)
{
    QList<Colonne> cols;
    if (negociant)
        cols = {{QStringLiteral("Type"), 40, false},
                {QStringLiteral("Longueur (m)"), 24, true},
                {QStringLiteral("Prix unitaire (€/m2)"), 28, true},
                {QStringLiteral("Prix total (€)"), 28, true},
                {QStringLiteral("Poids unitaire (daN/m2)"), 28, true},
                {QStringLiteral("Poids total (daN)"), 24, true},
                {QStringLiteral("Remise"), 18, true}};
    else
        cols = {{QStringLiteral("Type"), 45, false},
                {QStringLiteral("Longueur (m)"), 25, true},
                {QStringLiteral("Prix unitaire (€/m2)"), 30, true},
                {QStringLiteral("Prix total (€)"), 30, true},
                {QStringLiteral("Poids unitaire (daN/m2)"), 30, true},
                {QStringLiteral("Poids total (daN)"), 30, true}};
    QList<QStringList> valeurs;
    for (const LigneLineaireDevis &l : lignes) {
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
    const QStringList total = {QStringLiteral("Total"),
                               nombre(Masque, somme(lignes, &LigneLineaireDevis::LongueurTotale)),
                               QString(),
                               nombre(Masque, somme(lignes, &LigneLineaireDevis::PrixHT)),
                               QString(),
                               nombre(Masque, somme(lignes, &LigneLineaireDevis::Poids))};
    // The dealer's discount column has no title row of its own: one sub-title.
    section(m, titre, nom, cols, 0, valeurs, total);
}

} // namespace

// ------------------------------------------------------------------ data

QString LibelleTaux(const QString &taxe, double taux)
{
    return taxe + QStringLiteral(" : ") + FormatFloat(QStringLiteral("### ##0.00"), taux) + QStringLiteral(" % ");
}

bool LireSociete(SocieteDevis &s, QString *erreur)
{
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
bool completer(DonneesEdition &d, double tpf, double tva, QString *erreur)
{
    const QString n = d.entete.NumeroDevis;
    if (!ChargerTravees(n, d.travees, erreur) || !ChargerLignes(Lineaire::Poutre, n, d.poutres, erreur)
        || !ChargerLignes(Lineaire::Prelinteau, n, d.prelinteaux, erreur) || !LireRecapitulatifs(n, d.recap, erreur)
        || !LireSociete(d.societe, erreur))
        return false;
    d.LTPF = LibelleTaux(QStringLiteral("TPF"), tpf);
    d.LTVA = LibelleTaux(QStringLiteral("TVA"), tva);
    return true;
}
} // namespace

bool DonneesDeLEtude(const EtudeDevis &etude, DonneesEdition &d, QString *erreur)
{
    d = DonneesEdition();
    d.entete = etude.entete();
    return completer(d, etude.contexte().TPF, etude.contexte().TVA, erreur);
}

bool DonneesDuDevis(const QString &numero, DonneesEdition &d, bool &trouve, QString *erreur)
{
    d = DonneesEdition();
    if (!ChargerEntete(numero, d.entete, trouve, erreur))
        return false;
    if (!trouve)
        return true;
    QString err;
    const double tpf = LireTaux(QStringLiteral("TPF"), &err);
    const double tva = LireTaux(QStringLiteral("TVA"), &err);
    if (!err.isEmpty()) {
        if (erreur)
            *erreur = err;
        return false;
    }
    return completer(d, tpf, tva, erreur);
}

// ------------------------------------------------------------------ report

TFEditionDevis::TFEditionDevis(bool negociant) : m_negociant(negociant) {}

QString TFEditionDevis::titre() const
{
    return m_negociant ? QStringLiteral("ETUDE DE PRIX - Edition négociant") : QStringLiteral("ETUDE DE PRIX");
}

void TFEditionDevis::remplir(const DonneesEdition &d)
{
    m_document = DocumentEtat();
    MiseEnPage m(m_document, d, titre());
    const EnteteDevis &e = d.entete;

    // Title band, first page only.
    {
        PageEtat &p = m.page();
        const QFont f = PoliceArial(10), g = PoliceArial(10, true);
        p.texte(QStringLiteral("LDate"), 0, m.y,
                QStringLiteral("Le  ") + QLocale(QLocale::French).toString(d.date, QStringLiteral("dd/MM/yyyy")), f);
        p.textesALaSuite(0, m.y + 6, {{QStringLiteral("Chantier"), QStringLiteral("Chantier : "), e.Chantier}}, g, f,
                         0);
        p.textesALaSuite(110, m.y + 6, {{QStringLiteral("Lieu"), QStringLiteral("Lieu : "), e.Lieu}}, g, f, 0);
        p.textesALaSuite(0, m.y + 12, {{QStringLiteral("Entreprise"), QStringLiteral("Entreprise : "), e.Entreprise}},
                         g, f, 0);
        m.y += 18;
    }

    // Floors.
    {
        QList<Colonne> cols;
        if (m_negociant)
            cols = {{QStringLiteral("Travée"), 24, false},           {QStringLiteral("Surface (m2)"), 16, true},
                    {QStringLiteral("Poutrelle"), 20, false},        {QStringLiteral("Hourdis"), 22, false},
                    {QStringLiteral("Prix/m2 (€/m2)"), 18, true},    {QStringLiteral("Prix travée (€)"), 20, true},
                    {QStringLiteral("Poids/m2 (daN/m2)"), 18, true}, {QStringLiteral("Poids travée (daN)"), 22, true},
                    {QStringLiteral("Poutrelle"), 15, true},         {QStringLiteral("Entrevous"), 15, true}};
        else
            cols = {{QStringLiteral("Travée"), 30, false},           {QStringLiteral("Surface (m2)"), 18, true},
                    {QStringLiteral("Poutrelle"), 22, false},        {QStringLiteral("Hourdis"), 26, false},
                    {QStringLiteral("Prix/m2 (€/m2)"), 22, true},    {QStringLiteral("Prix travée (€)"), 24, true},
                    {QStringLiteral("Poids/m2 (daN/m2)"), 22, true}, {QStringLiteral("Poids travée (daN)"), 26, true}};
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
        const QStringList total = {QStringLiteral("Total"),
                                   nombre(Masque, somme(d.travees, &LigneTravee::Surface)),
                                   QString(),
                                   QString(),
                                   QString(),
                                   nombre(Masque, somme(d.travees, &LigneTravee::PrixHT)),
                                   QString(),
                                   nombre(Masque, somme(d.travees, &LigneTravee::PoidsTravee))};
        section(m, QStringLiteral("PLANCHERS"), QStringLiteral("Planchers"), cols, m_negociant ? 2 : 0, valeurs, total);
    }
    sectionLineaire(m, m_negociant, QStringLiteral("POUTRES DE STOCK"), QStringLiteral("Poutres"), d.poutres);
    sectionLineaire(m, m_negociant, QStringLiteral("PRELINTEAUX"), QStringLiteral("Prelinteaux"), d.prelinteaux);

    // Summary.
    {
        const QList<Colonne> cols
            = {{QString(), 50, false},
               {QStringLiteral("Unité"), 20, false},
               {QStringLiteral("Poids Total (€)"), 38, true},
               {QStringLiteral("Prix moyen (€/u)"), 38, true},
               {m_negociant ? QStringLiteral("Prix total HT (€)") : QStringLiteral("Prix total HT(€)"), 44, true}};
        m.y += 3;
        m.place(7 + 10.5 + 8 * Ligne + 2);
        PageEtat &p = m.page();
        p.texte(QStringLiteral("Recapitulatif"), 0, m.y, QStringLiteral("RECAPITULATIF"), PoliceArial(11, true, true));
        m.y += 7;
        titres(m, cols, 0, QStringLiteral("Recap"));
        const char *const libelles[3] = {"PLANCHERS", "POUTRES DE STOCK", "PRELINTEAUX"};
        const char *const unites[3] = {"m2", "ml", "ml"};
        for (int i = 0; i < 3; ++i) {
            const Recapitulatif &r = d.recap[i];
            ligne(m, cols,
                  {QString::fromUtf8(libelles[i]), QString::fromUtf8(unites[i]), nombre(Masque, r.POIDSTOTAL),
                   nombre(Masque, r.PRIXMOYEN), nombre(Masque, r.PRIXTOTAL)},
                  QStringLiteral("Recap%1").arg(i + 1));
        }
        ligne(m, cols, {QStringLiteral("TRANSPORT"), QString(), QString(), QString(), nombre(Masque, e.TotalTransp)},
              QStringLiteral("RecapTransport"));
        m.page().trait(QStringLiteral("RecapTrait"), 0, m.y + 0.5, Largeur, 0.2);
        m.y += 1;
        ligne(m, cols,
              {QString(), QString(), nombre(Masque, e.TonnageReel) + QStringLiteral(" T"), QString(),
               nombre(Masque, e.TotalHT)},
              QStringLiteral("RecapTotalHT"), true);
        ligne(m, cols, {d.LTPF, QString(), QString(), QString(), nombre(Masque, e.MontantTPF)},
              QStringLiteral("RecapTPF"));
        ligne(m, cols, {d.LTVA, QString(), QString(), QString(), nombre(Masque, e.MontantTVA)},
              QStringLiteral("RecapTVA"));
        ligne(m, cols, {d.LTTC, QString(), QString(), QString(), nombre(Masque, e.TotalTTC) + QStringLiteral(" €")},
              QStringLiteral("RecapTTC"));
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

bool EcrirePdfDevis(const QString &numero, bool negociant, const QString &fichier, QString *erreur)
{
    DonneesEdition d;
    bool trouve = false;
    if (!DonneesDuDevis(numero, d, trouve, erreur))
        return false;
    if (!trouve) {
        if (erreur)
            *erreur = QStringLiteral("Le devis « %1 » n'existe pas.").arg(numero);
        return false;
    }
    TFEditionDevis edition(negociant);
    edition.remplir(d);
    return edition.ecrirePdf(fichier, erreur);
}

} // namespace tavo::chiffrage
