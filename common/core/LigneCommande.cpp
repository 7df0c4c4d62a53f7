#include "LigneCommande.h"

#include "Formatage.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <cstdio>

namespace tavo {

LigneCommande::LigneCommande(const QStringList &arguments, const QStringList &sansValeur)
{
    static const QStringList seuls
        = {QStringLiteral("help"), QStringLiteral("h"), QStringLiteral("calcul"), QStringLiteral("json")};
    m_sansValeur = seuls + sansValeur;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString a = arguments[i];
        QString nom;
        if (a.startsWith(QStringLiteral("--")))
            nom = a.mid(2);
        else if (a == QStringLiteral("-h"))
            nom = QStringLiteral("h");
        else {
            if (m_erreur.isEmpty())
                m_erreur = QStringLiteral("Argument inattendu : « %1 ».").arg(Abreger(a));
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
            *erreur = QStringLiteral("La valeur « %1 » de --%2 n'est pas un nombre.").arg(Abreger(*t), nom);
        return false;
    }
    return true;
}

bool LigneCommande::nombre(const QString &nom, double &v, QString *erreur, const Bornes &b) const
{
    double x = 0;
    if (!nombre(nom, x, erreur))
        return false;
    const bool dessous = b.minInclus ? x < b.min : x <= b.min;
    const bool dessus = b.maxInclus ? x > b.max : x >= b.max;
    if (dessous || dessus) {
        if (erreur) {
            const QString t = Abreger(valeur(nom).value_or(QString()).trimmed());
            const bool bas = b.min > -1e299, haut = b.max < 1e299;
            QString regle;
            if (bas && haut && b.minInclus && b.maxInclus)
                regle = QStringLiteral("être comprise entre %1 et %2").arg(TexteCourt(b.min), TexteCourt(b.max));
            else if (dessous)
                regle = (b.minInclus ? QStringLiteral("être au moins %1") : QStringLiteral("être supérieure à %1"))
                            .arg(TexteCourt(b.min));
            else
                regle = (b.maxInclus ? QStringLiteral("être au plus %1") : QStringLiteral("être inférieure à %1"))
                            .arg(TexteCourt(b.max));
            *erreur = QStringLiteral("La valeur « %1 » de --%2 doit %3.").arg(t, nom, regle);
        }
        return false;
    }
    v = x;
    return true;
}

bool LigneCommande::choix(const QString &nom, const QStringList &valeurs, int &index, QString *erreur) const
{
    const auto t = valeur(nom);
    const int i = t ? int(valeurs.indexOf(t->trimmed())) : -1;
    if (i < 0) {
        if (erreur)
            *erreur = QStringLiteral("La valeur « %1 » de --%2 n'est pas admise (valeurs possibles : %3).")
                          .arg(Abreger(t.value_or(QString())), nom, valeurs.join(QStringLiteral(", ")));
        return false;
    }
    index = i;
    return true;
}

bool LigneCommande::nombres(const QString &nom, int combien, QList<double> &v, QString *erreur) const
{
    const auto t = valeur(nom);
    v.clear();
    const QStringList parts = t ? t->split(QChar(',')) : QStringList();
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
                          .arg(Abreger(t.value_or(QString())), nom)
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
    for (const QString &n : m_ordre) {
        if (!communs.contains(n) && !connus.contains(n))
            return QStringLiteral("Option inconnue : --%1 (--help pour l'aide).").arg(Abreger(n));
        if (m_ordre.count(n) > 1)
            return QStringLiteral("L'option --%1 est donnée plusieurs fois : donnez-la une seule fois.").arg(n);
        const QString v = m_valeurs.value(n);
        if (m_sansValeur.contains(n)) {
            if (!v.isEmpty())
                return QStringLiteral("L'option --%1 ne prend pas de valeur (« %2 »).").arg(n, Abreger(v));
            continue;
        }
        if (v.trimmed().isEmpty())
            return QStringLiteral("La valeur de --%1 manque.").arg(n);
        // The terminal's bytes that do not form UTF-8 arrive as replacement
        // characters: a file would be written under another name.
        if (v.contains(QChar::ReplacementCharacter))
            return QStringLiteral(
                       "La valeur de --%1 contient des caractères illisibles (le texte n'est pas en UTF-8) : "
                       "écrivez-la en UTF-8.")
                .arg(n);
        if (n == QLatin1String("pdf")) {
            const QString cause = CauseCheminFichier(v);
            if (!cause.isEmpty())
                return QStringLiteral("Le fichier PDF « %1 » ne peut pas être écrit : %2")
                    .arg(QDir::toNativeSeparators(v), cause);
        }
    }
    return QString();
}

QString CauseCheminFichier(const QString &fichier)
{
    const QFileInfo info(fichier);
    if (fichier.trimmed().isEmpty())
        return QStringLiteral("aucun nom de fichier n'est donné. Indiquez le fichier PDF à écrire.");
    if (info.isDir())
        return QStringLiteral("c'est un dossier. Donnez un nom de fichier dans ce dossier, par exemple « %1 ».")
            .arg(QDir::toNativeSeparators(info.absoluteFilePath() + QStringLiteral("/etude.pdf")));
    if (!QFileInfo(info.absolutePath()).isDir())
        return QStringLiteral("le dossier « %1 » n'existe pas. Créez-le ou choisissez un autre dossier.")
            .arg(QDir::toNativeSeparators(info.absolutePath()));
    if (info.exists() && !info.isWritable())
        return QStringLiteral("le fichier existe déjà et il est protégé en écriture. Choisissez un autre nom ou "
                              "retirez cette protection.");
    if (!QFileInfo(info.absolutePath()).isWritable())
        return QStringLiteral("vous n'avez pas le droit d'écrire dans le dossier « %1 ». Choisissez un autre dossier.")
            .arg(QDir::toNativeSeparators(info.absolutePath()));
    return QString();
}

QString LigneCommande::horsBornes(const QString &nom, const Bornes &bornes) const
{
    double v = 0;
    const auto t = valeur(nom);
    if (!t || !LireNombre(*t, v))
        return QString();
    QString erreur;
    return nombre(nom, v, &erreur, bornes) ? QString() : erreur;
}

QString LigneCommande::exclusives(const QStringList &noms) const
{
    QStringList donnes;
    for (const QString &n : noms)
        if (present(n))
            donnes << QStringLiteral("--") + n;
    if (donnes.size() < 2)
        return QString();
    const QString derniere = donnes.takeLast();
    return QStringLiteral("Les options %1 et %2 s'excluent : n'en donnez qu'une.")
        .arg(donnes.join(QStringLiteral(", ")), derniere);
}

int RefuserLigneCommande(const LigneCommande &lc, const QString &message, const QStringList &clesNulles,
                         const QStringList &messagesAvant)
{
    QJsonObject vide;
    for (const QString &c : clesNulles)
        vide.insert(c, QJsonValue(QJsonValue::Null));
    return RefuserLigneCommande(lc, message, vide, messagesAvant);
}

int RefuserLigneCommande(const LigneCommande &lc, const QString &message, const QJsonObject &resultatVide,
                         const QStringList &messagesAvant)
{
    FinLigneCommande fin;
    fin.issue = IssueCalcul::EntreeRefusee;
    fin.messages = messagesAvant + QStringList{message};
    fin.resultat = resultatVide;
    fin.messagesTexte = QStringList();
    fin.erreurs = QStringList{message};
    return TerminerLigneCommande(lc, fin);
}

int TerminerLigneCommande(const LigneCommande &lc, const FinLigneCommande &fin)
{
    const bool arret = fin.issue != IssueCalcul::Faite;
    if (lc.json()) {
        QJsonObject o = fin.resultat;
        o.insert(QStringLiteral("messages"), QJsonArray::fromStringList(fin.messages));
        EcrireJson(o);
    } else {
        QStringList textes = fin.messagesTexte.value_or(fin.messages);
        if (!fin.messagesTexte && arret && !textes.isEmpty())
            textes.removeLast();
        for (const QString &t : std::as_const(textes))
            EcrireSortie(t);
        for (const QString &l : fin.lignes)
            EcrireSortie(l);
    }

    if (arret) {
        const QStringList erreurs
            = fin.erreurs.value_or(QStringList{fin.messages.isEmpty() ? QString() : fin.messages.constLast()});
        for (const QString &e : erreurs)
            EcrireErreur(e);
        return fin.issue == IssueCalcul::ErreurBase ? SortieBase : SortieEntree;
    }

    const QString pdf = lc.pdf();
    if (!pdf.isEmpty() && fin.ecrirePdf) {
        if (!fin.imprimable) {
            EcrireErreur(fin.sansPdf);
        } else {
            QString raison;
            if (!fin.ecrirePdf(pdf, &raison)) {
                EcrireErreur(raison);
                return SortieEntree;
            }
        }
    }
    return SortieOk;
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
