#pragma once
// Rows sent in bulk to a table of a PostgreSQL server: many rows in one
// exchange (the server's COPY … FROM STDIN) instead of one statement and one
// answer per row, which a long import or a catalogue copy spends its time
// waiting for. The rows of a batch go as they are added, so that the server
// stores them while the program reads the next ones. Each batch runs under a
// savepoint: a batch the server refuses tells no row and is taken back whole,
// and the caller writes its rows again one at a time to name the row at
// fault, with the same message as ever. The rows are checked by the caller
// before they are added; while a batch is open the connection is the
// batch's (no other statement on it until envoyer()).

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
    EnvoiServeur() = default;
    ~EnvoiServeur(); // a batch still open is taken back
    EnvoiServeur(const EnvoiServeur &) = delete;
    EnvoiServeur &operator=(const EnvoiServeur &) = delete;

    // Whether this connection is a server's that takes rows in bulk.
    static bool possible(const QSqlDatabase &db);

    // The statement that receives the rows of a table's fields (names quoted
    // as given: the catalogue's connection writes them as the server spells them).
    static QString Instruction(const QString &table, const QStringList &champs);
    // The connection, that statement and the name of the savepoint each
    // batch is taken under (within the connection's transaction).
    void preparer(const QSqlDatabase &db, const QString &instruction, const QString &pointDeReprise);

    // The values of the row being built, in the order of the fields.
    void ajouterVide();
    void ajouterEntier(qint64 v);
    void ajouterReel(double v);
    void ajouterTexte(QStringView v);
    void ajouter(const QVariant &v); // any value as the drivers read it
    // Ends the row being built; a row left unfinished is never sent.
    void finLigne();
    void abandonnerLigne();
    int lignesEnAttente() const { return m_lignes; } // rows of the batch

    // Ends the batch: its last rows sent, the server's answer read. False with
    // the server's error, the batch then taken back to its savepoint (the
    // rows before it stay in the transaction). Every exchange is bounded by
    // the alias's statement time.
    bool envoyer(QSqlError *erreur);

private:
    void vider();
    void pousser(); // the finished rows, to the open batch
    bool ordre(const QByteArray &sql, QSqlError *erreur);
    void abandonner();

    QSqlDatabase m_db;
    QByteArray m_point;       // the savepoint's name, quoted
    bool m_ouvert = false;    // the server is receiving the batch
    bool m_pointPose = false; // the batch's savepoint is set
    bool m_echoue = false;    // the batch failed: its rows are no longer sent
    QSqlError m_erreur;
    QByteArray m_debut; // "COPY table (fields) FROM STDIN"
    QByteArray m_donnees;
    qsizetype m_finLignes = 0; // end of the last finished row
    bool m_premier = true;     // no value yet in the row being built
    int m_lignes = 0;
};

} // namespace tavo
