#!/usr/bin/env python3
"""Source drawings of the floor screen and of its printed page.

    python3 dessiner_montages.py      # rewrites the SVG files beside this script

Each build-up drawing is a cross-section of the floor at 4 px per centimetre:
prestressed joists (single or twin per rib), the blocks of the family resting
on the joist heels, the concrete cast between the blocks and the topping with
its mesh. The continuity drawings are elevations of the span on its supports
with the hat steel over them: none, one side (the right support continuous, as
the result texts read) and both sides.

The build turns every SVG into the picture the screen loads (see CMakeLists.txt).
"""

import os

ICI = os.path.dirname(os.path.abspath(__file__))
S = 4.0                      # px per cm
LARG, HAUT = 380, 185        # build-up drawing size, px
Y0 = 125                     # underside of the floor
HEEL_W, HEEL_H = 10.0, 4.0   # joist heel, cm
WEB_W, JOIST_H = 4.0, 12.0   # joist web and height, cm
POLICE = 'font-family="Arial, Liberation Sans, Helvetica, sans-serif"'

BETON = "#c8c8c8"            # cast concrete
PREFA = "#8f8f8f"            # precast joist
BLOC = "#e8d9b5"             # concrete block
POLY = "#f4f8fc"             # polystyrene
TRAIT = "#202020"
COTE = "#b00000"


def svg(largeur, hauteur, titre, corps):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{largeur}" height="{hauteur}" '
            f'viewBox="0 0 {largeur} {hauteur}" {POLICE} font-size="12">\n'
            f'  <title>{titre}</title>\n'
            f'  <rect width="{largeur}" height="{hauteur}" fill="#ffffff"/>\n{corps}</svg>\n')


def poly(points, fill, stroke=TRAIT, width=1.2, extra=""):
    pts = " ".join(f"{x:.1f},{y:.1f}" for x, y in points)
    return f'  <polygon points="{pts}" fill="{fill}" stroke="{stroke}" stroke-width="{width}" {extra}/>\n'


def couper(points, xmin, xmax):
    """Part of a polygon between two vertical lines (the renderer has no clip paths)."""
    def bord(pts, dedans, inter):
        sortie = []
        for i, p in enumerate(pts):
            q = pts[i - 1]
            if dedans(p):
                if not dedans(q):
                    sortie.append(inter(q, p))
                sortie.append(p)
            elif dedans(q):
                sortie.append(inter(q, p))
        return sortie

    def a_x(x0):
        return lambda q, p: (x0, q[1] + (p[1] - q[1]) * (x0 - q[0]) / (p[0] - q[0]))

    pts = bord(list(points), lambda p: p[0] >= xmin, a_x(xmin))
    return bord(pts, lambda p: p[0] <= xmax, a_x(xmax)) if pts else []


class Fenetre:
    """Collects shapes and keeps only what lies between xmin and xmax."""

    def __init__(self, xmin, xmax):
        self.xmin, self.xmax = xmin, xmax

    def poly(self, points, fill, **kw):
        pts = couper(points, self.xmin, self.xmax)
        return poly(pts, fill, **kw) if len(pts) >= 3 else ""

    def rect(self, x, y, w, h, fill, **kw):
        x0, x1 = max(x, self.xmin), min(x + w, self.xmax)
        return rect(x0, y, x1 - x0, h, fill, **kw) if x1 - x0 > 1 else ""

    def ligne(self, x1, y1, x2, y2, **kw):
        if min(x1, x2) < self.xmin or max(x1, x2) > self.xmax:
            return ""
        return ligne(x1, y1, x2, y2, **kw)


def rect(x, y, w, h, fill, stroke=TRAIT, width=1.0, extra=""):
    return (f'  <rect x="{x:.1f}" y="{y:.1f}" width="{w:.1f}" height="{h:.1f}" fill="{fill}" '
            f'stroke="{stroke}" stroke-width="{width}" {extra}/>\n')


def texte(x, y, t, anchor="middle", size=12, weight="normal", fill=TRAIT):
    return (f'  <text x="{x:.1f}" y="{y:.1f}" text-anchor="{anchor}" font-size="{size}" '
            f'font-weight="{weight}" fill="{fill}">{t}</text>\n')


def ligne(x1, y1, x2, y2, stroke=TRAIT, width=1.0, extra=""):
    return (f'  <line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" stroke="{stroke}" '
            f'stroke-width="{width}" {extra}/>\n')


def poutrelle(xc):
    """One inverted-T prestressed joist centred on xc."""
    hw, ww = HEEL_W * S / 2, WEB_W * S / 2
    yh, yt = Y0 - HEEL_H * S, Y0 - JOIST_H * S
    out = poly([(xc - hw, Y0), (xc + hw, Y0), (xc + hw, yh), (xc + ww, yh - 6), (xc + ww, yt),
                (xc - ww, yt), (xc - ww, yh - 6), (xc - hw, yh)], PREFA)
    for dx in (-hw / 2, hw / 2):
        out += f'  <circle cx="{xc + dx:.1f}" cy="{Y0 - 2 * S:.1f}" r="2.6" fill="#000000"/>\n'
    out += f'  <circle cx="{xc:.1f}" cy="{yt + 6:.1f}" r="2" fill="#000000"/>\n'
    return out


def nervure(xc, n):
    """The joists of one rib: a single joist or two side by side."""
    if n == 1:
        return poutrelle(xc)
    d = HEEL_W * S / 2
    return poutrelle(xc - d) + poutrelle(xc + d)


def bords_talons(xc, n):
    """Left and right edges of the heels of a rib."""
    demi = HEEL_W * S * n / 2
    return xc - demi, xc + demi


def bloc_beton(f, xg, xd, hb, alvéoles=3, plein=False, table_incorporee=False):
    """Concrete block between two heels (xg: right edge of the left heel, xd: left edge of the right heel)."""
    appui = 12.0                  # foot resting on the heel ledge, px
    yt = Y0 - hb * S
    ytalon = Y0 - HEEL_H * S
    pts = [(xg, Y0), (xd, Y0), (xd, ytalon), (xd + appui, ytalon), (xd + appui, yt),
           (xg - appui, yt), (xg - appui, ytalon), (xg, ytalon)]
    out = f.poly(pts, BLOC)
    if table_incorporee:
        # The block's own compression table: a solid band over its whole width.
        out += f.rect(xg - appui, yt, xd - xg + 2 * appui, 3 * S, "#b99b62", width=1.0)
    if not plein:
        largeur = xd - xg
        haut_cell = (hb - 4.0 - (3 if table_incorporee else 0)) * S
        y_cell = yt + (3 * S if table_incorporee else 2 * S)
        pas = largeur / alvéoles
        for i in range(alvéoles):
            out += f.rect(xg + i * pas + 6, y_cell, pas - 12, haut_cell - 2 * S, "#ffffff", width=0.8)
    else:
        for i in range(2):
            cx = xg + (xd - xg) * (i + 1) / 3
            out += f.rect(cx - 8, yt + 3 * S, 16, (hb - 8) * S, "#ffffff", width=0.8)
    return out


def bloc_polystyrene(f, xg, xd, hb, xg_rib, xd_rib):
    """Cut polystyrene block: its tongues run under the joist heels."""
    yt = Y0 - hb * S
    ytalon = Y0 - HEEL_H * S
    sous = 2.0 * S               # tongue under the heel
    appui = 10.0
    pts = [(xg_rib, Y0 + sous), (xd_rib, Y0 + sous), (xd_rib, Y0), (xd, Y0), (xd, ytalon),
           (xd + appui, ytalon), (xd + appui, yt), (xg - appui, yt), (xg - appui, ytalon), (xg, ytalon),
           (xg, Y0), (xg_rib, Y0)]
    out = f.poly(pts, POLY)
    # Hatching of the expanded polystyrene.
    for i in range(int((xd - xg) // 14)):
        x = xg + 8 + i * 14
        out += f.ligne(x, yt + 6, x + 8, Y0 - 6, stroke="#7fa7cc", width=0.7)
    return out


def montage(famille, n):
    hb = {"type": 16, "partielle": 16, "tci": 16, "polyst": 16, "acoustique": 16}[famille]
    h0 = {"type": 4, "partielle": 3, "tci": 3, "polyst": 5, "acoustique": 6}[famille]
    ribs = [70.0, 310.0] if n == 1 else [80.0, 300.0]
    corps = ""
    y_top = Y0 - (hb + h0) * S
    # Cast concrete: topping and the ribs between the blocks.
    corps += rect(10, y_top, LARG - 20, (hb + h0) * S - HEEL_H * S, BETON, width=1.2)
    # Blocks: the full one between the two ribs and half ones at each end.
    g0, d0 = bords_talons(ribs[0], n)
    g1, d1 = bords_talons(ribs[1], n)
    milieu = Fenetre(-1e9, 1e9)
    gauche = Fenetre(10, ribs[0])
    droite = Fenetre(ribs[1], LARG - 10)
    if famille == "polyst":
        corps += bloc_polystyrene(milieu, d0, g1, hb, ribs[0], ribs[1])
        corps += bloc_polystyrene(gauche, d0 - 240, g0, hb, ribs[0] - 240, ribs[0])
        corps += bloc_polystyrene(droite, d1, g1 + 240, hb, ribs[1], ribs[1] + 240)
    else:
        opts = {"type": {}, "partielle": {}, "tci": {"table_incorporee": True},
                "acoustique": {"plein": True}}[famille]
        hbloc = hb + (2 if famille == "partielle" else 0)
        corps += bloc_beton(milieu, d0, g1, hbloc, **opts)
        corps += bloc_beton(gauche, d0 - 240, g0, hbloc, **opts)
        corps += bloc_beton(droite, d1, g1 + 240, hbloc, **opts)
    for xc in ribs:
        corps += nervure(xc, n)
    # Mesh of the topping.
    y_mesh = y_top + h0 * S / 2 if famille not in ("partielle", "tci") else y_top + h0 * S / 2
    corps += ligne(14, y_mesh, LARG - 14, y_mesh, stroke="#303030", width=1.0, extra='stroke-dasharray="6,3"')
    # Ends of the drawing: broken-off section.
    for x in (10, LARG - 10):
        corps += ligne(x, y_top - 4, x, Y0 + 4, stroke="#ffffff", width=3)
        corps += f'  <polyline points="{x},{y_top - 4} {x - 4},{y_top + 18} {x + 4},{y_top + 40} {x},{Y0 + 4}" fill="none" stroke="{TRAIT}" stroke-width="1"/>\n'
    # Captions.
    table = {"type": "Table de compression", "partielle": "Table de compression partielle",
             "tci": "Table de compression (entrevous TCI)", "polyst": "Table de compression",
             "acoustique": "Table de compression renforcée"}[famille]
    entrevous = {"type": "Entrevous béton", "partielle": "Entrevous béton", "tci": "Entrevous TCI",
                 "polyst": "Entrevous polystyrène découpé", "acoustique": "Entrevous béton acoustique"}[famille]
    corps += texte(LARG / 2, y_top - 12, table, size=13, weight="bold")
    corps += ligne(LARG / 2, y_top - 8, LARG / 2, y_top + 4, stroke=COTE)
    corps += texte((d0 + g1) / 2, Y0 + 30, entrevous, size=12)
    corps += ligne((d0 + g1) / 2, Y0 + 18, (d0 + g1) / 2, Y0 - 12, stroke=COTE)
    joints = "Poutrelles jumelées" if n == 2 else "Poutrelle"
    corps += texte(ribs[0], Y0 + 48, joints, size=12)
    corps += ligne(ribs[0], Y0 + 36, ribs[0], Y0 - 4, stroke=COTE)
    titre = f"Montage {famille}, {'2 poutrelles' if n == 2 else '1 poutrelle'} par nervure"
    return svg(LARG, HAUT, titre, corps)


def continuite(cote):
    """Elevation of the span: 0 no continuity, 1 right support continuous, 2 both."""
    w, h = 460, 80
    corps = ""
    yd, ep = 28, 12
    xg, xd = 60, 400
    x0 = 8 if cote == 2 else xg - 14
    x1 = w - 8 if cote >= 1 else xd + 14
    corps += rect(x0, yd, x1 - x0, ep, BETON, width=1.2)
    for x in (xg, xd):
        corps += rect(x - 14, yd + ep, 28, h - yd - ep - 4, "#d8d0c0", width=1.0)
        for k in range(4):
            yy = yd + ep + 6 + k * 9
            corps += ligne(x - 14, yy + 8, x + 14, yy, stroke="#8a7f6a", width=0.8)
    # Continuation of the floor beyond a continuous support.
    for x in ([x0] if cote == 2 else []) + ([x1] if cote >= 1 else []):
        corps += ligne(x, yd - 4, x, yd + ep + 4, stroke="#ffffff", width=3)
        corps += f'  <polyline points="{x},{yd - 4} {x - 3},{yd + 4} {x + 3},{yd + 9} {x},{yd + ep + 4}" fill="none" stroke="{TRAIT}" stroke-width="1"/>\n'
    # Hat steel: short over an end support, long over a continuous one.
    acier = "#0050a0"
    def chapeau(x, continu, vers_droite=True):
        if continu:
            return f'  <polyline points="{x - 85},{yd + 8} {x - 85},{yd + 3} {x + 85},{yd + 3} {x + 85},{yd + 8}" fill="none" stroke="{acier}" stroke-width="2.5"/>\n'
        sens = 1 if vers_droite else -1
        return f'  <polyline points="{x - 8 * sens},{yd + 9} {x - 8 * sens},{yd + 3} {x + 68 * sens},{yd + 3}" fill="none" stroke="{acier}" stroke-width="2.5"/>\n'
    corps += chapeau(xg, cote == 2, True)
    corps += chapeau(xd, cote >= 1, False)
    # Span arrow.
    corps += ligne(xg, 12, xd, 12, stroke=COTE)
    corps += ligne(xg, 7, xg, 17, stroke=COTE) + ligne(xd, 7, xd, 17, stroke=COTE)
    corps += texte((xg + xd) / 2, 9, "L", size=11, fill=COTE)
    titre = {0: "Sans continuité", 1: "Continuité d'un côté", 2: "Continuité des deux côtés"}[cote]
    return svg(w, h, titre, corps)


DESSINS = {
    "montage-type.svg": ("type", 1), "montage-type-2.svg": ("type", 2),
    "montage-table-partielle.svg": ("partielle", 1), "montage-table-partielle-2.svg": ("partielle", 2),
    "montage-tci.svg": ("tci", 1), "montage-tci-2.svg": ("tci", 2),
    "montage-polystyrene.svg": ("polyst", 1), "montage-polystyrene-2.svg": ("polyst", 2),
    "montage-acoustique.svg": ("acoustique", 1), "montage-acoustique-2.svg": ("acoustique", 2),
}


def main():
    for nom, (famille, n) in DESSINS.items():
        with open(os.path.join(ICI, nom), "w", encoding="utf-8") as f:
            f.write(montage(famille, n))
    for cote, nom in ((0, "continuite-sans.svg"), (1, "continuite-1.svg"), (2, "continuite-2.svg")):
        with open(os.path.join(ICI, nom), "w", encoding="utf-8") as f:
            f.write(continuite(cote))


if __name__ == "__main__":
    main()
