#!/usr/bin/env python3
"""Writes a generated text of about SIZE megabytes to standard output.

usage: gen_text.py SIZE_MB [crlf|lf] [words|lines]

'lines' gives short numbered lines with some accented letters; 'words' one
word to a line, with repeats, for sorting and de-duplication.
"""
import random
import sys

size = int(float(sys.argv[1]) * 1000 * 1000)
eol = "\r\n" if (len(sys.argv) < 3 or sys.argv[2] == "crlf") else "\n"
kind = sys.argv[3] if len(sys.argv) > 3 else "lines"
rng = random.Random(42)
words = ["alpha", "Beta", "gamma", "d\u00e9lta", "epsilon", "zeta", "ETA", "theta", "iota", "kappa",
         "lambda", "mu", "nu", "xi", "omicron", "pi", "rho", "sigma", "tau", "upsilon", "phi", "chi"]
out = sys.stdout.buffer
written = 0
chunk = []
i = 0
while written < size:
    if kind == "words":
        line = rng.choice(words) + ("" if rng.random() < 0.5 else str(rng.randrange(1000)))
    else:
        n = rng.randrange(0, 9)
        line = " ".join(rng.choice(words) for _ in range(n)) + (" %d" % i if n else "")
    b = (line + eol).encode("utf-8")
    chunk.append(b)
    written += len(b)
    i += 1
    if len(chunk) >= 10000:
        out.write(b"".join(chunk))
        chunk = []
out.write(b"".join(chunk))
