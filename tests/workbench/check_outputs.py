#!/usr/bin/env python3
"""Runs `u3run check` on the default case with a report, a spy plot and the default JSON
summary in an empty directory (and the profile of the time on standard error), and reads what it wrote with parsers that are not ours: the SVG
as XML (one mark per pattern entry, titled by equation and variable), the JSON summary, the
report (the library's reports, then the derivative summary and the structure). Nothing else may
be left in the directory."""
import json
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

u3run, case = sys.argv[1], sys.argv[2]
faults = []
with tempfile.TemporaryDirectory() as d:
    report, svg = os.path.join(d, "mixer.report"), os.path.join(d, "mixer.svg")
    r = subprocess.run([u3run, "check", "--profile", "--report", report, "--svg", svg, case], capture_output=True,
                       text=True)
    if r.returncode != 0:
        faults.append(f"exit status {r.returncode}: {r.stderr}")
    shares = [line.split()[0] for line in r.stderr.splitlines()[1:]]
    if not r.stderr.startswith("Profile:\n") or shares != ["library", "model", "workbench", "total"]:
        faults.append(f"the profile on standard error: {r.stderr!r}")
    for line in ("Derivatives sound at 3 points", "Structure sound: 6 equations in 6 free variables"):
        if line not in r.stdout:
            faults.append(f"standard output lacks {line!r}: {r.stdout!r}")
    left = sorted(os.listdir(d))
    if left != ["mixer.report", "mixer.report.json", "mixer.svg"]:
        faults.append(f"files written: {left}")

    NS = "{http://www.w3.org/2000/svg}"
    root = ET.parse(svg).getroot()
    groups = {g.get("id"): g.findall(NS + "rect") for g in root.iter(NS + "g")}
    counts = {k: len(groups.get(k, [])) for k in ("both", "only-analytic", "only-numeric")}
    # The mixer's 21 entries: overall balance 3, three component balances 3 each, energy 7, pressure 2.
    if counts != {"both": 21, "only-analytic": 0, "only-numeric": 0}:
        faults.append(f"marks by group: {counts}")
    titles = {m.find(NS + "title").text for m in groups.get("both", [])}
    if "MIX-1.STREQN_ENERBAL / MIX-1.PROD.STR.ENTH" not in titles:
        faults.append(f"no mark names the energy balance and the product's enthalpy: {sorted(titles)}")

    s = json.load(open(report + ".json"))
    der, st = s["derivatives"], s["structure"]
    if not (s["sound"] and der["sound"] and st["sound"]):
        faults.append(f"summary not sound: {s}")
    if len(der["points"]) != 3 or der["points"][0]["label"] != "the start":
        faults.append(f"derivative points: {[p['label'] for p in der['points']]}")
    if (st["equations"], st["variables"], st["structural_rank"]) != (6, 6, 6):
        faults.append(f"structure: {st}")
    if not (st["condition_estimate"] and 1 <= st["condition_estimate"] < 1e3):
        faults.append(f"condition estimate of the scaled Jacobian: {st['condition_estimate']}")

    text = open(report).read()
    order = [text.find(h) for h in ("Comparison between sparsity patterns", "U3NU_DUMP", "Derivative summary",
                                    "Structural analysis")]
    if -1 in order or order != sorted(order):
        faults.append(f"report sections at {order}")
print("\n".join(faults) or "ok")
sys.exit(1 if faults else 0)
