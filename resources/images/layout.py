"""Where the editor puts its controls, in logical pixels from the window's top left corner.

The painted captions and scales depend on these places: when the editor moves a control, move it here too.
"""

from svg import Box, Point

WINDOW = Box(0, 0, 620, 450)
TOP_BAR = Box(0, 0, 620, 34)
PRESET_BROWSER = Box(397, 9, 182, 22)
LOGO_OVERHANG = Box(0, 34, 263, 10)

DISPLAY = Box(101, 34, 304, 261)
PEAK_READOUT = Box(420, 34, 27, 18)
METER = Box(426, 50, 17, 245)
STYLE_BUTTON = Box(455, 47, 74, 22)
DYNAMICS_LABELS = Box(19, 152, 147, 129)

EXPERT_PANEL = Box(0, 295, 620, 130)
SIDE_CHAIN_SWITCH = Box(299, 319, 89, 22)
FILTER_TRACK = Box(207, 353, 206, 22)
FILTER_HANDLE_WIDTH = 13

# Centres of the knobs.
THRESHOLD = Point(85.5, 105.5)
RATIO = Point(44.5, 226.5)
RANGE = Point(127.5, 226.5)
ATTACK = Point(492.5, 120.5)
RELEASE = Point(492.5, 226.5)
HOLD = Point(575.5, 72.5)
KNEE = Point(575.5, 153.5)
LOOKAHEAD = Point(575.5, 234.5)
FIRST_SIDE_CHAIN = Point(49.5, 354.5)
SECOND_SIDE_CHAIN = Point(146.5, 354.5)
MONO_SIDE_CHAIN = Point(101.5, 354.5)
WET = Point(473.5, 354.5)
DRY = Point(570.5, 354.5)

KNOB_SWEEP = 300
PIXELS_PER_DB = 3


def knob_angle(position):
    return (position - 0.5) * KNOB_SWEEP


def input_x(level_db):
    return DISPLAY.x + 292 + PIXELS_PER_DB * level_db


def output_y(level_db):
    return DISPLAY.y + 29 - PIXELS_PER_DB * level_db


def meter_y(level_db):
    return METER.y + 12 - PIXELS_PER_DB * level_db
