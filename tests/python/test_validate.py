"""ReportD --validate against an independent computation: a bench log made
here from the small cycle of tests/data/validate/cycle with a known delay
and a deterministic ripple, the shift searched and the regressions computed
with numpy (np.interp, np.linalg.lstsq), compared with ReportD's JSON to
1e-9. Result.validate of the Python module gives ReportD's JSON as a dict.
ctest sets REPORTD_BINARY, CONVERTD_SOURCE_DIR and PYTHONPATH."""

import json
import os
import subprocess
import tempfile
import unittest

import numpy as np

SOURCE = os.environ.get("CONVERTD_SOURCE_DIR",
                        os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
REPORTD = os.environ.get("REPORTD_BINARY", os.path.join(SOURCE, "build", "ReportD"))
RESULT = os.path.join(SOURCE, "tests", "data", "validate", "cycle", "result.txt")

NIDLE = 600.0  # examples/truck14t.veh
MAX_TORQUE = 700.0  # examples/truck14t.trq
DELAY = 1.3


def read_result():
    """time, engine speed, torque (NaN for M) of the result's lines."""
    t, n, m = [], [], []
    with open(RESULT) as f:
        f.readline()
        for line in f:
            fields = line.rstrip("\n").split("\t")
            t.append(float(fields[0]))
            n.append(float(fields[3]))
            m.append(np.nan if fields[4] == "M" else float(fields[4]))
    return np.array(t), np.array(n), np.array(m)


def make_log(path, delay, rate=10, torque_scale=1.0):
    """The bench follows delay s late, brakes with -60 N·m where the result
    is motoring, with a ripple on speed and torque; read back as written."""
    t_ref, n_ref, m_ref = read_result()
    t = np.arange(0, int((t_ref[-1] + delay + 2) * rate) + 1) / rate
    speed = np.interp(t - delay, t_ref, n_ref)
    speed += 12 * (0.7 * np.sin(2 * np.pi * t / 7.3) + 0.3 * np.sin(2 * np.pi * t / 1.7))
    torque = np.interp(t - delay, t_ref, np.where(np.isnan(m_ref), -60.0, m_ref)) * torque_scale
    torque += 6 * (0.6 * np.sin(2 * np.pi * t / 3.1 + 1) + 0.4 * np.sin(2 * np.pi * t / 0.9))
    with open(path, "w") as f:
        f.write("time_s,speed_rpm,torque_nm\n")
        for row in zip(t, speed, torque):
            f.write("%.1f,%.6f,%.6f\n" % row)
    return np.loadtxt(path, delimiter=",", skiprows=1, unpack=True)


def regression(x, y):
    """Slope, intercept, SEE and r² of y on x by least squares."""
    a = np.column_stack([x, np.ones_like(x)])
    (a1, a0), _, _, _ = np.linalg.lstsq(a, y, rcond=None)
    residual = y - (a0 + a1 * x)
    sse = float(np.sum(residual ** 2))
    see = np.sqrt(sse / (len(x) - 2))
    r2 = 1 - sse / float(np.sum((y - np.mean(y)) ** 2))
    return {"slope": a1, "intercept": a0, "see": see, "r2": r2, "points": len(x)}


def statistics(log, shift):
    """The three regressions at a shift, with the motoring and idle points
    left out, and the positive work."""
    t_ref, n_ref, m_ref = read_result()
    lt, ln, lm = log
    n_fb = np.interp(t_ref + shift, lt, ln)
    m_fb = np.interp(t_ref + shift, lt, lm)
    motoring = np.isnan(m_ref)
    m_ref0 = np.where(motoring, 0.0, m_ref)
    idle = (~motoring) & (m_ref0 == 0) & (np.abs(n_ref - NIDLE) <= 0.05)
    idle &= np.abs(m_fb - m_ref0) <= 0.02 * MAX_TORQUE
    p_ref = m_ref0 * 2 * np.pi * n_ref / 60000
    p_fb = m_fb * 2 * np.pi * n_fb / 60000
    out = {
        "speed": regression(n_ref[~idle], n_fb[~idle]),
        "torque": regression(m_ref0[~motoring], m_fb[~motoring]),
        "power": regression(p_ref[~motoring & ~idle], p_fb[~motoring & ~idle]),
        "motoring": int(motoring.sum()),
        "idle": int(idle.sum()),
    }
    positive = lambda p: np.where(motoring | (p < 0), 0.0, p)
    dt = np.diff(t_ref)
    work = lambda p: float(np.sum((positive(p)[:-1] + positive(p)[1:]) / 2 * dt) / 3600)
    out["reference_kwh"] = work(p_ref)
    out["feedback_kwh"] = work(p_fb)
    return out


class ValidateTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        self.bench = os.path.join(self.folder.name, "bench.csv")

    def validate(self):
        run = subprocess.run([REPORTD, "--validate", self.bench, "--json", "-", RESULT],
                             capture_output=True, text=True)
        return run.returncode, json.loads(run.stdout), run.stderr

    def assertClose(self, ours, numpy_value, what):
        self.assertLessEqual(abs(ours - numpy_value), 1e-9 * max(1.0, abs(numpy_value)),
                             "%s: ReportD %r, numpy %r" % (what, ours, numpy_value))

    def test_statistics_equal_numpys_least_squares(self):
        log = make_log(self.bench, DELAY)
        status, doc, err = self.validate()
        self.assertEqual((status, err), (0, ""))
        self.assertTrue(doc["pass"])
        # The shift numpy finds over the same 0.1 s steps is the delay, and
        # ReportD's.
        shifts = [k / 10.0 for k in range(-50, 51)]
        scores = []
        for s in shifts:
            at = statistics(log, s)
            scores.append(at["speed"]["r2"] + at["torque"]["r2"])
        self.assertEqual(shifts[int(np.argmax(scores))], DELAY)
        self.assertEqual(doc["shift_s"], DELAY)
        expected = statistics(log, DELAY)
        for quantity in ("speed", "torque", "power"):
            self.assertEqual(doc[quantity]["points"], expected[quantity]["points"], quantity)
            for statistic in ("slope", "intercept", "see", "r2"):
                self.assertClose(doc[quantity][statistic], expected[quantity][statistic],
                                 quantity + " " + statistic)
        self.assertEqual(doc["omitted"], {"motoring": expected["motoring"],
                                          "idle": expected["idle"], "outside_log": 0})
        self.assertClose(doc["work"]["reference_kwh"], expected["reference_kwh"], "work")
        self.assertClose(doc["work"]["feedback_kwh"], expected["feedback_kwh"], "work")

    def test_torque_twenty_percent_low_fails_on_its_slope(self):
        log = make_log(self.bench, DELAY, torque_scale=0.8)
        status, doc, _ = self.validate()
        self.assertEqual(status, 1)
        self.assertFalse(doc["pass"])
        expected = statistics(log, doc["shift_s"])
        self.assertClose(doc["torque"]["slope"], expected["torque"]["slope"], "torque slope")
        failed = [(q, c["statistic"]) for q in ("speed", "torque", "power")
                  for c in doc[q]["checks"] if not c["pass"]]
        self.assertIn(("torque", "slope"), failed)
        self.assertTrue(doc["speed"]["pass"])


class ResultValidateTest(unittest.TestCase):
    """Result.validate(time, speed, torque) of a conversion gives the dict of
    ReportD --validate --json on the same log."""

    def setUp(self):
        import convertd
        self.convertd = convertd
        folder = os.path.dirname(RESULT)
        self.result = convertd.convert_files(
            os.path.join(folder, "pattern.ptn"),
            os.path.join(SOURCE, "examples", "truck14t.veh"),
            os.path.join(SOURCE, "examples", "truck14t.trq"))
        with open(RESULT) as f:
            self.assertEqual(self.result.text, f.read())
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        self.bench = os.path.join(self.folder.name, "bench.csv")

    def reportd(self, *options):
        run = subprocess.run([REPORTD, "--validate", self.bench, "--json", "-", *options, RESULT],
                             capture_output=True, text=True)
        doc = json.loads(run.stdout)
        for name in ("result", "bench_log", "exit_status"):
            doc.pop(name)
        return doc

    def test_same_dict_as_reportd_passing_and_failing(self):
        for scale, max_shift in ((1.0, 5), (0.8, 3)):
            with self.subTest(torque_scale=scale):
                t, n, m = make_log(self.bench, DELAY, torque_scale=scale)
                doc = self.result.validate(t, n, m, max_shift=max_shift)
                for name in ("result", "bench_log", "exit_status"):
                    doc.pop(name)
                self.assertEqual(doc, self.reportd("--max-shift", str(max_shift)))
                self.assertEqual(doc["pass"], scale == 1.0)
        # Lists do as well as arrays, and a pickled result validates alike.
        import pickle
        back = pickle.loads(pickle.dumps(self.result))
        self.assertEqual(back.validate(list(t), list(n), list(m), max_shift=3),
                         self.result.validate(t, n, m, max_shift=3))

    def test_logs_that_cannot_be_used(self):
        t, n, m = make_log(self.bench, DELAY)
        cases = [
            ("time going back", (t[::-1], n, m), "bench: point 1: time"),
            ("a gap", (np.concatenate([t[:50], t[80:]]), np.concatenate([n[:50], n[80:]]),
                       np.concatenate([m[:50], m[80:]])), "s after the time"),
            ("too few points", (t[:5], n[:5], m[:5]), "bench: holds 5 samples"),
            ("not a number", (t, np.where(t == 3, np.nan, n), m), "is not a finite number"),
        ]
        for name, arrays, message in cases:
            with self.subTest(name):
                with self.assertRaises(self.convertd.InputError) as raised:
                    self.result.validate(*arrays)
                self.assertIn(message, str(raised.exception))
        with self.assertRaises(TypeError):
            self.result.validate(None, n, m)
        with self.assertRaises(ValueError):
            self.result.validate(t, n[:-1], m)
        with self.assertRaises(self.convertd.InputError):
            self.result.validate(t, n, m, criteria=os.path.join(self.folder.name, "none.csv"))


if __name__ == "__main__":
    unittest.main()
