"""The light panels, on which the editor writes in black. Those that it stretches keep a uniform middle third."""

import brand
from svg import Box, Font, Gradient, Image, Point, sized
from theme import AMBER, CORNER, MIST, MOONLIGHT, NIGHT, SCALE_INK, SMALL_CAPTION, WHITE, drop_shadow, outline, slate

# Position and radius.
STARS = ((22, 24, 0.7), (49, 16, 0.5), (93, 27, 0.9), (100, 62, 0.5), (16, 83, 0.5), (82, 55, 0.6), (97, 104, 0.7))


def paper(canvas, box):
    drop_shadow(canvas, box)
    canvas.rect(box, MOONLIGHT, CORNER)
    outline(canvas, box, WHITE.alpha(0.7))


def gated_signal(canvas, left, middle):
    """Two decaying hits with silence between them."""
    for index, height in enumerate((1, 1, 22, 17, 12, 9, 6, 1, 1, 1, 1, 16, 12, 8, 6, 1, 1, 1, 1)):
        bar = Box(left + 4 * index, middle - height / 2, 2, height)
        canvas.rect(bar, MIST.alpha(0.8 if height > 1 else 0.35), radius=1)


def dialog(canvas):
    card = canvas.box.inset(5).moved(0, -1)
    paper(canvas, card)
    sky = Box(card.x, card.y, 106, card.height)
    night = Gradient(slate(0.08), slate(0.2), slate(0.42))
    canvas.rect(sky, night, CORNER)
    canvas.rect(Box(sky.right - CORNER, sky.y, CORNER, sky.height), night)
    outline(canvas, card, MIST.alpha(0.35))
    for x, y, radius in STARS:
        canvas.circle(Point(x, y), radius, MOONLIGHT.alpha(0.7))

    middle = sky.centre.x
    brand.crescent(canvas, Point(middle + 2, 68), 28)
    brand.wordmark(canvas, Point(middle - 0.75 * brand.WORDMARK_WIDTH / 2, 122), scale=0.75)
    gated_signal(canvas, middle - 37, 171)
    canvas.text(middle, 215, "ORVENDALE", SMALL_CAPTION, SCALE_INK.mix(WHITE, 0.3))


def help_hint(canvas):
    paper(canvas, Box(5, 2, 330, 52))
    sign = Point(323, 13)
    canvas.circle(sign, 6.5, AMBER)
    canvas.text(sign.x, sign.y + 3.5, "?", Font(7, 700), NIGHT)


def value_display(canvas):
    paper(canvas, canvas.box.inset(7))


def instruction_bar(canvas):
    canvas.rect(canvas.box, MOONLIGHT)
    canvas.rect(Box(0, canvas.box.bottom - 2, canvas.box.width, 2), AMBER)


def controller_marker(canvas):
    """A flag whose tip, at the top left, touches the control. The editor mirrors it near the window's edges."""
    r = CORNER
    flag = f"M0 0H{34 - r}q{r} 0 {r} {r}V{20 - r}q0 {r} {-r} {r}H{5 + r}q{-r} 0 {-r} {-r}V6Z"
    canvas.path(flag, NIGHT.alpha(0.7), blur=0.8, transform="translate(0 1)")
    canvas.path(flag, Gradient(AMBER.mix(WHITE, 0.35), AMBER.mix(WHITE, 0.15)))


def images():
    yield Image("DialogGeneric", sized(400, 236), dialog)
    yield Image("HelpHintBackground", sized(340, 60), help_hint)
    yield Image("ParameterValueDisplayBackground", sized(48, 48), value_display)
    yield Image("MidiLearnLabel", sized(96, 36), instruction_bar)
    yield Image("MidiLearnLabelBackground", sized(36, 26), controller_marker)
