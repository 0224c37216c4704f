#!/usr/bin/python3
"""Records case 11's board chain by chain with aims in turn: its four enemies (police and the second police in
chains of kind 1, the thief in kind 4, the second thief in a chain started on his own piece, which takes only
kind 10; kind-4 chains make kind 10 once the police are gone), then the type-2 task (5 of kind 2 in one
collection), the evidence (pieces of kind 13, made by chains of kind 5), the closing task (kind 1), and once the
candy truck is there the chains that load it most. When the moves run out with the offer up, more moves are
bought (the offer's button), up to --buys times. Like record_chains.py it runs the game up to a frame, reads the
board from --dump-nodes, and keeps a chain only when the board took it.

tests/app_game/case11_bonus_truck.txt was recorded in two passes on BoardBonusEndToEndTest's profile (D):
    record_case11_truck.py --detective build/app/detective --data-dir D --head head.txt --start 130 \
        --evidence-first --buys 0 > a.txt            # head.txt: "85 tap 881 264"; stops when the moves run out
    record_case11_truck.py --detective build/app/detective --data-dir D --head a.txt --start 1614 \
        --enemies-caught --type2-done --kind1 6 --evidence 2 --buys 2 --hold-evidence 2 > b.txt
then the truck's candy tapped and the success dialogue skipped by hand."""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

import record_chains

# The demo content's connectable kinds (a chain's next piece must be of a kind every piece in it connects to).
CONNECTS = {1: [6, 11, 18], 2: [6, 20], 3: [6], 4: [6, 12], 5: [6, 21], 6: [1, 2, 3, 4, 5, 7, 8, 9, 10, 13, 14],
            7: [6], 8: [6], 9: [6], 10: [6], 13: [6], 14: [6], 11: [1], 12: [4], 18: [1], 19: [10], 20: [2], 21: [5]}
MIN_CHAIN = {k: 3 for k in (1, 2, 3, 4, 5, 6, 14)}
ENEMIES = {11, 12, 18, 19, 20, 21}
WILDCARD = 6
BUY_BUTTON = (429, 268)


def board(dump):
    # Whole-point centres: the script's taps.
    return [(round(x), round(y), kind, w) for x, y, kind, w in record_chains.board(dump)]


def joins(chain, piece):
    if any(piece[2] != p[2] and piece[2] not in CONNECTS.get(p[2], []) for p in chain):
        return False
    return not (piece[2] in ENEMIES and any(p[2] in ENEMIES for p in chain))


def need(chain):
    # An enemy piece's need is its task's count (1) plus 1.
    if any(p[2] in ENEMIES for p in chain):
        return 2
    return max(MIN_CHAIN.get(p[2], 1) for p in chain)


def best_chain(pieces, starts, score, longest=8):
    """The chain (up to 8 pieces) starting on a kind of starts with the highest score(chain); None scores skip."""
    best, best_score = [], None
    cell = max((p[3] for p in pieces), default=98.0)
    near = lambda a, b: abs(a[0] - b[0]) < cell * 1.2 and abs(a[1] - b[1]) < cell * 1.2
    def grow(path):
        nonlocal best, best_score
        if len(path) >= need(path):
            s = score(path)
            if s is not None and (best_score is None or s > best_score):
                best, best_score = list(path), s
        if len(path) < longest:
            for q in pieces:
                if q not in path and near(path[-1], q) and joins(path, q):
                    path.append(q)
                    grow(path)
                    path.pop()
    for p in pieces:
        if p[2] in starts:
            grow([p])
    return best


def gathered(chain, kinds):
    """What a chain counts for the kinds: each wildcard multiplies."""
    return (1 + sum(p[2] == WILDCARD for p in chain)) * sum(p[2] in kinds for p in chain)


def only(chain, kinds):
    return all(p[2] in kinds or p[2] == WILDCARD for p in chain)


def run(args, script, frames, workdir):
    with open(os.path.join(workdir, "s.txt"), "w") as f:
        f.write(script)
    data = os.path.join(workdir, "data")
    shutil.rmtree(data, ignore_errors=True)
    shutil.copytree(args.data_dir, data)
    cmd = [args.detective, "--accept-terms", "--headless", "--fixed-step", "--frames", str(frames), "--seed", str(args.seed),
           "--skip-tutorial", "--input", "s.txt", "--trace", "t.txt", "--dump-nodes", "n.txt", "--start-case", "11",
           "--step", "0", "--data-dir", data]
    subprocess.run(cmd, cwd=workdir, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    read = lambda name: open(os.path.join(workdir, name)).read() if os.path.exists(os.path.join(workdir, name)) else ""
    return read("n.txt"), read("t.txt")


def choose(args, pieces, trace, state):
    caught = {int(k) for k in re.findall(r"event 44 \S+ payload=int=(\d+)", trace)}
    if args.enemies_caught:
        caught |= {11, 12, 18, 19}
    kinds = {p[2] for p in pieces}
    hold = {13} if state["buys"] < args.hold_evidence else set()
    aims = []
    if "bonus time starts" in trace:
        aims.append(("truck", set(range(1, 15)), lambda c: (1 + sum(p[2] == WILDCARD for p in c)) * len(c)))
    if 19 not in caught and 19 in kinds:
        aims.append(("thief 19", {19}, len))
    police = {11, 12, 18} - caught
    if police & kinds:
        aims.append(("enemy", {1, 4} | police, lambda c: len(c) if any(p[2] in police for p in c) else None))
    if 19 not in caught and not ({11, 18} - caught):
        aims.append(("make 10", {4}, lambda c: len(c) if only(c, {4}) else None))
    if not ({11, 12, 18, 19} - caught):
        if not state["type2"]:
            aims.append(("type 2", {2}, lambda c: gathered(c, {2}) if gathered(c, {2}) >= 5 and only(c, {2}) else None))
        collect = ("collect 13", {13}, lambda c: gathered(c, {13}) if only(c, {13}) else None)
        make = ("make 13", {5}, lambda c: len(c) if only(c, {5}) else None)
        kind1 = ("type 1", {1}, lambda c: gathered(c, {1}) if only(c, {1}) else None)
        evidence = state["evidence"] < 3
        can_collect = evidence and 13 in kinds and not hold
        if args.evidence_first:
            aims += [collect] if can_collect else [make] if evidence else []
        elif can_collect:
            aims.append(collect)
        if state["kind1"] < args.kind1_target:
            aims.append(kind1)
        if evidence and not args.evidence_first:
            aims.append(make)
    aims.append(("any", set(range(1, 15)) - {WILDCARD} - hold,
                 lambda c: len(c) if len({p[2] for p in c} - {WILDCARD}) == 1 and not any(p[2] in hold for p in c) else None))
    for label, starts, score in aims:
        chain = best_chain(pieces, starts, score)
        if chain:
            return label, chain
    return "", []


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--detective", required=True)
    parser.add_argument("--data-dir", required=True)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--head", required=True)
    parser.add_argument("--start", type=int, default=130)
    parser.add_argument("--max-chains", type=int, default=40)
    parser.add_argument("--buys", type=int, default=0, help="times to buy more moves")
    parser.add_argument("--hold-evidence", type=int, default=0, help="keep pieces of kind 13 until this many buys")
    parser.add_argument("--evidence-first", action="store_true", help="make kind 13 before chains of kind 1")
    parser.add_argument("--enemies-caught", action="store_true")
    parser.add_argument("--type2-done", action="store_true")
    parser.add_argument("--kind1", type=int, default=0, help="kind 1 gathered for the closing task so far")
    parser.add_argument("--kind1-target", type=int, default=6)
    parser.add_argument("--evidence", type=int, default=0, help="kind 13 gathered so far")
    args = parser.parse_args()
    args.detective = os.path.abspath(args.detective)
    args.data_dir = os.path.abspath(args.data_dir)
    state = {"buys": 0, "type2": args.type2_done, "kind1": args.kind1, "evidence": args.evidence}
    script = open(args.head).read()
    frame = args.start
    with tempfile.TemporaryDirectory() as workdir:
        dump, trace = run(args, script, frame, workdir)
        # Offers already taken before the start count as bought.
        state["buys"] = trace.count("moves exhausted") if args.buys else 0
        if args.buys and "BuyMoreMovesPopup" in dump:
            state["buys"] -= 1
        for _ in range(args.max_chains):
            if trace.count("moves exhausted") > state["buys"]:
                if state["buys"] >= args.buys or "BuyMoreMovesPopup" not in dump:
                    break
                state["buys"] += 1
                script += f"# buy more moves\n{frame + 10} tap {BUY_BUTTON[0]} {BUY_BUTTON[1]}\n"
                frame += 60
                dump, trace = run(args, script, frame, workdir)
            label, chain = choose(args, board(dump), trace, state)
            if not chain:
                print(f"no chain at frame {frame}", file=sys.stderr)
                break
            lines = [f"{frame} down 0 {chain[0][0]} {chain[0][1]}"]
            lines += [f"{frame + i} move 0 {p[0]} {p[1]}" for i, p in enumerate(chain[1:], 1)]
            lines.append(f"{frame + len(chain)} up 0")
            kinds = ",".join(str(p[2]) for p in chain)
            attempt = script + f"# {label}: kinds {kinds}\n" + "\n".join(lines) + "\n"
            after = frame + len(chain) + 70
            next_dump, next_trace = run(args, attempt, after, workdir)
            if next_trace.count("event 56 ") <= trace.count("event 56 "):
                print(f"chain not taken at frame {frame}", file=sys.stderr)
                frame += 30
                dump, trace = run(args, script, frame, workdir)
                continue
            script, dump, trace, frame = attempt, next_dump, next_trace, after
            state["type2"] |= label == "type 2"
            state["evidence"] += gathered(chain, {13}) if label == "collect 13" else 0
            state["kind1"] += gathered(chain, {1}) if label in ("type 1", "truck") else 0
            print(f"frame {frame}: {label} {kinds}", file=sys.stderr)
    sys.stdout.write(script)
    print(f"next frame {frame}", file=sys.stderr)


if __name__ == "__main__":
    main()
