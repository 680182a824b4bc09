"""The parameters' curves, read from the table that the build prints from the real parameters.

The table has one line per parameter: its name, a tab, and its plain values at evenly spaced knob positions.
"""

from bisect import bisect_left


class Curve:
    """A rising map from knob position (0 to 1) to plain value."""

    def __init__(self, name, values):
        self._name = name
        self._values = values
        self.minimum = values[0]
        self.maximum = values[-1]

    def position(self, value):
        if not self.minimum < value < self.maximum:
            raise ValueError(f"{value} is not inside the range of {self._name}")
        above = bisect_left(self._values, value)
        low, high = self._values[above - 1 : above + 1]
        return (above - (high - value) / (high - low)) / (len(self._values) - 1)


def read_curves(path):
    """The table's curves by parameter name."""
    rows = (line.split("\t") for line in path.read_text(encoding="utf-8").splitlines() if line)
    return {name: Curve(name, [float(value) for value in values.split()]) for name, values in rows}
