#!/usr/bin/env python3
"""Writes a batch input of N valid requests over the default data, deterministically."""
import sys

def main():
    out, n = sys.argv[1], int(sys.argv[2])
    state = 12345
    def rnd(k):
        nonlocal state
        state = (state * 1103515245 + 12345) % 2**31
        return state % k
    lines = ["Compartment\tLocation\tCrop\tBBCH\tRate"]
    for _ in range(n):
        c = 1 + rnd(2)
        loc = 1 + rnd(9 if c == 1 else 10)
        crop = 1 + rnd(25 if c == 1 else 27)
        code = rnd(100)
        rate = [1, 1.5, 200, 0.25][rnd(4)]
        lines.append(f"{c}\t{loc}\t{crop}\t{code}\t{rate}")
    with open(out, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode())

main()
