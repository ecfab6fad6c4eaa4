#!/usr/bin/env python3
"""Generate the Fortran interface of the library from its C header.

    gen_fortran.py include/u3util.h OUTDIR
    gen_fortran.py --names include/u3util.h

writes OUTDIR/u3util.f90, a module `u3util` with an explicit interface for
every exported routine and the exported common blocks, and
OUTDIR/u3util_fentries.c, the plain-name entries (u3sdesc_ -> U3SDESC) that
let a gfortran caller use the plain names, passing CHARACTER arguments with
its own hidden lengths: the library's frame is gfortran's with 8-byte
INTEGER, REAL and LOGICAL, so each entry is a C function of the export's own
signature, copied from the header, that calls the export with its arguments
unchanged and returns its result.  The compiler checks each call against the
header's declaration, and makes it a tail call (a bare jump) when it
optimises.  The entries go into the archive that the caller links
(libu3util_fortran.a), not into the library: they reach the export by its
name, as the caller itself would, so that the library exports no other name
and the entry runs exactly what the export runs.

LOGICAL arguments that the library only reads are declared logical(8):
gfortran passes 1 or 0 and the library tests bit 0.  LOGICALs that the
library writes (output arguments and function results) are declared
integer(8) instead: the library writes -1 for true, which is not a value of
a gfortran LOGICAL (its .not. of -1 is still true), so the caller tests
bit 0 itself, btest(l, 0).

An argument of the type u3_any is one the library does not read: it is
declared assumed-type and assumed-size, with gfortran's NO_ARG_CHECK, so
that the caller may pass there a scalar or an array of any type, whose
address the library receives.

Routines that take arguments by value (those whose names end in _c, and any
with a parameter that is neither a pointer nor an array) get BIND(C)
interfaces instead of entries.

With --names, prints the name of every routine and common block that the
header declares, one a line: the export check compares them with the list
of exports.
"""
import os
import re
import sys

DECL = re.compile(r'^U3_API\s+(?P<ret>[\w ]+?)\s*\b(?P<name>\w+)\((?P<args>.*)\);\s*$')
DATA = re.compile(r'^U3_API\s+extern\s+(?P<type>\w+)\s+(?P<name>\w+)\[(?P<n>\d+)\];')
PARAM = re.compile(r'^(?P<const>const\s+)?(?P<type>\w+)\s*(?P<ptr>\*)?\s*(?P<name>\w+)(?P<dim>\[\w*\])?$')

FTYPE = {'int64_t': 'integer(8)', 'double': 'real(8)', 'u3_logical': 'logical(8)'}
# A LOGICAL written by the library: -1 or 0, read by the caller on bit 0.
WRITTEN_LOGICAL = 'integer(8)'
CTYPE = {'int32_t': 'integer(c_int32_t)', 'int64_t': 'integer(c_int64_t)',
         'double': 'real(c_double)', 'u3_logical': 'integer(c_int64_t)'}


def parse(header):
    routines, data = [], []
    for line in open(header):
        line = line.strip()
        m = DATA.match(line)
        if m:
            data.append((m['name'], m['type'], int(m['n'])))
            continue
        m = DECL.match(line)
        if not m:
            # A declaration this reader does not understand would silently
            # go missing from the interface.
            if line.startswith('U3_API '):
                sys.exit(f'cannot read declaration "{line}"')
            continue
        params = []
        args = m['args'].strip()
        if args and args != 'void':
            for a in args.split(','):
                p = PARAM.match(a.strip())
                if not p:
                    sys.exit(f'cannot read parameter "{a}" of {m["name"]}')
                params.append(p.groupdict())
        routines.append((m['name'], m['ret'].strip(), params))
    return routines, data


def by_value(name, params):
    return name.endswith('_c') or any(
        not p['ptr'] and not p['dim'] and p['type'] != 'u3_len' for p in params)


def dims(p):
    d = p['dim']
    if d is None:
        return ''
    return '(*)' if d == '[]' else '(' + d[1:-1] + ')'


def wrap(line, width=100):
    """Free-form Fortran line continuation at commas."""
    out = []
    while len(line) > width:
        cut = line.rfind(', ', 0, width) + 1
        out.append(line[:cut] + ' &')
        line = '        ' + line[cut:].lstrip()
    return out + [line]


def plain_interface(name, ret, params):
    visible = [p for p in params if p['type'] != 'u3_len']
    names = ', '.join(p['name'] for p in visible)
    kind = 'subroutine' if ret == 'void' else 'function'
    out = wrap(f'    {kind} {name.lower()}({names})')
    if ret != 'void':
        rtype = WRITTEN_LOGICAL if ret == 'u3_logical' else FTYPE[ret]
        out.append(f'      {rtype} :: {name.lower()}')
    for p in visible:
        intent = ', intent(in)' if p['const'] else ''
        if p['type'] == 'char':
            out.append(f'      character(len=*){intent} :: {p["name"]}{dims(p)}')
        elif p['type'] == 'u3_any':
            out.append(f'      !GCC$ ATTRIBUTES NO_ARG_CHECK :: {p["name"]}')
            out.append(f'      type(*), dimension(*){intent} :: {p["name"]}')
        elif p['type'] == 'u3_logical' and not p['const']:
            out.append(f'      {WRITTEN_LOGICAL} :: {p["name"]}{dims(p)}')
        else:
            out.append(f'      {FTYPE[p["type"]]}{intent} :: {p["name"]}{dims(p)}')
    out.append(f'    end {kind} {name.lower()}')
    return out


def bindc_interface(name, ret, params):
    names = ', '.join(p['name'] for p in params)
    kind = 'subroutine' if ret == 'void' else 'function'
    out = wrap(f"    {kind} {name}({names}) bind(c, name='{name}')") + ['      import']
    if ret != 'void':
        out.append(f'      {CTYPE[ret]} :: {name}')
    for p in params:
        if p['type'] == 'u3_any':
            sys.exit(f'{name}: an argument not read (u3_any) needs a plain interface')
        if p['type'] == 'char':
            out.append(f'      character(kind=c_char), intent(in) :: {p["name"]}(*)')
        elif p['ptr'] or p['dim']:
            out.append(f'      {CTYPE[p["type"]]} :: {p["name"]}{dims(p)}')
        else:
            out.append(f'      {CTYPE[p["type"]]}, value :: {p["name"]}')
    out.append(f'    end {kind} {name}')
    return out


def module(routines, data, header):
    out = ['! Generated from ' + os.path.basename(header) + ' by gen_fortran.py: do not edit.',
           '! The USER3 utility library for gfortran callers compiled with 8-byte',
           '! INTEGER, REAL and LOGICAL (-fdefault-integer-8 -fdefault-real-8).',
           '! A LOGICAL that the library writes (an output or a function result) is',
           '! declared INTEGER(8), -1 for true and 0 for false: test it with btest(l, 0).',
           'module u3util',
           '  use, intrinsic :: iso_c_binding, only: c_char, c_int32_t, c_int64_t, c_double',
           '  implicit none',
           '']
    for name, typ, n in data:
        var = name.lower()
        out += [f'  ! exported common block {name}',
                f'  {FTYPE[typ]} :: {var}({n})',
                f'  common /{var}_c/ {var}',
                f"  bind(c, name='{name}') :: /{var}_c/",
                '']
    out.append('  interface')
    for name, ret, params in routines:
        if by_value(name, params):
            out += bindc_interface(name, ret, params)
        else:
            out += plain_interface(name, ret, params)
    out += ['  end interface', 'end module u3util', '']
    return '\n'.join(out)


def c_param(p):
    """A parameter as the header writes it."""
    const = 'const ' if p['const'] else ''
    ptr = '*' if p['ptr'] else ''
    return f"{const}{p['type']} {ptr}{p['name']}{p['dim'] or ''}"


def entries(routines, header):
    out = ['/* Generated from ' + os.path.basename(header) + ' by gen_fortran.py: do not edit.',
           ' * Plain-name entries for gfortran callers: each calls the export of its',
           ' * name in upper case, with the same arguments, and returns its result. */',
           '#include "u3util.h"',
           '']
    for name, ret, params in routines:
        if by_value(name, params):
            continue
        f = name.lower() + '_'
        proto = ', '.join(c_param(p) for p in params) or 'void'
        call = ', '.join(p['name'] for p in params)
        body = f'{name}({call});' if ret == 'void' else f'return {name}({call});'
        out += [f'{ret} {f}({proto})', f'{{ {body} }}']
    out.append('')
    return '\n'.join(out)


def main():
    if sys.argv[1] == '--names':
        routines, data = parse(sys.argv[2])
        print('\n'.join([r[0] for r in routines] + [d[0] for d in data]))
        return
    header, outdir = sys.argv[1], sys.argv[2]
    routines, data = parse(header)
    os.makedirs(outdir, exist_ok=True)
    with open(os.path.join(outdir, 'u3util.f90'), 'w') as f:
        f.write(module(routines, data, header))
    with open(os.path.join(outdir, 'u3util_fentries.c'), 'w') as f:
        f.write(entries(routines, header))


if __name__ == '__main__':
    main()
