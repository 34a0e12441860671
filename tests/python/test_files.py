"""convert_files: the result file, standard output and error of a single run
of ConvertD, byte for byte, and the columns, summary and stretches read from
them as ReportD and the batch mode read them."""

import math
import os
import re
import tempfile
import unittest

import convertd
from support import (GOLDEN, SingleRun, batch_summary, golden_files, number, read_bytes,
                     src)

SMALL_ENGINE = (src("examples/urban.ptn"), src("examples/truck14t.veh"),
                src("examples/fleet/truck14t-245Nm/engine-245Nm.trq"))
# A target that spikes and falls while the truck is still in gear 1: the
# engine runs above Nex on two lines.
SPIKE = "t\tv\n0\tIDLE\n10\tIDLE\n11\t40\n14\t10\n25\t10\n"


class TempFolderTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def write(self, name, text):
        path = os.path.join(self.folder.name, name)
        with open(path, "w") as f:
            f.write(text)
        return path


class ResultFileTest(TempFolderTest):
    def test_text_and_stdout_are_the_stored_single_runs(self):
        cases = [(name, False, name) for name in GOLDEN] + [("corners", True, "corners.recover")]
        for name, recover, stored in cases:
            with self.subTest(name, recover=recover):
                r = convertd.convert_files(*golden_files(name), recover=recover)
                golden = src("tests/data/golden/" + stored)
                self.assertEqual(r.text.encode(), read_bytes(golden + ".result"))
                self.assertEqual(r.stdout.encode(), read_bytes(golden + ".stdout"))

    def test_a_fresh_single_run_writes_and_prints_the_same(self):
        spike = (self.write("spike.ptn", SPIKE),) + golden_files("urban")[1:]
        for files in (golden_files("urban"), SMALL_ENGINE, spike):
            with self.subTest(files[0]):
                run = SingleRun(*files)
                r = convertd.convert_files(*files)
                self.assertEqual(run.status, 0)
                self.assertEqual(r.text.encode(), run.result)
                self.assertEqual(r.stdout, run.stdout)
                self.assertEqual(r.stderr, run.stderr)

    def test_columns_are_the_lines_of_the_text(self):
        for name in GOLDEN:
            with self.subTest(name):
                r = convertd.convert_files(*golden_files(name))
                lines = [l.split("\t") for l in r.text.splitlines()[1:]]
                self.assertEqual(len(r), len(lines))
                df = r.to_pandas()
                self.assertEqual(list(df.columns), list(r.columns))
                self.assertEqual(list(df["time"]), [int(l[0]) for l in lines])
                self.assertEqual(list(df["gear"]), [int(l[7]) for l in lines])
                for i, column in enumerate(("v_target", "v_real", "ne", "te", "n_norm",
                                            "t_norm"), start=1):
                    printed = [l[i] for l in lines]
                    values = getattr(r, column)
                    marks = getattr(r, column + "_negative", None)
                    for text, value, k in zip(printed, values, range(len(values))):
                        if text == "M":
                            self.assertTrue(math.isnan(value) and marks[k], (column, k))
                        else:
                            self.assertEqual(value, float(text), (column, k))
                            self.assertTrue(marks is None or not marks[k], (column, k))
                self.assertTrue(r.te_negative.any())  # engine braking in every cycle

    def test_summary_is_the_batch_modes_statistics(self):
        jobs = {name: golden_files(name) for name in GOLDEN}
        jobs["small-engine"] = SMALL_ENGINE
        jobs["spike"] = (self.write("spike.ptn", SPIKE),) + golden_files("urban")[1:]
        lines = ["name,pattern,vehicle,curve"] + [",".join((n,) + f) for n, f in jobs.items()]
        rows = batch_summary(self.write("jobs.csv", "\n".join(lines) + "\n"))
        # The batch summary: job, name, status, error, the bench check's
        # verdict, the count of the readers' warnings, then the statistics.
        statistics = list(rows[0])[list(rows[0]).index("warnings") + 1:]
        for row in rows:
            with self.subTest(row["name"]):
                summary = convertd.convert_files(*jobs[row["name"]]).summary
                self.assertEqual(list(summary), statistics)
                expected = {k: number(row[k]) for k in statistics}
                self.assertEqual(summary, expected)
                self.assertEqual({k: type(v) for k, v in summary.items()},
                                 {k: type(v) for k, v in expected.items()})

    def test_stretches_are_those_the_warnings_name(self):
        follow = re.compile(r"  (\d+) s to (\d+) s \((\d+) s\): largest shortfall ([\d.]+) km/h "
                            r"at (\d+) s, gears? ([\dN, ]+)$")
        overspeed = re.compile(r"  (\d+) s to (\d+) s \((\d+) lines?\): largest engine speed "
                               r"([\d.]+) rpm at (\d+) s, gears? ([\dN, ]+)$")
        spike = (self.write("spike.ptn", SPIKE),) + golden_files("urban")[1:]
        for files, kind, expected_count in ((SMALL_ENGINE, "follow", 2), (spike, "overspeed", 1)):
            with self.subTest(kind):
                warned = []
                for line in SingleRun(*files).stderr.splitlines():
                    m = (follow if kind == "follow" else overspeed).search(line)
                    if m:
                        warned.append(m.groups())
                self.assertEqual(len(warned), expected_count)
                stretches = convertd.convert_files(*files).stretches
                other = "overspeed" if kind == "follow" else "follow"
                self.assertEqual(stretches[other], [])
                size = "duration_s" if kind == "follow" else "lines"
                peak = ("max_shortfall_kmh", "max_shortfall_time_s") if kind == "follow" else \
                    ("max_ne_rpm", "max_ne_time_s")
                got = [(str(s["start_s"]), str(s["end_s"]), str(s[size]), f"{s[peak[0]]:.2f}",
                        str(s[peak[1]]), ", ".join("N" if g == 0 else str(g) for g in s["gears"]))
                       for s in stretches[kind]]
                self.assertEqual(got, [(a, b, c, f"{float(d):.2f}", e, f)
                                       for a, b, c, d, e, f in warned])


if __name__ == "__main__":
    unittest.main()
