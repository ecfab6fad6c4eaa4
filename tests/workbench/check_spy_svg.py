#!/usr/bin/env python3
"""Runs spy_svg_sample and checks its SVG with Python's XML parser: well-formed, one mark per
pattern entry in its group, the names back as they were given (or '?' where a byte is no XML
character), a legend."""
import subprocess
import sys
import xml.etree.ElementTree as ET

NS = "{http://www.w3.org/2000/svg}"
svg = subprocess.run([sys.argv[1]], check=True, capture_output=True).stdout
root = ET.fromstring(svg)

groups = {g.get("id"): g for g in root.iter(NS + "g")}
expected = {
    "both": ["B.E<1> / S1.F.A'", "B.E&2 / S1.T \u00b0C", 'B."E3" / bad?'],
    "only-analytic": ["B.E<1> / ctl?"],
    "only-numeric": ["B.E&2 / bad?", 'B."E3" / S1.F.A\''],
}
faults = []
for gid, titles in expected.items():
    if gid not in groups:
        faults.append(f"no group {gid}")
        continue
    marks = groups[gid].findall(NS + "rect")
    got = [m.find(NS + "title").text for m in marks]
    if got != titles:
        faults.append(f"{gid}: {got} instead of {titles}")
legend = "".join(t.text or "" for t in groups.get("legend", root).iter(NS + "text"))
for text in ("in both patterns (3)", "only in the analytic pattern (1)", "only in the numerical pattern (2)"):
    if text not in legend:
        faults.append(f"legend lacks {text!r}: {legend!r}")
print("\n".join(faults) or "ok")
sys.exit(1 if faults else 0)
