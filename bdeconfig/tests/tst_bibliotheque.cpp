// The utilities' shared library and their work, driven directly: arguments,
// trace log, alias listing and update, network folder, import and export.
#include "BdeOutils.h"
#include "Catalogue.h"
#include "DossierConfig.h"
#include "MoteurConfig.h"
#include "ReglagesOutils.h"
#include "UtilitairesBde.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <unistd.h>

using namespace tavo;
using namespace tavo::bde;

namespace {

// Returns an empty array when the file cannot be opened, so a missing log or export compares as
// empty instead of stopping the case here.
QByteArray lire(const QString &fichier)
{
    QFile f(fichier);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Parent folders are made first, so a case can write into its config, machine or other sub-folders
// before anything else has created them. A failed open is recorded as a test failure, but the
// calling case carries on.
void ecrire(const QString &fichier, const QByteArray &contenu)
{
    QDir().mkpath(QFileInfo(fichier).absolutePath());
    QFile f(fichier);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenu);
}

// Lines of a log (CR LF), the last empty piece dropped.
QStringList lignes(const QString &journal)
{
    const QByteArray brut = lire(journal);
    // Each log line ends with CR LF, so splitting "a\r\nb\r\n" gives "a", "b" and a trailing empty
    // piece, which is then dropped; an empty or missing file gives one empty piece and so an empty
    // list.
    QStringList l = QString::fromUtf8(brut).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

// A machine with three Paradox aliases and one of another driver.
const QByteArray MoteurQuatreAlias = R"(; configuration of the workstation
[ALIAS DataOutils]
DEFAULT DRIVER=PARADOX
PATH=/srv/Tavo/Data
ENABLE BCD=FALSE

[ALIAS Devis]
DEFAULT DRIVER=PARADOX
PATH=/srv/Tavo/Devis

[ALIAS Compta]
; the accountant's server
DEFAULT DRIVER=INTRBASE
SERVER NAME=compta:/base.gdb
USER NAME=SYSDBA

[ALIAS Archives]
DEFAULT DRIVER=PARADOX
PATH=/srv/Tavo/Archives

[DRIVER PARADOX]
NET DIR=/ancien
LANGDRIVER=ascii
)";

} // namespace

// Each private slot is one case, run between init() and cleanup(). The cases call the library's
// functions directly and check the files those functions leave behind.
class TestBibliotheque : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_cas;
    // Path inside the current case's temporary folder; valid only between init() and cleanup().
    QString dossier(const QString &nom) const { return m_cas->path() + u'/' + nom; }
    // The trailing slash in the folder part lets the name be appended as is; it matches
    // LogFolder() only while TAVO_CONFIG_DIR points at the case's config folder.
    QString journal(const QString &nom) const { return dossier(QStringLiteral("config/journaux/")) + nom; }

    // Reloads moteur.ini from disk into a fresh object, so checks see what was actually saved and
    // not the in-memory state of the code under test.
    static std::unique_ptr<MoteurConfig> moteur()
    {
        auto m = std::make_unique<MoteurConfig>();
        m->charger(FichierMoteur());
        return m;
    }
    // Writes one key, outside any group, into the machine settings file in INI format; the
    // QSettings object writes it out when it goes out of scope at the end of this method.
    void valeurMachine(const QString &nom, const QString &valeur)
    {
        QSettings s(FichierReglagesMachine(), QSettings::IniFormat);
        s.setValue(nom, valeur);
    }

private slots:
    // Each case on a configuration, machine and temporary folder of its own.
    void init()
    {
        // The base folder must contain "test", so the cases never run against a real configuration
        // folder.
        const QString base = qEnvironmentVariable("TAVO_CONFIG_DIR");
        QVERIFY(base.contains(QStringLiteral("test")));
        QDir().mkpath(base);
        // One fresh folder per case; its config, machine and tmp sub-folders then replace the
        // three environment paths, so no case sees another's files.
        m_cas = std::make_unique<QTemporaryDir>(base + QStringLiteral("/cas-XXXXXX"));
        QVERIFY(m_cas->isValid());
        qputenv("TAVO_CONFIG_DIR", dossier(QStringLiteral("config")).toUtf8());
        qputenv("TAVO_CONFIG_MACHINE_DIR", dossier(QStringLiteral("machine")).toUtf8());
        qputenv("TMPDIR", dossier(QStringLiteral("tmp")).toUtf8());
    }
    void cleanup()
    {
        // init() replaced TAVO_CONFIG_DIR with the case's own config folder; setting it back to
        // the parent of the case folder (the base) means the next init() starts from the same base
        // and does not nest inside a deleted folder.
        qputenv("TAVO_CONFIG_DIR", QFileInfo(m_cas->path()).absolutePath().toUtf8());
        m_cas.reset();
    }

    // The rows show the rules of GetCommandLineValue: the key matches in any case, the last match
    // wins, a longer word such as "PATHS" does not match, leading commas are passed over, a comma
    // right after the key does not stop the match, and everything after the first "=" is the
    // value.
    void valeurDeLaLigneDeCommande_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("cle");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("le dernier l'emporte, casse gardée") << QStringList{"path=c:\\a", "PATH=D:\\b"} << "PATH"
                                                            << "D:\\b";
        QTest::newRow("clé en minuscules") << QStringList{"PATH=/srv/Net"} << "path"
                                           << "/srv/Net";
        QTest::newRow("sans =") << QStringList{"PATH"} << "PATH"
                                << "";
        QTest::newRow("valeur vide") << QStringList{"PATH="} << "PATH"
                                     << "";
        QTest::newRow("aucun") << QStringList{} << "PATH"
                               << "";
        QTest::newRow("autre clé") << QStringList{"INI=a.ini"} << "PATH"
                                   << "";
        QTest::newRow("préfixe seulement") << QStringList{"PATHS=/x"} << "PATH"
                                           << "";
        QTest::newRow("séparateurs en tête") << QStringList{",PATH=/x"} << "PATH"
                                             << "/x";
        QTest::newRow("virgule après le mot") << QStringList{"INI,x=/y.ini"} << "INI"
                                              << "/y.ini";
        QTest::newRow("= dans la valeur") << QStringList{"INI=/a=b.ini"} << "INI"
                                          << "/a=b.ini";
        // A bare "path" after "PATH=/x" still counts as the last match, so the result is empty
        // rather than "/x".
        QTest::newRow("une correspondance vide l'emporte") << QStringList{"PATH=/x", "path"} << "PATH"
                                                           << "";
    }
    void valeurDeLaLigneDeCommande()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, cle);
        QFETCH(QString, attendu);
        // Uses the overload that takes the argument list, so no real command line is needed.
        QCOMPARE(GetCommandLineValue(arguments, cle), attendu);
    }

    void journalLignesEtRotation()
    {
        // With TAVO_CONFIG_DIR set, the log folder is its "journaux" sub-folder, and it exists as
        // soon as LogFolder() returns.
        const QString dossierLog = LogFolder();
        QCOMPARE(dossierLog, dossier(QStringLiteral("config/journaux")));
        QVERIFY(QFileInfo(dossierLog).isDir());

        TTrace2Log log;
        // A new TTrace2Log has no size limit, no timestamp, no file and is not suspended.
        QCOMPARE(log.TailleMaxKo, 0);
        QVERIFY(!log.Horodatage);
        QVERIFY(log.NomFichier.isEmpty());
        QVERIFY(!log.Suspendu);
        log.LogLine(QStringLiteral("rien")); // no file: nothing, no error

        log.NomFichier = dossierLog + QStringLiteral("/Essai.Log");
        log.LogLine(QStringLiteral("première"));
        log.LogLine(QStringLiteral("mise à jour"));
        // Lines are written in UTF-8, each followed by CR LF.
        QCOMPARE(lire(log.NomFichier), QStringLiteral("première\r\nmise à jour\r\n").toUtf8());
        // While suspended, lines are dropped: only three lines are counted below, "première",
        // "mise à jour" and "datée".
        log.Suspendu = true;
        log.LogLine(QStringLiteral("suspendue"));
        log.Suspendu = false;
        log.Horodatage = true;
        log.LogLine(QStringLiteral("datée"));
        // Timestamped lines start with day/month/four-digit year and the time, then one space and
        // the text; value(2) is the third line.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d datée$"))
                     .match(lignes(log.NomFichier).value(2))
                     .hasMatch(),
                 qPrintable(lignes(log.NomFichier).value(2)));
        QCOMPARE(lignes(log.NomFichier).size(), 3);

        // size in whole kilobytes reaching the maximum: moved to ".bak", an old one replaced
        log.Horodatage = false;
        // Worked numbers: the file holds 1023 bytes, which is 0 whole kilobytes, so the first line
        // is appended and the old ".bak" stays. That line is 20 characters plus CR LF, so 22
        // bytes, and the file reaches 1045 bytes, 1 whole kilobyte. The next write moves it to
        // ".bak" (1023 + 22 bytes) before writing, leaving only "après rotation" in the log.
        log.TailleMaxKo = 1;
        ecrire(dossierLog + QStringLiteral("/Essai.bak"), "ancienne sauvegarde");
        ecrire(log.NomFichier, QByteArray(1023, 'x'));
        log.LogLine(QStringLiteral("encore sous le seuil"));
        QCOMPARE(lire(dossierLog + QStringLiteral("/Essai.bak")), QByteArray("ancienne sauvegarde"));
        log.LogLine(QStringLiteral("après rotation"));
        QCOMPARE(lire(dossierLog + QStringLiteral("/Essai.bak")).size(), 1023 + 22);
        QCOMPARE(lignes(log.NomFichier), QStringList{QStringLiteral("après rotation")});

        // a log that cannot be written is the caller's error
        log.NomFichier = dossierLog; // a folder
        QVERIFY_THROWS_EXCEPTION(ErreurJournal, log.LogLine(QStringLiteral("x")));
        // A configuration folder under a regular file cannot be created, so LogFolder() raises
        // too.
        ecrire(dossier(QStringLiteral("fichier")), "x");
        qputenv("TAVO_CONFIG_DIR", dossier(QStringLiteral("fichier/sous")).toUtf8());
        QVERIFY_THROWS_EXCEPTION(ErreurJournal, LogFolder());
    }

    // The logs are the user's own: in the state folder of the user, private,
    // never in a folder every user of the machine can write.
    void dossierDesJournaux_data()
    {
        // The rows set the order LogFolder() follows: the config folder's "journaux" when
        // TAVO_CONFIG_DIR is set, otherwise an absolute XDG_STATE_HOME plus "tavo-outils",
        // otherwise HOME's ".local/state/tavo-outils"; a relative XDG_STATE_HOME is ignored.
        QTest::addColumn<bool>("configuration"); // TAVO_CONFIG_DIR set
        QTest::addColumn<QString>("etat");       // XDG_STATE_HOME; null: unset
        QTest::addColumn<QString>("attendu");    // relative to the case folder
        QTest::newRow("dossier de configuration") << true << "etat"
                                                  << "config/journaux";
        QTest::newRow("XDG_STATE_HOME") << false << "etat"
                                        << "etat/tavo-outils";
        QTest::newRow("XDG_STATE_HOME relatif, ignoré") << false << "relatif/etat"
                                                        << "maison/.local/state/tavo-outils";
        QTest::newRow("sans XDG_STATE_HOME") << false << QString() << "maison/.local/state/tavo-outils";
    }
    void dossierDesJournaux()
    {
        QFETCH(bool, configuration);
        QFETCH(QString, etat);
        QFETCH(QString, attendu);
        // HOME and XDG_STATE_HOME are saved and restored by the scope guard, even when a check
        // returns early; TAVO_CONFIG_DIR is set back by cleanup() instead.
        const QByteArray maison = qgetenv("HOME"), etatAvant = qgetenv("XDG_STATE_HOME");
        const bool etatPresent = qEnvironmentVariableIsSet("XDG_STATE_HOME");
        const auto retablir = qScopeGuard([&] {
            qputenv("HOME", maison);
            if (etatPresent)
                qputenv("XDG_STATE_HOME", etatAvant);
            else
                qunsetenv("XDG_STATE_HOME");
        });
        qputenv("HOME", dossier(QStringLiteral("maison")).toUtf8());
        if (!configuration)
            qunsetenv("TAVO_CONFIG_DIR");
        if (etat.isNull())
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME",
                    etat.startsWith(QStringLiteral("relatif/")) ? etat.toUtf8() : dossier(etat).toUtf8());
        const QString dossierLog = dossier(attendu);
        QCOMPARE(LogFolder(), dossierLog);
        // The folder is created readable, writable and searchable by its owner only.
        QCOMPARE(QFile::permissions(dossierLog),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser
                     | QFile::ExeUser);
        // a folder left open to others is closed again
        QFile::setPermissions(dossierLog,
                              QFile::permissions(dossierLog) | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther
                                  | QFile::WriteGroup);
        QCOMPARE(LogFolder(), dossierLog);
        QVERIFY(!(QFile::permissions(dossierLog) & (QFile::WriteOther | QFile::WriteGroup | QFile::ReadOther)));
        // a link in the folder's place is not followed
        QDir(dossierLog).removeRecursively();
        QDir().mkpath(dossier(QStringLiteral("ailleurs")));
        QVERIFY(QFile::link(dossier(QStringLiteral("ailleurs")), dossierLog));
        try {
            LogFolder();
            QFAIL("no error");
        } catch (const ErreurJournal &e) {
            QVERIFY2(e.message().contains(QStringLiteral("lien symbolique")), qPrintable(e.message()));
            QCOMPARE(e.code(), int(SortieBdeJournal));
        }
    }

    // A link planted in the log's place is refused, whether its target exists or
    // not, and nothing is written through it.
    void journalSurUnLien_data()
    {
        QTest::addColumn<bool>("cibleExiste");
        QTest::newRow("vers un fichier") << true;
        QTest::newRow("vers un fichier à créer") << false;
    }
    void journalSurUnLien()
    {
        QFETCH(bool, cibleExiste);
        // The link target's name only stands for a file of the user's that must not be written
        // through the log.
        const QString cible = dossier(QStringLiteral("autre/.bashrc"));
        if (cibleExiste)
            ecrire(cible, "contenu de l'autre\n");
        else
            QDir().mkpath(dossier(QStringLiteral("autre")));
        TTrace2Log log;
        log.NomFichier = LogFolder() + QStringLiteral("/MajNetDir.Log");
        // QFile::link creates the link at the log's path pointing to the target; when the target
        // does not exist, the link dangles.
        QVERIFY(QFile::link(cible, log.NomFichier));
        try {
            log.LogLine(QStringLiteral("Update_BDENetDir  ==> /pirate"));
            QFAIL("no error");
        } catch (const ErreurJournal &e) {
            QCOMPARE(e.message(),
                     "Le journal « " + log.NomFichier
                         + " » ne peut pas être écrit : c'est un lien symbolique, qui n'est pas suivi. "
                           "Supprimez ce lien, puis relancez le programme.");
        }
        // The target is neither created nor changed, whichever row runs.
        QCOMPARE(QFileInfo::exists(cible), cibleExiste);
        if (cibleExiste)
            QCOMPARE(lire(cible), QByteArray("contenu de l'autre\n"));
    }

    void listeDesAliasParadox()
    {
        // Three more aliases check the driver test: the value "paradox" in lower case and a
        // missing driver leave an alias out, while lower-case key names still count.
        ecrire(FichierMoteur(), MoteurQuatreAlias + R"(
[ALIAS Minuscules]
DEFAULT DRIVER=paradox
PATH=/m

[ALIAS SansPilote]
PATH=/s

[ALIAS CleMinuscule]
default driver=PARADOX
path=/k
)");
        MoteurBde m(FichierMoteur());
        QStringList liste;
        // A null configuration or a null list makes the call return false.
        QVERIFY(!ListParadoxAliases(nullptr, &liste));
        QVERIFY(!ListParadoxAliases(&m, nullptr));
        m.ouvrir();
        QVERIFY(ListParadoxAliases(&m, &liste));
        // Entries are "name=PATH", in file order, with Paradox aliases only; aliases() still
        // counts all seven, whatever their driver.
        QCOMPARE(liste,
                 (QStringList{"DataOutils=/srv/Tavo/Data", "Devis=/srv/Tavo/Devis", "Archives=/srv/Tavo/Archives",
                              "CleMinuscule=/k"}));
        QCOMPARE(m.aliases().size(), 7);
    }

    void miseAJourDUnAlias()
    {
        ecrire(FichierMoteur(), MoteurQuatreAlias);
        TTrace2Log log;
        log.NomFichier = LogFolder() + QStringLiteral("/Essai.Log");
        MoteurBde m(FichierMoteur());
        m.ouvrir();
        // new: a Paradox alias; existing with another driver: keeps its driver
        QVERIFY(UpdateAlias(m, QStringLiteral("Nouveau Site"), QStringLiteral("/srv/Nouveau"), log));
        QVERIFY(UpdateAlias(m, QStringLiteral("compta"), QStringLiteral("/srv/Compta"), log));
        // a name that would write another section is refused and logged
        QVERIFY(!UpdateAlias(m, QStringLiteral("X]\n[ALIAS DataOutils"), QStringLiteral("/pirate"), log));
        QVERIFY(!UpdateAlias(m, QString(), QStringLiteral("/vide"), log));
        m.enregistrer();
        // The configuration is saved and released before moteur() reads the file again.
        m.liberer();

        const auto c = moteur();
        QCOMPARE(c->parametresAlias(QStringLiteral("Nouveau Site")),
                 (ParametresMoteur{{"DEFAULT DRIVER", "PARADOX"}, {"PATH", "/srv/Nouveau"}}));
        QCOMPARE(c->parametresAlias(QStringLiteral("Compta")),
                 (ParametresMoteur{{"DEFAULT DRIVER", "INTRBASE"},
                                   {"SERVER NAME", "compta:/base.gdb"},
                                   {"USER NAME", "SYSDBA"},
                                   {"PATH", "/srv/Compta"}}));
        QCOMPARE(c->parametreAlias(QStringLiteral("DataOutils"), QStringLiteral("PATH")),
                 QStringLiteral("/srv/Tavo/Data"));
        // Each refusal is logged as "Erreur rencontrée en mise à jour ALIAS : " + name + two
        // spaces + "Chemin : " + path, so the empty name leaves three spaces before "Chemin".
        QCOMPARE(lignes(log.NomFichier),
                 (QStringList{"Erreur rencontrée en mise à jour ALIAS : X]\n[ALIAS DataOutils  Chemin : /pirate",
                              "Erreur rencontrée en mise à jour ALIAS :   Chemin : /vide"}));
    }

    void dossierReseauDeLaMachine_data()
    {
        // Values are written through QSettings; the rows give what ReadNetDir must return: a drive
        // path with doubled backslashes comes back single, a network path and a Linux path as
        // written, and no value gives false and an empty string.
        QTest::addColumn<QString>("valeur"); // null: no value
        QTest::addColumn<QString>("attendu");
        QTest::newRow("chemin de lecteur") << "C:\\\\Data\\\\NetDir"
                                           << "C:\\Data\\NetDir";
        QTest::newRow("chemin réseau") << "\\\\\\\\serveur\\\\NetDir"
                                       << "\\\\\\\\serveur\\\\NetDir";
        QTest::newRow("chemin Linux") << "/srv/Tavo/NetDir"
                                      << "/srv/Tavo/NetDir";
        QTest::newRow("aucune valeur") << QString() << QString();
    }
    void dossierReseauDeLaMachine()
    {
        QFETCH(QString, valeur);
        QFETCH(QString, attendu);
        if (!valeur.isNull())
            valeurMachine(QStringLiteral("TavoNetDir"), valeur);
        QString chemin;
        QCOMPARE(ReadNetDir(chemin), !valeur.isNull());
        QCOMPARE(chemin, attendu);
        // Without TavoNetDir the default is the shared folder under the case's machine folder plus
        // "/TAVO_Applications/NetDir"; with it, the value ReadNetDir returns.
        const QString defaut
            = valeur.isNull() ? dossier(QStringLiteral("machine/partage/TAVO_Applications/NetDir")) : attendu;
        QCOMPARE(DossierReseauParDefaut(), defaut);
    }

    void fichierMachineEcritALaMain()
    {
        // what an administrator writes: values before any section
        ecrire(FichierReglagesMachine(), "TavoNetDir=/srv/Tavo/NetDir\nCommonFilesDir=/opt/Communs\n");
        QVERIFY(FichierReglagesMachine().startsWith(DossierConfigurationMachine() + u'/'));
        QVERIFY(FichierReglagesMachine().endsWith(QStringLiteral("/TAVO Vordane Frères/Les OUTILS TAVO.ini")));
        QString v;
        QVERIFY(ReadNetDir(v));
        QCOMPARE(v, QStringLiteral("/srv/Tavo/NetDir"));
        QCOMPARE(CommonFilesFolder(), QStringLiteral("/opt/Communs"));
        // A key that is absent makes LireValeurMachine return false.
        QVERIFY(!LireValeurMachine(QStringLiteral("Absente"), v));
    }

    void reseauGardeLesAliasParadox()
    {
        ecrire(FichierMoteur(), MoteurQuatreAlias);
        const auto avant = moteur();
        const QString net = dossier(QStringLiteral("Partage/Tavo/NetDir"));
        // The nested network folder does not exist yet and must be created with its parents.
        QCOMPARE(UpdateBdeNetDir(net), 0);

        QVERIFY(QFileInfo(net).isDir());
        const auto apres = moteur();
        QCOMPARE(apres->aliases(), avant->aliases());
        for (const QString &a : avant->aliases())
            QCOMPARE(apres->parametresAlias(a), avant->parametresAlias(a));
        // Only NET DIR of the Paradox driver changes; LANGDRIVER, every alias and both comments
        // stay as they were.
        QCOMPARE(apres->parametres(QStringLiteral("DRIVER PARADOX")),
                 (ParametresMoteur{{"NET DIR", net}, {"LANGDRIVER", "ascii"}}));
        QVERIFY(lire(FichierMoteur()).startsWith("; configuration of the workstation"));
        QVERIFY(lire(FichierMoteur()).contains("; the accountant's server"));
        // The log lists every alias, Compta included, then an empty line; re-application lines
        // follow only for the three Paradox aliases, in file order.
        QCOMPARE(
            lignes(journal(QStringLiteral("MajNetDir.Log"))),
            (QStringList{"Update_BDENetDir  ==> " + net, "Liste alias Deb ------", "DataOutils", "Devis", "Compta",
                         "Archives", "", "Liste alias fin ------", "Ajout Alias antérieur DataOutils  /srv/Tavo/Data",
                         "Ajout Alias antérieur Devis  /srv/Tavo/Devis",
                         "Ajout Alias antérieur Archives  /srv/Tavo/Archives"}));
    }

    // A user's moteur.ini written for the first time hides the workstation's:
    // it starts from what the tools read, so that their catalogue still opens.
    void configurationDeDepart_data()
    {
        // Rows: no workstation file, the sample file as the workstation's, and the machine folder
        // set to the user's config folder, so both names point at the same file.
        QTest::addColumn<QString>("poste");       // "": no workstation file; "lui-même": its own folder
        QTest::addColumn<QStringList>("aliases"); // of the user's file afterwards
        QTest::addColumn<bool>("catalogueDemo");  // the demonstration catalogue was made
        // With no workstation file, the user's file gets only DataOutils, pointed at the
        // demonstration catalogue's default folder, and that catalogue is created.
        QTest::newRow("poste neuf") << QString() << QStringList{"DataOutils"} << true;
        // With a workstation file, the user's file starts as a copy of it, with all four aliases,
        // LANGDRIVER and the comment kept.
        QTest::newRow("fichier du poste")
            << "machine" << QStringList{"DataOutils", "Devis", "Compta", "Archives"} << false;
        QTest::newRow("le fichier du poste lui-même") << "lui-même" << QStringList{} << false;
    }
    void configurationDeDepart()
    {
        QFETCH(QString, poste);
        QFETCH(QStringList, aliases);
        QFETCH(bool, catalogueDemo);
        if (poste == QStringLiteral("lui-même"))
            qputenv("TAVO_CONFIG_MACHINE_DIR", dossier(QStringLiteral("config")).toUtf8());
        else if (!poste.isEmpty())
            ecrire(FichierMoteurMachine(), MoteurQuatreAlias);
        const QString net = dossier(QStringLiteral("net"));
        // UpdateBdeNetDir writes the user's first moteur.ini from that starting point before
        // setting NET DIR.
        QCOMPARE(UpdateBdeNetDir(net), 0);

        const auto c = moteur();
        QCOMPARE(c->aliases(), aliases);
        QCOMPARE(c->parametreDriver(QStringLiteral("PARADOX"), QStringLiteral("NET DIR")), net);
        QCOMPARE(QFileInfo::exists(Catalogue::DossierParDefaut() + u'/' + Catalogue::NomFichier()), catalogueDemo);
        if (catalogueDemo)
            QCOMPARE(c->parametreAlias(QStringLiteral("DataOutils"), QStringLiteral("PATH")),
                     Catalogue::DossierParDefaut());
        if (poste == QLatin1String("machine")) {
            QCOMPARE(c->parametreDriver(QStringLiteral("PARADOX"), QStringLiteral("LANGDRIVER")),
                     QStringLiteral("ascii"));
            QVERIFY(lire(FichierMoteur()).contains("; the accountant's server"));
            // The workstation file is only read, never written.
            QCOMPARE(lire(FichierMoteurMachine()), MoteurQuatreAlias); // only read
        }
        // the export reads what the tools read, and writes no configuration
        QFile::remove(FichierMoteur());
        const QString ini = dossier(QStringLiteral("export.ini"));
        ExporterAlias(ini);
        QVERIFY(!QFileInfo::exists(FichierMoteur()));
        MoteurConfig exporte;
        QVERIFY(exporte.charger(ini));
        QCOMPARE(exporte.parametres(QStringLiteral("ALIAS")).size(), poste == QLatin1String("machine") ? 3 : 0);
    }

    // When that starting point cannot be had, nothing is written: a user's
    // file without the catalogue's alias would hide it from the tools.
    void configurationDeDepartImpossible_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QString>("cause"); // part of the message
        QTest::newRow("dossier du catalogue occupé par un fichier") << "catalogue"
                                                                    << "« DataOutils » ne peuvent pas être préparés";
        QTest::newRow("fichier du poste endommagé") << "poste"
                                                    << "est illisible à la ligne 2";
    }
    void configurationDeDepartImpossible()
    {
        QFETCH(QString, cas);
        QFETCH(QString, cause);
        // Rows: a regular file takes the catalogue folder's place, or the workstation file has
        // "PATH" without "=" on its second line.
        if (cas == QLatin1String("catalogue"))
            ecrire(Catalogue::DossierParDefaut(), "x");
        else
            ecrire(FichierMoteurMachine(), "[ALIAS DataOutils]\nPATH\n");
        try {
            UpdateBdeNetDir(dossier(QStringLiteral("net")));
            QFAIL("no error");
        } catch (const ErreurBde &e) {
            QCOMPARE(e.code(), int(SortieBdeMoteur));
            QVERIFY2(e.message().contains(cause), qPrintable(e.message()));
        }
        // Nothing is left behind: the user's moteur.ini is not created.
        QVERIFY(!QFileInfo::exists(FichierMoteur()));
    }

    void reseauCheminVide()
    {
        ecrire(FichierMoteur(), MoteurQuatreAlias);
        const auto avant = moteur();
        // An empty value only writes the header line with nothing after "==> "; every section and
        // NET DIR "/ancien" stay as they were.
        QCOMPARE(UpdateBdeNetDir(QString()), 0);
        QCOMPARE(lignes(journal(QStringLiteral("MajNetDir.Log"))), QStringList{"Update_BDENetDir  ==> "});
        const auto apres = moteur();
        QCOMPARE(apres->sections(), avant->sections());
        QCOMPARE(apres->parametreDriver(QStringLiteral("PARADOX"), QStringLiteral("NET DIR")),
                 QStringLiteral("/ancien"));
    }

    void reseauDefautTavo_data()
    {
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<bool>("valeurMachine");
        // The keyword matches in any case; without TavoNetDir it resolves to the shared folder,
        // and with it to that value.
        QTest::newRow("majuscules, dossier partagé") << "DEFAUT_TAVO" << false;
        QTest::newRow("minuscules, dossier partagé") << "defaut_tavo" << false;
        QTest::newRow("mélangé, TavoNetDir") << "Defaut_Tavo" << true;
    }
    void reseauDefautTavo()
    {
        QFETCH(QString, valeur);
        QFETCH(bool, valeurMachine);
        QString attendu = dossier(QStringLiteral("machine/partage/TAVO_Applications/NetDir"));
        if (valeurMachine) {
            attendu = dossier(QStringLiteral("Réseau/NetDir"));
            // "this->" is needed because the fetched bool of the same name hides the member
            // function here.
            this->valeurMachine(QStringLiteral("TavoNetDir"), attendu);
        }
        QCOMPARE(UpdateBdeNetDir(valeur), 0);
        QCOMPARE(moteur()->parametreDriver(QStringLiteral("PARADOX"), QStringLiteral("NET DIR")), attendu);
        // The resolved folder is created, and the log header shows it rather than the keyword.
        QVERIFY(QFileInfo(attendu).isDir());
        QCOMPARE(lignes(journal(QStringLiteral("MajNetDir.Log"))).value(0), "Update_BDENetDir  ==> " + attendu);
    }

    void reseauDossierImpossible()
    {
        ecrire(FichierMoteur(), MoteurQuatreAlias);
        ecrire(dossier(QStringLiteral("fichier")), "x");
        // The network folder would lie under a regular file, so creating it fails.
        const QString net = dossier(QStringLiteral("fichier/NetDir"));
        try {
            UpdateBdeNetDir(net);
            QFAIL("no error");
        } catch (const ErreurBde &e) {
            QCOMPARE(e.code(), int(SortieBdeEntree));
            QVERIFY(e.message().contains(net));
        }
        QCOMPARE(lire(FichierMoteur()), MoteurQuatreAlias);
        QCOMPARE(lignes(journal(QStringLiteral("MajNetDir.Log"))), QStringList{"Update_BDENetDir  ==> " + net});
    }

    void importDansLOrdreDuFichier()
    {
        ecrire(FichierMoteur(), MoteurQuatreAlias);
        const QString ini = dossier(QStringLiteral("Alias Bureau.ini"));
        // Section "AUTRE" must be ignored; the "ALIAS" lines end with CR LF while the earlier ones
        // end with LF alone.
        ecrire(
            ini,
            "[AUTRE]\nIgnore=/non\n\n[ALIAS]\r\nZeta=/srv/Zeta\r\nCompta=/srv/Compta\r\nDataOutils=/srv/Nouveau/Data\r\n"
            "Alpha=/srv/Alpha\r\nCassé]=/x\r\n");
        // "Cassé]" is the only refused name, so the call returns 1; the other four are applied.
        QCOMPARE(ImporterAlias(ini), 1);
        const auto c = moteur();
        // New aliases are appended in the order of the file: Zeta, then Alpha.
        QCOMPARE(c->aliases(), (QStringList{"DataOutils", "Devis", "Compta", "Archives", "Zeta", "Alpha"}));
        QCOMPARE(c->parametreAlias(QStringLiteral("DataOutils"), QStringLiteral("PATH")),
                 QStringLiteral("/srv/Nouveau/Data"));
        // Compta keeps its INTRBASE driver and gains PATH; Zeta, which is new, is given PARADOX.
        QCOMPARE(c->parametreAlias(QStringLiteral("Compta"), QStringLiteral("DEFAULT DRIVER")),
                 QStringLiteral("INTRBASE"));
        QCOMPARE(c->parametreAlias(QStringLiteral("Compta"), QStringLiteral("PATH")), QStringLiteral("/srv/Compta"));
        QCOMPARE(c->parametreAlias(QStringLiteral("Zeta"), QStringLiteral("DEFAULT DRIVER")),
                 QStringLiteral("PARADOX"));
        QVERIFY(!c->aliasExiste(QStringLiteral("Ignore")));
        const QString log = journal(QStringLiteral("Load_StdAliasFromINI.Log"));
        // The count logged is 5, every entry of the section, the refused one included.
        QCOMPARE(lignes(log),
                 (QStringList{"Load_StdAliasFromINI == > " + log, "AnIniFile = " + ini, ".  Nombre d'Alias = 5",
                              "Erreur rencontrée en mise à jour ALIAS : Cassé]  Chemin : /x"}));
    }

    void importSansAlias_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        // Rows: an empty ALIAS section, no ALIAS section, an empty file; each must return 0, log a
        // count of 0 and leave every section unchanged.
        QTest::newRow("section vide") << QByteArray("[ALIAS]\n[AUTRE]\nA=/a\n");
        QTest::newRow("sans section") << QByteArray("[AUTRE]\nA=/a\n");
        QTest::newRow("fichier vide") << QByteArray();
    }
    void importSansAlias()
    {
        QFETCH(QByteArray, contenu);
        ecrire(FichierMoteur(), MoteurQuatreAlias);
        const auto avant = moteur();
        const QString ini = dossier(QStringLiteral("vide.ini"));
        ecrire(ini, contenu);
        QCOMPARE(ImporterAlias(ini), 0);
        QCOMPARE(lignes(journal(QStringLiteral("Load_StdAliasFromINI.Log"))).value(2),
                 QStringLiteral(".  Nombre d'Alias = 0"));
        QCOMPARE(moteur()->sections(), avant->sections());
    }

    void importEnEchec_data()
    {
        // Rows: an absent file and an empty name, which log "n'existe pas" with straight quotes; a
        // folder in place of the file, logged with "Erreur "; and moteur.ini replaced by a folder,
        // which gives the engine-configuration code.
        QTest::addColumn<QString>("ini");         // relative to the case folder; "" for none
        QTest::addColumn<bool>("moteurIlisible"); // moteur.ini replaced by a folder
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("derniereLigne"); // start of the last log line
        QTest::newRow("fichier absent") << "absent.ini" << false << int(SortieBdeEntree) << "Le fichier INI \"";
        QTest::newRow("aucun fichier") << "" << false << int(SortieBdeEntree) << "Le fichier INI \"\" n'existe pas";
        QTest::newRow("un dossier") << "dossier.ini" << false << int(SortieBdeEntree) << "Erreur Le fichier INI « ";
        QTest::newRow("moteur illisible")
            << "bon.ini" << true << int(SortieBdeMoteur) << "Erreur La configuration du moteur de base de données « ";
    }
    void importEnEchec()
    {
        QFETCH(QString, ini);
        QFETCH(bool, moteurIlisible);
        QFETCH(int, code);
        QFETCH(QString, derniereLigne);
        // The folder and the valid import file are made for every row, so each row differs only by
        // its fetched values.
        QDir().mkpath(dossier(QStringLiteral("dossier.ini")));
        ecrire(dossier(QStringLiteral("bon.ini")), "[ALIAS]\nA=/a\n");
        if (moteurIlisible)
            QDir().mkpath(FichierMoteur());
        else
            ecrire(FichierMoteur(), MoteurQuatreAlias);
        const QString fichier = ini.isEmpty() ? QString() : dossier(ini);
        try {
            ImporterAlias(fichier);
            QFAIL("no error");
        } catch (const ErreurBde &e) {
            QCOMPARE(e.code(), code);
        }
        const QStringList l = lignes(journal(QStringLiteral("Load_StdAliasFromINI.Log")));
        QVERIFY(!l.isEmpty());
        QVERIFY2(l.last().startsWith(derniereLigne), qPrintable(l.last()));
        if (ini == QLatin1String("absent.ini"))
            QCOMPARE(l.last(), "Le fichier INI \"" + fichier + "\" n'existe pas");
        // Unless it was replaced by a folder, moteur.ini stays exactly as written.
        if (!moteurIlisible)
            QCOMPARE(lire(FichierMoteur()), MoteurQuatreAlias);
    }

    void exportGardeLeResteDuFichier()
    {
        ecrire(FichierMoteur(), MoteurQuatreAlias);
        const QString ini = dossier(QStringLiteral("export.ini"));
        // The existing ALIAS section holds an entry that is not a current alias (Ancien) and a
        // stale Devis path.
        ecrire(ini, "; aliases of the office\n[Options]\nLangue=fr\n\n[ALIAS]\nAncien=/srv/Ancien\nDevis=/perdu\n");
        ExporterAlias(ini);
        MoteurConfig c;
        QVERIFY(c.charger(ini));
        // Ancien is kept, Devis is re-pointed in place, and DataOutils and Archives are appended;
        // Compta is not written because its driver is not Paradox.
        QCOMPARE(c.parametres(QStringLiteral("ALIAS")),
                 (ParametresMoteur{{"Ancien", "/srv/Ancien"},
                                   {"Devis", "/srv/Tavo/Devis"},
                                   {"DataOutils", "/srv/Tavo/Data"},
                                   {"Archives", "/srv/Tavo/Archives"}}));
        QCOMPARE(c.valeur(QStringLiteral("Options"), QStringLiteral("Langue")), QStringLiteral("fr"));
        QVERIFY(lire(ini).startsWith("; aliases of the office"));
        const QString log = journal(QStringLiteral("Save_StdAliasToINI.Log"));
        // The count logged is 3, the Paradox aliases written.
        QCOMPARE(lignes(log),
                 (QStringList{"Save_StdAliasToINI == > " + log, "AnIniFile = " + ini, ".  Nombre d'Alias = 3"}));
        QCOMPARE(lire(FichierMoteur()), MoteurQuatreAlias); // only read
    }

    void exportSansAliasParadox()
    {
        // Neither alias counts: one has INTRBASE, the other has "paradox" in lower case.
        ecrire(FichierMoteur(),
               "[ALIAS Compta]\nDEFAULT DRIVER=INTRBASE\nPATH=/c\n[ALIAS Bas]\nDEFAULT DRIVER=paradox\n");
        const QString ini = dossier(QStringLiteral("export.ini"));
        ExporterAlias(ini);
        // With no alias to write, no export file is created.
        QVERIFY(!QFileInfo::exists(ini));
        QCOMPARE(lignes(journal(QStringLiteral("Save_StdAliasToINI.Log"))).value(2),
                 QStringLiteral(".  Nombre d'Alias = 0"));
    }

    void exportImpossible()
    {
        ecrire(FichierMoteur(), MoteurQuatreAlias);
        // A folder in place of the file and an empty name both fail with the input error code.
        for (const QString &ini : {dossier(QStringLiteral("dossier.ini")), QString()}) {
            QDir().mkpath(dossier(QStringLiteral("dossier.ini")));
            try {
                ExporterAlias(ini);
                QFAIL("no error");
            } catch (const ErreurBde &e) {
                QCOMPARE(e.code(), int(SortieBdeEntree));
            }
        }
    }

    // The configuration is written whole or not at all; a file that may not be
    // written, or whose lock cannot be taken, stays as it was.
    void enregistrementRefuse()
    {
        ecrire(FichierMoteur(), MoteurQuatreAlias);
        // A folder at moteur.ini's lock path keeps the lock from being taken, so the update is
        // refused and the file is left untouched.
        QDir().mkpath(FichierMoteur() + QStringLiteral(".lock")); // a lock that cannot be taken
        QVERIFY_THROWS_EXCEPTION(ErreurMoteur, UpdateBdeNetDir(dossier(QStringLiteral("net"))));
        QCOMPARE(lire(FichierMoteur()), MoteurQuatreAlias);
        QDir(FichierMoteur() + QStringLiteral(".lock")).removeRecursively();

        MoteurConfig c;
        QVERIFY(c.charger(FichierMoteur()));
        c.definirParametreDriver(QStringLiteral("PARADOX"), QStringLiteral("NET DIR"), QStringLiteral("/nouveau"));
        // A direct save must succeed once the lock path is free, then release the lock.
        QVERIFY(c.enregistrer(FichierMoteur()));
        QVERIFY(!QFileInfo::exists(FichierMoteur() + QStringLiteral(".lock"))); // released
        // Only moteur.ini remains among the folder's files, so the save leaves no lock or
        // temporary file behind.
        QCOMPARE(QDir(QFileInfo(FichierMoteur()).path()).entryList(QDir::Files), QStringList{"moteur.ini"});

        // The superuser can write a read-only file, so the last check would not hold.
        if (::geteuid() == 0)
            QSKIP("the superuser writes read-only files");
        // With moteur.ini read-only, the update must raise and leave its bytes as they were.
        QFile::setPermissions(FichierMoteur(), QFile::ReadOwner);
        const QByteArray avant = lire(FichierMoteur());
        QVERIFY_THROWS_EXCEPTION(ErreurMoteur, UpdateBdeNetDir(dossier(QStringLiteral("net"))));
        QCOMPARE(lire(FichierMoteur()), avant);
    }
};

// Runs the cases with a core application and no display.
QTEST_GUILESS_MAIN(TestBibliotheque)
#include "tst_bibliotheque.moc"
