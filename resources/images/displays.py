"""The level history, the transfer curve's grid, the meter and the side-chain filter's track."""

import layout
from layout import DISPLAY, FILTER_HANDLE_WIDTH, FILTER_TRACK, METER
from svg import Box, Gradient, Image, sized
from theme import (AMBER, CORNER, GROUND, MIST, MOONLIGHT, NIGHT, NUMBER, QUIET_INK, RED, SCALE_INK, SIGNAL, WHITE,
                   outline, rule, slate, well)

GRID_LEVELS_DB = range(0, -61, -12)
SEGMENT_HEIGHT = 4
FILTER_DECADES = {10: "", 100: "100", 1000: "1k", 10000: "10k"}


def level_label(level_db):
    return str(level_db).replace("-", "−")


def bed(canvas, box=DISPLAY):
    """The sky behind the history. It scrolls, so it may vary only from top to bottom."""
    canvas.rect(box, Gradient(slate(0.44), slate(0.37), slate(0.27)))


def empty_bed(canvas):
    """For when the history is off. It starts further right, or it would show beside the overlay at scale 1.5."""
    bed(canvas, DISPLAY._replace(x=DISPLAY.x + 2, width=DISPLAY.width - 2))


def fade(start, end):
    """A mask that eases from opaque at `start` to clear at `end`."""
    shares = (step / 12 for step in range(13))
    return Gradient(*(WHITE.alpha(1 - t * t * (3 - 2 * t)) for t in shares), start=start, end=end)


def overlay(canvas):
    floor = layout.output_y(GRID_LEVELS_DB[-1])
    for level in GRID_LEVELS_DB:
        ink = MOONLIGHT.alpha(0.13 if level == 0 else 0.06)
        rule(canvas, DISPLAY.x, layout.output_y(level) - 1, DISPLAY.width, ink)
        canvas.rect(Box(layout.input_x(level), DISPLAY.y, 1, floor + 7 - DISPLAY.y), MOONLIGHT.alpha(0.05))
    canvas.rect(DISPLAY._replace(height=10), Gradient(NIGHT.alpha(0.4), NIGHT.alpha(0.1), NIGHT.alpha(0)))
    canvas.rect(Box(DISPLAY.right - 1, DISPLAY.y, 1, DISPLAY.height), NIGHT.alpha(0.5))

    # The history sinks into the ground under the knobs on its left and under the scale at its foot.
    for mask in (fade((DISPLAY.x + 38, 0), (DISPLAY.x + 122, 0)), fade((0, floor + 26), (0, floor - 14))):
        with canvas.masked(mask):
            canvas.rect(DISPLAY, GROUND)

    for level in GRID_LEVELS_DB:
        canvas.text(layout.input_x(level) + 0.5, floor + 21, level_label(level), NUMBER, SCALE_INK)


def segments(canvas, paint_at):
    for y in range(METER.y, METER.bottom, SEGMENT_HEIGHT):
        canvas.rect(Box(METER.x, y, METER.width, SEGMENT_HEIGHT - 1), paint_at(y))


def lit_meter(canvas):
    blue = Gradient(SIGNAL.mix(WHITE, 0.5), SIGNAL, SIGNAL.mix(NIGHT, 0.15), SIGNAL.mix(NIGHT, 0.35),
                    start=(0, layout.meter_y(0)), end=(0, METER.bottom))
    segments(canvas, lambda y: RED.mix(WHITE, 0.08) if y < layout.meter_y(0) else blue)


def meter_housing(canvas):
    """The unlit meter, its scale and the bed of the peak readout."""
    readout = layout.PEAK_READOUT
    trough = METER.inset(-1, -2 * CORNER)
    well(canvas, trough)
    # The readout's text is dark, so its bed is light.
    chip = Box(readout.x + 2, readout.y + 3, readout.width - 3, 12)
    canvas.rect(chip.inset(-1), NIGHT, CORNER + 1)
    canvas.rect(chip, MOONLIGHT.mix(MIST, 0.35), CORNER)
    segments(canvas, lambda y: NIGHT.mix(RED, 0.2) if y < layout.meter_y(0) else slate(0.13))
    canvas.rect(Box(METER.centre.x - 0.5, METER.y, 1, METER.height), NIGHT)
    for level in GRID_LEVELS_DB:
        baseline = layout.meter_y(level) + NUMBER.cap_height / 2
        canvas.text(trough.x - 2, baseline, level_label(level), NUMBER, SCALE_INK, anchor="end")


def filter_scale(canvas, curves, ink):
    """Logarithmic ticks where the middle of a handle stands at each frequency."""
    curve = curves["High Pass Frequency"]
    travel = FILTER_TRACK.width - FILTER_HANDLE_WIDTH - 1

    def x_of(hz):
        return FILTER_HANDLE_WIDTH / 2 + travel * curve.position(hz)

    for decade, label in FILTER_DECADES.items():
        canvas.text(x_of(decade), 13, label, NUMBER, ink)
        for hz in range(decade, min(10 * decade, round(curve.maximum)), decade):
            height = 3 if hz == decade else 2
            canvas.rect(Box(int(x_of(hz)), 19 - height, 1, height), ink.alpha(0.9 if hz == decade else 0.45))


def unlit_filter_track(canvas, curves):
    well(canvas, canvas.box.inset(0, 2), slate(0.03))
    filter_scale(canvas, curves, QUIET_INK)


def lit_filter_track(canvas, curves):
    band = canvas.box.inset(0, 2)
    canvas.rect(band, slate(0.1), CORNER)
    ember = AMBER.mix(RED, 0.25)
    canvas.rect(band, Gradient(ember.alpha(0.32), ember.alpha(0.1), ember.alpha(0.1), ember.alpha(0.32)), CORNER)
    outline(canvas, band, AMBER)
    filter_scale(canvas, curves, AMBER.mix(WHITE, 0.3))


def filter_handle(canvas, slope, face):
    canvas.rect(canvas.box, Gradient(face.mix(WHITE, 0.25), face.mix(NIGHT, 0.1)), CORNER)
    outline(canvas, canvas.box, Gradient(WHITE.alpha(0.4), NIGHT.alpha(0.25)))
    canvas.line(slope, slate(0.1), 1.4)


def images(curves):
    yield Image("LevelDisplayBackground", DISPLAY, bed)
    yield Image("LevelDisplayOverlay", DISPLAY, overlay)
    yield Image("KneeDisplay", DISPLAY, lambda canvas: None)  # It only gives the display its size.
    yield Image("LevelMeter", METER, lit_meter, scale=1)

    track = sized(FILTER_TRACK.width, FILTER_TRACK.height)
    yield Image("FilterControllerBackground", track, unlit_filter_track, curves)
    yield Image("FilterControllerBackgroundActive", track, lit_filter_track, curves)
    handle = track._replace(width=FILTER_HANDLE_WIDTH)
    for kind, slope in (("HP", "M3.5 15C4.5 9.5 5.5 8 9.5 8"), ("LP", "M9.5 15C8.5 9.5 7.5 8 3.5 8")):
        yield Image(f"Indicator{kind}", handle, filter_handle, slope, AMBER)
        yield Image(f"Indicator{kind}Active", handle, filter_handle, slope, AMBER.mix(WHITE, 0.55))
