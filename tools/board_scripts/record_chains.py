#!/usr/bin/python3
"""Records an input script that plays a board step by chains: it runs the game up to a frame, reads the board
from --dump-nodes, draws the longest chain of the wanted kinds, and goes on from there. Refills follow the seed,
so a script recorded here replays the same way; re-record it when the board's draws change.

    record_chains.py --detective build/app/detective --case 2 --seed 2 --start 100 --kinds 3,2,5 \
        --head head.txt --until "end step 3" --max-chains 40 > script.txt

--head is a script prefix (the start dialogue's Skip tap); --tail is appended after the last chain.
--fallback-kinds K --fallback-length N: when no chain of the wanted kinds is left, a chain of kind K without
wildcards, cut to N pieces (to play on without finishing a task that wants K).
--partners "1:11,18;4:12" lets a kind's chains take those kinds too (enemy pieces join their partner's chains);
--prefer 11,12 makes a chain holding one of those kinds win over a longer one without.
--data-dir D starts every run from a fresh copy of D (an empty one when D is "fresh"), as the end-to-end tests
do; --accept-terms passes the flag on. --tutorial keeps the tutorial on (its notes and taps then belong in --head);
--window WxH plays at that window size. --from-menu starts the program at its main menu instead of at the case (the
--head script then leads to the board, as a whole case's script does; --case is not needed)."""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

PIECE = re.compile(r"Puzzle tag=\S+ z=\S+ pos=\S+ size=\(([\d.]+),([\d.]+)\) box=\(([-\d.]+),([-\d.]+),[\d.]+,[\d.]+\) "
                   r"visible=1 .*kind=(\d+)")


def board(dump):
    pieces = []
    for line in dump.splitlines():
        m = PIECE.search(line)
        if m:
            w, h, x, y, kind = float(m[1]), float(m[2]), float(m[3]), float(m[4]), int(m[5])
            pieces.append((x + w / 2, y + h / 2, kind, w))
    return pieces


WILDCARD = 6


def longest_chain(pieces, kinds, partners=None, prefer=()):
    """The longest chain (up to 8) of one of the kinds, with wildcards and the kind's partners (enemy pieces);
    a chain that holds a preferred kind wins over a longer one without."""
    partners = partners or {}
    best, best_score = [], (False, 0)
    cell = max((p[3] for p in pieces), default=98.0)
    def near(a, b):
        return a != b and abs(a[0] - b[0]) < cell * 1.2 and abs(a[1] - b[1]) < cell * 1.2
    def grow(path, kind):
        nonlocal best, best_score
        score = (any(p[2] in prefer for p in path) and len(path) >= 3, len(path))
        if score > best_score:
            best, best_score = list(path), score
        # Nothing beats a chain of 8 (one holding a preferred kind, when there are preferred kinds).
        if len(path) >= 8 or best_score == (bool(prefer), 8):
            return
        for p in pieces:
            if (p[2] in (kind, WILDCARD) or p[2] in partners.get(kind, ())) and p not in path and near(path[-1], p):
                path.append(p)
                grow(path, kind)
                path.pop()
    for kind in kinds:
        for p in pieces:
            if p[2] == kind:
                grow([p], kind)
    return best if len(best) >= 3 else []


def run(args, script, frames, workdir):
    with open(os.path.join(workdir, "s.txt"), "w") as f:
        f.write(script)
    cmd = [args.detective, "--accept-terms", "--headless", "--fixed-step", "--frames", str(frames), "--seed", str(args.seed),
           "--input", "s.txt", "--trace", "t.txt", "--dump-nodes", "n.txt"]
    if not args.tutorial:
        cmd.append("--skip-tutorial")
    if args.window:
        cmd += ["--window", args.window]
    if not args.from_menu:
        cmd += ["--start-case", str(args.case), "--step", "0"]
    if args.data_dir:
        data = os.path.join(workdir, "data")
        shutil.rmtree(data, ignore_errors=True)
        if args.data_dir == "fresh":
            os.makedirs(data)
        else:
            shutil.copytree(args.data_dir, data)
        cmd += ["--data-dir", data]
    if args.accept_terms:
        cmd.append("--accept-terms")
    subprocess.run(cmd, cwd=workdir, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    read = lambda name: open(os.path.join(workdir, name)).read() if os.path.exists(os.path.join(workdir, name)) else ""
    return read("n.txt"), read("t.txt")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--detective", required=True)
    parser.add_argument("--case", type=int, default=0)
    parser.add_argument("--from-menu", action="store_true")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--start", type=int, default=100)
    parser.add_argument("--gap", type=int, default=70)
    parser.add_argument("--kinds", default="1,2,3,4,5")
    parser.add_argument("--head", default=None)
    parser.add_argument("--until", default=None)
    parser.add_argument("--max-chains", type=int, default=12)
    parser.add_argument("--data-dir", default=None)
    parser.add_argument("--accept-terms", action="store_true")
    parser.add_argument("--tutorial", action="store_true")
    parser.add_argument("--window", default=None)
    parser.add_argument("--fallback-kinds", default="")
    parser.add_argument("--fallback-length", type=int, default=3)
    parser.add_argument("--partners", default="", help='kinds a kind connects with besides wildcards: "1:11,18;4:12"')
    parser.add_argument("--prefer", default="", help="kinds a chain should hold when it can (enemy pieces)")
    args = parser.parse_args()
    if not args.case and not args.from_menu:
        parser.error("--case is needed unless --from-menu")
    args.detective = os.path.abspath(args.detective)
    kinds = [int(k) for k in args.kinds.split(",")]
    fallback = [int(k) for k in args.fallback_kinds.split(",") if k]
    partners = {}
    for entry in filter(None, args.partners.split(";")):
        kind, others = entry.split(":")
        partners[int(kind)] = {int(k) for k in others.split(",")}
    prefer = {int(k) for k in args.prefer.split(",") if k}
    script = open(args.head).read() if args.head else ""
    frame = args.start
    with tempfile.TemporaryDirectory() as workdir:
        for _ in range(args.max_chains):
            dump, trace = run(args, script, frame, workdir)
            if args.until and args.until in trace:
                break
            pieces = board(dump)
            chain = longest_chain(pieces, kinds, partners, prefer)
            if not chain and fallback:
                chain = longest_chain([p for p in pieces if p[2] != WILDCARD], fallback)[:args.fallback_length]
            if not chain:
                print(f"no chain at frame {frame}", file=sys.stderr)
                frame += args.gap
                continue
            lines = [f"{frame} down 0 {chain[0][0]:.0f} {chain[0][1]:.0f}"]
            for i, p in enumerate(chain[1:], 1):
                lines.append(f"{frame + i} move 0 {p[0]:.0f} {p[1]:.0f}")
            lines.append(f"{frame + len(chain)} up 0")
            attempt = script + f"# kind {chain[0][2]}, {len(chain)} pieces\n" + "\n".join(lines) + "\n"
            # Kept only when the board took it (the pieces may still have been settling).
            _, after = run(args, attempt, frame + len(chain) + 5, workdir)
            if after.count("event 56 ") <= trace.count("event 56 "):
                print(f"chain not taken at frame {frame}", file=sys.stderr)
                frame += 30
                continue
            script = attempt
            frame += len(chain) + args.gap
    sys.stdout.write(script)
    print(f"next frame {frame}", file=sys.stderr)


if __name__ == "__main__":
    main()
