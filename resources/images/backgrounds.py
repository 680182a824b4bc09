"""The fixed surfaces of the editor, with the captions and scales that are painted on them."""

import brand
import dials
import displays
import layout
from svg import Box, Gradient, Image, Point, sized
from theme import (CAPTION, CAPTION_INK, CORNER, EDGE_LIGHT, GROUND, MIST, NIGHT, NUMBER, QUIET_INK, RECESS,
                   SCALE_INK, SMALL_CAPTION, drop_shadow, outline, rule, slate, well)

TIMING_DIALS = (
    ("ATTACK", layout.ATTACK, dials.NORMAL, dials.ATTACK),
    ("RELEASE", layout.RELEASE, dials.NORMAL, dials.RELEASE),
    ("HOLD", layout.HOLD, dials.SMALL, dials.HOLD),
    ("KNEE", layout.KNEE, dials.SMALL, dials.KNEE),
    ("LOOKAHEAD", layout.LOOKAHEAD, dials.SMALL, dials.LOOKAHEAD),
)

DETECTION_CARD = Box(5, 301, 186, 119)
FILTER_CARD = Box(196, 301, 228, 119)
OUTPUT_CARD = Box(429, 301, 186, 119)


def name_plate(canvas):
    """The plate under the logo. Its edge rises like a knee curve and runs on as a rail above the top bar."""
    foot, rail, right = layout.LOGO_OVERHANG.bottom - 1, 5, layout.WINDOW.right
    edge = f"M0 {foot}H226C258 {foot} 254 {rail} 286 {rail}H{right}"
    canvas.path(edge, stroke=NIGHT, width=2)
    canvas.path(f"{edge}V0H0Z", Gradient(slate(0.34), slate(0.24)))
    canvas.path(edge, stroke=MIST.alpha(0.12), transform="translate(0 -0.5)")
    rule(canvas, 0, 0, right, EDGE_LIGHT)

    brand.wordmark(canvas, Point(16, 14))
    canvas.rect(Box(133, 13, 1, 18), MIST.alpha(0.25))
    canvas.text(144, 20, "ORVENDALE", SMALL_CAPTION, CAPTION_INK, anchor="start")
    canvas.text(144, 31, "Gate and expander", NUMBER, SCALE_INK, anchor="start")


def top_bar(canvas):
    bar = layout.TOP_BAR
    canvas.rect(bar, slate(0.12))
    rule(canvas, 0, bar.bottom - 1, bar.width, NIGHT)
    well(canvas, layout.PRESET_BROWSER.inset(0, 1), slate(0.03))
    name_plate(canvas)


def background(canvas, curves):
    canvas.rect(layout.WINDOW, GROUND)
    displays.empty_bed(canvas)
    displays.meter_housing(canvas)
    top_bar(canvas)

    style = layout.STYLE_BUTTON
    canvas.text(style.centre.x, style.y - 3, "STYLE", SMALL_CAPTION, SCALE_INK)
    for caption, centre, size, scale in TIMING_DIALS:
        dials.dial(canvas, centre, size, scale, curves, caption)
    # These reach beyond the label images. Both ratio curves have round values at every tenth.
    dials.even_ticks(canvas, layout.RATIO, dials.NORMAL.tick_radius, steps=10)


def dynamics_labels(canvas, curves, threshold, ratio):
    dials.lettering(canvas, layout.THRESHOLD, dials.LARGE, threshold, curves, "THRESHOLD")
    dials.dial(canvas, layout.RATIO, dials.NORMAL, ratio, curves, "RATIO")
    dials.dial(canvas, layout.RANGE, dials.NORMAL, dials.RANGE, curves, "RANGE")


def ring_legend(canvas, card, ring_role):
    """Tells the two halves of a stereo knob apart: a dot for the level inside, a ring for its rim."""
    baseline = card.y + 12
    middle = Point(card.centre.x, baseline - NUMBER.cap_height / 2)
    canvas.circle(middle.moved(-28, 0), 1.75, QUIET_INK)
    canvas.text(middle.x - 23.5, baseline, "level", NUMBER, QUIET_INK, anchor="start")
    canvas.circle(middle.moved(8, 0), 2.5, stroke=QUIET_INK)
    canvas.text(middle.x + 14, baseline, ring_role, NUMBER, QUIET_INK, anchor="start")


def expert_panel(canvas, curves, side_chain_knobs):
    panel = layout.EXPERT_PANEL
    canvas.rect(panel, RECESS)
    rule(canvas, 0, panel.y, panel.width, NIGHT)
    for card in (DETECTION_CARD, FILTER_CARD, OUTPUT_CARD):
        canvas.rect(card, Gradient(slate(0.2), slate(0.15)), CORNER)
        outline(canvas, card, Gradient(EDGE_LIGHT, MIST.alpha(0.03)))

    baseline = layout.SIDE_CHAIN_SWITCH.centre.y + 4
    canvas.text(layout.FILTER_TRACK.x + 1, baseline, "SIDE CHAIN", CAPTION, CAPTION_INK, anchor="start")

    for caption, centre, parameter in side_chain_knobs:
        dials.dial(canvas, centre, dials.NORMAL, dials.side_chain_level(parameter), curves, caption)
    dials.dial(canvas, layout.WET, dials.NORMAL, dials.level("Wet Level"), curves, "WET")
    dials.dial(canvas, layout.DRY, dials.NORMAL, dials.level("Dry Level"), curves, "DRY")
    if len(side_chain_knobs) == 2:
        ring_legend(canvas, DETECTION_CARD, "mix")
        ring_legend(canvas, OUTPUT_CARD, "pan")


def side_chain_pair(first, second):
    return ((first, layout.FIRST_SIDE_CHAIN, "Left Side Chain Level"),
            (second, layout.SECOND_SIDE_CHAIN, "Right Side Chain Level"))


def bottom_bar(canvas):
    canvas.rect(canvas.box, Gradient(slate(0.25), slate(0.19)))
    rule(canvas, 0, 0, canvas.box.width, EDGE_LIGHT)


def level_popup(canvas, curves):
    """Serves the input and the output level, which share a curve. It ends above the text of its button."""
    body = Box(3, 3, 80, 75)
    drop_shadow(canvas, body.inset(1))
    canvas.rect(body, Gradient(slate(0.3), slate(0.22)), CORNER)
    outline(canvas, body, Gradient(MIST.alpha(0.4), MIST.alpha(0.18)))
    dials.ticks(canvas, Point(43.5, 43.5), dials.NORMAL, dials.level("Output Level"), curves)


def images(curves):
    yield Image("Background", layout.WINDOW, background, curves)
    yield Image("LogoBottom", layout.LOGO_OVERHANG, name_plate)
    for suffix, threshold, ratio in (("", dials.THRESHOLD, dials.RATIO),
                                     ("Upward", dials.UPWARD_THRESHOLD, dials.UPWARD_RATIO)):
        name = f"ThresholdRatioRangeLabels{suffix}"
        yield Image(name, layout.DYNAMICS_LABELS, dynamics_labels, curves, threshold, ratio)
    for mode, knobs in (("Stereo", side_chain_pair("LEFT", "RIGHT")),
                        ("MidSide", side_chain_pair("MID", "SIDE")),
                        ("Mono", (("LEVEL", layout.MONO_SIDE_CHAIN, "Left Side Chain Level"),))):
        yield Image(f"ExpertBackground{mode}", layout.EXPERT_PANEL, expert_panel, curves, knobs)
    yield Image("BottomBarBackground", sized(layout.WINDOW.width, 25), bottom_bar)
    yield Image("BottomKnobBackground", sized(87, 85), level_popup, curves)
