#!/usr/bin/env python3
"""The hand-made seeds of the libFuzzer targets (tests/fuzz).

Each target reads its input with u3fuzz::Bytes (fuzz_support.hpp): a byte, a
flag (bit 0 of a byte), an integer in LO..HI (four bytes, big-endian, modulo
the range's width, plus LO), a word (eight bytes), a REAL (a byte below 200
and an integer in -100000..100000 in hundredths, or a byte of 200 or more and
the eight bytes of the double) and a text (a length, then its bytes); past the
end every read gives 0.  This encoder writes those reads, so that each seed
below is the program of one case a target parses: every entry, form,
keyword and kind, and the edges where a routine refuses.  The names of the
seeds say what each is.

    tests/fuzz/seeds.py OUT_DIR [TARGET...]

writes OUT_DIR/TARGET/seed-NAME for each target (all by default).
tools/fuzz.sh --update-corpus puts them beside the minimised corpus in
tests/fuzz/corpus/TARGET/.
"""
import os
import struct
import sys


class Enc:
    """The inverse of u3fuzz::Bytes: each method writes what one read takes."""

    def __init__(self):
        self.out = bytearray()

    def byte(self, v):
        self.out.append(v & 0xFF)
        return self

    def flag(self, f):
        return self.byte(1 if f else 0)

    def in_(self, lo, hi, v):
        assert lo <= v <= hi, (lo, hi, v)
        self.out += (v - lo).to_bytes(4, "big")
        return self

    def word(self, w):
        self.out += (w & 0xFFFFFFFFFFFFFFFF).to_bytes(8, "big")
        return self

    def real(self, x):
        """A REAL: as an ordinary one when it is a whole number of hundredths
        within +-1000, else as its bits."""
        if x * 100 == round(x * 100) and abs(x) <= 1000:
            self.byte(0)
            return self.in_(-100000, 100000, round(x * 100))
        return self.real_bits(x)

    def real_bits(self, d):
        """Any double, NaN and infinities included."""
        self.byte(255)
        return self.word(struct.unpack("<Q", struct.pack("<d", d))[0])

    def text(self, maxlen, s):
        data = s.encode("latin-1") if isinstance(s, str) else bytes(s)
        self.in_(0, maxlen, len(data))
        self.out += data
        return self

    def engine(self, diag=(4, 4), gate="all", stress=False):
        """The reads of fresh_engine(): diagnostic levels, the gate, stress."""
        self.in_(0, 8, diag[0]).in_(0, 8, diag[1])
        self.byte({"all": 0, "none": 1, "severity": 2}[gate])
        return self.flag(stress)


def packed(text):
    """The word a packed four-character text is, blank-padded."""
    chars = text.encode("latin-1")[:4].ljust(4, b" ").ljust(8, b" ")
    return struct.unpack("<q", chars)[0]


# ---- fuzz_descriptors ------------------------------------------------------

def desc_build(e, n=(1, 1, 1, 1), nsubst=1, subtype=None, form=0, form_word=None, nz=-1,
               sub=(), sort=False, entry=0):
    for k in n:
        e.in_(-1, 3, k)
    e.in_(0, 2, nsubst)
    if subtype is None:
        e.byte(100)
    else:
        e.byte(0).in_(0, 3, subtype)
    if form_word is None:
        e.byte(0).in_(0, 3, form)
    else:
        e.byte(255).word(form_word)
    e.in_(-1, 5, nz)
    for c in (sub or (0,))[: max(nz, 1)]:
        e.in_(-1, 5, c)
    for _ in range(max(nz, 1) - len(sub or (0,))):
        e.in_(-1, 5, 0)
    e.flag(sort)
    e.in_(0, 2, entry)


def fuzz_descriptors():
    def seed(first, second=None, engine=None, destroy=False, fail_at=None, nword=2, ldf=0):
        e = Enc()
        e.engine(**(engine or {}))
        e.flag(destroy)
        if fail_at is None:
            e.byte(100)
        else:
            e.byte(0).in_(1, 6, fail_at)
        desc_build(e, **first)
        desc_build(e, **(second or first))
        e.in_(0, 6, nword)
        e.in_(-3, 2, ldf)
        return e.out

    full = dict(n=(1, 1, 1, 1))
    yield "sdesc-all-components", seed(dict(full, entry=0))
    for form in range(4):
        yield f"sdesc1-subset-form{form}", seed(dict(full, entry=1, nz=2, sub=(1, 3), form=form))
    yield "sdesc2-block-subset", seed(dict(n=(2, 1, 2, 1), entry=2, nz=3, sub=(1, 2, 4)))
    yield "sdesc2-second-build-other-count", seed(dict(n=(2, 0, 1, 0), entry=2, nz=2, sub=(2, 4)),
                                                  dict(n=(1, 0, 1, 0), entry=2, nz=4,
                                                       sub=(1, 2, 3, 4)))
    yield "sdesc1-unsorted-subset", seed(dict(full, entry=1, nz=3, sub=(3, 1, 2)))
    yield "sdesc1-repeated-component", seed(dict(full, entry=1, nz=2, sub=(2, 2), sort=True))
    yield "sdesc1-component-out-of-range", seed(dict(full, entry=1, nz=2, sub=(0, 5)))
    yield "sdesc1-empty-subset", seed(dict(full, entry=1, nz=0))
    yield "sdesc-negative-counts", seed(dict(n=(-1, 0, -1, 3), entry=0))
    yield "sdesc-no-substream", seed(dict(full, nsubst=0, entry=0))
    yield "sdesc-substream-class-0", seed(dict(full, nsubst=2, subtype=0, entry=1, nz=1, sub=(4,)))
    yield "sdesc-form-out-of-range", seed(dict(full, form_word=-(1 << 63), entry=0))
    yield "sdesc2-allocation-fails", seed(dict(n=(3, 1, 3, 1), entry=2), fail_at=2)
    yield "sdesc1-bead-destroyed", seed(dict(full, entry=1, nz=2, sub=(1, 2)), destroy=True)
    yield "sdesc-stress-gate-none", seed(dict(full, entry=0),
                                         engine=dict(diag=(8, 8), gate="none", stress=True))
    yield "svmp-leading-dimension-short", seed(dict(full, entry=1, nz=3, sub=(1, 2, 3)), ldf=-3)
    yield "svl-no-name-words", seed(dict(full, entry=0), nword=0)


# ---- fuzz_transfers --------------------------------------------------------

def fuzz_transfers():
    def seed(mask=15, n=(1, 1, 1, 1), form=0, sdesc2=False, streams=None, subpos=1,
             sv_edits=((), ()), qv=(1500.0, -20.0), scales=(1.0, 1.0, 1.0), nofix=0,
             fail_at=None, x_edits=(), flopt=0, nsubst=1, subtype=1, info=1500.0,
             engine=None):
        e = Enc()
        e.engine(**(engine or {}))
        e.in_(1, 15, mask)
        for k in n:
            e.in_(0, 2, k)
        e.in_(0, 3, form)
        e.byte(0 if sdesc2 else 100)
        # Flash code, phase and maybe a form of each material stream.
        count = n[0] + n[2]
        for kode, kph, f in (streams or [(1, 0, None)] * count)[:count]:
            e.in_(-1, 5, kode).in_(-1, 3, kph)
            if f is None:
                e.byte(100)
            else:
                e.byte(0).in_(0, 3, f)
        e.in_(1, 3, subpos)
        for edits in sv_edits:
            e.in_(0, 4, len(edits))
            for at, value in edits:
                value(e)  # the value is read before the index
                e.in_(0, 10 ** 6, at)
        for q in qv:
            e.real(q)
        for s in scales:
            e.real(s)
        e.in_(0, 1, nofix)
        if fail_at is None:
            e.byte(100)
        else:
            e.byte(0).in_(1, 6, fail_at)
        e.in_(0, 4, len(x_edits))
        for at, value in x_edits:
            value(e)
            e.in_(0, 10 ** 6, at)
        e.in_(0, 2, flopt)
        if n[0] > 0:
            e.in_(0, 2, nsubst).in_(0, 3, subtype)
        if n[1] > 0:
            e.real(info)
        return e.out

    nan = lambda e: e.real_bits(float("nan"))
    inf = lambda e: e.real_bits(float("inf"))
    neg = lambda e: e.real(-3.5)
    for form in range(4):
        yield f"block-form{form}", seed(form=form)
    yield "block-subset-meoh-propane", seed(mask=0b1010, form=1)
    yield "block-sdesc2-two-in-two-out", seed(n=(2, 2, 2, 2), sdesc2=True, form=2)
    yield "flash-codes", seed(n=(2, 0, 2, 0), streams=[(0, 1, None), (2, 2, None), (3, 3, None),
                                                      (5, -1, None)])
    yield "stream-form-changed-after-build", seed(streams=[(1, 0, 3), (1, 0, 1)], form=0)
    yield "stream-vector-nan-inf", seed(sv_edits=(((2, nan), (5, inf)), ((0, neg),)))
    yield "x-nan-and-negative-flows", seed(x_edits=((1, nan), (3, neg), (6, inf)), flopt=1)
    yield "scales-zero-nofix", seed(scales=(0.0, -1.0, 0.0), nofix=1, flopt=2)
    yield "substream-at-3", seed(subpos=3, form=1)
    yield "no-material-streams", seed(n=(0, 1, 0, 1))
    yield "material-only-class-0", seed(n=(1, 0, 1, 0), subtype=0, nsubst=2)
    yield "no-substream", seed(nsubst=0)
    yield "allocation-fails", seed(fail_at=1, form=3)
    yield "allocation-fails-late", seed(fail_at=5, n=(2, 1, 2, 1))
    yield "stress-gate-severity", seed(engine=dict(diag=(6, 2), gate="severity", stress=True))


# ---- fuzz_names ------------------------------------------------------------

def fuzz_names():
    def seed(nword=2, blkid="B1", sid="FEED", lname="TEMP", kind=0, ekind=0, nvar=3, neqn=2,
             vn_edits=(), kd_ks=(1, 2), nm=(1, 1, 1, 1), icbal=(), lovbal=False, neq=2,
             engine=None):
        e = Enc()
        e.engine(**(engine or {}))
        e.in_(-2, 12, nword)
        if isinstance(blkid, tuple):
            e.word(blkid[0]).word(blkid[1]).flag(False)
        else:
            e.word(0).word(0).flag(True).text(8, blkid)
        if isinstance(sid, tuple):
            e.flag(False).word(sid[0]).word(sid[1])
        else:
            e.flag(True).text(8, sid)
        e.text(300, lname)
        e.in_(-8, 4, kind).in_(-4, 4, ekind)
        e.in_(-1, 12, nvar).in_(-1, 12, neqn)
        e.in_(0, 3, len(vn_edits))
        for at, w in vn_edits:
            e.word(w).in_(0, 10 ** 6, at)
        if nvar > 0:
            e.in_(1, nvar, kd_ks[0]).in_(1, nvar, kd_ks[1])
        for k in nm:
            e.in_(-1, 3, k)
        e.in_(-1, 4, len(icbal) if icbal != "negative" else -1)
        for c in (icbal if icbal != "negative" else ()) or (0,):
            e.in_(-3, 4, c)
        e.flag(lovbal)
        e.in_(0, 4, neq)
        return e.out

    for kind in range(-8, 5, 2):
        yield f"stream-variable-kind{kind}", seed(kind=kind, ekind=kind // 2)
    for nword in (-2, 0, 1, 4, 12):
        yield f"words-{nword}", seed(nword=nword)
    yield "long-name", seed(lname="T" * 40 + "(" + "1" * 20 + ")", nword=3)
    yield "name-with-nul-and-high-bytes", seed(lname="A\0B\xff\x80C")
    yield "ids-any-words", seed(blkid=(-1, 0x0102030405060708), sid=(0, -(1 << 63)))
    yield "default-names-some-given", seed(nvar=6, neqn=4, vn_edits=((0, packed("X1")),
                                                                     (5, packed("Y2"))))
    yield "default-names-none", seed(nvar=0, neqn=0)
    yield "set-equations-component-balances", seed(nm=(2, 1, 2, 1), icbal=(1, 3, 4), neq=3)
    yield "set-equations-overall-balance", seed(icbal=(2,), lovbal=True)
    yield "set-equations-bad-components", seed(icbal=(-3, 0, 4, 2))
    yield "set-equations-negative-counts", seed(nm=(-1, 3, -1, 0), icbal="negative")
    yield "stress-gate-none", seed(engine=dict(diag=(0, 8), gate="none", stress=True))


# ---- fuzz_text -------------------------------------------------------------

def fuzz_text():
    def seed(s="HELLO WORLD", nword=3, fill=packed("ZZZZ"), outlen=12, ch="(", n=5, nv=4,
             iv=7, rv=2.5, ival=-9, rval=0.5, cid="MEOH", icomp=2, engine=None):
        e = Enc()
        e.engine(**(engine or {}))
        e.text(64, s).in_(-2, 20, nword).word(fill).in_(0, 90, outlen).text(2, ch)
        e.in_(-2, max(len(s), 0), min(n, len(s)))
        e.in_(-2, 16, nv).word(iv)
        if isinstance(rv, float):
            e.real(rv)
        else:
            e.real_bits(rv[0])
        e.word(ival).real(rval).text(12, cid).in_(1, 4, icomp)
        return e.out

    yield "plain", seed()
    yield "empty-text", seed(s="", n=0, outlen=0)
    yield "trim-at-marker", seed(s="NAME(1,2)   ", ch="(")
    yield "trim-no-marker", seed(s="ABCDEFGH", ch="")
    yield "trim-two-char-marker", seed(s="A.B.C.D", ch="..")
    yield "blanks-removed", seed(s="  A  B C   D  ", n=14)
    yield "text-longer-than-words", seed(s="X" * 64, nword=2, outlen=90)
    yield "negative-counts", seed(nword=-2, n=-2, nv=-2)
    yield "zero-counts", seed(nword=0, n=0, nv=0)
    yield "high-bytes-and-nul", seed(s="\0\x01\x7f\x80\xff A", outlen=3)
    yield "real-nan", seed(rv=(float("nan"),))
    yield "component-water", seed(cid="WATER", icomp=1)
    yield "component-lower-case", seed(cid="propane", icomp=4)
    yield "component-unknown-long", seed(cid="NOSUCHCOMPON", icomp=3)
    yield "stress", seed(engine=dict(stress=True))


# ---- fuzz_messages ---------------------------------------------------------

def fuzz_messages():
    def message(e, kind, which=0, kdiag=4, code=1001, code_word=None, name="U3TEST", length=20,
                held=2, nlines=None, text="A LINE OF TEXT", level=4):
        e.in_(-2, 10, kdiag)
        if code_word is None:
            e.byte(0).in_(-200000, 200000, code)
        else:
            e.byte(255).word(code_word)
        e.text(40, name)
        e.in_(0, 100, length).in_(0, 12, held)
        if nlines is None:
            e.byte(100).in_(0, held, held)
        else:
            e.byte(0).in_(-3, 0, nlines)
        for i in range(length * held):
            e.byte(0).byte(i)  # letters
        e.in_(0, 2, kind)
        if kind == 0:
            e.in_(0, 5, which)
        elif kind == 1:
            e.in_(-3, 8, level)
        else:
            e.text(900, text).in_(0, 4, which)

    def seed(messages, engine=None):
        e = Enc()
        e.engine(**(engine or {}))
        e.in_(1, 4, len(messages))
        for m in messages:
            message(e, **m)
        return e.out

    names = ["terminal", "severe", "error", "warning", "zqinfo", "info"]
    for i, n in enumerate(names):
        yield f"sig-{n}", seed([dict(kind=0, which=i)])
    for i, n in enumerate(["terminal", "severe", "error", "warning", "info"]):
        yield f"c-{n}", seed([dict(kind=2, which=i, text=f"{n} text\nsecond line")])
    yield "zq-print-levels", seed([dict(kind=1, level=lv) for lv in (-3, 0, 4, 8)])
    yield "c-text-many-lines", seed([dict(kind=2, which=2, text="\n".join(["L" * 75] * 11))])
    yield "c-text-nul-inside", seed([dict(kind=2, which=3, text="BEFORE\0AFTER")])
    yield "lines-negative-count", seed([dict(kind=0, which=2, nlines=-3)])
    yield "lines-none-long-name", seed([dict(kind=0, which=1, held=0, length=0, name="N" * 40)])
    yield "lines-wide", seed([dict(kind=0, which=3, length=100, held=3)])
    yield "code-any-word", seed([dict(kind=0, which=2, code_word=-(1 << 63))])
    yield "diag-levels", seed([dict(kind=0, which=3, kdiag=k) for k in (-2, 0, 5, 10)])
    yield "gate-none-then-severity", seed([dict(kind=0, which=2), dict(kind=1, level=8)],
                                          engine=dict(gate="none"))
    yield "gate-severity", seed([dict(kind=0, which=3), dict(kind=2, which=4)],
                                engine=dict(diag=(2, 2), gate="severity"))
    yield "stress", seed([dict(kind=0, which=2), dict(kind=2, which=1)],
                         engine=dict(stress=True))


# ---- fuzz_groups -----------------------------------------------------------

def fuzz_groups():
    def seed(entries=(1, 2), mixed=True, cgid="GF", fail_at=None, maxn=4, direct=True,
             ss_mixed=True, engine=None):
        e = Enc()
        e.engine(**(engine or {}))
        e.in_(0, 8, len(entries))
        for c in entries:
            e.in_(-4, 6, c)
        e.flag(mixed)
        if cgid in ("GF", "G3"):
            e.byte(0).flag(cgid == "GF")
        else:
            e.byte(255).text(8, cgid)
        if fail_at is None:
            e.byte(100)
        else:
            e.byte(0).in_(1, 6, fail_at)
        e.in_(-1, 10, maxn)
        e.flag(direct)
        if not direct:
            e.flag(ss_mixed)
        return e.out

    yield "group-ascending", seed(entries=(1, 2, 4))
    yield "group-descending-repeated", seed(entries=(4, 2, 2, 1))
    yield "group-negative-entries", seed(entries=(-1, -3))
    yield "group-out-of-range", seed(entries=(0, 5, 6, -4))
    yield "group-empty", seed(entries=())
    yield "group-full", seed(entries=(1, 2, 3, 4, 1, 2, 3, 4), maxn=10)
    yield "group-g3", seed(cgid="G3", maxn=4)
    yield "group-g1-by-name", seed(cgid="G1", maxn=2)
    yield "group-g2-negatives-by-name", seed(cgid="G2")
    yield "group-unknown", seed(cgid="NOGROUP")
    yield "room-too-small", seed(entries=(1, 2, 3), maxn=1)
    yield "room-negative", seed(maxn=-1)
    yield "substream-cisolid", seed(mixed=False, direct=False, ss_mixed=False)
    yield "substream-mixed-for-cisolid-group", seed(mixed=False, direct=False, ss_mixed=True)
    yield "allocation-fails", seed(fail_at=1)
    yield "allocation-fails-late", seed(fail_at=3, direct=False)
    yield "stress", seed(engine=dict(stress=True), cgid="G3")


# ---- fuzz_attr -------------------------------------------------------------

KEYWORDS = ["CATSCALAR", "CATSITE", "POLSCALAR", "POLSEG", "POLSITESEG", "POLSITE", ".CATS",
            ".POLS"]
TOKENS = ["CPSFLOW", "CDSFLOW", "SFLOW", "LSEFLOW", "LSZMOM", "ZMOM", "MEOH", "ETOH", "WATER",
          "PROPANE", "1", "2", "3", "0", "-1", "4", "9223372036854775807", " 2 ", "+3",
          "LONGATTRIBUTE", ""]


def attr_name(e, parts, prefix=True, open_char=None, commas=True, close=True):
    """A name of one or two keywords, each with fields from TOKENS (or any
    text, given as bytes)."""
    e.byte(100).flag(prefix)
    e.in_(1, 2, len(parts))
    for keyword, fields in parts:
        e.in_(0, 7, KEYWORDS.index(keyword))
        if open_char is None:
            e.byte(0)
        else:
            e.byte(255).byte(ord(open_char))
        e.in_(1, 3, len(fields))
        for i, f in enumerate(fields):
            if isinstance(f, bytes):
                e.byte(255).text(12, f)
            else:
                e.byte(0).in_(0, 20, TOKENS.index(f))
            if i < len(fields) - 1:
                e.byte(0 if commas else 255)
        e.byte(0 if close else 255)


def fuzz_attr():
    def seed(names, split="FIRST LINE\nSECOND", counts=(1, 2, 2, 3, 2, 1), takes=(True,) * 3,
             block_diag=4, parse=(1, 3, 4), varidx=None, engine=None):
        e = Enc()
        e.text(900, split)
        e.engine(**(engine or {}))
        ranges = [(0, 2), (0, 6), (0, 4), (0, 13), (0, 5), (0, 2)]
        for (lo, hi), c in zip(ranges, counts):
            e.in_(lo, hi, c)
        for t in takes:
            e.byte(255 if t else 0)
        e.in_(0, 8, block_diag)
        e.in_(1, 6, len(names))
        for n in names:
            if isinstance(n, bytes):
                e.byte(0).text(256, n)
            else:
                attr_name(e, **n)
        for _ in names:
            for _ in range(2):
                e.in_(-2, 6, parse[0]).in_(-2, 6, parse[1]).byte(0).in_(-2, 40, parse[2])
        for k in range(len(names)):
            if varidx is None or varidx[k] is None:
                e.byte(0)
            else:
                e.byte(255).word(varidx[k])
        return e.out

    def n(keyword, *fields, **kw):
        return dict(parts=[(keyword, list(fields))], **kw)

    yield "catscalar", seed([n("CATSCALAR", "CPSFLOW")])
    yield "catsite", seed([n("CATSITE", "2", "CDSFLOW")], counts=(1, 4, 2, 3, 2, 1))
    yield "polscalar", seed([n("POLSCALAR", "SFLOW")])
    yield "polseg", seed([n("POLSEG", "ETOH", "LSEFLOW")], counts=(1, 2, 2, 6, 2, 1))
    yield "polsiteseg", seed([n("POLSITESEG", "WATER", "2", "LSEFLOW")],
                             counts=(1, 2, 2, 12, 2, 1))
    yield "polsite", seed([n("POLSITE", "1", "LSZMOM")], counts=(1, 2, 2, 3, 4, 1))
    yield "every-keyword", seed([n("CATSCALAR", "CPSFLOW"), n("CATSITE", "1", "CDSFLOW"),
                                 n("POLSCALAR", "ZMOM"), n("POLSEG", "MEOH", "LSEFLOW"),
                                 n("POLSITESEG", "ETOH", "1", "LSEFLOW"),
                                 n("POLSITE", "2", "LSZMOM")], counts=(2, 6, 4, 13, 5, 2))
    yield "site-zero-negative-huge", seed([n("CATSITE", "0", "CDSFLOW"),
                                           n("POLSITE", "-1", "LSZMOM"),
                                           n("POLSITE", "9223372036854775807", "LSZMOM"),
                                           n("CATSITE", " 2 ", "CDSFLOW"),
                                           n("CATSITE", "+3", "CDSFLOW")])
    yield "segment-not-a-segment", seed([n("POLSEG", "PROPANE", "LSEFLOW")])
    yield "attribute-unknown-long", seed([n("POLSCALAR", "LONGATTRIBUTE"),
                                          n("CATSCALAR", "SFLOW")])
    yield "no-closing-parenthesis", seed([n("POLSEG", "MEOH", "LSEFLOW", close=False)])
    yield "missing-comma", seed([n("POLSITESEG", "MEOH", "1", "LSEFLOW", commas=False)])
    yield "other-opening-char", seed([n("CATSCALAR", "CPSFLOW", open_char=" ")])
    yield "empty-fields", seed([n("POLSITE", "", ""), n("CATSCALAR", "")])
    yield "two-keywords-in-one-name", seed([dict(parts=[("POLSEG", ["MEOH", "LSEFLOW"]),
                                                        ("CATSCALAR", ["CPSFLOW"])])])
    yield "suffix-keywords", seed([n(".CATS", "CPSFLOW"), n(".POLS", "SFLOW", prefix=False)])
    yield "field-any-bytes", seed([n("POLSEG", b"ME\0H", b"LSE\xffFLOW")])
    yield "name-plain-text", seed([b"B1.FEED.MOLEFLOW", b"", b"CATSCALAR(CPSFLOW)"])
    yield "no-attribute-values", seed([n("CATSCALAR", "CPSFLOW"), n("POLSEG", "MEOH", "LSEFLOW")],
                                      counts=(0, 0, 0, 0, 0, 0))
    yield "group-absent-not-taking-part", seed([n("CATSCALAR", "CPSFLOW"),
                                                n("POLSCALAR", "SFLOW")],
                                               takes=(False, False, False))
    yield "block-diagnostics-0", seed([n("POLSITESEG", "ETOH", "1", "LSEFLOW")], block_diag=0)
    yield "block-diagnostics-8", seed([n("POLSEG", "WATER", "LSEFLOW")], block_diag=8,
                                      engine=dict(diag=(8, 8)))
    yield "variable-index-out-of-list", seed([n("POLSCALAR", "SFLOW"), n("CATSCALAR", "CPSFLOW")],
                                             varidx=[0, -(1 << 63)])
    yield "split-many-long-lines", seed([n("POLSCALAR", "SFLOW")],
                                        split="\n".join(["W" * 80] * 11))
    yield "split-nul-and-empty-lines", seed([n("POLSCALAR", "SFLOW")], split="A\n\n\0B\nC")
    yield "stress", seed([n("POLSEG", "MEOH", "LSEFLOW")], engine=dict(stress=True))


TARGETS = {
    "fuzz_descriptors": fuzz_descriptors,
    "fuzz_transfers": fuzz_transfers,
    "fuzz_names": fuzz_names,
    "fuzz_text": fuzz_text,
    "fuzz_messages": fuzz_messages,
    "fuzz_groups": fuzz_groups,
    "fuzz_attr": fuzz_attr,
}


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    out = argv[1]
    for target in argv[2:] or TARGETS:
        folder = os.path.join(out, target)
        os.makedirs(folder, exist_ok=True)
        for name, data in TARGETS[target]():
            with open(os.path.join(folder, "seed-" + name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main(sys.argv)
