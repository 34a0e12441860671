"""The fleet study of examples/fleet_dask.py on a LocalCluster of two
workers gives, row by row, the statistics ConvertD --batch gives for the
same jobs."""

import csv
import os
import subprocess
import sys
import tempfile
import unittest

from support import batch_summary, src

ENGINES = ["examples/truck14t.trq", "examples/fleet/truck14t-420Nm/engine-420Nm.trq",
           "examples/fleet/truck14t-245Nm/engine-245Nm.trq"]
PAYLOADS = [0, 1000, 2000, 3500, 4500, 6000, 7000]
CYCLES = ["examples/urban.ptn", "examples/regional.ptn"]


def stem(path):
    return os.path.splitext(os.path.basename(path))[0]


def value(text):
    """A CSV field as a number, None when empty, else the text."""
    try:
        return None if text == "" else float(text)
    except ValueError:
        return text


class FleetDaskTest(unittest.TestCase):
    def test_rows_equal_the_batch_modes_on_the_same_jobs(self):
        with tempfile.TemporaryDirectory() as folder:
            out = os.path.join(folder, "fleet.csv")
            plot = os.path.join(folder, "fleet.png")
            run = subprocess.run(
                [sys.executable, src("examples/fleet_dask.py"), "--workers", "2",
                 "--engines", *map(src, ENGINES),
                 "--payloads", ",".join(map(str, PAYLOADS)),
                 "--cycles", *map(src, CYCLES), "--csv", out, "--plot", plot],
                capture_output=True, text=True, cwd=folder, stdin=subprocess.DEVNULL)
            self.assertEqual(run.returncode, 0, run.stderr)
            with open(out) as f:
                study = list(csv.DictReader(f))
            with open(plot, "rb") as f:
                self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")

            # The same grid as a jobs file: the example's vehicle with its
            # payload line changed, one file per payload.
            with open(src("examples/truck14t.veh")) as f:
                lines = f.read().splitlines(keepends=True)
            jobs = ["name,pattern,vehicle,curve"]
            for payload in PAYLOADS:
                vehicle = os.path.join(folder, f"payload{payload}.veh")
                with open(vehicle, "w") as f:
                    f.write("".join([lines[0], f"{payload}   Payload [kg]\n"] + lines[2:]))
                for engine in ENGINES:
                    for cycle in CYCLES:
                        name = f"{stem(engine)}/{payload}/{stem(cycle)}"
                        jobs.append(f"{name},{src(cycle)},{vehicle},{src(engine)}")
            jobs_csv = os.path.join(folder, "jobs.csv")
            with open(jobs_csv, "w") as f:
                f.write("\n".join(jobs) + "\n")
            batch = {row["name"]: row for row in batch_summary(jobs_csv, "-j", "2")}

        self.assertEqual(len(study), len(ENGINES) * len(PAYLOADS) * len(CYCLES))
        self.assertEqual(len(batch), len(study))
        statistics = list(next(iter(batch.values())))
        statistics = statistics[statistics.index("warnings") + 1:]  # after the job's own columns
        columns = list(study[0])
        self.assertEqual(columns[columns.index("error") + 1:], statistics)
        for row in study:
            name = f"{row['engine']}/{float(row['payload_kg']):g}/{row['cycle']}"
            with self.subTest(name):
                self.assertEqual((row["status"], batch[name]["status"]), ("ok", "ok"))
                self.assertEqual({k: value(row[k]) for k in statistics},
                                 {k: value(batch[name][k]) for k in statistics})


if __name__ == "__main__":
    unittest.main()
