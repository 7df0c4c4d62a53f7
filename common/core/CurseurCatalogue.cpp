#include "CurseurCatalogue.h"

#include "Catalogue.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlError>

#include <cmath>
#include <utility>

#if TAVO_LECTURE_SQLITE_DIRECTE
#include <sqlite3.h>
#endif

namespace tavo {

namespace {

#if TAVO_LECTURE_SQLITE_DIRECTE

// The SQLite connection behind the embedded catalogue, or null (a server, a
// closed catalogue, a driver that does not give its connection).
sqlite3 *connexionSqlite()
{
    if (Catalogue::serveur() || !Catalogue::estConnecte())
        return nullptr;
    const QVariant h = Catalogue::base().driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(h.constData());
}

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
    : m_stmt(std::exchange(autre.m_stmt, nullptr)), m_erreur(std::move(autre.m_erreur))
{
    // A moved-from query cannot even be asked whether it is active: the
    // other cursor keeps an empty one.
    m_q.swap(autre.m_q);
}

CurseurCatalogue &CurseurCatalogue::operator=(CurseurCatalogue &&autre) noexcept
{
    if (this != &autre) {
        fermer();
        m_q.swap(autre.m_q);
        m_stmt = std::exchange(autre.m_stmt, nullptr);
        m_erreur = std::move(autre.m_erreur);
    }
    return *this;
}

bool CurseurCatalogue::ouvrir(const QString &sql, const QList<QVariant> &valeurs, QString *erreur)
{
    fermer();
    m_erreur.clear();
#if TAVO_LECTURE_SQLITE_DIRECTE
    if (sqlite3 *db = connexionSqlite()) {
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
    if (!m_q.isActive())
        return false;
    if (m_q.next())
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
            return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, i)),
                                       sqlite3_column_bytes(m_stmt, i)));
        default:
            return QVariant(texte(i));
        }
    }
#endif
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
    return m_q.value(i).toString();
}

} // namespace tavo
