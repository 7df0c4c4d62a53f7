// Reading of the semicolon files: encodings, lines, values, cleaning and the
// conversion of a value for its field.
#include "LectureSource.h"

#include <QtTest>

using namespace tavo::outils;

// Data-driven tests: each *_data slot fills a table of rows, and the slot of the same name fetches
// the columns by name and checks one function of the reading layer against each row.
class TestLecture : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the raw file bytes, the encoding DecoderSource must detect (as an int, so the
    // enum fits a plain test column) and the lines it must give, without their line ends.
    void decodage_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<int>("codage");
        QTest::addColumn<QStringList>("lignes");

        // Line ends are removed but the quotes stay in the lines, because lines are split into
        // values later, by DecouperLigne.
        QTest::newRow("UTF-8 avec BOM, fins de ligne Windows")
            << QByteArray("\xEF\xBB\xBF"
                          "1;\"B\xC3\xA9ton 12\";4\r\n2;\"\xC5\x93il\";5\r\n")
            << int(Codage::Utf8AvecBom) << QStringList{u"1;\"Béton 12\";4"_qs, u"2;\"œil\";5"_qs};
        QTest::newRow("UTF-8 sans BOM") << QByteArray("1;B\xC3\xA9ton 12;4\n") << int(Codage::Utf8)
                                        << QStringList{u"1;Béton 12;4"_qs};
        // The last line has no line end and must still be kept as a line.
        QTest::newRow("Windows-1252, dernière ligne sans fin")
            << QByteArray("1;\"B\xE9ton 12\";4\r\n2;Entrevous \x9C\x80;5") << int(Codage::Windows1252)
            << QStringList{u"1;\"Béton 12\";4"_qs, u"2;Entrevous œ€;5"_qs};
        // Worked case: "a\r\n\r\nb\n\n" gives four lines (a, empty, b, empty), because the final
        // line end closes the last empty line instead of opening a fifth one.
        QTest::newRow("lignes vides gardées, la fin de fichier n'en ajoute pas")
            << QByteArray("a\r\n\r\nb\n\n") << int(Codage::Utf8) << QStringList{u"a"_qs, QString(), u"b"_qs, QString()};
        // Empty input is still a success: it gives no lines and is reported as UTF-8.
        QTest::newRow("fichier vide") << QByteArray() << int(Codage::Utf8) << QStringList();
    }

    // Decoding must succeed, and err is printed if it does not; the detected encoding is compared
    // as an int.
    void decodage()
    {
        QFETCH(QByteArray, octets);
        QFETCH(int, codage);
        QFETCH(QStringList, lignes);
        TexteSource s;
        QString err;
        QVERIFY2(DecoderSource(octets, u"f.csv"_qs, s, &err), qPrintable(err));
        QCOMPARE(int(s.codage), codage);
        QCOMPARE(s.lignes(), lignes);
    }

    // Each row is input that DecoderSource must refuse, together with the pieces of text its error
    // message must contain.
    void autreCodageRefuse_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QStringList>("attendus");

        // Builds UTF-16 little-endian text by putting a zero byte after each ASCII byte, following
        // the two-byte mark; the next row drops the mark to check that the text is still refused
        // without it.
        QByteArray utf16("\xFF\xFE");
        for (char c : QByteArray("1;B;4\r\n"))
            utf16 += c, utf16 += '\0';
        QTest::newRow("UTF-16 avec BOM") << utf16 << QStringList{u"UTF-16"_qs};
        QTest::newRow("UTF-16 sans BOM") << utf16.mid(2) << QStringList{u"UTF-16"_qs};
        QTest::newRow("classeur binaire")
            << QByteArray::fromHex("504b03041400060008000000210062ee9d68")
                   .append("[Content_Types].xml")
                   .append(QByteArray::fromHex("ad92cb4ec3301045f748fc43e42d4a6c68a31042"))
            << QStringList{u"n'est pas un fichier texte"_qs, u"ligne 1"_qs};
        QTest::newRow("deux codages mêlés") << QByteArray("1;B\xC3\xA9ton;4\n2;x;4\n3;B\xE9ton;4\n")
                                            << QStringList{u"mélange deux codages"_qs, u"ligne 1"_qs, u"ligne 3"_qs};
        QTest::newRow("BOM UTF-8 puis Windows-1252") << QByteArray("\xEF\xBB\xBF"
                                                                   "1;a;4\n2;B\xE9ton;4\n")
                                                     << QStringList{u"UTF-8"_qs, u"ligne 2"_qs};
    }

    // Every refusal must name the file, between French guillemets.
    void autreCodageRefuse()
    {
        QFETCH(QByteArray, octets);
        QFETCH(QStringList, attendus);
        TexteSource s;
        QString err;
        QVERIFY(!DecoderSource(octets, u"montages.csv"_qs, s, &err));
        QVERIFY(err.contains(u"« montages.csv »"_qs));
        for (const QString &a : attendus)
            QVERIFY2(err.contains(a), qPrintable(err));
    }

    // An absent path must make LireFichierSource fail with a message containing "introuvable".
    void fichierManquant()
    {
        TexteSource s;
        QString err;
        QVERIFY(!LireFichierSource(u"/nulle/part/montages.csv"_qs, s, &err));
        QVERIFY2(err.contains(u"introuvable"_qs), qPrintable(err));
    }

    // DecouperLigne splits a line on semicolons that lie outside quotes and removes the quotes.
    void decoupage_data()
    {
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<QStringList>("valeurs");
        QTest::newRow("guillemets retirés, espaces gardés")
            << u"1;\"Béton 12\";4"_qs << QStringList{u"1"_qs, u"Béton 12"_qs, u"4"_qs};
        // A trailing separator gives a trailing empty value, so "1;2;" splits into three values.
        QTest::newRow("point-virgule final : valeur vide") << u"1;2;"_qs << QStringList{u"1"_qs, u"2"_qs, QString()};
        // An empty line gives one empty value, not an empty list.
        QTest::newRow("ligne vide : une valeur vide") << QString() << QStringList{QString()};
        QTest::newRow("séparateur entre guillemets")
            << u"\"Béton; renforcé\";5"_qs << QStringList{u"Béton; renforcé"_qs, u"5"_qs};
        // Inside quotes, a doubled quote leaves no quote in the value: the expected value is
        // "Hourdis 16 x".
        QTest::newRow("guillemet doublé du tableur")
            << u"\"Hourdis 16\"\" x\";2"_qs << QStringList{u"Hourdis 16 x"_qs, u"2"_qs};
        // A lone quote is dropped and does not make the rest of the line one value: the semicolon
        // still splits.
        QTest::newRow("guillemet seul : chaque ; sépare") << u"a\"b;c"_qs << QStringList{u"ab"_qs, u"c"_qs};
    }

    void decoupage()
    {
        QFETCH(QString, ligne);
        QFETCH(QStringList, valeurs);
        QCOMPARE(DecouperLigne(ligne), valeurs);
    }

    // The same text can be cleaned differently depending on the position: "1.0" becomes "1" at
    // position 5, while at position 2 only the thousands space of "12 980,5" is removed.
    void nettoyage_data()
    {
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("nettoyee");
        QTest::newRow("espaces autour, position 4") << u" 1 "_qs << 4 << u"1"_qs;
        QTest::newRow("1.0 en position 5") << u"1.0"_qs << 5 << u"1"_qs;
        QTest::newRow("milliers, autre position") << u"12 980,5"_qs << 2 << u"12980,5"_qs;
        // Non-breaking and narrow non-breaking spaces are removed like ordinary spaces: "3 514 0"
        // becomes "35140".
        QTest::newRow("espaces insécables") << u"3\u00A0514\u202F0"_qs << 20 << u"35140"_qs;
        QTest::newRow("vide en position 4") << QString() << 4 << QString();
    }

    void nettoyage()
    {
        QFETCH(QString, valeur);
        QFETCH(int, position);
        QFETCH(QString, nettoyee);
        QCOMPARE(NettoyerChamp(valeur, position), nettoyee);
    }

    // The type text is passed to DecrireChamp; an empty reason means the value is accepted, and an
    // invalid QVariant then stands for an empty field.
    void conversion_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<QVariant>("attendu"); // invalid: refused
        QTest::addColumn<QString>("raison");

        const QVariant refus;
        QTest::newRow("entier") << u"SMALLINT"_qs << u"2"_qs << QVariant(2LL) << QString();
        QTest::newRow("entier négatif") << u"INTEGER"_qs << u"-5"_qs << QVariant(-5LL) << QString();
        // Integer conversion does not trim the value, but real conversion does (row 148); trimming
        // and "1.0" belong to NettoyerChamp.
        QTest::newRow("entier entouré d'espaces")
            << u"SMALLINT"_qs << u" 1 "_qs << refus << u"n'est pas un nombre entier"_qs;
        QTest::newRow("entier écrit 1.0") << u"SMALLINT"_qs << u"1.0"_qs << refus << u"n'est pas un nombre entier"_qs;
        // SMALLINT accepts only -32768 to 32767, so 40000 is refused with the range in the
        // message.
        QTest::newRow("petit entier trop grand") << u"SMALLINT"_qs << u"40000"_qs << refus << u"de -32768 à 32767"_qs;
        // Twenty digits are too large for a 64-bit integer and give "dépasse", not "n'est pas un
        // nombre entier".
        QTest::newRow("entier hors de tout") << u"INTEGER"_qs << u"99999999999999999999"_qs << refus << u"dépasse"_qs;
        QTest::newRow("vide : champ vide") << u"SMALLINT"_qs << QString() << QVariant() << QString();
        // Both the comma and the point are accepted as the decimal sign, but one value using both
        // is refused (row 152).
        QTest::newRow("virgule décimale") << u"DOUBLE"_qs << u"1890,8"_qs << QVariant(1890.8) << QString();
        QTest::newRow("point décimal") << u"FLOAT"_qs << u"1.375"_qs << QVariant(1.375) << QString();
        QTest::newRow("réel entouré d'espaces") << u"DOUBLE"_qs << u" 12,5 "_qs << QVariant(12.5) << QString();
        QTest::newRow("exposant") << u"REAL"_qs << u"1,5E-3"_qs << QVariant(0.0015) << QString();
        QTest::newRow("milliers refusés tels quels")
            << u"DOUBLE"_qs << u"12 980"_qs << refus << u"n'est pas un nombre"_qs;
        QTest::newRow("deux séparateurs") << u"DOUBLE"_qs << u"1.234,5"_qs << refus << u"n'est pas un nombre"_qs;
        // 1e999 is written correctly but is too large for a double, so the message says the value
        // is too large.
        QTest::newRow("réel démesuré") << u"DOUBLE"_qs << u"1e999"_qs << refus << u"dépasse"_qs;
        QTest::newRow("texte dans sa longueur")
            << u"VARCHAR(15)"_qs << u" Béton 12 "_qs << QVariant(u" Béton 12 "_qs) << QString();
        // "Béton 12 x 50 cm" is 16 characters, one more than VARCHAR(15) allows; the padded value
        // in row 154 is 10 characters and is kept with its spaces.
        QTest::newRow("texte trop long") << u"VARCHAR(15)"_qs << u"Béton 12 x 50 cm"_qs << refus
                                         << u"dépasse les 15 caractères"_qs;
        QTest::newRow("date gardée telle quelle")
            << u"DATE"_qs << u"12/03/2024"_qs << QVariant(u"12/03/2024"_qs) << QString();
        // U+FFFD, the replacement character, marks a byte that could not be decoded, and the value
        // is refused as unreadable.
        QTest::newRow("octet illisible") << u"VARCHAR(15)"_qs << u"B\uFFFDton"_qs << refus << u"illisible"_qs;
    }

    void conversion()
    {
        QFETCH(QString, type);
        QFETCH(QString, valeur);
        QFETCH(QVariant, attendu);
        QFETCH(QString, raison);
        const ChampTable champ = DecrireChamp(u"Champ"_qs, type);
        ValeurChamp v;
        QString pourquoi;
        // Success must match an empty reason, and every refusal must quote the value between
        // guillemets.
        const bool ok = ConvertirValeur(champ, valeur, v, &pourquoi);
        QCOMPARE(ok, raison.isEmpty());
        if (!ok) {
            QVERIFY2(pourquoi.contains(raison), qPrintable(pourquoi));
            QVERIFY(pourquoi.contains(u"« "_qs + valeur + u" »"_qs));
            return;
        }
        QCOMPARE(v.variant(), attendu);
    }

    // The conversion must not depend on the decimal separator of the machine.
    void reelSansEgardALaLocale()
    {
        const ChampTable champ = DecrireChamp(u"G1"_qs, u"DOUBLE"_qs);
        ValeurChamp v;
        // setlocale changes the C library's decimal sign; under fr_FR it is a comma, so both
        // spellings are checked under each locale. If a locale is not installed, setlocale leaves
        // the current one in place.
        for (const char *locale : {"C", "fr_FR.UTF-8"}) {
            setlocale(LC_ALL, locale);
            QVERIFY(ConvertirValeur(champ, u"113.3"_qs, v, nullptr));
            QCOMPARE(v.reel, 113.3);
            QVERIFY(ConvertirValeur(champ, u"113,3"_qs, v, nullptr));
            QCOMPARE(v.reel, 113.3);
        }
    }
};

// Runs the tests with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestLecture)
#include "tst_lecture.moc"
