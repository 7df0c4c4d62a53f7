#include "ReglagesOutils.h"

#include "DossierConfig.h"
#include "Messages.h"
#include "UConst.h"

#include <QDir>
#include <QFileInfo>
#include <QDateTime>
#include <QHash>
#include <QSettings>

#include <memory>

#include <optional>
#include <stdexcept>

namespace tavo {

namespace {

RequeteWow64 &requete()
{
    static RequeteWow64 r; // not offered here: every process is native
    return r;
}

std::optional<QString> &racine()
{
    static std::optional<QString> r;
    return r;
}

bool &portane()
{
    static bool p = false;
    return p;
}

QString &derniereErreur()
{
    static QString e;
    return e;
}

QString cleCourante()
{
    return portane() ? ClePortane : RacineOutils();
}

QString sousCleCourante()
{
    return portane() ? SousClePortane : SousCleOutils;
}

QString texteStatut(QSettings::Status st, const QString &fichier)
{
    switch (st) {
    case QSettings::AccessError:
        return QStringLiteral("Le fichier de réglages « %1 » ne peut pas être lu ou écrit (droits d'accès).")
            .arg(fichier);
    case QSettings::FormatError:
        return QStringLiteral("Le fichier de réglages « %1 » est endommagé : il n'a pas été modifié.").arg(fichier);
    default:
        return QString();
    }
}

// Files found unreadable, with the state they had then. Qt keeps the parsed
// content of a settings file for the life of the program and reports a format
// error only to the first reader, so a damaged file is remembered here: it must
// never be rewritten from a partial reading.
struct EtatFichier {
    QDateTime modifie;
    qint64 taille = -1;
    QSettings::Status statut = QSettings::NoError;
};
QHash<QString, EtatFichier> &fichiersIllisibles()
{
    static QHash<QString, EtatFichier> h;
    return h;
}

// Opens the store of the current key; null with the error recorded when the
// file exists but cannot be read as settings.
std::unique_ptr<QSettings> ouvrir()
{
    const QString fichier = FichierReglages(cleCourante());
    const QFileInfo fi(fichier);
    const auto connu = fichiersIllisibles().constFind(fichier);
    if (connu != fichiersIllisibles().cend()) {
        if (fi.exists() && fi.lastModified() == connu->modifie && fi.size() == connu->taille) {
            derniereErreur() = texteStatut(connu->statut, fichier);
            return nullptr;
        }
        fichiersIllisibles().remove(fichier);
    }
    auto s = std::make_unique<QSettings>(fichier, QSettings::IniFormat);
    s->childGroups(); // forces the read so that status() reflects the file
    if (s->status() != QSettings::NoError) {
        derniereErreur() = texteStatut(s->status(), fichier);
        fichiersIllisibles().insert(fichier, {fi.lastModified(), fi.size(), s->status()});
        return nullptr;
    }
    // A file we cannot write to is reported when writing; reading is fine.
    return s;
}

bool ecrire(const QString &nom, const QString &texte, const QString &groupe)
{
    const QString fichier = FichierReglages(cleCourante());
    QFileInfo fi(fichier);
    if (!QDir().mkpath(fi.absolutePath())) {
        derniereErreur()
            = QStringLiteral("Le dossier de réglages « %1 » ne peut pas être créé.").arg(fi.absolutePath());
        return false;
    }
    auto s = ouvrir();
    if (!s)
        return false;
    if (fi.exists() && !fi.isWritable()) {
        derniereErreur() = texteStatut(QSettings::AccessError, fichier);
        return false;
    }
    s->beginGroup(groupe);
    s->setValue(nom, texte);
    s->endGroup();
    s->sync();
    if (s->status() != QSettings::NoError) {
        derniereErreur() = texteStatut(s->status(), fichier);
        return false;
    }
    return true;
}

} // namespace

void DefinirRequeteWow64(RequeteWow64 r)
{
    requete() = std::move(r);
}

void ChoisirRacineOutils()
{
    const RequeteWow64 &r = requete();
    if (!r.disponible || !r.appeler) {
        racine() = CleNative;
        return;
    }
    bool wow = false;
    if (!r.appeler(wow))
        throw std::runtime_error("Bad process handle");
    racine() = wow ? CleWow64 : CleNative;
}

QString RacineOutils()
{
    if (!racine())
        ChoisirRacineOutils();
    return *racine();
}

void EffacerRacineOutils()
{
    racine().reset();
}

void UtiliserDispositionPortane(bool p)
{
    portane() = p;
}

namespace {
QString nomRelatif(const QString &cle)
{
    QString relatif = cle;
    if (relatif.startsWith(QStringLiteral("SOFTWARE\\"), Qt::CaseInsensitive))
        relatif = relatif.mid(9);
    relatif.replace('\\', '/');
    return relatif + QStringLiteral(".ini");
}
} // namespace

QString FichierReglages(const QString &cle)
{
    return DossierConfiguration() + '/' + nomRelatif(cle);
}

namespace {
// A value of the workstation's file for a key path; false when missing.
bool lireMachine(const QString &cle, const QString &nom, QString &texte)
{
    texte.clear();
    const QString fichier = DossierConfigurationMachine() + '/' + nomRelatif(cle);
    if (!QFileInfo(fichier).isFile())
        return false;
    QSettings s(fichier, QSettings::IniFormat);
    const bool present = s.contains(nom); // reads the file, so that status() tells
    if (s.status() != QSettings::NoError || !present)
        return false;
    texte = s.value(nom).toString();
    return true;
}

// The value of the current subkey in the user's own store, else in the
// workstation's: the package records every tool's path there for all the
// users of the machine, and what a user's programs recorded themselves wins.
// Empty when neither holds a non-empty value.
QString lireEnCouches(const QString &nom)
{
    if (auto s = ouvrir()) {
        if (s->childGroups().contains(sousCleCourante())) {
            const QString v = s->value(sousCleCourante() + '/' + nom).toString();
            if (!v.isEmpty())
                return v;
        }
    }
    QString v;
    lireMachine(cleCourante(), sousCleCourante() + '/' + nom, v);
    return v;
}
} // namespace

QString FichierReglagesMachine()
{
    return DossierConfigurationMachine() + '/' + nomRelatif(RacineOutils());
}

bool LireValeurMachine(const QString &nom, QString &texte)
{
    return lireMachine(RacineOutils(), nom, texte);
}

bool LireValeurOutils(const QString &nom, QString &texte)
{
    texte = lireEnCouches(nom);
    if (texte.isEmpty())
        texte = QStringLiteral("0");
    return true;
}

bool EcrireValeurOutils(const QString &nom, const QString &texte)
{
    ecrire(nom, texte, sousCleCourante()); // an update level that cannot be written is simply written again next time
    return true;
}

bool ValeurOutilsExiste(const QString &nom)
{
    auto s = ouvrir();
    return s && s->contains(sousCleCourante() + '/' + nom);
}

bool EcrireCheminOutils(const QString &nom, const QString &texte)
{
    if (ecrire(nom, texte, sousCleCourante()))
        return true;
    MessageErreur(derniereErreur());
    return false;
}

bool LireCheminOutil(const QString &nom, QString &texte)
{
    texte = lireEnCouches(nom);
    return !texte.isEmpty();
}

QString DerniereErreurReglages()
{
    return derniereErreur();
}

QString LireReglage(const QString &groupe, const QString &nom, const QString &defaut)
{
    const bool p = portane();
    portane() = false;
    auto s = ouvrir();
    portane() = p;
    if (!s)
        return defaut;
    return s->value(groupe + '/' + nom, defaut).toString();
}

bool EcrireReglage(const QString &groupe, const QString &nom, const QString &valeur)
{
    const bool p = portane();
    portane() = false;
    const bool ok = ecrire(groupe + '/' + nom, valeur, QString());
    portane() = p;
    return ok;
}

} // namespace tavo
