/*
 * Builds Paradox table files for the tests through pxlib. EnWindows1252 turns Qt text into the
 * one-byte-per-character encoding used for field names, alpha values and memo values.
 * ChampPourType maps a catalogue column's declared SQL type to a Paradox field type and byte
 * width. EcrireTableParadox lays each row out in a zeroed record, field after field at running
 * offsets, and hands it to pxlib through a stream opened on a memory buffer. Once pxlib has closed
 * the document, only as many bytes as the header accounts for are copied to the file, and memo
 * values go to a companion .MB path given to pxlib.
 */
#include "EcrireParadox.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <QtTest>

// pxlib's header declares its C functions without C linkage.
extern "C" {
#include <paradox.h>
}

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tavo::outils::test {

// Bytes below 0x80 and from 0xA0 to 0xFF keep their own code. Any other character is searched for
// in the table, and index i gives byte 0x80 + i. A character not found there stops the test with
// qFatal.
QByteArray EnWindows1252(const QString &texte)
{
    // Zero entries can never match: U+0000 is below 0x80 and takes the first branch, so the bytes
    // at those indexes are never produced.
    static const char16_t haut[32]
        = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
           0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
           0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    QByteArray b;
    for (QChar c : texte) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            b += char(u);
            continue;
        }
        int i = 0;
        while (i < 32 && haut[i] != u)
            ++i;
        if (i == 32)
            qFatal("caractère hors de Windows-1252 : U+%04X", unsigned(u));
        b += char(0x80 + i);
    }
    return b;
}

// The checks run in order and the first match wins. "SMALLINT" must come before the "INT" test it
// also passes, and "INT" comes before "CHAR", so "BIGINT" gives a 4-byte long. An empty type gives
// a 255-byte alpha, and anything unmatched, "DOUBLE" or "DATE" alike, gives an 8-byte number.
ChampEcrit ChampPourType(const QString &nom, const QString &typeDeclare)
{
    const QString t = typeDeclare.toUpper();
    ChampEcrit c;
    c.nom = EnWindows1252(nom);
    if (t.startsWith(QLatin1String("SMALLINT"))) {
        c.type = pxfShort;
        c.longueur = 2;
    } else if (t.contains(QLatin1String("INT"))) {
        c.type = pxfLong;
        c.longueur = 4;
    } else if (t.contains(QLatin1String("CHAR"))) {
        c.type = pxfAlpha;
        const int ouvrante = int(t.indexOf('('));
        // For "VARCHAR(15)", the "(" is at index 7, mid(8) is "15)" and the section before ")" is
        // "15", so the field is 15 bytes. "CHAR" without parentheses gets 255.
        c.longueur = ouvrante > 0 ? t.mid(ouvrante + 1).section(')', 0, 0).toInt() : 255;
    } else if (t.contains(QLatin1String("TEXT")) || t.isEmpty()) {
        c.type = pxfAlpha;
        c.longueur = 255;
    } else {
        c.type = pxfNumber;
        c.longueur = 8;
    }
    return c;
}

// Each call replaces any file at `chemin`. The record length is the sum of the field lengths, so
// each ChampEcrit.longueur must be the byte width pxlib expects for its type.
void EcrireTableParadox(const QString &chemin, const QList<ChampEcrit> &champs, const QList<QVariantList> &lignes,
                        const QString &motDePasse)
{
    QFile::remove(chemin);
    pxdoc_t *doc = PX_new();
    QVERIFY2(doc, "PX_new");
    // pxlib takes the field list over and frees it with the document.
    auto *px = static_cast<pxfield_t *>(std::calloc(size_t(champs.size()), sizeof(pxfield_t)));
    int tailleLigne = 0;
    bool memo = false;
    for (qsizetype i = 0; i < champs.size(); ++i) {
        px[i].px_fname = strdup(champs.at(i).nom.constData());
        px[i].px_ftype = champs.at(i).type;
        px[i].px_flen = champs.at(i).longueur;
        px[i].px_fdc = champs.at(i).decimales;
        tailleLigne += champs.at(i).longueur;
        // Any memo field in the list, valued in some row or not, makes the writer register the .MB
        // path below.
        memo = memo || champs.at(i).type == pxfMemoBLOb || champs.at(i).type == pxfFmtMemoBLOb;
    }
    // Written in memory, then to the file at once: pxlib's writer flushes
    // every record, which takes minutes for a long table on a disk.
    QByteArray memoire(qsizetype(lignes.size() + 64) * (tailleLigne + 16) + (1 << 20), '\0');
    FILE *flux = fmemopen(memoire.data(), size_t(memoire.size()), "w+");
    if (!flux || PX_create_fp(doc, px, int(champs.size()), flux, pxfFileTypNonIndexDB) < 0)
        qFatal("PX_create_fp %s", qPrintable(chemin));
    PX_set_parameter(doc, "tablename", QFileInfo(chemin).completeBaseName().toLatin1().constData());
    if (!motDePasse.isEmpty())
        PX_set_parameter(doc, "password", motDePasse.toLatin1().constData());
    if (memo) {
        // "T.db" gives "T.mb". Any other ending, such as "T.DB" or "T.Db", gives "T.MB" once the
        // last two characters are dropped.
        QString mb = chemin;
        mb.chop(2);
        mb += chemin.endsWith(QLatin1String("db")) ? QStringLiteral("mb") : QStringLiteral("MB");
        if (PX_set_blob_file(doc, QFile::encodeName(mb).constData()) < 0)
            qFatal("PX_set_blob_file %s", qPrintable(mb));
    }
    QByteArray ligne(tailleLigne, '\0');
    int numero = 0;
    for (const QVariantList &valeurs : lignes) {
        // The record is cleared for each row, so null and missing fields are zero bytes rather
        // than the previous row's values.
        ligne.fill('\0');
        int position = 0;
        for (qsizetype i = 0; i < champs.size(); ++i) {
            const ChampEcrit &c = champs.at(i);
            char *d = ligne.data() + position;
            position += c.longueur;
            // A row shorter than the field list leaves its last fields null, and an empty row
            // writes an all-zero record.
            const QVariant v = i < valeurs.size() ? valeurs.at(i) : QVariant();
            if (!v.isValid() || v.isNull())
                continue; // a null: the field's bytes stay at zero
            switch (c.type) {
            case pxfAlpha: {
                // A QByteArray is taken as already encoded. Anything else goes through
                // EnWindows1252, which aborts on a character it cannot encode.
                QByteArray t = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : EnWindows1252(v.toString());
                PX_put_data_alpha(doc, d, c.longueur, t.data());
                break;
            }
            case pxfShort:
                PX_put_data_short(doc, d, 2, short(v.toInt()));
                break;
            case pxfLong:
            case pxfAutoInc:
                PX_put_data_long(doc, d, 4, v.toInt());
                break;
            case pxfNumber:
            case pxfCurrency:
                PX_put_data_double(doc, d, 8, v.toDouble());
                break;
            case pxfLogical:
                PX_put_data_byte(doc, d, 1, v.toBool() ? 1 : 0);
                break;
            case pxfDate:
                // Dates and the day part of timestamps use the same day offset from Qt's Julian
                // day number.
                PX_put_data_long(doc, d, 4, int(v.toDate().toJulianDay() - 1721425));
                break;
            case pxfTime:
                PX_put_data_long(doc, d, 4, v.toTime().msecsSinceStartOfDay());
                break;
            case pxfTimestamp: {
                const QDateTime t = v.toDateTime();
                PX_put_data_double(
                    doc, d, 8, double(t.date().toJulianDay() - 1721425) * 86400000.0 + t.time().msecsSinceStartOfDay());
                break;
            }
            case pxfBCD: {
                QByteArray t = v.toString().toLatin1();
                // The value goes in as its decimal text, such as "-123.45", with the field's count
                // of decimals.
                PX_put_data_bcd(doc, d, c.decimales, t.data());
                break;
            }
            case pxfBytes: {
                // The bytes are cut or zero-padded to exactly the field length.
                QByteArray t = v.toByteArray().leftJustified(c.longueur, '\0', true);
                PX_put_data_bytes(doc, d, c.longueur, t.data());
                break;
            }
            case pxfMemoBLOb:
            case pxfFmtMemoBLOb: {
                QByteArray t = EnWindows1252(v.toString());
                if (PX_put_data_blob(doc, d, c.longueur, t.data(), int(t.size())) < 0)
                    qFatal("PX_put_data_blob");
                break;
            }
            default:
                qFatal("type de champ non écrit par les tests : %d", int(c.type));
            }
        }
        // Records are numbered from 0, in the order of `lignes`.
        if (PX_put_recordn(doc, ligne.data(), numero++) < 0)
            qFatal("PX_put_recordn %s", qPrintable(chemin));
    }
    PX_close(doc);
    PX_delete(doc);
    // The document is closed and the stream flushed before the header is read back from the
    // buffer, so the counts there are final.
    std::fflush(flux);
    // The file's length: its header and its blocks, as the header tells.
    const auto octet = [&](int i) { return qint64(quint8(memoire.at(i))); };
    // This reads two little-endian 16-bit words and one byte. With 2048 at bytes 2–3, 3 at bytes
    // 12–13 and 2 at byte 5, the length is 2048 + 3 × 2 × 1024 = 8192, and the rest of the buffer
    // is left out of the file.
    const qint64 longueur = (octet(2) | octet(3) << 8) + (octet(12) | octet(13) << 8) * octet(5) * 1024;
    std::fclose(flux);
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(memoire.constData(), longueur) != longueur)
        qFatal("écriture de %s", qPrintable(chemin));
}

} // namespace tavo::outils::test
