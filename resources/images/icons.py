"""Line icons and indicator lights."""

from buttons import POWER_BUTTON
from svg import Box, Gradient, Image, sized
from theme import AMBER, CAPTION_INK, MIST, MOONLIGHT, NIGHT, RED, SIGNAL, WHITE, power_sign, slate

STROKE = 1.5
DIM = MIST.mix(NIGHT, 0.3)

# Name, size, path and colour.
LINE_ICONS = (
    ("Undo", sized(14, 12), "M4.5 1L1.5 4L4.5 7M2 4H9A3.5 3.5 0 0 1 9 11H6", CAPTION_INK),
    ("Redo", sized(14, 12), "M9.5 1L12.5 4L9.5 7M12 4H5A3.5 3.5 0 0 0 5 11H8", CAPTION_INK),
    ("Previous", sized(8, 10), "M5.75 1.5L2.25 5L5.75 8.5", CAPTION_INK),
    ("Next", sized(8, 10), "M2.25 1.5L5.75 5L2.25 8.5", CAPTION_INK),
    ("Menu", sized(8, 10), "M1 3.5L4 6.5L7 3.5", MOONLIGHT),
    ("Remove", sized(12, 12), "M3 3L9 9M9 3L3 9", NIGHT),
)


def line_icon(canvas, path, colour):
    canvas.line(path, colour, STROKE)


def waveform(canvas, colour):
    for index, height in enumerate((4, 12, 8, 6, 2)):
        canvas.rect(Box(1 + 3 * index, canvas.box.centre.y - height / 2, 2, height), colour, radius=1)


def power(canvas, radius, colour):
    power_sign(canvas, canvas.box.centre.moved(0, 0.25), radius, colour, 1.3)


def light(canvas, colour):
    """Dark without a colour."""
    centre = canvas.box.centre
    canvas.circle(centre, 4, NIGHT.alpha(0.9))
    if colour is None:
        canvas.circle(centre, 3, Gradient(slate(0.42), slate(0.24)))
    else:
        canvas.circle(centre, 3.6, colour.alpha(0.9), blur=1.1)
        canvas.circle(centre, 3, Gradient(colour.mix(WHITE, 0.5), colour))


def images():
    for name, box, path, colour in LINE_ICONS:
        yield Image(f"Icon{name}", box, line_icon, path, colour)
    yield Image("IconDisplayOff", sized(16, 12), waveform, DIM.mix(NIGHT, 0.15))
    yield Image("IconDisplayOn", sized(16, 12), waveform, SIGNAL)
    yield Image("IconEnabledOff", POWER_BUTTON, power, 3.6, DIM)
    yield Image("IconEnabledOn", POWER_BUTTON, power, 3.6, AMBER)
    yield Image("IconBypass", sized(12, 12), power, 4.25, MOONLIGHT)
    for name, colour in (("Off", None), ("On", AMBER), ("Red", RED)):
        yield Image(f"Light{name}", sized(12, 12), light, colour)
