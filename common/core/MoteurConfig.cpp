#include "MoteurConfig.h"
#include "LigneCommande.h"

#include "LectureStricte.h"

#include "Formatage.h"
#include "Plateforme.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QHash>
#include <QLockFile>
#include <QSaveFile>

// The INI reader is used as a header-only library, on UTF-8 text as it stands.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <string>

namespace tavo {

struct MoteurConfig::Impl {
    CSimpleIniA ini{true, false, false};
};

namespace {
std::string u8(const QString &s)
{
    return s.toStdString();
}
QString qs(const char *s)
{
    return QString::fromUtf8(s ? s : "");
}
const QString PrefixeAlias = QStringLiteral("ALIAS ");
const QString PrefixeDriver = QStringLiteral("DRIVER ");
} // namespace

MoteurConfig::MoteurConfig() : d(std::make_unique<Impl>()) {}

MoteurConfig::~MoteurConfig() = default;

namespace {

// The first line that is neither blank, a comment, a section "[name]" nor a
// "key=value" pair, with its number (from 1); 0 when every line reads. The
// reader of the library skips such lines without a word: a damaged file would
// then read as a configuration without the user's alias.
int ligneIllisible(const QByteArray &contenu, QByteArray &texte)
{
    const QList<QByteArray> lignes = contenu.split('\n');
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        QByteArray l = lignes.at(i);
        if (i == 0 && l.startsWith("\xEF\xBB\xBF"))
            l = l.mid(3);
        l = l.trimmed();
        texte = l;
        if (l.isEmpty() || l.startsWith(';') || l.startsWith('#'))
            continue;
        bool controle = false;
        for (char c : l)
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F)
                controle = true;
        // Bytes that are no UTF-8 (a file saved in another encoding) would
        // become an alias or a folder that does not exist.
        if (controle || QString::fromUtf8(l).toUtf8() != l)
            return int(i + 1);
        if (l.startsWith('[')) {
            if (!l.endsWith(']') || l.size() < 3)
                return int(i + 1);
            continue;
        }
        const qsizetype egal = l.indexOf('=');
        if (egal <= 0 || l.left(egal).trimmed().isEmpty())
            return int(i + 1);
    }
    return 0;
}

} // namespace

bool MoteurConfig::charger(const QString &fichier, QString *erreur)
{
    d->ini.Reset();
    const QString nom = QDir::toNativeSeparators(fichier);
    QFileInfo fi(fichier);
    if (!fi.exists() && !fi.isSymLink())
        return true;
    // An engine configuration of an office holds a few aliases: a file far
    // larger (a device, a file of gigabytes given by mistake) is refused
    // without being read whole.
    QByteArray contenu;
    QString raison;
    // A pipe would wait for a writer that never comes: only a plain file (or a
    // device, which the bound stops) is read.
    const bool tube = EstTubeOuPrise(fichier);
    if (fi.isDir() || tube || !LireFichierBorne(fichier, TailleConfigurationMaxi, contenu, raison)) {
        if (erreur)
            *erreur = QStringLiteral("La configuration du moteur de base de données « %1 » ne peut pas être lue : %2\n"
                                     "Vérifiez que ce fichier existe et que vous avez le droit de le lire ; il n'a "
                                     "pas été modifié.")
                          .arg(nom,
                               fi.isDir() ? QStringLiteral("c'est un dossier, pas un fichier.")
                                   : tube ? QStringLiteral("ce n'est pas un fichier ordinaire (un tube ou une "
                                                           "prise réseau).")
                                          : raison);
        return false;
    }
    QByteArray texte;
    const int ligne = ligneIllisible(contenu, texte);
    if (ligne > 0 || d->ini.LoadData(contenu.constData(), size_t(contenu.size())) < 0) {
        if (erreur) {
            QString extrait = QString::fromUtf8(texte);
            for (QChar &c : extrait)
                if (c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter)
                    c = QLatin1Char('?');
            *erreur = QStringLiteral("La configuration du moteur de base de données « %1 » est illisible%2.\n"
                                     "Corrigez ce fichier avec un éditeur de texte (sections « [ALIAS DataOutils] », "
                                     "lignes « PATH=dossier ») ; il n'a pas été modifié.")
                          .arg(nom,
                               ligne > 0 ? QStringLiteral(" à la ligne %1 (« %2 »)").arg(ligne).arg(Abreger(extrait))
                                         : QString());
        }
        d->ini.Reset();
        return false;
    }
    return true;
}

bool MoteurConfig::enregistrer(const QString &fichier, QString *erreur) const
{
    std::string texte;
    d->ini.Save(texte);
    QDir().mkpath(QFileInfo(fichier).absolutePath());
    VerrouMoteur verrou(fichier);
    if (!verrou.acquis()) {
        if (erreur)
            *erreur = verrou.erreur();
        return false;
    }
    // QSaveFile writes a temporary file in the same folder and renames it over
    // the old one on commit; an existing file that may not be written is refused.
    QSaveFile f(fichier);
    if (!f.open(QIODevice::WriteOnly) || f.write(texte.data(), qint64(texte.size())) != qint64(texte.size())
        || !f.commit()) {
        if (erreur)
            *erreur
                = QStringLiteral("La configuration du moteur de base de données « %1 » ne peut pas être écrite : %2")
                      .arg(QDir::toNativeSeparators(fichier), TexteErreurFichier(f));
        return false;
    }
    return true;
}

namespace {
// Locks this process holds, by lock file, with their nesting count.
struct VerrouTenu {
    int nombre = 0;
    std::shared_ptr<QLockFile> verrou;
};
QHash<QString, VerrouTenu> &verrousTenus()
{
    static QHash<QString, VerrouTenu> h;
    return h;
}
} // namespace

struct VerrouMoteur::Impl {
    QString chemin;
    bool acquis = false;
    QString erreur;
};

VerrouMoteur::VerrouMoteur(const QString &fichier, int attenteMs) : d(std::make_unique<Impl>())
{
    d->chemin = QFileInfo(fichier).absoluteFilePath() + QStringLiteral(".lock");
    auto tenu = verrousTenus().find(d->chemin);
    if (tenu != verrousTenus().end()) {
        ++tenu->nombre;
        d->acquis = true;
        return;
    }
    QDir().mkpath(QFileInfo(d->chemin).absolutePath());
    auto verrou = std::make_shared<QLockFile>(d->chemin);
    // a folder in the lock's place would be waited for in vain
    if (!QFileInfo(d->chemin).isDir() && verrou->tryLock(attenteMs)) {
        verrousTenus().insert(d->chemin, {1, verrou});
        d->acquis = true;
        return;
    }
    if (verrou->error() == QLockFile::LockFailedError && !QFileInfo(d->chemin).isDir())
        d->erreur = QStringLiteral("La configuration du moteur de base de données « %1 » est en cours de modification "
                                   "par un autre programme : réessayez dans un instant.")
                        .arg(fichier);
    else
        d->erreur = QStringLiteral("Le verrou « %1 » de la configuration du moteur de base de données ne peut pas "
                                   "être créé : %2.")
                        .arg(d->chemin,
                             QFileInfo(d->chemin).isDir() ? QStringLiteral("un dossier porte ce nom")
                                 : verrou->error() == QLockFile::PermissionError
                                 ? QStringLiteral("vous n'avez pas le droit d'écrire dans le dossier « %1 »")
                                       .arg(QDir::toNativeSeparators(QFileInfo(d->chemin).absolutePath()))
                                 : QStringLiteral("le dossier « %1 » n'existe pas ou ne peut pas être écrit")
                                       .arg(QDir::toNativeSeparators(QFileInfo(d->chemin).absolutePath())));
}

VerrouMoteur::~VerrouMoteur()
{
    if (!d->acquis)
        return;
    auto tenu = verrousTenus().find(d->chemin);
    if (tenu == verrousTenus().end() || --tenu->nombre > 0)
        return;
    tenu->verrou->unlock();
    verrousTenus().erase(tenu);
}

bool VerrouMoteur::acquis() const
{
    return d->acquis;
}

QString VerrouMoteur::erreur() const
{
    return d->erreur;
}

QStringList MoteurConfig::sections() const
{
    CSimpleIniA::TNamesDepend noms;
    d->ini.GetAllSections(noms);
    noms.sort(CSimpleIniA::Entry::LoadOrder());
    QStringList l;
    for (const auto &n : noms)
        l << qs(n.pItem);
    return l;
}

ParametresMoteur MoteurConfig::parametres(const QString &section) const
{
    ParametresMoteur p;
    CSimpleIniA::TNamesDepend cles;
    const std::string s = u8(section);
    if (!d->ini.GetAllKeys(s.c_str(), cles))
        return p;
    cles.sort(CSimpleIniA::Entry::LoadOrder());
    for (const auto &k : cles)
        p.append({qs(k.pItem), qs(d->ini.GetValue(s.c_str(), k.pItem, ""))});
    return p;
}

QString MoteurConfig::valeur(const QString &section, const QString &cle) const
{
    const std::string s = u8(section), k = u8(cle);
    return qs(d->ini.GetValue(s.c_str(), k.c_str(), ""));
}

void MoteurConfig::definir(const QString &section, const QString &cle, const QString &v)
{
    const std::string s = u8(section), k = u8(cle), val = u8(v);
    d->ini.SetValue(s.c_str(), k.c_str(), val.c_str());
}

void MoteurConfig::supprimerSection(const QString &section)
{
    const std::string s = u8(section);
    d->ini.Delete(s.c_str(), nullptr);
}

QStringList MoteurConfig::aliases() const
{
    QStringList l;
    for (const QString &s : sections())
        if (s.startsWith(PrefixeAlias, Qt::CaseInsensitive))
            l << s.mid(PrefixeAlias.size());
    return l;
}

bool MoteurConfig::aliasExiste(const QString &alias) const
{
    // The reader's own lookup of the section, with the case rule it stores by:
    // a name found here is the one every write then reaches, and a workstation
    // with thousands of aliases is not walked once per alias.
    const std::string s = u8(SectionAlias(alias));
    return d->ini.GetSection(s.c_str()) != nullptr;
}

ParametresMoteur MoteurConfig::parametresAlias(const QString &alias) const
{
    return parametres(SectionAlias(alias));
}

QString MoteurConfig::parametreAlias(const QString &alias, const QString &cle) const
{
    return valeur(SectionAlias(alias), cle);
}

void MoteurConfig::definirParametreAlias(const QString &alias, const QString &cle, const QString &v)
{
    definir(SectionAlias(alias), cle, v);
}

void MoteurConfig::supprimerAlias(const QString &alias)
{
    supprimerSection(SectionAlias(alias));
}

QStringList MoteurConfig::drivers() const
{
    QStringList l;
    for (const QString &s : sections())
        if (s.startsWith(PrefixeDriver, Qt::CaseInsensitive))
            l << s.mid(PrefixeDriver.size());
    return l;
}

QString MoteurConfig::parametreDriver(const QString &driver, const QString &cle) const
{
    return valeur(SectionDriver(driver), cle);
}

void MoteurConfig::definirParametreDriver(const QString &driver, const QString &cle, const QString &v)
{
    definir(SectionDriver(driver), cle, v);
}

} // namespace tavo
