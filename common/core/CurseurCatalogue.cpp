#include "CurseurCatalogue.h"

#include "Catalogue.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlError>
#include <QtEndian>

#include <libpq-fe.h>

#include <bit>
#include <cmath>
#include <utility>

#if TAVO_LECTURE_SQLITE_DIRECTE
#include <sqlite3.h>
#endif

namespace tavo {

namespace {

#if TAVO_LECTURE_SQLITE_DIRECTE

// The database's error in the words the catalogue layer uses for every query.
QString texteErreur(sqlite3 *db, const char *contexte, QSqlError::ErrorType type, int code)
{
    const QSqlError e(QCoreApplication::translate("QSQLiteResult", contexte),
                      QString(reinterpret_cast<const QChar *>(sqlite3_errmsg16(db))), type, QString::number(code));
    return TexteErreurBase(e);
}

// A value bound as Qt's driver binds it.
int lier(sqlite3_stmt *stmt, int rang, const QVariant &v)
{
    if (v.isNull())
        return sqlite3_bind_null(stmt, rang);
    switch (v.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
        return sqlite3_bind_int(stmt, rang, v.toInt());
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(stmt, rang, v.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(stmt, rang, v.toDouble());
    default: {
        const QString t = v.toString();
        return sqlite3_bind_text16(stmt, rang, t.utf16(), int(t.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    }
    }
}

#endif

// ---- The server ----

// Types of the server's columns whose binary form is read here, each as Qt's
// driver gives it (the others, numeric or single-precision reals whose text the
// driver converts, keep the driver's reading).
enum TypeServeur : Oid {
    Booleen = 16,
    Entier8 = 20,
    Entier2 = 21,
    Entier4 = 23,
    Texte = 25,
    Reel8 = 701,
    Caracteres = 1042,
    Variable = 1043,
};

bool typeLuEnBinaire(Oid t)
{
    switch (t) {
    case Booleen:
    case Entier8:
    case Entier2:
    case Entier4:
    case Texte:
    case Reel8:
    case Caracteres:
    case Variable:
        return true;
    default:
        return false;
    }
}

QMetaType typeQt(Oid t)
{
    switch (t) {
    case Booleen:
        return QMetaType::fromType<bool>();
    case Entier8:
        return QMetaType::fromType<qlonglong>();
    case Entier2:
    case Entier4:
        return QMetaType::fromType<int>();
    case Reel8:
        return QMetaType::fromType<double>();
    default:
        return QMetaType::fromType<QString>();
    }
}

// The connection behind the catalogue on a server when it is free for a
// statement of its own: open, and no query of the driver still receiving rows.
PGconn *connexionServeur()
{
    if (!Catalogue::serveur() || !Catalogue::estConnecte())
        return nullptr;
    const QVariant h = Catalogue::base().driver()->handle();
    if (!h.isValid() || !Catalogue::estConnexionServeur(h))
        return nullptr;
    PGconn *c = *static_cast<PGconn *const *>(h.constData());
    if (!c || PQstatus(c) != CONNECTION_OK)
        return nullptr;
    const PGTransactionStatusType t = PQtransactionStatus(c);
    return t == PQTRANS_IDLE || t == PQTRANS_INTRANS ? c : nullptr;
}

// The statement with its "?" markers numbered as the server expects them ($1,
// $2, …), those inside quotes left alone.
QByteArray marqueursNumerotes(const QString &sql)
{
    QString res;
    res.reserve(sql.size() + 8);
    QChar guillemet;
    int n = 0;
    for (const QChar c : sql) {
        if (!guillemet.isNull()) {
            if (c == guillemet)
                guillemet = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            guillemet = c;
        } else if (c == QLatin1Char('?')) {
            res += QLatin1Char('$') + QString::number(++n);
            continue;
        }
        res += c;
    }
    return res.toUtf8();
}

// A bound value in the text the server reads for it; empty for a null value.
QByteArray texteServeur(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    return v.toString().toUtf8();
}

QString texteErreurServeur(PGconn *c, const PGresult *r)
{
    const char *etat = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const QString message = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(c)).trimmed();
    const QSqlError e(QCoreApplication::translate("QPSQLResult", "Unable to create query"), message,
                      QSqlError::StatementError, etat ? QString::fromLatin1(etat) : QString());
    return TexteErreurBase(e);
}

} // namespace

bool CurseurCatalogue::lectureDirecteCompilee()
{
    return TAVO_LECTURE_SQLITE_DIRECTE != 0;
}

CurseurCatalogue::~CurseurCatalogue()
{
    fermer();
}

CurseurCatalogue::CurseurCatalogue(CurseurCatalogue &&autre) noexcept
{
    *this = std::move(autre);
}

CurseurCatalogue &CurseurCatalogue::operator=(CurseurCatalogue &&autre) noexcept
{
    if (this != &autre) {
        fermer();
        // A moved-from query cannot even be asked whether it is active: the
        // other cursor keeps an empty one.
        m_q.swap(autre.m_q);
        m_stmt = std::exchange(autre.m_stmt, nullptr);
        m_resultat = std::exchange(autre.m_resultat, nullptr);
        m_connexion = std::exchange(autre.m_connexion, nullptr);
        m_premiereEnAttente = std::exchange(autre.m_premiereEnAttente, false);
        m_types = std::move(autre.m_types);
        m_erreur = std::move(autre.m_erreur);
        m_attente = std::move(autre.m_attente);
    }
    return *this;
}

bool CurseurCatalogue::ouvrir(const QString &sql, const QList<QVariant> &valeurs, QString *erreur)
{
    fermer();
    m_erreur.clear();
#if TAVO_LECTURE_SQLITE_DIRECTE
    if (sqlite3 *db = Catalogue::connexionSqlite()) {
        const int code = sqlite3_prepare16_v2(db, sql.utf16(), int(sql.size() * sizeof(QChar)), &m_stmt, nullptr);
        if (code != SQLITE_OK || !m_stmt) {
            if (erreur)
                *erreur = texteErreur(db, "Unable to execute statement", QSqlError::StatementError, code);
            fermer();
            return false;
        }
        for (int i = 0; i < valeurs.size(); ++i) {
            const int r = lier(m_stmt, i + 1, valeurs.at(i));
            if (r != SQLITE_OK) {
                if (erreur)
                    *erreur = texteErreur(db, "Unable to bind parameters", QSqlError::StatementError, r);
                fermer();
                return false;
            }
        }
        return true;
    }
#endif
    if (Catalogue::serveur()) {
        // The rows one at a time as the server sends them, their numbers in
        // binary: the search reads a row while the server sends the next, and
        // no number goes through a text the driver would turn back into one.
        QString instruction;
        if (!Catalogue::instructionPrete(sql, instruction, erreur))
            return false;
        if (PGconn *c = connexionServeur()) {
            QList<QByteArray> textes;
            std::vector<const char *> parametres;
            for (const QVariant &v : valeurs)
                textes << texteServeur(v);
            for (int i = 0; i < valeurs.size(); ++i)
                parametres.push_back(valeurs.at(i).isNull() ? nullptr : textes.at(i).constData());
            if (!PQsendQueryParams(c, marqueursNumerotes(instruction).constData(), int(parametres.size()), nullptr,
                                   parametres.data(), nullptr, nullptr, 1)) {
                if (erreur)
                    *erreur = texteErreurServeur(c, nullptr);
                return false;
            }
            m_connexion = c;
            PQsetSingleRowMode(c);
            // The first answer tells the columns' types, or the error; a
            // server that does not answer is not waited on for ever.
            m_attente = std::make_unique<AttenteBornee>(Catalogue::base());
            PGresult *r = PQgetResult(c);
            m_attente->suspendre();
            const ExecStatusType etat = PQresultStatus(r);
            if (etat != PGRES_SINGLE_TUPLE && etat != PGRES_TUPLES_OK) {
                if (erreur)
                    *erreur = texteErreurServeur(c, r);
                PQclear(r);
                fermer();
                return false;
            }
            bool binaire = true;
            for (int i = 0; binaire && i < PQnfields(r); ++i)
                binaire = typeLuEnBinaire(PQftype(r, i));
            if (binaire) {
                for (int i = 0; i < PQnfields(r); ++i)
                    m_types.push_back(PQftype(r, i));
                if (etat == PGRES_SINGLE_TUPLE) {
                    m_resultat = r;
                    m_premiereEnAttente = true;
                } else {
                    PQclear(r); // no row
                }
                return true;
            }
            PQclear(r); // a type only the driver reads: its query instead
            fermer();
        }
    }
    // Rows read once, in order, only the current one kept; numbers as the
    // doubles stored, not as their text.
    m_q.setForwardOnly(true);
    m_q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!Catalogue::preparer(m_q, sql, erreur))
        return false;
    for (const QVariant &v : valeurs)
        m_q.addBindValue(v);
    if (!Catalogue::executer(m_q, erreur)) {
        fermer();
        return false;
    }
    if (Catalogue::serveur()) {
        m_attente = std::make_unique<AttenteBornee>(Catalogue::base());
        m_attente->suspendre();
    }
    return true;
}

bool CurseurCatalogue::suivante()
{
#if TAVO_LECTURE_SQLITE_DIRECTE
    if (m_stmt) {
        const int code = sqlite3_step(m_stmt);
        if (code == SQLITE_ROW)
            return true;
        if (code != SQLITE_DONE)
            m_erreur = texteErreur(sqlite3_db_handle(m_stmt), "Unable to fetch row", QSqlError::ConnectionError, code);
        fermer();
        return false;
    }
#endif
    if (m_connexion) {
        if (m_premiereEnAttente) {
            m_premiereEnAttente = false;
            return true;
        }
        if (m_resultat) {
            PQclear(m_resultat);
            m_resultat = nullptr;
        }
        if (m_attente)
            m_attente->relancer();
        PGresult *r = PQgetResult(m_connexion);
        if (m_attente)
            m_attente->suspendre();
        const ExecStatusType etat = PQresultStatus(r);
        if (etat == PGRES_SINGLE_TUPLE) {
            m_resultat = r;
            return true;
        }
        // No answer at all: the connection went (a server that stopped, or
        // cut for not answering), never the end of the rows.
        if ((r && etat != PGRES_TUPLES_OK) || (!r && PQstatus(m_connexion) == CONNECTION_BAD))
            m_erreur = texteErreurServeur(m_connexion, r);
        PQclear(r);
        fermer();
        return false;
    }
    if (!m_q.isActive())
        return false;
    if (m_attente)
        m_attente->relancer();
    const bool ligne = m_q.next();
    if (m_attente)
        m_attente->suspendre();
    if (ligne)
        return true;
    if (m_q.lastError().isValid())
        m_erreur = TexteErreurBase(m_q.lastError());
    fermer();
    return false;
}

void CurseurCatalogue::fermer()
{
#if TAVO_LECTURE_SQLITE_DIRECTE
    if (m_stmt) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
#endif
    if (m_resultat) {
        PQclear(m_resultat);
        m_resultat = nullptr;
    }
    if (m_connexion) {
        // The rows not read are received and dropped: the connection is then
        // free for the next statement.
        if (m_attente)
            m_attente->relancer();
        while (PGresult *r = PQgetResult(m_connexion))
            PQclear(r);
        m_connexion = nullptr;
    }
    m_attente.reset();
    m_premiereEnAttente = false;
    m_types.clear();
    if (m_q.isActive())
        m_q.finish();
    m_q = QSqlQuery();
}

QVariant CurseurCatalogue::valeur(int i) const
{
#if TAVO_LECTURE_SQLITE_DIRECTE
    if (m_stmt) {
        switch (sqlite3_column_type(m_stmt, i)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(m_stmt, i)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(m_stmt, i));
        case SQLITE_NULL:
            return QVariant(QMetaType::fromType<QString>());
        case SQLITE_BLOB:
            return QVariant(
                QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, i)), sqlite3_column_bytes(m_stmt, i)));
        default:
            return QVariant(texte(i));
        }
    }
#endif
    if (m_resultat) {
        const Oid t = m_types[std::size_t(i)];
        if (PQgetisnull(m_resultat, 0, i))
            return QVariant(typeQt(t));
        const char *d = PQgetvalue(m_resultat, 0, i);
        switch (t) {
        case Booleen:
            return QVariant(d[0] != 0);
        case Entier2:
            return QVariant(int(qFromBigEndian<qint16>(d)));
        case Entier4:
            return QVariant(int(qFromBigEndian<qint32>(d)));
        case Entier8: {
            // The driver gives a whole number of 8 bytes without sign when it
            // is not negative.
            const qint64 n = qFromBigEndian<qint64>(d);
            return n < 0 ? QVariant(qlonglong(n)) : QVariant(qulonglong(n));
        }
        case Reel8:
            return QVariant(std::bit_cast<double>(qFromBigEndian<quint64>(d)));
        default:
            return QVariant(QString::fromUtf8(d, PQgetlength(m_resultat, 0, i)));
        }
    }
    return m_q.value(i);
}

bool CurseurCatalogue::reel(int i, double &v) const
{
#if TAVO_LECTURE_SQLITE_DIRECTE
    if (m_stmt) {
        if (sqlite3_column_type(m_stmt, i) != SQLITE_FLOAT)
            return false;
        const double x = sqlite3_column_double(m_stmt, i);
        if (!std::isfinite(x))
            return false;
        v = x;
        return true;
    }
#endif
    if (m_resultat) {
        if (m_types[std::size_t(i)] != Reel8 || PQgetisnull(m_resultat, 0, i))
            return false;
        const double x = std::bit_cast<double>(qFromBigEndian<quint64>(PQgetvalue(m_resultat, 0, i)));
        if (!std::isfinite(x))
            return false;
        v = x;
        return true;
    }
    const QVariant valeur = m_q.value(i);
    if (valeur.metaType().id() != QMetaType::Double || valeur.isNull())
        return false;
    const double x = *static_cast<const double *>(valeur.constData());
    if (!std::isfinite(x))
        return false;
    v = x;
    return true;
}

QString CurseurCatalogue::texte(int i) const
{
#if TAVO_LECTURE_SQLITE_DIRECTE
    if (m_stmt) {
        if (sqlite3_column_type(m_stmt, i) == SQLITE_TEXT) {
            const void *t = sqlite3_column_text16(m_stmt, i);
            return QString(static_cast<const QChar *>(t), sqlite3_column_bytes16(m_stmt, i) / int(sizeof(QChar)));
        }
        return valeur(i).toString();
    }
#endif
    if (m_resultat)
        return valeur(i).toString();
    return m_q.value(i).toString();
}

} // namespace tavo
