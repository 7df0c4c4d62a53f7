#include "LigneCommande.h"

#include "Formatage.h"

#include <QJsonDocument>

#include <cmath>
#include <cstdio>

namespace tavo {

LigneCommande::LigneCommande(const QStringList &arguments, const QStringList &sansValeur)
{
    static const QStringList seuls = {QStringLiteral("help"), QStringLiteral("h"), QStringLiteral("calcul"),
                                      QStringLiteral("json")};
    for (int i = 0; i < arguments.size(); ++i) {
        const QString a = arguments[i];
        QString nom;
        if (a.startsWith(QStringLiteral("--")))
            nom = a.mid(2);
        else if (a == QStringLiteral("-h"))
            nom = QStringLiteral("h");
        else {
            if (m_erreur.isEmpty())
                m_erreur = QStringLiteral("Argument inattendu : « %1 ».").arg(a);
            continue;
        }
        QString val;
        const int egal = nom.indexOf('=');
        if (egal >= 0) {
            val = nom.mid(egal + 1);
            nom = nom.left(egal);
        } else if (!seuls.contains(nom) && !sansValeur.contains(nom) && i + 1 < arguments.size()
                   && !(arguments[i + 1].startsWith(QStringLiteral("--")) && arguments[i + 1].size() > 2
                        && !arguments[i + 1][2].isDigit())) {
            val = arguments[++i];
        }
        m_valeurs.insert(nom, val);
        m_ordre << nom;
    }
}

bool LigneCommande::present(const QString &nom) const
{
    return m_valeurs.contains(nom);
}

std::optional<QString> LigneCommande::valeur(const QString &nom) const
{
    if (!m_valeurs.contains(nom))
        return std::nullopt;
    return m_valeurs.value(nom);
}

bool LigneCommande::nombre(const QString &nom, double &v, QString *erreur) const
{
    const auto t = valeur(nom);
    if (!t) {
        if (erreur)
            *erreur = QStringLiteral("La valeur de --%1 manque.").arg(nom);
        return false;
    }
    if (!LireNombre(*t, v)) {
        if (erreur)
            *erreur = QStringLiteral("La valeur « %1 » de --%2 n'est pas un nombre.").arg(*t, nom);
        return false;
    }
    return true;
}

bool LigneCommande::choix(const QString &nom, const QStringList &valeurs, int &index, QString *erreur) const
{
    const auto t = valeur(nom);
    const int i = t ? int(valeurs.indexOf(t->trimmed())) : -1;
    if (i < 0) {
        if (erreur)
            *erreur = QStringLiteral("La valeur « %1 » de --%2 n'est pas admise (valeurs possibles : %3).")
                          .arg(t.value_or(QString()), nom, valeurs.join(QStringLiteral(", ")));
        return false;
    }
    index = i;
    return true;
}

bool LigneCommande::nombres(const QString &nom, int combien, QList<double> &v, QString *erreur) const
{
    const auto t = valeur(nom);
    v.clear();
    const QStringList parts = t ? t->split(QChar(','))
                                : QStringList();
    bool ok = t && parts.size() == combien;
    for (int i = 0; ok && i < parts.size(); ++i) {
        double x = 0;
        ok = LireNombre(parts[i], x);
        v << x;
    }
    if (!ok) {
        if (erreur)
            *erreur = QStringLiteral("La valeur « %1 » de --%2 doit être formée de %3 nombres séparés par des virgules "
                                     "(décimales avec un point).")
                          .arg(t.value_or(QString()), nom)
                          .arg(combien);
        v.clear();
        return false;
    }
    return true;
}

QString LigneCommande::verifier(const QStringList &connus) const
{
    if (!m_erreur.isEmpty())
        return m_erreur;
    static const QStringList communs = {QStringLiteral("help"), QStringLiteral("h"), QStringLiteral("calcul"),
                                        QStringLiteral("json"), QStringLiteral("pdf")};
    for (const QString &n : m_ordre)
        if (!communs.contains(n) && !connus.contains(n))
            return QStringLiteral("Option inconnue : --%1 (--help pour l'aide).").arg(n);
    return QString();
}

QJsonValue NombreJson(double v)
{
    if (!std::isfinite(v))
        return QJsonValue(QJsonValue::Null);
    return QJsonValue(v);
}

void EcrireJson(const QJsonObject &objet)
{
    const QByteArray b = QJsonDocument(objet).toJson(QJsonDocument::Indented);
    std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
    std::fflush(stdout);
}

void EcrireSortie(const QString &texte)
{
    const QByteArray b = texte.toUtf8() + '\n';
    std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
    std::fflush(stdout);
}

void EcrireErreur(const QString &texte)
{
    const QByteArray b = texte.toUtf8() + '\n';
    std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
    std::fflush(stderr);
}

} // namespace tavo
