"""pybench: conversions per second of the Python module against
ConvertD --batch (make pybench).

1. Short cycles, as bench/BatchBench.cpp times the batch mode: --jobs
   conversions of the bundled example's 745-second cycle with its three
   engines, through convertd.convert_files on one thread and on two, against
   ConvertD --batch -j 1 and -j 2 on the same jobs. Both give the summary of
   every job; the module's summaries are checked against the batch's.
2. examples/fleet_dask.py on a LocalCluster of two single-threaded workers:
   --grid-payloads payloads x three engines x two cycles, against
   ConvertD --batch -j 2 on the same jobs written as files.

Every figure is the median of --runs runs, the runs compared taking
turns, in wall time and, for the short cycles, in CPU time (which waiting
for a core shared with other work does not inflate); the batch runs are whole processes (their start included, about
5 ms). The module keeps the whole result of each conversion (text, rows,
console) until its summary is taken.

    PYTHONPATH=build/python /usr/bin/python3 bench/pybench.py --convertd build/ConvertD \\
        --examples examples --work build/pybench [--jobs 1000] [--runs 5]
"""

import argparse
import csv
import math
import os
import resource
import shutil
import statistics
import subprocess
import sys
import threading
import time

import convertd

VARIANTS = [
    ("truck14t-245Nm", "fleet/truck14t-245Nm/engine-245Nm.trq"),
    ("truck14t-420Nm", "fleet/truck14t-420Nm/engine-420Nm.trq"),
    ("truck14t-700Nm", "truck14t.trq"),
]


def cpu_seconds():
    """CPU time of this process and of its children that have ended."""
    own = resource.getrusage(resource.RUSAGE_SELF)
    children = resource.getrusage(resource.RUSAGE_CHILDREN)
    return own.ru_utime + own.ru_stime + children.ru_utime + children.ru_stime


def alternate(actions, runs):
    """Times each action runs times, the actions taking turns so that a
    change of the machine's load falls on all of them: per action the
    median, minimum and maximum wall time and the median CPU time (of this
    process and the programs it ran; not of a Dask cluster's workers)."""
    wall = [[] for _ in actions]
    cpu = [[] for _ in actions]
    for _ in range(runs):
        for k, action in enumerate(actions):
            c, start = cpu_seconds(), time.perf_counter()
            action()
            wall[k].append(time.perf_counter() - start)
            cpu[k].append(cpu_seconds() - c)
    return [(statistics.median(w), min(w), max(w), statistics.median(c))
            for w, c in zip(wall, cpu)]


# The environment ConvertD runs in: this one as it was at the start, before
# a Dask cluster in this process could add settings to it.
ENVIRONMENT = dict(os.environ)


def batch(convertd_path, jobs_csv, threads, summary):
    subprocess.run([convertd_path, "--batch", jobs_csv, "-j", str(threads), "--summary", summary],
                   check=True, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL,
                   env=ENVIRONMENT)


def read_summary(path):
    with open(path) as f:
        return list(csv.DictReader(f))


def module_run(jobs, threads, summaries):
    """Converts the jobs on threads threads, each its share in turn; the
    summaries in job order."""
    def work(k):
        for i in range(k, len(jobs), threads):
            summaries[i] = convertd.convert_files(*jobs[i]).summary

    workers = [threading.Thread(target=work, args=(k,)) for k in range(threads)]
    for w in workers:
        w.start()
    for w in workers:
        w.join()


def check_summaries(module, batch_rows):
    for s, row in zip(module, batch_rows):
        for key, value in s.items():
            if isinstance(value, float) and math.isnan(value):  # an empty field in a DataFrame
                value = None
            try:
                expected = None if row[key] == "" else float(row[key])
            except ValueError:  # a field that is no number, such as the time per gear
                expected = row[key]
            if value != expected:
                sys.exit(f"pybench: job {row['name']}: {key} {value} from the module, "
                         f"{row[key]} from the batch")


def short_cycles(args, work):
    examples = os.path.abspath(args.examples)
    jobs, lines = [], ["name,pattern,vehicle,curve"]
    for i in range(args.jobs):
        name, curve = VARIANTS[i % len(VARIANTS)]
        files = (os.path.join(examples, "urban.ptn"), os.path.join(examples, "truck14t.veh"),
                 os.path.join(examples, curve))
        jobs.append(files)
        lines.append(f"job{i + 1}-{name}," + ",".join(files))
    jobs_csv = os.path.join(work, "jobs.csv")
    with open(jobs_csv, "w") as f:
        f.write("\n".join(lines) + "\n")

    print(f"Short cycles: {args.jobs} conversions of the example's 745 s cycle, three engines "
          f"({args.runs} runs each, taking turns; median (min-max))")
    print(f"{'run':<28} {'median s':>9} {'min-max s':>13} {'conv/s':>8} {'per job':>9} "
          f"{'/ batch':>8} {'CPU/job':>9} {'/ batch':>8}")
    for threads in (1, 2):
        summary = os.path.join(work, f"summary-j{threads}.csv")
        summaries = [None] * len(jobs)
        b, m = alternate([lambda: batch(args.convertd, jobs_csv, threads, summary),
                          lambda: module_run(jobs, threads, summaries)], args.runs)
        check_summaries(summaries, read_summary(summary))
        s = "s" if threads > 1 else ""
        for label, t in ((f"ConvertD --batch -j {threads}", b),
                         (f"convert_files, {threads} thread{s}", m)):
            print(f"{label:<28} {t[0]:>9.3f} {t[1]:>6.3f}-{t[2]:<6.3f} {args.jobs / t[0]:>8.0f} "
                  f"{t[0] / args.jobs * 1e3:>7.3f}ms {t[0] / b[0]:>8.3f} "
                  f"{t[3] / args.jobs * 1e3:>7.3f}ms {t[3] / b[3]:>8.3f}")
    print()


def fleet_study(args, work):
    sys.path.insert(0, os.path.abspath(args.examples))
    import fleet_dask
    from dask.distributed import Client

    examples = os.path.abspath(args.examples)
    engines = [os.path.join(examples, e) for e in fleet_dask.ENGINES]
    cycles = [os.path.join(examples, c) for c in fleet_dask.CYCLES]
    payloads = [7000 * i / (args.grid_payloads - 1) for i in range(args.grid_payloads)]
    inputs = fleet_dask.load_inputs(os.path.join(examples, "truck14t.veh"), engines, cycles)
    jobs = fleet_dask.build_grid(inputs, payloads)

    # The same jobs for the batch mode, in the same order: a vehicle file
    # per payload.
    vehicles = {}
    for k, payload in enumerate(payloads):
        vehicles[payload] = os.path.join(work, f"payload{k}.veh")
        with open(vehicles[payload], "w") as f:
            f.write(inputs["vehicle"].replace(payload_kg=payload).text)
    paths = {fleet_dask.stem(p): p for p in engines + cycles}
    lines = ["name,pattern,vehicle,curve"] + [
        f"job{j['job']},{paths[j['cycle']]},{vehicles[j['payload_kg']]},{paths[j['engine']]}"
        for j in jobs]
    jobs_csv = os.path.join(work, "grid.csv")
    with open(jobs_csv, "w") as f:
        f.write("\n".join(lines) + "\n")
    summary = os.path.join(work, "grid-summary.csv")

    start = time.perf_counter()
    cluster = fleet_dask.local_cluster(2, 1, None)
    client = Client(cluster)
    ready = time.perf_counter() - start
    try:
        frames = []
        b, d = alternate([lambda: batch(args.convertd, jobs_csv, 2, summary),
                          lambda: frames.append(
                              fleet_dask.run_study(client, jobs, inputs, progress=False)[0])],
                         args.runs)
    finally:
        client.close()
        cluster.close()
    rows = read_summary(summary)
    check_summaries(frames[-1].drop(columns=["job", "engine", "engine_nm", "payload_kg", "cycle",
                                             "status", "error"]).to_dict("records"), rows)

    n = len(jobs)
    print(f"Fleet study: {n} conversions ({len(engines)} engines x {len(payloads)} payloads x "
          f"{len(cycles)} cycles of 745 s and 1025 s)")
    print(f"{'run':<40} {'median s':>9} {'min-max s':>13} {'conv/s':>8}")
    print(f"{'ConvertD --batch -j 2':<40} {b[0]:>9.3f} {b[1]:>6.3f}-{b[2]:<6.3f} {n / b[0]:>8.0f}")
    print(f"{'fleet_dask.py, LocalCluster 2 workers':<40} {d[0]:>9.3f} {d[1]:>6.3f}-{d[2]:<6.3f} "
          f"{n / d[0]:>8.0f}")
    print(f"(the LocalCluster took {ready:.1f} s to start, not counted above)")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--convertd", required=True)
    p.add_argument("--examples", required=True)
    p.add_argument("--work", required=True)
    p.add_argument("--jobs", type=int, default=1000)
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--grid-payloads", type=int, default=200)
    args = p.parse_args()
    args.convertd = os.path.abspath(args.convertd)
    args.work = os.path.abspath(args.work)
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    short_cycles(args, args.work)
    fleet_study(args, args.work)


if __name__ == "__main__":
    main()
