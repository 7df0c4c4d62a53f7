// Several workstations on one catalogue, each a program of its own with its
// own configuration folder: saves of the same parameter row at once, a server
// that stops in the middle of a session, and a price changed on one
// workstation seen by the other at its next quote. Runs on the embedded
// catalogue and, as outils_postes_test_pg, on the server of ./test.sh.
#include "Catalogue.h"
#include "DossierConfig.h"
#include "MoteurConfig.h"
#include "TestSupport.h"
#include "UConst.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

QString programmeEssai()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/poste_essai");
}

// A workstation's program, kept running across orders.
class Poste {
public:
    explicit Poste(const QString &dossierConfig)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAVO_CONFIG_DIR"), dossierConfig);
        m_p.setProcessEnvironment(env);
        m_p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_p.start(programmeEssai(), QStringList{});
        if (!m_p.waitForStarted())
            qFatal("poste_essai ne démarre pas");
    }
    ~Poste()
    {
        if (m_p.state() != QProcess::NotRunning) {
            m_p.write("quitter\n");
            if (!m_p.waitForFinished(10000))
                m_p.kill();
        }
    }
    void envoyer(const QString &ordre) { m_p.write((ordre + '\n').toUtf8()); }
    // The next answer line; empty when the program gives none in time.
    QString reponse(int attenteMs = 60000)
    {
        QElapsedTimer t;
        t.start();
        while (!m_p.canReadLine()) {
            if (t.elapsed() > attenteMs || m_p.state() == QProcess::NotRunning)
                return QString();
            m_p.waitForReadyRead(200);
        }
        return QString::fromUtf8(m_p.readLine()).trimmed();
    }
    QString demander(const QString &ordre)
    {
        envoyer(ordre);
        return reponse();
    }
    bool enMarche() const { return m_p.state() == QProcess::Running; }

private:
    QProcess m_p;
};

// Prix and Remise of a joist, as the test reads them through the catalogue.
QPair<double, double> prixRemise(const QString &type)
{
    QSqlRecord r;
    QString err;
    if (!tavo::Catalogue::ConnecterCatalogue()
        || !tavo::LireLigneParametre(QStringLiteral("PPOUTREL"), QStringLiteral("Type"), type, r, &err))
        qFatal("%s", qPrintable(err + tavo::Catalogue::derniereErreur()));
    tavo::Catalogue::Deconnecter();
    return {tavo::NombreDe(r, QStringLiteral("Prix")), tavo::NombreDe(r, QStringLiteral("Remise"))};
}

struct Devis {
    int code = -1;
    QJsonObject json;
    QString erreurs;
};

// A quote priced and stored by Chiffrage from a workstation's folder.
Devis chiffrer(const QString &dossierConfig)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("TAVO_CONFIG_DIR"), dossierConfig);
    p.setProcessEnvironment(env);
    p.start(tavo::test::DossierProgrammes() + QStringLiteral("/Chiffrage"),
            {QStringLiteral("--calcul"), QStringLiteral(TAVO_SOURCES "/chiffrage/exemples/devis.json"),
             QStringLiteral("--enregistrer"), QStringLiteral("--json")});
    if (!p.waitForFinished(120000))
        qFatal("Chiffrage ne répond pas");
    return {p.exitCode(), QJsonDocument::fromJson(p.readAllStandardOutput()).object(),
            QString::fromUtf8(p.readAllStandardError())};
}

// Every number of the quote's JSON whose key names a price, in document order.
void prixDe(const QJsonValue &v, const QString &cle, QStringList &res)
{
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            prixDe(it.value(), it.key(), res);
    } else if (v.isArray()) {
        for (const QJsonValue &e : v.toArray())
            prixDe(e, cle, res);
    } else if (v.isDouble() && cle.contains(QStringLiteral("prix"), Qt::CaseInsensitive)) {
        res << cle + '=' + QString::number(v.toDouble(), 'g', 17);
    }
}


} // namespace

class TestPostes : public QObject {
    Q_OBJECT

    QTemporaryDir m_postes;

    // A workstation's configuration folder, its moteur.ini naming the
    // catalogue the test's own names.
    QString poste(int n, const QString &moteur = QString())
    {
        const QString d = m_postes.filePath(QStringLiteral("poste%1").arg(n));
        QDir(d).removeRecursively();
        if (!QDir().mkpath(d) || !QFile::copy(moteur.isEmpty() ? tavo::FichierMoteur() : moteur, d + "/moteur.ini"))
            qFatal("dossier de poste non préparé");
        return d;
    }

private slots:
    void init()
    {
        tavo::test::ViderConfiguration();
        QVERIFY(tavo::Catalogue::ConnecterCatalogue());
        tavo::Catalogue::Deconnecter();
    }

    // Two workstations saving the same joist row again and again at the same
    // time: each save is whole (a price always with its own discount), every
    // save said done is done, and the row ends as one of them left it.
    void enregistrementsSimultanes()
    {
        const int n = 150;
        Poste a(poste(1)), b(poste(2));
        a.envoyer(QStringLiteral("serie PPOUTREL 114 %1 1000").arg(n));
        b.envoyer(QStringLiteral("serie PPOUTREL 114 %1 2000").arg(n));
        int dernierA = 0, dernierB = 0;
        for (auto [p, dernier] : {std::pair{&a, &dernierA}, std::pair{&b, &dernierB}}) {
            for (int i = 1; i <= n; ++i) {
                const QString r = p->reponse();
                QVERIFY2(r.startsWith(QStringLiteral("ok ")) || r.startsWith(QStringLiteral("erreur ")), qPrintable(r));
                if (r.startsWith(QStringLiteral("ok ")))
                    *dernier = r.mid(3).toInt();
                else // a save that did not happen says why
                    QVERIFY2(r.contains(QStringLiteral("occupé")), qPrintable(r));
            }
        }
        QVERIFY(dernierA > 0 && dernierB > 0);
        const auto fin = prixRemise(QStringLiteral("114"));
        const QPair<double, double> deA{1000.0 + dernierA, dernierA}, deB{2000.0 + dernierB, dernierB};
        QVERIFY2(fin == deA || fin == deB, qPrintable(QStringLiteral("%1 / %2").arg(fin.first).arg(fin.second)));
    }

    // A server that stops while a workstation saves: the save in progress is
    // refused with the French message, the program keeps running, the row
    // holds its old or its new values, and once the server is back the
    // program works again.
    void serveurArreteEnCours()
    {
        if (tavo::test::BaseServeurEssai().isEmpty())
            QSKIP("sur le serveur seulement (outils_postes_test_pg)");
        tavo::test::ServeurJetable serveur;
        if (serveur.port().isEmpty())
            QSKIP("aucun serveur PostgreSQL d'essai ne peut être démarré ici");
        tavo::MoteurConfig m;
        m.definirParametreAlias(tavo::AliasCatalogue, QStringLiteral("DEFAULT DRIVER"), QStringLiteral("POSTGRESQL"));
        m.definirParametreAlias(tavo::AliasCatalogue, QStringLiteral("SERVER NAME"), QStringLiteral("127.0.0.1"));
        m.definirParametreAlias(tavo::AliasCatalogue, QStringLiteral("PORT"), serveur.port());
        m.definirParametreAlias(tavo::AliasCatalogue, QStringLiteral("DATABASE NAME"), QStringLiteral("postgres"));
        m.definirParametreAlias(tavo::AliasCatalogue, QStringLiteral("USER NAME"),
                                qEnvironmentVariable("TAVO_TEST_PG_USER"));
        const QString moteur = m_postes.filePath(QStringLiteral("moteur-arret.ini"));
        QVERIFY(m.enregistrer(moteur));
        Poste p(poste(3, moteur));
        QVERIFY(p.demander(QStringLiteral("lire PPOUTREL 114 Prix")).startsWith(QStringLiteral("valeur ")));

        p.envoyer(QStringLiteral("serie PPOUTREL 114 1000000 5000"));
        int dernier = 0;
        for (int i = 1; i <= 20; ++i) {
            const QString r = p.reponse();
            QCOMPARE(r, QStringLiteral("ok %1").arg(i));
            dernier = i;
        }
        QVERIFY(serveur.arreter());
        QString refus;
        while (refus.isEmpty()) {
            const QString r = p.reponse();
            QVERIFY2(!r.isEmpty(), "le programme ne répond plus");
            if (r.startsWith(QStringLiteral("ok ")))
                dernier = r.mid(3).toInt();
            else
                refus = r;
        }
        const QString joignable = QStringLiteral("La base de données « postgres » (serveur 127.0.0.1, port %1) n'est "
                                                 "pas joignable")
                                      .arg(serveur.port());
        QVERIFY2(refus.startsWith(QStringLiteral("erreur %1 ").arg(dernier + 1)) && refus.contains(joignable),
                 qPrintable(refus));
        // Still running, and still saying why while the server is away.
        QVERIFY(p.enMarche());
        const QString pendant = p.demander(QStringLiteral("lire PPOUTREL 114 Prix"));
        QVERIFY2(pendant.startsWith(QStringLiteral("erreur ")) && pendant.contains(joignable), qPrintable(pendant));

        QVERIFY(serveur.demarrer());
        const QString prix = p.demander(QStringLiteral("lire PPOUTREL 114 Prix"));
        const QString remise = p.demander(QStringLiteral("lire PPOUTREL 114 Remise"));
        // The save cut short is there whole or not at all.
        const bool ancien = prix == QStringLiteral("valeur %1").arg(5000 + dernier)
            && remise == QStringLiteral("valeur %1").arg(dernier);
        const bool nouveau = prix == QStringLiteral("valeur %1").arg(5001 + dernier)
            && remise == QStringLiteral("valeur %1").arg(dernier + 1);
        QVERIFY2(ancien || nouveau, qPrintable(prix + " " + remise));
        QCOMPARE(p.demander(QStringLiteral("enregistrer PPOUTREL 114 Prix=12,5")), QStringLiteral("ok"));
        QCOMPARE(p.demander(QStringLiteral("lire PPOUTREL 114 Prix")), QStringLiteral("valeur 12.5"));
    }

    // Two workstations price quotes on one catalogue; each changes a joist's
    // price in the parameter editor, and the other's next quote uses it.
    void deuxPostesVoientLesPrix()
    {
        if (!QFileInfo::exists(tavo::test::DossierProgrammes() + QStringLiteral("/Chiffrage")))
            QSKIP("Chiffrage n'est pas construit");
        const QString un = poste(1), deux = poste(2);
        const Devis d1 = chiffrer(un), d2 = chiffrer(deux);
        QVERIFY2(d1.code == 0 && d2.code == 0, qPrintable(d1.erreurs + d2.erreurs));
        QStringList avant;
        prixDe(d1.json, QString(), avant);
        QVERIFY(!avant.isEmpty());
        // Two quotes stored, one number each.
        const auto numero = [](const Devis &d) {
            return d.json.value(QStringLiteral("devis")).toObject().value(QStringLiteral("NumeroDevis")).toString();
        };
        QVERIFY2(!numero(d1).isEmpty() && !numero(d2).isEmpty() && numero(d1) != numero(d2),
                 qPrintable(numero(d1) + ' ' + numero(d2)));

        for (const auto &[modifie, voit, type] :
             {std::tuple{deux, un, QStringLiteral("114")}, std::tuple{un, deux, QStringLiteral("137")}}) {
            QStringList prix;
            prixDe(chiffrer(voit).json, QString(), prix);
            {
                Poste editeur(modifie);
                QCOMPARE(editeur.demander(QStringLiteral("enregistrer PPOUTREL %1 Prix=97,25").arg(type)),
                         QStringLiteral("ok"));
            }
            const Devis suivant = chiffrer(voit);
            QVERIFY2(suivant.code == 0, qPrintable(suivant.erreurs));
            QStringList nouveaux;
            prixDe(suivant.json, QString(), nouveaux);
            QVERIFY2(nouveaux != prix, qPrintable(nouveaux.join(' ')));
        }
    }
};

QTEST_MAIN(TestPostes)
#include "tst_postes.moc"
