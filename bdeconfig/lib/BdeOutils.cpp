#include "BdeOutils.h"

#include "DossierConfig.h"
#include "ReglagesOutils.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavo::bde {

QString GetCommandLineValue(const QStringList &arguments, const QString &cle)
{
    QString valeur;
    for (const QString &argument : arguments) {
        auto separateur = [](QChar c) { return c == u',' || c == u'='; };
        qsizetype debut = 0;
        while (debut < argument.size() && separateur(argument.at(debut)))
            ++debut;
        qsizetype fin = debut;
        while (fin < argument.size() && !separateur(argument.at(fin)))
            ++fin;
        if (argument.mid(debut, fin - debut).compare(cle, Qt::CaseInsensitive) != 0)
            continue;
        const qsizetype egal = argument.indexOf(u'=');
        valeur = egal < 0 ? QString() : argument.mid(egal + 1);
    }
    return valeur;
}

QString GetCommandLineValue(const QString &cle)
{
    return GetCommandLineValue(QCoreApplication::arguments().mid(1), cle);
}

QString LogFolder()
{
    // TMPDIR as given, even when it does not exist yet (its parents are created
    // below); the system's temporary folder otherwise.
    QString temp = qEnvironmentVariable("TMPDIR");
    if (temp.isEmpty())
        temp = QDir::tempPath();
    const QString dossier = QDir::cleanPath(QDir(temp).absolutePath() + QStringLiteral("/Tavo"));
    if (!QDir().mkpath(dossier))
        throw ErreurJournal(QStringLiteral("Le dossier des journaux « %1 » ne peut pas être créé.").arg(dossier));
    return dossier;
}

void TTrace2Log::LogLine(const QString &texte) const
{
    if (NomFichier.trimmed().isEmpty() || Suspendu)
        return;
    const QFileInfo fi(NomFichier);
    if (TailleMaxKo > 0 && fi.isFile() && fi.size() / 1024 >= TailleMaxKo) {
        const QString bak = fi.path() + u'/' + (fi.suffix().isEmpty() ? fi.fileName() : fi.completeBaseName())
            + QStringLiteral(".bak");
        QFile::remove(bak);
        QFile::rename(NomFichier, bak);
    }
    const QString prefixe
        = Horodatage ? QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + u' ' : QString();
    QFile f(NomFichier);
    const QByteArray ligne = (prefixe + texte + QStringLiteral("\r\n")).toUtf8();
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append) || f.write(ligne) != ligne.size() || !f.flush())
        throw ErreurJournal(
            QStringLiteral("Le journal « %1 » ne peut pas être écrit : %2").arg(NomFichier, f.errorString()));
}

// ---------------------------------------------------------------------------

MoteurBde::MoteurBde(const QString &fichier) : m_fichier(fichier) {}

MoteurBde::~MoteurBde() = default;

void MoteurBde::ouvrir()
{
    m_verrou = std::make_unique<VerrouMoteur>(m_fichier);
    if (!m_verrou->acquis()) {
        const QString e = m_verrou->erreur();
        m_verrou.reset();
        throw ErreurMoteur(e);
    }
    QString err;
    if (!m_config.charger(m_fichier, &err)) {
        m_verrou.reset();
        throw ErreurMoteur(err);
    }
}

void MoteurBde::liberer()
{
    m_verrou.reset();
}

void MoteurBde::verifierOuvert() const
{
    if (!m_verrou)
        throw ErreurMoteur(
            QStringLiteral("La configuration du moteur de base de données « %1 » n'est pas ouverte.").arg(m_fichier));
}

QStringList MoteurBde::aliases() const
{
    verifierOuvert();
    return m_config.aliases();
}

QStringList MoteurBde::parametresAlias(const QString &alias) const
{
    verifierOuvert();
    QStringList l;
    for (const auto &[cle, valeur] : m_config.parametresAlias(alias))
        l << cle + u'=' + valeur;
    return l;
}

bool MoteurBde::aliasExiste(const QString &alias) const
{
    verifierOuvert();
    return m_config.aliasExiste(alias);
}

namespace {
// What a line of moteur.ini can hold: a name that would close its section or
// start a comment, or a line break, would write another alias than the one asked.
void verifierNom(const QString &nom, const QString &quoi)
{
    if (nom.trimmed().isEmpty() || nom.trimmed() != nom || nom.contains(u'[') || nom.contains(u']')
        || (quoi != QStringLiteral("de paramètre") && nom.contains(u'=')) || nom.contains(u'\n') || nom.contains(u'\r')
        || nom.startsWith(u';') || nom.startsWith(u'#'))
        throw ErreurMoteur(QStringLiteral("Nom %1 refusé par la configuration du moteur : « %2 »").arg(quoi, nom));
}
void verifierValeur(const QString &valeur)
{
    if (valeur.contains(u'\n') || valeur.contains(u'\r'))
        throw ErreurMoteur(QStringLiteral("Valeur refusée par la configuration du moteur : « %1 »").arg(valeur));
}
std::pair<QString, QString> couper(const QString &parametre)
{
    const qsizetype egal = parametre.indexOf(u'=');
    const QString cle = egal < 0 ? parametre : parametre.left(egal);
    const QString valeur = egal < 0 ? QString() : parametre.mid(egal + 1);
    verifierNom(cle, QStringLiteral("de paramètre"));
    verifierValeur(valeur);
    return {cle, valeur};
}
} // namespace

void MoteurBde::ajouterAliasStandard(const QString &alias, const QString &chemin, const QString &driver)
{
    verifierOuvert();
    verifierNom(alias, QStringLiteral("d'alias"));
    verifierValeur(chemin);
    verifierValeur(driver);
    m_config.definirParametreAlias(alias, QStringLiteral("DEFAULT DRIVER"), driver);
    m_config.definirParametreAlias(alias, QStringLiteral("PATH"), chemin);
}

void MoteurBde::modifierAlias(const QString &alias, const QStringList &parametres)
{
    verifierOuvert();
    verifierNom(alias, QStringLiteral("d'alias"));
    QList<std::pair<QString, QString>> l;
    for (const QString &p : parametres)
        l << couper(p); // all checked before anything changes
    for (const auto &[cle, valeur] : l)
        m_config.definirParametreAlias(alias, cle, valeur);
}

void MoteurBde::modifierDriver(const QString &driver, const QStringList &parametres)
{
    verifierOuvert();
    verifierNom(driver, QStringLiteral("de pilote"));
    QList<std::pair<QString, QString>> l;
    for (const QString &p : parametres)
        l << couper(p);
    for (const auto &[cle, valeur] : l)
        m_config.definirParametreDriver(driver, cle, valeur);
}

void MoteurBde::enregistrer()
{
    verifierOuvert();
    QString err;
    if (!m_config.enregistrer(m_fichier, &err))
        throw ErreurMoteur(err);
}

// ---------------------------------------------------------------------------

bool ListParadoxAliases(const MoteurBde *moteur, QStringList *liste)
{
    if (!moteur || !liste)
        return false;
    for (const QString &alias : moteur->aliases()) {
        QString driver, chemin;
        bool aDriver = false, aChemin = false;
        for (const QString &p : moteur->parametresAlias(alias)) {
            const qsizetype egal = p.indexOf(u'=');
            const QString cle = p.left(egal);
            if (!aDriver && cle.compare(QStringLiteral("DEFAULT DRIVER"), Qt::CaseInsensitive) == 0) {
                driver = p.mid(egal + 1);
                aDriver = true;
            } else if (!aChemin && cle.compare(QStringLiteral("PATH"), Qt::CaseInsensitive) == 0) {
                chemin = p.mid(egal + 1);
                aChemin = true;
            }
        }
        if (aDriver && driver == QStringLiteral("PARADOX"))
            liste->append(alias + u'=' + chemin);
    }
    return true;
}

bool UpdateAlias(MoteurBde &moteur, const QString &nom, const QString &chemin, const TTrace2Log &log)
{
    try {
        if (!moteur.aliasExiste(nom))
            moteur.ajouterAliasStandard(nom, chemin, QStringLiteral("PARADOX"));
        else
            moteur.modifierAlias(nom, {QStringLiteral("PATH=") + chemin});
        return true;
    } catch (const ErreurMoteur &) {
        log.LogLine(QStringLiteral("Erreur rencontrée en mise à jour ALIAS : ") + nom + QStringLiteral("  Chemin : ")
                    + chemin);
        return false;
    }
}

// ---------------------------------------------------------------------------

bool ReadNetDir(QString &chemin)
{
    if (!LireValeurMachine(QStringLiteral("TavoNetDir"), chemin))
        return false;
    if (chemin.size() > 1 && chemin.at(1) == u':')
        chemin.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return true;
}

QString CommonFilesFolder()
{
    QString dossier;
    if (LireValeurMachine(QStringLiteral("CommonFilesDir"), dossier) && !dossier.isEmpty())
        return dossier;
    if (!qEnvironmentVariableIsEmpty("TAVO_CONFIG_MACHINE_DIR"))
        return DossierConfigurationMachine() + QStringLiteral("/partage");
    return QStringLiteral("/var/lib/tavo-outils");
}

} // namespace tavo::bde
