#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later
# --sum --batch on 10^6 lines against one process per loan, side by side, and the batch's
# peak memory:   bench/bench_batch.sh [path/to/accrual] [lines]
# Needs farm-bench or hyperfine for the timings and GNU time (/usr/bin/time) for the memory.
set -euo pipefail
accrual=${1:-build/bench/app/accrual}
lines=${2:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Loans spread over the whole range of each field, a header first.
awk -v n="$lines" 'BEGIN { srand(1); print "loan\ttax\tperiods\trate";
  for (i = 0; i < n; i++)
    printf "%d.%02d\t0.%02d\t%d\t0.0%02d\n", 1 + int(rand() * 1e6), int(rand() * 100),
      1 + int(rand() * 99), 1 + int(rand() * 32767), 1 + int(rand() * 99) }' > "$work/loans.tsv"

batch="$accrual --sum --batch"
single="$accrual --sum --loan 123456.78 --tax 0.13 --periods 32767 --rate 0.015"
if command -v farm-bench > /dev/null; then
  echo "== one process per loan (per run: one loan)"
  farm-bench -n 20 -- $single
  echo "== --batch, $lines lines (per run: all of them)"
  farm-bench -n 5 -- sh -c "$batch < $work/loans.tsv > /dev/null"
elif command -v hyperfine > /dev/null; then
  hyperfine -N --warmup 3 "$single"
  hyperfine --warmup 1 "$batch < $work/loans.tsv > /dev/null"
else
  echo "neither farm-bench nor hyperfine found: no timings" >&2
fi
echo "== peak memory of --batch over $lines lines, and over a tenth of them"
for count in "$lines" $((lines / 10)); do
  head -n $((count + 1)) "$work/loans.tsv" > "$work/part.tsv"
  /usr/bin/time -v $batch < "$work/part.tsv" > /dev/null 2> "$work/time.txt" || true
  echo "$count lines: $(grep 'Maximum resident' "$work/time.txt")"
done
