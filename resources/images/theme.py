"""The palette, the type and the shapes that all images share. The light falls from straight above."""

from svg import Box, Colour, Font, Gradient, Point, arc

# The editor's code draws with these four as well.
NIGHT = Colour(0, 3, 21)
MIST = Colour(146, 162, 208)
AMBER = Colour(243, 175, 68)
RED = Colour(198, 60, 70)

WHITE = Colour(255, 255, 255)
MOONLIGHT = Colour(232, 237, 251)
SIGNAL = Colour(104, 170, 255)
DUSK = Colour(104, 124, 204)


def slate(lightness):
    """Every dark surface is a step from the night (0) towards the dusk (1)."""
    return NIGHT.mix(DUSK, lightness).mix(MIST, lightness * 0.12)


GROUND = Gradient(slate(0.22), slate(0.14), start=(0, 34), end=(0, 295))
RECESS = slate(0.08)
EDGE_LIGHT = MIST.alpha(0.13)

CAPTION_INK = MIST.mix(WHITE, 0.58)
SCALE_INK = MIST
QUIET_INK = MIST.mix(NIGHT, 0.2)

CAPTION = Font(7, 600, tracking=0.7)
SMALL_CAPTION = Font(6, 600, tracking=0.9)
NUMBER = Font(6, 500)

CORNER = 4


def outline(canvas, box, stroke, radius=CORNER):
    """A hairline just inside the box."""
    canvas.rect(box.inset(0.5), radius=radius - 0.5, stroke=stroke)


def rule(canvas, x, y, width, colour):
    canvas.rect(Box(x, y, width, 1), colour)


def well(canvas, box, fill=NIGHT):
    """A hollow, whose lower lip catches the light."""
    canvas.rect(box.moved(0, 1), EDGE_LIGHT, CORNER)
    canvas.rect(box, fill, CORNER)


def plate(canvas, box, lightness, pressed=False):
    """A raised face with a lit upper edge or, when pressed, a sunken one."""
    if pressed:
        canvas.rect(box, Gradient(slate(lightness - 0.08), slate(lightness)), CORNER)
        outline(canvas, box, Gradient(NIGHT.alpha(0.6), MIST.alpha(0.16)))
    else:
        canvas.rect(box, Gradient(slate(lightness + 0.05), slate(lightness - 0.05)), CORNER)
        outline(canvas, box, Gradient(MIST.alpha(0.3), MIST.alpha(0.08), MIST.alpha(0.06)))


def drop_shadow(canvas, box):
    canvas.rect(box.moved(0, 1), NIGHT.alpha(0.75), CORNER, blur=1.8)


def power_sign(canvas, centre: Point, radius, colour, width):
    stem = f"M{centre.moved(0, -radius - 0.5)}L{centre.moved(0, -0.5)}"
    canvas.line(arc(centre, radius, 42, 318) + stem, colour, width)
