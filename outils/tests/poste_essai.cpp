// One workstation of the several-workstation tests: a program that keeps its
// catalogue connection for its whole session, as a tool does, and saves
// parameter rows through the parameter editor's own table object. It reads
// its orders on standard input, one a line, and answers one line each:
//
//   enregistrer TABLE TYPE CHAMP=VALEUR [CHAMP=VALEUR…]   -> "ok" | "erreur MESSAGE"
//   serie TABLE TYPE N BASE     N saves of Prix = BASE + i, Remise = i (i = 1…N),
//                               one answer line each   -> "ok i" | "erreur i MESSAGE" (the
//                               series stops at its first refusal)
//   lire TABLE TYPE CHAMP      -> "valeur TEXTE" | "erreur MESSAGE"
//   quitter
//
// TYPE is the row's `Type` (joists, stock beams, lintels) or `Taxes` value.
// Messages are written on one line (line breaks as " / ").
#include "Catalogue.h"
#include "Messages.h"
#include "TableParametre.h"

#include <QCoreApplication>
#include <QSqlRecord>
#include <QTextStream>

#include <cstdio>

namespace {

QTextStream sortie(stdout);

void repondre(const QString &ligne)
{
    sortie << ligne << '\n';
    sortie.flush();
}

QString uneLigne(QString texte)
{
    return texte.replace('\n', QStringLiteral(" / "));
}

QString champCle(const QString &table)
{
    return table.compare(QStringLiteral("PTAXES"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Taxes")
                                                                             : QStringLiteral("Type");
}

// The table opened and its row found, as the editor's user does it.
bool trouver(tavo::TableParametre &t, const QString &table, const QString &type, QString *erreur)
{
    if (t.nom().compare(table, Qt::CaseInsensitive) != 0 || !t.estOuverte())
        if (!t.ouvrir(table, erreur))
            return false;
    for (int i = 0; i < t.nombreLignes(); ++i) {
        if (t.texte(i, champCle(table)) == type)
            return t.allerA(i);
    }
    *erreur = QStringLiteral("ligne « %1 » absente de %2").arg(type, table);
    return false;
}

bool enregistrer(tavo::TableParametre &t, const QList<QPair<QString, QString>> &valeurs, QString *erreur)
{
    for (const auto &v : valeurs)
        if (!t.definirTexte(v.first, v.second, erreur))
            return false;
    if (t.valider(erreur))
        return true;
    t.annuler();
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("poste_essai"));
    tavo::EnregistreurMessages messages;
    tavo::Catalogue::ConnecterCatalogue();
    tavo::TableParametre table;
    QTextStream entree(stdin);
    QString ligne;
    while (entree.readLineInto(&ligne)) {
        const QStringList mots = ligne.split(' ', Qt::SkipEmptyParts);
        if (mots.isEmpty())
            continue;
        const QString ordre = mots.at(0);
        if (ordre == QLatin1String("quitter"))
            break;
        QString err;
        if (ordre == QLatin1String("lire") && mots.size() == 4) {
            // Read afresh, as a tool's search reads the parameter tables.
            QSqlRecord r;
            if (tavo::LireLigneParametre(mots.at(1), champCle(mots.at(1)), mots.at(2), r, &err))
                repondre(QStringLiteral("valeur ") + tavo::TexteDe(r, mots.at(3)));
            else
                repondre(QStringLiteral("erreur ") + uneLigne(err));
            continue;
        }
        if (mots.size() < 3 || !trouver(table, mots.at(1), mots.at(2), &err)) {
            repondre(QStringLiteral("erreur ") + uneLigne(err.isEmpty() ? QStringLiteral("ordre incomplet") : err));
            continue;
        }
        if (ordre == QLatin1String("enregistrer")) {
            QList<QPair<QString, QString>> valeurs;
            for (const QString &m : mots.mid(3))
                valeurs << qMakePair(m.section('=', 0, 0), m.section('=', 1));
            repondre(enregistrer(table, valeurs, &err) ? QStringLiteral("ok")
                                                       : QStringLiteral("erreur ") + uneLigne(err));
        } else if (ordre == QLatin1String("serie") && mots.size() == 5) {
            const int n = mots.at(3).toInt();
            const int base = mots.at(4).toInt();
            for (int i = 1; i <= n; ++i) {
                const bool ok = enregistrer(table,
                                            {{QStringLiteral("Prix"), QString::number(base + i)},
                                             {QStringLiteral("Remise"), QString::number(i)}},
                                            &err);
                repondre(ok ? QStringLiteral("ok %1").arg(i)
                            : QStringLiteral("erreur %1 %2").arg(i).arg(uneLigne(err)));
                if (!ok)
                    break;
            }
        } else {
            repondre(QStringLiteral("erreur ordre inconnu"));
        }
    }
    return 0;
}
