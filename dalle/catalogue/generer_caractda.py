#!/usr/bin/env python3
"""Builds the demonstration rows of the slab catalogue CaractDA from section mechanics.

    python3 generer_caractda.py > 30_dalle.sql      writes the SQL of the catalogue
    python3 generer_caractda.py --tableau            prints, for a grid of spans and loads,
                                                     the type each tool would choose

The rows are a plausible range, not the maker's real one. Two families:

* hollow-core slabs ("DA h-n": depth h cm, n prestressing strands), 1.20 m wide,
  depths 16 to 40 cm, each without topping and with a cast topping of 5 to 10 cm;
* wide slabs ("PN h-n"), 0.60 m wide, depths 12 to 20 cm, without topping and
  with the 5 cm topping.

Rows are numbered (Num_Ordre) by family, then by increasing depth and strands,
so that the first row that passes is the lightest and cheapest.

Section model (per slab, cm and MPa unless stated)
---------------------------------------------------
Slab: a B x h rectangle with n_c circular cores of diameter D centred at mid-depth,
so the centroid is at h/2:
    A  = B h - n_c pi D^2 / 4            I_d = B h^3 / 12 - n_c pi D^4 / 64
    W_d = I_d / (h/2) (top and bottom)   S = B h^2 / 8 - n_c D^3 / 12 (first moment above
    b_w = B - n_c D (web width)          the centroid)
Strands T12.5 (93 mm2, fp0.1k 1600 MPa) at 3.5 cm from the soffit, eccentricity
e = h/2 - 3.5; stress after all losses 1100 MPa, so P = n . 93 . 1100 N.

Concrete: slab C45/55, topping C25/30. Instantaneous modulus E_i = 11000 fc^(1/3);
the catalogue holds the long-term modulus E_v = E_i / 3 (`Evd`, `Evm`), which the
deflection formulas use as written (they divide by 3 where the load is short-term).
fctm = 0.3 fck^(2/3); fctd = 0.7 fctm / 1.5.

Composite section (topping of thickness e_t homogenised with n = E_topping / E_slab):
    A_c = A + n B e_t, centroid y_c, I_c (`Im`); section moduli
    W_cS at the top of the topping, W_cE at the top of the slab, W_cI at the soffit.
Without topping the composite is the slab itself.

The self-weight G1 + G2 is carried by the slab alone; the loads G and Q laid later
by the composite. Stress moments are written in composite terms, the self-weight
being scaled at each fibre by the ratio of the composite to the bare-slab modulus:
AlphaE = W_cI / W_d at the soffit (the fibre in tension) and AlphaI = W_cE / W_d at
the top of the slab (the interface with the topping), so that exactly
    sigma_soffit   = sigma_p,bot - (AlphaE M_g + M_a) / W_cI
    sigma_top_slab = sigma_p,top + (AlphaI M_g + M_a) / W_cE.
Prestress alone: sigma_p,top = P/A - P e / W_d, sigma_p,bot = P/A + P e / W_d.

Resisting values (daN.m and daN per slab, 1 daN.m = 10^4 N.mm):
    MuR   ultimate moment of the composite: T = A_p fpd (fpd = 1600/1.15), stress block
          0.8 x at fcd (topping 25/1.5, slab 45/1.5), MuR = T z
    MeR   ultimate moment of the bare slab, which carries the fresh topping and the
          site load while the floor is built
    MraRs characteristic combination, top of the topping: 0.6 fck_t W_cS / n
          (without topping there is no such fibre: the same as MraRi, which governs)
    MraRe characteristic combination, soffit, tension at most fctm: (sigma_p,bot + fctm) W_cI
    MraRi characteristic combination, top of the slab: (0.6 fck - sigma_p,top) W_cE
    MfrR  frequent combination, soffit decompressed at most: sigma_p,bot W_cI
    MqpR  quasi-permanent combination, soffit keeps 1 MPa: (sigma_p,bot - 1) W_cI
    MpR   permanent loads, soffit keeps 1.5 MPa: (sigma_p,bot - 1.5) W_cI
    Vu2   shear of the uncracked webs: I_d b_w / S . sqrt(fctd^2 + 0.8 sigma_cp fctd)
    Vu3   shear in the zone cracked by bending:
          (0.18/1.5 k (100 rho fck)^(1/3) + 0.15 sigma_cp) b_w d, not below
          (0.035 k^1.5 fck^0.5 + 0.15 sigma_cp) b_w d, k = 1 + sqrt(200/d) <= 2
The frequent, quasi-permanent and permanent moments all scale the self-weight with
AlphaE, which is exact for the soffit where those three limits apply.

Deflection terms:
    Fe  = P e in N.m (the prestress camber)
    M   = differential shrinkage of the topping, N.m: eps 2e-4 x E_topping/3 x
          B e_t x (lever arm from the topping centre to y_c); 0 without topping
    Ki  = I_c / I_d (informative)
Weights: G1 = 25 A / B (daN/m2, 2500 kg/m3); G2 = 10 daN/m2 of joint grout plus
25 e_t for the topping.
"""
import math
import sys

TORON_MM2 = 93.0
FP01K = 1600.0
SIGMA_P_INF = 1100.0
FCK, FCK_T = 45.0, 25.0
ENROBAGE = 3.5  # cm, soffit to strand centre


def module_instantane(fc):
    return 11000.0 * fc ** (1.0 / 3.0)


def fctm(fc):
    return 0.3 * fc ** (2.0 / 3.0)


# family, marker, width (cm), [(depth, core diameter, cores, [strands...])], toppings
FAMILLES = [
    ("DA", 120.0, [
        (16, 11.5, 8, [4, 6, 8]),
        (20, 15.0, 6, [5, 7, 9]),
        (25, 19.0, 5, [6, 8, 11]),
        (30, 23.0, 4, [7, 10, 13]),
        (40, 30.0, 3, [9, 11, 13]),
    ], [0, 5, 6, 7, 8, 9, 10]),
    ("PN", 60.0, [
        (12, 8.0, 4, [2, 3, 4]),
        (16, 11.5, 3, [2, 3, 4]),
        (20, 15.0, 3, [3, 5, 7]),
    ], [0, 5]),
]


def ligne(marqueur, B, h, D, nc, n, et):
    A = B * h - nc * math.pi * D * D / 4.0                      # cm2
    Id = B * h ** 3 / 12.0 - nc * math.pi * D ** 4 / 64.0       # cm4
    Wd = Id / (h / 2.0)                                         # cm3
    S = B * h * h / 8.0 - nc * D ** 3 / 12.0                    # cm3
    bw = B - nc * D                                             # cm
    Ap = n * TORON_MM2                                          # mm2
    e = h / 2.0 - ENROBAGE                                      # cm
    P = Ap * SIGMA_P_INF                                        # N

    Ei = module_instantane(FCK)
    nt = module_instantane(FCK_T) / Ei
    # composite section, homogenised in slab concrete
    At = nt * B * et
    Ac = A + At
    yc = (A * h / 2.0 + At * (h + et / 2.0)) / Ac
    Ic = (Id + A * (yc - h / 2.0) ** 2 + nt * B * et ** 3 / 12.0
          + At * (h + et / 2.0 - yc) ** 2)
    if et == 0:
        WcS = WcE = WcI = Wd
    else:
        WcS = Ic / (h + et - yc)
        WcE = Ic / (h - yc)
        WcI = Ic / yc
    alphaE = WcI / Wd   # soffit
    alphaI = WcE / Wd   # top of the slab

    # stresses of the prestress alone, MPa (N, mm)
    A_mm2, Wd_mm3 = A * 100.0, Wd * 1000.0
    sp_top = P / A_mm2 - P * e * 10.0 / Wd_mm3
    sp_bot = P / A_mm2 + P * e * 10.0 / Wd_mm3

    def daNm(sigma, W_cm3):  # MPa x cm3 -> daN.m
        return sigma * W_cm3 * 1000.0 / 1e4

    # ultimate moments
    fpd = FP01K / 1.15

    def moment_ultime(hauteur_table):
        T = Ap * fpd                                  # N
        d = (h + hauteur_table - ENROBAGE) * 10.0     # mm
        fcd_t, fcd = FCK_T / 1.5, FCK / 1.5
        Bmm = B * 10.0
        cap_table = 0.8 * hauteur_table * 10.0 * Bmm * fcd_t
        if T <= cap_table:
            y = T / (Bmm * fcd_t)                      # block depth
            z = d - y / 2.0
        else:
            reste = T - cap_table
            y2 = reste / (Bmm * fcd)
            yt = 0.8 * hauteur_table * 10.0
            # centre of the two blocks measured from the top
            yg = (cap_table * yt / 2.0 + reste * (hauteur_table * 10.0 + y2 / 2.0)) / T
            z = d - yg
        return T * z / 1e4

    MuR = moment_ultime(et)
    MeR = moment_ultime(0.0)

    MraRi = daNm(0.6 * FCK - sp_top, WcE)
    MraRs = 0.6 * FCK_T * WcS / nt * 1000.0 / 1e4 if et else MraRi
    MraRe = daNm(sp_bot + fctm(FCK), WcI)
    MfrR = daNm(sp_bot, WcI)
    MqpR = daNm(sp_bot - 1.0, WcI)
    MpR = daNm(sp_bot - 1.5, WcI)

    # shear, N -> daN
    fctd = 0.7 * fctm(FCK) / 1.5
    scp = P / A_mm2
    Vu2 = (Id * 1e4) * (bw * 10.0) / (S * 1e3) * math.sqrt(fctd ** 2 + 0.8 * scp * fctd) / 10.0
    d = (h + et - ENROBAGE) * 10.0
    k = min(2.0, 1.0 + math.sqrt(200.0 / d))
    rho = min(0.02, Ap / (bw * 10.0 * d))
    v1 = 0.18 / 1.5 * k * (100.0 * rho * FCK) ** (1.0 / 3.0)
    vmin = 0.035 * k ** 1.5 * FCK ** 0.5
    Vu3 = (max(v1, vmin) + 0.15 * scp) * bw * 10.0 * d / 10.0

    Ev = Ei / 3.0
    Fe = P * e / 100.0                                   # N.m
    Et_eff = module_instantane(FCK_T) / 3.0 * 1e6        # Pa
    Mret = 0.0
    if et:
        Mret = 2e-4 * Et_eff * (B / 100.0) * (et / 100.0) * ((h + et / 2.0 - yc) / 100.0)

    G1 = 25.0 * A / B
    G2 = 10.0 + 25.0 * et
    return dict(Type=f"{marqueur} {h}-{n}", G1=G1, G2=G2, AlphaI=alphaI, AlphaE=alphaE,
                MuR=MuR, MeR=MeR, MraRs=MraRs, MraRe=MraRe, MraRi=MraRi, MfrR=MfrR,
                MqpR=MqpR, MpR=MpR, Vu2=Vu2, Vu3=Vu3, Evd=Ev, Id=Id, Evm=Ev,
                Im=Ic, Fe=Fe, M=Mret, Ki=Ic / Id, Ep_Table=float(et))


CHAMPS = ["G1", "G2", "AlphaI", "AlphaE", "MuR", "MeR", "MraRs", "MraRe", "MraRi", "MfrR",
          "MqpR", "MpR", "Vu2", "Vu3", "Evd", "Id", "Evm", "Im", "Fe", "M", "Ki", "Ep_Table"]
# Rounding kept in the table: enough digits for the checks, readable for the dealer.
DECIMALES = {"AlphaI": 4, "AlphaE": 4, "Ki": 4, "Ep_Table": 0, "G1": 1, "G2": 1}


def lignes():
    out = []
    num = 0
    for marqueur, B, sections, tables in FAMILLES:
        for h, D, nc, torons in sections:
            for n in torons:
                for et in tables:
                    num += 1
                    l = ligne(marqueur, B, h, D, nc, n, et)
                    for c in CHAMPS:
                        l[c] = round(l[c], DECIMALES.get(c, 1))
                    l["Num_Ordre"] = num
                    out.append(l)
    return out


def sql():
    out = ["-- tables: CaractDA",
           "-- Slab catalogue of the demonstration database: hollow-core slabs 1.20 m wide",
           "-- (types DA) and wide slabs 0.60 m wide (types PN), one row per slab type and",
           "-- topping thickness. Generated by generer_caractda.py from section mechanics",
           "-- (see that script); do not edit by hand.",
           "",
           "CREATE TABLE CaractDA (",
           '  "Num_Ordre" INTEGER PRIMARY KEY,',
           '  "Type" VARCHAR(20),']
    out += [f'  "{c}" DOUBLE,' for c in CHAMPS[:-1]]
    out += [f'  "{CHAMPS[-1]}" DOUBLE', ");"]
    for l in lignes():
        valeurs = ", ".join([str(l["Num_Ordre"]), "'" + l["Type"] + "'"]
                            + [repr(l[c]) for c in CHAMPS])
        out.append(f"INSERT INTO CaractDA VALUES ({valeurs});")
    return "\n".join(out) + "\n"


# --- Check of the range: the same formulas as the engine, for the grid of usual cases.
def evaluer(l, L, b, G, Q, p1, p2, et, kf):
    k0 = 14 / (7 + math.sqrt(54))
    k1, k2 = (k0, 1.0) if (G + l["G1"] + l["G2"] + p2 * Q) / 4 > G else (1.3 * k0, (k0 + 1) / 3)
    G12 = l["G1"] + l["G2"]
    c = L * L * b / 8
    aE, aI = l["AlphaE"], l["AlphaI"]
    Mu = c * (1.35 * (G + G12) + 1.5 * Q)
    Me = c * (1.2 * G12 + (50 if et == 0 else 100))
    MraS, MraE, MraI = c * (G + Q), c * (aE * G12 + G + Q), c * (aI * G12 + G + Q)
    Mfr, Mqp, Mp = c * (aE * G12 + G + p1 * Q), c * (aE * G12 + G + p2 * Q), c * (aE * G12 + G)
    Vu = b * (1.35 * (G + G12) + 1.5 * Q) * L / 2
    q = 10 * Q * b
    EId = l["Evd"] * 1e6 * l["Id"] * 1e-8
    EIm = l["Evm"] * 1e6 * l["Im"] * 1e-8
    K, A = L * L / (8 * EId), L * L / 9.6
    if et == 0:
        f1 = 5 * q * L ** 4 / (3 * 384 * EId)
        f2 = K * (A * b * (10 * G12 * k0 / 3 + 10 * G * k1 / 3 + 10 * (Q / 2) * k2
                           + 10 * (Q - Q / 2) / 3) - (k0 / 3) * l["Fe"])
    else:
        f1 = q * L ** 4 / (256 * EIm)
        R = 2 * l["Id"] / (l["Im"] + l["Id"])
        f2 = (K * (A * b * (10 * G12 * k0 / 3 + R * (10 * G * k1 / 3 + 10 * (Q / 2) * k2))
                   - (k0 / 3) * l["Fe"]) + L * L / (8 * EIm) * (L * L * 10 * b * Q / 28.8 + l["M"]))
    fadm = kf * (L / 10 + 0.5) / 100 if L > 5 else kf * (L / 5) / 100
    return (l["Ep_Table"] == et and l["MuR"] > Mu and l["MeR"] > Me and l["MraRs"] > MraS
            and l["MraRe"] > MraE and l["MraRi"] > MraI and l["MfrR"] > Mfr and l["MqpR"] > Mqp
            and l["MpR"] > Mp and l["Vu2"] > Vu and l["Vu3"] > Vu and fadm > f1 and fadm > f2)


def choix(rows, pn, L, G, Q, et, p1=0.75, p2=0.65, kf=1):
    b = 0.6 if pn else 1.2
    for l in rows:
        if ("PN" in l["Type"]) == pn and evaluer(l, L, b, G, Q, p1, p2, et, kf):
            return l["Type"]
    return "-"


def tableau():
    rows = lignes()
    for pn, portees, tables in [(False, [4, 6, 8, 10, 12, 14, 16, 17], [0, 5, 10]),
                                (True, [3, 4, 5, 6, 7, 8, 8.5], [0, 5])]:
        print("Portanes" if pn else "Dalles alvéolées", "(psi1 0.75, psi2 0.65, fragile)")
        for et in tables:
            for G, Q in [(50, 150), (150, 250), (300, 500)]:
                cas = [f"{L}:{choix(rows, pn, L, G, Q, et)}" for L in portees]
                print(f"  table {et:2} G {G:3} Q {Q:3}  " + "  ".join(cas))


if __name__ == "__main__":
    if "--tableau" in sys.argv:
        tableau()
    else:
        sys.stdout.write(sql())
