#!/usr/bin/env python3
"""check_solution.py MODEL CASE DATA_DIR (--table FILE | --json FILE): the
solution of an example model, as u3run printed its stream table or wrote
its results as JSON (--json of a full run, schema u3run-results/1),
recomputed independently of the library, the workbench and the stand-in:
with the data files of DATA_DIR and the thermodynamics of
docs/thermodynamics.md written again here.  MODEL is the example (heater,
drum, fmixer, splitter); CASE its case file, for the parameters.  The
table's 10 digits bound its tolerances; the JSON's numbers are the doubles
themselves, and are held to tolerances a thousand times tighter.  Checked:
  - every component's balance, each total flow as the sum of its components;
  - the energy balance with the heat and work streams (heat +, work -, for
    inlets; the other way for outlets);
  - every stream's enthalpy and vapour fraction at its temperature and
    pressure, in the phases its model flashes it in;
  - the model's own equations: the pressure drop (heater, fmixer), the
    split (splitter), Raoult's law, one temperature and one pressure in the
    drum's outlets (drum).
Exit 0 when all hold, else 1 with a line per fault."""
import csv
import math
import sys
import tomllib

LN10 = math.log(10.0)
TREF = 298.15
R = 8314.462618

faults = []


def expect(ok, what):
    if not ok:
        faults.append(what)


def close(a, b, rel, floor=0.0):
    return abs(a - b) <= rel * max(abs(a), abs(b), floor)


# ---- the data ---------------------------------------------------------------
def rows(path):
    with open(path, newline="") as f:
        for r in csv.reader(line for line in f if line.strip() and not line.startswith("#")):
            r = [s.strip() for s in r]
            if r[0] != "name":
                yield r


def num(s):
    return float(s) if s else 0.0


def load(data_dir):
    comps = {}
    for r in rows(data_dir + "/components.csv"):
        c = {"mw": num(r[2]), "dhvap": num(r[9]) * 1e6, "shomate": r[10] == "shomate",
             "cp": [num(x) for x in r[11].split(";")], "cp_tmin": num(r[12]), "cp_tmax": num(r[13]),
             "antoine": []}
        if num(r[4]) != 0:
            c["antoine"].append(tuple(num(x) for x in r[3:8]))
        comps[r[0].lower()] = c
    for r in rows(data_dir + "/antoine.csv"):
        c = comps.get(r[0].lower())
        s = tuple(num(x) for x in r[1:6])
        if c is not None and s not in c["antoine"]:
            c["antoine"].append(s)
    return comps


def psat(c, t):
    best = None
    for s in c["antoine"]:
        dist = s[3] - t if t < s[3] else (t - s[4] if t > s[4] else 0.0)
        if best is None or dist < best[0] or (dist == best[0] and s[4] - s[3] < best[1][4] - best[1][3]):
            best = (dist, s)
    a, b, cc, tmin, tmax = best[1]
    te = min(max(t, tmin), tmax)
    lnp = LN10 * (a - b / (te + cc)) + math.log(1e5)
    if te == t:
        return math.exp(lnp)
    slope = -LN10 * b * te * te / ((te + cc) ** 2)
    return math.exp(lnp + slope * (1 / t - 1 / te))


def latent(c):
    if c["dhvap"] > 0:
        return c["dhvap"]
    a, b, cc, tmin, tmax = max(c["antoine"], key=lambda s: s[4])
    return R * LN10 * b * tmax * tmax / ((tmax + cc) ** 2)


def h_ig(c, t):
    k = c["cp"]
    if not c["shomate"]:
        return 1000 * k[0] * (t - TREF)

    def cp(t):
        u = t / 1000
        return 1000 * (k[0] + k[1] * u + k[2] * u * u + k[3] * u ** 3 + k[4] / (u * u))

    def h(t):
        u = t / 1000
        return 1e6 * (k[0] * u + k[1] * u * u / 2 + k[2] * u ** 3 / 3 + k[3] * u ** 4 / 4 - k[4] / u)

    lo, hi = min(c["cp_tmin"], TREF), c["cp_tmax"]

    def anti(t):
        if t < lo:
            return h(lo) - cp(lo) * (lo - t)
        if t > hi:
            return h(hi) + cp(hi) * (t - hi)
        return h(t)

    return anti(t) - anti(TREF)


def state(cs, flows, t, p, phase):
    """Molar enthalpy and vapour fraction at T, P (phase: both, vapour, liquid)."""
    total = sum(flows)
    z = [f / total for f in flows]
    k = [max(psat(c, t), 1e-300) / p for c in cs]
    hv = [h_ig(c, t) for c in cs]
    lam = [latent(c) for c in cs]
    if phase == "vapour":
        v = 1.0
    elif phase == "liquid":
        v = 0.0
    elif sum(zi * ki for zi, ki in zip(z, k) if zi > 0) <= 1:
        v = 0.0
    elif sum(zi / ki for zi, ki in zip(z, k) if zi > 0) <= 1:
        v = 1.0
    else:
        def rr(v):
            return sum(zi * (ki - 1) / (1 + v * (ki - 1)) for zi, ki in zip(z, k) if zi > 0)
        lo, hi = 0.0, 1.0
        for _ in range(200):
            mid = 0.5 * (lo + hi)
            lo, hi = (mid, hi) if rr(mid) > 0 else (lo, mid)
        v = 0.5 * (lo + hi)
    x = [zi / (1 + v * (ki - 1)) for zi, ki in zip(z, k)]
    sx = sum(x)
    x = [xi / sx for xi in x] if v < 1 else z
    if v == 0:
        x = z
    h = sum(zi * hi for zi, hi in zip(z, hv)) - (1 - v) * sum(xi * li for xi, li in zip(x, lam))
    return h, v, k


# ---- the table --------------------------------------------------------------
def read_table(path, ncomp_ids):
    lines = open(path).read().splitlines()
    at = lines.index("Streams")
    ids = lines[at + 1].split()
    sides = lines[at + 2].split()
    n = len(ids)
    s = {i: {"side": sd, "flows": {}} for i, sd in zip(ids, sides)}
    info = []
    keys = {"temperature, K": "t", "pressure, Pa": "p", "vapour fraction": "v",
            "total flow, kmol/s": "ft", "enthalpy, J/kmol": "h"}
    k = at + 3
    while k < len(lines) and lines[k] != "Information streams":
        parts = lines[k].split()
        if len(parts) > n:
            label = " ".join(parts[:-n])
            vals = [float(x) for x in parts[-n:]]
            for i, v in zip(ids, vals):
                if label in keys:
                    s[i][keys[label]] = v
                elif label in ncomp_ids:
                    s[i]["flows"][label] = v
        k += 1
    for line in lines[k + 1:]:
        parts = line.split()
        if len(parts) == 5 and parts[4] == "W":
            info.append({"id": parts[0], "kind": parts[1], "side": parts[2], "value": float(parts[3])})
    return ids, s, info


def read_json(path, comp_ids):
    import json
    doc = json.load(open(path))
    expect(doc.get("schema") == "u3run-results/1", f"schema {doc.get('schema')!r}")
    expect(doc.get("solve", {}).get("converged") is True, "the JSON says the solve did not converge")
    ids, s, info = [], {}, []
    for st in doc["streams"]:
        if st["kind"] == "material":
            ids.append(st["id"])
            s[st["id"]] = {"side": st["direction"], "t": st["temperature"], "p": st["pressure"],
                           "v": st["vapour_fraction"], "ft": st["total_flow"], "h": st["enthalpy"],
                           "flows": {c: st["flows"].get(c, 0.0) for c in comp_ids}}
        else:
            info.append({"id": st["id"], "kind": st["kind"], "side": st["direction"], "value": st["value"]})
    return ids, s, info


def main():
    model, case_path, data_dir, how, path = sys.argv[1:6]
    table = path
    case = tomllib.load(open(case_path, "rb"))
    data = load(data_dir)
    comp_ids = [c["id"] for c in case["components"]]
    block_ids = case["block"].get("components", comp_ids)
    cs = [data[next(c.get("data", c["id"].lower()) for c in case["components"] if c["id"] == i)]
          for i in block_ids]
    params = case["block"].get("params", {})
    if how == "--json":
        ids, s, info = read_json(path, block_ids)
        tight = 1e-3
    else:
        ids, s, info = read_table(table, block_ids)
        tight = 1.0
    ins = [i for i in ids if s[i]["side"] == "in"]
    outs = [i for i in ids if s[i]["side"] == "out"]

    for i in ids:
        fl = [s[i]["flows"].get(c, 0.0) for c in block_ids]
        expect(close(sum(fl), s[i]["ft"], 1e-9 * tight), f"{i}: total flow {s[i]['ft']} is not the sum {sum(fl)}")
    for c in block_ids:
        fin = sum(s[i]["flows"][c] for i in ins)
        fout = sum(s[i]["flows"][c] for i in outs)
        expect(close(fin, fout, 1e-9 * tight, 1e-12), f"{c}: {fin} kmol/s in, {fout} out")
    energy = [s[i]["ft"] * s[i]["h"] for i in ins] + [-s[i]["ft"] * s[i]["h"] for i in outs]
    for q in info:
        sign = (1 if q["kind"] == "heat" else -1) * (1 if q["side"] == "in" else -1)
        energy.append(sign * q["value"])
    scale = max(abs(e) for e in energy)
    expect(abs(sum(energy)) <= 1e-8 * tight * scale, f"energy balance off by {sum(energy)} W (terms up to {scale})")

    def phase_of(i):
        if s[i]["side"] == "in" or model in ("fmixer", "splitter"):
            return "both"
        if model == "heater":
            return params.get("phase", "both")
        return "vapour" if i == outs[0] else "liquid"

    ks = {}
    for i in ids:
        fl = [s[i]["flows"].get(c, 0.0) for c in block_ids]
        h, v, ks[i] = state(cs, fl, s[i]["t"], s[i]["p"], phase_of(i))
        expect(close(h, s[i]["h"], 1e-7 * tight, 1e6), f"{i}: enthalpy {s[i]['h']} J/kmol, {h} at its T and P")
        expect(abs(v - s[i]["v"]) <= 1e-6 * tight, f"{i}: vapour fraction {s[i]['v']}, {v} at its T and P")

    dp = params.get("dp", 0.0)
    if model == "heater":
        expect(close(s[outs[0]]["p"], s[ins[0]]["p"] - dp, 1e-10), "the outlet pressure is not the inlet's less dp")
    elif model == "fmixer":
        expect(close(s[outs[0]]["p"], min(s[i]["p"] for i in ins) - dp, 1e-10),
               "the outlet pressure is not the lowest inlet's less dp")
    elif model == "splitter":
        split = params.get("split", 0.5)
        for c in block_ids:
            expect(close(s[outs[0]]["flows"][c], split * s[ins[0]]["flows"][c], 1e-9 * tight, 1e-12), f"{c}: not split")
        for o in outs:
            expect(close(s[o]["h"], s[ins[0]]["h"], 1e-9 * tight), f"{o}: enthalpy not the feed's")
    elif model == "drum":
        vap, liq = outs
        expect(close(s[vap]["p"], s[ins[0]]["p"] - dp, 1e-10), "the drum's pressure is not the feed's less dp")
        expect(s[liq]["p"] == s[vap]["p"], "the outlets' pressures differ")
        expect(close(s[liq]["t"], s[vap]["t"], 1e-9 * tight), "the outlets' temperatures differ")
        for n, c in enumerate(block_ids):
            y = s[vap]["flows"][c] / s[vap]["ft"]
            x = s[liq]["flows"][c] / s[liq]["ft"]
            expect(close(y, ks[vap][n] * x, 1e-7 * tight), f"{c}: y = {y}, K x = {ks[vap][n] * x} (Raoult's law)")
    for f in faults:
        print(f"{model}: {f}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
