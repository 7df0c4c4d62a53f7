// Number masks, shortest texts and roundings, in the locale the test runs in
// (registered twice: French decimal comma and C decimal point).
#include "Decimales.h"
#include "Formatage.h"
#include "UAutresFonctions.h"

#include <QLocale>
#include <QtTest>

#include <clocale>
#include <cmath>

using namespace tavo;

// Each data-driven slot pairs with a _data function whose rows QtTest runs one by one. Expected
// texts are written with a decimal point and go through loc() before comparison, so the same rows
// hold whether the run uses the French comma or the C point as separator.
class TestFormatage : public QObject {
    Q_OBJECT

    // Expected texts are written with "." and adapted to the locale separator.
    static QString loc(QString s) { return s.replace('.', SeparateurDecimal()); }

private slots:
    // initTestCase runs once before every other slot, so all later checks see the C library locale
    // a real program would have, not the default "C" one.
    void initTestCase()
    {
        // A Qt program sets the C library locale from the environment: the
        // masks must not depend on it (printf would write "," in French).
        std::setlocale(LC_ALL, "");
    }

    void separateurDuLocale()
    {
        // The expected separator comes from LC_ALL, not from SeparateurDecimal's own source, so
        // the check is independent; e.g. LC_ALL=fr_FR.UTF-8 expects ','.
        const bool fr = qEnvironmentVariable("LC_ALL").startsWith(QStringLiteral("fr"));
        QCOMPARE(SeparateurDecimal(), fr ? QChar(',') : QChar('.'));
    }

    void masques_data()
    {
        QTest::addColumn<QString>("masque");
        QTest::addColumn<double>("valeur");
        QTest::addColumn<QString>("attendu");
        // 227 under "# ##0" must give " 227" with one leading blank, while 1234 fills every place
        // as "1 234"; 0 still shows its forced '0' digit.
        QTest::newRow("blanc milliers 227") << "# ##0" << 227.0 << " 227";
        QTest::newRow("blanc milliers 1234") << "# ##0" << 1234.0 << "1 234";
        QTest::newRow("blanc milliers 0") << "# ##0" << 0.0 << " 0";
        // Unused '#' places print nothing, the '0' place forces the units digit, and ".00" pads to
        // two decimals: 0.8 gives "0.80". Literal leading blanks, as in "  #####0.00", are kept as
        // written.
        QTest::newRow("deux décimales") << "#####0.00" << 0.8 << "0.80";
        QTest::newRow("grand masque") << "### ### ### ##0.00" << 525.0 << "   525.00";
        QTest::newRow("grand masque millions") << "### ### ### ##0.00" << 1234567.891 << " 1 234 567.89";
        QTest::newRow("blancs en tête") << "  #####0.00" << 4.5 << "  4.50";
        // A value wider than the mask is not cut: 12345.678 under "##0.00" keeps all five integer
        // digits.
        QTest::newRow("chiffres en trop") << "##0.00" << 12345.678 << "12345.68";
        QTest::newRow("entier") << "###0" << 7.5 << "8";
        // 0.125 is exact in binary and its tie rounds up to 0.13, while the double nearest 2.675
        // lies just below it and so gives 2.67.
        QTest::newRow("moitié loin de zéro") << "0.00" << 0.125 << "0.13";
        QTest::newRow("binaire sous la moitié") << "0.00" << 2.675 << "2.67";
        // The carry from 9.999 widens the integer part to "10.00"; -0.001 rounds to zero and must
        // not keep its minus sign.
        QTest::newRow("retenue") << "0.00" << 9.999 << "10.00";
        QTest::newRow("une décimale") << " ### ##0.0" << 1500.25 << " 1 500.3";
        QTest::newRow("sans décimale") << "  ### ##0" << 12.0 << "   12";
        QTest::newRow("milliers sans décimale") << "## ##0" << 45000.0 << "45 000";
        QTest::newRow("six chiffres") << "  #####0" << 3.0 << "  3";
        QTest::newRow("négatif") << "#####0.00" << -3.456 << "-3.46";
        QTest::newRow("zéro négatif arrondi") << "0.00" << -0.001 << "0.00";
        // Text after the last digit place, here " m²", is copied unchanged.
        QTest::newRow("unité après") << "0.00 m²" << 4.5 << "4.50 m²";
    }
    void masques()
    {
        QFETCH(QString, masque);
        QFETCH(double, valeur);
        QFETCH(QString, attendu);
        QCOMPARE(FormatFloat(masque, valeur), loc(attendu));
    }

    void texteCourt_data()
    {
        QTest::addColumn<double>("valeur");
        QTest::addColumn<QString>("attendu");
        // Values carrying binary noise from arithmetic, such as 0.1 + 0.2 or 0.635 * 100, must
        // print as their short decimal; 1e17 is written out in full, not in exponent form.
        QTest::newRow("63.5") << 63.5 << "63.5";
        QTest::newRow("70") << 70.0 << "70";
        QTest::newRow("espacement") << 0.635 * 100 << "63.5";
        QTest::newRow("0.1+0.2") << 0.1 + 0.2 << "0.3";
        QTest::newRow("4.1") << 4.1 << "4.1";
        QTest::newRow("zéro") << 0.0 << "0";
        QTest::newRow("grand") << 1e17 << "100000000000000000";
    }
    void texteCourt()
    {
        QFETCH(double, valeur);
        QFETCH(QString, attendu);
        QCOMPARE(TexteCourt(valeur), loc(attendu));
        // With '.' passed explicitly the locale is ignored, so this compares with the unadapted
        // text.
        QCOMPARE(TexteCourt(valeur, '.'), attendu);
    }

    // The fixed decimals of the engines take a short way for usual values: it
    // must give the digits of the exact decimal value, ties and carries included.
    void decimalesFixes()
    {
        // The double nearest 0.005 lies just above it and rounds up to 0,01, the one nearest 1.005
        // lies just below and gives 1,00; the exact tie 12.5 goes away from zero to 13. NaN yields
        // an empty string.
        QCOMPARE(QString::fromStdString(FormaterDecimales(-1.5, 2, ',')), QStringLiteral("-1,50"));
        QCOMPARE(QString::fromStdString(FormaterDecimales(0.005, 2, ',')), QStringLiteral("0,01"));
        QCOMPARE(QString::fromStdString(FormaterDecimales(1.005, 2, ',')), QStringLiteral("1,00"));
        QCOMPARE(QString::fromStdString(FormaterDecimales(12.5, 0, ',')), QStringLiteral("13"));
        QCOMPARE(QString::fromStdString(FormaterDecimales(1e20, 2, ',')), QStringLiteral("100000000000000000000,00"));
        QVERIFY(FormaterDecimales(std::nan(""), 2, ',').empty());
        // Brute-force check against detail::ChiffresExacts as reference: each i from -30000 to
        // 30000 adds six values, and std::nextafter gives the doubles just either side of each
        // multiple of 0.005, right beside the ties.
        QList<double> valeurs;
        for (int i = -30000; i <= 30000; ++i) {
            valeurs << i / 1000.0 << i * 0.005 << i * 0.0005 << i * 33.333 + 0.005;
            valeurs << std::nextafter(i * 0.005, 1e9) << std::nextafter(i * 0.005, -1e9);
        }
        // Hand-picked values where rounding carries through several digits or sits on a tie.
        valeurs << 999999.995 << 1e6 - 0.005 << 99999999.5 << 123456.785 << 2.675 << 1.875;
        for (const double v : valeurs) {
            for (int decimales = 0; decimales <= 3; ++decimales) {
                std::string entiers, fraction;
                detail::ChiffresExacts(v, decimales, entiers, fraction);
                // Reference text: empty integer digits stand for "0", and the minus is added only
                // if a nonzero digit is shown, so -0.001 at 2 decimals expects "0,00".
                std::string exact = entiers.empty() ? "0" : entiers;
                if (decimales > 0)
                    exact += ',' + fraction;
                if (v < 0 && exact.find_first_of("123456789") != std::string::npos)
                    exact.insert(0, 1, '-');
                const std::string court = FormaterDecimales(v, decimales, ',');
                if (court != exact)
                    QFAIL(qPrintable(QStringLiteral("%1 avec %2 décimales : %3 au lieu de %4")
                                         .arg(v, 0, 'g', 17)
                                         .arg(decimales)
                                         .arg(QString::fromStdString(court), QString::fromStdString(exact))));
            }
        }
    }

    // Unlike the masks, these rows expect ties rounded to even: 0.125 gives 0.12, 1.875 gives
    // 1.88, 2.5 gives 2 and 3.5 gives 4.
    void arrondis_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("attendu");
        QTest::newRow("pair en bas") << 2 << 0.125 << 0.12;
        QTest::newRow("pair en haut") << 2 << 1.875 << 1.88;
        QTest::newRow("ordinaire") << 2 << 2.344 << 2.34;
        QTest::newRow("entier pair") << 0 << 2.5 << 2.0;
        QTest::newRow("entier impair") << 0 << 3.5 << 4.0;
    }
    void arrondis()
    {
        QFETCH(int, n);
        QFETCH(double, x);
        QFETCH(double, attendu);
        // Both functions take the same pair in opposite argument order and must agree on every
        // row.
        QCOMPARE(ArrondiDecimales(n, x), attendu);
        QCOMPARE(Arrondir(x, n), attendu);
    }

    void lecture_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("valeur");
        // Either separator is accepted, as are surrounding blanks and a missing leading zero; a
        // sign, an empty text, a lone separator or two separators are refused.
        QTest::newRow("virgule") << "4,50" << true << 4.5;
        QTest::newRow("point") << "4.50" << true << 4.5;
        QTest::newRow("blancs") << " 12 " << true << 12.0;
        QTest::newRow("sans zéro") << ",5" << true << 0.5;
        QTest::newRow("vide") << "" << false << 0.0;
        QTest::newRow("lettres") << "abc" << false << 0.0;
        QTest::newRow("deux séparateurs") << "1.2.3" << false << 0.0;
        QTest::newRow("signe") << "-3" << false << 0.0;
        QTest::newRow("séparateur seul") << "," << false << 0.0;
    }
    void lecture()
    {
        QFETCH(QString, texte);
        QFETCH(bool, ok);
        QFETCH(double, valeur);
        // v starts at -1 and is checked only on success, so what a failed read leaves in it is not
        // fixed.
        double v = -1;
        QCOMPARE(LireNombre(texte, v), ok);
        if (ok)
            QCOMPARE(v, valeur);
    }

    void version() { QCOMPARE(TexteVersion(QStringLiteral(" Version ")), loc(QStringLiteral(" Version 4.00"))); }

    void filtreNumerique()
    {
        // Allowed: digits, both separators, backspace and carriage return; refused: letters,
        // minus, space, exponent letters, plus and slash.
        for (QChar c : QStringLiteral("0123456789,.\b\r"))
            QVERIFY2(ToucheNumeriqueAutorisee(c), qPrintable(QString(c)));
        for (QChar c : QStringLiteral("a- eE+/"))
            QVERIFY2(!ToucheNumeriqueAutorisee(c), qPrintable(QString(c)));
    }
};

// Runs on a QCoreApplication, without widgets.
QTEST_GUILESS_MAIN(TestFormatage)
#include "tst_formatage.moc"
