#!/usr/bin/env python3
"""Runs the benchmarks of a built tree and prints every budget as a ratio against its yardstick,
all measured in this run, then the growth of the storage calls. Usage: report.py BUILD [--quick]"""
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

build = sys.argv[1]
quick = "--quick" in sys.argv[2:]
root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
vorn = os.path.join(build, "app", "vorn", "vorn")
sim = os.path.join(build, "sim", "vorn-sim")
hello = os.path.join(build, "bench", "vorn_bench_hello")
bench = os.path.join(build, "bench", "vorn_bench")
runs = 5 if quick else 15


def start_sim():
    proc = subprocess.Popen([sim, "--port", "0"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return proc, proc.stdout.readline().strip()


def wall(cmd):
    """Median wall time (ms) of a program run, after one warm-up run, and the largest peak RSS (MB).
    cmd is the command, or a function that gives it afresh for each run."""
    times, peak = [], 0
    for i in range(runs + 1):
        args = cmd() if callable(cmd) else cmd
        begin = time.perf_counter()
        proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(proc.pid, 0)
        elapsed = (time.perf_counter() - begin) * 1000
        if os.waitstatus_to_exitcode(status) != 0:
            sys.exit("failed: " + " ".join(args))
        if i:
            times.append(elapsed)
        peak = max(peak, usage.ru_maxrss / 1024)
    return statistics.median(times), peak


def line(name, value, unit, yardstick_name, yardstick, budget, ok):
    ratio = value / yardstick if yardstick else float("inf")
    print(f"  {name:<44} {value:9.3f} {unit:<3} = {ratio:8.3f} x {yardstick_name} ({yardstick:.3f} {unit})"
          f"   budget {budget}: {'met' if ok else 'NOT MET'}")


def plain_road():
    """The search road's script without its step through an offer of a trading mode the app cannot
    trade: a plain marketplace filters those out (the test that runs the script lets them through)."""
    with open(os.path.join(root, "tests", "e2e", "search-road.vorn")) as f:
        blocks = f.read().split("\n\n")
    kept = [b for b in blocks if not b.startswith("# An offer of a trading mode")]
    if len(kept) != len(blocks) - 1:
        sys.exit("the search road's script no longer has its trading-mode step: bench/report.py needs a look")
    road = os.path.join(home, "search-road.vorn")  # beside the road's homes
    with open(road, "w") as f:
        f.write("\n\n".join(kept))
    return road


# --- Processes: warm start and peak memory
proc, address = start_sim()
home = tempfile.mkdtemp(prefix="vorn-bench-home-")
try:
    hello_ms, _ = wall([hello])
    start_ms, _ = wall([vorn, "--home", home, "--server", address, "-c", "quit"])
    bundled_ms, _ = wall([vorn, "--home", home, "-c", "quit"])
    road = plain_road()
    # Each road from a first launch, as the script begins with the first-run guide.
    _, road_mb = wall(lambda: [vorn, "--home", tempfile.mkdtemp(prefix="road-", dir=home), "--server", address,
                               "--script", road])
finally:
    proc.terminate()
    proc.wait()
    shutil.rmtree(home, ignore_errors=True)

# --- In-process benchmarks
out = tempfile.NamedTemporaryFile(suffix=".json", delete=False).name
args = [bench, "--benchmark_format=console", f"--benchmark_out={out}", "--benchmark_out_format=json"]
if quick:
    args.append("--benchmark_min_time=0.05")
subprocess.run(args, check=True, stdout=subprocess.DEVNULL)
with open(out) as f:
    results = {b["name"]: b for b in json.load(f)["benchmarks"] if b.get("run_type", "iteration") == "iteration"}
os.unlink(out)

scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1000.0}


def ms(name):
    """Mean time per iteration in ms of a benchmark by its name and arguments (options such as
    /real_time or /iterations:2 that follow them are ignored)."""
    for full, b in results.items():
        rest = full[len(name):]
        if full.startswith(name) and (rest == "" or (rest.startswith("/") and not rest[1:2].isdigit())):
            return b["real_time"] * scale[b["time_unit"]]
    sys.exit("no benchmark " + name)


frame = 1000 / 60
print("Budgets (each against its yardstick, measured in this run):")
line("warm start to the tab bar (vorn --server)", start_ms, "ms", "hello-world", hello_ms, "<= 50 ms", start_ms <= 50)
print(f"  {'  the same with the marketplace started by vorn':<44} {bundled_ms:9.3f} ms (a second process, not the app's)")
for kind, client, raw in [("small reply", "BM_ClientRequestSmall", "BM_RawCurlPostSmall"),
                          ("15-offer search page", "BM_ClientRequestSearchPage", "BM_RawCurlPostSearchPage")]:
    line(f"client request, {kind}", ms(client), "ms", "raw libcurl POST", ms(raw), "<= 1.10 x",
         ms(client) <= 1.10 * ms(raw))
line("rows of 10,000 offers", ms("BM_OfferRows/10000"), "ms", "one frame", frame, "<= 1 frame",
     ms("BM_OfferRows/10000") <= frame)
line("draw the home page at scale 2", ms("BM_PaintHomePage"), "ms", "one frame", frame, "<= 1 frame",
     ms("BM_PaintHomePage") <= frame)
line("  decode and map a 15-offer page", ms("BM_SearchPageDecodeAndMap"), "ms", "one frame", frame, "(no budget)", True)
sqlite = ms("BM_YardstickSqliteOpenAndQuery")
fsync = ms("BM_YardstickFsync4K")
storage = ["BM_SearchHistoryRead", "BM_OrderListRead", "BM_GameListOfKindRead", "BM_FootprintsRead",
           "BM_MessageCategoryItems", "BM_MessagesOfCategory", "BM_Insert100Messages"]
for name in storage:
    value = ms(f"{name}/10000")
    line(f"{name[3:]} at 10,000 rows", value, "ms", "SQLite open+query", sqlite, "<= 1 ms", value <= 1.0)
line("  five settings changed in one turn", ms("BM_UserDefaultsFiveChanges"), "ms", "4 KiB write+fsync", fsync,
     "(one write)", True)
print(f"  {'  (yardstick: 4 KiB write with fsync)':<44} {fsync:9.3f} ms")
line("peak memory after the search road", road_mb, "MB", "budget", 50, "<= 50 MB", road_mb <= 50)

print("\nGrowth (time at 100 / 10,000 / 100,000 rows; x10 rows gives x10 time when linear, x1 when not growing):")
for name in storage + ["BM_MessageBatchInsert", "BM_OfferRows"]:
    t = [ms(f"{name}/{n}") for n in (100, 10000, 100000)]
    print(f"  {name[3:]:<28} {t[0]:10.3f} {t[1]:10.3f} {t[2]:10.3f} ms   10k->100k x{t[2] / t[1]:.1f}")
