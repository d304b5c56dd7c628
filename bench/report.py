#!/usr/bin/env python3
"""Runs the benchmarks of a built tree and prints every budget as a ratio against its yardstick,
all measured in this run, with a verdict, then the growth of the storage calls against what they
return. A yardstick that does not hold (a refused reply, a program loading other libraries) is not
timed and fails its budget. Usage: report.py BUILD [--quick] [--refused]

--refused runs the request cases against a marketplace that refuses them, to show that each then
fails its check instead of being timed."""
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
refused_only = "--refused" in sys.argv[2:]
root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
vorn = os.path.join(build, "app", "vorn", "vorn")
sim = os.path.join(build, "sim", "vorn-sim")
hello = os.path.join(build, "app", "vorn", "vorn_bench_hello")
bench = os.path.join(build, "bench", "vorn_bench")
runs = 5 if quick else 15
failures = []


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def verdict(name, ok):
    if not ok:
        failures.append(name)
    return "met" if ok else "NOT MET"


def line(name, value, unit, yardstick_name, yardstick, budget, ok):
    ratio = value / yardstick if yardstick else float("inf")
    print(f"  {name:<46} {value:9.3f} {unit:<3} = {ratio:8.3f} x {yardstick_name} ({yardstick:.3f} {unit})"
          f"   budget {budget}: {verdict(name, ok)}")


def untimed(name, why, budget):
    print(f"  {name:<46} {'—':>9}     not timed: {why}   budget {budget}: {verdict(name, False)}")


# --- In-process benchmarks

def run_bench(extra):
    out = tempfile.NamedTemporaryFile(suffix=".json", delete=False).name
    args = [bench, "--benchmark_format=console", f"--benchmark_out={out}", "--benchmark_out_format=json"] + extra
    if quick:
        args.append("--benchmark_min_time=0.05")
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)
    with open(out) as f:
        found = {b["name"]: b for b in json.load(f)["benchmarks"] if b.get("run_type", "iteration") == "iteration"}
    os.unlink(out)
    return found


scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1000.0}


def result(results, name):
    """A benchmark by its name and arguments (options such as /real_time or /iterations:2 that follow
    them are ignored)."""
    for full, b in results.items():
        rest = full[len(name):]
        if full.startswith(name) and (rest == "" or (rest.startswith("/") and not rest[1:2].isdigit())):
            return b
    sys.exit("no benchmark " + name)


def ms(results, name):
    """Mean time per iteration in ms, or None when the case reported an error (it was not timed)."""
    b = result(results, name)
    if b.get("error_occurred"):
        return None
    return b["real_time"] * scale[b["time_unit"]]


def cpu_ms(results, name):
    """Mean CPU time of the calling thread per iteration in ms (the growth verdicts: what a call does
    grows with its input, whatever else the machine runs meanwhile)."""
    b = result(results, name)
    return None if b.get("error_occurred") else b["cpu_time"] * scale[b["time_unit"]]


def error_of(results, name):
    return result(results, name).get("error_message", "")


REQUEST_CASES = ["BM_RequestPairSmall", "BM_RequestPairSearchPage", "BM_ClientRequestSmall", "BM_RawCurlPostSmall",
                 "BM_ClientRequestSearchPage", "BM_RawCurlPostSearchPage"]


PAIR_PROCESSES = 3 if quick else 5


def request_budgets(results, pair_runs):
    """Each budget from the case that runs the client's request and the raw POST in alternation
    (their medians), run in several processes: the one whose ratio is the median of theirs is
    shown. One process's ratio depends on where its threads land on the machine's cores (0.82 to
    1.29 for the small reply, in six processes of one program); the median of several does not
    flip with that. The cases that time each side on its own, one after the other, are printed
    beside it without a budget: minutes apart, they meet different moments of the machine."""
    for kind, pair, client, raw in [("small reply", "BM_RequestPairSmall", "BM_ClientRequestSmall",
                                     "BM_RawCurlPostSmall"),
                                    ("15-offer search page", "BM_RequestPairSearchPage",
                                     "BM_ClientRequestSearchPage", "BM_RawCurlPostSearchPage")]:
        name = f"client request, {kind}"
        untimed_runs = [run for run in pair_runs if result(run, pair).get("error_occurred")]
        if untimed_runs:
            untimed(name, error_of(untimed_runs[0], pair), "<= 1.10 x")
        else:
            pairs = sorted((result(run, pair) for run in pair_runs), key=lambda b: b["client_ms"] / b["raw_ms"])
            b = pairs[len(pairs) // 2]
            c, r = b["client_ms"], b["raw_ms"]
            line(f"{name} ({b.get('reply_bytes', 0):.0f} B)", c, "ms", "raw libcurl POST", r, "<= 1.10 x",
                 c <= 1.10 * r)
            if len(pairs) > 1:
                print(f"  {'  ratios of the ' + str(len(pairs)) + ' processes':<46} "
                      + " ".join(f"{p['client_ms'] / p['raw_ms']:.3f}" for p in pairs))
                # The yardstick moves between processes as much as the client does: a ratio far
                # from the others is often a raw POST that ran fast or slow.
                print(f"  {'  client / raw POST in each (ms)':<46} "
                      + " ".join(f"{p['client_ms']:.2f}/{p['raw_ms']:.2f}" for p in pairs))
        c, r = ms(results, client), ms(results, raw)
        if c is None or r is None:
            why = "; ".join(error_of(results, n) for n, t in ((client, c), (raw, r)) if t is None)
            print(f"  {'  the same, each side timed on its own':<46} {'—':>9}     not timed: {why}")
        else:
            line("  the same, each side timed on its own", c, "ms", "raw libcurl POST", r, "(no budget)", True)


print(f"Load (1, 5, 15 min) at the start: {load()}")

if refused_only:
    print("Request cases against a marketplace that refuses them (each must fail its check):")
    refused = run_bench(["--refused", "--benchmark_filter=Request|RawCurl"])
    request_budgets(refused, [refused])
    timed = [name for name in REQUEST_CASES if ms(refused, name) is not None]
    for name in timed:
        print(f"  {name} was timed against a refusal")
    print(f"Load at the end: {load()}")
    sys.exit(0 if len(failures) == 2 and not timed else 1)


# --- Processes: starts and peak memory

def start_sim():
    """The marketplace program, and vorn's arguments for it: its address and, over https, the
    certificate authority it prints next."""
    proc = subprocess.Popen([sim, "--port", "0"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    address = proc.stdout.readline().strip()
    server = ["--server", address]
    if address.startswith("https://"):
        server += ["--ca", proc.stdout.readline().strip()]
    return proc, server


def wall(cmd, mark=None):
    """Median wall time (ms) of a program run, after one warm-up run, and the largest peak RSS (MB).
    cmd is the command, or a function that gives it afresh for each run (given the run's number).
    With a mark file, vorn writes the monotonic clock to it when its first screen stands, and the
    median time (ms) from the launch to that moment comes third."""
    times, marks, peak = [], [], 0
    for i in range(runs + 1):
        args = cmd(i) if callable(cmd) else cmd
        if mark:
            args = [*args, "--start-mark", mark]
        begin_ns = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
        proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(proc.pid, 0)
        elapsed = (time.clock_gettime_ns(time.CLOCK_MONOTONIC) - begin_ns) / 1e6
        if os.waitstatus_to_exitcode(status) != 0:
            sys.exit("failed: " + " ".join(args))
        if i:
            times.append(elapsed)
            if mark:
                with open(mark) as f:
                    marks.append((int(f.read()) - begin_ns) / 1e6)
        peak = max(peak, usage.ru_maxrss / 1024)
    return statistics.median(times), peak, (statistics.median(marks) if mark else None)


def libraries(program):
    """The shared libraries the program loads, by name."""
    text = subprocess.run(["ldd", program], capture_output=True, text=True, check=True).stdout
    names = set()
    for entry in text.splitlines():
        name = entry.strip().split(" ")[0]
        if name and not name.startswith("linux-vdso") and "ld-linux" not in name:
            names.add(os.path.basename(name))
    return names


def plain_road():
    """The search road's script, which runs against a plain marketplace as it stands."""
    return os.path.join(root, "tests", "e2e", "scripts", "search.vorn")


def moment(seconds):
    return time.strftime("%Y-%m-%d %H:%M:%S", time.localtime(seconds))


missing = libraries(vorn) - libraries(hello)
extra = libraries(hello) - libraries(vorn)
proc, server = start_sim()
home = tempfile.mkdtemp(prefix="vorn-bench-home-")
marks = tempfile.mkdtemp(prefix="vorn-bench-marks-")  # apart from the app's home folder
try:
    hello_ms, _, _ = wall([hello])
    # Warm: each run reuses the access pair the one before fetched (under 300 s old). The first
    # screen of such a start must be the tab bar for the moment it stands to count as the start.
    warm_ms, _, start_ms = wall([vorn, "--home", home, *server, "-c", "quit"], os.path.join(marks, "start-mark"))
    first_screen = subprocess.run([vorn, "--home", home, *server, "-c", "show"], capture_output=True, text=True).stdout
    bundled_ms, _, _ = wall([vorn, "--home", home, "-c", "quit"])
    # Expired: each run starts 400 s of the app's clock after the one before, so that its pair is
    # too old and the start pays the access-token exchange.
    expired_home = tempfile.mkdtemp(prefix="expired-", dir=home)
    later = time.time() + 3600
    expired_ms, _, _ = wall(lambda i: [vorn, "--home", expired_home, *server, "--now", moment(later + 400 * i),
                                    "-c", "quit"])
    # First launch: a new home folder each run.
    first_ms, _, _ = wall(lambda i: [vorn, "--home", tempfile.mkdtemp(prefix="first-", dir=home), *server,
                                  "-c", "quit"])
    road = plain_road()
    # Each road from a first launch, as the script begins with the first-run guide.
    _, road_mb, _ = wall(lambda i: [vorn, "--home", tempfile.mkdtemp(prefix="road-", dir=home), *server,
                                 "--script", road])
finally:
    proc.terminate()
    proc.wait()
    shutil.rmtree(home, ignore_errors=True)
    shutil.rmtree(marks, ignore_errors=True)

results = run_bench([])
pair_runs = [results] + [run_bench(["--benchmark_filter=RequestPair"]) for _ in range(PAIR_PROCESSES - 1)]

frame = 1000 / 60
print("Budgets (each against its yardstick, measured in this run):")
if missing or extra:
    untimed("warm start to the tab bar (vorn --server)",
            "the yardstick loads other libraries (vorn only: %s; yardstick only: %s)"
            % (", ".join(sorted(missing)) or "-", ", ".join(sorted(extra)) or "-"), "<= 50 ms")
elif "tabs: [" not in first_screen:
    untimed("warm start to the tab bar (vorn --server)", "the first screen is not the tab bar", "<= 50 ms")
else:
    line("warm start to the tab bar (vorn --server)", start_ms, "ms", "hello-world", hello_ms, "<= 50 ms",
         start_ms <= 50)
line("  warm start, the whole run", warm_ms, "ms", "hello-world", hello_ms, "(no budget)", True)
# The exchange of an expired pair comes after the tab bar, with the start's first request: the
# whole runs are compared.
line("start after the access token expired", expired_ms, "ms", "warm, whole", warm_ms, "<= 1.3 x warm",
     expired_ms <= 1.3 * warm_ms)
line("  first launch (a new home folder)", first_ms, "ms", "hello-world", hello_ms, "(no budget)", True)
print(f"  {'  warm start with the marketplace started by vorn':<46} {bundled_ms:9.3f} ms (a second process, not the app's)")
request_budgets(results, pair_runs)
for name, case in [("rows of 10,000 offers (search reply)", "BM_OfferRows/10000"),
                   ("rows of 10,000 offers (goods list reply)", "BM_GoodsListRows/10000")]:
    value = ms(results, case)
    line(name, value, "ms", "one frame", frame, "<= 1 frame", value <= frame)
line("draw the home page at scale 2", ms(results, "BM_PaintHomePage"), "ms", "one frame", frame, "<= 1 frame",
     ms(results, "BM_PaintHomePage") <= frame)
line("  decode and map a 15-offer page", ms(results, "BM_SearchPageDecodeAndMap"), "ms", "one frame", frame,
     "(no budget)", True)
sqlite = ms(results, "BM_YardstickSqliteOpenAndQuery")
fsync = ms(results, "BM_YardstickFsync4K")
storage = ["BM_SearchHistoryRead", "BM_OrderListRead", "BM_GameListOfKindRead", "BM_AllGameListRead",
           "BM_FootprintsRead", "BM_DatabaseLaunchCheck", "BM_MessageCategoryItems", "BM_MessageListFetch",
           "BM_StoreOneMessage"]
for name in storage:
    value = ms(results, f"{name}/10000")
    returned = result(results, f"{name}/10000").get("returned", 0)
    line(f"{name[3:]} at 10,000 rows ({returned:.0f} returned)", value, "ms", "SQLite open+query", sqlite,
         "<= 1 ms", value <= 1.0)
value = ms(results, "BM_SettingsWrite")
line("SettingsWrite (one change, written)", value, "ms", "4 KiB write+fsync", fsync, "<= 1 ms", value <= 1.0)
line("peak memory after the search road", road_mb, "MB", "budget", 50, "<= 50 MB", road_mb <= 50)

print("\nGrowth (CPU time of the calling thread at 1,000 / 10,000 / 100,000 rows, and what one call returns at")
print("each; a call may grow no faster than what it returns, within 1.5 x):")
for name in storage + ["BM_MessageBatchInsert", "BM_OfferRows", "BM_GoodsListRows"]:
    t = [cpu_ms(results, f"{name}/{n}") for n in (1000, 10000, 100000)]
    r = [max(1.0, result(results, f"{name}/{n}").get("returned", 1)) for n in (1000, 10000, 100000)]
    ok = t[2] / t[1] <= 1.5 * max(1.0, r[2] / r[1]) and t[1] / t[0] <= 1.5 * max(1.0, r[1] / r[0])
    print(f"  {name[3:]:<24} {t[0]:10.3f} {t[1]:10.3f} {t[2]:10.3f} ms   returned {r[0]:7.0f} {r[1]:7.0f} {r[2]:7.0f}"
          f"   10k->100k time x{t[2] / t[1]:.1f} for x{r[2] / r[1]:.1f} returned: {verdict(name + ' growth', ok)}")

print(f"\nLoad at the end: {load()}")
print("All budgets met." if not failures else "Not met: " + ", ".join(failures))
