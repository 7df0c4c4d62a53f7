/*
 * Implements the parameter table model. ouvrir checks the name against the allowed list, reads
 * each field's kind from its declared type, then loads every row with its rowid into m_lignes.
 * Reads go through valeur, which returns the buffer m_tampon for the current row while a change is
 * pending. Writes go definirTexte → lireTexte → definirValeur; modifier copies the row into the
 * buffer, and m_modifies records which field indexes changed. valider turns the buffer into an
 * UPDATE of the changed fields or an INSERT of all fields, and only then copies it into the row;
 * annuler drops the buffer and removes an inserted row.
 */
#include "TableParametre.h"

#include "Catalogue.h"
#include "Formatage.h"

#include <QRegularExpression>
#include <algorithm>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace tavo {

namespace {

// Field shown and typed as "Oui"/"Non", but only while m_conversion is set.
const QString ChampUtilisable = QStringLiteral("Utilisable");

bool memeNom(const QString &a, const QString &b)
{
    // Table and field names match in any case, so "ptaxes" matches "PTAXES".
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Tables whose rows come with the catalogue: the user keeps their values up to
// date but neither adds nor deletes rows.
bool lignesFixes(const QString &table)
{
    // For these four tables ajoutAutorise, and so suppressionAutorisee, is false even when the
    // table is open.
    for (const char *t : {"PPOUTREL", "PPOUTRE", "PPRELINT", "PTAXES"})
        if (memeNom(table, QLatin1String(t)))
            return true;
    return false;
}

} // namespace

QString TexteUtilisable(const QVariant &valeur)
{
    if (!valeur.isValid() || valeur.isNull())
        return QString();
    bool ok = false;
    // A value that is not a number gives empty text, as null does. Only exactly 0 gives "Non", so
    // 0.5 gives "Oui".
    const double v = valeur.toDouble(&ok);
    if (!ok)
        return QString();
    return v != 0 ? QStringLiteral("Oui") : QStringLiteral("Non");
}

bool ValeurUtilisable(const QString &texte, QVariant &valeur)
{
    // The comparison is exact and case-sensitive: "oui" or " Oui" is refused and valeur is left
    // untouched.
    if (texte == QLatin1String("Oui")) {
        valeur = QVariant(qlonglong(1));
        return true;
    }
    if (texte == QLatin1String("Non")) {
        valeur = QVariant(qlonglong(0));
        return true;
    }
    return false;
}

TableParametre::TableParametre(QObject *parent) : QAbstractTableModel(parent) {}

bool TableParametre::ajoutAutorise() const
{
    return estOuverte() && !lignesFixes(m_nom);
}

int TableParametre::indexChamp(const QString &champ) const
{
    // Linear search for the first match in any case; -1 when unknown. Every lookup by field name,
    // including each cell drawn by data, passes through here.
    for (int i = 0; i < m_champs.size(); ++i)
        if (memeNom(m_champs[i].nom, champ))
            return i;
    return -1;
}

QString TableParametre::champVerifie(const QString &champ) const
{
    const int i = indexChamp(champ);
    return i < 0 ? QString() : m_champs[i].nom;
}

const TableParametre::Champ *TableParametre::champ(const QString &nom) const
{
    const int i = indexChamp(nom);
    // The pointer points into m_champs and stays valid only until chargerChamps rebuilds that list
    // on the next ouvrir.
    return i < 0 ? nullptr : &m_champs[i];
}

int TableParametre::colonneDe(const QString &champ) const
{
    // The position among the grid's columns, not among m_champs. -1 when the grid does not show
    // the field, and then definirValeur emits no dataChanged.
    for (int i = 0; i < m_colonnes.size(); ++i)
        if (memeNom(m_colonnes[i].champ, champ))
            return i;
    return -1;
}

bool TableParametre::chargerChamps(const QString &table, QString *erreur)
{
    m_champs.clear();
    const QSqlRecord rec = Catalogue::base().record(table);
    for (int i = 0; i < rec.count(); ++i) {
        const QString nom = Catalogue::champVerifie(table, rec.fieldName(i));
        // Fields that Catalogue::champVerifie does not confirm are skipped. The SELECT in ouvrir
        // lists exactly m_champs, so value i of a row always belongs to m_champs[i].
        if (nom.isEmpty())
            continue;
        Champ c;
        c.nom = nom;
        m_champs << c;
    }
    if (m_champs.isEmpty()) {
        if (erreur)
            *erreur = QStringLiteral("La table « %1 » n'a aucun champ lisible.").arg(table);
        return false;
    }

    // Declared types give the kind of each field and the width of the texts.
    QString err;
    const auto types = Catalogue::typesChamps(table, &err);
    // Failing to read the declared types fails the whole open, even though the fields were found.
    if (!err.isEmpty()) {
        if (erreur)
            *erreur = err;
        return false;
    }
    // Captures the first number in parentheses, e.g. "VARCHAR(40)" gives a width of 40.
    static const QRegularExpression reLargeur(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
    for (const auto &[nomChamp, typeDeclare] : types) {
        const int i = indexChamp(nomChamp);
        if (i < 0)
            continue;
        const QString type = typeDeclare.toUpper();
        Champ &c = m_champs[i];
        // "INT" is tested first, so "INTEGER" and "BIGINT" become integer fields. A type that
        // matches no test and has no width, such as "TEXT", gets a plain text field with no length
        // limit.
        if (type.contains(QLatin1String("INT"))) {
            c.numerique = true;
            c.entier = true;
        } else if (type.contains(QLatin1String("DOUBLE")) || type.contains(QLatin1String("FLOAT"))
                   || type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("NUMERIC"))
                   || type.contains(QLatin1String("DECIMAL")) || type.contains(QLatin1String("NUMBER"))
                   || type.contains(QLatin1String("MONEY"))) {
            c.numerique = true;
        } else {
            const auto m = reLargeur.match(type);
            if (m.hasMatch())
                c.largeur = m.captured(1).toInt();
        }
    }
    return true;
}

bool TableParametre::ouvrir(const QString &nom, QString *erreur)
{
    // Closing first means every failure below leaves the model in the Ferme state.
    fermer();
    const QStringList permises = TablesParametres();
    const bool permise
        = std::any_of(permises.begin(), permises.end(), [&](const QString &t) { return memeNom(t, nom); });
    if (!permise) {
        if (erreur)
            *erreur = QStringLiteral("« %1 » n'est pas une table de paramètres.").arg(nom);
        return false;
    }
    // Opening a table opens the catalogue connection when the program has not
    // done it yet.
    if (!Catalogue::estConnecte())
        Catalogue::ConnecterCatalogue();
    if (!Catalogue::estConnecte()) {
        if (erreur)
            *erreur = Catalogue::derniereErreur();
        return false;
    }
    const QString table = Catalogue::tableVerifiee(nom);
    if (table.isEmpty()) {
        if (erreur)
            *erreur = QStringLiteral("La table « %1 » est absente du catalogue.").arg(nom);
        return false;
    }

    // A single reset covers the whole load, so views see one change whether it succeeds or fails.
    beginResetModel();
    QList<Ligne> lignes;
    QString err;
    bool ok = chargerChamps(table, &err);
    if (ok) {
        QStringList cols;
        for (const Champ &c : m_champs)
            cols << Catalogue::identifiant(c.nom);
        QSqlQuery q;
        // rowid is selected first, so field i is query column i + 1. ORDER BY rowid fixes the row
        // order.
        ok = Catalogue::preparer(q,
                                 QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid")
                                     .arg(cols.join(QStringLiteral(", ")), Catalogue::identifiant(table)),
                                 &err)
            && Catalogue::executer(q, &err);
        // When preparer or executer fails, ok is false and no row is read.
        while (ok && q.next()) {
            Ligne l;
            l.numero = q.value(0).toLongLong();
            for (int i = 0; i < m_champs.size(); ++i)
                l.valeurs << q.value(i + 1);
            lignes << l;
        }
    }
    // On failure the columns are cleared as well, so the bound grid loses its columns; a
    // successful open keeps them.
    if (!ok) {
        m_champs.clear();
        m_colonnes.clear();
        endResetModel();
        if (erreur)
            *erreur = err;
        emit etatChange();
        emit valeursChangees();
        return false;
    }
    m_nom = table;
    // Tested on the requested name in any case, not on the catalogue's spelling.
    m_conversion = memeNom(nom, QStringLiteral("PPOUTREL"));
    m_lignes = lignes;
    // -1 for an empty table. allerA, modifier and definirValeur then refuse.
    m_courante = m_lignes.isEmpty() ? -1 : 0;
    m_etat = Etat::Consultation;
    // The columns of the grid that was bound stay, as far as the table has them.
    QList<ColonneGrille> colonnes;
    // Each column is copied by value so its field can be rewritten to the table's spelling.
    // Columns whose field the new table lacks are dropped.
    for (ColonneGrille c : m_colonnes) {
        c.champ = champVerifie(c.champ);
        if (!c.champ.isEmpty())
            colonnes << c;
    }
    m_colonnes = colonnes;
    endResetModel();
    emit etatChange();
    signalerLigne(m_courante);
    return true;
}

void TableParametre::fermer()
{
    // Already closed and empty: no reset and no signals. This matters because ouvrir calls fermer
    // every time.
    if (m_etat == Etat::Ferme && m_lignes.isEmpty())
        return;
    beginResetModel();
    // m_champs and m_colonnes are kept, so the grid's columns are still there for the next ouvrir.
    m_etat = Etat::Ferme;
    m_lignes.clear();
    m_tampon.clear();
    m_modifies.clear();
    m_courante = -1;
    m_avantInsertion = -1;
    m_nom.clear();
    m_conversion = false;
    endResetModel();
    emit etatChange();
    signalerLigne(-1);
}

void TableParametre::changerEtat(Etat e)
{
    // etatChange is emitted only on a real change of state.
    if (m_etat == e)
        return;
    m_etat = e;
    emit etatChange();
}

void TableParametre::signalerLigne(int ligne)
{
    emit ligneCouranteChangee(ligne);
    emit valeursChangees();
}

bool TableParametre::allerA(int ligne)
{
    // Tested before the guards: asking for the current row succeeds even while a change is
    // pending, or when the table is closed (-1 to -1).
    if (ligne == m_courante)
        return true;
    if (!estOuverte() || enSaisie() || ligne < 0 || ligne >= m_lignes.size())
        return false;
    m_courante = ligne;
    signalerLigne(ligne);
    return true;
}

QVariant TableParametre::valeur(int ligne, const QString &champ) const
{
    const int i = indexChamp(champ);
    if (i < 0 || ligne < 0 || ligne >= m_lignes.size())
        return QVariant();
    // Only the current row reads the buffer; value(i) gives an invalid QVariant if the buffer is
    // shorter.
    if (ligne == m_courante && enSaisie())
        return m_tampon.value(i);
    return m_lignes[ligne].valeurs.value(i);
}

QVariant TableParametre::valeur(const QString &champ) const
{
    return valeur(m_courante, champ);
}

QString TableParametre::texteValeur(const Champ &c, const QVariant &v) const
{
    if (!v.isValid() || v.isNull())
        return QString();
    // The stock flag is handled before numeric formatting, so it shows "Oui"/"Non" and never a
    // number.
    if (m_conversion && memeNom(c.nom, ChampUtilisable))
        return TexteUtilisable(v);
    if (c.numerique) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            return v.toString();
        // A whole value below 1e15 in size shows with no decimals, e.g. 12.0 gives "12". 12.5 or
        // 1e16 go to TexteCourt.
        if (c.entier && std::abs(d) < 1e15 && d == std::floor(d))
            return QString::number(qlonglong(d));
        return TexteCourt(d);
    }
    return v.toString();
}

QString TableParametre::texte(int ligne, const QString &champ) const
{
    const int i = indexChamp(champ);
    if (i < 0)
        return QString();
    return texteValeur(m_champs[i], valeur(ligne, champ));
}

QString TableParametre::texte(const QString &champ) const
{
    return texte(m_courante, champ);
}

bool TableParametre::lireTexte(const Champ &c, const QString &texte, QVariant &v, QString *erreur) const
{
    if (m_conversion && memeNom(c.nom, ChampUtilisable)) {
        if (ValeurUtilisable(texte, v))
            return true;
        if (erreur)
            *erreur = QStringLiteral("Le stock s'indique par « Oui » ou « Non ».");
        return false;
    }
    if (c.numerique) {
        // Empty or blank text in a numeric field stores null, not 0.
        if (texte.trimmed().isEmpty()) {
            v = QVariant();
            return true;
        }
        double d = 0;
        if (!LireNombre(texte, d)) {
            if (erreur)
                *erreur = QStringLiteral("« %1 » n'est pas un nombre valide.").arg(texte);
            return false;
        }
        if (c.entier) {
            // "3.5" is refused as not whole, and "40000" is refused as above 32767.
            if (d != std::floor(d) || d > 32767) {
                if (erreur)
                    *erreur = QStringLiteral("« %1 » n'est pas un nombre entier valide.").arg(texte);
                return false;
            }
            v = QVariant(qlonglong(d));
        } else {
            v = QVariant(d);
        }
        return true;
    }
    // The width counts QString characters: with a width of 4, "ABCDE" is refused. Spaces are kept
    // as typed, and only a fully empty text stores null.
    if (c.largeur > 0 && texte.size() > c.largeur) {
        if (erreur)
            *erreur = QStringLiteral("« %1 » dépasse %2 caractères.").arg(texte).arg(c.largeur);
        return false;
    }
    v = texte.isEmpty() ? QVariant() : QVariant(texte);
    return true;
}

bool TableParametre::modifier()
{
    if (enSaisie())
        return true;
    if (m_etat != Etat::Consultation || m_courante < 0)
        return false;
    // The caller's changes go only into m_tampon until valider copies them into the row.
    m_tampon = m_lignes[m_courante].valeurs;
    m_modifies.clear();
    changerEtat(Etat::Modification);
    return true;
}

bool TableParametre::definirValeur(const QString &champ, const QVariant &valeur, QString *erreur)
{
    const int i = indexChamp(champ);
    if (i < 0) {
        if (erreur)
            *erreur = QStringLiteral("Le champ « %1 » est absent de la table « %2 ».").arg(champ, m_nom);
        return false;
    }
    // modifier switches a browsed row to edit mode here; on an inserted row it returns true and
    // the buffer is kept.
    if (m_courante < 0 || !modifier()) {
        if (erreur)
            *erreur = QStringLiteral("Aucun enregistrement n'est sélectionné.");
        return false;
    }
    // A value equal to the buffered one, and null in the same way, changes nothing: no entry in
    // m_modifies and no signal.
    if (m_tampon[i] == valeur && m_tampon[i].isNull() == valeur.isNull())
        return true;
    m_tampon[i] = valeur;
    // m_modifies holds indexes into m_champs. Only these fields go into the UPDATE.
    m_modifies.insert(i);
    const int col = colonneDe(m_champs[i].nom);
    if (col >= 0)
        emit dataChanged(index(m_courante, col), index(m_courante, col));
    emit valeursChangees();
    return true;
}

bool TableParametre::definirTexte(const QString &champ, const QString &texte, QString *erreur)
{
    const int i = indexChamp(champ);
    if (i < 0) {
        if (erreur)
            *erreur = QStringLiteral("Le champ « %1 » est absent de la table « %2 ».").arg(champ, m_nom);
        return false;
    }
    QVariant v;
    if (!lireTexte(m_champs[i], texte, v, erreur))
        return false;
    return definirValeur(champ, v, erreur);
}

bool TableParametre::ajouter()
{
    if (m_etat != Etat::Consultation || !ajoutAutorise())
        return false;
    const int n = m_lignes.size();
    // Remembered so annuler can return to this row if it drops the new one. The new row's number
    // stays -1 until it is saved.
    m_avantInsertion = m_courante;
    beginInsertRows(QModelIndex(), n, n);
    Ligne l;
    l.numero = -1;
    for (int i = 0; i < m_champs.size(); ++i)
        l.valeurs << QVariant();
    m_lignes << l;
    endInsertRows();
    m_courante = n;
    m_tampon = l.valeurs;
    m_modifies.clear();
    changerEtat(Etat::Insertion);
    signalerLigne(n);
    return true;
}

bool TableParametre::valider(QString *erreur)
{
    // With nothing pending this succeeds without any query.
    if (!enSaisie())
        return true;
    Ligne &ligne = m_lignes[m_courante];
    const QString table = Catalogue::identifiant(m_nom);
    QSqlQuery q;
    QString err;
    if (m_etat == Etat::Modification) {
        // An edit with no changed field writes nothing to the database but still leaves edit mode
        // below.
        if (!m_modifies.isEmpty()) {
            QStringList affectations;
            QList<int> ordre(m_modifies.begin(), m_modifies.end());
            // Both loops walk the same sorted list, so the i-th "?" gets the i-th value, and the
            // same fields always give the same statement text.
            std::sort(ordre.begin(), ordre.end());
            for (int i : ordre)
                affectations << Catalogue::identifiant(m_champs[i].nom) + QStringLiteral(" = ?");
            if (!Catalogue::preparer(q,
                                     QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                         .arg(table, affectations.join(QStringLiteral(", "))),
                                     &err)) {
                if (erreur)
                    *erreur = err;
                return false;
            }
            for (int i : ordre)
                q.addBindValue(m_tampon[i]);
            // The rowid is bound last, for the WHERE placeholder.
            q.addBindValue(ligne.numero);
            if (!Catalogue::executer(q, &err)) {
                if (erreur)
                    *erreur = err;
                return false;
            }
            // No row affected means the rowid is gone. The buffer is kept and the state stays
            // Modification.
            if (q.numRowsAffected() == 0) {
                if (erreur)
                    *erreur = QStringLiteral("L'enregistrement n'existe plus dans la table « %1 » : "
                                             "un autre programme l'a supprimé.")
                                  .arg(m_nom);
                return false;
            }
        }
    } else {
        // An insert writes every field in table order, nulls included, which is the order of
        // m_tampon.
        QStringList noms, marques;
        for (const Champ &c : m_champs) {
            noms << Catalogue::identifiant(c.nom);
            marques << QStringLiteral("?");
        }
        if (!Catalogue::preparer(
                q,
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(table, noms.join(QStringLiteral(", ")), marques.join(QStringLiteral(", ")))
                    + Catalogue::RetourRang(),
                &err)) {
            if (erreur)
                *erreur = err;
            return false;
        }
        for (const QVariant &v : std::as_const(m_tampon))
            q.addBindValue(v);
        if (!Catalogue::executer(q, &err)) {
            if (erreur)
                *erreur = err;
            return false;
        }
        // The new row takes its number from the insert's result, so later updates and deletes
        // address it.
        ligne.numero = Catalogue::rangInsere(q);
    }
    // The buffer goes into the row only once the database has accepted it; every earlier return
    // keeps the pending change.
    ligne.valeurs = m_tampon;
    m_tampon.clear();
    m_modifies.clear();
    m_avantInsertion = -1;
    changerEtat(Etat::Consultation);
    // The whole row is refreshed because several columns may have changed. qMax keeps the last
    // column at 0 when there are no columns.
    emit dataChanged(index(m_courante, 0), index(m_courante, qMax(0, columnCount() - 1)));
    emit valeursChangees();
    return true;
}

void TableParametre::annuler()
{
    if (!enSaisie())
        return;
    if (m_etat == Etat::Insertion) {
        const int n = m_courante;
        beginRemoveRows(QModelIndex(), n, n);
        m_lignes.removeAt(n);
        endRemoveRows();
        // Goes back to the row that was current before ajouter if it still exists, otherwise to
        // the last row (-1 when empty). E.g. current row 2 of 5: ajouter makes row 5, annuler
        // removes it and returns to 2.
        m_courante
            = m_avantInsertion >= 0 && m_avantInsertion < m_lignes.size() ? m_avantInsertion : m_lignes.size() - 1;
        m_tampon.clear();
        m_modifies.clear();
        m_avantInsertion = -1;
        changerEtat(Etat::Consultation);
        signalerLigne(m_courante);
        return;
    }
    // On an edit the row's values were never touched, so dropping the buffer restores what is
    // shown.
    m_tampon.clear();
    m_modifies.clear();
    changerEtat(Etat::Consultation);
    emit dataChanged(index(m_courante, 0), index(m_courante, qMax(0, columnCount() - 1)));
    emit valeursChangees();
}

bool TableParametre::supprimer(QString *erreur)
{
    // Cleared first so that a refusal returns an empty message.
    if (erreur)
        erreur->clear();
    if (m_etat != Etat::Consultation || !suppressionAutorisee() || m_courante < 0)
        return false;
    QSqlQuery q;
    QString err;
    if (!Catalogue::preparer(q, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(Catalogue::identifiant(m_nom)),
                             &err)) {
        if (erreur)
            *erreur = err;
        return false;
    }
    q.addBindValue(m_lignes[m_courante].numero);
    if (!Catalogue::executer(q, &err)) {
        if (erreur)
            *erreur = err;
        return false;
    }
    // The model row is removed only after the database delete has succeeded.
    const int n = m_courante;
    beginRemoveRows(QModelIndex(), n, n);
    m_lignes.removeAt(n);
    endRemoveRows();
    // The next row takes the same index, or the new last row if the last was deleted. E.g.
    // deleting row 4 of 5 leaves row 3; deleting the only row leaves -1.
    m_courante = qMin(n, int(m_lignes.size()) - 1);
    signalerLigne(m_courante);
    return true;
}

void TableParametre::definirColonnes(const QList<ColonneGrille> &colonnes)
{
    beginResetModel();
    m_colonnes.clear();
    for (ColonneGrille c : colonnes) {
        // While the table is closed, names are kept as given; ouvrir checks them against the table
        // later.
        if (estOuverte()) {
            c.champ = champVerifie(c.champ);
            if (c.champ.isEmpty())
                continue;
        }
        m_colonnes << c;
    }
    endResetModel();
}

void TableParametre::definirEditionEnPlace(bool oui)
{
    if (m_editionEnPlace == oui)
        return;
    // A reset is needed because the flags of every cell change.
    beginResetModel();
    m_editionEnPlace = oui;
    endResetModel();
}

int TableParametre::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_lignes.size();
}

int TableParametre::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_colonnes.size();
}

QVariant TableParametre::data(const QModelIndex &idx, int role) const
{
    // Guards against stale indexes after rows or columns were removed.
    if (!idx.isValid() || idx.row() >= m_lignes.size() || idx.column() >= m_colonnes.size())
        return QVariant();
    const Champ *c = champ(m_colonnes[idx.column()].champ);
    // A column whose field the open table lacks shows nothing.
    if (!c)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return texteValeur(*c, valeur(idx.row(), c->nom));
    case Qt::TextAlignmentRole:
        // The stock flag is numeric but is aligned left like text, because it shows "Oui"/"Non".
        if (c->numerique && !(m_conversion && memeNom(c->nom, ChampUtilisable)))
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return QVariant();
    }
}

bool TableParametre::setData(const QModelIndex &idx, const QVariant &value, int role)
{
    // Cleared on every call, so derniereErreur reflects only the last attempt.
    m_derniereErreur.clear();
    if (role != Qt::EditRole || !idx.isValid() || !(flags(idx) & Qt::ItemIsEditable))
        return false;
    if (idx.row() != m_courante)
        return false; // a cell of another row: the grid moves to it first
    const QString texte = value.toString();
    const QString champ = m_colonnes[idx.column()].champ;
    // Compared with the shown text of the current row, so confirming an unchanged cell never
    // enters edit mode.
    if (texte == this->texte(champ))
        return true; // nothing typed: the row stays as it is
    // A refusal leaves its message in m_derniereErreur for the grid.
    return definirTexte(champ, texte, &m_derniereErreur);
}

QVariant TableParametre::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_colonnes.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const ColonneGrille &c = m_colonnes[section];
    return c.titre.isEmpty() ? c.champ : c.titre;
}

Qt::ItemFlags TableParametre::flags(const QModelIndex &idx) const
{
    if (!idx.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // A cell is editable only with in-place editing on and a column not marked read-only; without
    // ItemIsEditable, setData refuses.
    if (m_editionEnPlace && idx.column() < m_colonnes.size() && !m_colonnes[idx.column()].lectureSeule)
        f |= Qt::ItemIsEditable;
    return f;
}

} // namespace tavo
