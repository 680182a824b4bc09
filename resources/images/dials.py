"""The ticks, numbers and captions around the knobs. Knob images are shared, so these go into the backgrounds."""

import math
from dataclasses import dataclass

import layout
from svg import Point
from theme import CAPTION, CAPTION_INK, MIST, NUMBER, QUIET_INK, SCALE_INK

SILENCE_DB = -179
DIGIT_WIDTH = 5.2


@dataclass(frozen=True)
class DialSize:
    tick_radius: float
    foot_drop: float  # From the knob's centre to the baseline of the row "minimum, unit, maximum".
    foot_spread: float


LARGE = DialSize(tick_radius=49, foot_drop=56.5, foot_spread=27)
NORMAL = DialSize(tick_radius=29, foot_drop=37.5, foot_spread=22)
SMALL = DialSize(tick_radius=23, foot_drop=29.5, foot_spread=22)


@dataclass(frozen=True)
class Scale:
    """What a dial shows of one parameter. Its two ends come from the curve and are always numbered."""

    parameter: str
    unit: str = ""
    numbered: tuple = ()
    ticks: tuple = ()
    signed: bool = False

    def label(self, value):
        if value <= SILENCE_DB:
            return "−∞"
        value = round(float(f"{value:.3g}"), 2) or 0  # The table carries single-precision noise.
        if self.unit == "ms" and value >= 1000:
            return f"{value / 1000:g}s"
        return format(value, "+g" if self.signed and value else "g").replace("-", "−")


THRESHOLD = Scale("Threshold", "dB")
UPWARD_THRESHOLD = Scale("Threshold (Upward)", "dB")
RATIO = Scale("Ratio", numbered=(2, 4))
UPWARD_RATIO = Scale("Ratio (Upward)", numbered=(2,))
RANGE = Scale("Range", "dB", numbered=(10, 30), ticks=(1, 5, 15, 20, 40, 60, 80))
ATTACK = Scale("Attack", "ms", numbered=(1, 10, 100), ticks=(0.1, 3, 30, 200, 300, 500, 750))
RELEASE = Scale("Release", "ms", numbered=(10, 100, 1000), ticks=(50, 200, 300, 500, 1500, 2000, 3000))
HOLD = Scale("Hold", "ms", numbered=(20, 100), ticks=(1, 10, 30, 50, 75, 150, 200))
KNEE = Scale("Knee", "dB", numbered=(10, 20), ticks=(5, 15, 25))
LOOKAHEAD = Scale("Lookahead", "ms", numbered=(1,), ticks=(0.1, 0.5, 2, 3, 5, 7.5))


def level(parameter):
    return Scale(parameter, "dB", numbered=(0,), ticks=(-24, -18, -12, -6, 6, 12, 18, 24), signed=True)


def side_chain_level(parameter):
    return Scale(parameter, "dB", numbered=(0,), ticks=(-30, -24, -18, -12, -6, 6, 12, 18, 24, 30), signed=True)


def tick(canvas, centre, radius, position, major):
    angle = layout.knob_angle(position)
    stroke = f"M{centre.towards(angle, radius + 0.5)}L{centre.towards(angle, radius + (3 if major else 1.75))}"
    canvas.line(stroke, MIST.alpha(0.95 if major else 0.5))


def even_ticks(canvas, centre, radius, steps, major_every=None):
    for step in range(steps + 1):
        tick(canvas, centre, radius, step / steps, major=bool(major_every) and step % major_every == 0)


def ticks(canvas, centre: Point, size, scale, curves):
    curve = curves[scale.parameter]
    for position in (0, *map(curve.position, scale.numbered), 1):
        tick(canvas, centre, size.tick_radius, position, major=True)
    for value in scale.ticks:
        tick(canvas, centre, size.tick_radius, curve.position(value), major=False)


def beside(canvas, centre, size, angle, text):
    """Writes a text just outside the ticks, at the same distance whatever its width and angle."""
    turn = math.radians(angle)
    half_extent = math.hypot(math.sin(turn) * len(text) * DIGIT_WIDTH, math.cos(turn) * NUMBER.cap_height) / 2
    place = centre.towards(angle, size.tick_radius + 6 + half_extent)
    canvas.text(place.x, round(place.y + NUMBER.cap_height / 2), text, NUMBER, SCALE_INK)


def lettering(canvas, centre: Point, size, scale, curves, caption):
    curve = curves[scale.parameter]
    for value in scale.numbered:
        beside(canvas, centre, size, layout.knob_angle(curve.position(value)), scale.label(value))
    foot = centre.y + size.foot_drop
    canvas.text(centre.x - size.foot_spread, foot, scale.label(curve.minimum), NUMBER, SCALE_INK)
    canvas.text(centre.x + size.foot_spread, foot, scale.label(curve.maximum), NUMBER, SCALE_INK)
    canvas.text(centre.x, foot, scale.unit, NUMBER, QUIET_INK)
    canvas.text(centre.x, foot + 13, caption, CAPTION, CAPTION_INK)


def dial(canvas, centre, size, scale, curves, caption):
    ticks(canvas, centre, size, scale, curves)
    lettering(canvas, centre, size, scale, curves, caption)
