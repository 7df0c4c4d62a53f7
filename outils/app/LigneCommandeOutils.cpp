#include "LigneCommandeOutils.h"

#include "FRecupDonnees.h"
#include "LigneCommandeReprise.h"
#include "ProgrammesSuite.h"

#include "LigneCommande.h"
#include "Messages.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>

namespace {

const QString Usage = QStringLiteral(
    "Les outils T.A.V.O. : la palette qui lance les outils de la suite.\n"
    "\n"
    "Utilisation :\n"
    "  Outils                                   ouvre la palette\n"
    "  Outils --importer SOURCE DESTINATION     remplit la table DESTINATION du catalogue avec les lignes\n"
    "                                           du fichier SOURCE (valeurs séparées par des points-virgules,\n"
    "                                           UTF-8 ou Windows-1252) ; --json pour un compte rendu JSON\n"
    "  Outils --installer DOSSIER               enregistre le chemin de chaque programme de la suite présent\n"
    "                                           dans DOSSIER (un chemin déjà enregistré est conservé)\n"
    "  Outils --reprendre DOSSIER [--remplacer] reprend dans le catalogue les tables Paradox (.DB) d'une\n"
    "                                           installation existante ; une table du catalogue qui contient\n"
    "                                           déjà des lignes n'est remplacée qu'avec --remplacer\n"
    "  Outils --help                            affiche cette aide\n"
    "\n"
    "Code de sortie : 0 terminé, 2 fichier, table ou valeur refusés, 3 erreur du catalogue ou des réglages.");

int importer(const QStringList &arguments)
{
    QStringList reste = arguments;
    const bool json = reste.removeAll(QStringLiteral("--json")) > 0;
    const int position = int(reste.indexOf(QStringLiteral("--importer")));
    if (reste.size() < position + 3) {
        tavo::EcrireErreur(
            QStringLiteral("--importer attend deux valeurs : le fichier SOURCE et la table DESTINATION."));
        return tavo::SortieEntree;
    }
    for (int i = 0; i < reste.size(); ++i) {
        if (i < position || i > position + 2) {
            tavo::EcrireErreur(QStringLiteral("Argument inattendu : « %1 » (--help pour l'aide).").arg(reste.at(i)));
            return tavo::SortieEntree;
        }
    }
    const QString source = reste.at(position + 1);
    const QString destination = reste.at(position + 2);

    tavo::EnregistreurMessages messages;
    TFRecupData fiche;
    fiche.FormShow();
    fiche.ESource->setText(source);
    fiche.EDestination->setText(destination);
    fiche.SBRecupClick();
    const tavo::outils::BilanImport &b = fiche.bilan();

    int code = tavo::SortieOk;
    if (b.echec == tavo::outils::EchecImport::Entree)
        code = tavo::SortieEntree;
    else if (b.echec == tavo::outils::EchecImport::Base)
        code = tavo::SortieBase;

    if (json) {
        QJsonObject o;
        o.insert(QStringLiteral("source"), source);
        o.insert(QStringLiteral("destination"), destination);
        o.insert(QStringLiteral("table"), b.table);
        o.insert(QStringLiteral("codage"),
                 b.sourceLue ? QJsonValue(tavo::outils::NomCodage(b.codage)) : QJsonValue(QJsonValue::Null));
        o.insert(QStringLiteral("lignesFichier"), b.lignesFichier);
        o.insert(QStringLiteral("lignesEnregistrees"), b.lignesEnregistrees);
        o.insert(QStringLiteral("enteteIgnoree"), b.enteteIgnoree);
        o.insert(QStringLiteral("statut"), fiche.texteStatut());
        o.insert(QStringLiteral("erreur"), b.erreur.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(b.erreur));
        o.insert(QStringLiteral("ligneErreur"),
                 b.ligneErreur ? QJsonValue(b.ligneErreur) : QJsonValue(QJsonValue::Null));
        o.insert(QStringLiteral("champErreur"),
                 b.champErreur.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(b.champErreur));
        o.insert(QStringLiteral("messages"), QJsonArray::fromStringList(messages.textes()));
        tavo::EcrireJson(o);
        return code;
    }
    if (b.sourceLue)
        tavo::EcrireSortie(tavo::outils::ResumeBilan(b));
    if (!b.erreur.isEmpty())
        tavo::EcrireErreur(b.erreur);
    return code;
}

int installer(const QStringList &arguments, int position)
{
    if (position + 2 != arguments.size()) {
        tavo::EcrireErreur(QStringLiteral("--installer attend une seule valeur : le dossier des programmes."));
        return tavo::SortieEntree;
    }
    tavo::EnregistreurMessages messages;
    QStringList lignes;
    const int code = tavo::outils::EnregistrerInstallation(arguments.at(position + 1), lignes);
    for (const QString &l : lignes)
        (code == tavo::SortieEntree ? tavo::EcrireErreur : tavo::EcrireSortie)(l);
    for (const QString &m : messages.textes())
        tavo::EcrireErreur(m);
    return code;
}

} // namespace

bool LigneCommandeOutilsDemandee(const QStringList &arguments)
{
    return !arguments.isEmpty();
}

int ExecuterLigneCommandeOutils(const QStringList &arguments)
{
    const int imp = int(arguments.indexOf(QStringLiteral("--importer")));
    const int ins = int(arguments.indexOf(QStringLiteral("--installer")));
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        tavo::EcrireSortie(Usage);
        return tavo::SortieOk;
    }
    if (tavo::outils::RepriseDemandee(arguments)) {
        if (imp >= 0 || ins >= 0) {
            tavo::EcrireErreur(QStringLiteral("--reprendre ne va ni avec --importer ni avec --installer."));
            return tavo::SortieEntree;
        }
        return tavo::outils::ExecuterReprise(arguments);
    }
    if (imp >= 0 && ins >= 0) {
        tavo::EcrireErreur(QStringLiteral("--importer et --installer ne vont pas ensemble."));
        return tavo::SortieEntree;
    }
    if (imp >= 0)
        return importer(arguments);
    if (ins >= 0)
        return installer(arguments, ins);
    tavo::EcrireErreur(QStringLiteral("Argument inattendu : « %1 » (--help pour l'aide).").arg(arguments.first()));
    return tavo::SortieEntree;
}
