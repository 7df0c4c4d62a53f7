/*
 * Streams rows to a PostgreSQL table through COPY FROM STDIN, on the libpq connection behind a Qt
 * QPSQL database. The ajouter methods append values in COPY text format to one buffer, and
 * finLigne marks where the complete rows end. Once those rows reach 64 KiB, pousser sends them,
 * and the first push also sets the savepoint and starts the COPY. envoyer drops any partial row,
 * sends the rest, ends the COPY and reads every result, then releases the savepoint or rolls back
 * to it. The calls go in order: preparer, then the values and finLigne for each row, then envoyer.
 */
#include "EnvoiServeur.h"

#include "Catalogue.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QTime>

#include <libpq-fe.h>

#include <charconv>
#include <cmath>

namespace tavo {

namespace {

// Null unless the database is an open QPSQL one whose driver handle Catalogue accepts as a server
// connection; every caller treats null as no connection.
PGconn *connexion(const QSqlDatabase &db)
{
    if (db.driverName() != QLatin1String("QPSQL") || !db.isOpen() || !db.driver())
        return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || !Catalogue::estConnexionServeur(h))
        return nullptr;
    return *static_cast<PGconn *const *>(h.constData());
}

// The server's refusal, as the driver would have given it (its state code,
// its own words), for the one translation of the database's causes.
QSqlError erreurServeur(PGconn *c, const PGresult *r, const QString &quoi)
{
    // The message is the result's when it has one, and otherwise the connection's last error, as
    // after a failed PQputCopyData, where there is no result.
    const char *etat = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const QString message
        = QString::fromUtf8(r && *PQresultErrorMessage(r) ? PQresultErrorMessage(r) : PQerrorMessage(c)).trimmed();
    return QSqlError(quoi, message, QSqlError::StatementError, QString::fromLatin1(etat ? etat : ""));
}

// What the text format of COPY says of a value's own characters.
void ajouterEchappe(QByteArray &d, const QByteArray &utf8)
{
    // In COPY text, tab separates fields, newline ends a row and backslash starts an escape, so
    // only these four bytes are rewritten; a value "a<TAB>b" is sent as the four bytes a\tb.
    for (const char c : utf8) {
        switch (c) {
        case '\\':
            d += "\\\\";
            break;
        case '\n':
            d += "\\n";
            break;
        case '\r':
            d += "\\r";
            break;
        case '\t':
            d += "\\t";
            break;
        default:
            d += c;
        }
    }
}

} // namespace

bool EnvoiServeur::possible(const QSqlDatabase &db)
{
    // The rows are written in UTF-8, as the driver's connection speaks.
    PGconn *c = connexion(db);
    // The buffered bytes reach the server untouched, so the client encoding must match the UTF-8
    // produced by toUtf8().
    return c && PQstatus(c) == CONNECTION_OK && qstrcmp(pg_encoding_to_char(PQclientEncoding(c)), "UTF8") == 0;
}

QString EnvoiServeur::Instruction(const QString &table, const QStringList &champs)
{
    QStringList noms;
    for (const QString &c : champs)
        noms << Catalogue::identifiant(c);
    // For table t with fields a and b, this gives COPY "t" ("a", "b") FROM STDIN, with the quoting
    // done by Catalogue::identifiant.
    return QStringLiteral("COPY %1 (%2) FROM STDIN")
        .arg(Catalogue::identifiant(table), noms.join(QStringLiteral(", ")));
}

void EnvoiServeur::preparer(const QSqlDatabase &db, const QString &instruction, const QString &pointDeReprise)
{
    // A batch still open on the previous connection is ended before its settings are replaced.
    abandonner();
    m_db = db;
    m_debut = instruction.toUtf8();
    m_point = Catalogue::identifiant(pointDeReprise).toUtf8();
    vider();
}

EnvoiServeur::~EnvoiServeur()
{
    abandonner();
}

void EnvoiServeur::vider()
{
    m_donnees.clear();
    m_finLignes = 0;
    m_premier = true;
    m_lignes = 0;
    m_ouvert = false;
    m_pointPose = false;
    m_echoue = false;
    m_erreur = QSqlError();
}

// A batch left open (the caller stopped half-way): ended without its rows,
// so that the connection answers other statements again.
void EnvoiServeur::abandonner()
{
    if (!m_ouvert)
        return;
    if (PGconn *c = connexion(m_db)) {
        AttenteBornee attente(m_db);
        // Ending the COPY with a message makes the server reject it, and every pending result must
        // be read before the connection takes another command.
        if (PQputCopyEnd(c, "abandon") == 1) {
            while (PGresult *r = PQgetResult(c)) {
                PQclear(r);
                if (PQstatus(c) == CONNECTION_BAD)
                    break;
            }
        }
        // Undoes any rows the server already stored, but only when the savepoint exists and the
        // connection still works.
        if (m_pointPose && PQstatus(c) == CONNECTION_OK) {
            const QByteArray retour = "ROLLBACK TO SAVEPOINT " + m_point;
            PQclear(PQexec(c, retour.constData()));
        }
    }
    vider();
}

bool EnvoiServeur::ordre(const QByteArray &sql, QSqlError *erreur)
{
    PGconn *c = connexion(m_db);
    if (!c) {
        *erreur = QSqlError(QStringLiteral("COPY"), QStringLiteral("no connection to the server"),
                            QSqlError::ConnectionError);
        return false;
    }
    PGresult *r = PQexec(c, sql.constData());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok)
        *erreur = erreurServeur(c, r, QStringLiteral("COPY"));
    PQclear(r);
    return ok;
}

// In pieces of some tens of kilobytes: the server stores them while the
// program reads the next rows.
constexpr qsizetype Morceau = 64 * 1024;

void EnvoiServeur::pousser()
{
    if (!m_echoue && m_finLignes > 0) {
        PGconn *c = connexion(m_db);
        AttenteBornee attente(m_db);
        if (!m_ouvert) {
            // The batch begins: its savepoint, then the server's reception.
            if (!ordre("SAVEPOINT " + m_point, &m_erreur)) {
                m_echoue = true;
            } else {
                m_pointPose = true;
                PGresult *r = PQexec(c, m_debut.constData());
                if (PQresultStatus(r) == PGRES_COPY_IN) {
                    m_ouvert = true;
                } else {
                    m_erreur = erreurServeur(c, r, QStringLiteral("COPY"));
                    m_echoue = true;
                }
                PQclear(r);
            }
        }
        // Only the bytes up to the end of the last finished row are sent.
        if (m_ouvert && !m_echoue && PQputCopyData(c, m_donnees.constData(), int(m_finLignes)) != 1) {
            m_erreur = erreurServeur(c, nullptr, QStringLiteral("COPY"));
            m_echoue = true;
        }
    }
    // Rows of a failed batch are not kept: the caller writes them again.
    m_donnees.remove(0, m_finLignes);
    m_finLignes = 0;
}

void EnvoiServeur::ajouterVide()
{
    if (!m_premier)
        m_donnees += '\t';
    m_premier = false;
    // \N is COPY's marker for an empty value.
    m_donnees += "\\N";
}

void EnvoiServeur::ajouterEntier(qint64 v)
{
    if (!m_premier)
        m_donnees += '\t';
    m_premier = false;
    // 24 bytes hold the longest qint64 text, the 20 characters of -9223372036854775808.
    char tampon[24];
    const auto r = std::to_chars(tampon, tampon + sizeof tampon, v);
    m_donnees.append(tampon, r.ptr - tampon);
}

void EnvoiServeur::ajouterReel(double v)
{
    if (!m_premier)
        m_donnees += '\t';
    m_premier = false;
    if (std::isnan(v)) {
        m_donnees += "NaN";
    } else if (std::isinf(v)) {
        m_donnees += v > 0 ? "Infinity" : "-Infinity";
    } else {
        // The shortest text that reads back as the same number.
        char tampon[32];
        const auto r = std::to_chars(tampon, tampon + sizeof tampon, v);
        m_donnees.append(tampon, r.ptr - tampon);
    }
}

void EnvoiServeur::ajouterTexte(QStringView v)
{
    if (!m_premier)
        m_donnees += '\t';
    m_premier = false;
    ajouterEchappe(m_donnees, v.toUtf8());
}

void EnvoiServeur::ajouter(const QVariant &v)
{
    // A null value and an invalid one both become \N.
    if (v.isNull() || !v.isValid())
        return ajouterVide();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return ajouterEntier(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return ajouterReel(v.toDouble());
    case QMetaType::Bool:
        return ajouterTexte(v.toBool() ? u"t" : u"f");
    case QMetaType::QDate:
        return ajouterTexte(v.toDate().toString(Qt::ISODate));
    case QMetaType::QTime:
        return ajouterTexte(v.toTime().toString(Qt::ISODateWithMs));
    case QMetaType::QDateTime:
        return ajouterTexte(v.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QByteArray:
        // A binary value in the server's hexadecimal form.
        if (!m_premier)
            m_donnees += '\t';
        m_premier = false;
        // The C string holds two backslashes, which COPY reads back as one, so the server receives
        // bytea hex input such as \x01ab for the bytes 0x01 0xAB.
        m_donnees += "\\\\x" + v.toByteArray().toHex();
        return;
    default:
        return ajouterTexte(v.toString());
    }
}

void EnvoiServeur::finLigne()
{
    m_donnees += '\n';
    // For example, rows are sent as soon as the finished rows reach 65536 bytes; a row added later
    // waits for the next push or for envoyer.
    m_finLignes = m_donnees.size();
    m_premier = true;
    ++m_lignes;
    if (m_finLignes >= Morceau)
        pousser();
}

void EnvoiServeur::abandonnerLigne()
{
    m_donnees.truncate(m_finLignes);
    m_premier = true;
}

bool EnvoiServeur::envoyer(QSqlError *erreur)
{
    abandonnerLigne();
    // A batch that has no rows, was never started and never failed succeeds without any exchange
    // or savepoint.
    if (m_lignes == 0 && !m_ouvert && !m_echoue)
        return true;
    pousser();
    PGconn *c = connexion(m_db);
    QSqlError e = m_erreur;
    bool ok = !m_echoue && c;
    if (!c && e.type() == QSqlError::NoError)
        e = QSqlError(QStringLiteral("COPY"), QStringLiteral("no connection to the server"),
                      QSqlError::ConnectionError);
    if (m_ouvert && c) {
        AttenteBornee attente(m_db);
        // After a failure the COPY is ended with a message so the server rejects it, and the first
        // error found is the one kept.
        if (PQputCopyEnd(c, ok ? nullptr : "abandon") != 1 && ok) {
            ok = false;
            e = erreurServeur(c, nullptr, QStringLiteral("COPY"));
        }
        while (PGresult *r = PQgetResult(c)) {
            if (PQresultStatus(r) != PGRES_COMMAND_OK && ok) {
                ok = false;
                e = erreurServeur(c, r, QStringLiteral("COPY"));
            }
            PQclear(r);
            // The connection has broken, so there are no further results worth reading.
            if (PQstatus(c) == CONNECTION_BAD) {
                if (ok)
                    e = erreurServeur(c, nullptr, QStringLiteral("COPY"));
                ok = false;
                break;
            }
        }
        m_ouvert = false;
    }
    if (ok) {
        AttenteBornee attente(m_db);
        // Releasing the savepoint keeps the batch's rows in the caller's transaction.
        ok = ordre("RELEASE SAVEPOINT " + m_point, &e);
    }
    if (!ok && m_pointPose && c && PQstatus(c) == CONNECTION_OK) {
        // The batch taken back, the transaction goes on.
        AttenteBornee attente(m_db);
        PQclear(PQexec(c, ("ROLLBACK TO SAVEPOINT " + m_point).constData()));
    }
    if (!ok && erreur)
        *erreur = e;
    // vider() leaves the connection, statement and savepoint name in place, so the next batch
    // needs no new preparer().
    vider();
    return ok;
}

} // namespace tavo
