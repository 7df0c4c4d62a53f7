#pragma once
// The one table object of the parameter editor.
//
// It holds the rows of one parameter table of the catalogue at a time and
// behaves like a data set: closed, browsed, edited or inserted. A change is
// kept in a buffer of the current row until it is saved ("valider") or dropped
// ("annuler"), so the grid and the edit fields always show what the user typed.
// Rows are read in the order the table delivers them and addressed by the
// catalogue's own row number, so two identical rows never get mixed up.
//
// Only the nine parameter tables can be opened; every table and field name is
// the catalogue's own spelling and every value is bound. Adding and deleting
// rows is refused for the tables whose rows come with the catalogue (joists,
// stock beams, lintels, taxes).
//
// As a grid model it shows the columns chosen by the grid bound to it
// (field, title, read-only); the joists' stock flag `Utilisable` is shown and
// typed as "Oui" / "Non" (empty when null).

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tavo {

// Text shown for a joist stock flag: empty when null, "Non" for 0, "Oui" for
// any other number.
QString TexteUtilisable(const QVariant &valeur);
// Value stored for a typed stock flag: "Oui" gives 1, "Non" gives 0; any other
// text stores nothing (false).
bool ValeurUtilisable(const QString &texte, QVariant &valeur);

// A column of a grid: the field, its title (empty: the field name) and whether
// the grid may change it.
struct ColonneGrille {
    QString champ;
    QString titre;
    bool lectureSeule = false;
};

class TableParametre : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Etat { Ferme, Consultation, Modification, Insertion };

    struct Champ {
        QString nom; // the catalogue's spelling
        bool numerique = false;
        bool entier = false;
        int largeur = 0; // text width; 0 when none
    };

    explicit TableParametre(QObject *parent = nullptr);

    // Closes the table, then opens the parameter table of that name (any case).
    // False with a French message when the name is not a parameter table, the
    // catalogue lacks it or the database refuses; the table is then closed.
    bool ouvrir(const QString &nom, QString *erreur);
    // Closes the table; a pending change is dropped.
    void fermer();

    Etat etat() const { return m_etat; }
    bool estOuverte() const { return m_etat != Etat::Ferme; }
    bool enSaisie() const { return m_etat == Etat::Modification || m_etat == Etat::Insertion; }
    QString nom() const { return m_nom; }
    // True when the stock flag is given its "Oui"/"Non" text (the joists' table).
    bool conversionUtilisable() const { return m_conversion; }

    // Whether this table accepts new rows and deletions.
    bool ajoutAutorise() const;
    bool suppressionAutorisee() const { return ajoutAutorise(); }

    // Fields of the open table, in table order.
    const QList<Champ> &champs() const { return m_champs; }
    // The table's spelling of a field given in any case; empty when unknown.
    QString champVerifie(const QString &champ) const;
    const Champ *champ(const QString &nom) const;

    int nombreLignes() const { return m_lignes.size(); }
    int ligneCourante() const { return m_courante; }
    // Moves to a row; refused while a change is pending (save or drop it first).
    bool allerA(int ligne);

    // Value and text of a field of the current row (the pending change when there is one).
    QVariant valeur(const QString &champ) const;
    QString texte(const QString &champ) const;
    QVariant valeur(int ligne, const QString &champ) const;
    QString texte(int ligne, const QString &champ) const;

    // Changes a field of the current row: a browsed row goes into edit mode.
    // False (with a French message) when there is no current row, the field is
    // unknown or the text is not a value of the field ("Oui"/"Non" for the
    // stock flag; any other text there changes nothing and is refused).
    bool definirTexte(const QString &champ, const QString &texte, QString *erreur);
    bool definirValeur(const QString &champ, const QVariant &valeur, QString *erreur);

    // Puts the current row in edit mode (nothing when already edited or inserted).
    bool modifier();
    // Appends an empty row and puts it in insert mode. False when refused
    // (table closed, a change pending, or a table whose rows are fixed).
    bool ajouter();
    // Saves the pending change. False with the database's message; the change
    // is then kept.
    bool valider(QString *erreur);
    // Drops the pending change.
    void annuler();
    // Deletes the current row. False when refused (silently: empty message) or
    // on a database error (with its message).
    bool supprimer(QString *erreur);

    // Columns shown by the grid bound to the table.
    void definirColonnes(const QList<ColonneGrille> &colonnes);
    const QList<ColonneGrille> &colonnes() const { return m_colonnes; }
    // Allows the grid to change the cells of its editable columns.
    void definirEditionEnPlace(bool oui);
    int colonneDe(const QString &champ) const;

    // Model of the grid.
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Last refusal of setData from the grid (for the grid to show it).
    QString derniereErreur() const { return m_derniereErreur; }

signals:
    void etatChange();
    void ligneCouranteChangee(int ligne);
    // A value of the current row changed (typed, saved, dropped) or the table was reopened.
    void valeursChangees();

private:
    struct Ligne {
        qint64 numero = 0; // the catalogue's row number
        QList<QVariant> valeurs;
    };

    int indexChamp(const QString &champ) const;
    QString texteValeur(const Champ &c, const QVariant &v) const;
    bool lireTexte(const Champ &c, const QString &texte, QVariant &v, QString *erreur) const;
    bool chargerChamps(const QString &table, QString *erreur);
    void changerEtat(Etat e);
    void signalerLigne(int ligne);

    Etat m_etat = Etat::Ferme;
    QString m_nom;
    bool m_conversion = false;
    QList<Champ> m_champs;
    QList<Ligne> m_lignes;
    int m_courante = -1;
    // Pending change of the current row.
    QList<QVariant> m_tampon;
    QSet<int> m_modifies;
    int m_avantInsertion = -1;

    QList<ColonneGrille> m_colonnes;
    bool m_editionEnPlace = false;
    QString m_derniereErreur;
};

} // namespace tavo
