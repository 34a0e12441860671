"""Conversions on several Python threads at once (the module releases the
interpreter lock while it converts) give what they give one after the
other."""

import threading
import unittest

import convertd
from support import GOLDEN, golden_files, read_pattern


def convert(name):
    pattern, vehicle, curve = golden_files(name)
    if name == "corners":  # one job through the arrays and objects
        time, speed, gear = read_pattern(pattern)
        return convertd.convert(time, speed, convertd.Vehicle.read(vehicle),
                                convertd.Curve.read(curve), gear=gear, recover=True)
    return convertd.convert_files(pattern, vehicle, curve)


def outcome(r):
    # Columns as their bytes: exact, and NaN equals NaN.
    return (r.text, r.stderr, r.summary, r.stretches,
            {k: v.tobytes() for k, v in r.columns.items()})


class ThreadsTest(unittest.TestCase):
    def test_four_threads_give_the_results_of_one_after_the_other(self):
        names = list(GOLDEN)
        self.assertEqual(len(names), 4)
        expected = {name: outcome(convert(name)) for name in names}
        for round in range(3):
            results, start = {}, threading.Barrier(len(names))

            def work(name):
                start.wait()
                for _ in range(3):
                    results.setdefault(name, []).append(convert(name))

            threads = [threading.Thread(target=work, args=(n,)) for n in names]
            for t in threads:
                t.start()
            for t in threads:
                t.join()
            for name in names:
                with self.subTest(name, round=round):
                    self.assertEqual(len(results[name]), 3)
                    for r in results[name]:
                        self.assertEqual(outcome(r), expected[name])


if __name__ == "__main__":
    unittest.main()
