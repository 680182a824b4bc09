"""Button faces. The editor widens most of them by repeating their middle third, which must be uniform."""

from typing import NamedTuple

import layout
from svg import Box, Gradient, Image, Point, sized
from theme import AMBER, CAPTION, CAPTION_INK, CORNER, MIST, MOONLIGHT, NIGHT, WHITE, outline, plate, slate

HEIGHT = 22
POWER_BUTTON = sized(18, 18)
EXPERT_TAB = sized(100, 19)


class State(NamedTuple):
    name: str
    lightness: float
    pressed: bool


NORMAL = State("Normal", 0.35, False)
HOVER = State("Active", 0.46, False)
DOWN = State("Down", 0.2, True)


def framed_plate(canvas, box, state):
    canvas.rect(box, NIGHT.alpha(0.7), CORNER + 1)
    plate(canvas, box.inset(1), state.lightness, state.pressed)


def generic(canvas, state):
    framed_plate(canvas, canvas.box, state)


def bar(canvas, state):
    """Shows nothing until the pointer arrives."""
    if state is not NORMAL:
        plate(canvas, canvas.box.inset(0, 1), state.lightness - 0.06, state.pressed)


def latched_bar(canvas):
    face = canvas.box.inset(0, 1)
    canvas.rect(face, NIGHT.alpha(0.55), CORNER)
    outline(canvas, face, AMBER.alpha(0.9))


def left_half(canvas, state):
    framed_plate(canvas, canvas.box._replace(width=layout.SIDE_CHAIN_SWITCH.width), state)
    canvas.rect(Box(canvas.box.right - 1, 1, 1, HEIGHT - 2), NIGHT.alpha(0.7))


def right_half(canvas, state):
    width = layout.SIDE_CHAIN_SWITCH.width
    framed_plate(canvas, Box(canvas.box.right - width, 0, width, HEIGHT), state)


def power(canvas, state):
    centre = canvas.box.centre
    shades = [slate(state.lightness + 0.06), slate(state.lightness - 0.08)]
    canvas.circle(centre, 9, NIGHT.alpha(0.8))
    canvas.circle(centre, 8, Gradient(*(reversed(shades) if state.pressed else shades)))
    if not state.pressed:
        canvas.circle(centre, 7.6, stroke=Gradient(MIST.alpha(0.4), MIST.alpha(0.05)), width=0.8)


def expert_tab(canvas, state):
    """Its lower corners lie outside the image, so it stands on the edge of the panel that it opens."""
    framed_plate(canvas, canvas.box._replace(height=canvas.box.height + 2 * CORNER), state)


def expert_label(canvas, is_open):
    canvas.text(44, 14, "EXPERT", CAPTION, MOONLIGHT if is_open else CAPTION_INK)
    tip = Point(75, 8.75 if is_open else 12.25)
    rise = 3.5 if is_open else -3.5
    canvas.line(f"M{tip.moved(-3.5, rise)}L{tip}L{tip.moved(3.5, rise)}", AMBER if is_open else MIST, 1.5)


def dialog(canvas, state):
    """Light, for black text."""
    top, bottom = {NORMAL: (0.04, 0.25), HOVER: (0, 0.04), DOWN: (0.6, 0.42)}[state]
    canvas.rect(canvas.box, Gradient(WHITE.mix(MIST, top), WHITE.mix(MIST, bottom)), CORNER)
    outline(canvas, canvas.box, MIST if state is NORMAL else slate(0.7))


FACES = (
    ("Generic", sized(36, HEIGHT), generic),
    ("Bar", sized(30, HEIGHT), bar),
    ("Left", sized(45, HEIGHT), left_half),
    ("Right", sized(44, HEIGHT), right_half),
    ("Enabled", POWER_BUTTON, power),
    ("Expert", EXPERT_TAB, expert_tab),
    ("Dialog", sized(60, HEIGHT), dialog),
)


def images():
    for kind, box, paint in FACES:
        for state in (NORMAL, HOVER, DOWN):
            yield Image(f"Button{kind}{state.name}", box, paint, state)
    yield Image("ButtonBarOn", sized(30, HEIGHT), latched_bar)
    yield Image("ButtonExpertOff", EXPERT_TAB, expert_label, False)
    yield Image("ButtonExpertOn", EXPERT_TAB, expert_label, True)
