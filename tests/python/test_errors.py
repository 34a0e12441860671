"""Failures come back as exceptions with the program's own message, and
never take the interpreter down."""

import os
import random
import tempfile
import unittest
import warnings

import convertd
from support import SingleRun, golden_files, read_pattern

STOP = "t\tv\n0\t20\n10\t20\n"  # 20 km/h from the start: no gear at time 0


class ErrorsTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        self.pattern, self.vehicle, self.curve = golden_files("urban")

    def write(self, name, text):
        path = os.path.join(self.folder.name, name)
        with open(path, "w") as f:
            f.write(text)
        return path

    def test_files_the_program_refuses_or_cannot_convert(self):
        with open(self.vehicle) as f:
            lines = f.read().splitlines(keepends=True)
        lines[5] = "0      Tire radius [m]\n"
        cases = [
            ("bad vehicle line", (self.pattern, self.write("bad.veh", "".join(lines)), self.curve),
             convertd.InputError, "line 6: tyre radius 0 m must be above 0"),
            ("missing file", (self.pattern, self.vehicle, os.path.join(self.folder.name, "no.trq")),
             convertd.InputError, "full-load curve file cannot be opened"),
            ("calculation stop", (self.write("stop.ptn", STOP), self.vehicle, self.curve),
             convertd.CalculationError, "calculation stopped at time 0 s"),
        ]
        for case, files, error, words in cases:
            with self.subTest(case):
                run = SingleRun(*files)
                self.assertEqual(run.status, 255)
                with self.assertRaises(error) as caught:
                    convertd.convert_files(*files)
                self.assertEqual(str(caught.exception), run.error_line())
                self.assertIn(words, str(caught.exception))
                self.assertIsInstance(caught.exception, convertd.ConversionError)
        self.assertEqual(caught.exception.time, 0)

    def test_arrays_and_objects_fail_as_their_files_do(self):
        with self.assertRaises(convertd.CalculationError) as stop:
            convertd.convert([0, 10], [20, 20], self.vehicle, self.curve)
        self.assertEqual(str(stop.exception), SingleRun(self.write("stop.ptn", STOP), self.vehicle,
                                                        self.curve).error_line())
        self.assertEqual(stop.exception.time, 0)
        flat = convertd.Vehicle.read(self.vehicle).replace(tire_radius_m=0)
        cases = [
            ("negative speed", dict(time=[0, 10], speed=[0, -5]),
             'pattern: line 3: speed "-5" is below 0'),
            ("time going back", dict(time=[0, 10, 5], speed=[0, 5, 5]),
             'pattern: line 4: time "5" is smaller than the time 10 of line 3'),
            ("infinite time", dict(time=[0, float("inf")], speed=[0, 5]),
             "pattern: line 3: time inf is not a finite number"),
            ("gear not whole", dict(time=[0, 10], speed=[0, 5], gear=[0, 2.5]),
             "pattern: line 3: gear 2.5 is not a whole number"),
            ("vehicle object", dict(time=[0, 10], speed=[0, 5], vehicle=flat),
             "vehicle: line 6: tyre radius 0 m must be above 0"),
            ("curve object", dict(time=[0, 10], speed=[0, 5],
                                  curve=convertd.Curve([600, 900], [300, float("nan")])),
             "Curve: te_nm[1] nan is not a finite number"),
            ("vehicle text", dict(time=[0, 10], speed=[0, 5], vehicle="6500\n"),
             "vehicle: line 2: the payload is not given"),
            ("missing vehicle file", dict(time=[0, 10], speed=[0, 5], vehicle="no-such.veh"),
             "no-such.veh: the vehicle specification file cannot be opened"),
        ]
        for case, args, message in cases:
            with self.subTest(case):
                args = {"vehicle": self.vehicle, "curve": self.curve, **args}
                with self.assertRaises(convertd.InputError) as caught:
                    convertd.convert(**args)
                self.assertTrue(str(caught.exception).startswith(message), str(caught.exception))

    def test_reader_warnings_and_strict(self):
        with open(self.vehicle) as f:
            lines = f.read().splitlines(keepends=True)
        lines[3] = "3,2    Height [m]\n"  # a decimal comma: read as 3
        vehicle = self.write("comma.veh", "".join(lines))
        warned = [l.removeprefix("ConvertD: warning: ")
                  for l in SingleRun(self.pattern, vehicle, self.curve).stderr.splitlines()]
        self.assertIn('height "3,2" is read as 3', warned[0])
        r = convertd.convert_files(self.pattern, vehicle, self.curve)
        self.assertEqual(r.warnings, warned)
        strict = SingleRun(self.pattern, vehicle, self.curve, "--strict")
        self.assertEqual(strict.status, 255)
        with self.assertRaises(convertd.InputError) as caught:
            convertd.convert_files(self.pattern, vehicle, self.curve, strict=True)
        self.assertEqual(str(caught.exception), strict.error_line())
        # An object read from the file says at once what it read otherwise.
        with warnings.catch_warnings(record=True) as seen:
            warnings.simplefilter("always")
            v = convertd.Vehicle.read(vehicle)
        self.assertEqual([str(w.message) for w in seen], warned)
        self.assertTrue(all(w.category is convertd.InputWarning for w in seen))
        self.assertEqual(v.height_m, 3)

    def test_wrong_arguments_are_python_errors(self):
        cases = [
            (ValueError, ([0, 1, 2], [0, 1], self.vehicle, self.curve)),
            (ValueError, ([[0, 1]], [[0, 1]], self.vehicle, self.curve)),
            (TypeError, (["a", "b"], [0, 1], self.vehicle, self.curve)),
            (TypeError, ([0, 1], [0, 1], 42, self.curve)),
            (TypeError, ([0, 1], [0, 1], convertd.Curve.read(self.curve), self.curve)),
        ]
        for error, args in cases:
            with self.subTest(error=error.__name__, args=repr(args)[:60]):
                with self.assertRaises(error):
                    convertd.convert(*args)
        with self.assertRaises(TypeError):
            convertd.convert_files(self.pattern, b"6500\n", self.curve)

    def test_damaged_inputs_never_crash_the_interpreter(self):
        # Cut and scrambled copies of real inputs: each converts or raises
        # ConversionError.
        texts = []
        for path in golden_files("corners")[1:]:
            with open(path, "rb") as f:
                texts.append(f.read())
        rng = random.Random(11)
        time, speed, gear = read_pattern(golden_files("corners")[0])
        for _ in range(150):
            damaged = []
            for text in texts:
                b = bytearray(text[:rng.randrange(len(text) + 1)])
                for _ in range(rng.randrange(4)):
                    if b:
                        b[rng.randrange(len(b))] = rng.choice(b"0123456789.-eN \t\n,x")
                damaged.append(bytes(b))
            t = [x * rng.choice((1, 1, 0.5, -1)) for x in time]
            v = [x if rng.random() < 0.9 else rng.choice((0, 1e300, -1, None)) for x in speed]
            g = [x if rng.random() < 0.9 else rng.choice((0, 1, 99, -3)) for x in gear]
            try:
                convertd.convert(t, v, damaged[0], damaged[1], gear=g)
            except convertd.ConversionError:
                pass


if __name__ == "__main__":
    unittest.main()
