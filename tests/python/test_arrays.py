"""convert: a pattern given as arrays, and a vehicle and curve given as
file names, texts or objects, convert as the same inputs read from files."""

import math
import os
import pathlib
import pickle
import random
import tempfile
import unittest

import numpy
import pandas

import convertd
from support import GOLDEN, golden_files, read_pattern, src


def text_of(path):
    with open(path) as f:
        return f.read()


class ArraysTest(unittest.TestCase):
    def test_arrays_give_the_rows_of_the_pattern_file(self):
        cases = [(name, False) for name in GOLDEN] + [("corners", True)]
        for name, recover in cases:
            with self.subTest(name, recover=recover):
                pattern, vehicle, curve = golden_files(name)
                f = convertd.convert_files(pattern, vehicle, curve, recover=recover)
                # The arrays of a parser of this test, and the module's own.
                for time, speed, gear in (read_pattern(pattern), convertd.read_pattern(pattern)):
                    r = convertd.convert(time, speed, vehicle, curve, gear=gear, recover=recover)
                    self.assertEqual(r.text, f.text)
                    self.assertEqual(r.stderr, f.stderr)

    def test_values_keep_every_digit(self):
        # Times and speeds that a rounded print would move (at 20,000 s six
        # digits leave a tenth of a second): the pattern file written with
        # Python's exact repr converts to the same rows. Every point lies
        # 0.15 s or more from the 1-second grid.
        rng = random.Random(5)
        time, speed = [0.0, 20000.0], [math.nan, math.nan]
        k = 20000
        while k < 20300:
            k += rng.choice((1, 2, 3))
            time.append(k + rng.uniform(0.15, 0.85))
            speed.append(math.nan if 20150 < k < 20170 else rng.uniform(0, 60) / 3)
        lines = ["time\tspeed"] + [f"{a!r}\t{'IDLE' if math.isnan(b) else repr(b)}"
                                   for a, b in zip(time, speed)]
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "fine.ptn")
            with open(path, "w") as f:
                f.write("\n".join(lines) + "\n")
            expected = convertd.convert_files(path, *golden_files("urban")[1:]).text
        self.assertEqual(convertd.convert(time, speed, *golden_files("urban")[1:]).text, expected)

    def test_array_kinds(self):
        time, speed, gear = read_pattern(src("tests/data/golden/corners.ptn"))
        vehicle, curve = golden_files("corners")[1:]
        expected = convertd.convert(time, speed, vehicle, curve, gear=gear).text
        with_none = [None if math.isnan(v) else v for v in speed]
        gear_none = [None if math.isnan(g) else g for g in gear]
        kinds = {
            "numpy": (numpy.array(time), numpy.array(speed), numpy.array(gear)),
            "lists with None": (time, with_none, gear_none),
            "pandas": (pandas.Series(time), pandas.Series(speed), pandas.Series(gear)),
            "float32 time": (numpy.array(time, dtype=numpy.float32), speed, gear),
        }
        for kind, (t, v, g) in kinds.items():
            with self.subTest(kind):
                self.assertEqual(convertd.convert(t, v, vehicle, curve, gear=g).text, expected)

    def test_vehicle_and_curve_as_names_texts_and_objects(self):
        pattern, vehicle, curve = golden_files("van-walk")
        time, speed, _ = read_pattern(pattern)
        expected = convertd.convert_files(pattern, vehicle, curve).text
        made = convertd.Vehicle(w0_kg=1800, payload_kg=1200, crew=2, height_m=2.6, width_m=1.9,
                                tire_radius_m=0.33, gear_ratios=[4.3, 2.5, 1.5, 1.0, 0.8],
                                final_ratio=4.3, nidle_rpm=800, nrate_rpm=4000, nex_rpm=4300)
        read_curve = convertd.Curve.read(curve)
        forms = {
            "file names": (vehicle, curve),
            "pathlib": (pathlib.Path(vehicle), pathlib.Path(curve)),
            "texts": (text_of(vehicle), text_of(curve)),
            "bytes": (text_of(vehicle).encode(), text_of(curve).encode()),
            "read objects": (convertd.Vehicle.read(vehicle), read_curve),
            "made objects": (made, convertd.Curve(read_curve.ne_rpm, read_curve.te_nm)),
            "pickled objects": (pickle.loads(pickle.dumps(made)),
                                pickle.loads(pickle.dumps(read_curve))),
        }
        self.assertEqual(convertd.Vehicle.read(vehicle), made)
        for form, (v, c) in forms.items():
            with self.subTest(form):
                r = convertd.convert(time, speed, v, c)
                self.assertEqual(r.text, expected)
                self.assertEqual(r.warnings, [])

    def test_objects_read_back_from_their_text(self):
        v = convertd.Vehicle.read(src("examples/truck14t.veh")).replace(
            payload_kg=0.1 + 0.2, height_m=1 / 3, gear_ratios=[7.1, 3 / 7, 1.0])
        self.assertEqual(v.payload_kg, 0.1 + 0.2)
        self.assertEqual(convertd.Vehicle.read(v.text), v)
        c = convertd.Curve([600, 1000 / 3, 2500.5], [380, 2 / 3, 1e-7])
        # Read back in engine-speed order, as the converter orders the points.
        self.assertEqual(convertd.Curve.read(c.text),
                         convertd.Curve([1000 / 3, 600, 2500.5], [2 / 3, 380, 1e-7]))


if __name__ == "__main__":
    unittest.main()
