#!/usr/bin/python3
"""A fleet study on Dask: every engine x payload x cycle of a grid converted
by the convertd module on a dask.distributed cluster, one summary row per
conversion gathered into a pandas DataFrame, written as CSV and drawn.

    PYTHONPATH=build/python /usr/bin/python3 examples/fleet_dask.py
    PYTHONPATH=build/python /usr/bin/python3 examples/fleet_dask.py \\
        --scheduler tcp://HOST:8786 --payloads 0:7000:250 --csv fleet.csv --plot fleet.png

Without --scheduler it starts a LocalCluster on this machine. The client
reads the inputs once and hands them to the workers in memory (read_pattern
arrays, Vehicle and Curve objects), so the workers need the module on
their path but none of the files, and nothing is written on the way. The
conversions go to the workers in chunks of many (--chunk): a task per
conversion would drown the scheduler in tasks of a millisecond each.
"""

import argparse
import math
import os
import sys
import time

import convertd

HERE = os.path.dirname(os.path.abspath(__file__))
ENGINES = ["truck14t.trq", "fleet/truck14t-420Nm/engine-420Nm.trq",
           "fleet/truck14t-245Nm/engine-245Nm.trq"]
CYCLES = ["urban.ptn", "regional.ptn"]


def payload_list(text):
    """"0,3500,7000" or "START:STOP:STEP" (STOP included) -> kg values."""
    if ":" in text:
        start, stop, step = (float(x) for x in text.split(":"))
        count = int(math.floor((stop - start) / step + 1e-9)) + 1
        return [start + i * step for i in range(count)]
    return [float(x) for x in text.split(",")]


def stem(path):
    return os.path.splitext(os.path.basename(path))[0]


def load_inputs(vehicle, engines, cycles):
    """The study's inputs, read once by the client with the converter's
    readers: {"vehicle": Vehicle, "engines": {name: Curve},
    "cycles": {name: (time, speed, gear)}}."""
    inputs = {"vehicle": convertd.Vehicle.read(vehicle), "engines": {}, "cycles": {}}
    for path in engines:
        inputs["engines"][stem(path)] = convertd.Curve.read(path)
    for path in cycles:
        inputs["cycles"][stem(path)] = convertd.read_pattern(path)
    if len(inputs["engines"]) != len(engines) or len(inputs["cycles"]) != len(cycles):
        sys.exit("fleet_dask: two engines or two cycles have the same file name")
    return inputs


def build_grid(inputs, payloads):
    """One job per engine x payload x cycle, numbered from 1 in that order."""
    jobs = []
    for engine, curve in inputs["engines"].items():
        for payload in payloads:
            for cycle in inputs["cycles"]:
                jobs.append({"job": len(jobs) + 1, "engine": engine,
                             "engine_nm": float(max(curve.te_nm)), "payload_kg": payload,
                             "cycle": cycle})
    return jobs


def convert_chunk(jobs, inputs, recover, strict):
    """Runs on a worker: the summary rows of a chunk of jobs. A job that
    fails gives a row with its reason and never stops the chunk."""
    rows = []
    for job in jobs:
        time_s, speed, gear = inputs["cycles"][job["cycle"]]
        vehicle = inputs["vehicle"].replace(payload_kg=job["payload_kg"])
        try:
            result = convertd.convert(time_s, speed, vehicle, inputs["engines"][job["engine"]],
                                      gear=gear, recover=recover, strict=strict)
            rows.append({**job, "status": "ok", "error": "", **result.summary})
        except convertd.ConversionError as e:
            rows.append({**job, "status": "error", "error": str(e)})
    return rows


# Dask's nanny starts its workers with MALLOC_TRIM_THRESHOLD_=65536, to hand
# freed memory back to the system whenever 64 KiB of it are free: every
# conversion from arrays then takes its memory page by page again and is a
# third slower.
MALLOC_SETTING = "MALLOC_TRIM_THRESHOLD_"


def local_cluster(workers, threads, dashboard):
    """A LocalCluster whose workers keep glibc's adaptive thresholds."""
    import dask
    from dask.distributed import LocalCluster

    environ = dask.config.get("distributed.nanny.pre-spawn-environ")
    with dask.config.set({"distributed.nanny.pre-spawn-environ": {
            k: v for k, v in environ.items() if k != MALLOC_SETTING}}):
        return LocalCluster(n_workers=workers, threads_per_worker=threads, processes=True,
                            dashboard_address=dashboard)


def warn_of_malloc_setting(client):
    """Says so when the workers of a cluster run with the setting above."""
    settings = client.run(lambda: os.environ.get(MALLOC_SETTING))
    slowed = sum(v is not None for v in settings.values())
    if slowed:
        print(f"fleet_dask: warning: {slowed} of {len(settings)} workers run with "
              f"{MALLOC_SETTING} set, as Dask's nanny sets it, which makes each conversion "
              "a third slower; start them with dask-worker --no-nanny",
              file=sys.stderr)


class Progress:
    """Conversions done of the total on standard error: rewritten in place
    on a terminal, a line every ten seconds otherwise."""

    def __init__(self, total, enabled=True):
        self.total, self.enabled = total, enabled
        self.tty = sys.stderr.isatty()
        self.start = self.shown = time.monotonic()

    def update(self, done, failed, final=False):
        now = time.monotonic()
        if not self.enabled or not (final or now - self.shown >= (0.2 if self.tty else 10)):
            return
        self.shown = now
        elapsed = now - self.start
        rate = done / elapsed if elapsed > 0 else 0
        text = (f"fleet_dask: {done} of {self.total} conversions, {failed} failed, "
                f"{elapsed:.1f} s, {rate:.0f}/s")
        sys.stderr.write(("\r" + text + ("\n" if final else "")) if self.tty else text + "\n")
        sys.stderr.flush()


def run_study(client, jobs, inputs, chunk=0, recover=False, strict=False, progress=True):
    """Converts the jobs on the client's cluster; returns the summary rows
    as a DataFrame in job order. chunk 0: about four tasks per worker
    thread, at most 500 conversions each."""
    import pandas
    from dask.distributed import as_completed

    threads = max(1, sum(client.nthreads().values()))
    if chunk <= 0:
        chunk = max(1, min(500, math.ceil(len(jobs) / (4 * threads))))
    shared = client.scatter([inputs], broadcast=True)[0]
    futures = [client.submit(convert_chunk, jobs[i:i + chunk], shared, recover, strict,
                             pure=False)
               for i in range(0, len(jobs), chunk)]
    shown = Progress(len(jobs), progress)
    rows, failed = [], 0
    for future in as_completed(futures):
        part = future.result()
        rows.extend(part)
        failed += sum(r["status"] != "ok" for r in part)
        shown.update(len(rows), failed)
    shown.update(len(rows), failed, final=True)
    return pandas.DataFrame(rows).sort_values("job").reset_index(drop=True)


def plot_study(df, path):
    """Positive engine work and the share of the cycle more than 2 km/h
    behind the target against payload, one line per engine, a column of
    charts per cycle."""
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    ok = df[df["status"] == "ok"]
    cycles = list(dict.fromkeys(df["cycle"]))
    fig, axes = plt.subplots(2, len(cycles), figsize=(5.5 * len(cycles), 7), sharex=True,
                             squeeze=False)
    for col, cycle in enumerate(cycles):
        of_cycle = ok[ok["cycle"] == cycle]
        top, bottom = axes[0][col], axes[1][col]
        for engine, rows in of_cycle.groupby("engine", sort=False):
            rows = rows.sort_values("payload_kg")
            label = f"{rows['engine_nm'].iloc[0]:.0f} N·m ({engine})"
            top.plot(rows["payload_kg"], rows["positive_work_kwh"], marker="o", label=label)
            behind = rows["behind_over_2kmh_s"] / rows["duration_s"] * 100
            bottom.plot(rows["payload_kg"], behind, marker="o", label=label)
        if len(of_cycle):
            first = of_cycle.iloc[0]
            top.set_title(f"{cycle}: {first['duration_s']:.0f} s, "
                          f"{first['target_distance_km']:.1f} km")
        top.set_ylabel("positive engine work [kWh]")
        bottom.set_ylabel("> 2 km/h behind the target [% of the cycle]")
        bottom.set_xlabel("payload [kg]")
        for ax in (top, bottom):
            ax.grid(True, alpha=0.3)
        top.legend(fontsize="small")
    fig.suptitle(f"Fleet study: {len(ok)} conversions of {len(df)}")
    fig.tight_layout()
    fig.savefig(path, dpi=110)
    plt.close(fig)


def parse_arguments(argv):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--scheduler", help="address of a running scheduler, e.g. tcp://HOST:8786; "
                   "without it a LocalCluster on this machine")
    p.add_argument("--workers", type=int, default=os.cpu_count() or 1,
                   help="worker processes of the LocalCluster (default: one per core)")
    p.add_argument("--threads", type=int, default=1, help="threads per LocalCluster worker")
    p.add_argument("--dashboard", default=None,
                   help="address of the LocalCluster's dashboard, e.g. :8787 (needs bokeh)")
    p.add_argument("--vehicle", default=os.path.join(HERE, "truck14t.veh"),
                   help="vehicle specification file; the study varies its payload")
    p.add_argument("--engines", nargs="+", default=[os.path.join(HERE, e) for e in ENGINES],
                   metavar="CURVE", help="full-load curve files, one engine each")
    p.add_argument("--payloads", type=payload_list, default=payload_list("0:7000:1000"),
                   help="the vehicle's payloads, kg: 0,3500,7000 or START:STOP:STEP "
                   "(default 0:7000:1000)")
    p.add_argument("--cycles", nargs="+", default=[os.path.join(HERE, c) for c in CYCLES],
                   metavar="PATTERN", help="driving pattern files")
    p.add_argument("--chunk", type=int, default=0, help="conversions per task (default: about "
                   "four tasks per worker thread, at most 500 each)")
    p.add_argument("--recover", action="store_true", help="as ConvertD --recover")
    p.add_argument("--strict", action="store_true", help="as ConvertD --strict")
    p.add_argument("--csv", default="fleet.csv", help="the summary rows (default fleet.csv)")
    p.add_argument("--plot", default="fleet.png", help="the chart, PNG (default fleet.png; "
                   "empty: none)")
    p.add_argument("--quiet", action="store_true", help="no progress")
    return p.parse_args(argv)


def main(argv=None):
    args = parse_arguments(argv)
    from dask.distributed import Client

    try:
        inputs = load_inputs(args.vehicle, args.engines, args.cycles)
    except convertd.InputError as e:
        sys.exit(f"fleet_dask: {e}")
    jobs = build_grid(inputs, args.payloads)

    started = time.monotonic()
    if args.scheduler:
        cluster, client = None, Client(args.scheduler)
    else:
        cluster = local_cluster(args.workers, args.threads, args.dashboard)
        client = Client(cluster)
    try:
        warn_of_malloc_setting(client)
        ready = time.monotonic()
        df = run_study(client, jobs, inputs, args.chunk, args.recover, args.strict,
                       not args.quiet)
        done = time.monotonic()
        workers = len(client.nthreads())
    finally:
        client.close()
        if cluster is not None:
            cluster.close()

    df.to_csv(args.csv, index=False)
    if args.plot:
        plot_study(df, args.plot)
    failed = int((df["status"] != "ok").sum())
    print(f"fleet_dask: {len(df)} conversions ({failed} failed) on {workers} workers in "
          f"{done - ready:.2f} s, {len(df) / (done - ready):.0f} conversions/s "
          f"(cluster ready after {ready - started:.1f} s); {args.csv}"
          + (f", {args.plot}" if args.plot else ""), file=sys.stderr)
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
