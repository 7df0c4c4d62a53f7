// An import running while calculations read the same table: every reader
// gets either the rows before the import or the rows after it, never an
// error nor a part of the file. Two programs at once, as on two workstations:
// Outils imports a long file into a build-up table again and again while jfl
// searches that table again and again.
#include "Catalogue.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QProcess *programme(const QString &nom, const QStringList &arguments, QObject *parent)
{
    auto *p = new QProcess(parent);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // the programs choose offscreen themselves
    p->setProcessEnvironment(env);
    p->setProgram(tavo::test::DossierProgrammes() + '/' + nom);
    p->setArguments(arguments);
    return p;
}

} // namespace

class TestImportLecteurs : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;

private slots:
    void init()
    {
        tavo::test::ViderConfiguration();
        QVERIFY2(tavo::Catalogue::ConnecterCatalogue(), qPrintable(tavo::Catalogue::derniereErreur()));
    }

    void lecteursPendantLImportation()
    {
        if (!QFileInfo::exists(tavo::test::DossierProgrammes() + QStringLiteral("/jfl")))
            QSKIP("jfl n'est pas construit à côté de cet essai");
        const QStringList recherche = {"--calcul", "--json", "--portee",  "4.50", "--g",       "150",
                                       "--q",      "250",    "--largeur", "50",   "--famille", "avec-table"};
        // What jfl finds in the table as it stands.
        auto numeroTrouve = [](QProcess &p, QString *erreur) {
            const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
            const QJsonValue s = o.value(QStringLiteral("solution"));
            if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !s.isObject()) {
                *erreur
                    = QStringLiteral("code %1 : %2").arg(p.exitCode()).arg(QString::fromUtf8(p.readAllStandardError()));
                return INT_MIN;
            }
            return s.toObject().value(QStringLiteral("Num_Ordre")).toInt();
        };
        QString err;
        QProcess *avant = programme(QStringLiteral("jfl"), recherche, this);
        avant->start();
        QVERIFY(avant->waitForFinished(60000));
        const int ancien = numeroTrouve(*avant, &err);
        QVERIFY2(ancien != INT_MIN, qPrintable(err));

        // The file: the row jfl finds, numbered -1 on the first line and -2 on
        // the last, with rows that come after every other between them. With
        // the whole file jfl finds -2; with only a part of it, -1.
        const QString table = tavo::Catalogue::tableVerifiee(QStringLiteral("HOURDIAT"));
        const QStringList champs = tavo::Catalogue::champs(table);
        QStringList noms;
        for (const QString &c : champs)
            noms << tavo::Catalogue::identifiant(c);
        QSqlQuery q
            = tavo::test::RequeteCatalogue(QStringLiteral("SELECT %1 FROM %2 WHERE Num_Ordre = ? ORDER BY rowid")
                                               .arg(noms.join(QLatin1Char(',')), tavo::Catalogue::identifiant(table)),
                                           {ancien});
        QVERIFY(q.next());
        auto ligne = [&](int numero) {
            QStringList valeurs{QString::number(numero)};
            for (int k = 1; k < champs.size(); ++k) {
                const QVariant v = q.value(k);
                valeurs << (v.typeId() == QMetaType::Double
                                ? QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest)
                                : v.toString());
            }
            return valeurs.join(QLatin1Char(';')).toUtf8() + '\n';
        };
        const int lignes = 6000; // more than a batch of the import (5000 lines)
        const QString fichier = m_dossier.filePath(QStringLiteral("montages.csv"));
        {
            QFile f(fichier);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ligne(-1));
            const QByteArray apres = ligne(32000);
            for (int i = 2; i < lignes; ++i)
                f.write(apres);
            f.write(ligne(-2));
        }
        q = QSqlQuery();

        // The writer imports, then the rows it added are taken away again, a
        // few times over; the reader searches without a pause meanwhile.
        const int importations = 2;
        int faites = 0;
        int lectures = 0;
        int pendantImport = 0;
        QStringList fautes;
        QEventLoop boucle;
        bool fini = false;
        bool importEnCours = false;
        QProcess *importeur
            = programme(QStringLiteral("Outils"),
                        {QStringLiteral("--importer"), fichier, QStringLiteral("HOURDIAT"), "--json"}, this);
        QProcess *lecteur = programme(QStringLiteral("jfl"), recherche, this);
        connect(importeur, &QProcess::finished, this, [&] {
            importEnCours = false;
            const QJsonObject o = QJsonDocument::fromJson(importeur->readAllStandardOutput()).object();
            if (importeur->exitCode() != 0 || o.value(QStringLiteral("lignesEnregistrees")).toInt() != lignes)
                fautes << QStringLiteral("importation : code %1, %2")
                              .arg(importeur->exitCode())
                              .arg(o.value(QStringLiteral("erreur")).toString());
            QString e;
            QSqlQuery retrait;
            if (!tavo::Catalogue::preparer(
                    retrait, QStringLiteral("DELETE FROM HOURDIAT WHERE Num_Ordre < 0 OR Num_Ordre = 32000"), &e)
                || !tavo::Catalogue::executer(retrait, &e))
                fautes << e;
            if (++faites < importations) {
                importEnCours = true;
                importeur->start();
            } else {
                fini = true;
            }
        });
        connect(lecteur, &QProcess::finished, this, [&] {
            QString e;
            const int n = numeroTrouve(*lecteur, &e);
            ++lectures;
            pendantImport += importEnCours;
            if (n != ancien && n != -2)
                fautes << (n == INT_MIN ? QStringLiteral("lecture %1 : %2").arg(lectures).arg(e)
                                        : QStringLiteral("lecture %1 : jfl a trouvé la ligne %2, ni celle d'avant "
                                                         "l'importation (%3) ni celle d'après (-2)")
                                              .arg(lectures)
                                              .arg(n)
                                              .arg(ancien));
            if (fini)
                boucle.quit();
            else
                lecteur->start();
        });
        QElapsedTimer chrono;
        chrono.start();
        importEnCours = true;
        importeur->start();
        lecteur->start();
        QTimer::singleShot(240000, &boucle, &QEventLoop::quit);
        boucle.exec();
        qInfo("%d importations de %d lignes, %d lectures (%d pendant une importation), %lld ms", faites, lignes,
              lectures, pendantImport, chrono.elapsed());
        QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(QLatin1Char('\n'))));
        QVERIFY(fini);
        QVERIFY(lectures >= importations);
    }
};

QTEST_GUILESS_MAIN(TestImportLecteurs)
#include "tst_importlecteurs.moc"
