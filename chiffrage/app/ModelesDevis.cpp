/*
 * Qt table models let the quote window edit a quote's spans and its beam or lintel lines, all
 * through one shared DevisEdite. An edit arrives in setData, which reads the value either as a
 * number or as typed text, checks it by the quote's rules, and looks product designations up in
 * the price base. A refusal is stored on DevisEdite and shown with its message, and the row is
 * left as it was. An accepted edit calls accepter, writes a copy of the row through aModifier,
 * reprices the whole quote with rechiffrer and signals the row. Inserting or removing rows
 * renumbers them from 1, and for spans it keeps each shape (formes) on its span through NumLigne.
 */
#include "ModelesDevis.h"

#include "Formatage.h"
#include "Messages.h"

#include <cmath>
#include <optional>

namespace tavo::chiffrage {

namespace {

// Masks passed to FormatFloat: the long one for amounts, discounts and weights, the next for
// surfaces and total lengths, the short one for a single line length.
const QString MasqueMontant = QStringLiteral("### ### ### ##0.00");
const QString MasqueSurface = QStringLiteral("##########0.00");
const QString MasqueCourt = QStringLiteral("### ##0.00");

// Alignment answered for every numeric cell under Qt::TextAlignmentRole.
constexpr int ADroite = int(Qt::AlignRight | Qt::AlignVCenter);

// Numbers are right-aligned. Roles other than display and alignment give an empty QVariant. A
// non-finite value (NaN or infinity) shows as empty text instead of being formatted, and the
// formatted text is trimmed of surrounding whitespace.
QVariant nombre(double v, const QString &masque, int role)
{
    if (role == Qt::TextAlignmentRole)
        return ADroite;
    if (role != Qt::DisplayRole)
        return {};
    return std::isfinite(v) ? FormatFloat(masque, v).trimmed() : QString();
}

// Text cells answer only the display role, so they keep the view's default alignment.
QVariant texte(const QString &t, int role)
{
    return role == Qt::DisplayRole ? QVariant(t) : QVariant();
}

// Whole numbers (line number, count) are right-aligned like other numbers but shown as a plain int
// with no mask.
QVariant entier(int v, int role)
{
    if (role == Qt::TextAlignmentRole)
        return ADroite;
    return role == Qt::DisplayRole ? QVariant(v) : QVariant();
}

// A number given to a cell: as a number, or as typed (read as the window reads
// it). Refused with the window's message when the text is no number.
std::optional<double> lireValeur(DevisEdite &d, const QVariant &valeur, const QString &libelle, bool entier)
{
    // Text typed in an editor is read with LireChampNombre, whole-number rules when entier is set.
    // Any other QVariant (double, int) is converted directly, and one that does not convert is
    // refused with the same message.
    if (valeur.userType() == QMetaType::QString) {
        double v = 0;
        if (!LireChampNombre(valeur.toString(), entier, v)) {
            d.refuser(TexteChampIllisible(libelle, valeur.toString(), entier));
            return std::nullopt;
        }
        return v;
    }
    bool ok = false;
    const double v = valeur.toDouble(&ok);
    if (!ok) {
        d.refuser(TexteChampIllisible(libelle, valeur.toString(), entier));
        return std::nullopt;
    }
    return v;
}

// A number checked by the quote's rule for its kind.
std::optional<double> lireNombre(DevisEdite &d, const QVariant &valeur, GenreNombre genre, const QString &libelle)
{
    // Only GenreNombre::Nombre is read as a whole number; surfaces, lengths and discounts are read
    // as decimals.
    const auto v = lireValeur(d, valeur, libelle, genre == GenreNombre::Nombre);
    if (!v)
        return std::nullopt;
    // An empty refusal text means the value passes the rule for its kind.
    const QString refus = RefusNombre(genre, *v, libelle);
    if (!refus.isEmpty()) {
        d.refuser(refus);
        return std::nullopt;
    }
    return v;
}

// A designation chosen from a list, then looked up in the price base.
template <typename Produit, typename Recherche>
std::optional<Produit> lireProduit(DevisEdite &d, const QString &valeur, int largeur, const QString &libelle,
                                   const QString &unProduit, Recherche recherche)
{
    // The designation's form and width are checked first, and the price base is searched only when
    // that passes.
    const QString refus = RefusChoixProduit(valeur, largeur, libelle, unProduit);
    if (!refus.isEmpty()) {
        d.refuser(refus);
        return std::nullopt;
    }
    const std::optional<Produit> p = recherche(valeur);
    // An unknown designation is refused by name, and the empty optional goes back so the caller
    // stops too.
    if (!p)
        d.refuser(TexteProduitInconnu(valeur, libelle));
    return p;
}

// Guards data and setData against invalid indexes and rows past the end of the current lists, for
// example after the quote was replaced with fewer rows.
bool ligneValide(const QModelIndex &index, int lignes, int colonnes)
{
    return index.isValid() && index.row() >= 0 && index.row() < lignes && index.column() >= 0
        && index.column() < colonnes;
}

} // namespace

// ------------------------------------------------------------------ cells

QStringList TitresTravees()
{
    // The order must follow the Col* column numbers, since headerData picks a title by section
    // index.
    return {QStringLiteral("Travée"),
            QStringLiteral("Surface (m²)"),
            QStringLiteral("Poutrelle"),
            QStringLiteral("S/J"),
            QStringLiteral("Remise (%)"),
            QStringLiteral("Entrevous"),
            QStringLiteral("Remise (%)"),
            QStringLiteral("Prix/m2 (€/m²)"),
            QStringLiteral("Prix HT (€)"),
            QStringLiteral("Poids/M2 (daN/m²)"),
            QStringLiteral("Poids Travee (daN)")};
}

QStringList TitresLineaires(Lineaire g)
{
    // Titles differ only in the count, product and weight columns, chosen by the kind of linear
    // line.
    const bool poutre = g == Lineaire::Poutre;
    // The prices are per metre of beam, in euros.
    return {QStringLiteral("N°"),
            QStringLiteral("Longueur (m)"),
            poutre ? QStringLiteral("Nb Poutres") : QStringLiteral("Nb Prelint."),
            QStringLiteral("Longueur totale (m)"),
            poutre ? QStringLiteral("Poutre") : QStringLiteral("Prelinteaux"),
            QStringLiteral("Remise (%)"),
            QStringLiteral("Pu (€/ml)"),
            QStringLiteral("Prix HT (€)"),
            QStringLiteral("Poids Unit. (daN/ml)"),
            poutre ? QStringLiteral("Poids Poutre (daN)") : QStringLiteral("Poids Prelint. (daN)")};
}

QVariant CelluleTravee(const LigneTravee &l, int colonne, int role)
{
    // Roles other than display and alignment stop here, so the helpers below only ever see those
    // two.
    if (role != Qt::DisplayRole && role != Qt::TextAlignmentRole)
        return {};
    switch (colonne) {
    case ColNomTravee:
        return texte(l.NomTravee, role);
    case ColSurface:
        return nombre(l.Surface, MasqueSurface, role);
    case ColPoutrelle:
        return texte(l.TypePoutrelle, role);
    case ColJumelee:
        // S/J shows the text from Jum() and is centred, unlike the numeric cells.
        return role == Qt::DisplayRole ? QVariant(l.Jum()) : QVariant(int(Qt::AlignCenter));
    case ColRemisePoutrelle:
        return nombre(l.RemisePoutrelle, MasqueMontant, role);
    case ColEntrevous:
        return texte(l.TypeEntrevous, role);
    case ColRemiseEntrevous:
        return nombre(l.RemiseEntrevous, MasqueMontant, role);
    case ColPrixM2:
        return nombre(l.PrixUnitaire, MasqueMontant, role);
    case ColPrixHTTravee:
        return nombre(l.PrixHT, MasqueMontant, role);
    case ColPoidsM2:
        return nombre(l.PoidsM2, MasqueMontant, role);
    case ColPoidsTravee:
        return nombre(l.PoidsTravee, MasqueMontant, role);
    }
    return {};
}

QVariant CelluleLineaire(const LigneLineaireDevis &l, int colonne, int role)
{
    if (role != Qt::DisplayRole && role != Qt::TextAlignmentRole)
        return {};
    switch (colonne) {
    case ColNumeroLigne:
        return entier(l.NumeroLigne, role);
    case ColLongueur:
        return nombre(l.Longueur, MasqueCourt, role);
    case ColNombre:
        return entier(l.Nombre, role);
    case ColLongueurTotale:
        return nombre(l.LongueurTotale, MasqueSurface, role);
    case ColType:
        return texte(l.Type, role);
    case ColRemise:
        return nombre(l.Remise, MasqueMontant, role);
    case ColPuHT:
        return nombre(l.PuHT, MasqueMontant, role);
    case ColPrixHTLigne:
        return nombre(l.PrixHT, MasqueMontant, role);
    case ColPoidsUnitaire:
        return nombre(l.PoidsUnitaire, MasqueMontant, role);
    case ColPoids:
        return nombre(l.Poids, MasqueMontant, role);
    }
    return {};
}

// ------------------------------------------------------------------ the quote

DevisEdite::DevisEdite(Tarif tarif) : m_tarif(std::move(tarif))
{
    // Prices the default quote at once, so m_chiffre matches m_tarif before anything is loaded.
    rechiffrer();
}

void DevisEdite::charger(const Devis &devis)
{
    // Replaces the quote, forgets the previous refusal and reprices. Models are not signalled
    // here; their relire resets the views.
    m_chiffre.devis = devis;
    m_refus.clear();
    rechiffrer();
}

bool DevisEdite::refuser(const QString &message)
{
    // Keeps the message in m_refus, shows it with MessageErreur and returns false, so setData can
    // end with return refuser(...).
    m_refus = message;
    MessageErreur(message);
    return false;
}

void DevisEdite::rechiffrer()
{
    // The quote inside m_chiffre is both input and output: Chiffrer receives it and its result
    // replaces m_chiffre whole.
    m_chiffre = Chiffrer(m_chiffre.devis, m_tarif);
}

// ------------------------------------------------------------------ spans

ModeleTravees::ModeleTravees(DevisEdite &devis, QObject *parent) : QAbstractTableModel(parent), m_devis(devis) {}

int ModeleTravees::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_devis.devis().travees.size());
}

int ModeleTravees::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : NbColonnesTravee;
}

// The edit role gives raw, unformatted values for editors, with S/J as a bool; every other role
// goes through CelluleTravee.
QVariant ModeleTravees::data(const QModelIndex &index, int role) const
{
    if (!ligneValide(index, rowCount(), NbColonnesTravee))
        return {};
    const LigneTravee &l = m_devis.devis().travees[index.row()];
    if (role != Qt::EditRole)
        return CelluleTravee(l, index.column(), role);
    switch (index.column()) {
    case ColNomTravee:
        return l.NomTravee;
    case ColSurface:
        return l.Surface;
    case ColPoutrelle:
        return l.TypePoutrelle;
    case ColJumelee:
        return l.Jumelee != 0;
    case ColRemisePoutrelle:
        return l.RemisePoutrelle;
    case ColEntrevous:
        return l.TypeEntrevous;
    case ColRemiseEntrevous:
        return l.RemiseEntrevous;
    case ColPrixM2:
        return l.PrixUnitaire;
    case ColPrixHTTravee:
        return l.PrixHT;
    case ColPoidsM2:
        return l.PoidsM2;
    case ColPoidsTravee:
        return l.PoidsTravee;
    }
    return {};
}

QVariant ModeleTravees::headerData(int section, Qt::Orientation o, int role) const
{
    // Only horizontal display titles come from TitresTravees; everything else is left to the base
    // class.
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < NbColonnesTravee)
        return TitresTravees().value(section);
    return QAbstractTableModel::headerData(section, o, role);
}

Qt::ItemFlags ModeleTravees::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Relies on column order: name through entrevous discount are editable, and the price and
    // weight columns after them are read-only.
    if (index.isValid() && index.column() <= ColRemiseEntrevous)
        f |= Qt::ItemIsEditable;
    return f;
}

// Common write path for one span. The row index is not checked here, so callers must check it. The
// whole row is signalled because repricing changes its computed columns.
bool ModeleTravees::changer(int ligne, const LigneTravee &nouvelle)
{
    m_devis.accepter();
    m_devis.aModifier().travees[ligne] = nouvelle;
    m_devis.rechiffrer();
    emit dataChanged(index(ligne, 0), index(ligne, NbColonnesTravee - 1));
    return true;
}

bool ModeleTravees::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !ligneValide(index, rowCount(), NbColonnesTravee))
        return false;
    // Works on a copy; it is written back only when every check passes, so a refused value leaves
    // the span untouched.
    LigneTravee l = m_devis.devis().travees[index.row()];
    switch (index.column()) {
    case ColNomTravee: {
        const QString nom = value.toString();
        // The name is refused when it breaks the width rule for LargeurNomTravee.
        const QString refus = RefusTexte(nom, LargeurNomTravee, QStringLiteral("Travée"));
        if (!refus.isEmpty())
            return m_devis.refuser(refus);
        l.NomTravee = nom;
        break;
    }
    case ColSurface: {
        const auto v = lireNombre(m_devis, value, GenreNombre::Surface, QStringLiteral("Surface"));
        if (!v)
            return false;
        l.Surface = *v;
        break;
    }
    case ColPoutrelle: {
        // Choosing a poutrelle also takes its unit price and discount from the price base,
        // overwriting a discount typed before.
        const auto p = lireProduit<ProduitPoutrelle>(m_devis, value.toString(), LargeurTypePoutrelle,
                                                     QStringLiteral("Poutrelle"), QStringLiteral("une poutrelle"),
                                                     [&](const QString &t) { return m_devis.tarif().poutrelle(t); });
        if (!p)
            return false;
        l.TypePoutrelle = value.toString();
        l.PuPoutrelle = p->Prix;
        l.RemisePoutrelle = p->Remise;
        break;
    }
    case ColJumelee: {
        const QString t = value.toString();
        // Accepts a bool (as data gives it under the edit role) or the text "J" or "S": "J" stores
        // 1 and "S" stores 0. Other text is refused, quoting at most 30 characters of it.
        if (value.userType() == QMetaType::Bool)
            l.Jumelee = value.toBool() ? 1 : 0;
        else if (t == QStringLiteral("J") || t == QStringLiteral("S"))
            l.Jumelee = t == QStringLiteral("J") ? 1 : 0;
        else
            return m_devis.refuser(QStringLiteral("« S/J » : « S » (simple) ou « J » (jumelée) est attendu, « %1 » est "
                                                  "refusé.")
                                       .arg(Abreger(t, 30)));
        break;
    }
    case ColRemisePoutrelle: {
        const auto v = lireNombre(m_devis, value, GenreNombre::Remise, QStringLiteral("Remise (poutrelle)"));
        if (!v)
            return false;
        l.RemisePoutrelle = *v;
        break;
    }
    case ColEntrevous:
        // The entrevous lookup depends on the family, so the span's current family is passed on.
        return choisirEntrevous(index.row(), l.FamilleEntrevous, value.toString());
    case ColRemiseEntrevous: {
        const auto v = lireNombre(m_devis, value, GenreNombre::Remise, QStringLiteral("Remise (entrevous)"));
        if (!v)
            return false;
        l.RemiseEntrevous = *v;
        break;
    }
    // Computed columns are refused without a message.
    default:
        return false;
    }
    return changer(index.row(), l);
}

// Checks the row itself because it can also be called directly, not only from setData. The same
// designation looked up in another family can give another price and discount, and both are stored
// with the family.
bool ModeleTravees::choisirEntrevous(int ligne, Famille famille, const QString &designation)
{
    if (ligne < 0 || ligne >= rowCount())
        return false;
    const auto e = lireProduit<ProduitEntrevous>(
        m_devis, designation, LargeurDesignation, QStringLiteral("Entrevous"), QStringLiteral("un entrevous"),
        [&](const QString &d) { return m_devis.tarif().entrevousDe(famille, d); });
    if (!e)
        return false;
    LigneTravee l = m_devis.devis().travees[ligne];
    l.FamilleEntrevous = famille;
    l.TypeEntrevous = designation;
    l.PuEntrevous = e->Prix;
    l.RemiseEntrevous = e->Remise;
    return changer(ligne, l);
}

// Example: inserting 2 rows at 1 into 3 spans gives 5 spans numbered 1 to 5; the old spans 2 and 3
// become 4 and 5. Past LignesParDevisMax rows the insert is refused with a message and nothing
// changes.
bool ModeleTravees::insertRows(int ligne, int nombre, const QModelIndex &parent)
{
    QList<LigneTravee> &travees = m_devis.aModifier().travees;
    if (parent.isValid() || ligne < 0 || ligne > travees.size() || nombre < 1)
        return false;
    if (travees.size() + nombre > LignesParDevisMax)
        return m_devis.refuser(TexteLignesMax(TableDevis::Travees));
    m_devis.accepter();
    beginInsertRows({}, ligne, ligne + nombre - 1);
    Devis &d = m_devis.aModifier();
    // The shapes of the spans that move keep following them.
    for (FormeTravee &f : d.formes)
        if (f.NumLigne > ligne)
            f.NumLigne += nombre;
    for (int i = 0; i < nombre; ++i) {
        LigneTravee l;
        // New spans carry the quote's number.
        l.NumeroDevis = d.entete.NumeroDevis;
        d.travees.insert(ligne + i, l);
    }
    // Only rows from the insertion point on change number, so renumbering starts there.
    for (int i = ligne; i < d.travees.size(); ++i)
        d.travees[i].NumeroLigne = i + 1;
    m_devis.rechiffrer();
    endInsertRows();
    // Rows after the inserted block got new numbers, so they are signalled when there are any.
    if (ligne + nombre < rowCount())
        emit dataChanged(index(ligne + nombre, 0), index(rowCount() - 1, NbColonnesTravee - 1));
    return true;
}

bool ModeleTravees::removeRows(int ligne, int nombre, const QModelIndex &parent)
{
    // The block must lie wholly inside the current rows; otherwise nothing is removed.
    if (parent.isValid() || ligne < 0 || nombre < 1 || ligne + nombre > rowCount())
        return false;
    m_devis.accepter();
    beginRemoveRows({}, ligne, ligne + nombre - 1);
    Devis &d = m_devis.aModifier();
    d.travees.remove(ligne, nombre);
    // Spans are numbered from 1: those removed are ligne+1 … ligne+nombre.
    d.formes.removeIf([&](const FormeTravee &f) { return f.NumLigne > ligne && f.NumLigne <= ligne + nombre; });
    for (FormeTravee &f : d.formes)
        if (f.NumLigne > ligne + nombre)
            f.NumLigne -= nombre;
    for (int i = ligne; i < d.travees.size(); ++i)
        d.travees[i].NumeroLigne = i + 1;
    m_devis.rechiffrer();
    endRemoveRows();
    return true;
}

void ModeleTravees::relire()
{
    beginResetModel();
    endResetModel();
}

// ------------------------------------------------------------------ beams and lintels

ModeleLineaires::ModeleLineaires(DevisEdite &devis, Lineaire g, QObject *parent)
    : QAbstractTableModel(parent), m_devis(devis), m_g(g)
{}

int ModeleLineaires::rowCount(const QModelIndex &parent) const
{
    // One list per kind of line, chosen by int(m_g).
    return parent.isValid() ? 0 : int(m_devis.devis().lignes[int(m_g)].size());
}

int ModeleLineaires::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : NbColonnesLineaire;
}

QVariant ModeleLineaires::data(const QModelIndex &index, int role) const
{
    if (!ligneValide(index, rowCount(), NbColonnesLineaire))
        return {};
    // Beam and lintel rows are read from the list of this model's kind only.
    const LigneLineaireDevis &l = m_devis.devis().lignes[int(m_g)][index.row()];
    if (role != Qt::EditRole)
        return CelluleLineaire(l, index.column(), role);
    switch (index.column()) {
    case ColNumeroLigne:
        return l.NumeroLigne;
    case ColLongueur:
        return l.Longueur;
    case ColNombre:
        return l.Nombre;
    case ColLongueurTotale:
        return l.LongueurTotale;
    case ColType:
        return l.Type;
    case ColRemise:
        return l.Remise;
    case ColPuHT:
        return l.PuHT;
    case ColPrixHTLigne:
        return l.PrixHT;
    case ColPoidsUnitaire:
        return l.PoidsUnitaire;
    case ColPoids:
        return l.Poids;
    }
    return {};
}

QVariant ModeleLineaires::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < NbColonnesLineaire)
        return TitresLineaires(m_g).value(section);
    return QAbstractTableModel::headerData(section, o, role);
}

Qt::ItemFlags ModeleLineaires::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const int c = index.column();
    // Only length, count, product and discount are editable; the other columns come from
    // repricing.
    if (index.isValid() && (c == ColLongueur || c == ColNombre || c == ColType || c == ColRemise))
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModeleLineaires::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !ligneValide(index, rowCount(), NbColonnesLineaire))
        return false;
    const bool poutre = m_g == Lineaire::Poutre;
    // Works on a copy, written back only after its checks pass.
    LigneLineaireDevis l = m_devis.devis().lignes[int(m_g)][index.row()];
    switch (index.column()) {
    case ColLongueur: {
        const auto v = lireNombre(m_devis, value, GenreNombre::Longueur, QStringLiteral("Longueur"));
        if (!v)
            return false;
        l.Longueur = *v;
        break;
    }
    case ColNombre: {
        const auto v = lireNombre(m_devis, value, GenreNombre::Nombre, QStringLiteral("Nombre"));
        if (!v)
            return false;
        // int() truncates toward zero when the accepted value is stored as the count.
        l.Nombre = int(*v);
        break;
    }
    case ColType: {
        // Choosing a product sets its unit price, discount and unit weight from the price base,
        // with labels naming a beam or a lintel.
        const auto p
            = lireProduit<ProduitLineaire>(m_devis, value.toString(), LargeurDesignation,
                                           poutre ? QStringLiteral("Poutre") : QStringLiteral("Prelinteau"),
                                           poutre ? QStringLiteral("une poutre") : QStringLiteral("un prélinteau"),
                                           [&](const QString &t) { return m_devis.tarif().lineaire(m_g, t); });
        if (!p)
            return false;
        l.Type = value.toString();
        l.Pu = p->Prix;
        l.Remise = p->Remise;
        l.PoidsUnitaire = p->Poids;
        break;
    }
    case ColRemise: {
        const auto v = lireNombre(m_devis, value, GenreNombre::Remise, QStringLiteral("Remise"));
        if (!v)
            return false;
        l.Remise = *v;
        break;
    }
    default:
        return false;
    }
    // Same order as ModeleTravees::changer: accepter, write, reprice, then signal the whole row.
    m_devis.accepter();
    m_devis.aModifier().lignes[int(m_g)][index.row()] = l;
    m_devis.rechiffrer();
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), NbColonnesLineaire - 1));
    return true;
}

bool ModeleLineaires::insertRows(int ligne, int nombre, const QModelIndex &parent)
{
    // The list of this model's kind; inserting goes straight into it.
    QList<LigneLineaireDevis> &lignes = m_devis.aModifier().lignes[int(m_g)];
    if (parent.isValid() || ligne < 0 || ligne > lignes.size() || nombre < 1)
        return false;
    if (lignes.size() + nombre > LignesParDevisMax)
        return m_devis.refuser(TexteLignesMax(m_g == Lineaire::Poutre ? TableDevis::Poutres : TableDevis::Prelinteaux));
    m_devis.accepter();
    beginInsertRows({}, ligne, ligne + nombre - 1);
    for (int i = 0; i < nombre; ++i) {
        LigneLineaireDevis l;
        l.NumeroDevis = m_devis.devis().entete.NumeroDevis;
        lignes.insert(ligne + i, l);
    }
    for (int i = ligne; i < lignes.size(); ++i)
        lignes[i].NumeroLigne = i + 1;
    m_devis.rechiffrer();
    endInsertRows();
    // Rows after the inserted block got new numbers, so they are signalled when there are any.
    if (ligne + nombre < rowCount())
        emit dataChanged(index(ligne + nombre, 0), index(rowCount() - 1, NbColonnesLineaire - 1));
    return true;
}

bool ModeleLineaires::removeRows(int ligne, int nombre, const QModelIndex &parent)
{
    if (parent.isValid() || ligne < 0 || nombre < 1 || ligne + nombre > rowCount())
        return false;
    m_devis.accepter();
    beginRemoveRows({}, ligne, ligne + nombre - 1);
    QList<LigneLineaireDevis> &lignes = m_devis.aModifier().lignes[int(m_g)];
    lignes.remove(ligne, nombre);
    for (int i = ligne; i < lignes.size(); ++i)
        lignes[i].NumeroLigne = i + 1;
    m_devis.rechiffrer();
    endRemoveRows();
    // Rows left after the removed block were renumbered, so they are signalled when there are any.
    if (ligne < rowCount())
        emit dataChanged(index(ligne, 0), index(rowCount() - 1, NbColonnesLineaire - 1));
    return true;
}

// Resets the views of this kind so they reread row counts and cells after the quote was replaced.
void ModeleLineaires::relire()
{
    beginResetModel();
    endResetModel();
}

} // namespace tavo::chiffrage
