#!/bin/sh
# check_containment.sh: every export of the library contains whatever its
# body might throw, and has the one shape of an export.
#
#   check_containment.sh ALL DIR...
#       ALL every name the library exports, DIR the directories of its
#       sources (every *.cpp and *.hpp in them is read).
#
# An exception that left an export would cross into the engine's C and
# Fortran and end its process.  So every export is defined as a
# function-try-block (frame/contain.hpp): its body the try block, and one
# handler, catch (...), whose only statement is the call of u3::escaped with
# the export's own name ("return u3::escaped(...)" in a function).  Fails,
# naming them, on a listed routine defined without such a handler, on one
# whose handler is anything else, on one defined more than once, and on a
# listed name defined nowhere (neither a routine nor a common block).
#
# The shape: an export is a one-call adapter.  Its try block is one
# statement, the call of a u3:: core with the converted arguments:
#   u3::core(...);   return u3::core(...);   *out = u3::core(...);
# (the result may be given to the caller's type by one static_cast).  And
# it is defined in the file named after it in lower case (u3_mstrm_kode.cpp
# for U3_MSTRM_KODE), a by-value twin NAME_c in the file of NAME, so that
# no file holds two exports but such a pair.  Fails, naming them, on an
# export of another shape and on one defined in another file.
set -eu
[ $# -ge 2 ] || { echo "usage: $0 ALL DIR..." >&2; exit 2; }
all=$1; shift
for d in "$@"; do
  [ -d "$d" ] || { echo "cannot read the source directory $d"; exit 1; }
done
[ -r "$all" ] || { echo "cannot read $all"; exit 1; }

exec python3 - "$all" "$@" <<'EOF'
import os
import re
import sys

all_names = [l.strip() for l in open(sys.argv[1]) if l.strip()]
exports = set(all_names)
upper_exports = set(n.upper() for n in all_names)
sources = []
for d in sys.argv[2:]:
    for f in sorted(os.listdir(d)):
        if f.endswith(('.cpp', '.hpp')):
            sources.append(os.path.join(d, f))


def code_of(text):
    """TEXT with its comments blanked (newlines kept), strings and characters kept."""
    out, i, n = [], 0, len(text)
    while i < n:
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i)); i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j])); i = j
        elif text[i] in '"\'':
            q, j = text[i], i + 1
            while j < n and text[j] != q:
                j += 2 if text[j] == '\\' else 1
            out.append(text[i:j + 1]); i = j + 1
        else:
            out.append(text[i]); i += 1
    return ''.join(out)


def bare_of(code):
    """CODE with the insides of its strings and characters blanked as well."""
    return re.sub(r'"(\\.|[^"\\\n])*"|\'(\\.|[^\'\\\n])*\'',
                  lambda m: m.group(0)[0] + ' ' * (len(m.group(0)) - 2) + m.group(0)[-1], code)


def closing(code, i):
    """The index of the bracket that closes the one at I; -1 when none does."""
    pairs = {'(': ')', '{': '}', '[': ']'}
    stack, j, n = [], i, len(code)
    while j < n:
        c = code[j]
        if c in '"\'':
            k = j + 1
            while k < n and code[k] != c:
                k += 2 if code[k] == '\\' else 1
            j = k + 1
            continue
        if c in pairs:
            stack.append(pairs[c])
        elif c in ')}]':
            if not stack or stack.pop() != c:
                return -1
            if not stack:
                return j
        j += 1
    return -1


def skip_space(code, i):
    while i < len(code) and code[i].isspace():
        i += 1
    return i


ident = re.compile(r'[A-Za-z_][A-Za-z0-9_]*')
uncontained, bad_handler, where = [], [], {}
misshapen, misplaced = [], []
# One call of a u3:: core, alone in its statement: what may precede it, the
# core's name, and what may follow its closing parenthesis.
shape_head = re.compile(r'\s*(return\s+|\*\s*[A-Za-z_][A-Za-z0-9_]*\s*=\s*)?'
                        r'(static_cast\s*<[^<>;(){}]+>\s*\()?'
                        r'u3::([A-Za-z_][A-Za-z0-9_]*::)*[A-Za-z_][A-Za-z0-9_]*\s*\(')


def one_call(code, bare, start, end):
    """True when CODE[START:END], a body, is one statement calling a u3:: core."""
    m = shape_head.match(bare, start, end)
    if not m:
        return False
    e = closing(bare, m.end() - 1)
    if e < 0 or e >= end:
        return False
    k = e + 1
    if m.group(2):
        k = skip_space(bare, k)
        if not bare.startswith(')', k):
            return False
        k += 1
    k = skip_space(bare, k)
    return bare.startswith(';', k) and not bare[k + 1:end].strip() and ';' not in bare[start:k]


def home_of(name):
    """The file, in lower case without its folder, that defines NAME."""
    stem = name[:-2]
    if name[-2:] in ('_c', '_C') and stem.upper() in upper_exports:
        return stem.lower() + '.cpp'
    return name.lower() + '.cpp'


def definition(code, bare, name, at, path):
    """Checks the definition of NAME whose parameter list opens at AT (BARE:
    CODE without the insides of its strings)."""
    close = closing(bare, at)
    if close < 0:
        return None
    k = skip_space(code, close + 1)
    m = ident.match(code, k)
    word = m.group(0) if m else code[k:k + 1]
    if word not in ('{', 'try', 'noexcept', 'throw'):
        return None  # a call or a declaration
    where.setdefault(name, []).append(path)
    if os.path.basename(path).lower() != home_of(name):
        misplaced.append(name)
    # The return type: the word before the name ("void" for a routine).
    before = re.search(r'([A-Za-z_][A-Za-z0-9_]*)[\s*&]*$', code[:at].rstrip()[:-len(name)])
    returns = not (before and before.group(1) == 'void')
    if word != 'try' or code[skip_space(code, k + 3)] != '{':
        uncontained.append(name)
        return True
    body = skip_space(code, k + 3)
    end = closing(code, body)
    if end >= 0 and not one_call(code, bare, body + 1, end):
        misshapen.append(name)
    h = skip_space(code, end + 1) if end >= 0 else -1
    m = re.compile(r'catch\s*\(\s*\.\.\.\s*\)\s*\{').match(code, h) if h >= 0 else None
    if not m:
        bad_handler.append(name)
        return True
    hend = closing(code, m.end() - 1)
    stmt = ' '.join(code[m.end():hend].split()) if hend >= 0 else ''
    want = (r'return u3::escaped\("%s"(, [^;(){}]+(\{[^;(){}]*\})?)+\);' if returns
            else r'u3::escaped\("%s"(, [^;(){}]+)*\);') % re.escape(name)
    after = skip_space(code, hend + 1) if hend >= 0 else -1
    if not re.fullmatch(want, stmt) or code.startswith('catch', after):
        bad_handler.append(name)
    return True


data = set()
for path in sources:
    code = code_of(open(path, encoding='utf-8', errors='replace').read())
    bare = bare_of(code)
    for m in ident.finditer(bare):
        name = m.group(0)
        if name not in exports:
            continue
        k = skip_space(bare, m.end())
        if k < len(bare) and bare[k] == '(':
            definition(code, bare, name, k, path)
        elif k < len(code) and code[k] == '[':
            # A common block: NAME[n] = ... at the outermost level.
            line_start = code.rfind('\n', 0, m.start()) + 1
            if re.match(r'\s*(extern\s+"C"\s+)?(const\s+)?[A-Za-z_][A-Za-z0-9_:]*\s+$',
                        code[line_start:m.start()]):
                e = closing(code, k)
                if e >= 0 and re.match(r'\s*(=|;)', code[e + 1:]):
                    data.add(name)
                    if os.path.basename(path).lower() != home_of(name):
                        misplaced.append(name)

status = 0


def report(heading, names):
    global status
    if names:
        print(heading + ':')
        print('\n'.join(sorted(set(names))))
        status = 1


report('exports defined without a handler that catches everything', uncontained)
report('exports whose handler is not the single call of u3::escaped with their name',
       bad_handler)
report('exports whose body is not the one call of a u3:: core', misshapen)
report('exports not defined in the file named after them', misplaced)
report('exports defined more than once', [n for n, w in where.items() if len(w) > 1])
report('exports defined nowhere', [n for n in exports if n not in where and n not in data])
if status == 0:
    print('every one of the %d exported routines contains what its body may throw,'
          ' is one call of its core and lies in its own file' % len(where))
sys.exit(status)
EOF
