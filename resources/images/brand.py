"""The logo: a thin wordmark whose C is a crescent moon."""

import math

from svg import Gradient, Point
from theme import AMBER, MOONLIGHT, WHITE

WORDMARK_WIDTH = 104


def crescent(canvas, centre, radius):
    """A moon that opens to the right, like a C."""
    horn_angle = 42
    upper, lower = centre.towards(horn_angle, radius), centre.towards(180 - horn_angle, radius)
    bite = 1.05 * radius * math.cos(math.radians(horn_angle))
    shape = f"M{upper}A{radius} {radius} 0 1 0 {lower}A{bite:.3f} {bite:.3f} 0 1 1 {upper}Z"
    canvas.path(shape, AMBER.alpha(0.45), blur=radius * 0.18)
    canvas.path(shape, Gradient(AMBER.mix(WHITE, 0.35), AMBER))


def wordmark(canvas, top_left, scale=1):
    with canvas.group(transform=f"translate({top_left}) scale({scale})"):
        canvas.line("M1 15V1L14 15V1", MOONLIGHT, 2)
        canvas.circle(Point(32, 8), 7.4, stroke=MOONLIGHT, width=2)
        crescent(canvas, Point(56.5, 8), 8.8)
        canvas.line("M70 1H84M77 1V15", MOONLIGHT, 2)
        canvas.line("M88.5 15L95.5 1L102.5 15", MOONLIGHT, 2)
