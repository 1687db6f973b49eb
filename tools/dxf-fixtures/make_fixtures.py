#!/usr/bin/python3
"""Writes the DXF test drawings of the importer into tests/dxf/data/ with Debian's python3-ezdxf,
and geometry.txt beside them: for every file the polylines the importer must give, in plotter
units (40 per millimetre), so the tests check the importer against what was written here.

Run from the repository root: /usr/bin/python3 tools/dxf-fixtures/make_fixtures.py [importer|ovrin]
(no argument writes both sets). The generated files are committed; the build does not need ezdxf.

geometry.txt: a line "file NAME" starts a file; then one line per polyline, in output order:
"open|closed x0 y0 x1 y1" (first and last point).

The converter library Ovrin's drawings go to tests/dxfconv/data/: for each NAME.dxf the HPGL
Ovrin must give at scales 1 and 2 (NAME.scale1.hpgl, NAME.scale2.hpgl), made here from the
entity data written, not by reading the file back.
"""
import math
import os
import sys

import ezdxf

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "dxf", "data")
U = 40.0  # plotter units per drawing unit


def mat_place(ins, sx, sy, rot_deg, base):
    """insertion point + rotation(scale x (point - base point)) as (a, b, c, d, tx, ty)."""
    r = math.radians(rot_deg)
    cs, sn = math.cos(r), math.sin(r)
    a, b, c, d = cs * sx, -sn * sy, sn * sx, cs * sy
    return (a, b, c, d, ins[0] - (a * base[0] + b * base[1]), ins[1] - (c * base[0] + d * base[1]))


def mat_mul(m, n):  # m after n
    a, b, c, d, tx, ty = m
    e, f, g, h, ux, uy = n
    return (a * e + b * g, a * f + b * h, c * e + d * g, c * f + d * h,
            a * ux + b * uy + tx, c * ux + d * uy + ty)


def apply(m, p):
    a, b, c, d, tx, ty = m
    return (a * p[0] + b * p[1] + tx, c * p[0] + d * p[1] + ty)


IDENT = (1, 0, 0, 1, 0, 0)


def basis(i, p, t, u):
    """Cox-de Boor basis function N(i, p) at t (right end handled by the caller)."""
    if p == 0:
        return 1.0 if u[i] <= t < u[i + 1] else 0.0
    out = 0.0
    if u[i + p] != u[i]:
        out += (t - u[i]) / (u[i + p] - u[i]) * basis(i, p - 1, t, u)
    if u[i + p + 1] != u[i + 1]:
        out += (u[i + p + 1] - t) / (u[i + p + 1] - u[i + 1]) * basis(i + 1, p - 1, t, u)
    return out


def spline_point(ctrl, p, u, t):
    n = len(ctrl)
    if t >= u[n]:  # the curve's end: the limit from the left
        t = u[n] - (u[n] - u[p]) * 1e-12
    x = y = 0.0
    for i in range(n):
        w = basis(i, p, t, u)
        x += w * ctrl[i][0]
        y += w * ctrl[i][1]
    return (x, y)


class Expect:
    """Collects the expected polylines of one drawing."""

    def __init__(self):
        self.shapes = []
        self.blocks = {}  # name -> (base, [(kind, points...)], [nested inserts])

    def add(self, m, start, end, closed):
        s, e = apply(m, start), apply(m, end)
        self.shapes.append(("closed" if closed else "open", s[0] * U, s[1] * U, e[0] * U, e[1] * U))

    def shape_of(self, e):
        """(start, end, closed) in drawing units for an entity, or None when not drawn."""
        t = e.dxftype()
        if t == "LINE":
            return (tuple(e.dxf.start)[:2], tuple(e.dxf.end)[:2], False)
        if t == "LWPOLYLINE":
            pts = [tuple(p[:2]) for p in e.get_points()]
            closed = bool(e.dxf.flags & 1)
            return (pts[0], pts[0] if closed else pts[-1], closed)
        if t == "POLYLINE":
            pts = [tuple(v.dxf.location)[:2] for v in e.vertices]
            closed = bool(e.dxf.flags & 1)
            return (pts[0], pts[0] if closed else pts[-1], closed)
        if t == "CIRCLE":
            c, r = e.dxf.center, e.dxf.radius
            return ((c[0] + r, c[1]), (c[0] + r, c[1]), True)
        if t == "ARC":
            return (tuple(e.start_point)[:2], tuple(e.end_point)[:2], False)
        if t == "ELLIPSE":
            full = abs((e.dxf.end_param - e.dxf.start_param) % (2 * math.pi)) < 1e-12
            return (tuple(e.start_point)[:2], tuple(e.end_point)[:2], full)
        if t == "SPLINE":
            ctrl = [tuple(p[:2]) for p in e.control_points]
            u = list(e.knots)
            p = e.dxf.degree
            s = spline_point(ctrl, p, u, u[p])
            end = spline_point(ctrl, p, u, u[len(ctrl)])
            closed = bool(e.dxf.flags & 1)
            return (s, s if closed else end, closed)
        return None


def save(doc, name, expect, version=None, crlf=False):
    path = os.path.join(OUT, name)
    doc.saveas(path)
    if version or crlf:
        with open(path, "rb") as f:
            data = f.read()
        if version:
            data = data.replace(b"\nAC1015\n", b"\n" + version.encode() + b"\n", 1)
        if crlf:
            data = data.replace(b"\n", b"\r\n")
        with open(path, "wb") as f:
            f.write(data)
    GEOMETRY.append("file " + name)
    for s in expect.shapes:
        GEOMETRY.append("%s %.6f %.6f %.6f %.6f" % s)


def collect(expect, space, m=IDENT, depth=0):
    """Expected shapes of a layout or block, inserts expanded depth first (block entities first,
    then its inserts, in the order the importer writes them)."""
    inserts = []
    for e in space:
        if e.dxftype() == "INSERT":
            inserts.append(e)
            continue
        s = expect.shape_of(e)
        if s:
            expect.add(m, *s)
    return inserts


def expand(expect, doc, ins, m, depth=0):
    block = doc.blocks.get(ins.dxf.name)
    if block is None:  # an insert of a block that is not defined draws nothing
        return
    base = tuple(block.block.dxf.base_point)[:2]
    sx = ins.dxf.get("xscale", 1.0)
    sy = ins.dxf.get("yscale", 1.0)
    rot = ins.dxf.get("rotation", 0.0)
    mm = mat_mul(m, mat_place(tuple(ins.dxf.insert)[:2], sx, sy, rot, base))
    for inner in collect(expect, block, mm):
        expand(expect, doc, inner, mm, depth + 1)


def drawing(doc, expect, walk_b=True):
    """Expected shapes of the model space: top-level entities and inserts in file order."""
    for e in doc.modelspace():
        if e.dxftype() == "INSERT":
            expand(expect, doc, e, IDENT)
            continue
        if e.dxftype() == "POINT":
            if not walk_b:
                p = tuple(e.dxf.location)[:2]
                expect.add(IDENT, p, p, False)
            continue
        s = expect.shape_of(e)
        if s:
            expect.add(IDENT, *s)


def basic(version):
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    msp.add_line((1, 2), (3, 4))
    msp.add_line((-5.5, 10.25), (12.125, -3))
    if version == "R12":
        for flags in (1, 129, 9, 0):
            pl = msp.add_polyline2d([(20, 0), (30, 0), (30, 10), (20, 10)])
            pl.dxf.flags = flags
        msp.add_point((7, 7))
    else:
        for flags in (1, 129, 9, 0):
            lw = msp.add_lwpolyline([(20, 20), (30, 20), (30, 30), (25, 35)])
            lw.dxf.flags = flags
        pl = msp.add_polyline2d([(40, 0), (50, 0), (50, 10)], close=True)
        msp.add_point((7, 7))  # not drawn by this walk
    msp.add_circle((60, 60), 2.5)
    msp.add_arc((80, 10), 4, 30, 120)
    msp.add_arc((90, 10), 3, 350, 10)  # through 0 degrees
    msp.add_text("CIRCLE")  # a text that spells an entity kind starts nothing
    layer = doc.layers.add("INSERT")
    msp.add_line((0, 100), (10, 100), dxfattribs={"layer": "INSERT"})
    e = Expect()
    drawing(doc, e, walk_b=version != "R12")
    return doc, e


def inserts(version):
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    leaf = doc.blocks.new("LEAF", base_point=(1, 1))
    leaf.add_line((1, 1), (3, 1))
    if version == "R12":
        pl = leaf.add_polyline2d([(1, 1), (2, 1), (2, 2)])
        pl.dxf.flags = 1
    else:
        lw = leaf.add_lwpolyline([(1, 1), (2, 1), (2, 2)])
        lw.dxf.flags = 129
    mid = doc.blocks.new("MID")
    mid.add_line((0, 0), (0, 5))
    mid.add_blockref("LEAF", (10, 0), dxfattribs={"xscale": 2, "yscale": 3, "rotation": 30})
    top = doc.blocks.new("TOP", base_point=(0, 0))
    top.add_circle((0, 0), 1)
    top.add_blockref("MID", (5, 5), dxfattribs={"rotation": 90})
    top.add_blockref("LEAF", (-5, 0), dxfattribs={"xscale": 0.5, "yscale": 0.5})
    msp.add_blockref("LEAF", (100, 100))
    msp.add_blockref("TOP", (200, 50), dxfattribs={"xscale": 1.5, "yscale": 0.75, "rotation": 45})
    msp.add_blockref("MID", (0, 300), dxfattribs={"xscale": -1, "yscale": 1})
    msp.add_blockref("NOSUCH", (0, 0))
    msp.add_line((0, 0), (1, 1))
    e = Expect()
    drawing(doc, e)
    return doc, e


def splines():
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    cp = [(0, 0), (10, 20), (30, -10), (40, 10), (60, 0)]
    s = msp.add_spline(dxfattribs={"color": 1})
    s.set_open_uniform(cp, degree=3)  # clamped ends
    s = msp.add_spline()
    s.set_open_uniform([(0, 50), (20, 80), (40, 50)], degree=2)
    s.dxf.control_point_tolerance = 1e-9  # writes group 43 (the default value is left out)
    s = msp.add_spline()
    s.set_uniform(cp, degree=3)  # unclamped: ends off the control polygon
    s.dxf.control_point_tolerance = 1e-9
    s = msp.add_spline()
    s.set_uniform([(100, 0), (110, 10), (120, 0), (130, 10)], degree=2)
    s = msp.add_spline()
    s.set_closed([(200, 0, 0), (220, 0, 0), (220, 20, 0), (200, 20, 0)], degree=3)
    s = msp.add_spline()
    s.set_open_uniform([(0, 200), (100, 200)], degree=1)
    e = Expect()
    drawing(doc, e)
    return doc, e


def ellipses():
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_ellipse((0, 0), (10, 0), 0.5)  # full
    msp.add_ellipse((50, 0), (0, -8), 0.25, 0.3, 2.0)  # major axis along -y: 270 degrees
    msp.add_ellipse((100, 0), (6, 6), 0.5, 5.5, 0.7)  # end below start: through 0
    msp.add_ellipse((150, 0), (10, 0), 0.4, 0.0, math.pi)
    msp.add_line(tuple(msp.query("ELLIPSE")[3].end_point)[:2], (170, 30))
    e = Expect()
    drawing(doc, e)
    return doc, e


def importer_fixtures():
    os.makedirs(OUT, exist_ok=True)
    doc, e = basic("R12")
    save(doc, "basic_r12.dxf", e)
    doc, e = basic("R2000")
    save(doc, "basic_r2000.dxf", e)
    doc, e = basic("R2000")
    save(doc, "basic_r2000_crlf.dxf", e, crlf=True)
    doc, e = basic("R2000")
    save(doc, "basic_ac1012.dxf", e, version="AC1012")
    doc, e = basic("R2000")
    save(doc, "basic_ac1014.dxf", e, version="AC1014")
    for version in ("R2004", "R2007", "R2010", "R2013", "R2018"):
        doc, e = basic(version)
        save(doc, "basic_%s.dxf" % version.lower(), e)
    doc, e = inserts("R12")
    save(doc, "inserts_r12.dxf", e)
    doc, e = inserts("R2000")
    save(doc, "inserts_r2000.dxf", e)
    doc, e = splines()
    save(doc, "splines_r2000.dxf", e)
    doc, e = ellipses()
    save(doc, "ellipses_r2000.dxf", e, crlf=True)
    with open(os.path.join(OUT, "geometry.txt"), "w") as f:
        f.write("\n".join(GEOMETRY) + "\n")


OVRIN_OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "dxfconv",
                         "data")


def fixed(v):
    return "%f" % v


def ovrin_units(v, scale):
    """Vertices and positions: int() of value x scale / 0.025, or None outside the 32-bit range."""
    u = v * scale / 0.025
    return int(u) if -2147483648.0 <= u <= 2147483647.0 else None


def ovrin_text(e, scale):
    x, y = e.dxf.insert[0], e.dxf.insert[1]
    px, py = ovrin_units(x, scale), ovrin_units(y, scale)
    h = e.dxf.height * scale / 10.0  # centimetres
    w = e.dxf.get("width", 1.0) * h
    rad = math.radians(e.dxf.get("rotation", 0.0))
    return "DI%s,%s;SI%s,%s;PU%d,%d;LB%s\x03" % (fixed(math.cos(rad)), fixed(math.sin(rad)),
                                                fixed(w), fixed(h), px, py,
                                                e.dxf.text.replace("\x03", ""))


def ovrin_polyline(e, scale):
    pts = [(ovrin_units(v.dxf.location[0], scale), ovrin_units(v.dxf.location[1], scale))
           for v in e.vertices]
    if e.dxf.flags & 1:
        pts.append(pts[0])
    out = "PU%d,%d;" % pts[0]
    if len(pts) > 1:
        out += "PD" + ",".join("%d,%d" % p for p in pts[1:]) + ";"
    return out


def ovrin_entities(space, scale):
    out = ""
    for e in space:
        if e.dxftype() == "TEXT":
            out += ovrin_text(e, scale)
        elif e.dxftype() == "POLYLINE":
            out += ovrin_polyline(e, scale)
    return out


def ovrin_expected(doc, scale):
    """HEADER, then the block definitions in file order (their entities are written where they
    stand), then the model space, then "PG;" at EOF. ezdxf puts a handle first in every LAYER
    record, which gives no "SP1;" (save_ovrin checks that)."""
    out = "IN;"
    for block in doc.blocks:
        if not block.block_record.is_any_layout:
            out += ovrin_entities(block, scale)
    out += ovrin_entities(doc.modelspace(), scale)
    return out + "PG;"


def ovrin_drawing(version):
    doc = ezdxf.new(version)
    for name in ("CUT", "TEXT", "POLYLINE"):
        doc.layers.add(name)
    msp = doc.modelspace()
    msp.add_text("A B", dxfattribs={"insert": (10, 20), "height": 2.5, "rotation": 30,
                                    "width": 0.7, "layer": "CUT"})
    msp.add_text("  blanks  inside and around  ", dxfattribs={"insert": (-3.3, 0.7),
                                                               "height": 4, "rotation": 270})
    msp.add_text("TEXT", dxfattribs={"insert": (100.125, 50), "height": 1.8, "width": 1.25,
                                     "rotation": 90, "layer": "TEXT"})
    msp.add_text("POLYLINE", dxfattribs={"insert": (0, 0), "layer": "POLYLINE"})
    msp.add_line((0, 0), (10, 10), dxfattribs={"layer": "POLYLINE"})
    for flags, pts in ((0, [(0.7, 1), (5, 5), (12.34, -6.5)]),
                       (1, [(20, 0), (30, 0), (30, 10), (20, 10)]),
                       (129, [(-40.5, -0.7), (-30, -0.7), (-35, 8.125)])):
        pl = msp.add_polyline2d(pts, dxfattribs={"layer": "CUT"})
        pl.dxf.flags = flags
    if version != "R12":  # R12 has no LWPOLYLINE
        msp.add_lwpolyline([(0, 0), (50, 0), (50, 50)], close=True)
    block = doc.blocks.new("PIECE", base_point=(5, 5))
    pl = block.add_polyline2d([(1, 1), (2.5, 1), (2.5, 3.75)], dxfattribs={"layer": "CUT"})
    pl.dxf.flags = 1
    block.add_text("in a block", dxfattribs={"insert": (1, 2), "height": 3, "rotation": 45})
    msp.add_blockref("PIECE", (200, 200))
    return doc


def save_ovrin(doc, name, crlf=False):
    path = os.path.join(OVRIN_OUT, name + ".dxf")
    doc.saveas(path)
    with open(path, "rb") as f:
        data = f.read()
    lines = data.split(b"\n")
    for i, line in enumerate(lines[:-2]):
        if line.strip() == b"0" and lines[i + 1] == b"LAYER" and lines[i + 2].strip() == b"2":
            raise SystemExit("a LAYER record without a handle: the expected HPGL needs SP1;")
    if crlf:
        with open(path, "wb") as f:
            f.write(data.replace(b"\n", b"\r\n"))
    for scale in (1, 2):
        with open(os.path.join(OVRIN_OUT, "%s.scale%d.hpgl" % (name, scale)), "wb") as f:
            f.write(ovrin_expected(doc, scale).encode())


def ovrin_fixtures():
    os.makedirs(OVRIN_OUT, exist_ok=True)
    for version in ("R12", "R2000"):
        for crlf in (False, True):
            save_ovrin(ovrin_drawing(version), "ovrin_%s%s" % (version.lower(), "_crlf" if crlf else ""),
                       crlf)


def main():
    which = sys.argv[1] if len(sys.argv) > 1 else "both"
    if which in ("importer", "both"):
        importer_fixtures()
    if which in ("ovrin", "both"):
        ovrin_fixtures()


GEOMETRY = []
if __name__ == "__main__":
    sys.exit(main())
