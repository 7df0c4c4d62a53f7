// The printed copies of a quote as the customer and the dealer receive them,
// made by the program itself from the command line and read back from the PDF
// files: long names wrap within their room and run over nothing, every name is
// printed whole, the quote's number and date are on every page, and each value
// is headed or followed by its own unit.

#include "Fixture.h"

#include "TestSupport.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavo;

namespace {

struct Mot {
    int page = 0;
    QRectF boite; // points
    QString texte;
};

// Runs a reader of poppler-utils; empty when it is missing or fails.
QString lirePdf(const QStringList &arguments)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Every word of the file with its box, page by page.
QList<Mot> motsPdf(const QString &fichier)
{
    const QString xhtml = lirePdf({QStringLiteral("-bbox"), fichier, QStringLiteral("-")});
    static const QRegularExpression page(QStringLiteral("<page "));
    static const QRegularExpression mot(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                                                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Mot> mots;
    const QStringList pages = xhtml.split(page);
    for (int i = 1; i < pages.size(); ++i)
        for (auto it = mot.globalMatch(pages[i]); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QPointF a(m.captured(1).toDouble(), m.captured(2).toDouble());
            const QPointF b(m.captured(3).toDouble(), m.captured(4).toDouble());
            mots.append({i, QRectF(a, b), m.captured(5)});
        }
    return mots;
}

QString sansBlancs(QString t)
{
    static const QRegularExpression blancs(QStringLiteral("\\s+"));
    return t.remove(blancs);
}

// The texts in the order they are drawn, blanks and line ends removed: the
// lines a name wraps onto come one after the other.
QString texteSuivi(const QString &fichier)
{
    return sansBlancs(lirePdf({QStringLiteral("-raw"), fichier, QStringLiteral("-")}));
}

// Two words of a page printed over each other (a hair of contact allowed).
QStringList chevauchements(const QList<Mot> &mots)
{
    QStringList l;
    for (int i = 0; i < mots.size(); ++i)
        for (int j = i + 1; j < mots.size() && mots[j].page == mots[i].page; ++j) {
            const QRectF c = mots[i].boite.intersected(mots[j].boite);
            if (c.width() > 0.3 && c.height() > 0.3)
                l << QStringLiteral("page %1 : « %2 » et « %3 »").arg(mots[i].page).arg(mots[i].texte, mots[j].texte);
        }
    return l;
}

QString copie(bool negociant)
{
    return negociant ? QStringLiteral("negociant") : QStringLiteral("client");
}

struct Copie {
    int code = -1;
    QString numero;
    QString erreur;
};

// The quote priced and stored by the program, its copy written to `pdf`.
Copie imprimer(const QJsonObject &doc, const QString &pdf, bool negociant, bool enregistrer = true)
{
    QStringList args{QStringLiteral("--calcul"), QStringLiteral("-"), QStringLiteral("--json"), QStringLiteral("--pdf"),
                     pdf};
    if (enregistrer)
        args << QStringLiteral("--enregistrer");
    if (negociant)
        args << QStringLiteral("--negociant");
    QProcess p;
    p.start(test::DossierProgrammes() + QStringLiteral("/Chiffrage"), args);
    p.write(essai::EnJson(doc));
    p.closeWriteChannel();
    Copie c;
    if (!p.waitForFinished(120000))
        return c;
    c.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    c.numero = QJsonDocument::fromJson(p.readAllStandardOutput())
                   .object()
                   .value(QStringLiteral("devis"))
                   .toObject()
                   .value(QStringLiteral("NumeroDevis"))
                   .toString();
    c.erreur = QString::fromUtf8(p.readAllStandardError());
    return c;
}

// The worked quote whose site, place, contractor and spans all bear `nom`,
// with a beam and a lintel line.
QJsonObject documentNomme(const QString &nom, int travees)
{
    QJsonObject d = essai::DocumentType();
    const QJsonObject type = d.value(QStringLiteral("travees")).toArray().first().toObject();
    QJsonArray t;
    for (int i = 0; i < travees; ++i) {
        QJsonObject l = type;
        l.insert(QStringLiteral("nom"), nom);
        t.append(l);
    }
    d.insert(QStringLiteral("travees"), t);
    for (const char *champ : {"chantier", "lieu", "entreprise"})
        d.insert(QString::fromUtf8(champ), nom);
    d.insert(QStringLiteral("poutres"),
             QJsonArray{QJsonObject{{QStringLiteral("longueur"), 5},
                                    {QStringLiteral("nombre"), 2},
                                    {QStringLiteral("type"), QStringLiteral("PR30")},
                                    {QStringLiteral("remise"), 5}}});
    d.insert(QStringLiteral("prelinteaux"),
             QJsonArray{QJsonObject{{QStringLiteral("longueur"), 1.2},
                                    {QStringLiteral("nombre"), 4},
                                    {QStringLiteral("type"), QStringLiteral("PL25")}}});
    return d;
}

} // namespace

class TestCopiesDevis : public QObject {
    Q_OBJECT

    QTemporaryDir m_temporaire;
    // The files are kept in TAVO_CAPTURES when it names a folder, to be looked at.
    QString fichier(const QString &nom) const
    {
        const QString captures = qEnvironmentVariable("TAVO_CAPTURES");
        return (captures.isEmpty() ? m_temporaire.path() : captures) + QLatin1Char('/') + nom;
    }

private slots:
    void initTestCase()
    {
        QString err;
        QVERIFY2(essai::PreparerCatalogue(&err), qPrintable(err));
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) n'est pas installé : les pages ne peuvent pas être relues");
    }

    void nomsLongs_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<int>("travees");
        QTest::addColumn<QString>("societe");
        QTest::newRow("1 caractère") << QStringLiteral("A") << 1 << QStringLiteral("B");
        QTest::newRow("25 caractères") << QStringLiteral("RESIDENCE LES GRANDS PINS") << 3
                                       << QStringLiteral("Béton et Poutrelles Vordane");
        // Enough spans of three or four lines each to go on over a second page.
        QTest::newRow("50 caractères en mots, plusieurs pages")
            << QStringLiteral("LOTISSEMENT DU HAUT DES VIGNES ET DES GRAND CHENES") << 40
            << QStringLiteral("Société des Bétons Précontraints Vordane et Frères");
        QTest::newRow("50 caractères d'un seul mot")
            << QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWX") << 2
            << QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWX");
    }

    // Site, place, contractor, span and company names of every length: no two
    // words of either copy overlap and each name is there whole, its lines in
    // order.
    void nomsLongs()
    {
        QFETCH(QString, nom);
        QFETCH(int, travees);
        QFETCH(QString, societe);
        QVERIFY(essai::Executer(QStringLiteral("UPDATE PSOCIETE SET \"Raison Sociale\" = ?, Adresse1 = ?"),
                                {societe, societe}));
        for (const bool negociant : {false, true}) {
            const QString pdf = fichier(
                QStringLiteral("noms %1 %2.pdf").arg(QString::fromUtf8(QTest::currentDataTag()), copie(negociant)));
            const Copie c = imprimer(documentNomme(nom, travees), pdf, negociant);
            QVERIFY2(c.code == 0, qPrintable(c.erreur));
            const QList<Mot> mots = motsPdf(pdf);
            QVERIFY(!mots.isEmpty());
            const QStringList chevauches = chevauchements(mots);
            QVERIFY2(chevauches.isEmpty(), qPrintable(chevauches.join(QLatin1Char('\n'))));
            const QString texte = texteSuivi(pdf);
            // Site, place, contractor and each span.
            QVERIFY2(texte.count(sansBlancs(nom)) >= 3 + travees, qPrintable(texte));
            // The company in each page's header and footer.
            const int pages = mots.last().page;
            QVERIFY(pages >= (travees > 20 ? 2 : 1));
            QVERIFY(texte.count(sansBlancs(societe)) >= 2 * pages);
        }
    }

    // The quote's number and the date on every page of both copies; the
    // weights in daN and tonnes, the prices of the beams and lintels per
    // metre, those of the floors per square metre, never in francs.
    void numeroDateEtUnites()
    {
        const QString date = QLocale(QLocale::French).toString(QDate::currentDate(), QStringLiteral("dd/MM/yyyy"));
        for (const bool negociant : {false, true}) {
            const QString pdf = fichier(QStringLiteral("unites %1.pdf").arg(copie(negociant)));
            const Copie c = imprimer(documentNomme(QStringLiteral("MAISON DURAND"), 40), pdf, negociant);
            QVERIFY2(c.code == 0, qPrintable(c.erreur));
            QVERIFY(!c.numero.isEmpty());
            const QList<Mot> mots = motsPdf(pdf);
            QVERIFY(!mots.isEmpty() && mots.last().page >= 2);
            for (int page = 1; page <= mots.last().page; ++page) {
                QString t;
                for (const Mot &m : mots)
                    if (m.page == page)
                        t += m.texte;
                QVERIFY2(t.contains(QStringLiteral("Devisn°") + c.numero) && t.contains(QStringLiteral("du") + date),
                         qPrintable(QStringLiteral("page %1").arg(page)));
            }
            const QString texte = texteSuivi(pdf);
            for (const char *attendu : {"Surface(m²)", "Prix/m²(€/m²)", "Poids/m²(daN/m²)", "Prixtravée(€)",
                                        "Poidstravée(daN)", "Prixunitaire(€/ml)", "Poidsunitaire(daN/ml)",
                                        "Prixtotal(€)", "Poidstotal(daN)", "€/m²", "€/ml", "PrixtotalHT(€)"})
                QVERIFY2(texte.contains(QString::fromUtf8(attendu)), attendu);
            // The weight of the goods in tonnes.
            static const QRegularExpression nombre(QStringLiteral("^\\d+[.,]\\d\\d$"));
            bool tonnes = false;
            for (int i = 1; i < mots.size(); ++i)
                tonnes = tonnes || (mots[i].texte == QStringLiteral("t") && nombre.match(mots[i - 1].texte).hasMatch());
            QVERIFY(tonnes);
            for (const char *faux : {"(€/u)", "PoidsTotal(€)", "F/ml", "€/m2", "daN/m2"})
                QVERIFY2(!texte.contains(QString::fromUtf8(faux)), faux);
        }
    }

    // A document priced without being stored carries no number: the one it had
    // inside the cancelled save goes to the next quote stored.
    void documentNonEnregistre()
    {
        const QString pdf = fichier(QStringLiteral("non enregistre.pdf"));
        const Copie c = imprimer(documentNomme(QStringLiteral("MAISON DURAND"), 1), pdf, false, false);
        QVERIFY2(c.code == 0, qPrintable(c.erreur));
        QVERIFY(c.numero.isEmpty());
        const QString texte = texteSuivi(pdf);
        QVERIFY(texte.contains(QStringLiteral("Devisnonenregistré")));
        QVERIFY(!texte.contains(QStringLiteral("Devisn°")));
    }
};

QTEST_MAIN(TestCopiesDevis)
#include "tst_copiesdevis.moc"
