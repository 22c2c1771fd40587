#!/usr/bin/env bash
# The release runner beside bgolly (Debian's golly package) on the same torus
# and the same start, for a sparse colony (the Gosper gun), two dense ones
# (soups of density 0.3) and two rule files of Golly's (Langton's Loops grown
# from one loop, and a WireWorld circuit, run by bgolly's RuleLoader); and on
# the unbounded plane, the gun and a soup: the time of each whole run
# (starting, reading and writing included), best of several, the ratios, and
# whether both ended with the same cells.
#
# Usage: bench/versus_reference.sh [RUNNER]
#   RUNNER: the runner to measure (default: the bench preset's, built first).
# VIVARELL_BENCH_ROUNDS (5) runs of each; the best counts. Run it on a quiet
# machine: other work's load counts too.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${VIVARELL_BENCH_ROUNDS:-5}
runner=${1:-$(scripts/build_runner.sh)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A soup of the density given over the whole torus, as RLE, the same for a seed.
write_soup() {
    local columns=$1 rows=$2 density=$3 seed=$4 file=$5
    awk -v w="$columns" -v h="$rows" -v p="$density" -v seed="$seed" 'BEGIN {
        srand(seed)
        printf "x = %d, y = %d, rule = B3/S23\n", w, h
        line = ""
        for (y = 0; y < h; ++y) {
            row = ""
            for (x = 0; x < w; ++x) row = row (rand() < p ? "o" : "b")
            line = line row (y + 1 < h ? "$" : "!")
            while (length(line) > 70) { print substr(line, 1, 70); line = substr(line, 71) }
        }
        print line
    }' >"$file"
}

# The RLE given with the torus in its rule, as bgolly takes it: Life's, or with
# a folder of rule files, the file's own.
on_torus() {
    if [[ -n ${4:-} ]]; then
        sed -E "1,/^x/ s/^(x *=.*, *rule *= *[^:, ]+).*$/\1:T$2,$3/" "$1"
    else
        sed -E "1,/^x/ s/^(x *=.*), *rule *=.*$/\1, rule = B3\/S23:T$2,$3/" "$1"
    fi
}

# The fastest of the rounds of the command given, in milliseconds: of
# processor time (user and system, which the machine's other work disturbs
# least) and of wall-clock time, each the best of its own. Timed from
# python's getrusage, whose grain is finer than time(1)'s 10 ms.
best_ms() {
    python3 - "$rounds" "$@" <<'TIMING'
import resource, subprocess, sys, time
rounds, command = int(sys.argv[1]), sys.argv[2:]
best_cpu = best_wall = None
for _ in range(rounds):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime
    best_cpu = cpu if best_cpu is None else min(best_cpu, cpu)
    best_wall = wall if best_wall is None else min(best_wall, wall)
print(f"{best_cpu * 1000:.1f} {best_wall * 1000:.1f}")
TIMING
}

# The cells of two RLE files, living and dying, each moved so that the box
# around its cells starts at 0, 0 (bgolly writes only that box, ours the whole
# torus, both in the same frame): their counts, and whether they are the same
# cells in the same states.
same_cells() {
    python3 - "$1" "$2" <<'CELLS'
import re, sys

def cells(path):
    body = "".join(line.strip() for line in open(path) if not line.startswith(("#", "x")))
    found, x, y = [], 0, 0
    for count, tag in re.findall(r"(\d*)([p-y]?[A-Xbo.$!])", body.split("!")[0] + "!"):
        count = int(count or 1)
        if tag == "$":
            x, y = 0, y + count
        elif tag in "b.":
            x += count
        elif tag != "!":
            state = 1 if tag == "o" else ord(tag[-1]) - 64 + (24 * (ord(tag[0]) - 111) if len(tag) == 2 else 0)
            found += [(x + i, y, state) for i in range(count)]
            x += count
    if not found:
        return []
    left, top = min(c[0] for c in found), min(c[1] for c in found)
    return sorted((cx - left, cy - top, state) for cx, cy, state in found)

ours, theirs = cells(sys.argv[1]), cells(sys.argv[2])
print(len(ours), len(theirs), "yes" if ours == theirs else "no")
CELLS
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}'; }

report() {
    local title=$1 ours_cpu=$2 ours_wall=$3 theirs_cpu=$4 theirs_wall=$5
    echo "$title"
    printf '  processor: vivarell %7.1f ms, bgolly %7.1f ms, bgolly / vivarell %s\n' "$ours_cpu" "$theirs_cpu" \
        "$(ratio "$theirs_cpu" "$ours_cpu")"
    printf '  wall:      vivarell %7.1f ms, bgolly %7.1f ms, bgolly / vivarell %s\n' "$ours_wall" "$theirs_wall" \
        "$(ratio "$theirs_wall" "$ours_wall")"
    local ours_cells theirs_cells same
    read -r ours_cells theirs_cells same < <(same_cells "$work/ours.rle" "$work/theirs.rle")
    printf '  cells at the end: vivarell %d, bgolly %d; the same cells: %s\n' "$ours_cells" "$theirs_cells" "$same"
}

# RULES: a folder of rule files for both, whose rule the start names.
compare() {
    local title=$1 start=$2 columns=$3 rows=$4 generations=$5 rules=${6:-}
    on_torus "$start" "$columns" "$rows" "$rules" >"$work/golly.rle"
    local ours_rules=() theirs_rules=()
    [[ -n $rules ]] && ours_rules=(--rules "$rules") && theirs_rules=(-a RuleLoader -s "$rules/")
    local ours_cpu ours_wall theirs_cpu theirs_wall
    read -r ours_cpu ours_wall < <(best_ms "$runner" "${ours_rules[@]}" --pattern "$start" --size "${columns}x$rows" \
        --generations "$generations" --no-burst --output "$work/ours.rle")
    read -r theirs_cpu theirs_wall < <(best_ms bgolly -q -q "${theirs_rules[@]}" -m "$generations" \
        -o "$work/theirs.rle" "$work/golly.rle")
    report "$title" "$ours_cpu" "$ours_wall" "$theirs_cpu" "$theirs_wall"
}

# On the unbounded plane, where both run a pattern that names no bounded grid.
compare_on_plane() {
    local title=$1 start=$2 generations=$3
    local ours_cpu ours_wall theirs_cpu theirs_wall
    read -r ours_cpu ours_wall < <(best_ms "$runner" --pattern "$start" --generations "$generations" \
        --output "$work/ours.rle")
    read -r theirs_cpu theirs_wall < <(best_ms bgolly -q -q -m "$generations" -o "$work/theirs.rle" "$start")
    report "$title" "$ours_cpu" "$ours_wall" "$theirs_cpu" "$theirs_wall"
}

"$runner" --gallery "Gosper glider gun" --size 1000x750 --generations 0 --no-burst --output "$work/gun.rle"
write_soup 1024 1024 0.3 1 "$work/soup1024.rle"
write_soup 1000 750 0.3 2 "$work/soup1000.rle"

echo "runner: $runner; best of $rounds runs each"
compare "Gosper gun, 1000 x 750 torus, 2000 generations (sparse)" "$work/gun.rle" 1000 750 2000
compare "0.3 soup, 1024 x 1024 torus, 300 generations (dense)" "$work/soup1024.rle" 1024 1024 300
compare "0.3 soup, 1000 x 750 torus, 500 generations (dense)" "$work/soup1000.rle" 1000 750 500
sed -E '1,/^x/ s/, *rule *=.*$/, rule = B3\/S23/' "$work/gun.rle" >"$work/gun-plane.rle"
write_soup 1000 1000 0.3 3 "$work/soup-plane.rle"
compare_on_plane "Gosper gun on the plane, 10000 generations" "$work/gun-plane.rle" 10000
compare_on_plane "0.3 soup of 1000 x 1000 on the plane, 300 generations" "$work/soup-plane.rle" 300

golly=/usr/share/golly
if [[ -d $golly/Rules ]]; then
    # The computer (a macrocell file) as RLE, written by bgolly, to which the torus is added as to the others.
    bgolly -q -q -a RuleLoader -s "$golly/Rules/" -m 0 -o "$work/primes.rle" "$golly/Patterns/WireWorld/primes.mc" \
        >/dev/null 2>&1
    compare "Langton's Loops from one loop, 512 x 512 torus, 1000 generations (rule file)" \
        "$golly/Patterns/Loops/Langtons-Loops.rle" 512 512 1000 "$golly/Rules"
    compare "WireWorld computer (primes.mc, 568 x 903), 1024 x 1024 torus, 2000 generations (rule file)" \
        "$work/primes.rle" 1024 1024 2000 "$golly/Rules"
fi
