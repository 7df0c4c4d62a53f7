// Chiffrage run from the command line, as a separate program over the test's
// own catalogue: the worked quote and its variants, storing and reading back,
// refused documents, a catalogue error, several programs creating quotes at
// once, and a program killed in the middle of its save.

#include "BaseDevis.h"
#include "EtudeDevis.h"
#include "Fixture.h"

#include "Catalogue.h"
#include "Messages.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavo;
using namespace tavo::chiffrage;
using essai::DocumentType;
using essai::EnJson;
using essai::Lire;

namespace {

struct Sortie {
    int code = -1;
    QJsonObject json;
    QString erreur;
    QString texte;
};

QString programme()
{
    return test::DossierProgrammes() + QStringLiteral("/Chiffrage");
}

Sortie lancer(const QStringList &arguments, const QByteArray &entree = {})
{
    QProcess p;
    p.start(programme(), arguments);
    if (!entree.isNull()) {
        p.write(entree);
        p.closeWriteChannel();
    }
    Sortie s;
    if (!p.waitForFinished(60000))
        return s;
    s.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    const QByteArray sortie = p.readAllStandardOutput();
    s.texte = QString::fromUtf8(sortie);
    s.json = QJsonDocument::fromJson(sortie).object();
    s.erreur = QString::fromUtf8(p.readAllStandardError());
    return s;
}

Sortie chiffrer(const QJsonObject &doc, const QStringList &options = {QStringLiteral("--json")})
{
    return lancer(QStringList{QStringLiteral("--calcul"), QStringLiteral("-")} + options, EnJson(doc));
}

// A value of the output by its path: "devis/TotalHT", "travees/0/PrixHT".
QJsonValue valeur(const QJsonObject &o, const QString &chemin)
{
    QJsonValue v = o;
    for (const QString &p : chemin.split(QLatin1Char('/'))) {
        bool indice = false;
        const int i = p.toInt(&indice);
        v = indice ? v.toArray().at(i) : v.toObject().value(p);
    }
    return v;
}

bool proche(double a, double b)
{
    return qAbs(a - b) <= 1e-9 * qMax(1.0, qAbs(b));
}

QJsonObject avec(QJsonObject doc, const QString &cle, const QJsonValue &v)
{
    doc.insert(cle, v);
    return doc;
}

QJsonObject traveeType()
{
    return DocumentType().value(QStringLiteral("travees")).toArray().at(0).toObject();
}

QJsonObject avecTravee(const QJsonObject &changements, const QStringList &retirer = {})
{
    QJsonObject t = traveeType();
    for (auto it = changements.begin(); it != changements.end(); ++it)
        t.insert(it.key(), it.value());
    for (const QString &c : retirer)
        t.remove(c);
    return avec(DocumentType(), QStringLiteral("travees"), QJsonArray{t});
}

int nombreDeDevis()
{
    return Lire(QStringLiteral("SELECT COUNT(*) FROM Devis")).toInt();
}

} // namespace

Q_DECLARE_METATYPE(QJsonObject)

class TestLigneCommandeDevis : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QString err;
        QVERIFY2(essai::PreparerCatalogue(&err), qPrintable(err));
    }

    void casType()
    {
        const Sortie s = chiffrer(DocumentType());
        QCOMPARE(s.code, 0);
        const QJsonObject d = s.json.value(QStringLiteral("devis")).toObject();
        QVERIFY(d.value(QStringLiteral("NumeroDevis")).isNull());
        QCOMPARE(d.value(QStringLiteral("Chantier")).toString(), QStringLiteral("MAISON DURAND"));
        QCOMPARE(d.value(QStringLiteral("Entreprise")).toString(), QStringLiteral("BÂTI OUEST"));
        QCOMPARE(d.value(QStringLiteral("TotalTransp")).toDouble(), 150.0);
        QCOMPARE(d.value(QStringLiteral("TotalHT")).toDouble(), 525.0);
        QCOMPARE(d.value(QStringLiteral("MontantTPF")).toDouble(), 1.88);
        QCOMPARE(d.value(QStringLiteral("MontantTVA")).toDouble(), 103.27);
        QVERIFY(proche(d.value(QStringLiteral("TotalTTC")).toDouble(), 630.15));
        QVERIFY(proche(d.value(QStringLiteral("TonnageReel")).toDouble(), 3.9285714285714284));
        QCOMPARE(d.value(QStringLiteral("Zone")).toString(), QStringLiteral("Zone 3"));
        const QJsonObject t = valeur(s.json, QStringLiteral("travees/0")).toObject();
        QCOMPARE(t.value(QStringLiteral("PrixUnitaire")).toDouble(), 18.75);
        QVERIFY(proche(t.value(QStringLiteral("PoidsM2")).toDouble(), 196.42857142857142));
        QCOMPARE(t.value(QStringLiteral("PrixHT")).toDouble(), 375.0);
        QVERIFY(proche(t.value(QStringLiteral("PoidsTravee")).toDouble(), 3928.5714285714284));
        QVERIFY(proche(t.value(QStringLiteral("PrixEntrevous")).toDouble(), 214.28571428571428));
        QCOMPARE(t.value(QStringLiteral("EntrevousBeton")).toInt(), 1);
        QCOMPARE(t.value(QStringLiteral("Jum")).toString(), QStringLiteral("S"));
        QCOMPARE(t.value(QStringLiteral("RemisePoutrelle")).toDouble(), 10.0); // the joist's own
        QCOMPARE(valeur(s.json, QStringLiteral("recapitulatif/planchers/QTE")).toDouble(), 20.0);
        QCOMPARE(valeur(s.json, QStringLiteral("recapitulatif/planchers/PRIXMOYEN")).toDouble(), 18.75);
        QVERIFY(valeur(s.json, QStringLiteral("recapitulatif/poutres/PRIXMOYEN")).isNull());
        QCOMPARE(s.json.value(QStringLiteral("messages")).toArray().size(), 0);
        // Priced only: nothing stored.
        QCOMPARE(nombreDeDevis(), 0);
    }

    void variantes_data()
    {
        QTest::addColumn<QJsonObject>("document");
        QTest::addColumn<QVariantMap>("attendu");
        QTest::newRow("polystyrène") << avecTravee({{"famille", "polystyrene"}, {"entrevous", "PS50"}})
                                     << QVariantMap{{"devis/MontantTPF", 0.80},
                                                    {"travees/0/EntrevousBeton", 0},
                                                    {"travees/0/FamilleEntrevous", 1}};
        QTest::newRow("jumelée 137") << avecTravee({{"poutrelle", "P137"}, {"jumelee", true}})
                                     << QVariantMap{{"travees/0/PrixUnitaire", 20.547945205479451},
                                                    {"travees/0/Jumelee", 1}};
        QTest::newRow("remises saisies") << avecTravee({{"remise_poutrelle", 0}, {"remise_entrevous", 50}})
                                         << QVariantMap{{"travees/0/PrixUnitaire", (5.0 + 0.6 * 5) * 100 / 56},
                                                        {"travees/0/RemiseEntrevous", 50}};
        QTest::newRow("à la tonne") << avec(DocumentType(), "transport",
                                            QJsonObject{{"mode", "tonne"}, {"prix_tonne", 12}})
                                    << QVariantMap{{"devis/TotalTransp", 47.142857142857146},
                                                   {"devis/MontantTPF", 1.88},
                                                   {"devis/TotalHT", 422.14},
                                                   {"devis/TranspForfait", 2}};
        QTest::newRow("sans transport") << avec(DocumentType(), "transport", QJsonObject{{"mode", "aucun"}})
                                        << QVariantMap{{"devis/TotalHT", 375.0}, {"devis/TotalTransp", 0.0}};
        QJsonObject poutres = avec(DocumentType(), "travees", QJsonArray());
        poutres.insert("transport", QJsonObject{{"mode", "aucun"}});
        poutres.insert("poutres", QJsonArray{QJsonObject{{"longueur", 5}, {"nombre", 2}, {"type", "PR30"}}});
        QTest::newRow("ligne de poutres") << poutres
                                          << QVariantMap{{"poutres/0/PrixHTPoutre", 285.0},
                                                         {"poutres/0/PuHTPoutre", 28.5},
                                                         {"poutres/0/PoidsPoutre", 500.0},
                                                         {"devis/TotalHT", 285.0},
                                                         {"recapitulatif/poutres/QTE", 10.0}};
        QJsonObject prelinteau = avec(poutres, "poutres", QJsonArray());
        prelinteau.insert("prelinteaux", QJsonArray{QJsonObject{{"longueur", 1}, {"nombre", 1}, {"type", "PL25"}}});
        QTest::newRow("redevance de 0,125")
            << prelinteau << QVariantMap{{"devis/TotalHT", 25.0}, {"devis/MontantTPF", 0.12}};
        const QJsonArray formes{QJsonObject{{"forme", "Rectangle"}, {"L1", 4}, {"L2", 5}},
                                QJsonObject{{"forme", "Cercle"}, {"L3", 2}},
                                QJsonObject{{"forme", "Demi-Cercle"}, {"L3", 2}},
                                QJsonObject{{"forme", "En L"}, {"L1", 2}, {"L2", 1}, {"L3", 5}, {"L4", 4}},
                                QJsonObject{{"forme", "Parallèlogramme"}, {"L1", 3}, {"L2", 2.333}}};
        QTest::newRow("formes") <<
            [&] {
                QJsonObject t = traveeType();
                t.remove("surface");
                t.insert("formes", formes);
                return avec(DocumentType(), "travees", QJsonArray{t});
            }()
                                << QVariantMap{{"formes/0/Surface", 20.91},
                                               {"formes/1/Surface", 3.46},
                                               {"formes/2/Surface", 1.73},
                                               {"formes/3/Surface", 11.91},
                                               {"formes/4/Surface", 7.5423},
                                               {"formes/4/NumForme", 5},
                                               {"travees/0/Surface", 20.91 + 3.46 + 1.73 + 11.91 + 7.5423}};
    }
    void variantes()
    {
        QFETCH(QJsonObject, document);
        QFETCH(QVariantMap, attendu);
        const Sortie s = chiffrer(document);
        QCOMPARE(s.code, 0);
        for (auto it = attendu.begin(); it != attendu.end(); ++it) {
            const double v = valeur(s.json, it.key()).toDouble();
            QVERIFY2(proche(v, it.value().toDouble()),
                     qPrintable(QStringLiteral("%1 = %2").arg(it.key()).arg(v, 0, 'g', 17)));
        }
    }

    void enregistrementPuisLecture()
    {
        QTemporaryDir dossier;
        const QString fichier = dossier.filePath(QStringLiteral("devis.json"));
        QFile f(fichier);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(EnJson(essai::DocumentLong(12)));
        f.close();
        const Sortie s
            = lancer({QStringLiteral("--calcul"), fichier, QStringLiteral("--enregistrer"), QStringLiteral("--json")});
        QCOMPARE(s.code, 0);
        const QString numero = valeur(s.json, QStringLiteral("devis/NumeroDevis")).toString();
        QCOMPARE(numero.size(), 8);
        QCOMPARE(valeur(s.json, QStringLiteral("travees/3/NumeroDevis")).toString(), numero);
        QCOMPARE(valeur(s.json, QStringLiteral("prelinteaux/3/NumeroLigne")).toInt(), 4);
        QCOMPARE(Lire(QStringLiteral("SELECT COUNT(*) FROM DPoutrel WHERE \"NumeroDevis\" = ?"), {numero}).toInt(), 4);
        const Sortie relu = lancer({QStringLiteral("--devis"), numero, QStringLiteral("--json")});
        QCOMPARE(relu.code, 0);
        QCOMPARE(relu.json, s.json);
        // Plain text: the totals as the window shows them.
        const Sortie texte = lancer({QStringLiteral("--devis"), numero});
        QCOMPARE(texte.code, 0);
        QVERIFY2(texte.texte.contains(QStringLiteral("Devis : ") + numero), qPrintable(texte.texte));
    }

    void documentsRefuses_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("message");
        QTest::newRow("pas du JSON") << QByteArray("{\"chantier\": ") << "n'est pas du JSON valide";
        QTest::newRow("poutrelle manquante")
            << EnJson(avecTravee({}, {"poutrelle"})) << "Travée 1, champ « poutrelle » : il manque.";
        QTest::newRow("surface en texte")
            << EnJson(avecTravee({{"surface", "20"}})) << "Travée 1, champ « surface » : un nombre est attendu.";
        QTest::newRow("famille inconnue") << EnJson(avecTravee({{"famille", "bois"}}))
                                          << "Travée 1, champ « famille » : « bois » n'est pas une famille";
        QTest::newRow("champ mal écrit") << EnJson(avecTravee({{"remise_poutrele", 3}}))
                                         << "Travée 1 : le champ « remise_poutrele » est inconnu.";
        QTest::newRow("nombre négatif") << EnJson(
            avec(DocumentType(), "poutres", QJsonArray{QJsonObject{{"longueur", 5}, {"nombre", -2}, {"type", "PR30"}}}))
                                        << "Poutre 1, champ « nombre » : un nombre positif ou nul est attendu.";
        QTest::newRow("forme inconnue") << EnJson(
            avecTravee({{"formes", QJsonArray{QJsonObject{{"forme", "Losange"}, {"L1", 2}}}}}, {"surface"}))
                                        << "Travée 1, forme 1, champ « forme » : « Losange » n'est pas une forme";
        QTest::newRow("forme en L refusée") << EnJson(avecTravee(
            {{"formes", QJsonArray{QJsonObject{{"forme", "En L"}, {"L1", 2}, {"L2", 1}, {"L3", 2}, {"L4", 6}}}}},
            {"surface"})) << "Travée 1, forme 1 : L3 doit être plus grand que L1";
        QTest::newRow("poutre inconnue") << EnJson(
            avec(DocumentType(), "poutres", QJsonArray{QJsonObject{{"longueur", 5}, {"nombre", 2}, {"type", "PR99"}}}))
                                         << "Poutre 1, champ « type » : « PR99 » n'est pas dans la base de prix.";
        QTest::newRow("zone inconnue") << EnJson(avec(
            DocumentType(), "transport", QJsonObject{{"mode", "forfait"}, {"forfait", "F150"}, {"zone", "Zone 9"}}))
                                       << "Transport, champ « zone » : « Zone 9 » n'est pas une zone";
        QTest::newRow("poutrelle hors base")
            << EnJson(avecTravee({{"poutrelle", "P999"}}))
            << "Travée 1 : Paramètres manquants, la poutrelle ou l'entrevous est manquant. ";
    }
    void documentsRefuses()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, message);
        const Sortie s = lancer({QStringLiteral("--calcul"), QStringLiteral("-"), QStringLiteral("--enregistrer"),
                                 QStringLiteral("--json")},
                                document);
        QCOMPARE(s.code, 2);
        QVERIFY2(s.erreur.contains(message), qPrintable(s.erreur));
        QVERIFY(s.json.value(QStringLiteral("devis")).isNull());
        QVERIFY(!s.json.value(QStringLiteral("messages")).toArray().isEmpty());
        QCOMPARE(nombreDeDevis(), 0);
        QCOMPARE(Lire(QStringLiteral("SELECT COUNT(*) FROM TmpForme")).toInt(), 0);
    }

    void optionsEtErreurs()
    {
        const Sortie aide = lancer({QStringLiteral("--help")});
        QCOMPARE(aide.code, 0);
        QVERIFY(aide.texte.contains(QStringLiteral("--enregistrer")));
        QCOMPARE(lancer({QStringLiteral("--devis"), QStringLiteral("99999999"), QStringLiteral("--json")}).code, 2);
        QCOMPARE(lancer({QStringLiteral("--calcul")}).code, 2);
        QCOMPARE(lancer({QStringLiteral("--calcul"), QStringLiteral("-"), QStringLiteral("--vite")}, "{}").code, 2);
        // Without arguments the program opens its window; with an unknown one it
        // stops with a message and never opens it.
        QCOMPARE(lancer({QStringLiteral("--vite")}).code, 2);
        // A catalogue error while saving: exit 3, nothing stored.
        QVERIFY(essai::Executer(QStringLiteral("DROP TABLE DPoutrel")));
        const Sortie base = chiffrer(DocumentType(), {QStringLiteral("--enregistrer"), QStringLiteral("--json")});
        QCOMPARE(base.code, 3);
        QVERIFY2(base.erreur.contains(QStringLiteral("DPoutrel"), Qt::CaseInsensitive), qPrintable(base.erreur));
        QCOMPARE(nombreDeDevis(), 0);
    }

    void numerosDistinctsEntreProgrammes()
    {
        const QByteArray doc = EnJson(essai::DocumentLong(60));
        QList<QProcess *> programmes;
        for (int i = 0; i < 6; ++i) {
            auto *p = new QProcess(this);
            p->start(programme(),
                     {QStringLiteral("--calcul"), QStringLiteral("-"), QStringLiteral("--enregistrer"),
                      QStringLiteral("--json")});
            p->write(doc);
            p->closeWriteChannel();
            programmes << p;
        }
        QSet<QString> numeros;
        for (QProcess *p : programmes) {
            QVERIFY(p->waitForFinished(60000));
            QCOMPARE(p->exitCode(), 0);
            const QJsonObject o = QJsonDocument::fromJson(p->readAllStandardOutput()).object();
            numeros.insert(valeur(o, QStringLiteral("devis/NumeroDevis")).toString());
            delete p;
        }
        QCOMPARE(numeros.size(), 6);
        QCOMPARE(nombreDeDevis(), 6);
        QCOMPARE(Lire(QStringLiteral("SELECT COUNT(DISTINCT \"NumeroDevis\") FROM DPoutrel")).toInt(), 6);
    }

    void arretBrutalPendantUnEnregistrement()
    {
        QVERIFY(chiffrer(essai::DocumentLong(30), {QStringLiteral("--enregistrer")}).code == 0);
        // A long quote, killed while it is being stored.
        QProcess p;
        p.start(programme(), {QStringLiteral("--calcul"), QStringLiteral("-"), QStringLiteral("--enregistrer")});
        p.write(EnJson(essai::DocumentLong(3000)));
        p.closeWriteChannel();
        QTest::qWait(250);
        p.kill();
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitStatus(), QProcess::CrashExit); // killed before the end of its save
        // Every stored quote is whole, and its header agrees with its lines.
        EnregistreurMessages rec;
        QList<EnteteDevis> liste;
        QString err;
        QVERIFY(ListeDevis(liste, &err));
        QCOMPARE(liste.size(), 1);
        for (const EnteteDevis &h : liste) {
            EtudeDevis e;
            QVERIFY(e.ouvrir());
            QVERIFY(e.allerAuDevis(h.NumeroDevis));
            const EnteteDevis stocke = e.entete();
            const int lignes
                = int(e.travees().size() + e.lignes(Lineaire::Poutre).size() + e.lignes(Lineaire::Prelinteau).size());
            QCOMPARE(lignes, 30);
            QVERIFY(e.CalculerTotaux());
            QCOMPARE(e.entete().TotalHT, stocke.TotalHT);
            QCOMPARE(e.entete().MontantTPF, stocke.MontantTPF);
            QCOMPARE(e.entete().TotalTTC, stocke.TotalTTC);
            QVERIFY(proche(e.entete().TonnageReel, stocke.TonnageReel));
        }
        QVERIFY(rec.textes().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLigneCommandeDevis)
#include "tst_lignecommandedevis.moc"
