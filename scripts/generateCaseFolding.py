#!/usr/bin/env python3
"""Writes the case-folding table of names, src/foundation/caseFoldingTable.cpp, from Unicode's CaseFolding.txt.

    scripts/generateCaseFolding.py [/usr/share/unicode/CaseFolding.txt] > src/foundation/caseFoldingTable.cpp

The file comes with Debian's package unicode-data. Names fold only within the ranges below, and a unit folds to its
full folding (statuses C and F). The ranges and their widths are part of how names compare, so they never change.
"""
import re
import sys

RANGES = [  # first unit, last unit, units per entry, name
    (0x0041, 0x0232, 2, 'kLatin'),
    (0x1E00, 0x1E9B, 2, 'kLatinExtendedAdditional'),
    (0x2160, 0x216F, 1, 'kRomanNumerals'),
    (0x24B6, 0x24CF, 1, 'kCircledLetters'),
    (0xFB00, 0xFB06, 3, 'kLigatures'),
    (0xFF21, 0xFF3A, 1, 'kFullwidthLetters'),
]


def read(path):
    foldings, version = {}, '?'
    with open(path, encoding='utf-8') as lines:
        for line in lines:
            found = re.match(r'# CaseFolding-(\S+)\.txt', line)
            if found:
                version = found.group(1)
            fields = [field.strip() for field in line.split('#')[0].split(';')]
            if len(fields) >= 3 and fields[1] in ('C', 'F'):
                foldings[int(fields[0], 16)] = [int(unit, 16) for unit in fields[2].split()]
    return foldings, version


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else '/usr/share/unicode/CaseFolding.txt'
    foldings, version = read(path)
    out = [
        '// Generated from Unicode %s CaseFolding.txt by scripts/generateCaseFolding.py. Do not edit; regenerate with' %
        version,
        '//   scripts/generateCaseFolding.py /usr/share/unicode/CaseFolding.txt > src/foundation/caseFoldingTable.cpp',
        '// clang-format off',
        '#include "foundation/caseFolding.h"',
        '',
        'namespace nQZHOVA100 {',
        'namespace {',
        '',
    ]
    for first, last, width, name in RANGES:
        out.append('constexpr char16_t %s[][%d] = {' % (name, width))
        for unit in range(first, last + 1):
            folded = foldings.get(unit, [unit])
            if len(folded) > width or any(u > 0xFFFF for u in folded):
                sys.exit('U+%04X folds to %d units, more than its range holds' % (unit, len(folded)))
            folded = folded + [0] * (width - len(folded))
            out.append('    {%s},  // U+%04X' % (', '.join('0x%04X' % u for u in folded), unit))
        out.append('};')
        out.append('')
    out.append('}  // namespace')
    out.append('')
    out.append('const std::array<tFoldingRange, %d> kFoldingRanges{{' % len(RANGES))
    for first, last, width, name in RANGES:
        out.append('    {0x%04X, 0x%04X, %d, &%s[0][0]},' % (first, last, width, name))
    out.append('}};')
    out.append('')
    out.append('}  // namespace nQZHOVA100')
    print('\n'.join(out))


main()
