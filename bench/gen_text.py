#!/usr/bin/env python3
"""Writes a generated text of about SIZE megabytes to standard output.

usage: gen_text.py SIZE_MB [crlf|lf] [words|lines|long]

'lines' gives short numbered lines with some accented letters; 'words' one
word to a line, with repeats, for sorting and de-duplication; 'long' lines
of 0 to 120 characters of words, about one word in twenty with an accented
letter (some in upper case).
"""
import random
import sys

size = int(float(sys.argv[1]) * 1000 * 1000)
eol = "\r\n" if (len(sys.argv) < 3 or sys.argv[2] == "crlf") else "\n"
kind = sys.argv[3] if len(sys.argv) > 3 else "lines"
rng = random.Random(42)
words = ["alpha", "Beta", "gamma", "d\u00e9lta", "epsilon", "zeta", "ETA", "theta", "iota", "kappa",
         "lambda", "mu", "nu", "xi", "omicron", "pi", "rho", "sigma", "tau", "upsilon", "phi", "chi"]
plain = ["the", "quick", "Brown", "fox", "jumps", "over", "lazy", "dog", "kappa", "river", "stone", "Light",
         "seven", "table", "window", "paper", "green", "mountain", "a", "of", "and", "to", "in", "is"]
accented = ["caf\u00e9", "na\u00efve", "\u00c9cole", "se\u00f1or", "gar\u00e7on", "M\u00fcller", "\u00e0",
            "cr\u00e8me", "\u00dcBER", "fa\u00e7ade", "r\u00f4le", "\u00e9t\u00e9"]
out = sys.stdout.buffer
written = 0
chunk = []
i = 0
while written < size:
    if kind == "long":
        target = rng.randrange(0, 121)
        parts = []
        length = 0
        while length < target:
            w = rng.choice(plain)
            if rng.random() < 0.05:
                w = rng.choice(accented)
            parts.append(w)
            length += len(w) + 1
        line = " ".join(parts)[:target]
    elif kind == "words":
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
