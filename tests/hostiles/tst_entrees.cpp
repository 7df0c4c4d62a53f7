// What the programs do with inputs no user should give and some will: numbers
// beyond any floor (1.7976931348623157e308, 1e400, nan, inf, a negative length),
// texts that cannot be stored (a zero byte, bytes that are no UTF-8, a text
// longer than its column), files that are no files (/dev/zero, 2 GB), outputs
// that cannot be written. Each row runs a built program as a user would, from
// build/bin, and checks that it stops with the right exit code, says in French
// what it refused, writes no English on the terminal, and leaves the catalogue
// as it was.
//
// One row per kind of fault, one line per row. In the arguments and files:
//   @f       the row's file (its content: `fichier`)
//   @gros    a 2 GB file (sparse: it takes no room on the disk)
//   @absent  a path in a folder that does not exist
//   @d       an existing folder
//   @tube    a named pipe nobody writes into
//   @pdx     a folder of an existing installation whose HOURDIAT.DB holds `fichier`
//   @xFF     the byte 0xFF (not UTF-8), given through the shell
//   @port    (in a row's moteur.ini) a port that takes connections and never answers
// A row may bring a moteur.ini of its own: its program then has a
// configuration folder of its own.
#include "Catalogue.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Cas {
    const char *nom;
    const char *programme;
    QStringList arguments;
    int code;
    const char *texte;           // French text the standard error must hold
    QByteArray fichier = {};     // content of @f
    const char *table = nullptr; // catalogue table whose rows must stay as they were
    QByteArray moteur = {};      // a moteur.ini of the row's own (its own configuration folder)
    const char *environnement = nullptr; // "NAME=value" set for the program
};

// Words of the English texts of Qt, the database drivers and the system.
const QStringList MarquesAnglaises
    = {QStringLiteral("error"),   QStringLiteral("failed"),  QStringLiteral("QSql"),
       QStringLiteral("warning"), QStringLiteral("No such"), QStringLiteral("Permission denied"),
       QStringLiteral("cannot"),  QStringLiteral("unable"),  QStringLiteral("invalid")};

// A build-up row of HOURDIAT as the design office exports it, with one value
// replaced: `valeurs[k] = texte`.
QByteArray montage(int k, const QByteArray &texte)
{
    QList<QByteArray> v = QByteArray("90;Béton12;4,0;113;1;0;113,3;110,0;16,0;259,3;658,2;571,6;77,8;1575,0;1890,8;"
                                     "79,2;4290,0;8,0;14,2;12,0;3514,0;2342,4;1,375;12,5")
                              .split(';');
    v[k] = texte;
    return v.join(';') + "\r\n";
}

// A quote document with one span whose surface is written `surface`.
QByteArray devis(const QByteArray &surface, const QByteArray &chantier = "Essai")
{
    return R"({"chantier": ")" + chantier
        + R"(", "lieu": "Brest", "entreprise": "Bâti Ouest", "travees": [{"nom": "A", )" + surface
        + R"(, "poutrelle": "114", "jumelee": false, "famille": "beton", "entrevous": "Béton 16x50"}], )"
        + R"("transport": {"mode": "forfait", "forfait": "Porteur 8 t", "zone": "Zone 3"}})";
}

const QStringList Jfl = {"--calcul", "--g", "150", "--q", "250", "--largeur", "50"};
const QByteArray ChiffresDeTrop = QByteArray(400, '9');                        // finite for no double
const QByteArray PlusGrandDouble = "17976931348623157" + QByteArray(292, '0'); // 1.7976931348623157e308

QList<Cas> cas()
{
    const QString grand = QString::fromLatin1(PlusGrandDouble);
    const QString deTrop = QString::fromLatin1(ChiffresDeTrop);
    // One row per line: name, program, arguments, exit code, French text of the
    // standard error[, file content, table left as it was, after the merge].
    // clang-format off
    return {
        // ---- Numbers on the tools' command lines ----
        {"jfl : portée démesurée", "jfl", Jfl + QStringList{"--portee", deTrop}, 2, "de --portee doit être supérieure à 0 m et au plus 100 m"},
        {"jfl : charge au plus grand nombre", "jfl", QStringList{"--calcul", "--portee", "4.5", "--g", grand}, 2, "de --g doit être comprise entre 0 et 100000 daN/m²"},
        {"jfl : nan", "jfl", QStringList{"--calcul", "--portee", "nan"}, 2, "« nan » de --portee n'est pas un nombre"},
        {"jfl : inf", "jfl", QStringList{"--calcul", "--portee", "4.5", "--q", "inf"}, 2, "« inf » de --q n'est pas un nombre"},
        {"jfl : exposant 1e400", "jfl", QStringList{"--calcul", "--portee", "1e400"}, 2, "« 1e400 » de --portee n'est pas un nombre"},
        {"PoutreS : portée négative", "PoutreS", QStringList{"--calcul", "--portee", "-4", "--poutre", "20x20", "--plancher-associe", "0", "--plancher1", "4,250,150,250"}, 2, "« -4 » de --portee doit être supérieure à 0 m"},
        {"PoutreS : G d'un plancher démesuré", "PoutreS", QStringList{"--calcul", "--portee", "4", "--poutre", "20x20", "--plancher-associe", "0", "--plancher1", "4,250,150000,250"}, 2, "« 150000 » de --plancher1 (G) doit être comprise entre 0 et 100000 daN/m²"},
        {"PoutreS : mur négatif", "PoutreS", QStringList{"--calcul", "--portee", "4", "--poutre", "20x20", "--plancher-associe", "0", "--plancher1", "4,250,150,250", "--mur", "-3"}, 2, "de --mur doit être comprise entre 0 et 100 m"},
        {"Sommier : charge linéaire démesurée", "Sommier", QStringList{"--calcul", "--portee", "5.5", "--plancher", "5", "--lineaire", "1000,99999999999"}, 2, "de --lineaire (Q) doit être comprise entre 0 et 1000000 daN/ml"},
        {"Sommier : portée d'un plancher négative", "Sommier", QStringList{"--calcul", "--portee", "5.5", "--plancher", "0", "--gauche", "-4,250,150,250"}, 2, "de --gauche (L) doit être comprise entre 0 et 100 m"},
        {"Dalle : charge démesurée", "Dalle", QStringList{"--calcul", "--portee", "6", "--g", "200000", "--q", "250"}, 2, "de --g doit être comprise entre 0 et 100000 daN/m²"},
        {"Portane : portée nulle", "Portane", QStringList{"--calcul", "--portee", "0", "--g", "150", "--q", "250"}, 2, "de --portee doit être supérieure à 0 m"},
        {"Predalle : épaisseur démesurée", "Predalle", QStringList{"--calcul", "--portee", "6", "--g", "150", "--q", "250", "--epaisseur", "100000"}, 2, "de --epaisseur doit être supérieure à 0 cm et au plus 1000 cm"},
        {"Predalle : charge négative", "Predalle", QStringList{"--calcul", "--portee", "6", "--g", "150", "--q", "-250"}, 2, "de --q doit être comprise entre 0 et 100000 daN/m²"},

        {"module d'affichage introuvable", "jfl", QStringList{"-platform", "aucun", "--calcul"}, 1, "Le programme ne peut pas démarrer : l'affichage graphique demandé n'est pas utilisable"},

        // ---- Texts on the command lines ----
        {"jfl : texte qui n'est pas de l'UTF-8", "jfl", Jfl + QStringList{"--portee", "4.5", "--imposer", "B@xFF"}, 2, "--imposer contient des caractères illisibles"},

        // ---- Output paths ----
        {"PDF dans un dossier absent", "jfl", Jfl + QStringList{"--portee", "4.5", "--pdf", "@absent"}, 2, "n'existe pas"},
        {"PDF sur un dossier", "Predalle", QStringList{"--calcul", "--portee", "6", "--g", "150", "--q", "250", "--pdf", "@d"}, 2, "c'est un dossier"},
        {"PDF sur un tube", "jfl", Jfl + QStringList{"--portee", "4.5", "--pdf", "@tube"}, 2, "ne peut pas être écrit : ce n'est pas un fichier ordinaire"},
        {"PDF sur un fichier où rien ne s'écrit", "Dalle", QStringList{"--calcul", "--portee", "6", "--g", "150", "--q", "250", "--table", "sans", "--ouvrage", "fragile", "--pdf", "/proc/version"}, 2, "Le fichier PDF « /proc/version » ne peut pas être écrit"},

        // ---- Import lines ----
        {"import : plus grand nombre", "Outils", QStringList{"--importer", "@f", "HOURDIAT"}, 2, "ligne 1, champ « G1 » : la valeur « 1.7976931348623157e308 » doit être comprise entre 0 et 1000000000", montage(6, "1.7976931348623157e308"), "HOURDIAT"},
        {"import : 1e400", "Outils", QStringList{"--importer", "@f", "HOURDIAT"}, 2, "Ligne 1, champ « Mra » : la valeur « 1e400 » dépasse les limites d'un nombre", montage(10, "1e400"), "HOURDIAT"},
        {"import : nan", "Outils", QStringList{"--importer", "@f", "HOURDIAT"}, 2, "Ligne 1, champ « E » : la valeur « nan » n'est pas un nombre", montage(17, "nan"), "HOURDIAT"},
        {"import : longueur négative", "Outils", QStringList{"--importer", "@f", "HOURDIAT"}, 2, "champ « Ep_Table » : la valeur « -4 » doit être comprise entre 0 et", montage(2, "-4"), "HOURDIAT"},
        {"import : aucune poutrelle", "Outils", QStringList{"--importer", "@f", "HOURDIAT"}, 2, "champ « Nb_Poutrelle » : la valeur « 0 » dépasse les limites du champ (de 1 à 32767)", montage(4, "0"), "HOURDIAT"},
        {"import : remise au-delà de 100 %", "Outils", QStringList{"--importer", "@f", "PPOUTREL"}, 2, "champ « Remise » : la valeur « 150 » doit être comprise entre 0 et 100", "200;5,8;150;12;1;5;1;Essai\n", "PPOUTREL"},
        {"import : octet nul dans un texte", "Outils", QStringList{"--importer", "@f", "HOURDIAT"}, 2, "champ « Entrevous » : la valeur contient un caractère nul", montage(1, QByteArray("Béton", 6) + QByteArray(1, '\0') + "12"), "HOURDIAT"},
        {"import : octet sans signification", "Outils", QStringList{"--importer", "@f", "HOURDIAT"}, 2, "champ « Entrevous » : la valeur « B\xEF\xBF\xBDton12 » contient un caractère illisible", montage(1, "B\x81ton12"), "HOURDIAT"},
        {"import : texte plus long que sa colonne", "Outils", QStringList{"--importer", "@f", "HOURDIAT"}, 2, "champ « Entrevous » : la valeur « Béton12 très long » dépasse les 15 caractères du champ", montage(1, "Béton12 très long"), "HOURDIAT"},
        {"import : /dev/zero", "Outils", QStringList{"--importer", "/dev/zero", "HOURDIAT"}, 2, "Le fichier « /dev/zero » dépasse 64 Mo", {}, "HOURDIAT"},
        {"import : fichier de 2 Go", "Outils", QStringList{"--importer", "@gros", "HOURDIAT"}, 2, "dépasse 64 Mo", {}, "HOURDIAT"},
        {"import : fichier illisible", "Outils", QStringList{"--importer", "/proc/self/mem", "HOURDIAT"}, 2, "ne peut pas être lu", {}, "HOURDIAT"},

        // ---- Quote documents ----
        {"Chiffrage : chantier plus long que sa colonne", "Chiffrage", QStringList{"--calcul", "@f", "--enregistrer"}, 2, "255", devis(R"("surface": 24.5)", QByteArray(300, 'x')), "Devis"},

        // ---- Takeover and copy of a catalogue ----
        {"copie vers un alias absent", "Outils", QStringList{"--copier-catalogue", "DataOutils", "Inexistant"}, 2, "Inexistant", {}, "PPOUTREL"},
        {"reprise d'une table refusée", "Outils", QStringList{"--reprendre", "@pdx", "--remplacer"}, 2, "HOURDIAT.DB » est refusé : le fichier est trop court pour une table Paradox", "x\n", "HOURDIAT"},
        {"reprise d'un dossier absent", "Outils", QStringList{"--reprendre", "@absent"}, 2, "absent", {}, "HOURDIAT"},

        // ---- Quote documents beyond the rules, the server, the alias utilities ----
        {"Chiffrage : surface 1e400", "Chiffrage", QStringList{"--calcul", "@f", "--enregistrer"}, 2, "« travees[0].surface » : la valeur n'est pas un nombre fini", devis(R"("surface": 1e400)"), "Devis"},
        {"Chiffrage : surface démesurée", "Chiffrage", QStringList{"--calcul", "@f", "--enregistrer"}, 2, "« travees[0].surface » : 1,79769e+308 est refusé", devis(R"("surface": 1.7976931348623157e308)"), "Devis"},
        {"Chiffrage : clé donnée deux fois", "Chiffrage", QStringList{"--calcul", "@f", "--enregistrer"}, 2, "le champ « surface » est donné deux fois dans travees[0]", devis(R"("surface": 24.5, "surface": 2450)"), "Devis"},
        {"Chiffrage : document coupé", "Chiffrage", QStringList{"--calcul", "@f", "--enregistrer"}, 2, "ligne 1, colonne", QByteArray(R"({"chantier": "A", "travees": [{"surface": 24.5)"), "Devis"},
        {"Chiffrage : un dossier pour document", "Chiffrage", QStringList{"--calcul", "@d"}, 2, "ne peut pas être lu : c'est un dossier, pas un fichier", {}, "Devis"},
        {"Chiffrage : nom de fichier hors UTF-8", "Chiffrage", QStringList{"--calcul", "/tmp/devis-@xFF.json"}, 2, "ne peut pas être lu : son nom contient des caractères illisibles", {}, "Devis"},
        {"Chiffrage : /dev/zero", "Chiffrage", QStringList{"--calcul", "/dev/zero"}, 2, "« /dev/zero » dépasse la taille admise", {}, "Devis"},
        {"Chiffrage : fichier de 2 Go", "Chiffrage", QStringList{"--calcul", "@gros"}, 2, "dépasse la taille admise", {}, "Devis"},
        // A server that takes the connection and never answers (@port: a socket
        // of the test's own that listens and reads nothing).
        {"serveur qui ne répond pas", "Dalle", QStringList{"--calcul", "--portee", "6", "--g", "150", "--q", "250", "--table", "sans", "--ouvrage", "fragile"}, 3, "ne répond pas", {}, nullptr, "[ALIAS DataOutils]\nDEFAULT DRIVER=POSTGRESQL\nSERVER NAME=127.0.0.1\nPORT=@port\nDATABASE NAME=tavo\nUSER NAME=tavo\nCONNECT TIMEOUT=2\n"},
        {"ImportBde : un tube pour fichier INI", "ImportBde", QStringList{"INI=@tube"}, 2, "ce n'est pas un fichier ordinaire"},
        // A command line that succeeds writes nothing on standard error.
        {"dossier d'exécution qui n'en est pas un", "jfl", Jfl + QStringList{"--portee", "4.5", "--pdf", "@f"}, 0, "", {}, nullptr, {}, "XDG_RUNTIME_DIR=/etc/passwd"},
        {"ImportBde : dossier d'un alias hors UTF-8", "ImportBde", QStringList{"INI=@f"}, 2, "est illisible à la ligne 2 (« Archives=/srv/donn?es »)", "[ALIAS]\nArchives=/srv/donn\xE9""es\n"},
        {"ImportBde : fichier de 2 Go", "ImportBde", QStringList{"INI=@gros"}, 2, "dépasse la taille admise"},
    };
    // clang-format on
}

// The arguments as the shell hands them to the program (bytes that are no
// UTF-8 cannot go through QProcess's text arguments).
QString enShell(const QString &programme, const QStringList &arguments)
{
    auto quote = [](QString a) {
        return QLatin1Char('\'') + a.replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
    };
    QString commande = QStringLiteral("exec ") + quote(programme);
    for (const QString &a : arguments)
        commande
            += QLatin1Char(' ') + quote(a).replace(QStringLiteral("@xFF"), QStringLiteral("'\"$(printf '\\377')\"'"));
    return commande;
}

} // namespace

class TestEntreesHostiles : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    QString m_gros;
    QString m_tube;
    int m_muet = -1;
    int m_portMuet = 0;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dossier.isValid());
        tavo::test::ViderConfiguration();
        // The catalogue the programs open (the demonstration one, or the
        // test server's database), counted before and after each row.
        QVERIFY(tavo::Catalogue::ConnecterCatalogue());
        m_gros = m_dossier.filePath(QStringLiteral("gros.csv"));
        QFile gros(m_gros);
        QVERIFY(gros.open(QIODevice::WriteOnly));
        QVERIFY(gros.resize(qint64(2) << 30));
        m_tube = m_dossier.filePath(QStringLiteral("tube"));
        QVERIFY(mkfifo(QFile::encodeName(m_tube).constData(), 0600) == 0);
        // A socket that listens and never reads: the connection is taken by
        // the system, and nothing ever answers the client.
        m_muet = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in adresse{};
        adresse.sin_family = AF_INET;
        adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t taille = sizeof adresse;
        QVERIFY(m_muet >= 0 && bind(m_muet, reinterpret_cast<sockaddr *>(&adresse), taille) == 0
                && listen(m_muet, 16) == 0
                && getsockname(m_muet, reinterpret_cast<sockaddr *>(&adresse), &taille) == 0);
        m_portMuet = ntohs(adresse.sin_port);
    }

    void cleanupTestCase()
    {
        if (m_muet >= 0)
            ::close(m_muet);
    }

    void entree_data()
    {
        QTest::addColumn<int>("ligne");
        const QList<Cas> liste = cas();
        for (int i = 0; i < liste.size(); ++i)
            QTest::newRow(liste.at(i).nom) << i;
    }

    void entree()
    {
        QFETCH(int, ligne);
        const Cas c = cas().at(ligne);
        const QString programme = tavo::test::DossierProgrammes() + QLatin1Char('/') + QLatin1String(c.programme);
        if (!QFile::exists(programme))
            QSKIP("programme non construit");

        const QString f = m_dossier.filePath(QStringLiteral("ligne%1.csv").arg(ligne));
        if (!c.fichier.isEmpty()) {
            QFile s(f);
            QVERIFY(s.open(QIODevice::WriteOnly));
            s.write(c.fichier);
        }
        QStringList arguments = c.arguments;
        arguments.replaceInStrings(QStringLiteral("@f"), f);
        arguments.replaceInStrings(QStringLiteral("@gros"), m_gros);
        arguments.replaceInStrings(QStringLiteral("@tube"), m_tube);
        if (arguments.contains(QStringLiteral("@pdx"))) {
            const QString pdx = m_dossier.filePath(QStringLiteral("installation%1").arg(ligne));
            QVERIFY(QDir().mkpath(pdx));
            QFile table(pdx + QStringLiteral("/HOURDIAT.DB"));
            QVERIFY(table.open(QIODevice::WriteOnly) && table.write(c.fichier) == c.fichier.size());
            arguments.replaceInStrings(QStringLiteral("@pdx"), pdx);
        }
        arguments.replaceInStrings(QStringLiteral("@absent"), m_dossier.filePath(QStringLiteral("absent/etude.pdf")));
        arguments.replaceInStrings(QRegularExpression(QStringLiteral("^@d$")), m_dossier.path());

        const int avant = c.table ? tavo::test::CompterLignes(QLatin1String(c.table)) : 0;

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM")); // the program chooses offscreen itself
        if (!c.moteur.isEmpty()) {
            const QString dossier = m_dossier.filePath(QStringLiteral("configuration%1").arg(ligne));
            QDir().mkpath(dossier);
            QFile ini(dossier + QStringLiteral("/moteur.ini"));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write(QByteArray(c.moteur).replace("@port", QByteArray::number(m_portMuet)));
            env.insert(QStringLiteral("TAVO_CONFIG_DIR"), dossier);
        }
        if (c.environnement) {
            const QString e = QString::fromUtf8(c.environnement);
            env.insert(e.section(QLatin1Char('='), 0, 0), e.section(QLatin1Char('='), 1));
        }
        p.setProcessEnvironment(env);
        // Memory a refusal needs: a program that reads a device or a 2 GB file
        // whole fails here instead of filling the machine.
        p.setChildProcessModifier([] {
            const rlimit limite{rlim_t(1536) << 20, rlim_t(1536) << 20};
            setrlimit(RLIMIT_AS, &limite);
        });
        if (arguments.join(QString()).contains(QStringLiteral("@xFF")))
            p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), enShell(programme, arguments)});
        else
            p.start(programme, arguments);
        QVERIFY2(p.waitForFinished(120000), "le programme ne s'arrête pas");
        const QString sortie = QString::fromUtf8(p.readAllStandardOutput());
        const QString erreurs = QString::fromUtf8(p.readAllStandardError());
        const QString tout = sortie + erreurs;

        QVERIFY2(p.exitStatus() == QProcess::NormalExit, qPrintable(erreurs));
        QVERIFY2(p.exitCode() == c.code,
                 qPrintable(QStringLiteral("code %1 au lieu de %2\n%3").arg(p.exitCode()).arg(c.code).arg(tout)));
        QVERIFY2(erreurs.contains(QString::fromUtf8(c.texte), Qt::CaseInsensitive), qPrintable(tout));
        if (c.code == 0)
            QVERIFY2(erreurs.isEmpty(), qPrintable(erreurs));
        // The message is French; a driver's or the system's own text may only
        // follow it, after "Détail :".
        QString francais = tout;
        francais.remove(QRegularExpression(QStringLiteral("Détail : [^\\n]*")));
        for (const QString &marque : MarquesAnglaises)
            QVERIFY2(!francais.contains(marque, Qt::CaseInsensitive), qPrintable(marque + QStringLiteral(" : ") + tout));
        // A Qt class's own warning ("QStandardPaths: …", "QPainter::begin: …").
        static const QRegularExpression classeQt(QStringLiteral("\\bQ[A-Z][A-Za-z]+(::|: )"));
        QVERIFY2(!francais.contains(classeQt), qPrintable(tout));
        if (c.table)
            QCOMPARE(tavo::test::CompterLignes(QLatin1String(c.table)), avant);
    }
};

QTEST_GUILESS_MAIN(TestEntreesHostiles)
#include "tst_entrees.moc"
