#pragma once
// Copy of a whole catalogue from one alias of the engine configuration to
// another, either driver on either side: how an office moves its catalogue
// onto its server (or back onto a workstation's file).
//
// The tables the destination lacks are created as the suite declares them,
// with the types of the destination's database. The whole copy is one
// transaction of the destination, so that a copy cut short (program killed,
// server stopped or frozen) leaves the destination as it was and never a
// catalogue that looks complete; a table refused (a row the destination
// refuses, a field it lacks) is taken back alone and the others come across.
// Rows are written in the order the source delivers them, so that the
// programs walk the copy in the same order; a server receives them in
// batches (EnvoiServeur), a batch it refuses written again row by row to
// name the row at fault. A destination table that already
// holds rows is replaced only when asked: otherwise nothing at all is written
// and the tables are listed with their rows. The source is only read, in one
// snapshot.

#include <QList>
#include <QPair>
#include <QString>

namespace tavo {

struct BilanCopieTable {
    QString table;            // the source's spelling
    bool creee = false;       // created on the destination
    int lignesExistantes = 0; // rows the destination held (replaced)
    int lignesLues = 0;
    int lignesEcrites = 0;
    bool copiee = false;
    QString erreur; // why nothing of it was written
};

struct BilanCopie {
    QString source; // the aliases as the user named them
    QString destination;
    QString baseSource; // the databases they name, for the messages
    QString baseDestination;
    QList<BilanCopieTable> tables;
    QList<QPair<QString, int>> nonVides; // destination tables holding rows, when replacing was not asked
    QString erreur;                      // what stopped the copy, empty otherwise
    int code = 0;                        // 0 done, 2 refused (alias, tables), 3 a database failed

    int tablesCopiees() const;
    int lignesEcrites() const;
};

struct OptionsCopie {
    bool remplacer = false;
};

void CopierCatalogue(const QString &source, const QString &destination, const OptionsCopie &options, BilanCopie &bilan);

// The summary, one line per table, then what stopped or refused the copy.
QString TexteBilanCopie(const BilanCopie &bilan);

} // namespace tavo
