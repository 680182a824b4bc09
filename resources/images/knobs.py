"""The five kinds of knob. Each has a fixed back, whose alpha is its hit test, and a pointer that the editor turns."""

from collections.abc import Callable
from dataclasses import dataclass

import dials
import layout
from svg import Gradient, Image, Point, arc, sized
from theme import AMBER, EDGE_LIGHT, MIST, MOONLIGHT, NIGHT, SIGNAL, WHITE, slate

HOVER_LIFT = 0.11
LARGE_SIZE = 95
RING_RADIUS = 44
RING_WIDTH = 3


def socket(canvas, radius):
    """The solid hollow in which a knob sits."""
    centre = canvas.box.centre
    canvas.circle(centre, radius, Gradient(slate(0.02), slate(0.07)))
    canvas.circle(centre, radius - 0.4, stroke=Gradient(MIST.alpha(0), MIST.alpha(0.05), MIST.alpha(0.24)), width=0.8)


def barrel(canvas, radius, lift):
    """A cylinder seen from above: its shadow, its flank and the light on its edge."""
    centre = canvas.box.centre
    canvas.circle(centre.moved(0, radius * 0.07), radius * 0.97, NIGHT.alpha(0.85), blur=radius * 0.04)
    canvas.circle(centre, radius, Gradient(slate(0.8 + lift), slate(0.44 + lift), slate(0.24 + lift)))
    edge = Gradient(MOONLIGHT.alpha(0.42 + lift), MIST.alpha(0.12 + lift), MIST.alpha(0.1 + lift))
    canvas.circle(centre, radius - 0.4, stroke=edge, width=0.8)


def cap(canvas, radius, lift):
    """A barrel closed by a slightly dished face."""
    centre = canvas.box.centre
    face = radius - 1.6 - radius * 0.06
    barrel(canvas, radius, lift)
    canvas.circle(centre, face, Gradient(slate(0.39 + lift), slate(0.5 + lift)))
    canvas.circle(centre, face, stroke=Gradient(NIGHT.alpha(0.35), NIGHT.alpha(0.08), MIST.alpha(0.3)), width=0.7)


def ring(canvas, stroke, **style):
    """The arc of the level ring. It stops short of the gap at the bottom, which the meter always reveals."""
    end = layout.knob_angle(1) - 0.5
    canvas.path(arc(canvas.box.centre, RING_RADIUS, -end, end), stroke=stroke, width=RING_WIDTH, **style)


def large_back(canvas, lift):
    socket(canvas, 47.5)
    ring(canvas, slate(0.24))
    cap(canvas, 34, lift)
    # Both threshold parameters are linear, so even ticks serve either.
    dials.even_ticks(canvas, canvas.box.centre, 37, steps=30, major_every=5)


def normal_back(canvas, lift):
    socket(canvas, 27.5)
    cap(canvas, 24.5, lift)


def small_back(canvas, lift):
    socket(canvas, 21.5)
    cap(canvas, 19, lift)


def outer_back(canvas, lift):
    socket(canvas, 28)
    barrel(canvas, 26.5, lift - 0.08)
    canvas.circle(canvas.box.centre, 19, slate(0.03), stroke=Gradient(NIGHT.alpha(0.3), EDGE_LIGHT), width=1.5)


def inner_back(canvas, lift):
    canvas.circle(canvas.box.centre, 18.5, slate(0.03))
    cap(canvas, 17, lift)


@dataclass(frozen=True)
class Kind:
    name: str
    size: int
    back: Callable
    pointer_radii: tuple
    pointer_width: float


KINDS = (
    Kind("Large", LARGE_SIZE, large_back, (16, 29), 3),
    Kind("Normal", 63, normal_back, (9, 20), 2.5),
    Kind("Small", 49, small_back, (6.5, 15), 2.2),
    Kind("Outer", 63, outer_back, (21.5, 24.5), 2.5),
    Kind("Inner", 39, inner_back, (5.5, 13), 2.2),
)

# State: the pointer's colour and the strength of its glow.
POINTERS = {
    "Normal": (MOONLIGHT, 0),
    "Active": (WHITE, 0.4),
    "Rotate": (AMBER, 0.5),
    "Down": (AMBER.mix(WHITE, 0.25), 1),
}


def pointer(canvas, kind, colour, glow):
    inner, outer = (canvas.box.centre.towards(0, radius) for radius in kind.pointer_radii)
    if glow:
        canvas.line(f"M{inner}L{outer}", colour.alpha(glow), kind.pointer_width + 1, blur=1.6)
    canvas.line(f"M{inner}L{outer}", colour, kind.pointer_width)


def level_ring(canvas):
    left, right = Point(0, LARGE_SIZE), Point(LARGE_SIZE, 0)
    ring(canvas, Gradient(SIGNAL.mix(NIGHT, 0.2), SIGNAL, SIGNAL.mix(WHITE, 0.45), start=left, end=right))


def images():
    for kind in KINDS:
        box = sized(kind.size, kind.size)
        yield Image(f"Knob{kind.name}BackNormal", box, kind.back, 0)
        yield Image(f"Knob{kind.name}BackActive", box, kind.back, HOVER_LIFT)
        for state, look in POINTERS.items():
            yield Image(f"Knob{kind.name}Overlay{state}", box, pointer, kind, *look)
    yield Image("LevelMeterCircular", sized(LARGE_SIZE, LARGE_SIZE), level_ring)
