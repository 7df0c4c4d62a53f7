#!/usr/bin/env python3
"""Demo catalogue of the floor build-ups: writes 20_jfl.sql beside this script.

    python3 generer_catalogue.py            # writes 20_jfl.sql
    python3 generer_catalogue.py --verifier # also walks a grid of ordinary houses

Five tables, one per build-up family (HOURDIAT concrete blocks with topping,
HOURDIST concrete blocks with partial topping, TCI concrete blocks with an
incorporated topping, POLYSTYR polystyrene blocks with topping, ACOUSTIQ
acoustic floor). A row is one build-up: a joist type, single or twin joists per
rib, a block of a given height, a topping thickness, propped or not, and the
resistances and section properties the floor engine compares with the loads.

The rows are demo data, not the maker's approved values. They come from a
simplified section model of a prestressed-joist rib, so that the orders of
magnitude and the way the checks govern are those of real floors:

Joists. Inverted-T prestressed joists 12 cm high, heel 10 cm wide (13.5 cm for
"137" and "158"), concrete 40 MPa, strands of characteristic strength
1770 MPa. Each type differs by its strand area Ap (cm2), see POUTRELLES.
  design strand stress      fpd  = 0.9 x 1770 / 1.15 MPa   (13 850 daN/cm2)
  long-term prestress       sp   = 1100 MPa                (11 000 daN/cm2)

Rib (per joist spacing, nominal spacing with 50 cm blocks: a = 0.50 + heel x n m).
  flange: the topping, h0 thick, effective width bf = a (full table),
          0.5 a (partial table), a with 2 cm of the block's own table (TCI);
  web:    joist heel(s) and the concrete cast between blocks, b0 = heel x n + 2 cm,
          over the block height hb. Floor depth Hm = hb + h0.
  Gross section: area Ac, centroid yb from the bottom, second moment Ic.

Fields (units of the engine: daN, cm, daN.m, MPa for strengths):
  G1     joists + blocks per m2: n x 20 daN/ml / a + block weight (BLOCS)
  G2     topping and rib concrete per m2: 25 daN/m2 per cm of topping
         + the rib concrete between the blocks (b0 - heel x n) x hb / a
  Hm     floor depth hb + h0
  Mra    ultimate moment of the rib: Ap n fpd z, z = d - 0.4 x,
         d = Hm - 3.5, x = Ap n fpd / (0.8 bf fbu), fbu = 14.2 MPa
  MRB7   construction-stage moment of one joist alone: Ap fpd z7, z7 = 0.55 x 12 cm
  Mfl    decompression moment with a 2.1 MPa tensile allowance:
         (P/Ac + P e / Wb + 21) Wb, P = Ap n sp, e = yb - 3, Wb = Ic / yb
  Mb     top-fibre compression limit 0.6 x 25 MPa: 150 Ic / (Hm - yb)
  Mr_et  hogging resistance of the joists over the props: 0.3 n MRB7
  Vu_mini shear without links: 0.07 x 25 / 1.5 MPa x b0 x 0.9 d
  Fa     strand anchorage at the support: 0.35 Ap n fpd
  M      differential shrinkage moment of the topping: 1e-4 x 110 000 daN/cm2
         x (bf h0) x (Hm - h0/2 - yb)
  Fp, E  long-term prestress force P and its eccentricity e
  Fbup   14.2 MPa (topping concrete 25 MPa / 1.5 x 0.85)
  B      width compressed under the support moment: b0
  Im     Ic
  Alpha  share of the self-weight stressed on the joist alone before the topping
         works with it: 1 + 0.5 x 12 / Hm
  D      d

Order (Num_Ordre): thinner floors first, and in each floor the weaker joist
first, so that the first row that passes is the most economical one.
The acoustic floor is always propped: its table holds propped rows only.
"""

import math
import os
import sys

ICI = os.path.dirname(os.path.abspath(__file__))

FPD = 0.9 * 17700 / 1.15      # daN/cm2
SP = 11000.0                  # daN/cm2
FBU = 142.0                   # daN/cm2 (14.2 MPa)
FBUP = 14.2                   # MPa
HP = 12.0                     # joist height, cm
KI = 0.45                     # long-term effective share of the gross inertia (creep, cracking)

# Joist types of the parameter table PPOUTREL: strand area (cm2) and heel (cm).
POUTRELLES = [
    ("113", 0.39, 10.0),
    ("114", 0.59, 10.0),
    ("115", 0.78, 10.0),
    ("116", 0.93, 10.0),
    ("117", 1.12, 10.0),
    ("118", 1.31, 10.0),
    ("137", 1.50, 13.5),
    ("158", 1.80, 13.5),
]

# Block weight per m2 of floor (daN/m2) by material and height.
BLOCS = {
    ("Béton", 12): 80, ("Béton", 16): 100, ("Béton", 20): 120, ("Béton", 25): 145,
    ("TCI", 16): 110, ("TCI", 20): 130, ("TCI", 25): 155,
    ("Polyst", 12): 3, ("Polyst", 16): 4, ("Polyst", 20): 5, ("Polyst", 25): 6,
    ("Acoust", 16): 150, ("Acoust", 20): 175,
}

# Families: table, block word in the designation, (block height, topping) pairs,
# flange kind, whether unpropped rows exist.
FAMILLES = [
    ("HOURDIAT", "Béton", [(12, 4), (16, 4), (16, 5), (20, 4), (20, 5), (25, 5), (25, 6)], "pleine", True),
    ("HOURDIST", "Béton", [(16, 4), (16, 5), (20, 4), (20, 5), (25, 5), (25, 6)], "partielle", True),
    ("TCI", "TCI", [(16, 4), (16, 5), (20, 4), (20, 5), (25, 5), (25, 6)], "incorporee", True),
    ("POLYSTYR", "Polyst", [(12, 4), (16, 4), (16, 5), (20, 5), (25, 5), (25, 6)], "pleine", True),
    ("ACOUSTIQ", "Béton", [(16, 5), (16, 6), (20, 5), (20, 6)], "pleine", False),
]

CHAMPS = ["Num_Ordre", "Entrevous", "Ep_Table", "Poutrelle", "Nb_Poutrelle", "Etais", "G1", "G2", "Hm",
          "MRB7", "Mra", "Mfl", "Mr_et", "Vu_mini", "Fa", "M", "Fp", "E", "Fbup", "B", "Im", "Mb",
          "Alpha", "D"]
TYPES = {"Num_Ordre": "SMALLINT", "Entrevous": "VARCHAR(15)", "Ep_Table": "DOUBLE",
         "Poutrelle": "VARCHAR(6)", "Nb_Poutrelle": "SMALLINT", "Etais": "SMALLINT"}


def section(bf, h0, b0, hb):
    """Gross T-section: area, centroid from the bottom, second moment (cm, cm2, cm4)."""
    af, aw = bf * h0, b0 * hb
    yf, yw = hb + h0 / 2, hb / 2
    ac = af + aw
    yb = (af * yf + aw * yw) / ac
    ic = bf * h0 ** 3 / 12 + af * (yf - yb) ** 2 + b0 * hb ** 3 / 12 + aw * (yw - yb) ** 2
    return ac, yb, ic


def ligne(famille, mot, hb, h0, table, poutrelle, ap, talon, n):
    a = 0.50 + talon / 100 * n          # nominal spacing, m
    hm = hb + h0
    b0 = talon * n + 2.0
    bf = {"pleine": a * 100, "partielle": 0.5 * a * 100, "incorporee": a * 100}[table]
    hf = h0 + 2.0 if table == "incorporee" else h0
    materiau = "Acoust" if famille == "ACOUSTIQ" else mot
    g1 = n * 20.0 / a + BLOCS[(materiau, hb)]
    g2 = 25.0 * h0 + 2500.0 * (b0 - talon * n) / 100 * hb / 100 / a
    if mot == "Polyst":
        # Cut polystyrene blocks leave a wider cast rib between them.
        g2 += 2500.0 * 0.08 * hb / 100 / a
    d = hm - 3.5
    aptot = ap * n
    x = aptot * FPD / (0.8 * bf * FBU)
    mra = aptot * FPD * (d - 0.4 * x) / 100
    mrb7 = ap * FPD * 0.40 * HP / 100
    ac, yb, ic = section(bf, hf, b0, hb)
    p = aptot * SP
    e = yb - 3.0
    wb = ic / yb
    mfl = (p / ac + p * e / wb + 21.0) * wb / 100
    mb = 150.0 * ic / (hm - yb) / 100
    vu = 0.07 * 250 / 1.5 * b0 * 0.9 * d
    fa = 0.35 * aptot * FPD
    m = 1e-4 * 110000 * (bf * hf) * (hm - hf / 2 - yb) / 100
    return {
        "Entrevous": f"{mot}{hb}", "Ep_Table": float(h0), "Poutrelle": poutrelle, "Nb_Poutrelle": n,
        "G1": round(g1, 1), "G2": round(g2, 1), "Hm": float(hm), "MRB7": round(mrb7, 1),
        "Mra": round(mra, 1), "Mfl": round(mfl, 1), "Mr_et": round(0.3 * n * mrb7, 1),
        "Vu_mini": round(vu, 1), "Fa": round(fa, 1), "M": round(m, 1), "Fp": round(p, 1),
        "E": round(e, 2), "Fbup": FBUP, "B": b0, "Im": round(KI * ic), "Mb": round(mb, 1),
        "Alpha": round(1 + 0.5 * HP / hm, 3), "D": d,
    }


def lignes_famille(famille, mot, montages, table, sans_etai):
    rows = []
    for hb, h0 in montages:
        for poutrelle, ap, talon in POUTRELLES:
            for n in (1, 2):
                for etais in ((0, 1) if sans_etai else (1,)):
                    r = ligne(famille, mot, hb, h0, table, poutrelle, ap, talon, n)
                    r["Etais"] = etais
                    rows.append(r)
    for i, r in enumerate(rows, start=1):
        r["Num_Ordre"] = i
    return rows


def sql_valeur(v):
    if isinstance(v, str):
        return "'" + v.replace("'", "''") + "'"
    if isinstance(v, float):
        return repr(v)
    return str(v)


def ecrire_sql(tables, chemin):
    with open(chemin, "w", encoding="utf-8") as f:
        f.write("-- tables: HOURDIAT, HOURDIST, TCI, POLYSTYR, ACOUSTIQ\n")
        f.write("-- Demo build-ups of beam-and-block floors, written by generer_catalogue.py\n")
        f.write("-- (section model and field meanings in that script). Do not edit by hand.\n")
        for nom, rows in tables.items():
            f.write(f"\nCREATE TABLE {nom} (\n")
            f.write(",\n".join('  "%s" %s' % (c, TYPES.get(c, "DOUBLE")) for c in CHAMPS))
            f.write("\n);\n")
            for r in rows:
                f.write(f"INSERT INTO {nom} VALUES ("
                        + ", ".join(sql_valeur(r[c]) for c in CHAMPS) + ");\n")
            # The screen reads the rows of one propping and joist choice in Num_Ordre order.
            f.write(f'CREATE INDEX "{nom}_Recherche" ON {nom} ("Etais", "Nb_Poutrelle", "Num_Ordre");\n')


# ---- A second, independent reading of the floor checks, to see what the demo rows give ----

def evaluer(L, G, Q, lb, cont, etai, acoustique, non_polyst, c, r_):
    pL, pR = {0: (0, 0), 1: (50, 0), 2: (50, 50)}[cont]
    r = 0 if not etai else ((1 if L < 2.65 else 2) if acoustique else (1 if L < 5.5 else 2))
    G50, Gx = (50.0, G - 50.0) if G >= 50 else (G, 0.0)
    G1, G2 = r_["G1"], r_["G2"]
    Gt = G1 + G2 + G50 + Gx
    MraC = r_["Mra"] * (1.35 * Gt + 1.5 * Q) / (1.5 * Gt + 2 * Q)
    n = r_["Nb_Poutrelle"]
    a = lb / 100 + (0.135 if ("137" in r_["Poutrelle"] or "158" in r_["Poutrelle"]) else 0.10) * n
    M0 = L * L * (1.35 * Gt + 1.5 * Q) * a / 8
    alpha = max(Q / (Gt + Q), 1 / 6)
    ct = 1 + 0.3 * alpha - (pL / 100 + pR / 100) / 2 if (pL or pR) else 1.0
    Mt = ct * M0
    Al = r_["Alpha"]
    k1 = [0.0, 1.25 * (1 - 5 * (Al - 1) * G2 / (16 * (Al * (G1 + G2) + G50 + Gx + Q))), 1.063][r]
    Ms = L * L * a * ((G1 + G2) * Al - (Al - 1) * k1 * G2 + G50 + Gx + Q) / 8 * ct
    k2 = [0.0, 1.25, 1.063][r]
    Mbs = L * L * a * (k2 * G2 + G50 + Gx + Q) / 8
    MrC = n * r_["MRB7"] * (1.35 * a * (G1 + G2) + 3 * c) / (1.5 * a * (G1 + G2) + 4 * c)
    l = L / (r + 1)
    MC = l * l * 1.35 * a * (G1 + G2) / 8 + l * l * 1.5 * c / 4
    ME = [0.0, 1.35 * (l * l * a * G2 / 8 - L * L * a * G1 / 8), 1.35 * (l * l * a * G2 / 10 - L * L * a * G1 / 8)][r]
    V = (1.35 * Gt + 1.5 * Q) * a * L / 2
    Hm = r_["Hm"]
    kh = 1.0 if Hm <= 20 else (1.2 - 0.01 * Hm if Hm <= 30 else 0.9)
    kE = 1.2 * kh if non_polyst else kh
    kc = 1 - 1.2 * ((pR / 100 + pL / 100) / 2 - 0.3 * alpha) if cont else 1.0
    w = (0.1 * G1 + 0.5 * G2 + 0.67 * G50 + Gx + 0.33 * Q) * a
    Lc = 100 * L
    f = Lc * Lc / (8 * kE * 10 * 13000 * r_["Im"]) * (Lc * Lc / 9.6 * (w / 100) * kc
                                                      + 0.33 * r_["M"] * 3 * 10 - 0.1 * r_["Fp"] * r_["E"])
    fadm = L / 10 + 0.5 if L >= 5 else L / 5
    checks = [MraC > Mt, r_["Mfl"] > Ms, r_["Mb"] > Mbs, MrC > MC, r_["Mr_et"] > ME, r_["Vu_mini"] > V,
              r_["Fa"] > V, f < fadm]
    return all(checks), checks


def chercher(rows, L, G, Q, lb, cont, etai, n, acoustique=False, non_polyst=True, c=50):
    for r_ in rows:
        if r_["Etais"] != (1 if etai else 0) or r_["Nb_Poutrelle"] != n:
            continue
        ok, _ = evaluer(L, G, Q, lb, cont, etai, acoustique, non_polyst, c, r_)
        if ok:
            return r_
    return None


def verifier(tables):
    """Prints, for a grid of ordinary houses, the build-up each family proposes."""
    for nom, rows in tables.items():
        ac, np_ = nom == "ACOUSTIQ", nom != "POLYSTYR"
        print(f"== {nom} ({len(rows)} rows)")
        for etai in ((True,) if ac else (True, False)):
            for L in (3.0, 4.0, 5.0, 5.5, 6.0, 6.5, 7.0, 7.5):
                cells = []
                for G, Q in ((100, 150), (150, 150), (250, 250)):
                    txt = "-"
                    for n in (1, 2):
                        r_ = chercher(rows, L, G, Q, 55, 0, etai, n, ac, np_)
                        if r_:
                            txt = f"{r_['Entrevous']}+{int(r_['Ep_Table'])} {r_['Poutrelle']}{'x2' if n == 2 else ''}"
                            break
                    cells.append(f"{txt:22}")
                print(f"  {'etaye' if etai else 'libre'} L={L:4.1f} " + " ".join(cells))


def main():
    tables = {nom: lignes_famille(nom, mot, montages, table, sans_etai)
              for nom, mot, montages, table, sans_etai in FAMILLES}
    ecrire_sql(tables, os.path.join(ICI, "20_jfl.sql"))
    if "--verifier" in sys.argv:
        verifier(tables)


if __name__ == "__main__":
    main()
