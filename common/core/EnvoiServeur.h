#pragma once
// Rows sent in bulk to a table of a PostgreSQL server: many rows in one
// exchange (the server's COPY … FROM STDIN) instead of one statement and one
// answer per row, which a long import or a catalogue copy spends its time
// waiting for. The rows are checked by the caller before they are added; a
// batch the server refuses tells no row, so the caller writes that batch's
// rows again one at a time (under a savepoint it takes before each batch) to
// name the row at fault, with the same message as ever.

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

namespace tavo {

class EnvoiServeur {
public:
    // Whether this connection is a server's that takes rows in bulk.
    static bool possible(const QSqlDatabase &db);

    // The statement that receives the rows of a table's fields (names quoted
    // as given: the catalogue's connection writes them as the server spells them).
    static QString Instruction(const QString &table, const QStringList &champs);
    // The connection and that statement.
    void preparer(const QSqlDatabase &db, const QString &instruction);

    // The values of the row being built, in the order of the fields.
    void ajouterVide();
    void ajouterEntier(qint64 v);
    void ajouterReel(double v);
    void ajouterTexte(QStringView v);
    void ajouter(const QVariant &v); // any value as the drivers read it
    // Ends the row being built; a row left unfinished is never sent.
    void finLigne();
    void abandonnerLigne();
    int lignesEnAttente() const { return m_lignes; }
    // Drops the finished rows not sent yet.
    void vider();

    // Sends the finished rows in one exchange, within the connection's
    // transaction; false with the server's error (the transaction is then
    // aborted: the caller takes it back to its savepoint). Bounded by the
    // alias's statement time.
    bool envoyer(QSqlError *erreur);

private:
    QSqlDatabase m_db;
    QByteArray m_debut; // "COPY table (fields) FROM STDIN"
    QByteArray m_donnees;
    qsizetype m_finLignes = 0; // end of the last finished row
    bool m_premier = true;     // no value yet in the row being built
    int m_lignes = 0;
};

} // namespace tavo
