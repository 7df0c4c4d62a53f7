// Texts of a printed page wrapped within their room: cut between words, a word
// wider than its room cut where it must, and printed inside the room the
// report made for them.
#include "PageEtat.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QtTest>

using namespace tavo;

namespace {

QString sansBlancs(QString t)
{
    static const QRegularExpression blancs(QStringLiteral("\\s+"));
    return t.remove(blancs);
}

} // namespace

class TestPageEtat : public QObject {
    Q_OBJECT

private slots:
    void couperTexte_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<double>("largeur");
        QTest::addColumn<QStringList>("attendu"); // empty: several lines, checked by their properties
        QTest::newRow("vide") << QString() << 30.0 << QStringList();
        QTest::newRow("tient sur une ligne")
            << QStringLiteral("Séjour") << 30.0 << QStringList{QStringLiteral("Séjour")};
        QTest::newRow("retour à la ligne gardé")
            << QStringLiteral("Prix unitaire\n(€/ml)") << 100.0
            << QStringList{QStringLiteral("Prix unitaire"), QStringLiteral("(€/ml)")};
        QTest::newRow("mots") << QStringLiteral("LOTISSEMENT DU HAUT DES VIGNES ET DES GRAND CHENES") << 25.0
                              << QStringList();
        QTest::newRow("un seul mot plus large que la colonne")
            << QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWX") << 20.0 << QStringList();
        QTest::newRow("mot long parmi des mots courts")
            << QStringLiteral("LE ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ DE") << 18.0 << QStringList();
    }

    void couperTexte()
    {
        QFETCH(QString, texte);
        QFETCH(double, largeur);
        QFETCH(QStringList, attendu);
        const QFont police = PoliceArial(8);
        const QStringList lignes = PageEtat::couperTexte(texte, police, largeur);
        if (!attendu.isEmpty() || texte.isEmpty()) {
            QCOMPARE(lignes, attendu);
            return;
        }
        QVERIFY(lignes.size() >= 2);
        // Nothing lost, nothing added, in order; each line within the room and
        // cut between words wherever a word fits.
        QCOMPARE(sansBlancs(lignes.join(QString())), sansBlancs(texte));
        for (const QString &l : lignes) {
            QVERIFY2(PageEtat::largeurTexte(l, police) <= largeur, qPrintable(l));
            QCOMPARE(l, l.trimmed());
        }
        for (const QString &mot : texte.split(QLatin1Char(' ')))
            if (PageEtat::largeurTexte(mot, police) <= largeur)
                QVERIFY2(lignes.join(QLatin1Char('\n')).contains(mot), qPrintable(mot));
    }

    // The lines are drawn where the block says: none past its right edge or
    // below its foot, the last one printed.
    void texteCoupeDansSonCadre()
    {
        PageEtat page;
        page.definirPage(QSizeF(60, 40), QMarginsF(0, 0, 0, 0));
        const QFont police = PoliceArial(8);
        const ElementEtat &e
            = page.texteCoupe(QStringLiteral("nom"), 5, 5, 22,
                              QStringLiteral("LOTISSEMENT DU HAUT DES VIGNES ET DES GRAND CHENES"), police);
        QCOMPARE(e.lignes.size(), PageEtat::couperTexte(e.texte, police, 22).size());
        QCOMPARE(e.rect.height(), e.lignes.size() * PageEtat::interligne(police));
        constexpr double Dpi = 300;
        QImage image(QSize(60 * Dpi / 25.4, 40 * Dpi / 25.4), QImage::Format_RGB32);
        image.setDotsPerMeterX(int(Dpi / 0.0254));
        image.setDotsPerMeterY(int(Dpi / 0.0254));
        image.fill(Qt::white);
        QPainter p(&image);
        page.dessiner(p);
        p.end();
        auto encre = [&image](double x0, double y0, double x1, double y1) {
            for (int x = int(x0 * Dpi / 25.4); x < std::min(image.width(), int(x1 * Dpi / 25.4)); ++x)
                for (int y = int(y0 * Dpi / 25.4); y < std::min(image.height(), int(y1 * Dpi / 25.4)); ++y)
                    if (image.pixelColor(x, y).lightness() < 160)
                        return true;
            return false;
        };
        const QRectF r = e.rect;
        QVERIFY(!encre(r.right() + 0.2, 0, 60, 40));
        QVERIFY(!encre(0, r.bottom() + 0.2, 60, 40));
        QVERIFY(encre(r.left(), r.bottom() - PageEtat::interligne(police), r.right(), r.bottom()));
    }
};

QTEST_MAIN(TestPageEtat)
#include "tst_pageetat.moc"
