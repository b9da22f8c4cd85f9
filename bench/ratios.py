#!/usr/bin/env python3
"""Runs kest-bench (or reads its JSON output) and prints ours/anchor time ratios.

Benchmarks are named "<Workload>/<impl>/<args...>"; impl "kest" (or "kest_<mode>")
is ours, anything else is an anchor measured in the same run. A ratio below 1.0
means ours is faster. Per-item times are shown where a benchmark counts items.
"""
import json
import subprocess
import sys
from collections import defaultdict


def load(argv):
    if argv and argv[0].endswith(".json"):
        with open(argv[0]) as f:
            return json.load(f)
    binary = argv[0] if argv else "build-bench/bench/kest-bench"
    # Interleaved repetitions, so ours and the anchors share the machine's state; later
    # arguments override these.
    flags = ["--benchmark_format=json", "--benchmark_enable_random_interleaving=true",
             "--benchmark_repetitions=5"]
    out = subprocess.run([binary, *flags, *argv[1:]],
                         check=True, capture_output=True, text=True).stdout
    return json.loads(out)


def main(argv):
    rows = defaultdict(dict)
    per_item = {}
    benchmarks = load(argv)["benchmarks"]
    # With repetitions, the median stands for each run; single runs stand for themselves.
    repeated = any(b.get("run_type") == "aggregate" for b in benchmarks)
    for b in benchmarks:
        if repeated and b.get("aggregate_name") != "median":
            continue
        parts = b["run_name"].split("/")
        if len(parts) < 2:
            continue
        workload, impl, args = parts[0], parts[1], "/".join(parts[2:])
        rows[(workload, args)][impl] = b["real_time"]
        if "items_per_second" in b:
            per_item[(workload, impl, args)] = 1e9 / b["items_per_second"]

    print(f"{'workload':<28}{'args':>10}  {'ours':<14}{'anchor':<14}{'ratio':>8}  ns/item(ours)")
    for (workload, args), impls in sorted(rows.items()):
        ours = sorted(i for i in impls if i.startswith("kest"))
        anchors = sorted(i for i in impls if not i.startswith("kest"))
        for mine in ours:
            item = per_item.get((workload, mine, args))
            item_text = f"{item:.1f}" if item is not None else "-"
            if not anchors:
                print(f"{workload:<28}{args:>10}  {mine:<14}{'-':<14}{'-':>8}  {item_text}")
            for anchor in anchors:
                ratio = impls[mine] / impls[anchor]
                print(f"{workload:<28}{args:>10}  {mine:<14}{anchor:<14}{ratio:>8.2f}  {item_text}")


if __name__ == "__main__":
    main(sys.argv[1:])
