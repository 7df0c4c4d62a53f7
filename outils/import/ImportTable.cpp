#include "ImportTable.h"

#include "Catalogue.h"
#include "EnvoiServeur.h"
#include "Formatage.h"
#include "LignesCatalogue.h"
#include "Messages.h"
#include "UConst.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>

#if TAVO_LECTURE_SQLITE_DIRECTE
#include <sqlite3.h>
#endif

namespace tavo::outils {

namespace {

QString lignes(int n)
{
    return n <= 1 ? QStringLiteral("%1 ligne").arg(n) : QStringLiteral("%1 lignes").arg(n);
}

// What stays in the table after an import stopped before the end.
QString phraseEnregistrees(int n, const QString &table)
{
    if (n == 0)
        return QStringLiteral("Aucune ligne n'a été enregistrée dans la table « %1 ».").arg(table);
    if (n == 1)
        return QStringLiteral("La ligne enregistrée avant l'erreur reste dans la table « %1 ».").arg(table);
    return QStringLiteral("Les %1 lignes enregistrées avant l'erreur restent dans la table « %2 ».").arg(n).arg(table);
}

// Rows waiting to be sent to a server at once: enough for the exchanges to
// cost little beside the server's own work, few enough that a batch the
// server refuses is soon written again one row at a time.
constexpr int LignesParEnvoi = 2000;

// Stores the records one at a time into the open catalogue, through a
// statement prepared once with one bound parameter per field. The database's
// own interface is used when the catalogue connection runs on the same SQLite
// library as this program: binding through Qt's query costs several times the
// database's own work on a long file. On a server the rows go in batches
// (EnvoiServeur): one statement and one answer per row would spend the
// import's time waiting for the network.
class Insertion {
public:
    Insertion() = default;
    Insertion(const Insertion &) = delete;
    Insertion &operator=(const Insertion &) = delete;
    ~Insertion()
    {
#if TAVO_LECTURE_SQLITE_DIRECTE
        if (m_instruction)
            sqlite3_finalize(m_instruction);
#endif
    }

    bool preparer(const QString &sql, const QString &envoi, bool parRequeteQt, QString *erreur)
    {
        m_db = tavo::Catalogue::base();
        if (!parRequeteQt && tavo::Catalogue::serveur() && tavo::EnvoiServeur::possible(m_db)) {
            QString instruction;
            if (!tavo::Catalogue::instructionPrete(envoi, instruction, erreur))
                return false;
            m_envoi.preparer(m_db, instruction, QStringLiteral("envoi"));
            m_enBloc = true;
        }
#if TAVO_LECTURE_SQLITE_DIRECTE
        if (sqlite3 *base = parRequeteQt ? nullptr : tavo::Catalogue::connexionSqlite()) {
            m_base = base;
            if (sqlite3_prepare_v2(m_base, sql.toUtf8().constData(), -1, &m_instruction, nullptr) != SQLITE_OK) {
                if (erreur)
                    *erreur = erreurBase();
                return false;
            }
            return true;
        }
#endif
        return tavo::Catalogue::preparer(m_requete, sql, erreur);
    }

    // Rows go to the server in batches (not while a refused batch is written
    // again one row at a time).
    bool enBloc() const
    {
        return m_enBloc && !m_unParUn;
    }
    int enAttente() const
    {
        return m_enBloc ? m_envoi.lignesEnAttente() : 0;
    }
    void unParUn(bool oui)
    {
        m_unParUn = oui;
    }

    void lier(int k, const ValeurChamp &v)
    {
        if (enBloc()) {
            if (k == 0)
                m_envoi.abandonnerLigne(); // what a refused line had bound
            switch (v.sorte) {
            case ValeurChamp::Vide:
                return m_envoi.ajouterVide();
            case ValeurChamp::Entier:
                return m_envoi.ajouterEntier(v.entier);
            case ValeurChamp::Reel:
                return m_envoi.ajouterReel(v.reel);
            case ValeurChamp::Texte:
                return m_envoi.ajouterTexte(v.texte);
            }
            return;
        }
#if TAVO_LECTURE_SQLITE_DIRECTE
        if (m_instruction) {
            switch (v.sorte) {
            case ValeurChamp::Vide:
                sqlite3_bind_null(m_instruction, k + 1);
                break;
            case ValeurChamp::Entier:
                sqlite3_bind_int64(m_instruction, k + 1, v.entier);
                break;
            case ValeurChamp::Reel:
                sqlite3_bind_double(m_instruction, k + 1, v.reel);
                break;
            case ValeurChamp::Texte:
                // The line outlives the statement's step: no copy needed.
                sqlite3_bind_text16(m_instruction, k + 1, v.texte.utf16(), int(v.texte.size() * 2), SQLITE_STATIC);
                break;
            }
            return;
        }
#endif
        m_requete.bindValue(k, v.variant());
    }

    bool executer(QString *erreur)
    {
        if (enBloc()) {
            // The row waits for its batch.
            m_envoi.finLigne();
            return true;
        }
        if (m_unParUn) {
            // A row of a refused batch, under a savepoint of its own: the one
            // at fault is taken back alone, the rows before it stay.
            if (!ordreSql("SAVEPOINT ligne", erreur))
                return false;
            if (tavo::Catalogue::executer(m_requete, erreur))
                return ordreSql("RELEASE SAVEPOINT ligne", erreur);
            m_cause = tavo::CauseErreurBase(m_requete.lastError());
            if (m_cause != tavo::CauseBase::Injoignable && !tavo::Catalogue::connexionPerdue(m_db))
                ordreSql("ROLLBACK TO SAVEPOINT ligne", nullptr);
            return false;
        }
#if TAVO_LECTURE_SQLITE_DIRECTE
        if (m_instruction) {
            const int rc = sqlite3_step(m_instruction);
            if (rc == SQLITE_DONE) {
                sqlite3_reset(m_instruction);
                return true;
            }
            if (erreur)
                *erreur = erreurBase();
            sqlite3_reset(m_instruction);
            return false;
        }
#endif
        if (tavo::Catalogue::executer(m_requete, erreur))
            return true;
        m_cause = tavo::CauseErreurBase(m_requete.lastError());
        return false;
    }

    // What the last refusal was due to: the record itself (a duplicate key, a
    // value the table refuses) or the catalogue (locked, read-only, disk…).
    tavo::CauseBase derniereCause() const
    {
        return m_cause;
    }

    // Ends the batch of rows: a batch refused is taken back alone (the
    // caller writes its rows again one at a time).
    bool envoyer(QString *erreur)
    {
        if (!m_enBloc || m_envoi.lignesEnAttente() == 0)
            return true;
        QSqlError e;
        if (m_envoi.envoyer(&e))
            return true;
        m_cause = tavo::Catalogue::connexionPerdue(m_db) ? tavo::CauseBase::Injoignable : tavo::CauseErreurBase(e);
        if (erreur)
            *erreur = tavo::TexteErreurBase(e);
        return false;
    }

    bool commencer(QString *erreur)
    {
        return ordre("BEGIN", erreur);
    }
    void annuler()
    {
        ordre("ROLLBACK", nullptr);
    }
    bool valider(QString *erreur)
    {
        if (ordre("COMMIT", erreur))
            return true;
        ordre("ROLLBACK", nullptr);
        return false;
    }

private:
    // A statement of the transaction's bookkeeping on the server.
    bool ordreSql(const char *sql, QString *erreur)
    {
        QSqlQuery q(m_db);
        if (q.exec(QString::fromLatin1(sql)))
            return true;
        m_cause = tavo::CauseErreurBase(q.lastError());
        if (erreur)
            *erreur = tavo::TexteErreurBase(q.lastError());
        return false;
    }

    bool ordre(const char *sql, QString *erreur)
    {
#if TAVO_LECTURE_SQLITE_DIRECTE
        if (m_instruction) {
            if (sqlite3_exec(m_base, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
                return true;
            if (erreur)
                *erreur = erreurBase();
            return false;
        }
#endif
        const QString s = QString::fromLatin1(sql);
        const bool ok = s == QLatin1String("BEGIN") ? m_db.transaction()
            : s == QLatin1String("COMMIT")          ? m_db.commit()
                                                    : m_db.rollback();
        if (!ok) {
            m_cause = tavo::CauseErreurBase(m_db.lastError());
            if (erreur)
                *erreur = tavo::TexteErreurBase(m_db.lastError());
        }
        return ok;
    }

#if TAVO_LECTURE_SQLITE_DIRECTE
    QString erreurBase()
    {
        const int code = sqlite3_extended_errcode(m_base);
        const QString texte = QString::fromUtf16(static_cast<const char16_t *>(sqlite3_errmsg16(m_base)));
        m_cause = tavo::CauseErreurBase(code, texte);
        return QStringLiteral("Erreur de la base de données : %1").arg(tavo::TexteCauseBase(code, texte));
    }
    sqlite3 *m_base = nullptr;
    sqlite3_stmt *m_instruction = nullptr;
#endif
    QSqlDatabase m_db;
    QSqlQuery m_requete;
    tavo::CauseBase m_cause = tavo::CauseBase::Autre;
    tavo::EnvoiServeur m_envoi;
    bool m_enBloc = false;
    bool m_unParUn = false;
};

} // namespace

QString ResumeBilan(const BilanImport &b)
{
    QString t;
    if (b.interrompu)
        t = QStringLiteral("Importation interrompue : %1 enregistrée%2 dans la table « %3 » sur les %4 du fichier.")
                .arg(lignes(b.lignesEnregistrees), b.lignesEnregistrees > 1 ? QStringLiteral("s") : QString(), b.table)
                .arg(b.lignesFichier);
    else
        t = QStringLiteral("%1 enregistrée%2 dans la table « %3 »")
                .arg(lignes(b.lignesEnregistrees), b.lignesEnregistrees > 1 ? QStringLiteral("s") : QString(), b.table);
    if (!b.interrompu) {
        QStringList details;
        details << QStringLiteral("fichier en %1").arg(NomCodage(b.codage));
        if (b.enteteIgnoree)
            details << QStringLiteral("ligne d'en-tête ignorée");
        t += QStringLiteral(" (%1).").arg(details.join(QStringLiteral(", ")));
    }
    return t;
}

QString ImportTable::NomTableDestination(const QString &destination)
{
    QString nom = destination.trimmed();
    const qsizetype barre = std::max(nom.lastIndexOf(QLatin1Char('/')), nom.lastIndexOf(QLatin1Char('\\')));
    if (barre >= 0)
        nom = nom.mid(barre + 1);
    return nom.trimmed();
}

bool ImportTable::ouvrirTable(const QString &destination, QString *erreur, EchecImport *echec)
{
    m_table.clear();
    m_champs.clear();
    auto refuser = [&](const QString &m, EchecImport e) {
        if (erreur)
            *erreur = m;
        if (echec)
            *echec = e;
        return false;
    };
    const QString nom = NomTableDestination(destination);
    if (nom.isEmpty())
        return refuser(QStringLiteral("Indiquez la table du catalogue à remplir (Destination)."), EchecImport::Entree);
    if (!tavo::Catalogue::estConnecte())
        return refuser(tavo::Catalogue::derniereErreur(), EchecImport::Base);
    if (tavo::Catalogue::lectureSeule())
        return refuser(tavo::Catalogue::MessageLectureSeule() + QStringLiteral("\nRien n'a été importé."),
                       EchecImport::Base);

    // The name is only ever looked up in the catalogue's own list of tables;
    // what reaches the SQL text is the catalogue's spelling, quoted.
    QString table = tavo::Catalogue::tableVerifiee(nom);
    if (table.isEmpty() && nom.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        table = tavo::Catalogue::tableVerifiee(nom.chopped(3));
    if (table.isEmpty()) {
        QStringList tables = tavo::Catalogue::tables();
        tables.sort(Qt::CaseInsensitive);
        return refuser(QStringLiteral("« %1 » n'est pas une table du catalogue « %2 » : rien n'a été importé.\n"
                                      "Tables du catalogue : %3.")
                           .arg(nom, tavo::AliasCatalogue, tables.join(QStringLiteral(", "))),
                       EchecImport::Entree);
    }

    // The fields as the catalogue declares them, whichever database holds it.
    QString err;
    const auto types = tavo::Catalogue::typesChamps(table, &err);
    if (types.isEmpty() && !err.isEmpty())
        return refuser(err, EchecImport::Base);
    QList<ChampTable> champs;
    for (const auto &t : types) {
        champs << DecrireChamp(t.first, t.second);
        BornerChamp(champs.last());
    }
    if (champs.isEmpty())
        return refuser(QStringLiteral("La table « %1 » n'a aucun champ.").arg(table), EchecImport::Base);

    QStringList noms;
    QStringList marques;
    for (const ChampTable &c : champs) {
        noms << tavo::Catalogue::identifiant(c.nom);
        marques << QStringLiteral("?");
    }
    m_sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(tavo::Catalogue::identifiant(table), noms.join(QLatin1Char(',')), marques.join(QLatin1Char(',')));
    QStringList nomsChamps;
    for (const ChampTable &c : champs)
        nomsChamps << c.nom;
    m_envoi = tavo::EnvoiServeur::Instruction(table, nomsChamps);
    m_table = table;
    m_champs = champs;
    const QStringList requis = tavo::ChampsNumeriquesLus(table);
    m_nombreRequis.clear();
    for (const ChampTable &c : champs)
        m_nombreRequis << requis.contains(c.nom, Qt::CaseInsensitive);
    return true;
}

bool ImportTable::ouvrirSource(const QString &chemin, QString *erreur)
{
    m_sourceOuverte = LireFichierSource(chemin, m_source, erreur);
    m_cheminSource = chemin;
    return m_sourceOuverte;
}

void ImportTable::fermer()
{
    m_source = TexteSource();
    m_sourceOuverte = false;
}

bool ImportTable::estEntete(const QList<QStringView> &valeurs) const
{
    int nommes = 0;
    for (qsizetype i = 0; i < valeurs.size(); ++i) {
        const QStringView v = valeurs.at(i).trimmed();
        if (v.isEmpty())
            continue;
        if (i >= m_champs.size() || v.compare(m_champs.at(i).nom, Qt::CaseInsensitive) != 0)
            return false;
        ++nommes;
    }
    return nommes > 0;
}

void ImportTable::importer(const OptionsImport &options, BilanImport &bilan)
{
    bilan = BilanImport();
    bilan.table = m_table;
    bilan.source = m_cheminSource;
    if (m_table.isEmpty() || !m_sourceOuverte) {
        bilan.echec = EchecImport::Entree;
        bilan.erreur = QStringLiteral("L'importation n'est pas prête : la table ou le fichier n'est pas ouvert.");
        return;
    }
    bilan.sourceLue = true;
    bilan.codage = m_source.codage;
    bilan.lignesFichier = m_source.nombreLignes();

    Insertion insertion;
    QString err;
    if (!insertion.preparer(m_sql, m_envoi, options.parRequeteQt, &err)) {
        bilan.echec = EchecImport::Base;
        bilan.erreur = err;
        return;
    }

    const int nbChamps = int(m_champs.size());
    const int total = bilan.lignesFichier;
    const int parLot = std::max(1, options.lignesParLot);
    int dansLeLot = 0;
    bool lotOuvert = false;
    QString messageErreur;

    // Stores the lines read so far; false (with the message) when the
    // catalogue refuses the commit, in which case they are lost.
    auto validerLot = [&]() {
        if (!lotOuvert)
            return true;
        lotOuvert = false;
        QString e;
        if (!insertion.valider(&e)) {
            bilan.echec = EchecImport::Base;
            messageErreur = QStringLiteral("Les %1 dernières lignes lues n'ont pas pu être enregistrées. %2")
                                .arg(dansLeLot)
                                .arg(e);
            dansLeLot = 0;
            return false;
        }
        bilan.lignesEnregistrees += dansLeLot;
        dansLeLot = 0;
        return true;
    };

    ValeursLigne valeurs;
    ValeurChamp valeur;
    QString nettoyee;
    enum { LigneLiee, LigneEntete, LigneRefusee };
    // Reads line i and binds its values to the statement; a refused value
    // sets the failure and its message.
    auto lierLigne = [&](int i) {
        const int numero = i + 1;
        DecouperLigne(m_source.ligne(i), valeurs);
        const qsizetype nbValeurs = valeurs.valeurs.size();

        if (i == 0 && estEntete(valeurs.valeurs)) {
            bilan.enteteIgnoree = true;
            return LigneEntete;
        }

        for (qsizetype k = nbChamps; k < nbValeurs; ++k) {
            // An empty value after the last field (a final ";", empty columns
            // of the sheet) holds nothing: only a real value is too many.
            if (!valeurs.valeurs.at(k).isEmpty()) {
                bilan.echec = EchecImport::Entree;
                bilan.ligneErreur = numero;
                messageErreur = QStringLiteral("Ligne %1 : %2 valeurs pour les %3 champs de la table « %4 » "
                                               "(valeur en trop : « %5 », en position %6).")
                                    .arg(numero)
                                    .arg(nbValeurs)
                                    .arg(nbChamps)
                                    .arg(m_table, tavo::Abreger(valeurs.valeurs.at(k).toString()))
                                    .arg(k + 1);
                break;
            }
        }
        if (bilan.echec != EchecImport::Aucun)
            return LigneRefusee;

        for (int k = 0; k < nbChamps; ++k) {
            const ChampTable &champ = m_champs.at(k);
            const QStringView texte = k < nbValeurs ? valeurs.valeurs.at(k) : QStringView();
            if (m_nombreRequis.at(k) && texte.trimmed().isEmpty()) {
                // The calculations need a number here: an empty field would
                // be read as no load, no resistance, and pass.
                bilan.echec = EchecImport::Entree;
                bilan.ligneErreur = numero;
                bilan.champErreur = champ.nom;
                messageErreur = QStringLiteral("Ligne %1, champ « %2 » : la valeur manque ; les calculs lisent ce "
                                               "champ de la table « %3 » et ont besoin d'un nombre.")
                                    .arg(numero)
                                    .arg(champ.nom, m_table);
                break;
            }
            if (k >= nbValeurs) {
                insertion.lier(k, ValeurChamp());
                continue;
            }
            QString raison;
            bool ok = ConvertirValeur(champ, texte, valeur, &raison);
            if (!ok && (champ.nature == NatureChamp::Entier || champ.nature == NatureChamp::Reel)) {
                // Numbers written with spaces, or "1.0" for a count: the
                // cleaned value is tried before giving up, and stored only
                // when it is the number written (" 12 " is not 1, "2.7" not 2).
                nettoyee = NettoyerChamp(texte, k);
                ok = ConvertirValeur(champ, nettoyee, valeur, nullptr);
                // Dropping blanks keeps the number; only the places where the
                // cleaning keeps the first character need the comparison.
                double avant = 0;
                const double apres = valeur.sorte == ValeurChamp::Entier ? double(valeur.entier) : valeur.reel;
                if (ok && (k == 4 || k == 5) && valeur.sorte != ValeurChamp::Vide
                    && !(LireNombreSansBlancs(texte, avant) && avant == apres)) {
                    bilan.echec = EchecImport::Entree;
                    bilan.ligneErreur = numero;
                    bilan.champErreur = champ.nom;
                    messageErreur = QStringLiteral("Ligne %1, champ « %2 » : %3 ; nettoyée, elle deviendrait « %4 », "
                                                   "un autre nombre. Corrigez cette valeur dans le fichier.")
                                        .arg(numero)
                                        .arg(champ.nom, raison, nettoyee);
                    break;
                }
            }
            if (!ok) {
                bilan.echec = EchecImport::Entree;
                bilan.ligneErreur = numero;
                bilan.champErreur = champ.nom;
                messageErreur = QStringLiteral("Ligne %1, champ « %2 » : %3.").arg(numero).arg(champ.nom, raison);
                break;
            }
            insertion.lier(k, valeur);
        }
        if (bilan.echec != EchecImport::Aucun)
            return LigneRefusee;
        return LigneLiee;
    };

    // The transaction in progress cancelled, then its lines [debut, fin)
    // stored once more in a new one; false (those lines lost) with the cause.
    auto rejouerLot = [&](int debut, int fin, QString *erreur) {
        insertion.annuler();
        bool ok = insertion.commencer(erreur);
        for (int j = debut; ok && j < fin; ++j) {
            const int lue = lierLigne(j);
            if (lue != LigneEntete)
                ok = lue == LigneLiee && insertion.executer(erreur);
        }
        if (!ok) {
            insertion.annuler();
            lotOuvert = false;
            dansLeLot = 0;
        }
        return ok;
    };

    // On a server, the lines [debutEnvoi, finEnvoi) wait to be sent in one
    // batch. A batch the server refuses is written again one line at a time,
    // so that the line at fault is named as when every line went alone, and
    // the lines before it stay.
    int debutEnvoi = -1;
    int finEnvoi = 0;
    auto envoyer = [&]() {
        if (insertion.enAttente() == 0)
            return true;
        const int attente = insertion.enAttente();
        QString e;
        if (insertion.envoyer(&e)) {
            debutEnvoi = -1;
            return true;
        }
        dansLeLot -= attente;
        const tavo::CauseBase cause = insertion.derniereCause();
        if (cause != tavo::CauseBase::Contrainte && cause != tavo::CauseBase::Autre) {
            bilan.echec = EchecImport::Base;
            bilan.champErreur.clear();
            messageErreur = e;
            bilan.ligneErreur = 0;
            return false;
        }
        // The lines are read again as they were the first time: a refusal
        // met later in the file is set aside meanwhile.
        const BilanImport avant = bilan;
        bilan.echec = EchecImport::Aucun;
        insertion.unParUn(true);
        for (int j = debutEnvoi; j < finEnvoi; ++j) {
            const int lue = lierLigne(j);
            if (lue == LigneEntete)
                continue;
            if (lue != LigneLiee) { // read once already: cannot happen
                insertion.unParUn(false);
                return false;
            }
            if (!insertion.executer(&e)) {
                bilan.echec = EchecImport::Base;
                bilan.champErreur.clear();
                const tavo::CauseBase c = insertion.derniereCause();
                if (c == tavo::CauseBase::Contrainte || c == tavo::CauseBase::Autre) {
                    messageErreur = QStringLiteral("Ligne %1 : la table « %2 » refuse l'enregistrement. %3")
                                        .arg(j + 1)
                                        .arg(m_table, e);
                    bilan.ligneErreur = j + 1;
                } else {
                    messageErreur = e;
                    bilan.ligneErreur = 0;
                }
                insertion.unParUn(false);
                return false;
            }
            ++dansLeLot;
        }
        // Accepted line by line after all: the import goes on.
        insertion.unParUn(false);
        bilan.echec = avant.echec;
        debutEnvoi = -1;
        return true;
    };

    int debutLot = 0; // first line of the transaction in progress
    int i = 0;
    for (; i < total; ++i) {
        const int numero = i + 1;
        const int lue = lierLigne(i);
        if (lue == LigneEntete)
            continue;
        if (lue == LigneRefusee)
            break;

        if (!lotOuvert) {
            if (!insertion.commencer(&err)) {
                // The catalogue, not the line, stops the import here.
                bilan.echec = EchecImport::Base;
                messageErreur = err;
                break;
            }
            lotOuvert = true;
            debutLot = i;
        }
        if (insertion.enBloc()) {
            if (debutEnvoi < 0)
                debutEnvoi = i;
            insertion.executer(&err);
            finEnvoi = i + 1;
            ++dansLeLot;
            if (insertion.enAttente() >= LignesParEnvoi && !envoyer())
                break;
            if (dansLeLot % parLot == 0 && options.progression) {
                // The lines counted are the lines stored.
                if (!envoyer())
                    break;
                if (!options.progression(numero, total)) {
                    bilan.interrompu = numero < total;
                    break;
                }
            }
            continue;
        }
        if (!insertion.executer(&err)) {
            const tavo::CauseBase cause = insertion.derniereCause();
            if (cause == tavo::CauseBase::Contrainte || cause == tavo::CauseBase::Autre) {
                // What the line holds is refused: the line is named.
                messageErreur = QStringLiteral("Ligne %1 : la table « %2 » refuse l'enregistrement. %3")
                                    .arg(numero)
                                    .arg(m_table, err);
                // A database server gives up the whole transaction at a
                // refused record: the lines before it are written again
                // without it, so that they stay stored whatever the database.
                QString rejeu;
                if (dansLeLot > 0 && !rejouerLot(debutLot, i, &rejeu))
                    messageErreur += QLatin1Char('\n') + rejeu;
                bilan.ligneErreur = numero;
            } else {
                messageErreur = err;
            }
            bilan.echec = EchecImport::Base;
            break;
        }
        ++dansLeLot;

        // The whole file is one transaction: the programs reading the table
        // meanwhile see the rows before the import or all of them, never a
        // part of the file. The window hears of it every batch of lines.
        if (dansLeLot % parLot == 0 && options.progression && !options.progression(numero, total)) {
            bilan.interrompu = numero < total;
            break;
        }
    }

    // The lines waiting before a refused one, an interruption or the end of
    // the file. A fault the batch reveals came first in the file: it is the
    // one told.
    if (insertion.enAttente() > 0 && bilan.echec != EchecImport::Base) {
        const QString avant = messageErreur;
        const BilanImport bilanAvant = bilan;
        if (envoyer() && bilanAvant.echec != EchecImport::Aucun) {
            messageErreur = avant;
            bilan.echec = bilanAvant.echec;
            bilan.ligneErreur = bilanAvant.ligneErreur;
            bilan.champErreur = bilanAvant.champErreur;
        }
    }
    if (lotOuvert) {
        // The lines before a refused one, or before an interruption, are stored.
        const QString avant = messageErreur;
        const EchecImport echecAvant = bilan.echec;
        // A refused commit is the catalogue's doing, not a line's.
        if (!validerLot() && echecAvant != EchecImport::Aucun)
            messageErreur = avant + QLatin1Char('\n') + messageErreur;
    }
    if (bilan.echec != EchecImport::Aucun) {
        bilan.erreur = messageErreur + QLatin1Char('\n') + phraseEnregistrees(bilan.lignesEnregistrees, m_table);
    } else if (options.progression && !bilan.interrompu) {
        options.progression(total, total);
    }
}

bool ImporterFichier(const QString &source, const QString &destination, const OptionsImport &options,
                     BilanImport &bilan, const std::function<void()> &debut)
{
    bilan = BilanImport();
    ImportTable import;
    QString erreur;
    EchecImport echec = EchecImport::Aucun;
    if (!import.ouvrirTable(destination, &erreur, &echec)) {
        bilan.echec = echec;
        bilan.erreur = erreur;
        tavo::MessageErreur(erreur);
        return false;
    }
    tavo::MessageInformation(QStringLiteral("La Table est Ouverte"));

    if (!import.ouvrirSource(source, &erreur)) {
        bilan.table = import.table();
        bilan.echec = EchecImport::Entree;
        bilan.erreur = erreur;
        tavo::MessageErreur(erreur);
        return false;
    }
    if (debut)
        debut();
    import.importer(options, bilan);
    import.fermer();
    return true;
}

} // namespace tavo::outils
