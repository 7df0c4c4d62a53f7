// The Predalle study without any window: the leaving rules of the four inputs,
// "Calculer" with its refusals, messages and result lines, clearing.

#include <QtTest>

#include "EtudePred.h"

#include "Messages.h"

using tavo::predalle::EtudePred;
using Champ = tavo::predalle::EtudePred::Champ;

// Tests EtudePred, the Predalle study without any window. It checks what each input becomes when
// its field is left, what calculer does with refused, partial and complete inputs, the order of
// text notices against messages, and clearing. Raw texts go in through the saisir methods. The
// controler methods or calculer then rewrite those texts, read the values into valeurs(), raise
// messages and set the refusal and result state that the tests read back. Q_DECLARE_METATYPE lets
// Champ serve as a data column type and be fetched with QFETCH.
Q_DECLARE_METATYPE(tavo::predalle::EtudePred::Champ)

namespace {

// Expected whenever the span read is above 7.5 m; the span is still read and the calculation still
// runs.
const QString MessagePortee
    = QStringLiteral("Pour une portée supérieure à 7,5 mètres, veuillez contacter notre bureau d'études.");
// Expected for a thickness outside 12 to 35 cm; the typed thickness is kept and still serves as
// the search start.
const QString MessageEpaisseur = QStringLiteral("Cette épaisseur doit être un nombre compris entre 12 et 35 cm.");
// Expected when the search ends without a thickness, i.e. when 36 cm would be needed or the start
// is already 36.
const QString MessageCasDeCharge = QStringLiteral("Pour ce cas de charge, veuillez consulter notre bureau d'études.");

// Sends the text to the saisir method of the given field; Champ::Aucun is accepted and types
// nothing.
void saisir(EtudePred &e, Champ champ, const QString &texte)
{
    switch (champ) {
    case Champ::Portee:
        e.saisirPortee(texte);
        break;
    case Champ::Charge:
        e.saisirCharge(texte);
        break;
    case Champ::Surcharge:
        e.saisirSurcharge(texte);
        break;
    case Champ::Epaisseur:
        e.saisirEpaisseur(texte);
        break;
    case Champ::Aucun:
        break;
    }
}

// The order is span, permanent load, imposed load, thickness, the same as the edits column of
// calculer_data.
QStringList textes(const EtudePred &e)
{
    return {e.portee(), e.charge(), e.surcharge(), e.epaisseur()};
}

} // namespace

class TestEtudePred : public QObject {
    Q_OBJECT
private slots:
    void regles_data();
    void regles();
    void calculer_data();
    void calculer();
    void suiviDesTextes();
    void effacerResultat();
};

void TestEtudePred::regles_data()
{
    QTest::addColumn<Champ>("champ");
    QTest::addColumn<QString>("saisie");
    QTest::addColumn<QString>("texte");   // text after the rule
    QTest::addColumn<bool>("lu");         // false: not a number, nothing read
    QTest::addColumn<double>("valeur");   // value read
    QTest::addColumn<QString>("message"); // message shown, if any
    QTest::addColumn<bool>("revient");    // the user must come back to the span

    // A span text is rewritten with two decimals and a decimal comma, e.g. 6.2 becomes 6,20.
    QTest::newRow("portée 6.2") << Champ::Portee << "6.2"
                                << "6,20" << true << 6.2 << "" << false;
    // 8 m is read and kept, with a warning and a request to come back to the span; 7,5 gets no
    // warning because it is not above 7.5.
    QTest::newRow("portée 8") << Champ::Portee << "8"
                              << "8,00" << true << 8.0 << MessagePortee << true;
    QTest::newRow("portée 7,5 sans message") << Champ::Portee << "7,5"
                                             << "7,50" << true << 7.5 << "" << false;
    // 7,504 is read as 7.5, the value behind its two-decimal text, not the value typed.
    QTest::newRow("portée 7,504 lue arrondie") << Champ::Portee << "7,504"
                                               << "7,50" << true << 7.5 << "" << false;
    // A blank span is not rewritten and counts as read with value 0; calculer refuses it later.
    QTest::newRow("portée vide") << Champ::Portee << "  "
                                 << "  " << true << 0.0 << "" << false;
    QTest::newRow("portée pas un nombre")
        << Champ::Portee << "6,2,1"
        << "6,2,1" << false << 0.0 << QStringLiteral("« 6,2,1 » n'est pas une valeur numérique correcte.") << true;
    // 620 is refused outright because it passes 100 m, and like a non-number it asks to come back
    // to the span.
    QTest::newRow("portée qu'aucun plancher n'atteint")
        << Champ::Portee << "620"
        << "620" << false << 0.0
        << QStringLiteral("La portée tapée (620 m) dépasse 100 m, ce qu'aucun plancher n'atteint : vérifiez la valeur.")
        << true;
    // Loads are rounded to whole numbers: 150.6 is read and shown as 151.
    QTest::newRow("charge arrondie") << Champ::Charge << "150.6"
                                     << "151" << true << 151.0 << "" << false;
    QTest::newRow("charge vide") << Champ::Charge << ""
                                 << "" << true << 0.0 << "" << false;
    QTest::newRow("surcharge") << Champ::Surcharge << "250"
                               << "250" << true << 250.0 << "" << false;
    // A load over 100000 is refused, but only the span control sets revenir, so revient stays
    // false here.
    QTest::newRow("surcharge qu'aucun plancher ne porte")
        << Champ::Surcharge << "250000"
        << "250000" << false << 0.0
        << QStringLiteral("La charge tapée (250000 daN/m²) dépasse 100000 daN/m², ce qu'aucun plancher ne porte : "
                          "vérifiez la valeur.")
        << false;
    QTest::newRow("surcharge pas un nombre")
        << Champ::Surcharge << "."
        << "." << false << 0.0 << QStringLiteral("« . » n'est pas une valeur numérique correcte.") << false;
    // An empty thickness becomes 12. 10 and 35,5 raise the range message but are kept as typed,
    // with no reformatting.
    QTest::newRow("épaisseur vide: 12") << Champ::Epaisseur << ""
                                        << "12" << true << 12.0 << "" << false;
    QTest::newRow("épaisseur 12") << Champ::Epaisseur << "12"
                                  << "12" << true << 12.0 << "" << false;
    QTest::newRow("épaisseur 35") << Champ::Epaisseur << "35"
                                  << "35" << true << 35.0 << "" << false;
    QTest::newRow("épaisseur 10 gardée") << Champ::Epaisseur << "10"
                                         << "10" << true << 10.0 << MessageEpaisseur << false;
    QTest::newRow("épaisseur 35,5 gardée") << Champ::Epaisseur << "35,5"
                                           << "35,5" << true << 35.5 << MessageEpaisseur << false;
}

// Each row types one field, runs its control, then compares the read flag, revenir, messages, the
// rewritten text and the value read.
void TestEtudePred::regles()
{
    QFETCH(Champ, champ);
    QFETCH(QString, saisie);
    QFETCH(QString, texte);
    QFETCH(bool, lu);
    QFETCH(double, valeur);
    QFETCH(QString, message);
    QFETCH(bool, revient);

    EtudePred e;
    saisir(e, champ, saisie);
    // The recorder starts after the text is typed and before the control, so it holds only what
    // the control raises.
    tavo::EnregistreurMessages messages;
    bool revenir = false;
    // Only controlerPortee takes the revenir flag; for the other fields it stays false, as the
    // data expect.
    const bool ok = champ == Champ::Portee ? e.controlerPortee(&revenir)
        : champ == Champ::Charge           ? e.controlerCharge()
        : champ == Champ::Surcharge        ? e.controlerSurcharge()
                                           : e.controlerEpaisseur();
    QCOMPARE(ok, lu);
    QCOMPARE(revenir, revient);
    QCOMPARE(messages.textes(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(e.texte(champ), texte);
    // Values are compared only when the text was read; a refused text leaves its field of
    // valeurs() unchecked.
    if (lu) {
        const auto &v = e.valeurs();
        // Fields map as span to L, permanent load to G, imposed load to Q and thickness to h.
        const double l = champ == Champ::Portee ? v.L
            : champ == Champ::Charge            ? v.G
            : champ == Champ::Surcharge         ? v.Q
                                                : v.h;
        QCOMPARE(l, valeur);
    }
}

// refus names the input that stops calculer; Champ::Aucun means every input was accepted and the
// search ran.
void TestEtudePred::calculer_data()
{
    QTest::addColumn<QString>("portee");
    QTest::addColumn<QString>("g");
    QTest::addColumn<QString>("q");
    QTest::addColumn<QString>("epaisseur");
    QTest::addColumn<int>("continuite");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("lignes"); // the four result lines, empty when no thickness is found
    QTest::addColumn<QStringList>("edits");  // the four inputs afterwards
    QTest::addColumn<Champ>("refus");        // the input that stops the calculation

    // Builds the four expected lines from UTF-8 literals, so accented text compares exactly.
    const auto lignes = [](const char *a, const char *b, const char *c, const char *d) {
        return QStringList{QString::fromUtf8(a), QString::fromUtf8(b), QString::fromUtf8(c), QString::fromUtf8(d)};
    };
    // Self-weight in the expected lines is 25 daN/m² per cm of total thickness, e.g. 19 cm gives
    // 475 and 7.5 cm gives 187.5. The thickness line splits the total as 6 + (total − 6).
    QTest::newRow("6,20 m sans continuité")
        << "6.20"
        << "150"
        << "250"
        << "12" << 0 << QStringList()
        << lignes("Epaisseur du Plancher : 6 + 13 cm", "Soit une épaisseur totale de : 19 cm",
                  "Poids propre du plancher : 475 daN/m²", "Etaiement minimum : 2 files d'étaiement")
        << QStringList{"6,20", "150", "250", "12"} << Champ::Aucun;
    QTest::newRow("6,20 m d'un côté") << "6,2"
                                      << "150"
                                      << "250"
                                      << "12" << 1 << QStringList()
                                      << lignes("Epaisseur du Plancher : 6 + 11 cm",
                                                "Soit une épaisseur totale de : 17 cm",
                                                "Poids propre du plancher : 425 daN/m²",
                                                "Etaiement minimum : 2 files d'étaiement")
                                      << QStringList{"6,20", "150", "250", "12"} << Champ::Aucun;
    QTest::newRow("6,20 m des deux côtés")
        << "6,2"
        << "150"
        << "250"
        << "12" << 2 << QStringList()
        << lignes("Epaisseur du Plancher : 6 + 9 cm", "Soit une épaisseur totale de : 15 cm",
                  "Poids propre du plancher : 375 daN/m²", "Etaiement minimum : 2 files d'étaiement")
        << QStringList{"6,20", "150", "250", "12"} << Champ::Aucun;
    // A span of 8 m warns yet still gives a result. Spans of 8 m and 7 m both need 3 shoring
    // lines; 6,99 m needs only 2.
    QTest::newRow("portée 8: message et résultat")
        << "8"
        << "150"
        << "250"
        << "12" << 2 << QStringList{MessagePortee}
        << lignes("Epaisseur du Plancher : 6 + 14 cm", "Soit une épaisseur totale de : 20 cm",
                  "Poids propre du plancher : 500 daN/m²", "Etaiement minimum : 3 files d'étaiement")
        << QStringList{"8,00", "150", "250", "12"} << Champ::Aucun;
    QTest::newRow("7,00 m: 3 files") << "7"
                                     << "150"
                                     << "250"
                                     << "" << 2 << QStringList()
                                     << lignes("Epaisseur du Plancher : 6 + 11 cm",
                                               "Soit une épaisseur totale de : 17 cm",
                                               "Poids propre du plancher : 425 daN/m²",
                                               "Etaiement minimum : 3 files d'étaiement")
                                     << QStringList{"7,00", "150", "250", "12"} << Champ::Aucun;
    QTest::newRow("6,99 m: 2 files") << "6,99"
                                     << "150"
                                     << "250"
                                     << "" << 2 << QStringList()
                                     << lignes("Epaisseur du Plancher : 6 + 11 cm",
                                               "Soit une épaisseur totale de : 17 cm",
                                               "Poids propre du plancher : 425 daN/m²",
                                               "Etaiement minimum : 2 files d'étaiement")
                                     << QStringList{"6,99", "150", "250", "12"} << Champ::Aucun;
    QTest::newRow("départ à 10 cm: trouvé sous 12")
        << "3"
        << "150"
        << "250"
        << "10" << 0 << QStringList{MessageEpaisseur}
        << lignes("Epaisseur du Plancher : 6 + 4 cm", "Soit une épaisseur totale de : 10 cm",
                  "Poids propre du plancher : 250 daN/m²", "Etaiement minimum : 2 files d'étaiement")
        << QStringList{"3,00", "150", "250", "10"} << Champ::Aucun;
    // A non-integer start keeps its fraction through the 1 cm steps: 6,5 gives 7,5, printed with a
    // decimal comma.
    QTest::newRow("départ non entier") << "3"
                                       << "150"
                                       << "250"
                                       << "6,5" << 0 << QStringList{MessageEpaisseur}
                                       << lignes("Epaisseur du Plancher : 6 + 1,5 cm",
                                                 "Soit une épaisseur totale de : 7,5 cm",
                                                 "Poids propre du plancher : 187,5 daN/m²",
                                                 "Etaiement minimum : 2 files d'étaiement")
                                       << QStringList{"3,00", "150", "250", "6,5"} << Champ::Aucun;
    // An empty G is rewritten as 0 and accepted, since Q is not zero.
    QTest::newRow("G nul accepté") << "4"
                                   << ""
                                   << "250"
                                   << "12" << 0 << QStringList()
                                   << lignes("Epaisseur du Plancher : 6 + 6 cm", "Soit une épaisseur totale de : 12 cm",
                                             "Poids propre du plancher : 300 daN/m²",
                                             "Etaiement minimum : 2 files d'étaiement")
                                   << QStringList{"4,00", "0", "250", "12"} << Champ::Aucun;
    QTest::newRow("trouvé à 35 cm") << "9,5"
                                    << "150"
                                    << "250"
                                    << "12" << 0 << QStringList{MessagePortee}
                                    << lignes("Epaisseur du Plancher : 6 + 29 cm",
                                              "Soit une épaisseur totale de : 35 cm",
                                              "Poids propre du plancher : 875 daN/m²",
                                              "Etaiement minimum : 3 files d'étaiement")
                                    << QStringList{"9,50", "150", "250", "12"} << Champ::Aucun;
    // Both messages come in order: the span warning first, then the load-case message once the
    // search ends without a thickness.
    QTest::newRow("il faudrait 36 cm") << "9,6"
                                       << "150"
                                       << "250"
                                       << "12" << 0 << QStringList{MessagePortee, MessageCasDeCharge} << QStringList()
                                       << QStringList{"9,60", "150", "250", "12"} << Champ::Aucun;
    QTest::newRow("départ à 36 cm") << "3"
                                    << "150"
                                    << "250"
                                    << "36" << 0 << QStringList{MessageEpaisseur, MessageCasDeCharge} << QStringList()
                                    << QStringList{"3,00", "150", "250", "36"} << Champ::Aucun;
    QTest::newRow("portée démesurée") << "99"
                                      << "150"
                                      << "250"
                                      << "12" << 0 << QStringList{MessagePortee, MessageCasDeCharge} << QStringList()
                                      << QStringList{"99,00", "150", "250", "12"} << Champ::Aucun;
    // With G and Q both zero, calculer refuses on Charge, and the message it raises names the
    // Surcharge.
    QTest::newRow("ni G ni Q") << "6"
                               << ""
                               << "0"
                               << "" << 0 << QStringList{QStringLiteral("Vous devez entrer une valeurs de Surcharge")}
                               << QStringList() << QStringList{"6,00", "0", "0", "12"} << Champ::Charge;
    QTest::newRow("pas de portée") << ""
                                   << "150"
                                   << "250"
                                   << "12" << 0
                                   << QStringList{QStringLiteral("Vous devez entrer une valeurs de portée")}
                                   << QStringList() << QStringList{"", "150", "250", "12"} << Champ::Portee;
    // A zero span is rewritten to 0,00 and then refused like an empty one.
    QTest::newRow("portée nulle") << "0"
                                  << "150"
                                  << "250"
                                  << "12" << 0 << QStringList{QStringLiteral("Vous devez entrer une valeurs de portée")}
                                  << QStringList() << QStringList{"0,00", "150", "250", "12"} << Champ::Portee;
    QTest::newRow("texte qui n'est pas un nombre")
        << "6"
        << "1..5"
        << "250"
        << "12" << 0 << QStringList{QStringLiteral("« 1..5 » n'est pas une valeur numérique correcte.")}
        << QStringList() << QStringList{"6,00", "1..5", "250", "12"} << Champ::Charge;
    // A non-numeric thickness stops calculer on Epaisseur, while the continuity chosen is still
    // reported afterwards.
    QTest::newRow("épaisseur qui n'est pas un nombre")
        << "6"
        << "150"
        << "250"
        << "1,2,3" << 1 << QStringList{QStringLiteral("« 1,2,3 » n'est pas une valeur numérique correcte.")}
        << QStringList() << QStringList{"6,00", "150", "250", "1,2,3"} << Champ::Epaisseur;
}

// The inputs are typed and continuity is chosen before the recorder starts, so only the messages
// of calculer are compared.
void TestEtudePred::calculer()
{
    QFETCH(QString, portee);
    QFETCH(QString, g);
    QFETCH(QString, q);
    QFETCH(QString, epaisseur);
    QFETCH(int, continuite);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, lignes);
    QFETCH(QStringList, edits);
    QFETCH(Champ, refus);

    EtudePred e;
    e.saisirPortee(portee);
    e.saisirCharge(g);
    e.saisirSurcharge(q);
    e.saisirEpaisseur(epaisseur);
    e.choisirContinuite(continuite);
    tavo::EnregistreurMessages rec;
    // calculer returns true only when a thickness is found; a span warning alone does not make it
    // fail.
    QCOMPARE(e.calculer(), !lignes.isEmpty());
    QCOMPARE(rec.textes(), messages);
    QCOMPARE(e.resultat(), !lignes.isEmpty());
    if (!lignes.isEmpty())
        QCOMPARE(e.lignesResultat(), lignes);
    QCOMPARE(textes(e), edits);
    QCOMPARE(e.continuite(), continuite);
    QCOMPARE(e.champRefuse(), refus);
    // entreeRefusee and rechercheFaite are opposite here: the search runs exactly when no input is
    // refused.
    QCOMPARE(e.entreeRefusee(), refus != Champ::Aucun);
    QCOMPARE(e.rechercheFaite(), refus == Champ::Aucun);
    // value(0) gives an empty string on an empty list, so porteeARevoir is expected only when the
    // first message is the span warning.
    QCOMPARE(e.porteeARevoir(), messages.value(0) == MessagePortee);

    // A second calculation gives the same answer: nothing of the first is carried over.
    rec.vider();
    QCOMPARE(e.calculer(), !lignes.isEmpty());
    QCOMPARE(rec.textes(), messages);
    QCOMPARE(e.resultat(), !lignes.isEmpty());
}

void TestEtudePred::suiviDesTextes()
{
    // A window is told of each rewritten text before the message that follows
    // it, so that the box never stands beside the text as it was typed.
    EtudePred e;
    QStringList suivi;
    tavo::EnregistreurMessages rec;
    // Each notice records the field's current text and the number of messages raised so far, which
    // gives the order of rewrites against messages.
    e.definirSuiviTextes(
        [&](Champ c) { suivi << e.texte(c) + QLatin1Char('|') + QString::number(rec.textes().size()); });
    e.saisirPortee(QStringLiteral("8"));
    e.saisirCharge(QStringLiteral("150.4"));
    e.saisirSurcharge(QStringLiteral("250"));
    QVERIFY(e.calculer());
    // 8,00|0 shows the span rewritten before its warning. The charge, surcharge and thickness are
    // each notified twice and the span once, and 150.4 already reads 150.
    QCOMPARE(suivi, (QStringList{"8,00|0", "150|1", "250|1", "12|1", "150|1", "250|1", "12|1"}));
}

void TestEtudePred::effacerResultat()
{
    EtudePred e;
    e.saisirPortee(QStringLiteral("6,2"));
    e.saisirCharge(QStringLiteral("150"));
    e.saisirSurcharge(QStringLiteral("250"));
    e.choisirContinuite(2);
    tavo::EnregistreurMessages rec;
    QVERIFY(e.calculer());
    // Continuity 2 sets a2 to 0.5 during calculation, so the reset of continuity by clearing can
    // be seen.
    QCOMPARE(e.valeurs().a2, 0.5);
    // effacerResultat drops the result and sets continuity back to 0, without touching the texts
    // or raising any message.
    e.effacerResultat();
    QVERIFY(!e.resultat());
    QCOMPARE(e.continuite(), 0);
    // The inputs stay as typed.
    QCOMPARE(textes(e), (QStringList{"6,20", "150", "250", "12"}));
    QVERIFY(rec.textes().isEmpty());
}

// QTEST_GUILESS_MAIN creates only a core application; EtudePred needs no widgets.
QTEST_GUILESS_MAIN(TestEtudePred)
#include "tst_etudepred.moc"
