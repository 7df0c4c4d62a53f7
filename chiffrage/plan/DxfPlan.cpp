/*
 * Writes a laid floor plan as an R2000 (AC1015) DXF drawing through dxflib. EcrireDxfPlan first
 * checks that the study was laid and the path is usable. It then lets dessiner write every section
 * into a temporary file and copies those bytes into the target through a QSaveFile. dessiner
 * writes the header, the tables declaring the layers of LesCalques, and empty layout blocks, then
 * one line per outline side, opening side, joist, block row, prop row and trimmer, with texts for
 * side lengths and joist marks.
 */
#include "DxfPlan.h"

#include "EtudePlan.h"

#include "Formatage.h"
#include "LigneCommande.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <dl_dxf.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>

namespace tavo::chiffrage {

namespace {

// The texts of a drawing of that version are read in the Windows code page;
// any other character is written as the \U+XXXX escape CAD programs read.
std::string texteDxf(const QString &t)
{
    std::string s;
    // Each code point from 32 to 126 passes as is; every other one, control characters and accents
    // included, becomes an escape: é (U+00E9) is written \U+00E9, and a code point above U+FFFF
    // gets as many hex digits as it needs, since %04X only sets a minimum width.
    for (const char32_t c : t.toUcs4()) {
        if (c >= 32 && c < 127) {
            s += char(c);
        } else {
            char code[16];
            std::snprintf(code, sizeof code, "\\U+%04X", unsigned(c));
            s += code;
        }
    }
    return s;
}

struct Calques {
    const char *nom;
    int couleur; // CAD colour index
};

// Written in this order to the LAYER table after layer 0; the table's count in dessiner comes from
// this array's size, so a layer added here keeps that count right.
const Calques LesCalques[]
    = {{"CONTOUR", 7}, {"POUTRELLES", 1}, {"ENTREVOUS", 8}, {"ETAIS", 3}, {"CHEVETRES", 5}, {"TEXTES", 7}};

void ligne(DL_Dxf &dxf, DL_WriterA &dw, const char *calque, const PointPlan &a, const PointPlan &b)
{
    // Colour 256 and line type BYLAYER make each line take the colour set for its layer in
    // LesCalques.
    dxf.writeLine(dw, DL_LineData(a.x, a.y, 0, b.x, b.y, 0), DL_Attributes(calque, 256, -1, "BYLAYER", 1.0));
}

// A text centred on (x, y), turned by `angle` radians.
void texte(DL_Dxf &dxf, DL_WriterA &dw, double x, double y, double hauteur, double angle, const QString &t)
{
    dxf.writeText(dw, DL_TextData(x, y, 0, x, y, 0, hauteur, 1.0, 0, 1, 2, texteDxf(t), "STANDARD", angle),
                  DL_Attributes("TEXTES", 256, -1, "BYLAYER", 1.0));
}

// A text along a direction reads from left to right or from bottom to top.
double lisible(double angle)
{
    constexpr double pi = std::numbers::pi;
    // atan2 gives an angle in (−π, π], and one pointing leftward is turned by π. A side from (4,0)
    // to (0,0) has angle π and is written at 0. One running straight down, −π/2, is written at
    // +π/2, while straight up, +π/2, stays as it is thanks to the 1e-9 margin.
    if (angle > pi / 2 + 1e-9)
        return angle - pi;
    if (angle <= -pi / 2 + 1e-9)
        return angle + pi;
    return angle;
}

void dessiner(DL_Dxf &dxf, DL_WriterA &dw, const EtudePlan &etude)
{
    const ResultatPlan &r = etude.resultat();
    dxf.writeHeader(dw);
    dw.dxfString(9, "$INSUNITS");
    dw.dxfInt(70, 6); // metres
    dw.sectionEnd();

    dw.sectionTables();
    dxf.writeVPort(dw);
    // Each table call is given the number of entries written before its tableEnd: three line types
    // here, then layer 0 plus those of LesCalques, one text style and one application id.
    dw.tableLinetypes(3);
    dxf.writeLinetype(dw, DL_LinetypeData("BYBLOCK", "BYBLOCK", 0, 0, 0.0));
    dxf.writeLinetype(dw, DL_LinetypeData("BYLAYER", "BYLAYER", 0, 0, 0.0));
    dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Continuous", 0, 0, 0.0));
    dw.tableEnd();
    dw.tableLayers(int(std::size(LesCalques)) + 1);
    dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", 7, -1, "CONTINUOUS", 1.0));
    for (const Calques &c : LesCalques)
        dxf.writeLayer(dw, DL_LayerData(c.nom, 0), DL_Attributes("", c.couleur, -1, "CONTINUOUS", 1.0));
    dw.tableEnd();
    dw.tableStyle(1);
    dxf.writeStyle(dw, DL_StyleData("STANDARD", 0, 0.0, 1.0, 0.0, 0, 0.1, "txt", ""));
    dw.tableEnd();
    dxf.writeView(dw);
    dxf.writeUcs(dw);
    dw.tableAppid(1);
    dxf.writeAppid(dw, "ACAD");
    dw.tableEnd();
    dxf.writeDimStyle(dw, 0.1, 0.1, 0.05, 0.05, 0.1);
    dxf.writeBlockRecord(dw);
    dw.tableEnd();
    dw.sectionEnd();

    // Empty model and paper space blocks, matching the block records written just above.
    dw.sectionBlocks();
    dxf.writeBlock(dw, DL_BlockData("*Model_Space", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(dw, "*Model_Space");
    dxf.writeBlock(dw, DL_BlockData("*Paper_Space", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(dw, "*Paper_Space");
    dxf.writeBlock(dw, DL_BlockData("*Paper_Space0", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(dw, "*Paper_Space0");
    dw.sectionEnd();

    dw.sectionEntities();
    const double h = 0.10; // text height, m
    const size_t n = r.contour.size();
    for (size_t i = 0; i < n; ++i) {
        const PointPlan &a = r.contour[i], &b = r.contour[(i + 1) % n];
        ligne(dxf, dw, "CONTOUR", a, b);
        // The side's length outside it (the outline runs anticlockwise).
        const double l = std::hypot(b.x - a.x, b.y - a.y);
        // Unit normal to the right of the side's direction, which is outside for an anticlockwise
        // outline. For a side from (0,0) to (4,0): l = 4 and the normal is (0, −1), so the text
        // "4.00" sits at (2, −0.2), two text heights below, at angle 0.
        const double nx = (b.y - a.y) / l, ny = -(b.x - a.x) / l;
        const double angle = lisible(std::atan2(b.y - a.y, b.x - a.x));
        texte(dxf, dw, (a.x + b.x) / 2 + nx * 2 * h, (a.y + b.y) / 2 + ny * 2 * h, h, angle,
              FormatFloat(QStringLiteral("0.00"), l, '.'));
    }
    for (const auto &t : r.tremies) {
        for (size_t i = 0; i < t.size(); ++i)
            ligne(dxf, dw, "CONTOUR", t[i], t[(i + 1) % t.size()]);
        // An opening is crossed.
        ligne(dxf, dw, "CONTOUR", t[0], t[2]);
        ligne(dxf, dw, "CONTOUR", t[1], t[3]);
    }
    for (const PoutrellePlan &p : r.poutrelles) {
        ligne(dxf, dw, "POUTRELLES", p.s.a, p.s.b);
        // The mark a quarter along the joist, written along it.
        const double x = p.s.a.x + (p.s.b.x - p.s.a.x) / 4, y = p.s.a.y + (p.s.b.y - p.s.a.y) / 4;
        const double angle = lisible(std::atan2(p.s.b.y - p.s.a.y, p.s.b.x - p.s.a.x));
        texte(dxf, dw, x, y, h, angle,
              QStringLiteral("%1 %2").arg(QString::fromStdString(p.repere),
                                          FormatFloat(QStringLiteral("0.00"), p.longueur, '.')));
    }
    for (const EntrevousPlan &e : r.entrevous)
        ligne(dxf, dw, "ENTREVOUS", e.s.a, e.s.b);
    for (const EtaisPlan &e : r.etais)
        ligne(dxf, dw, "ETAIS", e.s.a, e.s.b);
    for (const ChevetrePlan &c : r.chevetres)
        ligne(dxf, dw, "CHEVETRES", c.s.a, c.s.b);
    dw.sectionEnd();

    dxf.writeObjects(dw);
    dxf.writeObjectsEnd(dw);
    dw.dxfEOF();
}

} // namespace

bool EcrireDxfPlan(const EtudePlan &etude, const QString &fichier, QString *erreur)
{
    auto refuser = [&](const QString &cause) {
        if (erreur)
            *erreur = QStringLiteral("Le fichier DXF « %1 » n'a pas pu être écrit : %2").arg(fichier, cause);
        return false;
    };
    // Nothing is drawn unless calculer has succeeded, since resultat() is empty otherwise.
    if (!etude.posee())
        return refuser(QStringLiteral("le plancher n'a pas été posé."));
    const QString cause = CauseCheminFichier(fichier);
    if (!cause.isEmpty())
        return refuser(cause);
    // The library writes to a path of its own: a temporary file, copied
    // whole into place.
    QTemporaryDir dossier;
    if (!dossier.isValid())
        return refuser(QStringLiteral("le dossier temporaire n'est pas utilisable."));
    const QString brouillon = dossier.filePath(QStringLiteral("plan.dxf"));
    {
        DL_Dxf dxf;
        // The writer lives inside these braces so it is closed and destroyed before the file is
        // read back below; QFile::encodeName gives the path in the local 8-bit encoding the C
        // library opens.
        std::unique_ptr<DL_WriterA> dw(dxf.out(QFile::encodeName(brouillon).constData(), DL_Codes::AC1015));
        if (!dw || dw->openFailed())
            return refuser(QStringLiteral("le dossier temporaire n'est pas utilisable."));
        dessiner(dxf, *dw, etude);
        dw->close();
    }
    QFile lu(brouillon);
    if (!lu.open(QIODevice::ReadOnly))
        return refuser(TexteErreurFichier(lu));
    const QByteArray octets = lu.readAll();
    // QSaveFile writes beside the target and replaces it only at commit, so a failed write or
    // commit leaves any former file as it was; the temporary directory is removed when dossier
    // goes out of scope.
    QSaveFile sortie(fichier);
    if (!sortie.open(QIODevice::WriteOnly) || sortie.write(octets) != octets.size())
        return refuser(TexteErreurFichier(sortie));
    if (!sortie.commit())
        return refuser(TexteErreurFichier(sortie));
    return true;
}

} // namespace tavo::chiffrage
