#!/usr/bin/env bash
# The whole system's processor load while the saver runs, next to a small X
# life saver (cloudlife, from Debian's xscreensaver-data-extra) drawing on the
# same display: the saver counts with the X server and the wineserver, the peer
# with the X server. Each display is measured in rounds that alternate the two,
# each after a warm-up; the load is processor seconds per wall-clock second.
#
# Usage: bench/idle_load.sh [SAVER]
#   SAVER: the saver file to measure (default: dist/x64/vivarell.scr, built first).
# VIVARELL_BENCH_SECONDS (10), VIVARELL_BENCH_WARMUP (3) and VIVARELL_BENCH_ROUNDS (3)
# change the timing. Run it on a quiet machine: other work's load counts too.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

peer=/usr/libexec/xscreensaver/cloudlife
seconds=${VIVARELL_BENCH_SECONDS:-10}
warmup=${VIVARELL_BENCH_WARMUP:-3}
rounds=${VIVARELL_BENCH_ROUNDS:-3}
ticks_per_second=$(getconf CLK_TCK)

ensure_packages
if [ ! -x "$peer" ]; then
    say "installing xscreensaver-data-extra"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        xscreensaver-data-extra >/dev/null
fi
if [ $# -gt 0 ]; then
    saver=$(realpath "$1")
else
    build_preset x64 >/dev/null
    saver=$PWD/dist/x64/vivarell.scr
fi

# Processor ticks (user and system) that the processes given have used so far,
# their threads included; a process that has ended counts nothing.
ticks_of() {
    local total=0 pid fields
    for pid in "$@"; do
        fields=$(cat "/proc/$pid/stat" 2>/dev/null) || continue
        fields=${fields##*) }  # the name may hold spaces; what follows it does not
        read -r -a fields <<<"$fields"
        total=$((total + fields[11] + fields[12]))
    done
    echo "$total"
}

# Whether the process given runs for this script's Wine prefix. Processes of
# other prefixes (another user's Wine, a test run beside this one) are left out.
runs_for_this_prefix() {
    tr '\0' '\n' 2>/dev/null <"/proc/$1/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX"
}

# The wineserver of this prefix, and its other Wine processes than the one given
# (the saver). Both succeed whether any process matches or none does.
wineserver_pid() {
    local pid
    for pid in $(pgrep -x 'wineserver(64)?'); do
        if runs_for_this_prefix "$pid"; then echo "$pid"; fi
    done
}
other_wine_pids() {
    local pid
    for pid in $(pgrep -f 'C:\\windows\\'); do
        if [ "$pid" != "$1" ] && runs_for_this_prefix "$pid"; then echo "$pid"; fi
    done
}

# Load of the processes given over the measured seconds, after the warm-up, as
# processor seconds per second: the sum in load, each one's share in parts.
# The processes in aside_pids are measured over the same seconds into aside,
# outside the sum.
measure() {
    local names=("${!1}") pids=("${!2}") before=() after=() i
    sleep "$warmup"
    for i in "${!pids[@]}"; do before[i]=$(ticks_of ${pids[i]}); done
    local aside_before=$(ticks_of $aside_pids) start=$(date +%s.%N)
    sleep "$seconds"
    for i in "${!pids[@]}"; do after[i]=$(ticks_of ${pids[i]}); done
    local aside_after=$(ticks_of $aside_pids) wall
    wall=$(awk -v start="$start" -v now="$(date +%s.%N)" 'BEGIN {print now - start}')
    parts="" load=0
    for i in "${!pids[@]}"; do
        local share
        share=$(awk -v used=$((after[i] - before[i])) -v hz="$ticks_per_second" -v wall="$wall" \
            'BEGIN {print used / hz / wall}')
        load=$(awk -v a="$load" -v b="$share" 'BEGIN {print a + b}')
        parts+=$(printf ', %s %.3f' "${names[i]}" "$share")
    done
    aside=$(awk -v used=$((aside_after - aside_before)) -v hz="$ticks_per_second" -v wall="$wall" \
        'BEGIN {print used / hz / wall}')
}

median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# One display: rounds of the saver with the switches given, then the peer.
measure_display() {
    local title=$1 prefix=$2 sizes=$3
    shift 3
    cleanup_actions=()
    trap run_cleanup EXIT
    start_xvfb $sizes >/dev/null 2>&1
    start_wine unmanaged "$prefix" >/dev/null 2>&1
    # Default settings: whatever a person set in this prefix goes first.
    wine reg delete 'HKCU\Software\Velquor\Vivarell' /f </dev/null >/dev/null 2>&1 || true
    local server=$(wineserver_pid) ratios=() round
    echo "$title"
    for round in $(seq "$rounds"); do
        "$WINELOADER" "$saver" "$@" </dev/null >/dev/null 2>&1 &
        local saver_pid=$!
        local names=(saver "X server" wineserver) pids=("$saver_pid" "$xvfb_pid" "$server")
        aside_pids=$(other_wine_pids "$saver_pid" | tr '\n' ' ')
        measure names[@] pids[@]
        local saver_load=$load saver_parts=$parts saver_aside=$aside
        kill "$saver_pid" 2>/dev/null || true
        wait "$saver_pid" 2>/dev/null || true
        sleep 1

        "$peer" -root </dev/null >/dev/null 2>&1 &
        local peer_pid=$!
        names=(cloudlife "X server") pids=("$peer_pid" "$xvfb_pid")
        aside_pids=""
        measure names[@] pids[@]
        kill "$peer_pid" 2>/dev/null || true
        wait "$peer_pid" 2>/dev/null || true
        sleep 1

        local ratio
        ratio=$(awk -v a="$saver_load" -v b="$load" 'BEGIN {print a / b}')
        ratios+=("$ratio")
        printf '  round %d: saver %.3f (%s; other Wine processes %.3f, not counted)\n' "$round" "$saver_load" \
            "${saver_parts#, }" "$saver_aside"
        printf '           cloudlife %.3f (%s); ratio %.2f\n' "$load" "${parts#, }" "$ratio"
    done
    printf '  median ratio saver / cloudlife: %.2f\n' "$(median "${ratios[@]}")"
    run_cleanup
    trap - EXIT
}

echo "saver: $saver"
echo "load: processor seconds per second, $rounds rounds of ${seconds} s after ${warmup} s; $(nproc) processors," \
    "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
(measure_display "full screen (/s), one 1024 x 768 monitor" wineprefix-bench 1024x768 /s)
(measure_display "window (/w 1024x768) on a 1024 x 768 display" wineprefix-bench 1024x768 /w 1024x768)
(measure_display "full screen (/s), two monitors (1024 x 768 and 1280 x 1024)" wineprefix-bench-two-screens \
    "1024x768 1280x1024" /s)
