/*
 * Dispatches Outils's command-line arguments to the import, installation, resume, catalogue-copy
 * or history command. Each command checks its own arguments, runs the same code the window uses,
 * writes text or JSON and returns an exit status. ExecuterLigneCommandeOutils answers --help
 * first, then picks the command by which option is present, in a fixed order that also refuses
 * some mixes. Errors go to standard error and results to standard output. Messages caught while a
 * command runs are either folded into the JSON or printed on standard error.
 */
#include "LigneCommandeOutils.h"

#include "Catalogue.h"
#include "HistoriquePrix.h"
#include "ImportTable.h"
#include "LigneCommandeReprise.h"
#include "ProgrammesSuite.h"

#include "CopieCatalogue.h"
#include "LigneCommande.h"
#include "Messages.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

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
    "  Outils --copier-catalogue SOURCE DESTINATION [--remplacer]\n"
    "                                           copie toutes les tables du catalogue de l'alias SOURCE vers\n"
    "                                           celui de l'alias DESTINATION (alias de moteur.ini, fichier ou\n"
    "                                           serveur PostgreSQL) ; quand des tables de la destination\n"
    "                                           contiennent déjà des lignes, rien n'est copié sans --remplacer\n"
    "  Outils --historique [--depuis AAAA-MM-JJ] [--produit TEXTE] [--json]\n"
    "                                           affiche l'historique des changements de prix et de remises\n"
    "                                           du catalogue (depuis une date, pour les produits dont le nom\n"
    "                                           contient TEXTE)\n"
    "  Outils --help                            affiche cette aide\n"
    "\n"
    "Code de sortie : 0 terminé, 2 fichier, table ou valeur refusés, 3 erreur du catalogue ou des réglages.");

int importer(const QStringList &arguments)
{
    QStringList reste = arguments;
    // --json may sit anywhere: it is removed first, so the positional check below sees only
    // --importer and its two values.
    const bool json = reste.removeAll(QStringLiteral("--json")) > 0;
    const int position = int(reste.indexOf(QStringLiteral("--importer")));
    // With --importer at index 0, three items are needed, so {"--importer", "a.csv"} has size 2 <
    // 3 and is refused.
    if (reste.size() < position + 3) {
        tavo::EcrireErreur(
            QStringLiteral("--importer attend deux valeurs : le fichier SOURCE et la table DESTINATION."));
        return tavo::SortieEntree;
    }
    // Any argument before --importer or after its two values is refused, so "--importer a.csv T
    // extra" stops on "extra".
    for (int i = 0; i < reste.size(); ++i) {
        if (i < position || i > position + 2) {
            tavo::EcrireErreur(QStringLiteral("Argument inattendu : « %1 » (--help pour l'aide).").arg(reste.at(i)));
            return tavo::SortieEntree;
        }
    }
    const QString source = reste.at(position + 1);
    const QString destination = reste.at(position + 2);

    // The same import as the window's, without the window.
    tavo::EnregistreurMessages messages;
    tavo::Catalogue::ConnecterCatalogue();
    tavo::outils::BilanImport b;
    const bool lu = tavo::outils::ImporterFichier(source, destination, tavo::outils::OptionsImport(), b);
    // The error of an import that did run is also passed to MessageErreur while messages is still
    // recording.
    if (lu && !b.erreur.isEmpty())
        tavo::MessageErreur(b.erreur);

    // Only echec decides the status: an error text with neither Entree nor Base leaves it at
    // SortieOk.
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
        // codage is null when the source was never read, since no encoding was found then.
        o.insert(QStringLiteral("codage"),
                 b.sourceLue ? QJsonValue(tavo::outils::NomCodage(b.codage)) : QJsonValue(QJsonValue::Null));
        o.insert(QStringLiteral("lignesFichier"), b.lignesFichier);
        o.insert(QStringLiteral("lignesEnregistrees"), b.lignesEnregistrees);
        o.insert(QStringLiteral("enteteIgnoree"), b.enteteIgnoree);
        // statut is an empty text, not null, when the import did not run.
        o.insert(QStringLiteral("statut"), lu ? QStringLiteral("Traitement terminé") : QString());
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
    // A refused line is named in its file: the terminal shows no window
    // holding the file's name.
    if (!b.erreur.isEmpty())
        tavo::EcrireErreur(b.ligneErreur > 0
                               ? QStringLiteral("Fichier « %1 » : %2").arg(QDir::toNativeSeparators(source), b.erreur)
                               : b.erreur);
    return code;
}

const QString OptionCopier = QStringLiteral("copier-catalogue");

int copierCatalogue(const QStringList &arguments)
{
    // "--copier-catalogue SOURCE DESTINATION": the second value is taken out
    // before the shared parser, which gives each option one value.
    QStringList reste = arguments;
    // The caller has already found the option, so position is a valid index.
    const qsizetype position = reste.indexOf(QStringLiteral("--") + OptionCopier);
    // A value is any following argument that does not start with "--", so "--copier-catalogue A
    // --remplacer" is refused for lacking DESTINATION.
    const auto valeurA
        = [&reste](qsizetype i) { return i < reste.size() && !reste.at(i).startsWith(QLatin1String("--")); };
    if (!valeurA(position + 1) || !valeurA(position + 2)) {
        tavo::EcrireErreur(QStringLiteral("--copier-catalogue attend deux valeurs : l'alias SOURCE et l'alias "
                                          "DESTINATION (alias déclarés dans moteur.ini)."));
        return tavo::SortieEntree;
    }
    // Taking DESTINATION out leaves "--copier-catalogue SOURCE", an option with one value for the
    // shared parser; remplacer is listed beside it as an option that takes none.
    const QString destination = reste.takeAt(position + 2);
    const tavo::LigneCommande cl(reste, {QStringLiteral("remplacer")});
    // The first fault is kept: calcul, json and pdf are refused only when verifier found nothing.
    QString faute = cl.verifier({OptionCopier, QStringLiteral("remplacer")});
    for (const QString &n : {QStringLiteral("calcul"), QStringLiteral("json"), QStringLiteral("pdf")})
        if (faute.isEmpty() && cl.present(n))
            faute = QStringLiteral("Option inconnue : --%1 (--help pour l'aide).").arg(n);
    if (!faute.isEmpty()) {
        tavo::EcrireErreur(faute);
        return tavo::SortieEntree;
    }

    tavo::OptionsCopie options;
    options.remplacer = cl.present(QStringLiteral("remplacer"));
    tavo::BilanCopie bilan;
    // An absent SOURCE value becomes an empty alias. CopierCatalogue fills bilan, whose code is
    // the exit status.
    tavo::CopierCatalogue(cl.valeur(OptionCopier).value_or(QString()), destination, options, bilan);
    const QString resume = tavo::TexteBilanCopie(bilan);
    // An empty summary prints nothing.
    if (!resume.isEmpty())
        tavo::EcrireSortie(resume);
    if (!bilan.erreur.isEmpty())
        tavo::EcrireErreur(bilan.erreur);
    return bilan.code;
}

int installer(const QStringList &arguments, int position)
{
    // --installer must be followed by exactly one value and nothing else: at position 0,
    // {"--installer", "D"} gives 0 + 2 == 2.
    if (position + 2 != arguments.size()) {
        tavo::EcrireErreur(QStringLiteral("--installer attend une seule valeur : le dossier des programmes."));
        return tavo::SortieEntree;
    }
    tavo::EnregistreurMessages messages;
    QStringList lignes;
    const int code = tavo::outils::EnregistrerInstallation(arguments.at(position + 1), lignes);
    for (const QString &l : lignes)
        (code == tavo::SortieEntree ? tavo::EcrireErreur : tavo::EcrireSortie)(l);
    // Messages caught during the registration follow the report on standard error.
    for (const QString &m : messages.textes())
        tavo::EcrireErreur(m);
    return code;
}

const QString OptionHistorique = QStringLiteral("historique");

int historique(const QStringList &arguments)
{
    // historique and json take no value; depuis and produit are read with one.
    const tavo::LigneCommande cl(arguments, {OptionHistorique, QStringLiteral("json")});
    QString faute
        = cl.verifier({OptionHistorique, QStringLiteral("depuis"), QStringLiteral("produit"), QStringLiteral("json")});
    for (const QString &n : {QStringLiteral("calcul"), QStringLiteral("pdf")})
        if (faute.isEmpty() && cl.present(n))
            faute = QStringLiteral("Option inconnue : --%1 (--help pour l'aide).").arg(n);
    tavo::outils::EtudeHistorique etude;
    etude.depuis = cl.valeur(QStringLiteral("depuis")).value_or(QString());
    etude.produit = cl.valeur(QStringLiteral("produit")).value_or(QString());
    // The filters are checked here too, so a bad date is refused through the command line's
    // refusal before the catalogue is connected.
    if (faute.isEmpty())
        faute = etude.verifier();
    if (!faute.isEmpty())
        return tavo::RefuserLigneCommande(cl, faute);

    tavo::EnregistreurMessages messages;
    tavo::Catalogue::ConnecterCatalogue();
    const bool lu = etude.lire();
    // A failed read gives SortieBase when the catalogue failed and SortieEntree when the filters
    // were refused.
    const int code = lu ? tavo::SortieOk : etude.erreurBase() ? tavo::SortieBase : tavo::SortieEntree;
    if (cl.json()) {
        QJsonArray lignes;
        for (const tavo::outils::ChangementPrix &c : etude.changements()) {
            QJsonObject o;
            o.insert(QStringLiteral("date"), c.dateHeure);
            o.insert(QStringLiteral("table"), c.table);
            o.insert(QStringLiteral("produit"), c.produit);
            o.insert(QStringLiteral("champ"), c.champ);
            o.insert(QStringLiteral("ancienneValeur"),
                     c.ancienne ? tavo::NombreJson(*c.ancienne) : QJsonValue(QJsonValue::Null));
            o.insert(QStringLiteral("nouvelleValeur"),
                     c.nouvelle ? tavo::NombreJson(*c.nouvelle) : QJsonValue(QJsonValue::Null));
            o.insert(QStringLiteral("role"), c.role);
            lignes.append(o);
        }
        QStringList textes = messages.textes();
        // The error is put in the JSON messages and is also written to standard error, so both a
        // JSON reader and the terminal see it.
        if (!lu)
            textes << etude.erreur();
        QJsonObject o;
        o.insert(QStringLiteral("changements"), lignes);
        o.insert(QStringLiteral("messages"), QJsonArray::fromStringList(textes));
        tavo::EcrireJson(o);
        if (!lu)
            tavo::EcrireErreur(etude.erreur());
        return code;
    }
    if (!lu) {
        tavo::EcrireErreur(etude.erreur());
        return code;
    }
    // Columns as wide as their longest text, the numbers aligned right.
    QList<QStringList> table{tavo::outils::EtudeHistorique::Titres()};
    for (const tavo::outils::ChangementPrix &c : etude.changements())
        table << QStringList{c.dateHeure,
                             c.table,
                             c.produit,
                             c.champ,
                             tavo::outils::EtudeHistorique::TexteValeur(c.ancienne),
                             tavo::outils::EtudeHistorique::TexteValeur(c.nouvelle),
                             c.role};
    // The titles row counts too, so a column is never narrower than its title. Every row has the
    // same seven cells.
    QList<qsizetype> largeurs(table.first().size(), 0);
    for (const QStringList &l : std::as_const(table))
        for (qsizetype i = 0; i < l.size(); ++i)
            largeurs[i] = std::max(largeurs[i], l.at(i).size());
    QStringList sortie;
    for (const QStringList &l : std::as_const(table)) {
        QStringList cellules;
        for (qsizetype i = 0; i < l.size(); ++i)
            cellules << ((i == 4 || i == 5) ? l.at(i).rightJustified(largeurs[i]) : l.at(i).leftJustified(largeurs[i]));
        sortie << cellules.join(QStringLiteral("  ")).trimmed();
    }
    // With no change, the titles row is still printed, followed by this line, which names the date
    // when one was given.
    if (etude.changements().isEmpty())
        sortie << QStringLiteral("Aucun changement de prix enregistré%1.")
                      .arg(etude.depuis.trimmed().isEmpty()
                               ? QString()
                               : QStringLiteral(" depuis le %1").arg(etude.depuis.trimmed()));
    for (const QString &m : messages.textes())
        tavo::EcrireErreur(m);
    tavo::EcrireSortie(sortie.join('\n'));
    return code;
}

} // namespace

// Any argument at all selects the command line; an unknown one is refused later by
// ExecuterLigneCommandeOutils.
bool LigneCommandeOutilsDemandee(const QStringList &arguments)
{
    return !arguments.isEmpty();
}

int ExecuterLigneCommandeOutils(const QStringList &arguments)
{
    const int imp = int(arguments.indexOf(QStringLiteral("--importer")));
    const int ins = int(arguments.indexOf(QStringLiteral("--installer")));
    // Help wins over every other option, even one that would be refused.
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        tavo::EcrireSortie(Usage);
        return tavo::SortieOk;
    }
    // Copy and history are chosen before the others, and any other option that is present is left
    // to their own argument checks.
    if (arguments.contains(QStringLiteral("--") + OptionCopier))
        return copierCatalogue(arguments);
    if (arguments.contains(QStringLiteral("--") + OptionHistorique))
        return historique(arguments);
    if (tavo::outils::RepriseDemandee(arguments)) {
        // --reprendre is refused when --importer or --installer stands beside it.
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
    // No known command was found, so the first argument is named.
    tavo::EcrireErreur(QStringLiteral("Argument inattendu : « %1 » (--help pour l'aide).").arg(arguments.first()));
    return tavo::SortieEntree;
}
