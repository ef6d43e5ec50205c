#!/usr/bin/env python3
"""Writes content/leaderboard_nicks.json: the leaderboard's made-up player handles, grouped by
locale key. Run once; the output is committed, so re-running with the same seed changes nothing."""
import json
import random
import sys
from pathlib import Path

SEED = 20261225

# Key and number of handles, in the order the board reads them.
KEYS = [
    ("FrCA", 29), ("FilPH", 29), ("FiFI", 29), ("EsES", 29), ("EnUS", 29), ("EnGB", 29),
    ("DkDK", 29), ("DeDE", 29), ("DeCH", 29), ("daDK", 29), ("csCZ", 29), ("asAZ", 29),
    ("trTR", 43), ("svSE", 29), ("noRO", 29), ("ptPT", 29), ("ptBR", 29), ("plPL", 29),
    ("noNO", 29), ("nlNL", 29), ("ltLT", 29), ("ltIT", 29), ("huHU", 29), ("hrHR", 29),
    ("frFR", 29), ("de_DE", 101), ("en_AU", 101), ("en_CA", 101), ("en_GB", 101),
    ("en_US", 101), ("es_CO", 101), ("ja_JP", 101), ("pt_BR", 101), ("ru_RU", 101),
    ("sv_SE", 101),
]
# These lists were typed with a leading space; the board keeps it.
LEADING_SPACE = {"FrCA", "FilPH", "EnUS"}

ONSETS = ["b", "br", "d", "dr", "f", "g", "gr", "k", "kr", "l", "m", "n", "p", "r", "s", "st",
          "t", "tr", "v", "z", "zh", "j", "h", "w"]
VOWELS = ["a", "e", "i", "o", "u", "ai", "ea", "oo", "y"]
CODAS = ["", "", "", "n", "r", "x", "k", "s", "l", "m"]
SEPARATORS = ["", "", "", "_", ".", "-"]


def syllable(rng):
    return rng.choice(ONSETS) + rng.choice(VOWELS) + rng.choice(CODAS)


def handle(rng):
    word = "".join(syllable(rng) for _ in range(rng.randint(2, 3)))
    word = word[:10]
    if rng.random() < 0.4:
        word = word.capitalize()
    if rng.random() < 0.45:
        word += rng.choice(SEPARATORS) + str(rng.randint(1, 999))
    return word


def main():
    rng = random.Random(SEED)
    used = set()
    out = {"allNicks": []}
    for key, count in KEYS:
        names = []
        while len(names) < count:
            name = handle(rng)
            if name.lower() in used:
                continue
            used.add(name.lower())
            names.append((" " if key in LEADING_SPACE else "") + name)
        out["allNicks"].append({"key": key, "names": names})
    target = Path(__file__).resolve().parent.parent / "content" / "leaderboard_nicks.json"
    if len(sys.argv) > 1:
        target = Path(sys.argv[1])
    target.write_text(json.dumps(out, indent=1) + "\n")


if __name__ == "__main__":
    main()
