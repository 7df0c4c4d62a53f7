#pragma once
// Helpers for the suite's tests.

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace tavo::test {

// Empties the test's own configuration folder (TAVO_CONFIG_DIR, set by CTest
// for each test). Refuses to run without it, so that the real user's files are
// never touched. Also forgets the chosen settings key and closes the catalogue.
void ViderConfiguration();

// The test runs on the throwaway PostgreSQL server of ./test.sh: the name of
// its own database there (empty when the test runs on the embedded catalogue).
// ViderConfiguration() then also gives that database a fresh demonstration
// catalogue and writes a moteur.ini naming it.
QString BaseServeurEssai();
void RecreerBaseServeur(const QString &base);
// An empty database of that name on the test server (dropped first when it
// exists), for a test that fills it itself.
void CreerBaseServeurVide(const QString &base);
// A statement run as the test server's administrator on its "postgres"
// database (creating or dropping a database); false with the server's message.
bool ExecuterSurServeur(const QString &sql, QString *erreur = nullptr);
// A moteur.ini in the test's configuration folder whose alias names `base` on the test server.
void EcrireMoteurServeur(const QString &base);
// Folder of the built programs (with their Images and help pages).
// Where every control of a window lies, in the window's coordinates, one line
// each: two of these compared tell a layout that moved.
QStringList Dispositions(const QWidget *fenetre);
QString DossierProgrammes();

// A statement run on the test's catalogue, whichever database holds it (names
// as the scripts spell them), with its bound values; stops the test when the
// catalogue refuses it.
QSqlQuery RequeteCatalogue(const QString &sql, const QVariantList &valeurs = {});
// The same for a test that checks the outcome itself: false, with the
// catalogue's message as a warning, when the statement is refused.
bool ExecuterCatalogue(const QString &sql, const QVariantList &valeurs = {});
// The rows of a catalogue table, its fields in their order, in the order it delivers them.
QList<QVariantList> LignesTable(const QString &table);
// The number of rows of a catalogue table.
int CompterLignes(const QString &table);


// A throwaway PostgreSQL server of the test's own, started with the suite's
// script (scripts/serveur-essai.sh) in a folder of its own: stopped and
// started again as a server taken down, frozen and thawed (its processes
// stopped, as a server that hangs); always thawed, stopped and removed at the end.
class ServeurJetable {
public:
    ServeurJetable();
    ~ServeurJetable();
    ServeurJetable(const ServeurJetable &) = delete;
    ServeurJetable &operator=(const ServeurJetable &) = delete;
    // Empty when the server could not start.
    QString port() const { return m_port; }
    bool arreter();
    bool demarrer();
    // The server's main process and its children (one per connection): "STOP", "CONT".
    void signaler(const QString &signal);

private:
    QString bash(const QString &commande);
    QString m_dossier;
    QString m_port;
    bool m_ok = false;
};

} // namespace tavo::test
