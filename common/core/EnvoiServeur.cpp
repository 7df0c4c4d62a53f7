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
    const char *etat = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const QString message
        = QString::fromUtf8(r && *PQresultErrorMessage(r) ? PQresultErrorMessage(r) : PQerrorMessage(c)).trimmed();
    return QSqlError(quoi, message, QSqlError::StatementError, QString::fromLatin1(etat ? etat : ""));
}

// What the text format of COPY says of a value's own characters.
void ajouterEchappe(QByteArray &d, const QByteArray &utf8)
{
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
    return c && PQstatus(c) == CONNECTION_OK && qstrcmp(pg_encoding_to_char(PQclientEncoding(c)), "UTF8") == 0;
}

QString EnvoiServeur::Instruction(const QString &table, const QStringList &champs)
{
    QStringList noms;
    for (const QString &c : champs)
        noms << Catalogue::identifiant(c);
    return QStringLiteral("COPY %1 (%2) FROM STDIN")
        .arg(Catalogue::identifiant(table), noms.join(QStringLiteral(", ")));
}

void EnvoiServeur::preparer(const QSqlDatabase &db, const QString &instruction)
{
    m_db = db;
    m_debut = instruction.toUtf8();
    vider();
}

void EnvoiServeur::vider()
{
    m_donnees.clear();
    m_finLignes = 0;
    m_premier = true;
    m_lignes = 0;
}

void EnvoiServeur::ajouterVide()
{
    if (!m_premier)
        m_donnees += '\t';
    m_premier = false;
    m_donnees += "\\N";
}

void EnvoiServeur::ajouterEntier(qint64 v)
{
    if (!m_premier)
        m_donnees += '\t';
    m_premier = false;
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
        m_donnees += "\\\\x" + v.toByteArray().toHex();
        return;
    default:
        return ajouterTexte(v.toString());
    }
}

void EnvoiServeur::finLigne()
{
    m_donnees += '\n';
    m_finLignes = m_donnees.size();
    m_premier = true;
    ++m_lignes;
}

void EnvoiServeur::abandonnerLigne()
{
    m_donnees.truncate(m_finLignes);
    m_premier = true;
}

bool EnvoiServeur::envoyer(QSqlError *erreur)
{
    abandonnerLigne();
    if (m_lignes == 0)
        return true;
    PGconn *c = connexion(m_db);
    const auto echec = [&](const QSqlError &e) {
        if (erreur)
            *erreur = e;
        vider();
        return false;
    };
    if (!c)
        return echec(QSqlError(QStringLiteral("COPY"), QStringLiteral("no connection to the server"),
                               QSqlError::ConnectionError));
    AttenteBornee attente(m_db);
    PGresult *r = PQexec(c, m_debut.constData());
    if (PQresultStatus(r) != PGRES_COPY_IN) {
        const QSqlError e = erreurServeur(c, r, QStringLiteral("COPY"));
        PQclear(r);
        return echec(e);
    }
    PQclear(r);
    // In pieces of a few hundred kilobytes: the server answers a fault as it
    // meets it, and the program's memory stays that of one batch.
    constexpr qsizetype Morceau = 256 * 1024;
    bool envoye = true;
    for (qsizetype i = 0; envoye && i < m_donnees.size(); i += Morceau)
        envoye = PQputCopyData(c, m_donnees.constData() + i, int(std::min(Morceau, m_donnees.size() - i))) == 1;
    const bool termine = PQputCopyEnd(c, envoye ? nullptr : "envoi interrompu") == 1;
    QSqlError e;
    bool ok = envoye && termine;
    if (!ok)
        e = erreurServeur(c, nullptr, QStringLiteral("COPY"));
    while ((r = PQgetResult(c)) != nullptr) {
        if (PQresultStatus(r) != PGRES_COMMAND_OK && ok) {
            ok = false;
            e = erreurServeur(c, r, QStringLiteral("COPY"));
        }
        PQclear(r);
        if (PQstatus(c) == CONNECTION_BAD)
            break;
    }
    if (!ok)
        return echec(e);
    vider();
    return true;
}

} // namespace tavo
